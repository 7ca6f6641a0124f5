// The charged attack A that four move sets share (a punch, or a charge that fires when A is let go) and
// their shared air attack A; each move set adds its own charge step on top.
#pragma once
#include "arms/ArmsDataClass.h"
#include "moves/MoveSetAction.h"

class ChargedAttackAction : public MoveSetAction {
public:
    // A main body's air attack A is the class's own attack A entered with the state given (state 15
    // from its first frame on); a trio member keeps the common air attack.
    void StateAirAttackA(CharaData& record, int newState) override;

    // The first object of the weapon list of this kind that the body (team and member) owns; null
    // when there is none.
    static ArmsDataClass* OwnObject(const CharaData& record, uint16_t kind);

protected:
    // A sprite of the body's effect sheet that grows from nothing by (gx, gy) a frame, drifting by
    // (vx, vy), with no sound; handed to the effect list.
    static void GrowingSprite(const CharaData& record, int16_t anim, uint8_t mirror, float x, float y, float z,
                              int16_t life, int16_t fade, float gx, float gy, float vx = 0.0f, float vy = 0.0f);

    // Scratch words of the attack.
    enum ChargedWord : int {
        kWordK = 0,         // on the ground the dash-in frames already used; airborne the frames before + 1
        kWordFallMode = 1,  // the jump state's gravity kind (airborne entry from 6 or 7)
        kWordFrom7 = 2,     // entered from the running jump
        kWordPhase = 3,     // 0 charging, then the class's firing phase
        kWordId = 4,        // the charge's attack id
        kWordLand = 5,      // touching ground lands (StateLanding)
        kWordCharge = 6,    // charge mode: 1 from entry, 0 once it became the plain punch
    };

    // The handler's start. A trio member runs the common attack A instead: false. Running (-1): the
    // status copied out and FrameTick: true. Entering: a stunned opponent in reach (on the ground, and
    // `allowA2`) enters the attack A2: false. Otherwise the entry values (run carry-over on the ground:
    // 2 forward, depth 1 by up or down, k the run stop's frames; airborne: the velocity kept, k the
    // frames + 1 and the jump's gravity kind), EnterState, state 15, the motion, the counter-hit flag,
    // the momentum or no-jump flag, word 3 = 0, word 4 a new id (with `takeId`), word 5 = 0, word 6 = 1;
    // when the body owns an object of `ownKind` (not 0) the plain punch (motion 6, word 6 = 0): true,
    // the status not stored.
    bool BeginChargedAttack(CharaData& record, CharaStatus& status, int newState, int16_t motion, bool allowA2,
                            bool takeId = true, uint16_t ownKind = 0);

    // Still in the dash-in: the frame is below 10 - k and nothing was fired.
    bool Sliding(const CharaStatus& status) const
    {
        return status.stateFrame < 10 - scratch[kWordK] && scratch[kWordPhase] == 0;
    }
    // Firing (phase not 0 in charge mode): an airborne wall does not end it.
    bool Firing() const { return scratch[kWordPhase] != 0 && scratch[kWordCharge] != 0; }
    // The frame's move: airborne the fall step (word 11 = GetFallSpeed(f + k, vy, fall mode)) and the
    // velocity; on the ground the slide while Sliding, else still.
    void ChargedMotion(const CharaStatus& status, float m[3]);
    // Walls and ground for the move m (the query's wall-test flag is the airborne flag). Airborne, a
    // wall that cuts vx bounces it (x -0.75, BumpWall) and, unless Firing, the body falls (state 9);
    // on the ground a wall during the dash-in throws the body back. Airborne the ground lands the body
    // when word 5 is set, else it goes on standing still on the ground; on the ground a ledge drops it.
    // False when the state was left; else `query` holds the move, not yet added.
    bool ChargedMove(CharaData& record, CharaStatus& status, const float m[3], StageMoveQuery& query);
    // The plain punch of frame 5 (air: box x +5..+40, x1.7 from the running jump else x1.5, and word 5
    // set; ground: box x from `groundFront`..+40, x1.2 after a run else x1.0), and on the ground the
    // stand from frame 14. False when the state was left.
    bool ChargedPunch(CharaData& record, CharaStatus& status, float groundFront = 15.0f);
};
