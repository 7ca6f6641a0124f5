// The spinning orb character 33 fires from her attack A: it swells in front of her, pauses, then drifts
// on a diagonal while it shrinks, hitting with two crossed boxes whose damage follows its size.
#pragma once
#include "arms/BulletArmsClass.h"

class Corestorm : public BulletArmsClass {
public:
    static constexpr int kSwellFrames = 9, kDriftFrom = 12;

    Corestorm();

    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void CheckAttacked() override { CheckAttackedPassOn(); }
    void CheckOwnHit() override {}
    bool Move() override;
    void MakeAttack() override;
};
