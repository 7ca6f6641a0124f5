// Qyv's melee move set: the spinning tumble from a landing (62) and its spark rings.
#pragma once
#include "moves/MoveSetAction.h"

class QyvAction : public MoveSetAction {
public:
    void CheckOwnHit(CharaData& record) override;
    int CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history) override
    {
        return MoveKit::CheckLandingA(record, status, history);
    }
    void StateSpecial62(CharaData& record, int newState) override;

    static constexpr int kWordId = 0, kWordSparks = 1;
};
