// The base of special-move projectiles: drawn from the maker's effect sheet, flying straight until the stage stops it.
#pragma once
#include "arms/ArmsDataClass.h"

class BulletArmsClass : public ArmsDataClass {
public:
    BulletArmsClass() { pickable = 0; }

    void Draw(ArmsCamera camera, uint32_t colour) override;
    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void DrawShadow(ArmsCamera camera, uint32_t colour) override;
    bool Move() override;

    // Throws one gauge item out for the owner, drawn from this object's sheet cell.
    void ThrowGaugeItem(int16_t cell);

    const EffectSet* effectSet = nullptr;
    uint32_t colour = 0xFFFFFFFF;
    uint8_t frontLayer = 1;
    int32_t drawBlend = 2;
    int16_t animation = 0;
    int32_t drawMode = 3;
    uint8_t finished = 0;

protected:
    void DrawFromSheet(ArmsCamera camera);
};
