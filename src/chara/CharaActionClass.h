// The base of every body's behaviour: the operations an event drives, in their fixed order,
// with the defaults that a behaviour keeps when it has nothing of its own to do.
#pragma once
#include <cstdint>

#include "chara/CharaParam.h"
#include "chara/CharaStatus.h"
#include "chara/HitRect.h"

class AttackData;
class CharaData;
struct StageMoveQuery;

// The camera pair (x, y) that the draw operations subtract from world positions.
using CharaCamera = const float*;

class CharaActionClass {
public:
    CharaActionClass() = default;
    virtual ~CharaActionClass() = default;
    CharaActionClass(const CharaActionClass&) = delete;
    CharaActionClass& operator=(const CharaActionClass&) = delete;

    virtual int ReadCommand(CharaData& /*record*/) { return -1; }
    virtual void Action(CharaData& /*record*/, CharaData* /*records*/, int /*newState*/, void* /*eventArg*/) {}
    virtual void AfterAction(CharaData& /*record*/, CharaData* /*records*/) {}
    virtual void ReceiveAttack(CharaData& /*record*/, CharaData* /*records*/, AttackData& /*attack*/,
                               const HitRect& /*hurt*/) {}
    virtual void CheckOwnHit(CharaData& /*record*/) {}
    virtual bool DrawBody(CharaData& /*record*/, CharaCamera /*camera*/) { return false; }
    virtual bool DrawAfterBody(CharaData& /*record*/, CharaCamera /*camera*/) { return false; }
    virtual bool DrawTopLayer(CharaData& /*record*/, CharaCamera /*camera*/) { return false; }
    virtual bool DrawShadow(CharaData& /*record*/, CharaCamera /*camera*/) { return false; }
    virtual int DrawGauge(CharaData& /*record*/, CharaCamera /*camera*/, int /*index*/) { return 0; }
    virtual void OnVictimDown(int /*victimTeam*/, int /*attackerTeam*/) {}
    virtual void StateFall(CharaData& /*record*/, int /*newState*/) {}
    virtual int16_t GetRecoverFrames(int /*rating*/, const CharaStatus& /*status*/, int /*flag*/) { return 0; }
    virtual bool CheckFallOff(CharaData& /*record*/, StageMoveQuery& /*query*/, CharaStatus& /*status*/) { return false; }
    virtual void EnterState(CharaStatus& /*status*/) {}
    virtual bool OnSectionChange(CharaData& /*record*/, int16_t /*section*/, int16_t /*variant*/, int16_t* /*shown*/)
    {
        return false;
    }
    virtual bool CheckGround(StageMoveQuery& /*query*/, CharaStatus& /*status*/) { return false; }
    virtual bool CheckStage1(CharaData& /*record*/, StageMoveQuery& /*query*/, CharaStatus& /*status*/) { return false; }
    virtual bool CheckStage2(CharaData& /*record*/, StageMoveQuery& /*query*/, CharaStatus& /*status*/, float /*height*/)
    {
        return false;
    }
    virtual bool CheckStage3(CharaData& /*record*/, StageMoveQuery& /*query*/, CharaStatus& /*status*/) { return false; }
    virtual int CheckJump(CharaStatus& /*status*/, const uint16_t* /*history*/, int /*cancel*/) { return -1; }
    virtual int CheckAttackA(CharaData& /*record*/, CharaStatus& /*status*/, const uint16_t* /*history*/) { return -1; }
    virtual int CheckAttackB(CharaData& /*record*/, CharaStatus& /*status*/, const uint16_t* /*history*/) { return -1; }
    virtual int CheckPickUp(CharaData& /*record*/, const uint16_t* /*history*/) { return -1; }
    virtual int StateStand(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateLanding(CharaData& /*record*/, int /*newState*/, int /*extraFrames*/) { return -1; }
    virtual int StateStep(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateWalk(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateRun(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateRunStop(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateJumpStart(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateJump(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateAir10(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateAttackA(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateAttackB(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateAirAttackA(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateAirAttackB(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateAirAttackB2(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateWeaponSwing(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateWeaponSwingAir(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateHeavySwing(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateHeavySwingAir(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateWeaponThrow(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateWeaponThrowAir(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateHeavyThrow(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateHeavyThrowAir(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateHitStun(CharaData& /*record*/, CharaData* /*records*/, int /*newState*/, AttackData* /*attack*/)
    {
        return -1;
    }
    virtual int StateHitStun2(CharaData& /*record*/, CharaData* /*records*/, int /*newState*/, AttackData* /*attack*/)
    {
        return -1;
    }
    virtual int StateBlownAway(CharaData& /*record*/, CharaData* /*records*/, int /*newState*/, AttackData* /*attack*/)
    {
        return -1;
    }
    virtual int StateDown(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateFrozen(CharaData& /*record*/, CharaData* /*records*/, int /*newState*/, AttackData* /*attack*/)
    {
        return -1;
    }
    virtual int StateFrozen2(CharaData& /*record*/, CharaData* /*records*/, int /*newState*/, AttackData* /*attack*/)
    {
        return -1;
    }
    virtual int State37(CharaData& /*record*/, CharaData* /*records*/, int /*newState*/) { return -1; }
    virtual int StatePickUp(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int StateHeavyPickUp(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int State49(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int State50(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual void InactiveAction(CharaData& /*record*/, CharaData* /*records*/) {}
    virtual void PreAction(CharaData& /*record*/, CharaData* /*records*/) {}
    virtual void UpdateAttachments(CharaData& /*record*/) {}
    virtual void DropWeapon(CharaData& /*record*/) {}
    virtual float GetRunSpeed(CharaData& /*record*/, int /*rating*/, const CharaStatus& /*status*/, int /*extra*/)
    {
        return 0.0f;
    }
    virtual int16_t GetJumpFrames(CharaData& /*record*/, int /*rating*/, const CharaStatus& /*status*/, int /*extra*/)
    {
        return 0;
    }
    virtual float GetFallSpeed(int /*frame*/, float /*vy*/, int /*holdCount*/) { return 0.0f; }
    virtual float GetJumpSpeed(const uint16_t* /*history*/, float /*vx*/, float /*vy*/, float /*vz*/, int /*moving*/)
    {
        return 0.0f;
    }
    virtual void FrameTick(CharaStatus& /*status*/, CharaParam /*param*/) {}
    virtual void PostAction(CharaData& /*record*/) {}
    virtual int State66(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int State67(CharaData& /*record*/, int /*newState*/) { return -1; }
    virtual int State68(CharaData& /*record*/, int /*newState*/) { return -1; }

    // Per-state scratch values; 10, 11 and 12 hold a state's own velocity.
    int32_t scratch[20] = {};
    uint8_t fromRun = 0;
    uint8_t jumpCancel = 0;
    uint8_t noJump = 0;
    uint8_t attackAllowed = 0;
    uint8_t specialLiftCheck = 0;
    uint8_t noPickUp = 0;
    uint16_t levelBoost = 0;
};
