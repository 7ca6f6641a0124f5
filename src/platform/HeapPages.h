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
};
