// Character 8's leg-hold trap: set under an opponent, its jaws snap shut at frame 12, pull the victim
// onto the trap and hold it for the rest of the trap's 60 frames.
#pragma once
#include "arms/BulletArmsClass.h"

class LegholdArmsClass : public BulletArmsClass {
public:
    static constexpr int kLife = 60, kSnapFrame = 12;

    LegholdArmsClass();

    void Draw(ArmsCamera camera, uint32_t colour) override;
    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override;
    void CheckAttacked() override { CheckAttackedPassOn(); }
    bool Behave() override;
    bool Move() override;
    void MakeAttack() override;

    uint8_t caught = 0;  // the jaws have caught a body
};
