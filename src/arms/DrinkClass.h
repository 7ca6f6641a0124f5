// The drink: a bottle with what is left in it; it stands upright when it comes to rest.
#pragma once
#include "arms/ArmsDataClass.h"

class DrinkClass : public ArmsDataClass {
public:
    void Draw(ArmsCamera camera, uint32_t colour) override;
    bool Move() override;
    // The Item.bmp cell of a drink variant.
    static int CellOf(int16_t variant) { return variant == 1 ? 9 : (variant == 2 ? 10 : 7); }

    uint16_t amount = 0;
};
