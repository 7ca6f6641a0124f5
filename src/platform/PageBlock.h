// A block of whole pages taken straight from the system and given back to it when freed, for a
// large buffer made on one thread and freed on another: the heap's arenas never hold it, so the
// resident set falls as soon as it goes.
#pragma once
#include <cstddef>
#include <cstdint>

class PageBlock {
public:
    PageBlock() = default;
    // `bytes` bytes (rounded up to whole pages), zero-filled; empty when the system refuses.
    explicit PageBlock(size_t bytes);
    ~PageBlock();
    PageBlock(PageBlock&& other) noexcept;
    PageBlock& operator=(PageBlock&& other) noexcept;
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;

    void* data() const { return data_; }
    // The bytes asked for (0 when empty).
    size_t size() const { return size_; }
    bool empty() const { return data_ == nullptr; }
    // Gives the pages back now.
    void Reset();

    // Blocks alive now in the process, and their bytes (tests).
    static int64_t LiveBlocks();
    static int64_t LiveBytes();

private:
    void* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;
};
