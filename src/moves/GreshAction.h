// Character 40's melee moves: a gauge of 64 filled by the hits she takes, the rebirth that the knocked-out
// state becomes with half a gauge, the jumping fire throw, and the burning dash from a landing.
#pragma once
#include "moves/MoveSetAction.h"

class GreshAction : public MoveSetAction {
public:
    static constexpr int16_t kGaugeMax = 64;

    GreshAction() = default;

    int DrawGauge(CharaData& record, CharaCamera camera, int index) override;
    void StateAirAttackA(CharaData& record, int newState) override;
    void StateHitStun(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateHitStun2(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    int CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history) override;
    void StateSpecial62(CharaData& record, int newState) override;
    void StateSpecial65(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;

    // The rebirth's vitality regained over the whole gauge, and its rate a frame, for a gauge.
    static float RebirthVitality(int gauge);
    static float RefillRate(int gauge);
    // The rise of the burning rock for the height its throw began at.
    static float ThrowSpeed(float y0);

    // Set by the rebirth and never cleared: her gauge gains nothing from then on.
    uint8_t specialMode = 0;

    // Work words. Rebirth: the phase (word 1, which state 10 takes as its hand-over), the rate.
    static constexpr int kPhase = 1, kRate = 2;
    // Fire throw: frames airborne before, the jump's value, the low flag, the starting height.
    static constexpr int kAirFrames = 2, kFallMode = 3, kLow = 4, kStartY = 5;
    // Burning dash: the strike's id and the blast point.
    static constexpr int kDashId = 2, kBlastX = 3;

private:
    void GainGauge(CharaData& record, int amount, const AttackData* attack);
    void Rebirth(CharaData& record, CharaStatus& s);
    void RebirthFlames(const CharaData& record, const CharaStatus& s);
    void Blast(CharaData& record, const CharaStatus& s, float bx);
    // A flame of the dash at x, drifting back by drift x (r % 25) x 0.1 when drift is not 0.
    void Flame(const CharaData& record, const CharaStatus& s, float x, float drift);
    void DashFlames(const CharaData& record, const CharaStatus& s);
    void Jets(const CharaData& record, const CharaStatus& s);
    void ThrowRock(CharaData& record, const CharaStatus& s);
};
