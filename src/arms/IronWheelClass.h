// The iron wheel of character 26: it slides into the depth at a constant height, glances off walls
// (weaker at each), rests after each hit and throws out gauge items for its maker from every body hit.
#pragma once
#include "arms/BulletArmsClass.h"

class IronWheelClass : public BulletArmsClass {
public:
    static constexpr float kTurn = 1.2217295f;   // 70 degrees: the turn at a wall
    static constexpr float kNudge = 0.61086476f; // 35 degrees: the plain stage's corners
    static constexpr int16_t kRest = 4, kSpent = -1;
    static constexpr int16_t kGaugeCell = 6;

    IronWheelClass() = default;

    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void DrawShadow(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override;
    void CheckAttacked() override { CheckAttackedPassOn(); }
    bool Move() override;
    void MakeAttack() override;

    int16_t restTimer = 0;
    int16_t hitLimit = 3;
    int16_t legHits = 0;
    int16_t wheelPower = 0;

private:
    // The plain stage turns the heading further near its two side corners.
    void StageNudge();
    // A wall contact: turn 70 degrees, weaken, and head off again at the old speed; `sideSign` is the
    // sign of the rebuilt x speed.
    void Bounce(bool nudge, float sideSign);
    void Weaken();
    void DrawRings(ArmsCamera camera, uint32_t blend, uint32_t spriteColour, bool onGroundLine);
};
