// One of the six lightning bolts character 20's judgement calls down: it waits unseen, strikes once on
// a tall column, fades and ends; over a pit it is gone at once.
#pragma once
#include "arms/BulletArmsClass.h"

class WispThunde : public BulletArmsClass {
public:
    static constexpr uint16_t kWaitFrames = 60;  // frames before the strike
    static constexpr uint16_t kStrikePhase = 4;  // phase of its one attack
    static constexpr uint16_t kFadePhase = 20;
    static constexpr uint16_t kEndPhase = 27;

    WispThunde();

    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void CheckAttacked() override { CheckAttackedPassOn(); }
    void CheckOwnHit() override {}
    bool Move() override;
    void MakeAttack() override;
};
