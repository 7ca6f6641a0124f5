// The knife's throw: pointed along its flight, placed ahead without rising, spinning only once it drops.
#include "arms/KnifeClass.h"

bool KnifeClass::Move()
{
    if (flightFrames == 0) {
        transform.angle = 0.0f;
        angle = 0.0f;
        if (vy != 0.0f && vx != 0.0f) transform.angle = vy / vx;
    }
    FlightRules r;
    r.pushY = 0.0f;
    r.radiusFromRight = true;
    r.firstContactVx = 0.2f;
    r.spinLevel = 0.0f;
    r.doubleFallSpin = false;
    return FlyThrown(r);
}
