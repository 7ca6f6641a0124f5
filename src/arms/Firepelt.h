// A burning patch character 15 sets along the ground: it fades in, hits around it every six frames
// with an id renewed every twelve, and ends at frame 156; a hit on another body lights a treasure.
#pragma once
#include "arms/BulletArmsClass.h"

class Firepelt : public BulletArmsClass {
public:
    static constexpr int kTreasure = 3;
    static constexpr uint16_t kLife = 156;

    Firepelt() { flightFrames = 0; }

    void CheckAttacked() override { CheckAttackedPassOn(); }
    void CheckOwnHit() override;
    bool Move() override;
    void MakeAttack() override;
};
