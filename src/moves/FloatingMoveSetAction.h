// The move sets of the floating characters (Imbral, Lorquenta, Uvo): a jump that falls slowly and
// steers more freely than the others'.
#pragma once
#include "moves/MoveSetAction.h"

class FloatingMoveSetAction : public MoveSetAction {
public:
    // The floating fall: the second form of the fall step, arguments passed on unchanged.
    float GetFallSpeed(int frame, float vy, int holdCount) override { return GetFallSpeed2(frame, vy, holdCount); }
    // The floating air steering: the thrown-body steering, arguments passed on unchanged.
    float GetJumpSpeed(const uint16_t* history, float vx, float vy, float vz, int moving) override
    {
        return GetThrowVelocity(history, vx, vy, vz, moving);
    }
};
