// Character 15's melee moves: a chain of five treasures shown in her gauge. The forward string is
// always there; its hit unlocks the landing bowls, their hit the down-down fire columns, their hit
// her orb strike in the air, its hit the up-up branch spiral, which spends them all.
#pragma once
#include "moves/MoveSetAction.h"

class DelvraAction : public MoveSetAction {
public:
    static constexpr int kTreasures = 5;

    DelvraAction() = default;

    void CheckOwnHit(CharaData& record) override;
    int DrawGauge(CharaData& record, CharaCamera camera, int index) override;
    void StateAttackA(CharaData& record, int newState) override;
    void StateAirAttackA(CharaData& record, int newState) override;
    int CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    int CheckSpecialCommand2(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    void StateSpecial62(CharaData& record, int newState) override;
    void StateSpecial64(CharaData& record, int newState) override;
    void StateSpecial63(CharaData& record, int newState) override;

    // The forward string of states 12 and 13, and the five effects a point of it makes.
    void StateForwardString(CharaData& record, int newState);
    void AddStringEffects(const CharaData& record, float px, float py, float pz, int kind, float angleDegrees) const;

    // A summoned object's hit lights an entry (2 the bowls, 3 the fire columns).
    void LightTreasure(int entry) override
    {
        if (entry >= 0 && entry < kTreasures) treasures[entry] = 1;
    }

    uint8_t ownString = 0;     // the current ground attack A is the forward string
    uint8_t ownAirAttack = 0;  // the current air attack A is the orb strike
    uint8_t treasures[kTreasures] = {1, 0, 0, 0, 0};

    // Work words: word 0 and words 10, 11 the dash-in of the ground moves; then per move.
    static constexpr int kId = 2, kPhase = 3, kSecondId = 4, kCycle = 5, kRingStep = 6, kRingTurn = 7;
};
