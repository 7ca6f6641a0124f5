// The orb's flight: the slowing, the dart, the spin and the fade.
#include "arms/ShellcharmOrb.h"

#include <algorithm>
#include <cmath>

// Times the whole flight by flightFrames: slowing on frames 5 to 29, a fresh velocity of length 1
// at 40, and the end at 60.
bool ShellcharmOrb::Move()
{
    if (flightFrames == 60) return false;
    if (flightFrames >= 5 && flightFrames < 30) {
        vx *= 0.78f;
        vy *= 0.78f;
    }
    if (flightFrames == 40) {
        vx = std::sin(dartAngle);
        vy = std::cos(dartAngle);
    }
    x += vx;
    y += vy;
    z += vz;
    flightFrames++;
    subFrames++;
    transform.angle += angle;
    if (flightFrames >= 51) {
        // Alpha is 229 at frame 51 and 21 at 59; at 60 the sum is -5, held at 0.
        int a = std::max(0, 1555 - 26 * static_cast<int>(flightFrames));
        colour = (static_cast<uint32_t>(std::min(a, 255)) << 24) | 0x00FFFFFFu;
    }
    return true;
}
