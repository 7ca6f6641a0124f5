// Character 23's melee moves: every weapon she picks up freezes into an ice block in her hands; her lift
// hurls the lifted opponent away and follows with a jump kick after which she falls down herself; and the
// down-down command makes her leap at a spot ahead where a burst of ice erupts.
#pragma once
#include "moves/MoveSetAction.h"

class VatheAction : public MoveSetAction {
public:
    static constexpr float kReach = 126.0f;  // how far ahead the burst erupts at most
    // Work words of the pick-up, the lift and the leap.
    static constexpr int kFrom = 0;
    static constexpr int kHurlId = 0, kLiftPhase = 1;
    static constexpr int kRunStop = 0, kPhase = 1, kAttackId = 2, kTakeOffX = 3, kTakeOffZ = 4, kBurstReach = 5;

    void StatePickUp(CharaData& record, int newState) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override
    {
        return MoveKit::CheckDownDownSpecial(*this, record, status, history, requested);
    }
    void StateLift(CharaData& record, int newState) override;
    void StateSpecial64(CharaData& record, int newState) override;

private:
    void Hurl(CharaData& record, CharaStatus& status, CharaStatus* lifted);
    void LiftHop(CharaData& record, CharaStatus& status);
    float MeasureReach(const CharaStatus& status, float runReach);
    void WindUp(CharaData& record, CharaStatus& status);
    void Leap(CharaData& record, CharaStatus& status);
    void TakeOff(const CharaData& record, CharaStatus& status);
    void Burst(const CharaData& record, const CharaStatus& status);
    // Two sparkles of the wind-up (kind A) or of the leap (kind B), with their draws in order.
    void Sparkles(const CharaData& record, const CharaStatus& status, bool leap);
};
