// Character 18's move set: the spinning dive of the air attack, the pounding of a downed body (more
// pounds for more presses) with a point item a pound, and the stance that pulls items in.
#pragma once
#include "moves/MoveSetAction.h"

class BrolAction : public MoveSetAction {
public:
    static constexpr int32_t kMostPounds = 11;
    static constexpr float kTurn = 0.2967057f;  // 17 degrees a frame

    BrolAction() = default;

    void StateAirAttackA(CharaData& record, int newState) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    void StateLift2(CharaData& record, int newState) override;
    void StateSpecial64(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;

private:
    // The dive's wall crash: the body falls off the wall. True when it did.
    bool DiveWall(CharaData& record, CharaStatus& status, StageMoveQuery& query);
    void DiveAttacks(const CharaData& record, const CharaStatus& status, bool low) const;
    // The victim lying under the pounding; the pounding waits (frame and motion held) while it is up.
    void HoldVictim(CharaStatus& own);
    void Pound(const CharaData& record, const CharaStatus& status, int hit);
    void PullItems(const CharaData& record, const CharaStatus& status) const;
};
