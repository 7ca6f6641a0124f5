// The run-time generator that every peer must reproduce.
#include <gtest/gtest.h>

#include "platform/GameRandom.h"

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
