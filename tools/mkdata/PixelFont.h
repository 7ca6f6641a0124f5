// A 3 x 5 pixel font (digits, capitals, a few marks) for labelling placeholder pictures.
#pragma once
#include <cstdint>

class PixelFont {
public:
    static constexpr int kWidth = 3;
    static constexpr int kHeight = 5;
    // Five rows of three bits (bit 2 is the left column); an unknown character is blank.
    static const uint8_t* Glyph(char c);
};
