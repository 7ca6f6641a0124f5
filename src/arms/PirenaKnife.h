// One of the knives character 7 rains down after a dodge: it flies straight, points along its flight,
// leaves an after-image, bounces off walls and floors and ends only when it leaves the screen area.
#pragma once
#include "arms/BulletArmsClass.h"

class PirenaKnife : public BulletArmsClass {
public:
    static constexpr int16_t kBlueKnife = 2, kRedKnife = 3;
    // The area a knife stays in: x -50..902, y from -350 down.
    static constexpr float kLeft = -50.0f, kRight = 902.0f, kTop = -350.0f;

    PirenaKnife();

    void Animate() override;
    void CheckAttacked() override { CheckAttackedPassOn(); }
    void CheckOwnHit() override {}
    bool Move() override;
    void MakeAttack() override;
};
