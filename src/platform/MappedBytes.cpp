// Private file mappings.
#include "platform/MappedBytes.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Maps a byte range of a file by widening it down to a page boundary and remembering how far in
// the wanted bytes begin; the object owns the mapping.
std::unique_ptr<MappedBytes> MappedBytes::Map(int fd, uint64_t offset, size_t size, bool populate, bool writable)
{
    struct stat st {};
    if (fd < 0 || size == 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) < offset + size)
        return nullptr;
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) return nullptr;
    // mmap takes only page-aligned offsets. With 4096-byte pages, offset 5000 and size 100 give
    // start 4096, skip 904 and length 1004.
    const uint64_t start = offset - offset % static_cast<uint64_t>(page);
    const size_t skip = static_cast<size_t>(offset - start);
    const size_t length = size + skip;
    const int protection = writable ? PROT_READ | PROT_WRITE : PROT_READ;
    const int flags = MAP_PRIVATE | (populate ? MAP_POPULATE : 0);
    void* map = mmap(nullptr, length, protection, flags, fd, static_cast<off_t>(start));
    if (map == MAP_FAILED) return nullptr;
    return std::unique_ptr<MappedBytes>(new MappedBytes(map, length, skip, size));
}

// Unmapping takes the address and length mmap was given, not the narrower range bytes() shows.
MappedBytes::~MappedBytes() { munmap(map_, length_); }
