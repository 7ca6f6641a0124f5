// Character 31's melee moves: standing still for 121 frames she vanishes for 480 frames, drawn only as
// a flickering ghost; hidden, a running attack becomes a rising burst of thorns, and her press a leap
// that pins the body, strikes it, raises two columns of lances and vanishes again.
#pragma once
#include "moves/MoveSetAction.h"

class VandleAction : public MoveSetAction {
public:
    static constexpr uint16_t kStandToVanish = 120;
    static constexpr uint16_t kHiddenFrames = 480;

    VandleAction() = default;

    bool DrawBody(CharaData& record, CharaCamera camera) override;
    bool DrawTopLayer(CharaData& record, CharaCamera camera) override;
    bool DrawShadow(CharaData& record, CharaCamera camera) override;
    void StateStand(CharaData& record, int newState) override;
    void StateAttackA(CharaData& record, int newState) override;
    void PostAction(CharaData& record) override;
    void StateLift2(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial59(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial60(CharaData& record, int newState, CharaData* records) override;

    // The opacity a hidden body shows on the first frame of a state (0: unchanged).
    static uint16_t FlickerLevel(int32_t state);

    uint8_t hidden = 0;
    uint16_t standFrames = 0;
    uint16_t hiddenFrames = 0;
    uint16_t alpha = 0;

    // Work words: thorn burst parity and id; pin flag and pairs of lances.
    static constexpr int kParity = 0, kBurstId = 1, kPinned = 0, kPairs = 1;

private:
    void Show();
    void ThornRing(const CharaData& record, const CharaStatus& s);
    void Lances(const CharaData& record, const CharaStatus& s);
    void Pin(CharaData& record, CharaStatus& s, CharaStatus& victim);
};
