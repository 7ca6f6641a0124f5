// Writes a canvas as a BMP file image: 8-bit with a full 256-entry palette, 24-bit or 32-bit, bottom-up.
#pragma once
#include <cstdint>
#include <vector>

class Canvas;

class BmpWriter {
public:
    static std::vector<uint8_t> Write(const Canvas& canvas);
    // A 32-bit canvas with its alpha: the bit-field layout with an alpha mask (a 108-byte info
    // header), which the game's reader keeps per pixel.
    static std::vector<uint8_t> WriteWithAlpha(const Canvas& canvas);
};
