// One animation frame of a motion: sprite cell, duration, hurt box and held-weapon placement.
#pragma once
#include <cstdint>

struct MotionFrame {
    int16_t textureSet = 0;   // which sheet of the body's pair holds the cell (0 or 1)
    int16_t cell = 0;         // cell index in that sheet's rectangle table
    uint16_t duration = 0;    // frames the frame lasts
    // Hurt box relative to the feet (x right, y down), for facing 1; mirrored for facing 0.
    int32_t boxLeft = 0;
    int32_t boxTop = 0;
    int32_t boxRight = 0;
    int32_t boxBottom = 0;
    uint8_t weaponBehind = 0;   // a held weapon is drawn before the body
    uint8_t weaponFlipped = 0;  // the held weapon faces opposite to the body
    uint8_t weaponHidden = 0;   // the held weapon is not drawn
    int16_t handX = 0;          // hold point relative to the feet, for facing 0
    int16_t handY = 0;
    float weaponAngle = 0.0f;   // degrees, sign reversed for facing 0
    float spriteOffsetX = 0.0f; // cell position relative to the feet, for facing 0
    float spriteOffsetY = 0.0f;
};
