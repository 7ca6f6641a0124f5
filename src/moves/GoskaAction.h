// Character 16's melee moves: an arrow shot straight ahead from the down-down command (state 64), and
// right after her attack has knocked an opponent flying, a shot into the sky (state 57) that marks it:
// when the marked body next jumps, an arrow falls on it from above.
#pragma once
#include "moves/MoveSetAction.h"

class GoskaAction : public MoveSetAction {
public:
    static constexpr int kBodies = 4;
    static constexpr uint16_t kMarkFrames = 600;  // a mark lapses after this long
    static constexpr uint16_t kDropFrames = 32;   // the arrow falls this count after the jump squat
    // Work words.
    static constexpr int kRunStop = 0, kAttackId = 1;

    GoskaAction();

    void PostAction(CharaData& record) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override
    {
        return MoveKit::CheckDownDownSpecial(*this, record, status, history, requested);
    }
    void StateSpecial64(CharaData& record, int newState) override;
    int CheckTargetCommand(CharaData& record, CharaStatus& status, const uint16_t* history) override;
    void StateSpecial57(CharaData& record, int newState) override;

    uint8_t marked[kBodies] = {};
    int16_t markAge[kBodies] = {};
    uint16_t dropCount[kBodies] = {};
    uint16_t markTimeout[kBodies] = {};

private:
    void AdvanceMark(const CharaData& record, int body);
};
