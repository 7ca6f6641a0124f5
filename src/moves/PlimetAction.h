// Character 39's melee moves: a guard stance that, when an enemy attack reaches her early in it,
// floats her out of reach and sets three orbs swinging round her for 244 frames.
#pragma once
#include "moves/MoveSetAction.h"

class PlimetAction : public MoveSetAction {
public:
    static constexpr int16_t kOrbFrames = 244;

    void PostAction(CharaData& record) override;
    int CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested) override;
    void StateSpecial64(CharaData& record, int newState) override;
    bool AfterActionHook(CharaData& record, CharaData* records) override;

    int16_t orbTimer = -1;     // frames since the orbs came out; -1 while there are none
    float orbAngle = 0.0f;     // base angle of the three orbs, degrees
    float orbRadius = 0.0f;    // distance of the orbs from her in x (in depth 0.35 of it)
    uint8_t orbFacing = 0;     // her facing when the counter triggered, and of the orbs' strikes
    int32_t orbAttackId = 0;   // id of the orbs' strikes, renewed every 20 frames

private:
    // Work words of the stance.
    static constexpr int kRunStop = 0, kCountered = 1;
    void Orbs(CharaData& record);
};
