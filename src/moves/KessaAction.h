// The melee move set of character 12: parry stances with and without a blade, the catch of a
// thrown blade, the running dash slash, a sword that runs and jumps one level better, and the
// spirit companion.
#pragma once
#include "moves/MoveSetAction.h"
#include "moves/KessaSpirit.h"

class KessaAction : public MoveSetAction {
public:
    void StateAttackB(CharaData& record, int newState) override;
    void StateWeaponSwing(CharaData& record, int newState) override;
    void StateWeaponThrow(CharaData& record, int newState) override;
    float GetRunSpeed(CharaData& record, int rating, const CharaStatus& status, int extra) override;
    int16_t GetJumpFrames(CharaData& record, int rating, const CharaStatus& status, int extra) override;
    void PostAction(CharaData& record) override;
    bool AfterActionHook(CharaData& record, CharaData* records) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial59(CharaData& record, int newState, CharaData* records) override;

    // A held sword, broom or wand.
    static bool HoldsBlade(const CharaData& record);

    KessaSpirit spirit;

private:
    // The parry check of the bare-hand (16, 17) or the blade (52) stance; true when it parried.
    bool TryParry(CharaData& record, bool blade);
    // The catch of a flying blade in the B stance; true when it caught one (state 59 entered).
    bool TryCatch(CharaData& record, CharaStatus& status);
    // The entry both stances share: the run's dash-in, motion 46, counter-hit flag, word 1 = 0.
    void EnterStance(CharaData& record, CharaStatus& status, int newState);
    // A frame of a stance before any parry; false when the state was left.
    bool StanceFrame(CharaData& record, CharaStatus& status, bool blade);
};
