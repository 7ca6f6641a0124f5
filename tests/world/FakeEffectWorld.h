// The effect tests' bodies: positions a test sets, installed for the fixture's life.
#pragma once
#include <vector>

#include "world/EffectWorld.h"

class FakeEffectWorld : public EffectWorld {
public:
    FakeEffectWorld() { EffectWorld::Install(this); }
    ~FakeEffectWorld() override { EffectWorld::Install(nullptr); }
    FakeEffectWorld(const FakeEffectWorld&) = delete;
    FakeEffectWorld& operator=(const FakeEffectWorld&) = delete;

    // Body i exists when i < count; every body stands at `at`.
    bool BodyPosition(int index, float out[3]) override
    {
        asked.push_back(index);
        if (index < 0 || index >= count) return false;
        for (int k = 0; k < 3; ++k) out[k] = at[k];
        return true;
    }
    int count = 4;
    float at[3] = {0, 0, 0};
    std::vector<int> asked;
};
