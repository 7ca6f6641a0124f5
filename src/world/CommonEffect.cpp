// The plain effect kind.
#include "world/CommonEffect.h"

// Runs the base steps in order, stopping before the fade once age reaches life.
CommonEffect::CommonEffect()
{
    Xform();
    drawFlags = 3;
}

bool CommonEffect::Update()
{
    Grow();
    if (Ended()) return false;
    AlphaFade();
    Move();
    Sound();
    return Advance();
}
