// One logged input of one input line for one frame, and its mapping to the 16-bit input word.
#pragma once
#include <cstdint>

struct InputRecord {
    uint32_t frame = 0;       // counted from 1; 0 = no input
    uint8_t directions = 0;   // 1 up, 2 down, 4 left, 8 right
    uint8_t buttons = 0;      // 1, 2, 4, 8, 16: buttons 1 to 5 (5 = pause)

    bool operator==(const InputRecord&) const = default;

    // Input word: bits 0-3 the directions, bits 4-8 the buttons; higher bits are ignored.
    static InputRecord FromWord(uint32_t frame, uint16_t word)
    {
        InputRecord r;
        r.frame = frame;
        r.directions = static_cast<uint8_t>(word & 0x0F);
        r.buttons = static_cast<uint8_t>((word >> 4) & 0x1F);
        return r;
    }
    uint16_t Word() const
    {
        return static_cast<uint16_t>((directions & 0x0F) | ((buttons & 0x1F) << 4));
    }
};
