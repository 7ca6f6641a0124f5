// Blocks of whole pages: zero-filled, owned by one holder at a time, given back exactly once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "TestSupport.h"
#include "platform/PageBlock.h"

TEST(PageBlock, ABlockIsZeroWritableAndGivenBackOnceWhoeverHoldsItLast)
{
    const int64_t blocks = PageBlock::LiveBlocks();
    const int64_t bytes = PageBlock::LiveBytes();
    {
        // Not a whole number of pages: every byte asked for is there and zero.
        PageBlock a(3 * 4096 + 17);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a.size(), 3u * 4096 + 17);
        const auto* p = static_cast<const unsigned char*>(a.data());
        for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(p[i], 0) << i;
        std::memset(a.data(), 0xAB, a.size());
        EXPECT_EQ(PageBlock::LiveBlocks(), blocks + 1);
        EXPECT_EQ(PageBlock::LiveBytes(), bytes + 3 * 4096 + 17);

        // Moving hands the same pages over; the emptied holder gives nothing back.
        void* pages = a.data();
        PageBlock b(std::move(a));
        EXPECT_TRUE(a.empty());
        EXPECT_EQ(a.size(), 0u);
        EXPECT_EQ(b.data(), pages);
        EXPECT_EQ(static_cast<const unsigned char*>(b.data())[4096 * 3 + 16], 0xAB);
        PageBlock c(1);
        c = std::move(b);  // c's own page goes back, b's pages move in
        EXPECT_EQ(c.data(), pages);
        EXPECT_EQ(PageBlock::LiveBlocks(), blocks + 1);
        c = std::move(c);  // a self-move keeps the block
        EXPECT_EQ(c.data(), pages);

        // Freed on another thread than the one that made it, as the portraits are.
        std::thread([block = std::move(c)]() mutable { block.Reset(); }).join();
        EXPECT_EQ(PageBlock::LiveBlocks(), blocks);
    }
    EXPECT_EQ(PageBlock::LiveBlocks(), blocks);
    EXPECT_EQ(PageBlock::LiveBytes(), bytes);
}

TEST(PageBlock, ItsPagesLeaveTheResidentSetWhenItGoes)
{
    constexpr size_t kBytes = size_t{64} << 20;
    const long start = ResidentKb();
    ASSERT_GT(start, 0);
    PageBlock b(kBytes);
    ASSERT_FALSE(b.empty());
    std::memset(b.data(), 1, kBytes);
    const long touched = ResidentKb();
    EXPECT_GE(touched - start, 60l << 10);
    b.Reset();
    EXPECT_LE(ResidentKb(), touched - (60l << 10));
}

TEST(PageBlock, NothingAskedOrTooMuchAskedGivesAnEmptyBlock)
{
    const int64_t blocks = PageBlock::LiveBlocks();
    for (size_t asked : {size_t{0}, SIZE_MAX, SIZE_MAX - 100}) {
        SCOPED_TRACE(asked);
        PageBlock b(asked);
        EXPECT_TRUE(b.empty());
        EXPECT_EQ(b.data(), nullptr);
        EXPECT_EQ(b.size(), 0u);
        b.Reset();  // nothing to give back
    }
    EXPECT_EQ(PageBlock::LiveBlocks(), blocks);
}
