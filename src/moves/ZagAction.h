// Character 44's melee moves: a leap and dive kick that catches the opponent it knocks flying,
// rides it down, pins it and throws it, marking it as hers; an uppercut that flows into the leap.
#pragma once
#include "moves/MoveSetAction.h"

class ZagAction : public MoveSetAction {
public:
    static constexpr int kDownsAfterThrow = 2;

    void CheckOwnHit(CharaData& record) override;
    void StateDown(CharaData& record, int newState) override;
    void PostAction(CharaData& record) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    void StateAttackA2(CharaData& record, int newState) override;
    void StateSpecial64(CharaData& record, int newState) override;

    int32_t downsLeft = 0;    // knock-downs she can still take before her marks are released
    uint8_t downEntered = 0;  // she entered a down state this frame

private:
    // Work words. Uppercut: the run-stop frame, the attack id. Leap: the run-stop frame, the
    // attack id, the phase, the uppercut's id (-1 none). Velocity in 10, 11, 12.
    static constexpr int kRunStop = 0, kAttackId = 1, kPhase = 2, kUppercutId = 3;
    void Momentum(const CharaData& record, float& vx, float& vz, int16_t& runStop, bool depth) const;
    bool Leap(CharaData& record, CharaStatus& status, bool holding);
    void Perch(CharaData& record, CharaStatus& status, CharaStatus& caught);
    void HoldCaught(CharaStatus& status, CharaStatus& caught);
    void Throw(CharaData& record, CharaStatus& status, CharaStatus& caught);
    void Puff(const CharaData& record, const CharaStatus& status, bool perched);
    void Debris(const CharaData& record, const CharaStatus& status);
};
