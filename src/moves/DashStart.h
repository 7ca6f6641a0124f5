// The dash-in of a ground special started from a run: read before the state entry, kept in the
// scratch words after it, and the slide of the first frames.
#pragma once
#include <cstdint>

#include "chara/CharaData.h"
#include "chara/CharaGrappleAction.h"
#include "chara/CharaWorld.h"

struct DashStart {
    float vx = 0.0f;      // +2 towards the facing after a run, else 0
    float vz = 0.0f;      // -1 with up held, +1 with down held
    int32_t used = 0;     // frames of the run stop already spent (from state 4), else 0
    bool fromRun = false; // the previous state was 3 or 4

    // Read from the record before EnterState: the state left and the newest input word.
    static DashStart Read(const CharaData& record)
    {
        DashStart d;
        const CharaStatus& s = record.status;
        if (s.state != kStateRun && s.state != kStateRunStop) return d;
        const uint16_t input = record.inputHistory[0];
        d.fromRun = true;
        d.vx = s.facing != 0 ? 2.0f : -2.0f;
        d.vz = (input & kInputUp) != 0 ? -1.0f : ((input & kInputDown) != 0 ? 1.0f : 0.0f);
        d.used = s.state == kStateRunStop ? s.stateFrame : 0;
        return d;
    }
    // After EnterState: word 0 = frames used, words 10 and 11 = vx and the depth speed.
    void Store(CharaActionClass& action) const
    {
        action.scratch[0] = used;
        action.SetScratchFloat(10, vx);
        action.SetScratchFloat(11, vz);
    }
    // The slide of a frame: (word 10, word 11) while the frame counter is below 10 - word 0.
    static void Slide(const CharaActionClass& action, const CharaStatus& status, float& vx, float& vz)
    {
        const bool sliding = status.stateFrame < 10 - action.scratch[0];
        vx = sliding ? action.ScratchFloat(10) : 0.0f;
        vz = sliding ? action.ScratchFloat(11) : 0.0f;
    }
    // A ground move that a wall stops along x (no bounce, no wall damage), then the fall off a
    // ledge: false when the body ran off the floor (the fall state entered). Else the move is
    // added to the status (not stored).
    static bool StopAtWalls(CharaActionClass& action, CharaData& record, CharaStatus& status, float vx, float vz)
    {
        StageMoveQuery q;
        q.Set(status.x, status.y, status.z, vx, 0.0f, vz);
        if (CharaWorld::Get().HitWalls(q) && q.vx != vx) q.vx = 0.0f;
        if (action.CheckFallOff(record, q, status)) return false;
        CharaActionClass::AddMove(status, q);
        return true;
    }
};
