// The common Tinkon behaviour, from which each character's own Tinkon behaviour derives: commands,
// the dispatcher with the launch of a body whose target fell, movement along the lanes, the hit
// reactions with their fixed stun, the attacks and weapon use.
#pragma once
#include "chara/CharaActionClass.h"
#include "chara/HitRect.h"

class CharaTinkonAction : public CharaActionClass {
public:
    CharaTinkonAction();

    int ReadCommand(CharaData& record) override;
    void Action(CharaData& record, CharaData* records, int newState, void* arg) override;
    void AfterAction(CharaData& record, CharaData* records) override;
    void ReceiveAttack(CharaData& record, CharaData* records, AttackData& attack, const HitRect& hurt) override;
    void StateFall(CharaData& record, int newState) override;
    int16_t GetRecoverFrames(int rating, const CharaStatus& status, int extra) override;
    void EnterState(CharaStatus& status) override;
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
    void StateDown(CharaData& record, int newState) override { Down(*this, record, newState); }
    void StatePickUp(CharaData& record, int newState) override { PickUp(*this, record, newState); }
    void State49(CharaData& record, int newState) override;
    void State50(CharaData& record, int newState) override;
    float GetRunSpeed(CharaData& record, int rating, const CharaStatus& status, int extra) override;
    int16_t GetJumpFrames(CharaData& record, int rating, const CharaStatus& status, int extra) override;
    float GetFallSpeed(int /*frame*/, float vy, int /*holdCount*/) override { return FallSpeed(vy); }
    float GetJumpSpeed(const uint16_t* history, float vx, float vy, float vz, int moving) override;
    void FrameTick(CharaStatus& status, CharaParam /*param*/) override { Tick(status); }

    // The ground step: keeps the body on the floor, or starts a fall (unless noFall). True
    // when no floor is under the move; the caller then stops without storing.
    bool TinkonMove(CharaData& record, StageMoveQuery& query, CharaStatus& status, int noFall);
    // State 70: the launch of a body that is out of the round.
    void StateLaunched(CharaData& record, int newState);

    // ---- Bodies shared with the race behaviour. ----
    static void Tick(CharaStatus& status);
    static float FallSpeed(float vy);
    // States 33 and 34: lying, the recovery count, then the step up (or the vanish).
    static void Down(CharaActionClass& action, CharaData& record, int newState);
    // State 43: the pick-up, back into the run or to the stand after 6 frames.
    static void PickUp(CharaActionClass& action, CharaData& record, int newState);
    // The spark of an accepted hit, moved into the hurt box (and the counter's mark when `counter`).
    static void HitSpark(const AttackData& attack, const HitRect& hurt, const CharaStatus& victim, bool counter);
    // Notes on the attacker's main body (none for an ownerless attack) that its attack hit `team`.
    static void MarkAttacker(const AttackData& attack, int team);
    // The two attacks of a flying body that falls as an attack, both with one id.
    static void PostFlyingBodyAttacks(const CharaData& record, const CharaStatus& status, uint16_t id);
    // The charged wand's stat-up: a stat with room chosen at random, the flash and the effect.
    static void RaiseStat(const CharaData& record, CharaStatus& status);
    // State 31's entry from the attack that blew the body away (after EnterState): who hit,
    // the flight direction and speeds, the motion, the defence mode, the body attack, landing
    // damage and bounce.
    static void BlowAwayEntry(CharaActionClass& action, CharaData& record, CharaStatus& status,
                              const AttackData& attack);
    // The spin of a flying body's transform by its flying kind (kind 1 does not spin).
    static void SpinFlight(const CharaActionClass& action, CharaData& record, const CharaStatus& status, float vx,
                           int kind);
    // A flying body touches the floor: one bounce when the attack gave a bounce speed (the race
    // also clears the stun, the Tinkon event restarts the motion), else landing damage and down.
    static void FlightTouchDown(CharaActionClass& action, CharaData& record, CharaStatus& status,
                                const StageMoveQuery& q, bool race);
    // One sip of the drink: 4 units for 4 vitality, up to 255 (which empties the drink).
    static void Sip(CharaData& record, CharaStatus& status);

private:
    bool Begin(CharaData& record, CharaStatus& status, int newState, bool keepCarried);
    // The move step: walls, the wall bump (when `bump`), the ground step, the move. False when
    // the state was left.
    bool MoveStep(CharaData& record, CharaStatus& status, float vx, bool bump);
    void WallBump(CharaData& record, CharaStatus& status, const StageMoveQuery& query);
    // The ground entry of attacks and weapon use: lunge from a run or run stop.
    void GroundEntry(CharaStatus& status, int newState, int motion, bool weapon);
    // Frame of a ground state; false when the state was left (a fall, a wall).
    bool GroundFrame(CharaData& record, CharaStatus& status, bool bumpWall);
    bool AirEntry(CharaData& record, CharaStatus& status, int newState, int motion);
    // Air frame; false when the body landed.
    bool AirFrame(CharaData& record, CharaStatus& status);
    void Post(const CharaData& record, const CharaStatus& status, float damage, float bonus, float a, float b,
              float top, float bottom, uint16_t id, uint16_t level);
    void SwingAttack(CharaData& record, const CharaStatus& status, float m, uint16_t id);

};
