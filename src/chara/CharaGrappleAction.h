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

    // ---- Combat and weapon states (attack, reception, stun, frozen, lift and weapon files). ----
    void StateAttackA(CharaData& record, int newState) override;
    void StateAttackB(CharaData& record, int newState) override;
    void StateAirAttackA(CharaData& record, int newState) override;
    void StateAirAttackB(CharaData& record, int newState) override;
    void StateAirAttackB2(CharaData& record, int newState) override;
    void StateWeaponSwing(CharaData& record, int newState) override;
    void StateWeaponSwingAir(CharaData& record, int newState) override;
    void StateHeavySwing(CharaData& record, int newState) override;
    void StateHeavySwingAir(CharaData& record, int newState) override;
    void StateWeaponThrow(CharaData& record, int newState) override;
    void StateWeaponThrowAir(CharaData& record, int newState) override;
    void StateHeavyThrow(CharaData& record, int newState) override;
    void StateHeavyThrowAir(CharaData& record, int newState) override;
    void StateHitStun(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateHitStun2(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateDown(CharaData& record, int newState) override;
    void StateFrozen(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateFrozen2(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StatePickUp(CharaData& record, int newState) override;
    void StateHeavyPickUp(CharaData& record, int newState) override;
    void State49(CharaData& record, int newState) override;
    void State50(CharaData& record, int newState) override;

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
    virtual void StateAttackA2(CharaData& record, int newState);                                      // 74
    virtual void StateLift(CharaData& record, int newState);                                          // 75
    virtual void StateCarryThrow(CharaData& record, int newState);                                    // 76
    virtual void StateSpecial62(CharaData& /*record*/, int /*newState*/) {}                           // 77
    virtual void StateSpecial65(CharaData& record, int newState);                                     // 78
    virtual void StateLift2(CharaData& record, int newState);                                         // 79
    virtual void StateSpecial64(CharaData& /*record*/, int /*newState*/) {}                           // 80
    virtual void StateSpecial63(CharaData& /*record*/, int /*newState*/) {}                           // 81
    virtual bool CheckLiftOrPickUp(CharaData& record);                                                // 82
    virtual bool ThrowCarried(CharaData& record);                                                     // 83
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

    // ---- Melee states outside the slot table. ----
    void State11(CharaData& record, int newState);
    void State30(CharaData& record, int newState);
    void State32(CharaData& record, int newState, AttackData* attack);
    void StateAttackB2(CharaData& record, int newState);
    void StateAttackB3(CharaData& record, int newState);
    void StateCarryThrowAir(CharaData& record, int newState);
    bool CheckLiftOrPickUp2(CharaData& record);
    bool CheckAfterStep(CharaData& record);
    // State 31: the body lets go of what it carries, then of what carries it.
    void ReleaseCarriedBodies(CharaData& record);
    // State 34: the carried body tries to break free.
    bool CheckEscape(CharaData& record);
    // Whether this body, as the carrier, keeps its carried body from breaking free on its own:
    // while it lifts or throws it (states 40, 41, 42); a move set's own carrying state may say so too.
    virtual bool HoldsCarriedBody(const CharaStatus& status) const
    {
        return status.state == kStateLift || status.state == kStateCarryThrow || status.state == kStateCarryThrowAir;
    }
    // The body to lift (40) or press (39), stored as the carried index; -1 when none.
    int FindLiftTarget(CharaData& record, const uint16_t* history);
    int FindLiftTarget2(CharaData& record, const uint16_t* history);
    // A heavy-stunned body of another team within reach in front (mode 0 A, 1 and 2 B).
    bool FindStunnedTarget(const CharaData& record, int mode, float frontSlack, float backSlack,
                           float depthSlack) const;

    // ---- Combat helpers. ----
    // A point item (kind) flying from a place to main body `team`; none for another team number.
    static void DropItem(uint16_t team, float x, float y, float z, float vx, float vy, float vz, int16_t kind);
    // Weapon states: the ground entry with the run carry-over, the ground and air frames, the
    // swing's attack, the release of a throw, and the shared bodies of the paired states.
    void WeaponGroundEntry(CharaData& record, CharaStatus& status, int newState, int16_t motion);
    bool WeaponGroundMove(CharaData& record, CharaStatus& status);
    void WeaponAirEntry(CharaData& record, CharaStatus& status, int newState, int16_t motion);
    bool WeaponAirMove(CharaData& record, CharaStatus& status);
    void PostSwing(CharaData& record, const CharaStatus& status, float multiplier);
    void ReleaseThrow(CharaData& record, CharaStatus& status, bool air, bool heavy, float multiplier);
    void PickUpState(CharaData& record, int newState, bool heavy);
    void SwingState(CharaData& record, int newState, bool heavy);
    void AirSwingState(CharaData& record, int newState, bool heavy);
    void ThrowState(CharaData& record, int newState, bool heavy);
    void AirThrowState(CharaData& record, int newState, bool heavy);
    // The entry both frozen states share: the knock-back, motion 17, airborne, the defence mode
    // the attack gives, the held weapon dropped; the status is stored.
    void EnterFrozen(CharaData& record, CharaStatus& status, int state, const AttackData& attack);
    // The shared frame of the ground attacks 12 to 20 (the state picks its row of the table).
    void GroundAttack(CharaData& record, int newState);
    // The shared frame of the air attacks 21 to 23.
    void AirAttack(CharaData& record, int newState, int state);
    // A frame of an air attack or throw: the hold count in `holdWord` grows during the first five
    // air frames (frames before the state in `framesWord`), the fall step, a wall ends in a
    // fall and the ground in a landing. False when the state was left; else the move is applied
    // to the status (not stored).
    bool AirStep(CharaData& record, CharaStatus& status, int framesWord, int holdWord);
    // An attack owned by the body (team, member) and facing its way, every other field default.
    static AttackData* NewOwnAttack(const CharaData& record, const CharaStatus& status);
    // The main body carrying main body `index`, or -1.
    static int FindCarrier(int index);
    // Frees the transform unless the body is already in `state` or the state being left kept
    // the attack's rule in its word 0.
    void FreeTransformOnEntry(CharaData& record, int state, const AttackData& attack);
    // Appends an attack to the status's queue (the status owns it from then on).
    static void QueueAttack(CharaStatus& status, AttackData* attack);
    // The ground speed of a jump off a held body: 4.05 forward, up or down (1.125 in depth)
    // instead, left or right (4.05) over that, both axes x 0.785 when it goes both ways.
    static void JumpOffSpeed(const CharaStatus& status, uint16_t input, float& vx, float& vz);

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
    // `light`: the bump's light loss (BumpWall's light flag).
    void WallBounce(CharaData& record, CharaStatus& status, const StageMoveQuery& query, int light = 0);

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
