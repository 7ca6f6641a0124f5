// Character 5's aerial special: the rising strike, the hang and swoop, and the lunge.
#include "moves/OstravyAction.h"

#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaWorld.h"
#include "platform/SoundManager.h"

namespace {

constexpr int kSpecial = 62;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

}  // namespace

// Any newState other than -1 starts the special; -1 runs one more frame of it. The phase is read
// once per call, so a handler that changes it hands over on the next frame.
void OstravyAction::StateSpecial62(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        BeginSpecial(record, status, kSpecial, 44);
        SetVelocity(0.0f, -7.6f, 0.0f);
        scratch[kLungeId] = MoveKit::NewAttackId();
        scratch[kPhase] = 0;
        scratch[kFalling] = 0;
    } else {
        BeginSpecial(record, status, -1, 44);
    }
    switch (scratch[kPhase]) {
    case 0: RisingStrike(record, status); break;
    case 1: Swoop(record, status); break;
    default: Lunge(record, status); break;
    }
}

bool OstravyAction::Move(CharaData& /*record*/, CharaStatus& status, bool testFloor)
{
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, Vx(), Vy(), 0.0f);
    // Only a wall that cuts vx counts. This frame still moves by the cut speed in the query, while
    // word 10 gets the rebound for later frames: a vx of 20 becomes -15.
    if (CharaWorld::Get().HitWalls(q) && q.vx != Vx()) {
        SetScratchFloat(10, Vx() * -0.75f);
        BumpWall(status, 1, 1, 1);
    }
    // With testFloor false the ground check is skipped altogether, so a floor cannot end the move.
    const bool floor = testFloor && CheckGround(q, status);
    AddMove(status, q);
    return floor;
}

void OstravyAction::RisingStrike(CharaData& record, CharaStatus& status)
{
    const int f = status.stateFrame;
    if (f < 2) {
        record.SetStatus(status);
        return;
    }
    if (f == 2) PlaySE(3);
    if (f == 3) status.defenceMode = 1;
    // Frames 2 to 9 rise at 7.6 a frame, 60.8 units if nothing blocks her. Frame 10 cuts the rise
    // to 0.5 for the hang but still posts the strike; Swoop takes over a frame later.
    if (f == 10) {
        SetScratchFloat(11, -0.5f);
        status.defenceMode = 0;
        scratch[kPhase] = 1;
    }
    status.airborne = 1;
    if (Move(record, status, true)) {
        record.SetStatus(status);
        StateLanding(record, kStateLanding, 0);
        return;
    }
    // No id: the strike may hit a body above her on every frame it stays in the box.
    MoveKit::MoveAttack spec;
    spec.id = scratch[kFalling];
    spec.rating = record.param.ratings[kRatingAttack];
    spec.factor = 1.2f;
    spec.x1 = -20.0f;
    spec.x2 = 20.0f;
    spec.y1 = -70.0f;
    spec.y2 = -10.0f;
    spec.launch = 1;
    spec.victimDefenceMode = 3;
    spec.effectKind = 1;
    spec.knockBackX = 1.3f;
    spec.knockBackY = -7.8f;
    PostAttack(record, status, spec);
    record.SetStatus(status);
    UpdateAttachments(record);
}

void OstravyAction::Swoop(CharaData& record, CharaStatus& status)
{
    const int f = status.stateFrame;
    // Until frame 22 she keeps drifting up at 0.5. The negative forward speed then carries her
    // backwards as she drops.
    if (f == 22) {
        SetVelocity(MoveKit::Forward(status, -7.2f), 7.2f, 0.0f);
        status.defenceMode = 1;
        PlaySE(3);
    }
    // Move stands first so that it also runs on frame 32. Meeting the floor does not land her
    // here: it stops her early, and she waits at zero speed for the lunge on frame 36.
    if (Move(record, status, true) || f == 32) {
        SetVelocity(0.0f, 0.0f, 0.0f);
        scratch[kPhase] = 2;
        status.defenceMode = 0;
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void OstravyAction::Lunge(CharaData& record, CharaStatus& status)
{
    const int f = status.stateFrame;
    if (f == 36) {
        SetVelocity(MoveKit::Forward(status, 20.0f), -5.7f, 0.0f);
        status.defenceMode = 1;
        PlaySE(4);
    }
    // Each frame keeps 70% of the speed, so a vx of 20 falls to 14, then 9.8, and about 2.4 by
    // frame 48. The flag set here also turns on the fall and the floor test below, so she cannot
    // land before frame 43.
    if (f >= 43 && f <= 48) {
        scratch[kFalling] = 1;
        status.defenceMode = 0;
        SetVelocity(Vx() * 0.7f, Vy() * 0.7f, 0.0f);
    }
    if (scratch[kFalling] != 0) ApplyFall();
    if (Move(record, status, scratch[kFalling] != 0)) {
        record.SetStatus(status);
        StateLanding(record, kStateLanding, 0);
        return;
    }
    // The strike ends before the falling flag is set on frame 43, so the chain id written below is
    // 0.
    if (f >= 37 && f <= 42) {
        MoveKit::MoveAttack spec;
        spec.id = scratch[kLungeId];
        spec.rating = record.param.ratings[kRatingAttack];
        spec.factor = 2.1f;
        spec.x1 = -12.0f;
        spec.x2 = 32.0f;
        spec.y1 = -50.0f;
        spec.y2 = -10.0f;
        spec.launch = 1;
        spec.flyingKind = 4;
        spec.hitRule = 2;
        spec.effectKind = 1;
        spec.knockBackX = 3.1f;
        spec.knockBackY = -2.4f;
        AttackData* a = PostAttack(record, status, spec);
        a->lockKeys[0] = static_cast<uint16_t>(scratch[kFalling]);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}
