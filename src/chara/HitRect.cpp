// Hurt rectangles of bodies.
#include "chara/HitRect.h"

#include <algorithm>

#include "chara/CharaStatus.h"
#include "chara/MotionFrame.h"

// Places the motion frame's box at the status position; for facing 0 the left and right offsets
// trade places and change sign, so a box of -10..20 at x 100 spans 80..110 instead of 90..120.
HitRect MakeHurtRect(const CharaStatus& status, const MotionFrame& frame)
{
    const int64_t x = TruncToInt(status.x);
    const int64_t y = TruncToInt(status.y);
    // The sums are made in 64 bits, so one that leaves the 32-bit range stops at its limit instead
    // of wrapping.
    auto clamp = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    HitRect r;
    r.top = clamp(y + frame.boxTop);
    r.bottom = clamp(y + frame.boxBottom);
    if (status.facing != 0) {
        r.left = clamp(x + frame.boxLeft);
        r.right = clamp(x + frame.boxRight);
    } else {
        r.left = clamp(x - frame.boxRight);
        r.right = clamp(x - frame.boxLeft);
    }
    return r;
}
