// Character 14's move set: the rolling jump from the air attack or a running attack, steered in the
// air, hitting three frames in four and bouncing off every body it hits with fresh attack ids.
#pragma once
#include "moves/MoveSetAction.h"

class WissAction : public MoveSetAction {
public:
    static constexpr float kSteer = 0.31f, kTopSpeed = 2.7f;

    WissAction() = default;

    void CheckOwnHit(CharaData& record) override;
    void StateAttackA(CharaData& record, int newState) override;
    void StateAirAttackA(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;

private:
    void RollAttacks(const CharaData& record, const CharaStatus& status) const;
    void Sparks(const CharaData& record, const CharaStatus& status) const;
};
