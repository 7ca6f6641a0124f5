// The run-time generator that every peer must reproduce.
#include <gtest/gtest.h>

#include "platform/GameRandom.h"

// Checks the generator's fixed sequence, its saved state and its scripted values. The state is
// static and shared by all tests, so each one seeds first and does not depend on what ran before.
TEST(GameRandom, SeedOneGivesTheRunTimeSequence)
{
    GameRandom::Seed(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int e : expected) EXPECT_EQ(GameRandom::Next(), e);
}

TEST(GameRandom, StateRoundTripsAndValuesStayInRange)
{
    GameRandom::Seed(0xDEADBEEF);
    for (int i = 0; i < 1000; ++i) {
        int v = GameRandom::Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, GameRandom::kMax);
    }
    uint32_t s = GameRandom::State();
    int a = GameRandom::Next();
    GameRandom::SetState(s);
    EXPECT_EQ(GameRandom::Next(), a);
}

TEST(GameRandom, ScriptedValuesComeFirstAndEveryDrawIsCounted)
{
    GameRandom::Seed(1);
    const uint64_t before = GameRandom::DrawCount();
    GameRandom::Script({5, 0, 32767});
    EXPECT_EQ(GameRandom::ScriptLeft(), 3);
    EXPECT_EQ(GameRandom::Next(), 5);
    EXPECT_EQ(GameRandom::Next(), 0);
    EXPECT_EQ(GameRandom::Next(), 32767);
    EXPECT_EQ(GameRandom::ScriptLeft(), 0);
    // The state did not move: the run-time sequence goes on from the seed.
    EXPECT_EQ(GameRandom::Next(), 41);
    // Three scripted draws and one generated make 4; the difference is used because the count may
    // already include earlier draws.
    EXPECT_EQ(GameRandom::DrawCount() - before, 4u);
    GameRandom::Script({9, 9});
    GameRandom::ClearScript();
    // Both nines are dropped unread, so the draw after 41 is the second value of seed 1.
    EXPECT_EQ(GameRandom::Next(), 18467);
}
