// The gauge item: thrown out for a maker body, it raises the gauge of the characters that have one.
#pragma once
#include "arms/ItemDataClass.h"

class ShinkouItemClass : public ItemDataClass {
public:
    void Draw(ItemCamera camera, const ArmsTexture* texture) override;
    void DrawShadow(ItemCamera camera, const ArmsTexture* texture) override;
    bool Update(int16_t* wait, int32_t bodiesInPlay) override;

    static constexpr int16_t kGaugeMax = 32;
};
