// The effect storage: one free list per size class, filled a slab at a time; slabs are kept for the
// life of the process (a busy pass's peak, a few hundred kilobytes at most).
#include "world/EffectPool.h"

#include <array>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define HS_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HS_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define HS_POOL_POISON(p, n) ((void)(p), (void)(n))
#define HS_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kClasses = EffectPool::kLargest / EffectPool::kGranule;

struct SlabFree {
    void operator()(std::byte* p) const { ::operator delete[](p, std::align_val_t{EffectPool::kLine}); }
};

struct Store {
    std::array<FreeBlock*, kClasses> free{};
    std::vector<std::unique_ptr<std::byte[], SlabFree>> slabs;  // keeps every slab reachable
    std::size_t live = 0;
};

Store& TheStore()
{
    static Store* store = new Store();  // never deleted: effects may be freed during exit
    return *store;
}

// Size class k holds blocks of (k + 1) granules.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / EffectPool::kGranule; }

// The distance between blocks of class k: blocks larger than a cache line start on one, so that an
// effect spans the fewest lines (an effect's pass reads its lines from far caches).
std::size_t StrideOf(std::size_t k)
{
    const std::size_t size = (k + 1) * EffectPool::kGranule;
    return size > EffectPool::kLine ? (size + EffectPool::kLine - 1) / EffectPool::kLine * EffectPool::kLine : size;
}

}  // namespace

void* EffectPool::Allocate(std::size_t size)
{
    Store& s = TheStore();
    ++s.live;
    if (size > kLargest) return ::operator new(size);
    const std::size_t k = ClassOf(size);
    const std::size_t blockSize = StrideOf(k);
    if (s.free[k] == nullptr) {
        s.slabs.emplace_back(new (std::align_val_t{kLine}) std::byte[blockSize * kBlocksPerSlab]);
        std::byte* slab = s.slabs.back().get();
        // Threaded so that the slab is handed out from its start.
        for (std::size_t i = kBlocksPerSlab; i-- > 0;) {
            auto* b = reinterpret_cast<FreeBlock*>(slab + i * blockSize);
            b->next = s.free[k];
            s.free[k] = b;
        }
        HS_POOL_POISON(slab, blockSize * kBlocksPerSlab);
    }
    FreeBlock* b = s.free[k];
    HS_POOL_UNPOISON(b, sizeof(FreeBlock));
    s.free[k] = b->next;
    HS_POOL_UNPOISON(b, blockSize);
    return b;
}

void EffectPool::Free(void* block, std::size_t size)
{
    if (block == nullptr) return;
    Store& s = TheStore();
    --s.live;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t k = ClassOf(size);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = s.free[k];
    s.free[k] = b;
    HS_POOL_POISON(b, StrideOf(k));
}

std::size_t EffectPool::LiveBlocks() { return TheStore().live; }
