// Character 5's melee moves: button B pressed just as she lands from a jump starts a three-phase aerial
// special (state 62): she shoots straight up striking anything above her, hangs, swoops down, then
// lunges forward with a second strike.
#pragma once
#include "moves/MoveSetAction.h"

class OstravyAction : public MoveSetAction {
public:
    // Work words: the lunge's id, the phase, the falling flag (also the rising strike's id and the
    // lunge's chain id while it is clear).
    static constexpr int kLungeId = 0, kPhase = 1, kFalling = 2;

    int CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history) override
    {
        return MoveKit::CheckLandingB(record, status, history);
    }
    void StateSpecial62(CharaData& record, int newState) override;

private:
    // The frame's move (vx, vy, 0): a wall that cuts vx bounces her. True when a floor was met; the
    // move is added either way (the floor's cut with it).
    bool Move(CharaData& record, CharaStatus& status, bool testFloor);
    void RisingStrike(CharaData& record, CharaStatus& status);
    void Swoop(CharaData& record, CharaStatus& status);
    void Lunge(CharaData& record, CharaStatus& status);
};
