// Character 16's arrow shot level: a streak and rings behind it, spent on its first hit or on the stage,
// exploding in flames and smoke; an attack can take it over, or destroy it when strong.
#pragma once
#include "arms/BulletArmsClass.h"

class ValiantBArmsClass : public BulletArmsClass {
public:
    void Animate() override;
    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override;
    void CheckAttacked() override;
    bool Move() override;
    void MakeAttack() override;
};
