// The process heap's figures.
#include "platform/HeapPages.h"

#include <malloc.h>

#include <atomic>
#include <cstdio>

namespace {
// Asks glibc's allocator for its totals, its arena report and a trim; with another C library the
// totals stay zero and a trim is merely counted.
std::atomic<uint64_t> g_givenBack{0};
}  // namespace

HeapPages::Usage HeapPages::Measure()
{
    Usage u;
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    // Blocks mapped apart are in neither uordblks nor arena, so hblkhd is added to both sums.
    u.inUse = m.uordblks + m.hblkhd;
    u.held = m.arena + m.hblkhd;
    u.mapped = m.hblkhd;
#endif
    return u;
}

bool HeapPages::WriteArenas(const char* path)
{
    std::FILE* f = std::fopen(path, "w");
    if (f == nullptr) return false;
    bool ok = true;
#if defined(__GLIBC__)
    ok = malloc_info(0, f) == 0;
#endif
    // Closing comes first in the test so that the file is closed even after a failed report; a
    // failed final flush also counts.
    return std::fclose(f) == 0 && ok;
}

void HeapPages::GiveBack()
{
    g_givenBack.fetch_add(1);
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

uint64_t HeapPages::GivenBack() { return g_givenBack.load(); }
