// Character 34's melee moves: her jumping attack B is a whirling dive; when its first spin connects
// she carries the victim up in a 52-frame whirlwind of chained hits that ends in a finishing blow.
#pragma once
#include "moves/MoveSetAction.h"

class HarstAction : public MoveSetAction {
public:
    static constexpr int16_t kWhirlFrames = 52;
    static constexpr int16_t kFinishFrame = 49;

    HarstAction() = default;

    void CheckOwnHit(CharaData& record) override;
    void StateAirAttackB(CharaData& record, int newState) override;

    // Work words: jump frames, fall mode, phase, the current and the previous id, the connection flag.
    static constexpr int kJumpFrames = 0, kFallMode = 1, kPhase = 2, kId = 3, kPreviousId = 4, kHit = 5;

private:
    // The fall of phase 0 and of the whirl's end: walls end in the fall, the floor in the landing.
    bool Fall(CharaData& record, CharaStatus& s);
    void Gusts(const CharaData& record, const CharaStatus& s, int count, float scaleX, float scaleY, float speed);
    void Sparkles(const CharaData& record, const CharaStatus& s, bool whirl);
    AttackData* Spin(const CharaData& record, const CharaStatus& s, float factor, float x1, float x2, float y1,
                     float y2, float kx, float ky) const;
};
