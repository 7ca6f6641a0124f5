// The common melee behaviour, from which each character's own melee behaviour derives: command
// reading, the dispatcher with its per-frame upkeep, the state graph and the movement states.
#pragma once
#include "chara/CharaActionClass.h"

class CharaGrappleAction : public CharaActionClass {
public:
    CharaGrappleAction();

    // ---- Slots of the base that the melee fills. ----
    int ReadCommand(CharaData& record) override;
    void Action(CharaData& record, CharaData* records, int newState, void* arg) override;
    void AfterAction(CharaData& record, CharaData* records) override { RunAfterAction(record, records); }
    void ReceiveAttack(CharaData& record, CharaData* records, AttackData& attack, const HitRect& hurt) override;
    void CheckOwnHit(CharaData& record) override;
    void StateFall(CharaData& record, int newState) override;
    int16_t GetRecoverFrames(int rating, const CharaStatus& status, int flag) override;
    void EnterState(CharaStatus& status) override;
    void StateWalk(CharaData& record, int newState) override;
    void StateRun(CharaData& record, int newState) override;
    void StateRunStop(CharaData& record, int newState) override;
    void StateJumpStart(CharaData& record, int newState) override;
    void StateJump(CharaData& record, int newState) override;
    void StateAir10(CharaData& record, int newState) override;
    void UpdateAttachments(CharaData& record) override;
    float GetRunSpeed(CharaData& record, int rating, const CharaStatus& status, int extra) override;
    int16_t GetJumpFrames(CharaData& record, int rating, const CharaStatus& status, int extra) override;
    float GetFallSpeed(int frame, float vy, int holdCount) override;
    float GetJumpSpeed(const uint16_t* history, float vx, float vy, float vz, int moving) override;
    void FrameTick(CharaStatus& status, CharaParam param) override;
    void PostAction(CharaData& record) override;

    // ---- Combat and weapon states: filled by the attack, reception, stun, frozen, lift and
    // weapon code. Until then a body that reaches one stands (or falls, in the air). ----
    void StateAttackA(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateAttackB(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateAirAttackA(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateAirAttackB(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateAirAttackB2(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateWeaponSwing(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateWeaponSwingAir(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateHeavySwing(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateHeavySwingAir(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateWeaponThrow(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateWeaponThrowAir(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateHeavyThrow(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateHeavyThrowAir(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateHitStun(CharaData& record, CharaData* /*records*/, int /*newState*/, AttackData* /*attack*/) override
    {
        NotYetBuilt(record);
    }
    void StateHitStun2(CharaData& record, CharaData* /*records*/, int /*newState*/, AttackData* /*attack*/) override
    {
        NotYetBuilt(record);
    }
    void StateBlownAway(CharaData& record, CharaData* /*records*/, int /*newState*/, AttackData* /*attack*/) override
    {
        NotYetBuilt(record, false);
    }
    void StateDown(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateFrozen(CharaData& record, CharaData* /*records*/, int /*newState*/, AttackData* /*attack*/) override
    {
        NotYetBuilt(record);
    }
    void StateFrozen2(CharaData& record, CharaData* /*records*/, int /*newState*/, AttackData* /*attack*/) override
    {
        NotYetBuilt(record);
    }
    void StatePickUp(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void StateHeavyPickUp(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void State49(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }
    void State50(CharaData& record, int /*newState*/) override { NotYetBuilt(record); }

    // ---- Slots 70..92. ----
    virtual int CheckLandingCommand(CharaData& /*record*/, CharaStatus& /*status*/, const uint16_t* /*history*/)
    {
        return -1;
    }                                                                                                 // 70
    virtual int CheckSpecialCommand(CharaData& /*record*/, CharaStatus& /*status*/, const uint16_t* /*history*/,
                                    int /*requested*/) { return -1; }                                 // 71
    virtual int CheckSpecialCommand2(CharaData& /*record*/, CharaStatus& /*status*/, const uint16_t* /*history*/,
                                     int /*requested*/) { return -1; }                                // 72
    virtual int CheckSpecialCommand3(CharaData& /*record*/, CharaStatus& /*status*/, const uint16_t* /*history*/,
                                     int /*requested*/) { return -1; }                                // 73
    virtual void StateAttackA2(CharaData& record, int /*newState*/) { NotYetBuilt(record); }          // 74
    virtual void StateLift(CharaData& record, int /*newState*/) { NotYetBuilt(record); }              // 75
    virtual void StateCarryThrow(CharaData& record, int /*newState*/) { NotYetBuilt(record); }        // 76
    virtual void StateSpecial62(CharaData& /*record*/, int /*newState*/) {}                           // 77
    virtual void StateSpecial65(CharaData& record, int /*newState*/) { NotYetBuilt(record); }         // 78
    virtual void StateLift2(CharaData& record, int /*newState*/) { NotYetBuilt(record); }             // 79
    virtual void StateSpecial64(CharaData& /*record*/, int /*newState*/) {}                           // 80
    virtual void StateSpecial63(CharaData& /*record*/, int /*newState*/) {}                           // 81
    virtual bool CheckLiftOrPickUp(CharaData& /*record*/) { return false; }                           // 82
    virtual bool ThrowCarried(CharaData& /*record*/) { return false; }                                // 83
    virtual bool AfterActionHook(CharaData& /*record*/, CharaData* /*records*/) { return false; }     // 84
    virtual void StateSpecial58(CharaData& /*record*/, int /*newState*/, CharaData* /*records*/) {}   // 85
    virtual void StateSpecial59(CharaData& /*record*/, int /*newState*/, CharaData* /*records*/) {}   // 86
    virtual void StateSpecial60(CharaData& /*record*/, int /*newState*/, CharaData* /*records*/) {}   // 87
    virtual void StateSpecial61(CharaData& /*record*/, int /*newState*/, CharaData* /*records*/) {}   // 88
    virtual void StateSpecial56(CharaData& /*record*/, int /*newState*/, CharaData* /*records*/) {}   // 89
    virtual void WeaponThrowHook(CharaData& /*record*/) {}                                            // 90
    virtual int CheckTargetCommand(CharaData& /*record*/, CharaStatus& /*status*/, const uint16_t* /*history*/)
    {
        return -1;
    }                                                                                                 // 91
    virtual void StateSpecial57(CharaData& /*record*/, int /*newState*/) {}                           // 92

    // ---- Melee states outside the slot table (filled with the combat code). ----
    void State11(CharaData& record, int /*newState*/) { NotYetBuilt(record); }
    void State30(CharaData& record, int /*newState*/) { NotYetBuilt(record); }
    void State32(CharaData& record, int /*newState*/, AttackData* /*attack*/) { NotYetBuilt(record); }
    void StateAttackB2(CharaData& record, int /*newState*/) { NotYetBuilt(record); }
    void StateAttackB3(CharaData& record, int /*newState*/) { NotYetBuilt(record); }
    void StateCarryThrowAir(CharaData& record, int /*newState*/) { NotYetBuilt(record); }
    bool CheckLiftOrPickUp2(CharaData& /*record*/) { return false; }
    bool CheckAfterStep(CharaData& /*record*/) { return false; }
    // State 31: the body lets go of what it carries, then of what carries it.
    void ReleaseCarriedBodies(CharaData& /*record*/) {}
    // State 34: the carried body tries to break free.
    bool CheckEscape(CharaData& /*record*/) { return false; }

    // ---- After-action checks; true when they changed the state. ----
    bool RunAfterAction(CharaData& record, CharaData* records);

    // ---- Double taps: down-down (64) and up-up (63) with A (useA) or B. ----
    int CheckDownDownCommand(const CharaStatus& status, const uint16_t* history, int requested, int useA) const;
    int CheckUpUpCommand(const CharaStatus& status, const uint16_t* history, int requested, int useA) const;

    // ---- Speed steps and the wall bump. ----
    float GetFallSpeedBase(int frame, float vy, int holdCount) { return CharaGrappleAction::GetFallSpeed(frame, vy, holdCount); }
    float GetFallSpeed2(int frame, float vy, int holdCount);
    float GetThrowVelocity(const uint16_t* history, float vx, float vy, float vz, int moving) const;
    void BumpWall(CharaStatus& status, int keepAlive, int flash, int light);

    // ---- Upkeep. ----
    static void SetHitFlash(CharaStatus& status);
    void UpdateTint(CharaData& record);

    // ---- The handler pattern. ----
    // What a state keeps across its entry.
    enum Keep : unsigned {
        kKeepNothing = 0,
        kKeepCarried = 1,
        kKeepVelocity = 2,  // scratch words 10, 11, 12
        kKeepFromRun = 4,
    };
    // Copies the status out; continuing (newState -1) runs FrameTick, entering runs EnterState
    // with what `keep` names kept and sets the state. True when the state was entered.
    bool BeginState(CharaData& record, CharaStatus& status, int newState, unsigned keep);
    // Moves a frame on the ground: walls, the running wall bump (when `bump`), the fall off a
    // ledge (with `retryStill`, a move that would fall is tried once more standing still); then
    // stores the status and places the attachments. False when the state was left.
    bool GroundMove(CharaData& record, CharaStatus& status, float vx, float vz, bool bump, bool retryStill);
    // Moves a frame in the air with the state's velocity words: walls bounce (and bump), the
    // ground lands the body in state 8. False when the state was left.
    bool AirMove(CharaData& record, CharaStatus& status);
    // The running wall bump: loss of vitality and points, and the bounce back away from the wall.
    void WallBounce(CharaData& record, CharaStatus& status, const StageMoveQuery& query);

    float Vx() const { return ScratchFloat(10); }
    float Vy() const { return ScratchFloat(11); }
    float Vz() const { return ScratchFloat(12); }
    void SetVelocity(float vx, float vy, float vz)
    {
        SetScratchFloat(10, vx);
        SetScratchFloat(11, vy);
        SetScratchFloat(12, vz);
    }

    int16_t poisonTime = 0;
    int16_t poisonPhase = 0;
    int16_t fumbleTime = 0;
    int16_t airFrames = 0;
    uint8_t holdCutDone = 0;
    uint8_t fifthFrameCutDone = 0;

protected:
    bool LevelPoisoned() const override { return poisonTime > 0; }
    // The level index of a stat without the poison step.
    int RawLevelIndex(int stat, int rating, const CharaStatus& status) const;
    // A state whose code is not written yet: the body stands, or falls in the air (with its
    // horizontal speed when `keepSpeed`).
    void NotYetBuilt(CharaData& record, bool keepSpeed = true);
    // The vertical speed step: gravity from the sixth air frame, one cut of the rise (at the
    // frame the hold count names, or the fifth), a fall of at most 15.
    struct FallRules {
        float gravity;
        float fifthStep, fifthBase;  // the fifth-frame cut: step x level + base
        float holdStep, holdBase;    // the cut when the button was let go
        bool limitLevel;             // hold counts above 3 count as 4
    };
    float FallStep(int frame, float vy, int holdCount, const FallRules& rules);
    int CheckDoubleTap(const CharaStatus& status, const uint16_t* history, int requested, int useA,
                       uint16_t direction, int result) const;
};
