// Character 14: the roll (58), entered from the air attack or an attack out of a run.
#include "moves/WissAction.h"

#include <algorithm>
#include <cmath>

#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaWorld.h"
#include "platform/SoundManager.h"

namespace {

// Turns two ordinary attacks into one rolling state, 58. Either entry sets velocity and two attack
// ids, stores the status and runs the first frame at once. Each later frame applies gravity and
// steering, moves the body, then posts boxes, sparks and spin. CheckOwnHit closes the loop: a hit
// under either id throws her up again with new ids, so the roll can go on from body to body.
constexpr int kIdA = 0, kIdB = 1;
constexpr float kSpin = 0.43633196f;  // 25 degrees a frame
constexpr float kToDegrees = 57.295826f, kToRadians = 0.017453279f;

// Up is tested first and wins when both directions are held.
float DepthByInput(uint16_t input, float otherwise)
{
    if ((input & kInputUp) != 0) return -1.0f;
    if ((input & kInputDown) != 0) return 1.0f;
    return otherwise;
}

}  // namespace

void WissAction::StateAirAttackA(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        MoveSetAction::StateAirAttackA(record, newState);
        return;
    }
    if (newState != -1) {
        CharaStatus status;
        BeginSpecial(record, status, 58, 44, kEntryAirborne | kEntryKeepVelocity);
        noJump = 1;
        scratch[kIdA] = MoveKit::NewAttackId();
        scratch[kIdB] = MoveKit::NewAttackId();
        // Stored before the call because StateSpecial58 reads its status afresh from the record.
        // Passing 58 instead of -1 skips the frame tick there.
        record.SetStatus(status);
    }
    StateSpecial58(record, 58, nullptr);
}

void WissAction::StateAttackA(CharaData& record, int newState)
{
    // Only the first call of an attack out of a run becomes the roll; the rest stays with the
    // inherited attack.
    if (newState == -1 || !MoveKit::IsMainBody(record.status) || record.status.state != kStateRun) {
        MoveSetAction::StateAttackA(record, newState);
        return;
    }
    const uint16_t input = record.inputHistory[0];
    CharaStatus status;
    BeginSpecial(record, status, 58, 44, kEntryAirborne | kEntryKeepVelocity);
    SetScratchFloat(11, -8.2f);
    SetScratchFloat(12, DepthByInput(input, Vz()));
    scratch[kIdA] = MoveKit::NewAttackId();
    scratch[kIdB] = MoveKit::NewAttackId();
    record.SetStatus(status);
    StateSpecial58(record, 58, nullptr);
}

void WissAction::RollAttacks(const CharaData& record, const CharaStatus& status) const
{
    MoveKit::MoveAttack a;
    a.id = scratch[kIdA];
    a.rating = kRatingAttack;
    a.factor = 1.9f;
    a.x1 = -15.0f;
    a.x2 = 15.0f;
    a.y1 = -47.0f;
    a.y2 = -11.0f;
    a.launch = 1;
    a.effectKind = 1;
    a.knockBackX = 2.7f;
    a.knockBackY = -1.8f;
    AttackData* first = MoveKit::MakeAttack(*this, record, status, a);
    first->burstPoints = 4;
    // Read before Add hands the record to the list. The second attack does a quarter of it: 40
    // here gives 10 there.
    const float damage = first->damage;
    AttackList::GetInstance()->Add(first);
    if (Vy() <= 0.0f) return;
    // Falling, the roll also reaches bodies lying down.
    MoveKit::MoveAttack b;
    b.id = scratch[kIdB];
    b.rating = kRatingAttack;
    b.fixedDamage = damage * 0.25f;
    b.x1 = -15.0f;
    b.x2 = 15.0f;
    b.y1 = -47.0f;
    b.y2 = 5.0f;
    b.launch = 1;
    b.hitRule = 7;
    b.effectKind = 1;
    MoveKit::PostAttack(*this, record, status, b);
}

// A half-circle fan around the direction of travel: the middle spark, then 30, 60 and 90 degrees
// to either side. Angles count from straight down, hence sine for x and cosine for y; falling
// straight, the middle one gets (0, 1.8) and the third (1.8, 0).
void WissAction::Sparks(const CharaData& record, const CharaStatus& status) const
{
    const float t0 = std::atan2(Vx(), Vy()) * kToDegrees;
    for (int i = 0; i < 7; ++i) {
        float t = t0;
        if (i >= 1 && i <= 3) t = t0 + 30.0f * static_cast<float>(i);
        if (i >= 4) t = t0 - 30.0f * static_cast<float>(i - 3);
        t *= kToRadians;
        CharaEffectSpec e;
        e.sheets = record.effectSets[0].get();
        e.sheetCount = 1;
        e.animIndex = 0;
        e.mirror = status.facing;
        e.x = status.x;
        e.y = status.y - 59.0f;
        e.z = status.z + 16.0f;
        e.life = 24;
        e.fadeStart = 8;
        e.vx = std::sin(t) * 1.8f;
        e.vy = std::cos(t) * 1.8f;
        e.angle = std::atan2(std::sin(t) * 1.8f, -std::cos(t) * 1.8f);
        e.pivotX = 16.0f;
        e.pivotY = 16.0f;
        e.transformOrder = 1;
        CharaWorld::Get().AddEffect(e);
    }
}

void WissAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    record.GetStatus(status);
    const uint16_t input = record.inputHistory[0];
    if (newState == -1) FrameTick(status, record.param);
    ApplyFall();
    // Steering adds to the speed she has, and left and right together cancel out. From 0 the ninth
    // frame would reach 2.79 and is held at 2.7.
    float vx = Vx();
    if ((input & kInputLeft) != 0) vx -= kSteer;
    if ((input & kInputRight) != 0) vx += kSteer;
    SetScratchFloat(10, std::clamp(vx, -kTopSpeed, kTopSpeed));
    if (!SpecialAirMove(record, status, 0, true, nullptr, [](CharaData& r) { r.FreeTransform(); })) return;
    const int f = status.stateFrame;
    // Frames 1, 2 and 3 of each four strike and the fourth rests; sparks come on frames 1, 9, 17.
    const int quarter = f % 4;
    if (quarter >= 1 && quarter <= 3) {
        if (quarter == 1) SoundManager::GetInstance()->PlaySE(3, 0);
        RollAttacks(record, status);
    }
    if (f % 8 == 1) Sparks(record, status);
    if (f >= 4) {
        Transform2D* t = record.GetTransform();
        t->pivotFlags = 3;
        // The angle adds up from frame to frame, so the callback given to SpecialAirMove above
        // frees the transform; otherwise the tilt would stay on her.
        t->angle += status.facing != 0 ? kSpin : -kSpin;
    }
    record.SetStatus(status);
}

void WissAction::CheckOwnHit(CharaData& record)
{
    if (record.status.state == 58 && (MoveKit::OwnAttackHit(scratch[kIdA]) || MoveKit::OwnAttackHit(scratch[kIdB]))) {
        // Bounced up off the body, with new ids for the next hits.
        SetScratchFloat(12, DepthByInput(record.inputHistory[0], 0.0f));
        SetScratchFloat(11, -5.0f);
        scratch[kIdA] = MoveKit::NewAttackId();
        scratch[kIdB] = MoveKit::NewAttackId();
    }
    MoveSetAction::CheckOwnHit(record);
}
