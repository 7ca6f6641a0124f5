// The effect list's window on the body table: where the main bodies stand.
#pragma once
#include "world/EffectWorld.h"

class CharaEffectWorld : public EffectWorld {
public:
    bool BodyPosition(int index, float out[3]) override;
    // The one game world; the body table sets it up when it is made.
    static CharaEffectWorld& Instance();
};
