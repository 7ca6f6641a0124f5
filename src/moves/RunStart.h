// The dash-in of a ground special started from a run: from run (3) or run stop (4) the special keeps an
// x speed of 2.0 towards the facing and a depth speed of 1.0 by the held up or down, for the first
// 10 frames less the run stop's frames already spent.
#pragma once
#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"

namespace MoveKit {

struct RunStart {
    float vx = 0.0f, vz = 0.0f;
    int32_t spent = 0;  // frames of the run stop already spent

    // Read from the record before the special's EnterState.
    static RunStart Read(const CharaData& record)
    {
        RunStart r;
        const CharaStatus& s = record.status;
        if (s.state != kStateRun && s.state != kStateRunStop) return r;
        const uint16_t input = record.inputHistory[0];
        if ((input & kInputUp) != 0) {
            r.vz = -1.0f;
        } else if ((input & kInputDown) != 0) {
            r.vz = 1.0f;
        }
        r.vx = s.facing != 0 ? 2.0f : -2.0f;
        r.spent = s.state == kStateRunStop ? s.stateFrame : 0;
        return r;
    }
    // Whether the special still slides at this frame, with the spent frames kept in a work word.
    static bool Sliding(const CharaStatus& status, int32_t spent) { return status.stateFrame < 10 - spent; }
};

}  // namespace MoveKit
