// Character 43's melee moves: a floating jump, a drill dive that strikes every second frame and launches
// the opponent after ten connected strikes, and on landing a skipping hop that ends in a lightning column.
#pragma once
#include "moves/FloatingMoveSetAction.h"

class UvoAction : public FloatingMoveSetAction {
public:
    static constexpr int kLaunchAfter = 10;    // connected strikes before the launching one
    static constexpr int kCountFrames = 120;   // frames a run of strikes lasts without a new one
    // Work words: the drill dive keeps the jump's three words first.
    static constexpr int kCurrentId = 3, kPreviousId = 4;
    static constexpr int kHopId = 3, kPhase = 4;

    void CheckOwnHit(CharaData& record) override;
    void StateAirAttackA(CharaData& record, int newState) override;
    void PostAction(CharaData& record) override;
    int CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history) override
    {
        return MoveKit::CheckLandingA(record, status, history);
    }
    void StateSpecial62(CharaData& record, int newState) override;

    int32_t drillHits = 0;   // connected strikes of the current run
    int32_t drillTimer = 0;  // frames before the run is forgotten

private:
    void Drill(CharaData& record, CharaStatus& status);
    void Hop(CharaData& record, CharaStatus& status);
    void Column(CharaData& record, CharaStatus& status);
    // The frame's move of the hop and the column: walls bounce her; `land` tests the floor while airborne.
    void HopMove(CharaData& record, CharaStatus& status, bool land);
};
