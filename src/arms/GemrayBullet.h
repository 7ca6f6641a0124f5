// One of the seven light rays character 36 fires at once: it slows by 9% a frame, dims as it slows,
// stops hitting below speed 0.75 and is gone once it has almost stopped; walls and floors never stop it.
#pragma once
#include "arms/BulletArmsClass.h"

class GemrayBullet : public BulletArmsClass {
public:
    static constexpr float kSlowDown = 0.91f;
    static constexpr float kGoneBelow = 0.05f;
    static constexpr float kHitsAbove = 0.75f;
    static constexpr float kFullBrightFrom = 7.0f;

    // The fixed looks and flags of every ray; the maker sets the place, speed, facing, damage, owner,
    // attack id, serial and sheet.
    GemrayBullet();

    void CheckAttacked() override { CheckAttackedPassOn(); }
    void CheckOwnHit() override {}
    bool Move() override;
    void MakeAttack() override;

    // The grey level of a ray at a speed: 128 from speed 7 up, less in step with the speed below it.
    static uint32_t Brightness(float speed);
};
