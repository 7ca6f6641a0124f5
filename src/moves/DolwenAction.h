// Character 1's melee move set: attack A is a punch that becomes a charged beam while A is held, and
// with a broom in hand an A press on landing starts the lifting broom spin.
#pragma once
#include "moves/ChargedAttackAction.h"

class DolwenAction : public ChargedAttackAction {
public:
    static constexpr int kChargeEnd = 240;  // A held this long fires by itself

    void StateAttackA(CharaData& record, int newState) override;
    int CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history) override;
    void StateSpecial62(CharaData& record, int newState) override;

    // The beam of a level (2..5): the frame of its last hit and the frame it ends.
    static int FinishFrame(int level) { return level == 5 ? 80 : 7 + 10 * (level - 2); }
    static int EndFrame(int level) { return level == 5 ? 87 : FinishFrame(level) + 20; }
    // Whether the beam of a level hits on frame f (counted from the release).
    static bool HitFrame(int level, int f);

private:
    // The charge and the beam; true when another state was entered.
    bool Beam(CharaStatus& status, CharaData& record);
    void BeamHit(const CharaData& record, const CharaStatus& status, int level, bool finishing);
    // The beam's sprites of this frame (from frame 4 of the firing on).
    void BeamLook(const CharaData& record, const CharaStatus& status, int level, bool hitNow);
    void ChargeSparkle(const CharaData& record, const CharaStatus& status);
};
