// The burning rock character 40 throws upward from her jumping attack: it rises trailing smoke, bursts
// at its 33rd frame into twelve falling fragments, and every rock that lands or falls on a body ends in embers.
#pragma once
#include "arms/BulletArmsClass.h"

class Ashspire : public BulletArmsClass {
public:
    static constexpr int kBurstFrame = 33;
    static constexpr int kFragments = 12;

    Ashspire();

    void Animate() override;
    void DrawShadow(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override;
    void CheckAttacked() override { CheckAttackedPassOn(); }
    bool Move() override;
    void MakeAttack() override;

    // 1 = one of the twelve rocks of a burst.
    uint8_t fragment = 0;

private:
    void Embers();
    void Burst();
};
