// How the process heap holds large blocks, and its figures: a scene's large pictures are given
// back to the system when freed, so that they are not kept resident under the next scene.
#pragma once
#include <cstddef>
#include <cstdint>

class HeapPages {
public:
    // Blocks of at least kLargeBlock bytes (a 1024 x 1024 texture and up) come straight from the
    // system and go back to it when freed. Left alone, the C library raises this bound to the
    // largest block freed so far, after which every picture of a scene stays in the heap, where
    // the next scene's pictures of other sizes fit only part of the holes. Call once at start.
    static constexpr size_t kLargeBlock = size_t{4} << 20;
    static bool MapLargeBlocks();

    struct Usage {
        uint64_t inUse = 0;  // bytes handed out and not yet freed, in every arena and mapped block
        uint64_t held = 0;   // bytes the arenas and mapped blocks take from the system
        uint64_t mapped = 0; // of which in blocks mapped apart
    };
    // The heap's figures now (zero where the C library does not tell them).
    static Usage Measure();
};
