// The stat-up glow that stays on a body of the main group while it fades.
#pragma once
#include "world/EffectData.h"

class PowUpChara : public EffectData {
public:
    PowUpChara();
    bool Update() override;
};
