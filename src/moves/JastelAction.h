// Jastel's melee move set: the flying kick from a landing (62).
#pragma once
#include "moves/MoveSetAction.h"

class JastelAction : public MoveSetAction {
public:
    int CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history) override
    {
        return MoveKit::CheckLandingA(record, status, history);
    }
    void StateSpecial62(CharaData& record, int newState) override;

    static constexpr int kWordId = 0;
};
