// The stat-up glow over a body.
#include "world/PowUpChara.h"

#include "world/PowUpEffect.h"

// Update grows the glow, pins it to its body at 93 less in y, and returns false once that body is
// gone.
PowUpChara::PowUpChara()
{
    Xform();
    drawFlags = 3;
}

bool PowUpChara::Update()
{
    Grow();
    if (Ended()) return false;
    ColourFade();
    float at[3];
    if (!PowUpEffect::BodyPosition(body, at)) return false;
    pos[0] = at[0];
    pos[1] = at[1] - 93.0f;
    pos[2] = at[2] - 0.01f;
    return Advance();
}
