// How the process heap holds large blocks, and its figures.
#include "platform/HeapPages.h"

#include <malloc.h>

bool HeapPages::MapLargeBlocks()
{
#if defined(__GLIBC__)
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlock)) == 1;
#else
    return false;
#endif
}

HeapPages::Usage HeapPages::Measure()
{
    Usage u;
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    u.inUse = m.uordblks + m.hblkhd;
    u.held = m.arena + m.hblkhd;
    u.mapped = m.hblkhd;
#endif
    return u;
}
