// Character 3's melee moves: the charging forward punch in five strengths, the rolling leap out of a
// run that bounces off what it hits, the spin after the bounce, and her own airborne state.
#pragma once
#include "moves/MoveSetAction.h"

class BrameAction : public MoveSetAction {
public:
    // Damage factor, punch knock-back x, punch break points and upper-blow knock-back y by level.
    struct PunchLevel {
        float damage, knockX;
        uint16_t breakPoints;
        float upperKnockY;
    };
    static constexpr PunchLevel kPunch[5] = {
        {2.2f, 2.7f, 4, -6.2f}, {2.6f, 3.1f, 6, -7.8f}, {3.6f, 3.8f, 8, -10.4f},
        {4.8f, 4.8f, 14, -11.6f}, {6.0f, 6.0f, 16, -12.8f},
    };
    // The stateFrame a release needs for each level above 0.
    static constexpr int16_t kLevelFrom[4] = {30, 60, 90, 130};
    static constexpr int16_t kAutoRelease = 450;  // charge frames after which the punch goes off

    BrameAction() { ownString = 1; }

    void CheckOwnHit(CharaData& record) override;
    void StateAir10(CharaData& record, int newState) override;
    void StateAttackA(CharaData& record, int newState) override;
    void StateAttackB(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial59(CharaData& record, int newState, CharaData* records) override;

    // The forward punch of states 12, 13 and 15.
    void ChargePunch(CharaData& record, int newState);

    uint8_t ownString = 1;  // the current attack A is the charging punch

    // Work words.
    static constexpr int kRunStop = 0, kPunchId = 3, kUpperId = 4, kLevel = 5, kCharge = 6, kHit1 = 7, kHit2 = 8;
    static constexpr int kRollId = 3;

private:
    void Spin(CharaData& record, const CharaStatus& status) const;
    void ImpactEffects(const CharaData& record, const CharaStatus& status, bool upper) const;
};
