// The melee move set of character 4: the sliding strike out of a run, the slam with its keystone
// and ring-shaped shock wave, and the stud dropped straight down with a second jump.
#pragma once
#include <cstdint>

#include "moves/MoveSetAction.h"

class GlorvaAction : public MoveSetAction {
public:
    bool DrawBody(CharaData& record, CharaCamera camera) override;
    bool DrawAfterBody(CharaData& record, CharaCamera camera) override;
    void StateJump(CharaData& record, int newState) override;
    void StateAttackA(CharaData& record, int newState) override;
    void StateAirAttackA(CharaData& record, int newState) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial59(CharaData& record, int newState, CharaData* records) override;

    // The eight records of the shock wave for a slam started at height h above y = 0, at the
    // body's place (they are built, not posted).
    void PostShockWave(const CharaData& record, const CharaStatus& status, float h) const;

    // The keystone's extra drop below the body (40 before the impact, then by settling steps) and
    // its alpha (fading in from frame 10 before the impact).
    static float KeystoneDrop(bool impact, uint16_t steps);
    static int KeystoneAlpha(bool impact, int frame);

    uint16_t settleSteps = 0;  // 14-unit settling steps after the slam's impact

private:
    // The keystone sprite of the slam: the cell of motion 46, or the one 64 texels below it.
    bool DrawKeystone(const CharaData& record, CharaCamera camera, bool lower) const;
};
