// Character 11's move set: the gap throw, the gap grab with the gap sequence that swallows a downed
// body and drops it out above another, and the escape through the floor from the down state.
#pragma once
#include "moves/MoveSetAction.h"

class PomeltAction : public MoveSetAction {
public:
    static constexpr int16_t kSequenceFrames = 350;
    static constexpr uint16_t kThrowCooldown = 172;
    // Where the exit gap opens when fewer than three bodies are in play.
    static constexpr float kFixedExit[3] = {378.0f, -120.0f, 208.0f};

    PomeltAction() = default;

    void StateWeaponThrow(CharaData& record, int newState) override;
    void StateHitStun(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateHitStun2(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateDown(CharaData& record, int newState) override;
    void InactiveAction(CharaData& record, CharaData* records) override;
    bool CheckLiftOrPickUp(CharaData& record) override;
    bool AfterActionHook(CharaData& record, CharaData* records) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial59(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial60(CharaData& record, int newState, CharaData* records) override;

    // One step of the gap sequence (run once a frame, in play or not).
    void GapStep(CharaData& record);

    float gapEntry[3] = {0.0f, 0.0f, 0.0f};
    float gapExit[3] = {0.0f, 0.0f, 0.0f};
    int16_t gapVictim = 0;
    int16_t gapExitBody = 0;
    uint16_t throwCooldown = 0;
    int16_t gapTimer = 0;
    int16_t gapClock = 0;
    uint8_t grabFlag = 0;

private:
    // A hit that comes while the body carries another lets go of the carried body first.
    void DropCarriedOnHit(CharaData& record);
    // The ground frame of the gap specials: the dash-in while it lasts, the wall crash, the fall
    // off a ledge; false when the state was left.
    bool DashFrame(CharaData& record, CharaStatus& status);
    void ThrowGapImages(const CharaData& record, const CharaStatus& status, bool closing) const;
    void ChooseExit(const CharaData& record);
    void SequenceImages(const CharaData& record, const CharaStatus& own) const;
    void DropVictim(const CharaData& record, CharaStatus& victim);
    void EscapeFloorImage(const CharaData& record, const CharaStatus& status, int step, bool closing) const;
    void EscapeJump(CharaStatus& status, uint16_t input);
};
