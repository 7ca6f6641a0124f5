// A lance of light of character 31: it grows out of the ground, rises, vanishes high up, turns round
// and falls back, marking its landing point with a ground ring and hitting lying bodies as it comes down.
#pragma once
#include "arms/BulletArmsClass.h"

class ForebearBullet : public BulletArmsClass {
public:
    ForebearBullet();

    void Animate() override;
    void CheckAttacked() override { CheckAttackedPassOn(); }
    void CheckOwnHit() override {}
    bool Move() override;
    void MakeAttack() override;

    // The ground ring's point: the start, then the predicted landing point.
    float anchorX = 0, anchorY = 0, anchorZ = 0;
    // 0 while rising, 1 once it has turned round.
    uint8_t descending = 0;
    // 1 while the ground ring shows.
    uint8_t grounded = 1;
};
