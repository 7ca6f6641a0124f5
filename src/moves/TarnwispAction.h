// Character 20's melee moves: a long, strong jumping kick, and the judgement stance out of her second
// attack with forward held: ground pulses, thunder on every staggered opponent near her and six
// lightning pillars around her.
#pragma once
#include "moves/MoveSetAction.h"

class TarnwispAction : public MoveSetAction {
public:
    TarnwispAction() = default;

    void StateAirAttackA(CharaData& record, int newState) override;
    void StateAttackA2(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;

    // Work words (besides the dash-in in word 0 and the velocity words).
    static constexpr int kId = 2, kFromHighJump = 3, kSpeedUp = 4;
    static constexpr int16_t kThunderFrame = 120, kStanceEnd = 162;
    static constexpr float kThunderReach = 92.0f;
};
