// The process heap's figures.
#include "platform/HeapPages.h"

#include <malloc.h>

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
