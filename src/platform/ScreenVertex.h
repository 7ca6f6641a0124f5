// The one vertex layout: pre-transformed position in target pixels, depth 0 near to 1 far, colour, UV.
#pragma once
#include <cstdint>

struct ScreenVertex {
    float x, y;      // pixels of the current render target, centres at integers
    float z;         // mapped depth: 0 near, 1 far
    float rhw;       // always 1
    uint32_t diffuse;  // ARGB
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);
