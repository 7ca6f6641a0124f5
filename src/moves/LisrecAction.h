// Character 17's melee move set: the doubles (a mirror image of a sideways jump, a standing image of a
// straight one, a leaping double out of the charged attack A), the charged shot and the somersault sweep.
#pragma once
#include "moves/ChargedAttackAction.h"

class LisrecAction : public ChargedAttackAction {
public:
    static constexpr uint16_t kShotKind = 100;
    static constexpr uint16_t kImageFrames = 11;  // an image fades over this many frames

    bool DrawBody(CharaData& record, CharaCamera camera) override;
    bool DrawAfterBody(CharaData& record, CharaCamera camera) override;
    void StateJumpStart(CharaData& record, int newState) override;
    void StateJump(CharaData& record, int newState) override;
    void StateAttackA(CharaData& record, int newState) override;
    void StateAirAttackA(CharaData& record, int newState) override;
    void PostAction(CharaData& record) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;

    // The charge and the shot of attack A; true when the stand was entered.
    bool ShootSpecial(CharaStatus& status, CharaData& record);

    float doubleX = 0.0f, doubleY = 0.0f, doubleZ = 0.0f;
    uint16_t doubleFrame = 0;
    uint16_t mirrorTimer = 0;
    uint16_t standTimer = 0;
    uint16_t leapTimer = 0;
    // The floor the leaping double took off from (the stage's ground line in the melee).
    float doubleFloor = 0.0f;

private:
    // The double's own speeds in the scratch block of attack A.
    enum : int { kWordDoubleVy = 12, kWordDoubleVz = 13, kWordDoubleVx = 14 };
    void LeapStep(CharaData& record, const CharaStatus& status);
    // Draws the body's sheet cell of a motion and timer at a point, from the sheet of a facing, with
    // the alpha of an image timer; the record is left as it was.
    void DrawImage(CharaData& record, CharaCamera camera, uint8_t facing, int16_t motion, uint16_t timer, float x,
                   float y, float z, uint16_t imageTimer);
    void DrawLeapingDouble(CharaData& record, CharaCamera camera);
};
