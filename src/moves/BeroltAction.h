// Character 25's melee moves: the gauge that items fill, the charged tackle, the summoning of the
// pillars and the 900-frame hover mode, and the great pillar dropped on a steered aim point.
#pragma once
#include "moves/MoveSetAction.h"

class BeroltAction : public MoveSetAction {
public:
    static constexpr uint16_t kHoverOff = 0xFFFF;
    static constexpr uint16_t kHoverFrames = 900;
    static constexpr uint16_t kChargeFrames = 120;

    BeroltAction() = default;

    void CheckOwnHit(CharaData& record) override;
    bool DrawBody(CharaData& record, CharaCamera camera) override;
    int DrawGauge(CharaData& record, CharaCamera camera, int index) override;
    void OnVictimDown(int victimTeam, int attackerTeam) override;
    void StateHitStun(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateHitStun2(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void PostAction(CharaData& record) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    int CheckSpecialCommand3(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    void StateSpecial64(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial59(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial60(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial61(CharaData& record, int newState, CharaData* records) override;

    bool Hovering() const { return hoverTimer != kHoverOff; }
    // The halo's brightness at a phase of its 50-frame cycle.
    static int HaloBrightness(int phase);

    uint16_t chargeFrames = 0;
    uint16_t hoverTimer = kHoverOff;
    int16_t haloPhase = 0;

    // Work words.
    static constexpr int kRunStop = 0, kTackleId = 2, kDropCounter = 3, kAimX = 4, kAimZ = 5;

private:
    // The glide of the hover mode: walls cut the speed, and the move is made only over a floor.
    void GlideMove(CharaStatus& status);
    void AddHalo(const CharaData& record, const CharaStatus& status);
    void DropPillar(const CharaData& record, const CharaStatus& status, float x, float z, int32_t left,
                    int32_t right, float damage) const;
    void MoveAim(const CharaStatus& status, uint16_t input);
};
