// The ice block: a heavy block wrapping a frozen weapon; it slides when struck and shatters when used up.
#pragma once
#include <memory>

#include "arms/ArmsDataClass.h"

class IceBlockArmsClass : public ArmsDataClass {
public:
    IceBlockArmsClass();
    ~IceBlockArmsClass() override;

    void Animate() override;
    void Draw(ArmsCamera camera, uint32_t colour) override;
    void DrawShadow(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override;
    void Damage() override;
    void CheckAttacked() override;
    bool Move() override;
    void DrawSprite(ArmsCamera camera, float lift, const ArmsSprite& sprite, const ArmsTransform& transform,
                    uint32_t mode, uint32_t colour) override;

    // Takes the wrapped weapon out (the block then holds none).
    std::unique_ptr<ArmsDataClass> TakeWeapon() { return std::move(frozenWeapon); }
    // The Item.bmp cell that shows a weapon inside the ice.
    static int FrozenCell(const ArmsDataClass& weapon);

    std::unique_ptr<ArmsDataClass> frozenWeapon;
    float drawX = 0, drawY = 0, drawZ = 0;
    int16_t lastHitId = 0;
    int16_t life = 8;
    uint8_t airborne = 1;

private:
    void Shatter();
    bool GroundBelow(float& fall) const;
};
