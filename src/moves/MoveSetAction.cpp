// The move sets' state recipes: entry, frame, airborne and ground movement.
#include "moves/MoveSetAction.h"

#include "chara/CharaWorld.h"

// Gives special moves their entry and their movement for one frame. BeginSpecial hands the caller
// a local copy of the status; the movement methods run a StageMoveQuery through walls and floor
// and add the result to that copy. After true from SpecialAirMove, LandOrMove, SpecialFallFrame or
// SpecialGroundMove the caller still has to store the copy; after false the record is already in
// another state and the copy must be dropped. AirFrame and LandingAirFrame enter no state, so
// there the caller stores it either way.
bool MoveSetAction::BeginSpecial(CharaData& record, CharaStatus& status, int newState, int16_t motion,
                                 unsigned flags)
{
    record.GetStatus(status);
    if (newState == -1) {
        FrameTick(status, record.param);
        return false;
    }
    // Held across EnterState so that the flags can put back just what a move carries over, such as
    // a jump's speed into an air special.
    const int32_t word0 = scratch[0];
    const int32_t v10 = scratch[10], v11 = scratch[11], v12 = scratch[12];
    const uint16_t timer = status.motionTimer;
    EnterState(status);
    if ((flags & kEntryKeepWord0) != 0) scratch[0] = word0;
    if ((flags & kEntryKeepVelocity) != 0) {
        scratch[10] = v10;
        scratch[11] = v11;
        scratch[12] = v12;
    }
    if ((flags & kEntryKeepMotionTimer) != 0) status.motionTimer = timer;
    status.state = newState;
    status.motion = motion;
    if ((flags & kEntryNoCounterHit) == 0) status.attacking = 1;
    if ((flags & kEntryAirborne) != 0) status.airborne = 1;
    return true;
}

MoveSetAction::RunStart MoveSetAction::TakeRunStart(const CharaData& record)
{
    RunStart r;
    const CharaStatus& s = record.status;
    // From any other state the result stays all zeros with fromRun false, so the special starts
    // without a dash.
    if (s.state != kStateRun && s.state != kStateRunStop) return r;
    r.fromRun = true;
    r.vx = MoveKit::Forward(s, 2.0f);
    const uint16_t input = record.inputHistory[0];
    // Up held wins over down (as the weapon states' own dash-in).
    if ((input & kInputUp) != 0) {
        r.vz = -1.0f;
    } else if ((input & kInputDown) != 0) {
        r.vz = 1.0f;
    }
    // Frames already spent stopping shorten the slide: with k at 4, Sliding holds for frames below
    // 6, and from 10 on there is no slide.
    if (s.state == kStateRunStop) r.k = s.stateFrame;
    return r;
}

bool MoveSetAction::SpecialAirMove(CharaData& record, CharaStatus& status, int extraLanding, bool wallTest,
                                   bool* hitWall, void (*beforeLanding)(CharaData&))
{
    StageMoveQuery query;
    const bool wall = AirWalls(status, query, wallTest);
    if (hitWall != nullptr) *hitWall = wall;
    if (CheckGround(query, status)) {
        AddMove(status, query);
        // Stored first, since beforeLanding and StateLanding work on the record and would
        // otherwise miss this frame's move.
        record.SetStatus(status);
        if (beforeLanding != nullptr) beforeLanding(record);
        StateLanding(record, kStateLanding, extraLanding);
        return false;
    }
    AddMove(status, query);
    return true;
}

bool MoveSetAction::LandOrMove(CharaData& record, CharaStatus& status, StageMoveQuery& query, int extraLanding)
{
    if (CheckGround(query, status)) {
        AddMove(status, query);
        record.SetStatus(status);
        StateLanding(record, kStateLanding, extraLanding);
        return false;
    }
    AddMove(status, query);
    return true;
}

bool MoveSetAction::SpecialFallFrame(CharaData& record, CharaStatus& status, bool fullHeight)
{
    StageMoveQuery query;
    if (AirWalls(status, query, fullHeight)) {
        record.SetStatus(status);
        StateFall(record, kStateFall);
        return false;
    }
    return LandOrMove(record, status, query);
}

bool MoveSetAction::AirWalls(CharaStatus& status, StageMoveQuery& query, bool fullHeight)
{
    query.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    if (fullHeight) query.fullHeight = 1;
    // Only a changed vx counts as a wall here; a hit that leaves vx as it was gives no rebound.
    const bool wall = CharaWorld::Get().HitWalls(query) && query.vx != Vx();
    if (wall) {
        // The rebound goes into the velocity word for later frames, while the query keeps the cut
        // speed for this one: 4 becomes -3.
        SetScratchFloat(10, Vx() * -0.75f);
        BumpWall(status, 1, 1, 1);
    }
    return wall;
}

MoveSetAction::AirFrameResult MoveSetAction::AirFrame(CharaStatus& status)
{
    StageMoveQuery query;
    if (AirWalls(status, query)) return kAirWall;
    const bool landed = CheckGround(query, status);
    AddMove(status, query);
    return landed ? kAirLanded : kAirFlying;
}

bool MoveSetAction::LandingAirFrame(CharaStatus& status, bool wallTest)
{
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    if (wallTest) query.fullHeight = 1;
    if (CharaWorld::Get().HitWalls(query) && query.vx != Vx()) {
        SetScratchFloat(10, Vx() * -0.75f);
        BumpWall(status, 1, 1, 1);
    }
    const bool landed = CheckGround(query, status);
    if (landed) {
        status.airborne = 0;
        // The last step is still made, because AddMove takes it from the query, which was filled
        // before the words are cleared.
        SetVelocity(0.0f, 0.0f, 0.0f);
    }
    AddMove(status, query);
    return landed;
}

bool MoveSetAction::SpecialGroundMove(CharaData& record, CharaStatus& status, float vx, float vz, bool crash,
                                      bool* hitWall, bool lightCrash)
{
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, vx, 0.0f, vz);
    const bool wall = CharaWorld::Get().HitWalls(query) && query.vx != vx;
    if (hitWall != nullptr) *hitWall = wall;
    if (wall && crash) {
        WallBounce(record, status, query, lightCrash ? 1 : 0);
        return false;
    }
    if (CheckFallOff(record, query, status)) return false;
    AddMove(status, query);
    return true;
}

void MoveSetAction::AirRecovery(CharaData& record, int newState, int fromState, int16_t motion)
{
    // Read before the base call, which may change the state. The second test leaves the motion
    // alone when that call has not ended in state 10.
    const bool follows = newState != -1 && record.status.state == fromState;
    CharaGrappleAction::StateAir10(record, newState);
    if (follows && record.status.state == kStateAir) record.status.motion = motion;
}
