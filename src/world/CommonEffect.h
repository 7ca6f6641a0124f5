// The plain effect kind: grows, fades its alpha, moves, plays its sound once; it has no delay.
#pragma once
#include "world/EffectData.h"

class CommonEffect : public EffectData {
public:
    CommonEffect();
    bool Update() override;
};
