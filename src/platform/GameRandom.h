// The run-time's linear congruential generator that every peer seeds alike; game thread only.
#pragma once
#include <cstdint>
#include <initializer_list>

class GameRandom {
public:
    // seed = seed * 214013 + 2531011; result (seed >> 16) & 0x7FFF.
    static void Seed(uint32_t seed);
    static int Next();
    // The raw state, for determinism hashes and spectator catch-up.
    static uint32_t State();
    static void SetState(uint32_t state);
    static constexpr int kMax = 0x7FFF;

    // Every draw made since the program started (scripted ones too), for tests that count draws.
    static uint64_t DrawCount();
    // Tests: the next draws give these values in turn (each in 0..kMax) without moving the
    // state; then the generator goes on. A new script replaces what is left of the old one.
    static void Script(std::initializer_list<int> values);
    static void ClearScript();
    // Scripted values not drawn yet.
    static int ScriptLeft();
};
