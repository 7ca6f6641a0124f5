// The melee move set of character 7: three-stab combinations on the ground and in the air (with
// knife damage while a knife is held), the vanishing strike on a body her thrown weapon marked,
// and the hovering dodge that rains knives on the attacker.
#pragma once
#include <cstdint>

#include "moves/MoveSetAction.h"

class PirenaAction : public MoveSetAction {
public:
    void StateAttackA(CharaData& record, int newState) override;
    void StateAirAttackA(CharaData& record, int newState) override;
    void StateWeaponSwing(CharaData& record, int newState) override;
    void StateWeaponSwingAir(CharaData& record, int newState) override;
    void StateWeaponThrow(CharaData& record, int newState) override;
    void StateWeaponThrowAir(CharaData& record, int newState) override;
    void PostAction(CharaData& record) override;
    bool AfterActionHook(CharaData& record, CharaData* records) override;
    void StateSpecial56(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;

    // The first other-team body (0..3) reeling from a hit of this body's thrown weapon, 1000 units
    // ahead at most, while forward is held; -1 when none.
    int FindMarkedTarget(const CharaData& record) const;

    int16_t lastThrownSerial = -1;  // the serial of the weapon thrown last, -1 none

private:
    // The ground stabs (12/13 bare-handed, 45 with the knife) and the air stabs (21, 46).
    void GroundStabs(CharaData& record, int newState, bool knife);
    void AirStabs(CharaData& record, int newState, bool knife);
    // One stab of a frame, with the ids of the first two stabs kept in `firstWord` and the next.
    void Stab(const CharaData& record, const CharaStatus& status, int state, int32_t id, int firstWord);
    void SlashSprite(const CharaData& record, const CharaStatus& status, bool knife);
    // The knives of a frame after the dodge.
    void ThrowKnives(const CharaData& record, const CharaStatus& status);
};
