// The common race behaviour, from which each character's own race behaviour derives: commands,
// the dispatcher with the course-out and goal rules, movement on a scrolling course with water
// and slopes, the attacks, hit reactions and weapon states.
#pragma once
#include "chara/CharaActionClass.h"

// The race camera as the event hands it to every body's `Action`: the view's left edge and top
// edge. A null camera switches the course-out rule off.
struct RaceCamera {
    float left = 0.0f;
    float top = 0.0f;
};

class CharaRaceAction : public CharaActionClass {
public:
    CharaRaceAction();

    // ---- Slots the race fills. ----
    int ReadCommand(CharaData& record) override;
    // `arg` is the event's camera (a `RaceCamera`, or two floats left, top), or null.
    void Action(CharaData& record, CharaData* records, int newState, void* arg) override;
    void AfterAction(CharaData& record, CharaData* records) override;
    void ReceiveAttack(CharaData& record, CharaData* records, AttackData& attack, const HitRect& hurt) override;
    void CheckOwnHit(CharaData& record) override;
    void StateFall(CharaData& record, int newState) override;
    int16_t GetRecoverFrames(int rating, const CharaStatus& status, int extra) override;
    bool CheckFallOff(CharaData& record, StageMoveQuery& query, CharaStatus& status) override;
    void EnterState(CharaStatus& status) override;
    bool CheckGround(StageMoveQuery& query, CharaStatus& status) override;
    void StateWalk(CharaData& record, int newState) override;
    void StateRun(CharaData& record, int newState) override;
    void StateRunStop(CharaData& record, int newState) override;
    void StateJumpStart(CharaData& record, int newState) override;
    void StateJump(CharaData& record, int newState) override;
    void StateAttackA(CharaData& record, int newState) override;
    void StateAttackB(CharaData& record, int newState) override;
    void StateAirAttackA(CharaData& record, int newState) override;
    void StateAirAttackB(CharaData& record, int newState) override;
    void StateAirAttackB2(CharaData& record, int newState) override;
    void StateWeaponSwing(CharaData& record, int newState) override;
    void StateWeaponSwingAir(CharaData& record, int newState) override;
    void StateWeaponThrow(CharaData& record, int newState) override;
    void StateWeaponThrowAir(CharaData& record, int newState) override;
    void StateHitStun(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateHitStun2(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack) override;
    void StateDown(CharaData& record, int newState) override;
    void State37(CharaData& record, CharaData* records, int newState) override;
    void StatePickUp(CharaData& record, int newState) override;
    void State49(CharaData& record, int newState) override;
    void State50(CharaData& record, int newState) override;
    float GetRunSpeed(CharaData& record, int rating, const CharaStatus& status, int extra) override;
    int16_t GetJumpFrames(CharaData& record, int rating, const CharaStatus& status, int extra) override;
    float GetFallSpeed(int frame, float vy, int holdCount) override;
    float GetJumpSpeed(const uint16_t* history, float vx, float vy, float vz, int moving) override;
    void FrameTick(CharaStatus& status, CharaParam param) override;
    void PostAction(CharaData& record) override;
    void State66(CharaData& record, int newState) override;
    void State67(CharaData& record, int newState) override;
    void State68(CharaData& record, int newState) override;

    // ---- The race's own operations. ----
    // 69 when the body has been out of the camera's view too long or fell into a pit, else -1.
    int CheckOffScreen(CharaData& record, const RaceCamera* camera);
    bool LandInWater(CharaData& record, StageMoveQuery& query, CharaStatus& status);
    void StateRaceMove24(CharaData& record, int newState);
    void StateRaceMove25(CharaData& record, int newState);
    void StateRaceMove26(CharaData& record, int newState);
    void StateRaceMove27(CharaData& record, int newState);
    void StateWarp(CharaData& record, int newState);
    void StateVanish(CharaData& record, int newState) { Vanish(*this, record, newState); }
    void UpdateTint(CharaData& record) { Tint(record); }

    // ---- Bodies shared with the Tinkon behaviour. ----
    // Jump-hold frames: 17, 16, 14, 13, 11, 10, 8, 7 for levels 0..7.
    static int16_t JumpFrames(const CharaActionClass& action, int rating, const CharaStatus& status, int extra);
    // The stat-up and goal flash; the colour returns to white when the timer runs out.
    static void Tint(CharaData& record);
    // State 65: the body fades out and leaves play.
    static void Vanish(CharaActionClass& action, CharaData& record, int newState);
    // Throws the held weapon (none held: nothing) at the level given, with the thrower's
    // throw speed scaled by hFactor across and vFactor down, and its damage rate x multiplier + extra.
    static void ThrowHeld(const CharaActionClass& action, CharaData& record, CharaStatus& status, int level,
                          float hFactor, float vFactor, float multiplier, float extra, bool fromAir, bool moving);

    // Water and course counters, read and cleared by the race event.
    uint8_t waterSplash = 0;
    uint8_t enteredWaterFalling = 0;
    uint8_t inWater = 0;
    uint16_t rippleTimer = 0;
    uint16_t offScreenFrames = 0;

private:
    // Entering: EnterState with `carried` (and `fromRun`) kept; continuing: FrameTick.
    bool Begin(CharaData& record, CharaStatus& status, int newState, bool keepCarried, bool keepFromRun = false);
    // The run's ground move: walls send the body tumbling (false, state left); then the fall test.
    bool GroundMove(CharaData& record, CharaStatus& status, StageMoveQuery& query);
    // An air frame with the velocity words: fall speed, walls bounce, landing. False when landed.
    bool AirMove(CharaData& record, CharaStatus& status, bool restoreVy, int landingExtra = 0);
    // The entry of an air attack or air weapon state: the velocity of the air state kept.
    void AirEntry(CharaData& record, CharaStatus& status, int state, int32_t prev, int motion);
    // An airborne frame of a running leap (drag, fall, walls): -1 when a wall sent the body
    // tumbling, 1 when it touched down, 0 when it flies on; the move is added either way.
    int LeapFrame(CharaData& record, CharaStatus& status, StageMoveQuery& q, bool drag, float minSpeed, float factor);
    int HoldMotion(CharaData& record, const CharaStatus& status, int plain, int holding) const;
    void PostAttack(CharaData& record, const CharaStatus& status, float damage, float bonus, float front1,
                    float front2, float top, float bottom, uint16_t id, uint8_t launch, int effect, float kx,
                    float ky);
    void PostPushBox(const CharaData& record, const CharaStatus& status, float x1, float x2, float y1, float y2);
    void WallBlowAway(CharaData& record, CharaStatus& status);
    void RunAttack(CharaData& record, int newState, int state);
};
