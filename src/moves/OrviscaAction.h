// Orvisca's melee move set: the weapon smash of both swings, the hover of air attack A and the
// rising slash from a landing (62).
#pragma once
#include "moves/MoveSetAction.h"

class OrviscaAction : public MoveSetAction {
public:
    OrviscaAction() = default;

    void StateAirAttackA(CharaData& record, int newState) override;
    void StateWeaponSwing(CharaData& record, int newState) override;
    void StateWeaponSwingAir(CharaData& record, int newState) override;
    int CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history) override
    {
        return MoveKit::CheckLandingA(record, status, history);
    }
    void StateSpecial62(CharaData& record, int newState) override;

    // Scratch words: the slash's id; the hover's from-7 flag, id and phase; the swings' k, fall
    // mode, from-7 flag, the smash's and the recoil's ids and the air smash's flag.
    static constexpr int kSlashId = 0;
    static constexpr int kHoverFrom7 = 0, kHoverId = 1, kHoverPhase = 2;
    static constexpr int kSwingK = 0, kSwingFallMode = 1, kSwingFrom7 = 2, kSmashId = 3, kRecoilId = 4,
                         kSmashBegun = 5;

private:
    // The strike, burst, recoil and blast of a swing by its frame; the weapon is destroyed at 15.
    void SmashWeapon(CharaData& record, CharaStatus& status);
    void SlashEffects(const CharaData& record, const CharaStatus& status);
    void HoverWings(const CharaData& record, const CharaStatus& status);
};
