// Character 27's melee move set: the gauge that gauge items fill, the charged star of attack A (the
// strongest with a wand), the rising strike with its rice shots, and the vortex that spends the gauge.
#pragma once
#include "chara/CharaWorld.h"
#include "moves/ChargedAttackAction.h"

class HelwyAction : public ChargedAttackAction {
public:
    static constexpr int16_t kGaugeCell = 9;          // the gauge items' cell of her sheet
    static constexpr uint16_t kFullFrames = 900;      // a full gauge lasts this long untouched
    static constexpr int kVortexEnd = 290;

    void CheckOwnHit(CharaData& record) override;
    bool DrawTopLayer(CharaData& record, CharaCamera camera) override;
    int DrawGauge(CharaData& record, CharaCamera camera, int index) override;
    void OnVictimDown(int victimTeam, int attackerTeam) override;
    void StateAttackA(CharaData& record, int newState) override;
    void StateWeaponSwing(CharaData& record, int newState) override;
    void StateWeaponSwingAir(CharaData& record, int newState) override;
    void PostAction(CharaData& record) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    void StateAttackA2(CharaData& record, int newState) override;
    void StateSpecial64(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;

    // The charge and throw of attack A; true when the stand was entered.
    bool ShootStar(CharaStatus& status, CharaData& record);
    // The vortex's catching and carrying of the other bodies.
    void CaptureStep(CharaData& record);
    // The vortex's sounds and sprites of the frame.
    void DrawVortex(CharaData& record);

    // The pull of the vortex at frame f given the strength before it.
    static float PullStep(float strength, int f);

    uint16_t fullTimer = 0;
    uint16_t auraTimer = 0;
    uint8_t startFull = 1;

private:
    // Scratch words of attack A beyond the shared ones.
    enum : int { kWordLevel = 8, kWordWeapon = 9, kWordGlow = 13, kWordStarScale = 14 };
    void ThrowStar(const CharaData& record, const CharaStatus& status, uint16_t charge, float scale, bool special);
    void ChargeGlow(const CharaData& record, const CharaStatus& status, bool started);
    void RisingRings(const CharaData& record, const CharaStatus& status);
    // A sprite of her sheet at the raised hand or on the floor: mirrored by facing, life and fade.
    CharaEffectSpec Sprite(const CharaData& record, int16_t anim, float x, float y, float z, int16_t life,
                           int16_t fade) const;
};
