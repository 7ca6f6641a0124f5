// A body's hurt rectangle in whole world units, and truncation of positions toward zero.
#pragma once
#include <cmath>
#include <cstdint>

struct CharaStatus;
struct MotionFrame;

struct HitRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Truncates toward zero (-47.5 gives -47), held within the range of int32.
inline int32_t TruncToInt(float v)
{
    double t = std::trunc(static_cast<double>(v));
    if (!(t > -2147483648.0)) return INT32_MIN;  // also catches NaN
    if (t > 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(t);
}

// The hurt rectangle of a body at its position: the frame's box, mirrored for facing 0.
HitRect MakeHurtRect(const CharaStatus& status, const MotionFrame& frame);
