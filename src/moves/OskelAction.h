// Character 41's melee moves: a head-butt for the standing and jumping attack A, and a charged second
// attack of five strengths whose strike drains a power-up from each body it hits.
#pragma once
#include "moves/MoveSetAction.h"

class OskelAction : public MoveSetAction {
public:
    OskelAction() = default;

    void CheckOwnHit(CharaData& record) override;
    void StateAttackA(CharaData& record, int newState) override;
    void StateAirAttackA(CharaData& record, int newState) override;
    void StateAttackA2(CharaData& record, int newState) override;

    // The charge level of a release at a frame (held through frame 36: 4).
    static int ChargeLevel(int releaseFrame);
    // The strike's damage factor and break points by level.
    static float LevelFactor(int level);
    static uint16_t LevelBreakPoints(int level);
    // Levels from this one on drain a power-up.
    static constexpr int kDrainLevel = 3;

    // Work words: the run-stop frame; the move's id (the jump's fall mode in the air); the state-7
    // flag or the charge level; the jump frame count or the rings drawn.
    static constexpr int kRunStop = 0, kId = 1, kFrom7 = 2, kLevel = 2, kJumpFrames = 3, kRings = 3;

private:
    // One frame's move; false when the state was left (wall crash, fall or landing), the status then stored.
    bool Move(CharaData& record, CharaStatus& s, float vx, float vz);
    void HeadButtFrame(CharaData& record, CharaStatus& s);
};
