// Character 8's rock wall: a row of rocks that marches away in depth one step every 24 frames, one
// rock longer each step, the rocks rising and striking early in every step.
#pragma once
#include "arms/BulletArmsClass.h"

class RockWallArmsClass : public BulletArmsClass {
public:
    static constexpr int kStepFrames = 24;
    static constexpr float kRockSpacing = 32.0f;

    RockWallArmsClass();

    void Draw(ArmsCamera camera, uint32_t colour) override;
    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override {}
    void CheckAttacked() override { CheckAttackedPassOn(); }
    bool Move() override;
    void MakeAttack() override;

    // The x of rock i of the row (centred on the wall's x).
    float RockX(int i) const { return x + kRockSpacing * static_cast<float>(i) - 16.0f * static_cast<float>(steps); }

    int32_t steps = 0;  // steps taken; the row has steps + 1 rocks

private:
    // Whether a step of dz in depth from the point stays clear of walls; whether ground lies within 15
    // under the point.
    bool WallFree(float px, float py, float pz, float dz) const;
    bool GroundUnder(float px, float py, float pz) const;
    void DrawRow(ArmsCamera camera);
};
