// Character 23's freezing pick-up, the lift and hurl with its jump kick, and the ice leap with its burst.
#include "moves/VatheAction.h"

#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "moves/SheetEffect.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

using MoveKit::kDegree;

// Runs three moves as small state machines: a call with a state number begins a move, a call with
// -1 carries it on, and scratch words keep what must last between calls. The lift passes from Hurl
// to LiftHop when its phase word turns 1, the leap from WindUp through TakeOff to Leap and a short
// recovery. Work is done on a local status copy, which has to be stored in the record before
// another state is entered.
constexpr int kLeap = 64;
constexpr int kTakeOffFrame = 19;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

bool EndsInRun(int32_t state) { return state == kStateRun || state == kStateRunAttackA || state == kStateRunAttackB; }

}  // namespace

// ---- The freezing pick-up ----

void VatheAction::StatePickUp(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        CharaGrappleAction::StatePickUp(record, newState);
        return;
    }
    CharaStatus status;
    if (newState != -1) {
        // Saved ahead of BeginSpecial, which starts the new state: the last frame needs the state
        // she came from to choose between running on and standing.
        const int32_t previous = record.status.state;
        BeginSpecial(record, status, kStatePickUp, 22, kEntryNoCounterHit);
        scratch[kFrom] = previous;
        status.airborne = 0;
        // Done on entry alone, so a weapon is frozen once. Ownership goes from the raw pointer
        // into the unique_ptr, through Freeze, and out again by release() into HoldArms. The
        // record's pointer is cleared in between, because two owners would delete the old weapon
        // twice.
        if (record.heldArms != nullptr) {
            std::unique_ptr<ArmsDataClass> weapon(record.heldArms);
            record.heldArms = nullptr;
            record.HoldArms(ArmsList::GetInstance()->Freeze(std::move(weapon)).release());
        }
    } else {
        BeginSpecial(record, status, -1, 22);
    }
    if (status.stateFrame == 3) PlaySE(58);
    // Ends on frame 6, or on frame 18 while fumbleTime is above 0, since the test is strictly
    // greater.
    if (status.stateFrame > (fumbleTime > 0 ? 17 : 5)) {
        record.SetStatus(status);
        if (EndsInRun(scratch[kFrom])) {
            StateRun(record, kStateRun);
        } else {
            StateStand(record, kStateStand);
        }
        return;
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- The lift and hurl ----

void VatheAction::StateLift(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        CharaGrappleAction::StateLift(record, newState);
        return;
    }
    CharaManager* cm = CharaManager::GetInstance();
    const int liftedIndex = record.status.carried;
    CharaStatus lifted;
    // The index alone is not enough: the manager must still have a body there. Without one the
    // move plays on, with Hurl given null.
    const bool holding = liftedIndex >= 0 && cm->GetData(liftedIndex) != nullptr;
    if (holding) cm->GetStatus(lifted, liftedIndex);
    CharaStatus status;
    if (newState != -1) {
        BeginState(record, status, kStateLift, kKeepCarried);
        scratch[kHurlId] = MoveKit::NewAttackId();
        // Set here but first used by LiftHop. Hurl moves nobody by velocity, so this hop back and
        // up waits in scratch until the throw is done.
        SetForwardVelocity(status, -1.0f, -1.5f);
        scratch[kLiftPhase] = 0;
        status.motion = 22;
        status.airborne = 1;
        if (holding) {
            lifted.state = kStateCarried;
            lifted.motion = 17;
            lifted.facing = status.facing != 0 ? 0 : 1;
            lifted.airborne = 1;
            lifted.defenceMode = 1;
        }
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    if (scratch[kLiftPhase] == 0) {
        Hurl(record, status, holding ? &lifted : nullptr);
    } else {
        LiftHop(record, status);
    }
    // The lifted body is written back once the frame's work is done (the hurl lets go of it).
    if (holding) cm->SetStatus(lifted, liftedIndex);
}

// Holds the body on her for the first frames, 25 above her from frame 2 (up is negative y), and
// throws it on frame 5. The lifted copy belongs to StateLift, which writes it back after this
// returns.
void VatheAction::Hurl(CharaData& record, CharaStatus& status, CharaStatus* lifted)
{
    const int f = status.stateFrame;
    if (lifted != nullptr) {
        lifted->x = status.x;
        lifted->y = f >= 2 ? status.y - 25.0f : status.y;
        lifted->z = status.z + 0.01f;
        if (lifted->recoverCount < 0) lifted->recoverCount = 0;
    }
    // Phase and frame count change together, so LiftHop counts its frames from the throw, not from
    // the start of the lift.
    if (f == 5) {
        scratch[kLiftPhase] = 1;
        if (lifted != nullptr) {
            // Queued on the lifted body itself instead of going through the attack list, so the
            // throw needs no box that overlaps the body.
            AttackData* a = new AttackData();
            a->damage = 10.0f;
            a->knockBackX = 1.0f;
            a->knockBackY = -6.2f;
            a->landingDamage = 0.0f;
            a->attackId = static_cast<uint16_t>(scratch[kHurlId]);
            a->counterProof = 1;
            a->attackFacing = status.facing;
            a->launch = 1;
            a->flyingKind = 6;
            a->victimDefenceMode = 3;
            a->ownerTeam = static_cast<uint16_t>(record.param.team);
            a->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
            QueueAttack(*lifted, a);
            lifted->defenceMode = 0;
        }
        // From the next call on nobody counts as held, and the flying body is left alone. This
        // frame's write-back still works, as StateLift read the index at its start.
        status.carried = -1;
        PlaySE(58);
        status.stateFrame = 0;
        status.motionTimer = 0;
        status.motion = 45;
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// Two arcs in one phase: the hop back, up to frame 30, then the jump kick until she lands. Slot 11
// carries the vertical speed, so gravity is written there before Vy() goes into the wall query.
void VatheAction::LiftHop(CharaData& record, CharaStatus& status)
{
    const int f = status.stateFrame;
    if (f == 6) PlaySE(3);
    if (status.airborne != 0 && f <= 30) {
        // The hop back with the entering velocity.
        SetScratchFloat(11, GetFallSpeed(f, Vy(), 0));
        StageMoveQuery q;
        q.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
        CharaWorld::Get().HitWalls(q);
        if (CheckGround(q, status)) {
            status.airborne = 0;
            SetVelocity(0.0f, 0.0f, Vz());
        }
        AddMove(status, q);
    }
    if (f == 30) {
        SetForwardVelocity(status, 1.0f, -2.75f, Vz());
        status.airborne = 1;
    } else if (f > 30 && status.airborne != 0) {
        // The fall count of the second arc begins at 7 (31 - 24), not at 0.
        SetScratchFloat(11, GetFallSpeed(f - 24, Vy(), 0));
        StageMoveQuery q;
        q.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
        CharaWorld::Get().HitWalls(q);
        if (CheckGround(q, status)) {
            // She always comes down in the down state, turned about.
            SetFacing(status, status.facing != 0 ? 0 : 1);
            status.motion = 18;
            status.lastAttackerTeam = 0xFFFF;
            AddMove(status, q);
            // Stored first so that the down state starts from the turned body; the return then
            // keeps this frame from writing the old state back.
            record.SetStatus(status);
            StateDown(record, kStateDown);
            return;
        }
        AddMove(status, q);
    }
    if (f == 38) {
        const int rating = record.param.ratings[kRatingAttack];
        AttackData* a = NewOwnAttack(record, status);
        a->damage = static_cast<float>(GetAttackPower(rating, status, 0, 0)) * 1.6f;
        a->counterBonus = 8.0f - static_cast<float>(rating);
        a->launch = 1;
        a->flyingKind = 3;
        a->attackId = static_cast<uint16_t>(MoveKit::NewAttackId());
        a->hitRule = 2;
        // The hurl's id as lock key, under rule 2, ties the kick to the body just thrown. The id
        // in kHurlId therefore has to last through the hop.
        a->lockKeys[0] = static_cast<uint16_t>(scratch[kHurlId]);
        a->x1 = status.facing != 0 ? status.x + 10.0f : status.x - 45.0f;
        a->x2 = status.facing != 0 ? status.x + 45.0f : status.x - 10.0f;
        a->y1 = status.y - 40.0f;
        a->y2 = status.y - 30.0f;
        a->z1 = status.z - 18.0f;
        a->z2 = status.z + 17.0f;
        a->effectKind = 1;
        a->knockBackX = 4.5f;
        a->knockBackY = 0.0f;
        AttackList::GetInstance()->Add(a);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- The ice leap ----

float VatheAction::MeasureReach(const CharaStatus& status, float runReach)
{
    // Measures from where she stands on entry, with runReach as a margin kept free before a wall
    // or pit. From a standstill the probe covers 126 + 42 = 168; a wall at 100 leaves a reach of
    // 58. The result can be negative: a wall at 20 gives -22.
    CharaWorld& world = CharaWorld::Get();
    float reach = kReach;
    const float d = runReach;
    StageMoveQuery wall;
    wall.Set(status.x, status.y, status.z, MoveKit::Forward(status, reach + d), 0.0f, 0.0f);
    // HitWalls cuts wall.vx down to the free distance; comparing it ignores hits that did not
    // shorten the way ahead.
    if (world.HitWalls(wall) && wall.vx != MoveKit::Forward(status, reach + d)) reach = std::fabs(wall.vx) - d;
    // Back from a pit in steps of 3 to the last floor; never past her own place.
    float px = status.x + MoveKit::Forward(status, reach + d);
    const float step = MoveKit::Forward(status, -3.0f);
    for (int n = 0; n < 400; ++n) {
        StageMoveQuery floor;
        floor.Set(px, status.y, status.z, 0.0f, 10.0f, 0.0f);
        if (world.LandOnFloor(floor)) break;
        if (std::fabs(px - status.x) < 3.0f) break;
        px += step;
    }
    // The margin comes off after the retreat too, so a pit counts like a wall: last floor at 90,
    // margin 42, reach 48.
    return std::fabs(px - status.x) - d;
}

void VatheAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        const RunStart run = TakeRunStart(record);
        BeginSpecial(record, status, kLeap, 44);
        scratch[kRunStop] = run.k;
        SetVelocity(run.vx, 0.0f, run.vz);
        scratch[kPhase] = 0;
        SetScratchFloat(kTakeOffX, 0.0f);
        SetScratchFloat(kTakeOffZ, 0.0f);
        scratch[kAttackId] = MoveKit::NewAttackId();
        // Needs the position BeginSpecial has put into status, so it cannot move up. A running
        // entry takes the larger margin, as she slides on before the take-off.
        SetScratchFloat(kBurstReach, MeasureReach(status, run.vx != 0.0f ? 62.0f : 42.0f));
    } else {
        BeginSpecial(record, status, -1, 44);
    }
    // The phase only goes forward: TakeOff sets 1, the landing in Leap sets 2, and the default
    // branch is the recovery, over at frame 13.
    switch (scratch[kPhase]) {
    case 0: WindUp(record, status); break;
    case 1: Leap(record, status); break;
    default:
        if (status.stateFrame >= 13) {
            record.SetStatus(status);
            StateStand(record, kStateStand);
            return;
        }
        record.SetStatus(status);
        UpdateAttachments(record);
        break;
    }
}

// The take-off frame also runs the first frame of the leap, with the count back at 0, so she
// leaves the ground in the same call.
void VatheAction::WindUp(CharaData& record, CharaStatus& status)
{
    const int f = status.stateFrame;
    if (f == kTakeOffFrame) {
        TakeOff(record, status);
        Leap(record, status);
        return;
    }
    Sparkles(record, status, false);
    const bool sliding = Sliding(status, scratch[kRunStop]);
    if (!SpecialGroundMove(record, status, sliding ? Vx() : 0.0f, sliding ? Vz() : 0.0f, true)) return;
    record.SetStatus(status);
    UpdateAttachments(record);
}

// Fixes the anchor of the burst: the ice, the boxes and the leap's sparkles stay at this x and z
// plus the measured reach while she flies on.
void VatheAction::TakeOff(const CharaData& record, CharaStatus& status)
{
    scratch[kPhase] = 1;
    status.stateFrame = 0;
    status.airborne = 1;
    SetForwardVelocity(status, 1.8f, -3.2f, 0.0f);
    SetScratchFloat(kTakeOffX, status.x);
    SetScratchFloat(kTakeOffZ, status.z);
    const float reach = ScratchFloat(kBurstReach);
    CharaEffectSpec e = MoveKit::SheetEffect(record, status.x + MoveKit::Forward(status, reach), status.y - 14.0f,
                                             status.z + 15.0f);
    e.animIndex = 0;
    e.drawFlags = 5;
    e.mirror = status.facing;
    e.life = 40;
    e.fadeStart = 10;
    e.colour = 0xC0FFFFFF;
    e.fadeFromGrey = 192;
    e.scaleX = e.scaleY = 0.1f;
    e.scaleStepX = e.scaleStepY = 0.15f;
    e.scaleMaxX = e.scaleMaxY = 0.8f;
    e.offsetY = 46.0f;
    CharaWorld::Get().AddEffect(e);
    PlaySE(58);
}

void VatheAction::Leap(CharaData& record, CharaStatus& status)
{
    const int f = status.stateFrame;
    SetScratchFloat(11, GetFallSpeed(f, Vy(), scratch[kRunStop]));
    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    CharaWorld::Get().HitWalls(q);
    bool landed = false;
    if (CheckGround(q, status)) {
        landed = true;
        scratch[kPhase] = 2;
        status.stateFrame = 0;
        status.motionTimer = 100;
        status.airborne = 0;
    }
    AddMove(status, q);
    if (landed || f <= 16) Sparkles(record, status, true);
    if (!landed && (f == 3 || f == 4)) Burst(record, status);
    if (landed) SetVelocity(0.0f, 0.0f, 0.0f);
    record.SetStatus(status);
    UpdateAttachments(record);
}

// Taking off at x 200 with a reach of 80, the centre is 280 (or 120 facing the other way) and the
// first box spans 246 to 314.
void VatheAction::Burst(const CharaData& record, const CharaStatus& status)
{
    const float bx = ScratchFloat(kTakeOffX) + MoveKit::Forward(status, ScratchFloat(kBurstReach));
    const float z0 = ScratchFloat(kTakeOffZ);
    const int rating = record.param.ratings[kRatingAttack];
    // Heights are the floor line's (y 0), not hers.
    struct Part {
        float halfWidth, top, bottom, zFront, zBack, knockY;
        uint32_t rule;
    };
    // The first two boxes stack, wide from 0 to -50 and narrow on up to -108. The third covers the
    // lower part again, wider, under rule 10 and with a weaker upward push.
    static constexpr Part kParts[3] = {{34.0f, -50.0f, 0.0f, 22.0f, 20.0f, -15.0f, 0},
                                       {16.0f, -108.0f, -50.0f, 14.0f, 16.0f, -13.5f, 0},
                                       {43.0f, -58.0f, 0.0f, 22.0f, 20.0f, -11.5f, 10}};
    for (const Part& p : kParts) {
        AttackData* a = NewOwnAttack(record, status);
        a->damage = static_cast<float>(GetAttackPower(rating, status, 0, 0)) * 1.2f * 3.0f;
        a->counterBonus = 8.0f - static_cast<float>(rating);
        a->landingDamage = 1.0f;
        // One id, made on entry, serves all three boxes on both frames, so they belong to a single
        // burst.
        a->attackId = static_cast<uint16_t>(scratch[kAttackId]);
        a->launch = 1;
        a->flyingKind = 5;
        a->counterProof = 1;
        a->effectKind = 1;
        a->knockBackX = 0.0f;
        a->knockBackY = p.knockY;
        a->hitRule = p.rule;
        a->x1 = bx - p.halfWidth;
        a->x2 = bx + p.halfWidth;
        a->y1 = p.top;
        a->y2 = p.bottom;
        a->z1 = z0 - p.zFront;
        a->z2 = z0 + p.zBack;
        AttackList::GetInstance()->Add(a);
    }
}

// The two sit half a turn apart on a circle whose radius follows the frame: 3 * f grows to 54 on
// wind-up frame 18, 3 * (20 - f) shrinks in the leap. Each draw has its own statement because C++
// leaves the order of operands open, which would shuffle the random sequence.
void VatheAction::Sparkles(const CharaData& record, const CharaStatus& status, bool leap)
{
    CharaWorld& world = CharaWorld::Get();
    const int f = status.stateFrame;
    const float reach = ScratchFloat(kBurstReach);
    const int a0 = GameRandom::Next() % 360;
    for (int k = 0; k < 2; ++k) {
        const float a = static_cast<float>(a0 + 180 * k) * kDegree;
        const int bDeg = GameRandom::Next() % 360;
        const float b = static_cast<float>(bDeg) * kDegree;
        CharaEffectSpec e = MoveKit::SheetEffect(record, 0.0f, 0.0f, 0.0f);
        e.animIndex = 1;
        e.mirror = status.facing;
        e.scaleX = e.scaleY = 0.2f;
        e.pivotX = e.pivotY = 124.0f;
        if (!leap) {
            const float ff = static_cast<float>(f);
            e.x = status.x + MoveKit::Forward(status, 24.0f * std::sin(b) + 3.0f * ff * std::sin(a) + reach);
            e.y = status.y - 18.0f;
            e.z = status.z + (92.0f * std::cos(b) + 3.0f * ff * std::cos(a) + 12.0f) * 0.26f;
            e.life = static_cast<int16_t>(f + 16);
            e.fadeStart = static_cast<int16_t>(f + 8);
            e.colour = 0x0EFFFFFF;
            e.fadeFromGrey = 8;
            const int angle = GameRandom::Next() % 360;
            e.angle = static_cast<float>(angle) * kDegree;
        } else {
            const float n = static_cast<float>(20 - f);
            e.x = ScratchFloat(kTakeOffX) + MoveKit::Forward(status, 24.0f * std::sin(b) + 3.0f * n * std::sin(a) + reach);
            e.y = -(4.5f * static_cast<float>(f) + 16.0f + 32.0f * std::sin(b));
            e.z = ScratchFloat(kTakeOffZ) + (128.0f * std::cos(b) + 3.0f * n * std::cos(a)) * 0.26f;
            e.landsOnFloor = 1;
            if (f >= 4) {
                const int v = GameRandom::Next() % 50;
                e.vy = static_cast<float>(v) * 0.01f;
            }
            const int life = GameRandom::Next() % 16;
            // 58 to 73 frames when made on frame 0, 50 to 65 on frame 16; the fade takes the last
            // eight.
            e.life = static_cast<int16_t>(life - f / 2 + 58);
            e.fadeStart = static_cast<int16_t>(e.life - 8);
            e.colour = 0x0CFFFFFF;
            e.fadeFromGrey = 8;
            const int angle = GameRandom::Next() % 360;
            e.angle = static_cast<float>(angle) * kDegree;
            const int spin = GameRandom::Next() % 5;
            e.spin = static_cast<float>(2 - spin) * kDegree;
        }
        world.AddEffect(e);
    }
}
