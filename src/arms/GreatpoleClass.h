// The great pillar character 25 drops from the sky: it falls through everyone below, lands with a
// shock wave and debris, stands for 80 frames and fades; every body it hits throws gauge items to her.
#pragma once
#include "arms/BulletArmsClass.h"

class GreatpoleClass : public BulletArmsClass {
public:
    static constexpr float kFallSpeed = 21.0f;
    static constexpr int16_t kGaugeItemCell = 13;

    GreatpoleClass();

    void Draw(ArmsCamera, uint32_t) override {}
    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void DrawShadow(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override;
    void CheckAttacked() override { CheckAttackedPassOn(); }
    bool Behave() override;
    bool Move() override;
    void MakeAttack() override;

    // 0 while falling; 1 on the frame it lands, then one more every frame.
    uint16_t phase = 0;

    // The alpha of the pillar and its crown, and of its shadow, at a phase.
    static int PillarAlpha(int phase);
    static int ShadowAlpha(int phase);
};
