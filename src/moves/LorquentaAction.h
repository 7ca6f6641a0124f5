// Character 8's melee moves: a floating jump and a ring of five spell icons (state 64) from the
// down-down command; left and right turn the ring, button A casts the spell under the cursor (state 58):
// fire balls, rock walls, leg-hold traps, a whirlwind that pulls and flings airborne opponents, and a
// dispel that starts a slow regeneration. Each spell is cast once per opening of the ring.
#pragma once
#include "moves/FloatingMoveSetAction.h"

class LorquentaAction : public FloatingMoveSetAction {
public:
    static constexpr int kSpells = 5;
    static constexpr int kFireBalls = 0, kRockWalls = 1, kLegHolds = 2, kWhirlwind = 3, kDispel = 4;
    static constexpr float kRegeneration = 0.00416f;  // vitality a frame
    // Work words.
    static constexpr int kRunStop = 0, kExitTimer = 1, kWhirlId = 2, kFlingId = 3;

    LorquentaAction();

    void CheckOwnHit(CharaData& record) override;
    void PostAction(CharaData& record) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override
    {
        return MoveKit::CheckDownDownSpecial(*this, record, status, history, requested);
    }
    void StateSpecial64(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;

    // The ring's icons and cursor, drawn as effects each frame of the ring and of a spell.
    void DrawSpellRing(const CharaData& record, const CharaStatus& status);

    uint8_t spellUsed[kSpells] = {};
    float ringAngle[kSpells] = {};  // degrees
    int32_t selectedSpell = 0;
    int32_t castSpell = 0;
    uint8_t ringTurnLeft = 0;
    int32_t ringTurnAge = 0;
    uint8_t ringOpening = 0;
    uint8_t ringClosing = 0;
    int32_t ringAnimFrame = 0;
    uint32_t regenerating = 0;

private:
    // The spell routines: true while the spell goes on.
    bool CastSpell(CharaData& record, int spell);
    void FireBalls(const CharaData& record, const CharaStatus& status);
    void RockWalls(const CharaData& record, const CharaStatus& status);
    void LegHolds(const CharaData& record, const CharaStatus& status);
    void Whirlwind(const CharaData& record, const CharaStatus& status);
    void Dispel(CharaData& record, CharaStatus& status);
};
