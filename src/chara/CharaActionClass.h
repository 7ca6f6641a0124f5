// The base of every body's behaviour: the operations an event drives, in their fixed order, the
// defaults a behaviour keeps, and the shared pieces (command checks, stand, landing and step,
// stage probes, level tables, held weapon and carried body, pending damage, score chain).
#pragma once
#include <cstdint>

#include "chara/CharaParam.h"
#include "chara/CharaStatus.h"
#include "chara/HitRect.h"
#include "chara/MotionEntry.h"
#include "world/StageMoveQuery.h"

class AttackData;
class ArmsDataClass;
class CharaData;
struct AttackStates;

// The camera pair (x, y) that the draw operations subtract from world positions.
using CharaCamera = const float*;

// Input bits as the behaviours read them.
enum InputBit : uint16_t {
    kInputUp = 1,
    kInputDown = 2,
    kInputLeft = 4,
    kInputRight = 8,
    kInputB = 16,
    kInputA = 32,
    kInputJump = 64,
    kInputDash = 128,
};

// State numbers shared by every event.
enum ActionState : int32_t {
    kStateStand = 0,
    kStateWalk = 1,
    kStateRun = 3,
    kStateRunStop = 4,
    kStateJumpStart = 5,
    kStateJump = 6,
    kStateRunJump = 7,
    kStateLanding = 8,
    kStateFall = 9,
    kStateAir = 10,
    kStateRecoverLeap = 11,
    kStateAttackA = 12,
    kStateRunAttackA = 13,
    kStateAttackA2 = 14,
    kStateAttackA3 = 15,
    kStateAttackB = 16,
    kStateRunAttackB = 17,
    kStateAttackB2 = 18,
    kStateAttackB3 = 19,
    kStateAttackBThird = 20,
    kStateAirAttackA = 21,
    kStateAirAttackB = 22,
    kStateAirAttackB2 = 23,
    kStateHitStun = 28,
    kStateHitStun2 = 29,
    kStateRecoil = 30,
    kStateBlownAway = 31,
    kStateThrown = 32,
    kStateDown = 33,
    kStateCarried = 34,
    kStateFrozen = 35,
    kStateFrozen2 = 36,
    kStateStep = 38,
    kStatePress = 39,
    kStateLift = 40,
    kStateCarryThrow = 41,
    kStateCarryThrowAir = 42,
    kStatePickUp = 43,
    kStateHeavyPickUp = 44,
    kStateSwing = 45,
    kStateSwingAir = 46,
    kStateHeavySwing = 47,
    kStateHeavySwingAir = 48,
    kStateUseCharge = 49,
    kStateDrink = 50,
    kStateWeaponThrow = 52,
    kStateHeavyThrowAir = 53,
    kStateHeavyThrow = 54,
    kStateWeaponThrowAir = 55,
    kStateKnockedOut = 65,
};

class CharaActionClass {
public:
    CharaActionClass() = default;
    // Virtual so that an owner of the base can free any behaviour.
    virtual ~CharaActionClass() = default;
    CharaActionClass(const CharaActionClass&) = delete;
    CharaActionClass& operator=(const CharaActionClass&) = delete;

    // ---- Slots 0..69 in their fixed order. ----
    virtual int ReadCommand(CharaData& /*record*/) { return -1; }                                        // 0
    virtual void Action(CharaData& /*record*/, CharaData* /*records*/, int /*newState*/, void* /*arg*/) {}  // 1
    virtual void AfterAction(CharaData& /*record*/, CharaData* /*records*/) {}                             // 2
    virtual void ReceiveAttack(CharaData& /*record*/, CharaData* /*records*/, AttackData& /*attack*/,
                               const HitRect& /*hurt*/) {}                                                  // 3
    virtual void CheckOwnHit(CharaData& /*record*/) {}                                                     // 4
    virtual bool DrawBody(CharaData& /*record*/, CharaCamera /*camera*/) { return false; }                 // 5
    virtual bool DrawAfterBody(CharaData& /*record*/, CharaCamera /*camera*/) { return false; }            // 6
    virtual bool DrawTopLayer(CharaData& /*record*/, CharaCamera /*camera*/) { return false; }             // 7
    virtual bool DrawShadow(CharaData& /*record*/, CharaCamera /*camera*/) { return false; }               // 8
    virtual int DrawGauge(CharaData& /*record*/, CharaCamera /*camera*/, int /*index*/) { return 0; }      // 9
    virtual void OnVictimDown(int /*victimTeam*/, int /*attackerTeam*/) {}                                 // 10
    virtual void StateFall(CharaData& /*record*/, int /*newState*/) {}                                     // 11
    virtual int16_t GetRecoverFrames(int /*rating*/, const CharaStatus& /*status*/, int /*flag*/) { return 0; }  // 12
    virtual bool CheckFallOff(CharaData& record, StageMoveQuery& query, CharaStatus& status);              // 13
    virtual void EnterState(CharaStatus& /*status*/) {}                                                    // 14
    virtual bool OnSectionChange(CharaData& /*record*/, int16_t /*section*/, int16_t /*variant*/,
                                 int16_t* /*shown*/) { return false; }                                     // 15
    virtual bool CheckGround(StageMoveQuery& query, CharaStatus& status);                                  // 16
    virtual bool CheckStage1(CharaData& record, StageMoveQuery& query, CharaStatus& status);               // 17
    virtual bool CheckStage2(CharaData& record, StageMoveQuery& query, CharaStatus& status, int32_t* height);  // 18
    virtual bool CheckStage3(CharaData& record, StageMoveQuery& query, CharaStatus& status);               // 19
    virtual int CheckJump(CharaStatus& status, const uint16_t* history, int cancel);                       // 20
    virtual int CheckAttackA(CharaData& record, CharaStatus& status, const uint16_t* history);             // 21
    virtual int CheckAttackB(CharaData& record, CharaStatus& status, const uint16_t* history);             // 22
    virtual int CheckPickUp(CharaData& record, const uint16_t* history);                                   // 23
    virtual void StateStand(CharaData& record, int newState);                                              // 24
    virtual void StateLanding(CharaData& record, int newState, int extraFrames);                           // 25
    virtual void StateStep(CharaData& record, int newState);                                               // 26
    virtual void StateWalk(CharaData& /*record*/, int /*newState*/) {}                                     // 27
    virtual void StateRun(CharaData& /*record*/, int /*newState*/) {}                                      // 28
    virtual void StateRunStop(CharaData& /*record*/, int /*newState*/) {}                                  // 29
    virtual void StateJumpStart(CharaData& /*record*/, int /*newState*/) {}                                // 30
    virtual void StateJump(CharaData& /*record*/, int /*newState*/) {}                                     // 31
    virtual void StateAir10(CharaData& /*record*/, int /*newState*/) {}                                    // 32
    virtual void StateAttackA(CharaData& /*record*/, int /*newState*/) {}                                  // 33
    virtual void StateAttackB(CharaData& /*record*/, int /*newState*/) {}                                  // 34
    virtual void StateAirAttackA(CharaData& /*record*/, int /*newState*/) {}                               // 35
    virtual void StateAirAttackB(CharaData& /*record*/, int /*newState*/) {}                               // 36
    virtual void StateAirAttackB2(CharaData& /*record*/, int /*newState*/) {}                              // 37
    virtual void StateWeaponSwing(CharaData& /*record*/, int /*newState*/) {}                              // 38
    virtual void StateWeaponSwingAir(CharaData& /*record*/, int /*newState*/) {}                           // 39
    virtual void StateHeavySwing(CharaData& /*record*/, int /*newState*/) {}                               // 40
    virtual void StateHeavySwingAir(CharaData& /*record*/, int /*newState*/) {}                            // 41
    virtual void StateWeaponThrow(CharaData& /*record*/, int /*newState*/) {}                              // 42
    virtual void StateWeaponThrowAir(CharaData& /*record*/, int /*newState*/) {}                           // 43
    virtual void StateHeavyThrow(CharaData& /*record*/, int /*newState*/) {}                               // 44
    virtual void StateHeavyThrowAir(CharaData& /*record*/, int /*newState*/) {}                            // 45
    virtual void StateHitStun(CharaData& /*record*/, CharaData* /*records*/, int /*newState*/,
                              AttackData* /*attack*/) {}                                                   // 46
    virtual void StateHitStun2(CharaData& /*record*/, CharaData* /*records*/, int /*newState*/,
                               AttackData* /*attack*/) {}                                                  // 47
    virtual void StateBlownAway(CharaData& /*record*/, CharaData* /*records*/, int /*newState*/,
                                AttackData* /*attack*/) {}                                                 // 48
    virtual void StateDown(CharaData& /*record*/, int /*newState*/) {}                                     // 49
    virtual void StateFrozen(CharaData& /*record*/, CharaData* /*records*/, int /*newState*/,
                             AttackData* /*attack*/) {}                                                    // 50
    virtual void StateFrozen2(CharaData& /*record*/, CharaData* /*records*/, int /*newState*/,
                              AttackData* /*attack*/) {}                                                   // 51
    virtual void State37(CharaData& /*record*/, CharaData* /*records*/, int /*newState*/) {}               // 52
    virtual void StatePickUp(CharaData& /*record*/, int /*newState*/) {}                                   // 53
    virtual void StateHeavyPickUp(CharaData& /*record*/, int /*newState*/) {}                              // 54
    virtual void State49(CharaData& /*record*/, int /*newState*/) {}                                       // 55
    virtual void State50(CharaData& /*record*/, int /*newState*/) {}                                       // 56
    virtual void InactiveAction(CharaData& /*record*/, CharaData* /*records*/) {}                          // 57
    virtual void PreAction(CharaData& /*record*/, CharaData* /*records*/) {}                               // 58
    virtual void UpdateAttachments(CharaData& record);                                                     // 59
    virtual void DropWeapon(CharaData& record);                                                            // 60
    virtual float GetRunSpeed(CharaData& /*record*/, int /*rating*/, const CharaStatus& /*status*/,
                              int /*extra*/) { return 0.0f; }                                              // 61
    virtual int16_t GetJumpFrames(CharaData& /*record*/, int /*rating*/, const CharaStatus& /*status*/,
                                  int /*extra*/) { return 0; }                                             // 62
    virtual float GetFallSpeed(int /*frame*/, float /*vy*/, int /*holdCount*/) { return 0.0f; }            // 63
    virtual float GetJumpSpeed(const uint16_t* /*history*/, float /*vx*/, float /*vy*/, float /*vz*/,
                               int /*moving*/) { return 0.0f; }                                            // 64
    virtual void FrameTick(CharaStatus& /*status*/, CharaParam /*param*/) {}                               // 65
    virtual void PostAction(CharaData& record);                                                            // 66
    virtual void State66(CharaData& /*record*/, int /*newState*/) {}                                       // 67
    virtual void State67(CharaData& /*record*/, int /*newState*/) {}                                       // 68
    virtual void State68(CharaData& /*record*/, int /*newState*/) {}                                       // 69

    // A summoned object of this move set hit: lights that entry of the move set's treasures (a move
    // set that keeps none has nothing to light).
    virtual void LightTreasure(int /*entry*/) {}

    // ---- Command checks (history entry 0 newest). ----
    static int CheckWalk(const CharaStatus& status, const uint16_t* history);
    // `state` is the state to test for a run already asked: the computer player's request.
    static int CheckRun(const CharaStatus& status, const uint16_t* history, int state);
    bool TryPickUp(CharaData& record);
    // A heavy weapon in the hands or a body carried.
    static bool IsHolding(const CharaData& record);
    static bool IsHolding(const CharaData& record, const CharaStatus& status);

    // Bit newly pressed at entry k (set there, clear in entry k + 1).
    static bool Pressed(const uint16_t* history, int k, uint16_t bit)
    {
        return (history[k] & bit) != 0 && (history[k + 1] & bit) == 0;
    }
    // Newly pressed at entry 0, 1 or 2.
    static bool PressedRecently(const uint16_t* history, uint16_t bit)
    {
        return Pressed(history, 0, bit) || Pressed(history, 1, bit) || Pressed(history, 2, bit);
    }
    static uint16_t ForwardBit(const CharaStatus& status) { return status.facing == 1 ? kInputRight : kInputLeft; }

    // ---- Level tables: a smaller index is stronger. ----
    int GetLevelIndex(int stat, int rating, const CharaStatus& status) const;
    int GetAttackPower(int rating, const CharaStatus& status, int base, int flag) const;
    float GetDamageRate(int rating, const CharaStatus& status, float amount) const;
    float GetDefenceRate(int rating, const CharaStatus& status, float amount) const;
    float GetThrowSpeed(int rating, const CharaStatus* status, int weight) const;

    // ---- Held weapon and carried body. ----
    static void PlaceWeapon(const CharaStatus& status, const MotionTable* motions, ArmsDataClass& weapon,
                            float transformAngle);
    static void PlaceCarried(const CharaStatus& status);
    static void SetFacing(CharaStatus& status, uint8_t facing);
    static void FlipCarried(const CharaStatus& status);
    void ForceBlowAway(CharaData& record);

    // ---- Pending damage and score chain. ----
    static void AddDamageGauge(CharaStatus& status, float amount);
    static void DrainDamageGauge(CharaData& record, CharaStatus& status);
    static void UpdateScoreChain(CharaData& record, CharaStatus& status);

    // Whether a floor of type 2 or 3 lies under the body at x + 6 or x - 6 after the query's move
    // (always in the air). Nothing is entered.
    static bool FloorUnderMove(const CharaStatus& status, const StageMoveQuery& query);

    // The x speed after a frame of air control: a moving jump only brakes (x 0.9 while falling
    // and pushing against the motion); a standing one drifts 0.13 a frame up to 1.35 once its
    // rise is slower than 2.0. Every event's jumps steer this way.
    static float AirControl(const uint16_t* history, float vx, float vy, int moving);

    // Adds the query's velocity to the position.
    static void AddMove(CharaStatus& status, const StageMoveQuery& query)
    {
        status.x += query.vx;
        status.y += query.vy;
        status.z += query.vz;
    }

    // The state's own velocity in scratch words 10, 11 and 12.
    float ScratchFloat(int i) const;
    void SetScratchFloat(int i, float v);
    void ClearScratch();

    // Per-state scratch values; 10, 11 and 12 hold a state's own velocity x, y, z.
    int32_t scratch[20] = {};
    uint8_t fromRun = 0;
    uint8_t jumpCancel = 0;
    uint8_t noJump = 0;
    uint8_t attackAllowed = 0;
    uint8_t specialLiftCheck = 0;
    uint8_t noPickUp = 0;
    uint16_t levelBoost = 0;

protected:
    // The attack checks' common gate and choice of state.
    int AttackCommand(const CharaData& record, const CharaStatus& status, const uint16_t* history, uint16_t button,
                      const AttackStates& to) const;
    // The melee's poison timer raises some level indices; the base has none.
    virtual bool LevelPoisoned() const { return false; }
};
