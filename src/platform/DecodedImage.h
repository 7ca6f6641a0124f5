// A decoded picture: ARGB texels, rows from the top, ready to become a texture.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;  // width * height, row 0 at the top

    uint32_t at(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
