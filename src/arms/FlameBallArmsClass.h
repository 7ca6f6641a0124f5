// Character 8's fire ball: falls diagonally, spinning and trailing flames, and bursts into a spray of
// flames on a wall, a floor or a body.
#pragma once
#include "arms/BulletArmsClass.h"

class FlameBallArmsClass : public BulletArmsClass {
public:
    // How the 21 flames of a burst spray: both ways; never leftwards (back from a wall on the left);
    // never rightwards (back from a wall on the right).
    enum SplitMode { kBothWays = 0, kNoLeftward = 1, kNoRightward = 2 };

    void Animate() override;
    void CheckOwnHit() override;
    void CheckAttacked() override { CheckAttackedPassOn(); }
    bool Move() override;
    // The spray of 21 flames, five draws each.
    void Split(int mode);

private:
    void Burst(float splashY, float growX, float growY, int mode);
};
