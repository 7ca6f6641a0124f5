// Character 28's melee move set: the whirlwind that juggles a reeling opponent (from the shared attack A2
// with forward held) and the sliding back-flip kick out of a run with backward held.
#pragma once
#include "moves/MoveSetAction.h"

class OruAction : public MoveSetAction {
public:
    static constexpr int kWhirlHits = 6;

    void StateAttackA(CharaData& record, int newState) override;
    void StateAttackA2(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial59(CharaData& record, int newState, CharaData* records) override;

private:
    // The 48 sprites of the column of wind (two draws each).
    void Wind(const CharaData& record, const CharaStatus& status, float mx, float mz);
};
