// A general effect of the plainest kind, made in numbers every pass (the Tinkon lanes' smoke and
// shadows): it only shrinks by its scale acceleration, moves and fades its colour.
#pragma once
#include <cstdint>

#include "world/CharaEffect.h"

class SmokeEffect final : public CharaEffect {
public:
    // At x, y, z, still, with scale `scale`, colour `colour` fading from level `fadeFrom` (not 0)
    // after its first frame over the rest of its life (more than one frame); cell set `set` (sheet
    // 0), animation `anim`, draw flags 3.
    SmokeEffect(const EffectSet* set, int anim, float x, float y, float z, int16_t life, float scale, uint32_t colour,
                uint32_t fadeFrom);

    // The general update's steps for an effect without a delay, growth step or limit, fade-in, fall,
    // acceleration, spin or sound, in the same order and with the same arithmetic, so that both end
    // every pass in the same state. Those fields, the blend, the life, the fade's start and level
    // stay as made.
    bool Update() override;
    // The same, for the effect pass's walk (inline, and it adds no effect).
    bool Step()
    {
        // The delay runs down as in every effect (it is part of the effect's state), from 0.
        const int16_t d = delay;
        delay = static_cast<int16_t>(d - 1);
        if (d > 0) return true;
        Transform2D& t = MadeXform();
        t.scaleX += scaleStep[0];
        t.scaleY += scaleStep[1];
        const float a = static_cast<float>(age);
        t.scaleX += a * scaleAccel[0];
        t.scaleY += a * scaleAccel[1];
        if (Ended()) return false;
        const int16_t now = static_cast<int16_t>(age);
        if (now > fadeStart) {
            const int level = static_cast<int>(colorFadeDepth) - fadeStep_ * (now - fadeStart);
            const uint32_t c = static_cast<uint32_t>(level) & 0xFFu;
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

private:
    int fadeStep_;  // the colour fade's step, fadeFrom / (life - 1)
};
