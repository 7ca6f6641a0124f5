// Character 26's move set: the gauge that downed opponents fill, the iron wheel thrown with up, up
// and A (stronger for more gauge spent), and the hop that lands with a ground strike raising a
// column under every grounded opponent in reach (down, down and A, all the gauge spent).
#pragma once
#include "moves/MoveSetAction.h"

class DentraAction : public MoveSetAction {
public:
    static constexpr int16_t kGaugeCell = 6;        // the gauge items' cell of her sheet
    static constexpr int16_t kStrikeGauge = 8;      // the least gauge the ground strike needs
    static constexpr int kItemsPerVictim = 10;
    static constexpr int kWheelFrames = 52, kWheelRelease = 30;
    static constexpr int kStrikeFrames = 24, kStrikeFrame = 4;
    static constexpr int kDebrisPieces = 12;
    static constexpr uint16_t kNoId = 0xFFFF;

    DentraAction() = default;

    int DrawGauge(CharaData& record, CharaCamera camera, int index) override;
    void OnVictimDown(int victimTeam, int attackerTeam) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    int CheckSpecialCommand2(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    void StateSpecial63(CharaData& record, int newState) override;
    void StateSpecial64(CharaData& record, int newState) override;

    // The wheel's level for a gauge, and the gauge left after the throw.
    static int32_t WheelLevel(int16_t gauge);
    static int16_t GaugeAfterWheel(int16_t gauge);
    // The ground strike's level for a gauge, and its scale (the reach is 580 times it).
    static int32_t StrikeLevel(int16_t gauge);
    static float StrikeScale(int32_t level);

    // The attack ids of the columns the last ground strike raised, in the order made.
    uint16_t strikeAttackIds[3] = {kNoId, kNoId, kNoId};

private:
    // Scratch words of the two specials.
    enum : int { kWordDash = 0, kWordWheelLevel = 1, kWordPhase = 1, kWordStrikeLevel = 2 };
    enum : int32_t { kCrouch = 0, kHop = 1, kLanded = 2 };

    void WheelSprites(const CharaData& record, const CharaStatus& status) const;
    void ThrowWheel(const CharaData& record, const CharaStatus& status) const;
    // The hop's airborne frame; true when it landed.
    bool HopFrame(CharaStatus& status);
    void StrikeSprites(const CharaData& record, const CharaStatus& status) const;
    void Strike(const CharaData& record, const CharaStatus& status);
};
