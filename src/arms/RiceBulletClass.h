// Character 27's rice shot: it rises harmlessly for 33 frames and bursts into five grains that fall in a
// fan; a grain that hits is spent and throws two gauge items out of each body it hit.
#pragma once
#include "arms/BulletArmsClass.h"

class RiceBulletClass : public BulletArmsClass {
public:
    static constexpr uint16_t kBurstFrame = 33;
    static constexpr int kGrains = 5;
    static constexpr int16_t kGaugeCell = 9;

    RiceBulletClass() { kind = kProjectileKind; }

    void CheckOwnHit() override;
    bool Move() override;

    int16_t size = 0;
    uint8_t fragment = 0;

private:
    void Burst();
};
