// Tavra's melee move set: the rising kick from a landing (62), the vanishing drop strike on a body
// her attack knocked flying (57), and the special ball throw.
#pragma once
#include "moves/MoveSetAction.h"

class TavraAction : public MoveSetAction {
public:
    int CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history) override
    {
        return MoveKit::CheckLandingB(record, status, history);
    }
    void StateSpecial62(CharaData& record, int newState) override;
    void WeaponThrowHook(CharaData& record) override;
    int CheckTargetCommand(CharaData& record, CharaStatus& status, const uint16_t* history) override;
    void StateSpecial57(CharaData& record, int newState) override;

    static constexpr int kKickId = 0;
    static constexpr int kTarget = 0, kDropId = 1;

private:
    void KickTrail(const CharaData& record, const CharaStatus& status);
    // Frame 8 of the drop strike: beside the target, up to three steps of 17.5 back towards it.
    void Reappear(CharaData& record, CharaStatus& status);
};
