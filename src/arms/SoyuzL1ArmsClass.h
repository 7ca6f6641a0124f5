// Character 16's rocket: one rises straight up from her, the other falls on a marked body from above and
// hits everybody; both fly through the bodies they hit and explode on the stage.
#pragma once
#include "arms/BulletArmsClass.h"

class SoyuzL1ArmsClass : public BulletArmsClass {
public:
    // Above this height (y below it) a rising rocket has left the stage.
    static constexpr float kTop = -350.0f;

    void Animate() override;
    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override {}
    void CheckAttacked() override { CheckAttackedPassOn(); }
    bool Move() override;
    void MakeAttack() override;
};
