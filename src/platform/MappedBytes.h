// Bytes of a file mapped into memory, private to this process: read where they lie in the page
// cache, written (where writable) copy-on-write, only the pages written being copied; unmapped
// with the object.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class MappedBytes {
public:
    // The `size` bytes at `offset` of the open file `fd`, read ahead at once when `populate`,
    // writable (copy-on-write) when `writable`. Null when they cannot be mapped: not a regular
    // file, a file shorter than offset + size, or a mapping refused.
    static std::unique_ptr<MappedBytes> Map(int fd, uint64_t offset, size_t size, bool populate, bool writable);
    ~MappedBytes();
    MappedBytes(const MappedBytes&) = delete;
    MappedBytes& operator=(const MappedBytes&) = delete;

    // Written only where mapped writable.
    std::span<uint8_t> bytes() const { return {static_cast<uint8_t*>(map_) + skip_, size_}; }

private:
    MappedBytes(void* map, size_t length, size_t skip, size_t size)
        : map_(map), length_(length), skip_(skip), size_(size)
    {
    }
    void* map_;
    size_t length_;  // of the whole mapping, from a page boundary
    size_t skip_;    // bytes before the first one asked for
    size_t size_;
};
