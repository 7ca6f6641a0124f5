// The run-time's linear congruential generator that every peer seeds alike; game thread only.
#pragma once
#include <cstdint>

class GameRandom {
public:
    // seed = seed * 214013 + 2531011; result (seed >> 16) & 0x7FFF.
    static void Seed(uint32_t seed);
    static int Next();
    // The raw state, for determinism hashes and spectator catch-up.
    static uint32_t State();
    static void SetState(uint32_t state);
    static constexpr int kMax = 0x7FFF;
};

