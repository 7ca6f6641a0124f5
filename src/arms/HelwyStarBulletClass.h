// Character 27's star: thrown from above her head, it drops, curves forward with a growing spin, fades
// out after a time set by its charge, bursts on walls, floors and hits, and can be deflected or taken over.
#pragma once
#include "arms/BulletArmsClass.h"

class HelwyStarBulletClass : public BulletArmsClass {
public:
    static constexpr int16_t kGaugeCell = 9;
    static constexpr uint16_t kFadeSteps = 5;  // removed when the fade count reaches this

    HelwyStarBulletClass() { kind = kProjectileKind; }

    void CheckOwnHit() override;
    void CheckAttacked() override;
    bool Move() override;
    void MakeAttack() override;

    // The flight frame at which a star of each charge starts to fade.
    static uint16_t FadeFrame(uint16_t charge);

    uint16_t charge = 0;
    uint16_t fadeCount = 0;
    uint8_t burst = 0;
    int16_t spin = 0;

private:
    bool Burst();
};
