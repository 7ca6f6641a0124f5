// The plainest general effect.
#include "world/SmokeEffect.h"

// Fills the shared effect state once, so that each pass of Step only has to advance it.
SmokeEffect::SmokeEffect(const EffectSet* set, int anim, float x, float y, float z, int16_t lifeFrames, float scale,
                         uint32_t colour, uint32_t fadeFrom)
    : CharaEffect(Kind::kSmoke)
{
    setTable = set;
    setTableCount = 1;
    setIndex = 0;
    animIndex = static_cast<int16_t>(anim);
    pos[0] = x;
    pos[1] = y;
    pos[2] = z;
    life = lifeFrames;
    fadeStart = 1;
    Transform2D& t = Xform();
    t.scaleX = scale;
    t.scaleY = scale;
    color = colour;
    colorFadeDepth = fadeFrom;
    // Whole-number step: 255 over 31 frames gives 255 / 30 = 8. A life of 1 would divide by zero.
    fadeStep_ = static_cast<int16_t>(fadeFrom) / (lifeFrames - 1);
}

bool SmokeEffect::Update() { return Step(); }
