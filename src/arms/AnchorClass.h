// The anchor character 37 throws: it flies level trailing smoke, hits whoever it passes, sticks in the
// first wall for 150 frames; only take-over attacks affect it.
#pragma once
#include "arms/BulletArmsClass.h"

class AnchorClass : public BulletArmsClass {
public:
    static constexpr uint16_t kSubKind = 101;
    static constexpr int16_t kStuckFrames = 150;  // frames it stays in a wall
    static constexpr float kLeftEdge = -80.0f, kRightEdge = 932.0f;

    AnchorClass();

    void Animate() override;
    void Draw(ArmsCamera, uint32_t) override {}
    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void DrawShadow(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override {}
    void CheckAttacked() override { CheckAttackedTakeOverOnly(); }
    bool Move() override;
    void MakeAttack() override;

    // The anchor of a team still in play in the weapon list, or null.
    static AnchorClass* FindOfTeam(uint16_t team);

    uint16_t throwerAttackId = 0;
    uint16_t ownerTeam = 0xFFFF;
    int16_t stopTimer = -1;  // -1 flying; from 0 on, frames stuck in the wall
    int16_t smokeAngle = 10;

private:
    bool Flying() const { return stopTimer == -1; }
};
