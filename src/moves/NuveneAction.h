// Character 30's melee moves: a counter stance that, struck in its window, springs her away while a
// growing burst hits where she stood, and a glyph thrown along the ground; both gathered with a dark
// swirl. Her glyphs vanish when she is knocked flying or down.
#pragma once
#include "moves/MoveSetAction.h"

class NuveneAction : public MoveSetAction {
public:
    NuveneAction() = default;

    void PostAction(CharaData& record) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    bool AfterActionHook(CharaData& record, CharaData* records) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial64(CharaData& record, int newState) override;

    // Work words (besides the dash-in in word 0 and the velocity words 10 to 12).
    static constexpr int kId = 2, kCountered = 3, kStruckX = 4, kStruckY = 5, kStruckZ = 6;
    static constexpr int16_t kWindowFrom = 6, kWindowTo = 41, kStanceEnd = 52, kThrowFrame = 31, kThrowEnd = 53;

private:
    void Swirl(const CharaData& record, const CharaStatus& status) const;
    // The run carry-over and the ground move of both specials; false when the frame ended.
    bool GroundFrame(CharaData& record, CharaStatus& status);
};
