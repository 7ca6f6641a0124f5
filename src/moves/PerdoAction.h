// Character 33's melee moves: a heavy fireball for the standing and jumping attack A, and a sky dive of
// three strengths started by a turning command next to a staggered opponent, the strongest ending in
// a sun that draws everyone in and a blast over the whole stage. She never handles weapons.
#pragma once
#include "arms/ArmsWorld.h"
#include "moves/MoveSetAction.h"

class PerdoAction : public MoveSetAction {
public:
    PerdoAction() = default;

    int CheckPickUp(CharaData& record, const uint16_t* history) override;
    void StateAttackA(CharaData& record, int newState) override;
    void StateAirAttackA(CharaData& record, int newState) override;
    void PostAction(CharaData& record) override;
    int CheckSpecialCommand3(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    bool CheckLiftOrPickUp(CharaData& record) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;

    // Whether the 30 newest input words (newest first) hold a full turn in either sense.
    static bool HasFullTurn(const uint16_t* history);
    // The hang before the dive, the blast's damage and its size factor, by strength.
    static int HangFrames(int strength);
    static float BlastDamage(int strength);
    static float BlastScale(int strength);

    // Work words (velocity in 10..12): the run-stop frame, the strength, the phase, the held
    // opponent, the sun's size and height; the fireball's point in the attack states.
    static constexpr int kRunStop = 0, kStrength = 1, kPhase = 2, kHeld = 3, kSunSize = 4, kSunHeight = 5;
    static constexpr int kPointX = 1, kPointY = 2;

private:
    void Fireball(const CharaData& record, const CharaStatus& s, float x, float y, float vy) const;
    void MuzzleFlash(const CharaData& record, const CharaStatus& s, float x, float y, float b) const;
    void HoldOpponent(const CharaData& record);
    void GroundBlast(const CharaData& record, const CharaStatus& s);
    void ClearWeapons(const CharaStatus& s, const ArmsRect& box, float z1, float z2) const;
    void Sun(CharaData& record, CharaStatus& s);
    void SunEffects(const CharaData& record, const CharaStatus& s, bool burst) const;
};
