// A decorative orb of character 15's orb strike: it flies out, slows, darts off at frame 40 and fades;
// it never attacks and the stage never stops it.
#pragma once
#include "arms/BulletArmsClass.h"

class ShellcharmOrb : public BulletArmsClass {
public:
    ShellcharmOrb()
    {
        flightFrames = 0;
        subFrames = 0;
    }

    void CheckAttacked() override { CheckAttackedPassOn(); }
    void CheckOwnHit() override {}
    bool Move() override;
    void MakeAttack() override { attackBoxValid = 0; }

    // Direction of the dart at frame 40, radians: velocity (sin, cos). The spin per frame is `angle`.
    float dartAngle = 0.0f;
};
