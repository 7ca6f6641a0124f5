// Druvesk's melee move set: the four-phase blade ride of air attack A and the circle sweep (64).
#pragma once
#include "moves/MoveSetAction.h"

class DruveskAction : public MoveSetAction {
public:
    DruveskAction() = default;

    bool DrawAfterBody(CharaData& record, CharaCamera camera) override;
    bool DrawShadow(CharaData& record, CharaCamera camera) override;
    void StateAirAttackA(CharaData& record, int newState) override;
    void PostAction(CharaData& record) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    void StateSpecial64(CharaData& record, int newState) override;

    // The blade's states.
    enum BladeState : uint16_t { kBladeNone = 0, kBladeCarried = 1, kBladeHop = 2, kBladeAlone = 3 };

    uint16_t bladeState = 0;
    uint8_t bladeAlive = 0;
    uint8_t bladeFacing = 0;
    float bladeX = 0.0f, bladeY = 0.0f, bladeZ = 0.0f;
    uint16_t bladeCell = 0;   // 0..3: the 128 x 41 cell of the blade row
    uint16_t bladeTimer = 0;  // frames flying alone
    uint16_t bladeAlpha = 0;
    float bladeSpeed = 0.0f;

    // Scratch words of the air attack: k, fall mode, from-7 flag, phase, the attack id; and the
    // object sweep's own id (a fresh one per activation, never the 0 or 1 of the from-7 flag).
    static constexpr int kWordK = 0, kWordFallMode = 1, kWordFrom7 = 2, kWordPhase = 3, kWordId = 4, kWordSweepId = 5;
    // Scratch words of the circle sweep: k, the two parts' ids.
    static constexpr int kWordFirstId = 1, kWordSecondId = 2;

private:
    void AirDive(CharaData& record);
    void BladeRide(CharaData& record);
    void HopStart(CharaData& record);
    void HopFlight(CharaData& record);
    // The ride's wall rule: 10 damage once, 5 points, lifted 12 and knocked flying. True when it
    // struck (the status is stored and the state left).
    bool RideWall(CharaData& record, CharaStatus& status, StageMoveQuery& query);
    // The blade flying alone one frame: slows, fades, moves; `orphan` for the blade left behind.
    void BladeFlies(const CharaStatus& status, bool orphan);
    // The effects of the ride and of the blade (two draws each, the minuend first).
    void RideEffect(const CharaData& record, const CharaStatus& status);
    void BladeEffect(const CharaData& record, const CharaStatus& status, bool fading);
    // Whether a floor lies under the blade at x + 6 or x - 6 (from blade y - 4).
    bool FloorUnderBlade() const;
    bool DrawBlade(CharaData& record, CharaCamera camera, bool shadow);
};
