// The stat-up mark: rises over a body of the main group, spins, and at age 20 calls up the body's glow.
#pragma once
#include "world/EffectData.h"

class PowUpEffect : public EffectData {
public:
    PowUpEffect();
    bool Update() override;

    static constexpr int kMainBodies = 4;
    // The position of main body `index`, or false when there is no such body.
    static bool BodyPosition(int index, float out[3]);
};
