// The run-time's linear congruential generator.
#include "platform/GameRandom.h"

namespace {
uint32_t g_seed = 1;
}

void GameRandom::Seed(uint32_t seed) { g_seed = seed; }

int GameRandom::Next()
{
    g_seed = g_seed * 214013u + 2531011u;
    return static_cast<int>((g_seed >> 16) & 0x7FFFu);
}

uint32_t GameRandom::State() { return g_seed; }
void GameRandom::SetState(uint32_t state) { g_seed = state; }
