// Character 32's melee moves: a downed opponent loaded into her cart, drawn back, raced forward and
// thrown, and a hopping stomp after a landing that can be chained.
#pragma once
#include "moves/MoveSetAction.h"

class QelAction : public MoveSetAction {
public:
    void StateHitStun(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateHitStun2(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    int CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history) override;
    void StateSpecial62(CharaData& record, int newState) override;
    bool CheckLiftOrPickUp(CharaData& record) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;
    bool HoldsCarriedBody(const CharaStatus& status) const override;

    // The damage a thrown body takes when it lands, from its weight class (-1, 0 or +1).
    static float ThrowLandingDamage(int16_t weight) { return 3.0f * static_cast<float>(weight) + 20.2f; }

private:
    // Work words: the phase, the attack id, the body in the cart (-1 none).
    static constexpr int kPhase = 0, kAttackId = 1, kHeldBody = 2;
    void FreeCart(CharaData& record);
    void DrawBack(CharaData& record, CharaStatus& status, CharaStatus& held);
    void Race(CharaData& record, CharaStatus& status, CharaStatus& held);
    void Throw(CharaData& record, CharaStatus& status, CharaStatus& held);
};
