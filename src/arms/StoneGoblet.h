// One of the three bowls character 15 calls up on landing: it fades in and shines a leaning beam of
// four boxes upward, with a new attack id every three frames; a beam hit lights the owner's treasure.
#pragma once
#include "arms/BulletArmsClass.h"

class StoneGoblet : public BulletArmsClass {
public:
    static constexpr int kBeamIds = 20;
    static constexpr int kTreasure = 2;  // the owner's treasure entry a hit lights

    StoneGoblet() { flightFrames = 0; }

    void CheckAttacked() override { CheckAttackedPassOn(); }
    void CheckOwnHit() override;
    bool Move() override;
    void MakeAttack() override;

    uint16_t beamIds[kBeamIds] = {};
    int16_t beamIndex = 0;
};
