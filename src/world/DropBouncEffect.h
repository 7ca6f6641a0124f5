// Debris and sparks that fly, bounce off the stage's walls and floors, and fade.
#pragma once
#include "world/EffectData.h"

class DropBouncEffect : public EffectData {
public:
    DropBouncEffect();
    bool Update() override;

    float accel[3] = {0.0f, 0.0f, 0.0f};
};
