// The storage of effects and of the effect list's nodes: blocks of a few sizes kept on free lists, so
// that effects made and finished every pass (lane smoke, sparks, trails) cost no heap call and the
// live ones sit close together. Game thread only, as the effect list is.
#pragma once
#include <cstddef>
#include <new>

class EffectPool {
public:
    // A block of at least `size` bytes, aligned for any effect; sizes above kLargest go to the heap.
    static void* Allocate(std::size_t size);
    // Gives back a block that Allocate handed out for the same size.
    static void Free(void* block, std::size_t size);

    // Blocks handed out and not given back (the heap's too), for tests.
    static std::size_t LiveBlocks();

    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLine = 64;  // blocks larger than this start on a multiple of it
    static constexpr std::size_t kLargest = 512;
    static constexpr std::size_t kBlocksPerSlab = 64;

    // An allocator for standard containers of the effect list that takes its blocks from the pool.
    template <class T>
    struct Allocator {
        using value_type = T;
        Allocator() = default;
        template <class U>
        Allocator(const Allocator<U>&) noexcept
        {
        }
        T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
        void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
        template <class U>
        bool operator==(const Allocator<U>&) const noexcept
        {
            return true;
        }
    };
};
