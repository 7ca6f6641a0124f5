// A render target made from a texture: its framebuffer with a depth buffer of the same size.
#pragma once
#include <cstdint>

struct RenderSurface {
    unsigned framebuffer = 0;
    unsigned depthBuffer = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};
