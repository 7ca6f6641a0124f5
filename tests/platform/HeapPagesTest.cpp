// Large heap blocks mapped apart: they leave the resident set when freed, also after a larger
// block has been freed (which would otherwise move the bound up past them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/HeapPages.h"

namespace {
void* volatile g_keep = nullptr;  // the blocks are used, so the compiler keeps every allocation

void* Touched(size_t bytes)
{
    void* p = std::malloc(bytes);
    if (p) std::memset(p, 0x5A, bytes);
    g_keep = p;
    return p;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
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

TEST(HeapPages, LargeBlocksAreMappedApartAndGoBackWhenFreedEvenAfterALargerOne)
{
    if (kOwnAllocator) GTEST_SKIP() << "the address sanitiser's allocator keeps blocks by its own rules";
    ASSERT_TRUE(HeapPages::MapLargeBlocks());
    // A larger block freed first: the C library's own rule would now keep blocks up to its size
    // in the heap.
    std::free(Touched(4 * HeapPages::kLargeBlock));
    const HeapPages::Usage before = HeapPages::Measure();
    for (size_t bytes : {HeapPages::kLargeBlock, HeapPages::kLargeBlock + 12345, 3 * HeapPages::kLargeBlock}) {
        SCOPED_TRACE(bytes);
        void* p = Touched(bytes);
        ASSERT_NE(p, nullptr);
        const HeapPages::Usage held = HeapPages::Measure();
        EXPECT_GE(held.mapped, before.mapped + bytes) << "mapped apart";
        EXPECT_LT(held.held - held.mapped, before.held - before.mapped + bytes) << "not taken into the heap";
        std::free(p);
        EXPECT_EQ(HeapPages::Measure().mapped, before.mapped) << "given back when freed";
    }
    // Smaller blocks stay in the heap, where the next of their size reuses them.
    void* small = Touched(HeapPages::kLargeBlock / 4);
    EXPECT_EQ(HeapPages::Measure().mapped, before.mapped);
    std::free(small);
}
