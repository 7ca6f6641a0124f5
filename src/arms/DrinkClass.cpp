// The drink's flight (it stands upright at rest) and its drawing by variant.
#include "arms/DrinkClass.h"

bool DrinkClass::Move()
{
    bool result = ArmsDataClass::Move();
    if (pickable == 1 && moving == 0) {
        angle = 0.0f;
        transform.angle = 0.0f;
    }
    return result;
}

void DrinkClass::Draw(ArmsCamera camera, uint32_t colour)
{
    int cell = CellOf(variant);
    const ArmsCell* c = texture ? texture->Cell(cell) : nullptr;
    if (!c) return;
    float lift = pickable == 1 ? c->h * 0.5f : 0.0f;
    float tilt = 0.0f;
    if (!pickable && !moving && !falling) tilt = facing ? 1.1519164f : -1.1519164f;
    DrawCell(camera, colour, cell, lift, tilt);
}
