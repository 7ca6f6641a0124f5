// The red wand of the Tinkon event: it lies flat where it first touches the ground.
#pragma once
#include "arms/OharaiClass.h"

class RedOharaiClass : public OharaiClass {
public:
    void Draw(ArmsCamera camera, uint32_t colour) override;
    bool Move() override;

protected:
    int WandCell() const override;
    int StreamerCell() const override;
};
