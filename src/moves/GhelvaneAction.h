// Character 36's melee moves: a charged lunge from the down-down command that, when it connects,
// fires seven light rays and makes her stronger for the rest of the event.
#pragma once
#include "moves/MoveSetAction.h"

class GhelvaneAction : public MoveSetAction {
public:
    static constexpr float kPowerStep = 0.32f;
    static constexpr float kPowerCap = 5.0f;

    void CheckOwnHit(CharaData& record) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    void StateSpecial64(CharaData& record, int newState) override;

    // Damage factor of the lunge and the rays: + 0.32 for each connected lunge, at most 5.0.
    float power = 1.0f;

private:
    // Work words of the lunge.
    static constexpr int kPhase = 0, kAttackId = 1;
    void Lunge(CharaData& record, CharaStatus& status);
    void FollowUp(CharaData& record, CharaStatus& status);
    void GatherLight(const CharaData& record, const CharaStatus& status);
    void GlowingOrb(const CharaData& record, const CharaStatus& status);
    void FireRays(const CharaData& record, const CharaStatus& status);
};
