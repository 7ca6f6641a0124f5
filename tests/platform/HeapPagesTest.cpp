// The heap's figures and the giving back of its free pages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/HeapPages.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;  // the sanitiser's allocator keeps freed blocks in quarantine
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

}  // namespace

TEST(HeapPages, FreeBlocksBetweenLiveOnesLeaveTheResidentSetWhenGivenBack)
{
    if (kOwnAllocator) GTEST_SKIP() << "the sanitiser's allocator holds freed blocks itself";
    // Blocks of 64 kB (below any mapping threshold: in the heap), every other one freed: the holes
    // stay resident (no arena shrinks from the middle) until their pages are given back.
    constexpr size_t kBlock = 64u << 10;
    constexpr int kBlocks = 768;
    std::vector<char*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        auto* p = static_cast<char*>(std::malloc(kBlock));
        ASSERT_NE(p, nullptr);
        std::memset(p, 1, kBlock);
        blocks.push_back(p);
    }
    for (int i = 0; i < kBlocks; i += 2) {
        std::free(blocks[static_cast<size_t>(i)]);
        blocks[static_cast<size_t>(i)] = nullptr;
    }
    const long before = ResidentKb();
    ASSERT_GT(before, 0);
    const long holesKb = static_cast<long>(kBlocks / 2 * (kBlock >> 10));
    const uint64_t calls = HeapPages::GivenBack();
    HeapPages::GiveBack();
    EXPECT_EQ(HeapPages::GivenBack(), calls + 1);
    const long after = ResidentKb();
    const HeapPages::Usage u = HeapPages::Measure();
    for (char* p : blocks) std::free(p);
    // All but a page or two of each hole leaves; the heap still holds them, and the live ones.
    EXPECT_LE(after, before - holesKb * 3 / 4) << "before " << before << " kB, after " << after << " kB";
    EXPECT_GE(u.held, u.inUse + static_cast<uint64_t>(holesKb) * 1024);
    EXPECT_GE(u.inUse, static_cast<uint64_t>(kBlocks / 2) * kBlock);
}

TEST(HeapPages, TheArenasReportIsWrittenWhereAsked)
{
    const std::string path = ::testing::TempDir() + "heap-arenas.xml";
    ASSERT_TRUE(HeapPages::WriteArenas(path.c_str()));
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<malloc"), std::string::npos) << text.substr(0, 200);
    std::remove(path.c_str());
    EXPECT_FALSE(HeapPages::WriteArenas("/nonexistent-dir/heap-arenas.xml"));
}
