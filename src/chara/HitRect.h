// A body's hurt rectangle in whole world units.
#pragma once
#include <cstdint>

#include "world/TruncToInt.h"

struct CharaStatus;
struct MotionFrame;

struct HitRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The hurt rectangle of a body at its position: the frame's box, mirrored for facing 0.
HitRect MakeHurtRect(const CharaStatus& status, const MotionFrame& frame);
