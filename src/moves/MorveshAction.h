// Character 38's melee moves: a giant fist that comes down by itself on an opponent she knocked
// flying while she has a charge in stock, and a pose that adds a charge; four stock icons in her panel.
#pragma once
#include "moves/MoveSetAction.h"

class MorveshAction : public MoveSetAction {
public:
    static constexpr uint16_t kStockStart = 2, kStockMax = 4;
    static constexpr int16_t kFistLife = 40, kFistCooldown = -60;
    static constexpr int kDebrisPairs = 8;

    int DrawGauge(CharaData& record, CharaCamera camera, int index) override;
    void PostAction(CharaData& record) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    void StateSpecial64(CharaData& record, int newState) override;
    int CheckTargetCommand(CharaData& record, CharaStatus& status, const uint16_t* history) override;

    // The cell of stock icon i: 1 (a charge) while the stock is above i, else 0.
    static int StockIconCell(uint16_t stock, int i) { return stock > i ? 1 : 0; }
    // Some body of another team that her attack knocked flying (state 31) is still in the air:
    // the last one, body number 0..3, or -1. `hitByHer`: her own hit flag for the body is needed too.
    static int FindFlyingVictim(const CharaData& record, bool hitByHer);

    uint16_t stock = kStockStart;  // fist charges, 0..4
    uint8_t fistActive = 0;        // 1 while the fist is out
    float fistPos[3] = {0.0f, 0.0f, 0.0f};
    uint8_t fistFacing = 0;
    int16_t fistAge = 0;           // frames since the fist came out; negative: the cooldown after it left
    int16_t fistTarget = -1;       // body number the fist went for
    uint16_t fistAttackId = 0;

private:
    static constexpr int kRunStop = 0;
    void Fist(CharaData& record);
    void FistFrame(const CharaData& record);
    void Impact(const CharaData& record, float x, float y, float z);
};
