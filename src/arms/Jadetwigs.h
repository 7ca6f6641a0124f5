// A jewelled branch of character 15's spiral: it rises straight up, hits every six frames and is
// spent on its first hit or above y -600.
#pragma once
#include "arms/BulletArmsClass.h"

class Jadetwigs : public BulletArmsClass {
public:
    static constexpr float kTop = -600.0f;

    Jadetwigs() { flightFrames = 0; }

    void CheckAttacked() override { CheckAttackedPassOn(); }
    void CheckOwnHit() override;
    bool Move() override;
    void MakeAttack() override;
};
