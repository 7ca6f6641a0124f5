// The optional per-sprite transform: scale, turn about a pivot, shift, edge pin and tilt in depth.
#pragma once
#include <cstdint>

struct Transform2D {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float angle = 0.0f;       // radians, clockwise on screen
    float pivotX = 0.0f;      // turn centre in sprite pixels from the top-left corner, before scaling
    float pivotY = 0.0f;
    float offsetX = 0.0f;     // shift in sprite pixels, multiplied by the scale
    float offsetY = 0.0f;
    float edgePin = 0.0f;     // non-zero: the left-texel edge is pinned this far from the position
    uint32_t orderFlags = 0;  // bit 0: turn before scaling
    uint32_t pivotFlags = 0;  // bit 0: + half width to pivot x; bit 1: + half height; bit 2: + height
    float spare = 0.0f;
    float tilt = 0.0f;        // radians: tips the sprite in depth

    // Scale 1, 1; everything else 0.
    void Init() { *this = Transform2D(); }
};
