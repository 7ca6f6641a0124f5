// Truncation of world positions toward zero into whole units, as bodies, weapons and stages count them.
#pragma once
#include <cmath>
#include <cstdint>

// Truncates toward zero (-47.5 gives -47), held within the range of int32.
inline int32_t TruncToInt(float v)
{
    double t = std::trunc(static_cast<double>(v));
    if (!(t > -2147483648.0)) return INT32_MIN;  // also catches NaN
    if (t > 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(t);
}
