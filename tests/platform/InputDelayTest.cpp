// The input delay's one range: 1..8, with the menu's wrap-around.
#include <gtest/gtest.h>

#include "platform/InputDelay.h"

namespace {

TEST(InputDelay, RangeClampAndMenuSteps)
{
    EXPECT_FALSE(InputDelay::IsValid(0));
    EXPECT_TRUE(InputDelay::IsValid(1));
    EXPECT_TRUE(InputDelay::IsValid(8));
    EXPECT_FALSE(InputDelay::IsValid(9));
    EXPECT_FALSE(InputDelay::IsValid(10));
    EXPECT_EQ(InputDelay::Clamp(0), 1u);
    EXPECT_EQ(InputDelay::Clamp(10), 8u);
    EXPECT_EQ(InputDelay::Clamp(0xFFFFFFFFu), 8u);
    EXPECT_EQ(InputDelay::Clamp(4), 4u);
    EXPECT_EQ(InputDelay::Step(8, +1), 1u);
    EXPECT_EQ(InputDelay::Step(1, -1), 8u);
    EXPECT_EQ(InputDelay::Step(4, +1), 5u);
    EXPECT_EQ(InputDelay::Step(4, -1), 3u);
    EXPECT_EQ(InputDelay::Step(10, +1), 1u);  // a stray value first comes into range
    EXPECT_EQ(InputDelay::kDefault, 5u);
}

}  // namespace
