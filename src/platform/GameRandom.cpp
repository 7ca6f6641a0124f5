// The run-time's linear congruential generator.
#include "platform/GameRandom.h"

#include <cstddef>
#include <vector>

namespace {
// Keeps one generator state for the whole process, beside a draw counter and a queue of scripted
// values. Next serves the queue first and steps the state only when the queue is used up. Nothing
// here locks.
uint32_t g_seed = 1;
uint64_t g_draws = 0;
std::vector<int> g_script;   // scripted values, drawn from the front
std::size_t g_scriptNext = 0;
}

void GameRandom::Seed(uint32_t seed) { g_seed = seed; }

int GameRandom::Next()
{
    ++g_draws;
    if (g_scriptNext < g_script.size()) return g_script[g_scriptNext++];
    // Unsigned arithmetic wraps modulo 2^32. From seed 1 the state becomes 2745024, and the draw
    // is 2745024 >> 16 = 41.
    g_seed = g_seed * 214013u + 2531011u;
    return static_cast<int>((g_seed >> 16) & 0x7FFFu);
}

uint32_t GameRandom::State() { return g_seed; }
void GameRandom::SetState(uint32_t state) { g_seed = state; }

uint64_t GameRandom::DrawCount() { return g_draws; }

void GameRandom::Script(std::initializer_list<int> values)
{
    g_script.clear();
    for (int v : values) g_script.push_back(v < 0 ? 0 : v > kMax ? kMax : v);
    g_scriptNext = 0;
}

void GameRandom::ClearScript()
{
    g_script.clear();
    g_scriptNext = 0;
}

int GameRandom::ScriptLeft() { return static_cast<int>(g_script.size() - g_scriptNext); }
