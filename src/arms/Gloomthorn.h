// One of the fifteen thorns character 31 throws out in a ring: it flies straight, flares up every 30
// frames and hits only then, fades after 45 frames, and ends at a wall or where the floor stops it.
#pragma once
#include "arms/BulletArmsClass.h"

class Gloomthorn : public BulletArmsClass {
public:
    static constexpr int16_t kCycle = 30, kFlareFrom = 24, kStrikeAt = 25;

    Gloomthorn();

    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void CheckAttacked() override { CheckAttackedPassOn(); }
    void CheckOwnHit() override {}
    bool Move() override;
    void MakeAttack() override;

    // Position in the 30-frame flare cycle.
    int16_t cycle = 0;
};
