// The broom's throw: launched from behind the hand, sinking after seven frames of level flight.
#include "arms/BroomClass.h"

bool BroomClass::Move()
{
    FlightRules r;
    r.backOffset = 9.5f;
    r.pushX = 29.5f;
    r.radiusFromRight = true;
    r.offsetBase = 15;
    r.offsetStep = 7;
    r.sinkGravity = 0.4f;
    r.sinkFrame = 7;
    r.firstContactVx = 0.2f;
    r.doubleFallSpin = false;
    return FlyThrown(r);
}
