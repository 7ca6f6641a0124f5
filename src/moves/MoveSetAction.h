// The base of the characters' melee move sets: the entry and frame recipes of a special state and
// its airborne and ground movement, over the common melee behaviour.
#pragma once
#include "chara/CharaGrappleAction.h"
#include "moves/MoveSetKit.h"

class MoveSetAction : public CharaGrappleAction {
public:
    MoveSetAction() { ClearScratch(); }

protected:
    // What an entry keeps or sets beyond the recipe.
    enum EntryFlag : unsigned {
        kEntryPlain = 0,
        kEntryAirborne = 1,       // the move leaves the ground: airborne flag 1
        kEntryKeepWord0 = 2,      // scratch word 0 (a command check's target) kept across EnterState
        kEntryKeepVelocity = 4,   // scratch words 10, 11, 12 kept
        kEntryKeepMotionTimer = 8,
        kEntryNoCounterHit = 16,  // the counter-hit flag stays 0
    };
    // The handler recipe. Entering (newState != -1): the status copied out, EnterState, the state
    // number, the motion, the counter-hit flag 1 and the airborne flag as `flags` say; true.
    // Running (-1): the status copied out and FrameTick; false.
    bool BeginSpecial(CharaData& record, CharaStatus& status, int newState, int16_t motion, unsigned flags = 0);

    // What an air special entered from a jump carries over, read before the entry: k = the frame
    // count of the state left + 1; the fall mode = the rising jump's word 0 when it was state 6
    // (else 0); from7 = 1 when it was the running jump, state 7.
    struct JumpCarry {
        int32_t k = 0, fallMode = 0, from7 = 0;
    };
    JumpCarry TakeJumpCarry(const CharaStatus& before) const
    {
        JumpCarry c;
        c.k = before.stateFrame + 1;
        c.fallMode = before.state == kStateJump ? scratch[0] : 0;
        c.from7 = before.state == kStateRunJump ? 1 : 0;
        return c;
    }

    // The entry of an air special taken from a jump: BeginSpecial with the velocity words kept and,
    // on entry, words 0, 1, 2 = k, the fall mode and the from-7 flag (TakeJumpCarry).
    bool BeginAirSpecial(CharaData& record, CharaStatus& status, int newState, int16_t motion)
    {
        if (newState == -1) return BeginSpecial(record, status, -1, motion);
        const JumpCarry carry = TakeJumpCarry(record.status);
        BeginSpecial(record, status, newState, motion, kEntryKeepVelocity);
        scratch[0] = carry.k;
        scratch[1] = carry.fallMode;
        scratch[2] = carry.from7;
        return true;
    }

    // The dash-in of a ground special started from a run, read before the entry: from state 3 or
    // 4 a speed of 2.0 towards the facing and a depth speed of -1.0 with up or +1.0 with down held;
    // k = the run stop's frame count when it was state 4; `fromRun` tells it was a run.
    struct RunStart {
        float vx = 0.0f, vz = 0.0f;
        int32_t k = 0;
        bool fromRun = false;
    };
    static RunStart TakeRunStart(const CharaData& record);
    // The entry of a dashing ground special: the run start read, the special entered (BeginSpecial),
    // words 10 and 11 = its speed x and depth speed, word 0 = k.
    void EnterRunStartSpecial(CharaData& record, CharaStatus& status, int state, int16_t motion)
    {
        const RunStart r = TakeRunStart(record);
        BeginSpecial(record, status, state, motion);
        SetScratchFloat(10, r.vx);
        SetScratchFloat(11, r.vz);
        scratch[0] = r.k;
    }
    // The slide of a dashing special on frame f: the run-start speed while f < 10 - k, else still.
    static bool Sliding(const CharaStatus& status, int32_t k) { return status.stateFrame < 10 - k; }

    // Velocity words 10, 11, 12 with x towards the facing (+forward right, -forward left).
    void SetForwardVelocity(const CharaStatus& status, float forward, float vy, float vz = 0.0f)
    {
        SetVelocity(MoveKit::Forward(status, forward), vy, vz);
    }
    // vy (word 11) = GetFallSpeed(-1, vy, 0): the jumping specials' gravity.
    void ApplyFall() { SetScratchFloat(11, GetFallSpeed(-1, Vy(), 0)); }

    // The walls of an airborne frame: the query made from the position and the velocity words
    // (with the full-height wall test when `fullHeight`) and run through the walls; when they cut
    // vx, vx x -0.75 and BumpWall(1, 1, 1): true.
    bool AirWalls(CharaStatus& status, StageMoveQuery& query, bool fullHeight = false);
    // One airborne frame with the velocity words (no gravity: ApplyFall first where the move
    // falls). Walls (with the full-height test when `wallTest`): when they cut vx, vx x -0.75 and
    // BumpWall(1, 1, 1). On reaching a floor the move is added, the status stored, `beforeLanding`
    // run on the record (null: nothing) and StateLanding(8, extraLanding) entered: false. Else the
    // move is added to the status (not stored): true. `hitWall` tells whether vx was cut.
    bool SpecialAirMove(CharaData& record, CharaStatus& status, int extraLanding, bool wallTest = true,
                        bool* hitWall = nullptr, void (*beforeLanding)(CharaData&) = nullptr);
    // The floor end of an airborne frame whose query is made (walls done): when CheckGround reaches
    // a floor the move is added, the status stored and StateLanding(8, extraLanding) entered: false.
    // Else the move is added to the status (not stored): true.
    bool LandOrMove(CharaData& record, CharaStatus& status, StageMoveQuery& query, int extraLanding = 0);
    // One airborne frame of a special that a wall ends in a fall and a floor in a landing (no
    // gravity: ApplyFall or the move's own fall first). AirWalls (the full-height test when
    // `fullHeight`); a wall that cuts vx: nothing moved, the status stored and the fall state (9)
    // entered: false. Else LandOrMove: false when it landed, true while the body flies on.
    bool SpecialFallFrame(CharaData& record, CharaStatus& status, bool fullHeight = false);
    // One airborne frame with the velocity words of the moves that a wall ends (no full-height
    // wall test). A wall that cuts vx: vx x -0.75 and BumpWall(1, 1, 1), nothing moved, kAirWall
    // (the caller stores the status and enters its fall). Else the move is added to the status
    // (not stored): kAirLanded when CheckGround reached a floor, kAirFlying otherwise.
    enum AirFrameResult { kAirFlying, kAirWall, kAirLanded };
    AirFrameResult AirFrame(CharaStatus& status);
    // One airborne frame of a move that lands and stays in its state (no gravity: ApplyFall or the
    // move's own fall first), with the full-height wall test when `wallTest`: a wall that cuts vx
    // gives vx x -0.75 and BumpWall(1, 1, 1); reaching a floor sets the airborne flag and the
    // velocity words to 0. The move is added to the status (not stored); true when it landed.
    bool LandingAirFrame(CharaStatus& status, bool wallTest);
    // One ground frame of a dashing special, with (vx, 0, vz): the walls; when they cut vx and
    // `crash`, the ground wall crash (BumpWall(1, 1, 0), 5 pending points lost, the move added and
    // stored, the body knocked flying by its own ownerless attack (1.0, -4.1) facing away): false.
    // Then CheckFallOff: when the body has run off the floor it is in the fall state with the
    // move's horizontal speed in words 10 and 12: false, return at once. Else the move is added
    // (not stored): true. `hitWall` tells whether the walls cut vx. `lightCrash`: the crash's bump
    // takes the light loss (BumpWall(1, 1, 1)).
    bool SpecialGroundMove(CharaData& record, CharaStatus& status, float vx, float vz, bool crash,
                           bool* hitWall = nullptr, bool lightCrash = false);

    // The attack recipe with this action's level tables.
    AttackData* PostAttack(const CharaData& record, const CharaStatus& status, const MoveKit::MoveAttack& spec) const
    {
        return MoveKit::PostAttack(*this, record, status, spec);
    }

    // The base's airborne recovery (state 10), with `motion` in place of its own when it follows
    // `fromState` (a spin or a dash that ends in the air).
    void AirRecovery(CharaData& record, int newState, int fromState, int16_t motion);
};
