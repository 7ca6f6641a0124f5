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

private:
    int fadeStep_;  // the colour fade's step, fadeFrom / (life - 1)
};
