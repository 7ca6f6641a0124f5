// The process heap's figures: what it hands out and what it takes from the system (the
// tournament tool's memory trail).
#pragma once
#include <cstdint>

class HeapPages {
public:
    struct Usage {
        uint64_t inUse = 0;   // bytes handed out and not yet freed, in every arena and mapped block
        uint64_t held = 0;    // bytes the arenas and mapped blocks take from the system
        uint64_t mapped = 0;  // of which in blocks mapped apart
    };
    // The heap's figures now (zero where the C library does not tell them).
    static Usage Measure();
    // Writes the C library's report of every arena (its free blocks by size) to `path`; false
    // when it cannot.
    static bool WriteArenas(const char* path);
    // Gives the pages of every arena's free blocks back to the system, once a scene has let go of
    // much (a page given back costs a fault when it is used again: call it at a few chosen points
    // only). Counts the calls.
    static void GiveBack();
    static uint64_t GivenBack();  // the calls of GiveBack so far
};
