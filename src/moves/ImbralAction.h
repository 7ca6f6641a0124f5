// Character 10's melee moves: a floating jump whose three jumping attacks become a gliding sweep that
// trails after-images (state 58) and a rising hover that raises light pillars beside her and rains hits
// down them (state 59); a glow is drawn over her while the sweep plays.
#pragma once
#include "moves/FloatingMoveSetAction.h"

class ImbralAction : public FloatingMoveSetAction {
public:
    // Work words of the specials.
    static constexpr int kFromFrames = 0, kHandOver = 1, kFromRunJump = 2, kAttackId = 3, kPreviousId = 4,
                         kPillars = 5;  // 5..8: inner right, inner left, outer right, outer left

    bool DrawTopLayer(CharaData& record, CharaCamera camera) override;
    void StateAirAttackA(CharaData& record, int newState) override;
    void StateAirAttackB(CharaData& record, int newState) override;
    void StateAirAttackB2(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial59(CharaData& record, int newState, CharaData* records) override;

    // The hover's effects: the core glow, the spark wheels, the pillar bases, beams and floor flashes,
    // the floor attacks under the beams and the glow on her body.
    void DrawSpecial59Effects(CharaStatus& status, CharaData& record);

    // The point the specials draw their effects about.
    float effectAnchor[3] = {0.0f, 0.0f, 0.0f};

private:
    // Hands over to the airborne recovery with the hand-over flag set.
    void ToAir(CharaData& record, const CharaStatus& status);
    void SweepEffects(const CharaData& record, const CharaStatus& status);
    void Curtains(const CharaData& record, const CharaStatus& status);
    void Pillars(CharaStatus& status, const CharaData& record);
};
