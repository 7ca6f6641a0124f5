// The column character 26's ground strike raises under a body: a short burst of 23 frames (levels 0
// and 1) or a 97-frame vortex with a rising pillar (level 2). It never moves.
#pragma once
#include "arms/BulletArmsClass.h"

class DentraSP : public BulletArmsClass {
public:
    static constexpr uint16_t kVortexLevel = 2;
    // Damage of the two attacks: the first by level, then the second by level.
    static constexpr float kDamage[6] = {21, 36, 4, 12, 16, 3};
    // Sheet cells of the pillar's cap and shaft.
    static constexpr int kCapCell = 15, kShaftCell = 16;

    DentraSP() = default;

    void Draw(ArmsCamera, uint32_t) override {}
    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void DrawShadow(ArmsCamera, uint32_t) override {}
    void CheckOwnHit() override {}
    void Damage() override {}
    void CheckAttacked() override { CheckAttackedPassOn(); }
    bool Behave() override;
    bool Move() override;
    void MakeAttack() override;

    // The pillar's alpha at the object's frame; below 0 it is not drawn.
    int PillarAlpha() const;

    uint16_t level = 0;

private:
    // Levels above the vortex read as the vortex.
    uint16_t Level() const { return level > kVortexLevel ? kVortexLevel : level; }
    void BurstEffects(int f);
    void VortexEffects(int f);
};
