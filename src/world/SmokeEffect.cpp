// The plainest general effect.
#include "world/SmokeEffect.h"

SmokeEffect::SmokeEffect(const EffectSet* set, int anim, float x, float y, float z, int16_t lifeFrames, float scale,
                         uint32_t colour, uint32_t fadeFrom)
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
    fadeStep_ = static_cast<int16_t>(fadeFrom) / (lifeFrames - 1);
}

bool SmokeEffect::Update()
{
    // The delay runs down as in every effect (it is part of the effect's state), from 0.
    const int16_t d = delay;
    delay = static_cast<int16_t>(d - 1);
    if (d > 0) return true;
    Transform2D& t = Xform();
    t.scaleX += scaleStep[0];
    t.scaleY += scaleStep[1];
    const float a = static_cast<float>(age);
    t.scaleX += a * scaleAccel[0];
    t.scaleY += a * scaleAccel[1];
    if (Ended()) return false;
    const int16_t now = static_cast<int16_t>(age);
    if (now > fadeStart) {
        const uint32_t c = static_cast<uint32_t>(static_cast<int>(colorFadeDepth) - fadeStep_ * (now - fadeStart)) & 0xFFu;
        color = 0xFF000000u | (c * 0x010101u);  // blend 2: the three colours under a full alpha
    }
    vel[0] += accel[0];
    vel[1] += accel[1];
    vel[2] += accel[2];
    pos[0] += vel[0];
    pos[1] += vel[1];
    pos[2] += vel[2];
    t.angle += spin;
    ++age;
    ++animClock;
    return true;
}
