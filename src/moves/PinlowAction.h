// Character 37's melee moves: with forward held, attack A becomes a 67-frame anchor swing that sweeps
// behind and in front of her, throws the anchor backward and turns her round; one anchor at a time.
#pragma once
#include "moves/MoveSetAction.h"

class PinlowAction : public MoveSetAction {
public:
    PinlowAction() = default;

    void StateAttackA(CharaData& record, int newState) override;
    // The swing of states 12, 13 and 15.
    void ThrowAnchor(CharaData& record, int newState);

    uint8_t throwing = 0;  // the current attack A is the anchor swing

    static constexpr int kId = 2;
    static constexpr int16_t kThrowFrame = 32, kTurnFrame = 63, kSwingEnd = 67;
};
