// Character 35's melee moves: the running dash punch that turns into a launcher and four dashing
// strikes, and the rising, hanging dive that becomes a 240-frame aerial display on a hit; a drink she
// picks up keeps its content.
#pragma once
#include "moves/MoveSetAction.h"

class SelquodeAction : public MoveSetAction {
public:
    SelquodeAction() = default;

    void CheckOwnHit(CharaData& record) override;
    void StateAir10(CharaData& record, int newState) override;
    void StateAttackA(CharaData& record, int newState) override;
    void StateAirAttackA(CharaData& record, int newState) override;
    void StatePickUp(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial59(CharaData& record, int newState, CharaData* records) override;

    // On picking up: a held drink of variant 0 or 1 is never used up (its counter becomes 0).
    static void KeepDrink(CharaData& record);

    uint8_t dashHit = 0;         // the dash punch has hit
    uint16_t dashVictim = 0xFFFF;  // the first body it hit
    uint16_t comboCount = 0;     // after-image kind of the current dash of 59

    // Work words. 58: the id and the depth direction; 59: the current and the previous id, the
    // phase; 21: the phase, the streak counter, the id, the three pulses and their directions.
    static constexpr int kHandOver = 1, kId = 2, kPhase = 3, kDepth = 4, kStreak = 4;
    static constexpr int kPulse1 = 5, kPulse2 = 6, kPulse3 = 7, kDir1 = 8, kDir2 = 9, kDir3 = 13;

private:
    void DisplaySprites(const CharaData& record, const CharaStatus& status, int f);
    void Streak(const CharaData& record, const CharaStatus& status, float y, bool both);
    void Overlay(const CharaData& record, const CharaStatus& status, float dx, float dy, int16_t anim) const;
    void StepPulses(int f);
};
