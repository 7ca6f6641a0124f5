// Character 11: the gap throw (58), the gap grab (59) and its sequence, the floor escape (60).
#include "moves/PomeltAction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "arms/ArmsList.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

// Throws weapons and grabs bodies through gaps, and lets a downed body escape through the floor.
// StateWeaponThrow, CheckLiftOrPickUp and StateDown are the ordinary entries that divert to
// StateSpecial58, 59 and 60. The grab state only begins its sequence: it stores the victim, the
// entry point and gapTimer in members, and GapStep carries on from there whatever state the body
// is in. gapTimer counts down, so later events have smaller numbers. While it is not 0, no second
// gap grab starts.
constexpr int kGapSound = 41;
constexpr float kQuarter = 1.570795f;     // the gaps stand on edge
constexpr float kGapTilt = -1.3447279f;   // -atan2(1, 0.23): laid into the floor
constexpr float kSpinStep = 0.43633196f;  // 25 degrees a frame
constexpr float kImageDegree = 0.017453279f;

// Scratch words.
constexpr int kRunStopFrames = 0;  // 58, 59: frames of the run stop already used
constexpr int kLead = 1, kTail = 2;  // 58: the weapon's throw wind-up and recovery
constexpr int kSpinId = 0, kPhase = 1, kAngleA = 2, kAngleB = 3;  // 60

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

float Capped(float v) { return std::min(v, 1.0f); }

// A gap image: the body's first effect sheet, blend 1, no sound, facing the body's way.
CharaEffectSpec GapImage(const CharaData& record, uint8_t facing, int16_t anim, float x, float y, float z)
{
    CharaEffectSpec e;
    e.sheets = record.effectSets[0].get();
    e.sheetCount = 1;
    e.animIndex = anim;
    e.mirror = facing;
    e.blend = 1;
    e.x = x;
    e.y = y;
    e.z = z;
    e.life = 1;
    // Fading would begin after the image's life is over, so it stays at full strength; with a life
    // of one frame it has to be added anew each time.
    e.fadeStart = 2;
    e.pivotX = 62.0f;
    e.pivotY = 62.0f;
    return e;
}

// The dash-in of a ground special started from a run, read before the entry.
struct DashIn {
    float vx = 0.0f, vz = 0.0f;
    int32_t used = 0;  // frames of the run stop already spent
};
DashIn ReadDashIn(const CharaData& before)
{
    DashIn d;
    const CharaStatus& s = before.status;
    // Without a run before it the move starts with no speed and no used frames.
    if (s.state != kStateRun && s.state != kStateRunStop) return d;
    const uint16_t input = before.inputHistory[0];
    d.vx = MoveKit::Forward(s, 2.0f);
    d.vz = (input & kInputUp) != 0 ? -1.0f : ((input & kInputDown) != 0 ? 1.0f : 0.0f);
    // DashFrame takes these frames off its ten: a special entered on frame 4 of the run stop
    // slides for 6 more.
    d.used = s.state == kStateRunStop ? s.stateFrame : 0;
    return d;
}

// A gap closing: ten frames at full size, narrowing 0.1 a frame.
void Closing(CharaEffectSpec& e)
{
    e.life = 10;
    e.fadeStart = 11;
    e.scaleX = 1.0f;
    e.scaleY = 1.0f;
    e.scaleStepX = -0.1f;
}

int BodiesInPlay()
{
    CharaManager* cm = CharaManager::GetInstance();
    int n = 0;
    for (int i = 0; i < CharaManager::kBodies; ++i) {
        const CharaData* r = cm->GetData(i);
        if (r != nullptr && r->status.active != 0) ++n;
    }
    return n;
}

bool InPlay(int i)
{
    const CharaData* r = CharaManager::GetInstance()->GetData(i);
    return r != nullptr && r->status.active != 0;
}

}  // namespace

// ---- Hits while carrying, the down state's escape, the grab check ----

void PomeltAction::DropCarriedOnHit(CharaData& record)
{
    // Must run before the base class changes the state, since the carrying state is what is tested
    // here. The three hit methods therefore call it first.
    if (record.status.state != kStateCarryThrow) return;
    CharaStatus status;
    record.GetStatus(status);
    status.carried = -1;
    record.SetStatus(status);
}

void PomeltAction::StateHitStun(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    DropCarriedOnHit(record);
    MoveSetAction::StateHitStun(record, records, newState, attack);
}

void PomeltAction::StateHitStun2(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    DropCarriedOnHit(record);
    MoveSetAction::StateHitStun2(record, records, newState, attack);
}

void PomeltAction::StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    DropCarriedOnHit(record);
    MoveSetAction::StateBlownAway(record, records, newState, attack);
}

void PomeltAction::StateDown(CharaData& record, int newState)
{
    // The base class goes first; s refers to the record itself, so the checks below see the state
    // and frame it has just set.
    MoveSetAction::StateDown(record, newState);
    const CharaStatus& s = record.status;
    if (!MoveKit::IsMainBody(s) || s.vitality <= 0.0f || s.stateFrame != 0 || s.downExtra != 0 ||
        s.state != kStateDown)
        return;
    const uint16_t* history = record.inputHistory.data();
    // Looks at the six newest input entries, so a jump pressed shortly before she went down still
    // starts the escape.
    for (int k = 0; k < 6; ++k) {
        if (Pressed(history, k, kInputJump)) {
            StateSpecial60(record, 60, nullptr);
            return;
        }
    }
}

bool PomeltAction::CheckLiftOrPickUp(CharaData& record)
{
    if (!MoveKit::IsMainBody(record.status)) return MoveSetAction::CheckLiftOrPickUp(record);
    if (gapTimer != 0) {
        // One sequence at a time: meanwhile the ordinary pick-up and lift.
        grabFlag = 0;
        return MoveSetAction::CheckLiftOrPickUp(record);
    }
    if (record.status.stateFrame != 0 || noPickUp != 0) return false;
    uint16_t history[kInputHistorySize];
    record.GetInputHistory(history);
    // Only the -1 matters here; StateSpecial59 takes the victim's index from
    // record.status.carried.
    if (FindLiftTarget(record, history) == -1) return false;
    grabFlag = 1;
    StateSpecial59(record, 59, nullptr);
    return true;
}

void PomeltAction::StateWeaponThrow(CharaData& record, int newState)
{
    // Only the entry is diverted. While throwCooldown runs, the ordinary throw is used instead.
    if (newState != -1 && MoveKit::IsMainBody(record.status) && throwCooldown == 0) {
        StateSpecial58(record, 58, nullptr);
        return;
    }
    MoveSetAction::StateWeaponThrow(record, newState);
}

// ---- The dash-in and the ground frame of 58 and 59 ----

bool PomeltAction::DashFrame(CharaData& record, CharaStatus& status)
{
    const bool sliding = status.stateFrame < 10 - scratch[kRunStopFrames];
    // The dash-in stores its depth speed in the second velocity slot, as the SetVelocity calls of
    // 58 and 59 show, so Vy() is the depth speed here and not a vertical one.
    return SpecialGroundMove(record, status, sliding ? Vx() : 0.0f, sliding ? Vy() : 0.0f, true);
}

// ---- Special 58: the gap throw ----

void PomeltAction::ThrowGapImages(const CharaData& record, const CharaStatus& status, bool closing) const
{
    const float gx = status.x + MoveKit::Forward(status, 50.0f), gy = status.y - 50.0f;
    const float f = static_cast<float>(status.stateFrame);
    for (int k = 0; k < 2; ++k) {
        CharaEffectSpec e = GapImage(record, status.facing, static_cast<int16_t>(k), gx, gy,
                                     status.z + (k == 0 ? -1.0f : 1.0f));
        if (k == 1) {
            e.pivotX = 0.0f;
            e.pivotY = 0.0f;
            e.offsetX = MoveKit::Forward(status, 31.0f);
        }
        if (closing) {
            Closing(e);
        } else {
            // The gap opens in height first: 0.1 at frame 0 and full at 6. The width stays at 0.05
            // up to frame 3, is 0.15 at frame 4 and full at 13.
            e.scaleY = Capped(f * 0.15f + 0.1f);
            e.scaleX = Capped(status.stateFrame >= 4 ? 0.05f + (f - 3.0f) * 0.1f : 0.05f);
        }
        CharaWorld::Get().AddEffect(e);
    }
}

void PomeltAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    if (newState != -1) {
        const DashIn dash = ReadDashIn(record);
        BeginSpecial(record, status, 58, 31);
        SetVelocity(dash.vx, dash.vz, 0.0f);
        scratch[kRunStopFrames] = dash.used;
        const ArmsDataClass* weapon = record.heldArms;
        // Copied at the entry because heldArms is null once the weapon has left, while both
        // numbers are needed until the move ends.
        scratch[kLead] = weapon != nullptr ? weapon->throwLead : 0;
        scratch[kTail] = weapon != nullptr ? weapon->throwRecovery : 0;
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    const int lead = scratch[kLead];
    // A wind-up of 10 and a recovery of 8 end the move on frame 38.
    if (f >= lead + scratch[kTail] + 20) {
        StateStand(record, kStateStand);
        return;
    }
    // Holds the motion at its start for the whole wind-up.
    if (f <= lead) status.motionTimer = 0;
    if (f == 1) PlaySE(kGapSound);
    if (!DashFrame(record, status)) return;
    if (f <= 16) ThrowGapImages(record, status, false);
    if (f == 17) ThrowGapImages(record, status, true);
    // The moved position and the attachments are settled before the release below, so the weapon
    // leaves from this frame's place.
    record.SetStatus(status);
    UpdateAttachments(record);
    if (f == lead + 7 && record.heldArms != nullptr) {
        ArmsDataClass* weapon = record.heldArms;
        const float m = Vx() != 0.0f ? 1.1f : 1.0f;
        ReleaseThrow(record, status, false, false, m);
        // An empty hand shows that the weapon was really let go; only then are its damage and warp
        // marks changed, through the pointer saved above. A damage rate of 30 after a run gives 30
        // * 1.1 + 8 = 41.
        if (record.heldArms == nullptr) {
            // Through the gap: harder, and on the warp way.
            weapon->damage = GetDamageRate(record.param.ratings[kRatingThrow], status, static_cast<float>(weapon->power)) * m +
                             8.0f;
            weapon->warping = 1;
            weapon->warpTexture = record.effectSets[0].get();
        }
        record.SetStatus(status);
    }
    if (f >= 18) {
        ArmsList* list = ArmsList::GetInstance();
        const int n = list->Count();
        // GetAt counts from 1. As long as one of this body's own weapons is still warping, the
        // cooldown is set back to its full length on each frame of this state.
        for (int k = 1; k <= n; ++k) {
            const ArmsDataClass* o = list->GetAt(k);
            if (o == nullptr) break;
            if (o->warping == 1 && o->owner == static_cast<uint16_t>(record.param.team) &&
                o->owner2 == static_cast<uint16_t>(record.param.subBody))
                throwCooldown = kThrowCooldown;
        }
    }
}

// ---- Special 59: the gap grab ----

void PomeltAction::StateSpecial59(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    CharaManager* cm = CharaManager::GetInstance();
    if (newState != -1) {
        // Read before BeginSpecial, while the record still names the body found by the lift check.
        gapVictim = record.status.carried;
        const DashIn dash = ReadDashIn(record);
        BeginSpecial(record, status, 59, 44);
        SetVelocity(dash.vx, dash.vz, 0.0f);
        scratch[kRunStopFrames] = dash.used;
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    // Only the grabbing pose ends here; the victim's sequence goes on in GapStep.
    if (f >= 42) {
        StateStand(record, kStateStand);
        return;
    }
    CharaData* victim = gapVictim >= 0 && gapVictim < CharaManager::kBodies ? cm->GetData(gapVictim) : nullptr;
    // The victim's place on frame 6 becomes the entry gap, and setting gapTimer hands the victim
    // over to GapStep.
    if (f == 6 && victim != nullptr) {
        gapEntry[0] = victim->status.x;
        gapEntry[1] = victim->status.y;
        gapEntry[2] = victim->status.z;
        gapTimer = kSequenceFrames;
        gapClock = 0;
        PlaySE(kGapSound);
    }
    if (!DashFrame(record, status)) return;
    record.SetStatus(status);
    // Until the sequence starts on frame 6 the victim is held from here; after that GapStep sets
    // the same state and defence mode.
    if (f <= 5 && victim != nullptr) {
        CharaStatus v;
        cm->GetStatus(v, gapVictim);
        v.state = kStateCarried;
        v.defenceMode = 4;
        cm->SetStatus(v, gapVictim);
    }
}

// ---- Special 60: the escape through the floor ----

void PomeltAction::EscapeFloorImage(const CharaData& record, const CharaStatus& status, int step, bool closing) const
{
    CharaEffectSpec e = GapImage(record, status.facing, 0, status.x, 0.0f, status.z);
    e.angle = status.facing != 0 ? kQuarter : -kQuarter;
    e.tilt = kGapTilt;
    if (closing) {
        Closing(e);
    } else {
        // The step counts from the opening of either floor gap. Width goes 0.05, 0.55, 1; height
        // starts at 0.4 and is full at step 4.
        e.scaleX = Capped(0.05f + static_cast<float>(step) * 0.5f);
        e.scaleY = Capped(static_cast<float>(step + 2) * 0.15f + 0.1f);
    }
    CharaWorld::Get().AddEffect(e);
}

void PomeltAction::EscapeJump(CharaStatus& status, uint16_t input)
{
    // She starts 32 units below the ground line and shoots upward, since negative y is up.
    status.y = 32.0f;
    status.motionTimer = 100;
    SetScratchFloat(11, -12.0f);
    status.airborne = 1;
    float dx = 0.0f, dz = 0.0f;
    // The later tests win, so right beats left and down beats up when both are held.
    if ((input & kInputLeft) != 0) dx = -60.0f;
    if ((input & kInputRight) != 0) dx = 60.0f;
    if ((input & kInputUp) != 0) dz = -30.0f;
    if ((input & kInputDown) != 0) dz = 30.0f;
    CharaWorld& w = CharaWorld::Get();
    StageMoveQuery q;
    q.Set(status.x, 0.0f, status.z, dx, 0.0f, dz);
    const bool blocked = w.HitWalls(q) && (q.vx != dx || q.vz != dz);
    bool floor = false;
    // Two probes, 6 units to either side of the landing point, look for floor; one that finds it
    // is enough.
    for (float side : {6.0f, -6.0f}) {
        StageMoveQuery ray;
        ray.SetDownRay(status.x + dx + side, 0.0f, status.z + dz);
        if (!w.IsOnFloor(ray)) floor = true;
    }
    // With a wall in the way or no floor beyond, she comes up where she went down.
    if (!blocked && floor) {
        status.x += dx;
        status.z += dz;
    }
    PlaySE(kGapSound);
}

void PomeltAction::StateSpecial60(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    // The current motion is passed on, so the lying pose is kept until frame 12 changes it.
    if (BeginSpecial(record, status, newState, record.status.motion)) {
        SetVelocity(0.0f, 0.0f, 0.0f);
        status.defenceMode = 1;
        scratch[kSpinId] = MoveKit::NewAttackId();
        scratch[kPhase] = 0;
        scratch[kAngleA] = 0;
        scratch[kAngleB] = 0;
        status.recoverCount = -1;
        noJump = 1;
    }
    const int f = status.stateFrame;
    // Second phase, entered on landing with the frame count back at 0: nine frames of recovery and
    // then standing.
    if (scratch[kPhase] == 1) {
        if (f >= 9) {
            StateStand(record, kStateStand);
            return;
        }
        record.SetStatus(status);
        return;
    }
    if (f == 0) PlaySE(kGapSound);
    if (f <= 11) EscapeFloorImage(record, status, f, false);
    if (f == 12) {
        EscapeFloorImage(record, status, 0, true);
        status.motion = 45;
        status.motionTimer = 0;
    }
    // 22 frames of 2 units sink her 44 units into the floor before the jump on frame 24.
    if (f >= 2 && f <= 23 && status.airborne == 0) status.y += 2.0f;
    if (f == 24) EscapeJump(status, record.inputHistory[0]);
    if (f >= 24 && f <= 35) EscapeFloorImage(record, status, f - 24, false);
    if (f == 36) EscapeFloorImage(record, status, 0, true);
    // EscapeJump sets airborne, so the flight and its attack begin on frame 24 itself.
    if (status.airborne != 0) {
        ApplyFall();
        if (f == 43) status.defenceMode = 0;
        StageMoveQuery q;
        q.Set(status.x, status.y, status.z, Vx(), Vy(), 0.0f);
        if (CheckGround(q, status)) {
            status.stateFrame = 0;
            status.airborne = 0;
            status.motion = 46;
            status.motionTimer = 0;
            scratch[kPhase] = 1;
            // Drops the rotation built up by the spin, so that she does not land tilted.
            record.FreeTransform();
            AddMove(status, q);
            record.SetStatus(status);
            return;
        }
        AddMove(status, q);
        MoveKit::MoveAttack spin;
        // One id for the whole spin, made at the entry, although a new attack is added on each
        // frame in the air.
        spin.id = scratch[kSpinId];
        spin.rating = kRatingAttack;
        spin.factor = 0.3f;
        spin.x1 = -40.0f;
        spin.x2 = 40.0f;
        spin.y1 = -80.0f;
        spin.y2 = -2.0f;
        spin.launch = 1;
        spin.effectKind = 1;
        spin.knockBackX = 0.3f;
        spin.knockBackY = -10.4f;
        AttackData* a = MoveKit::MakeAttack(*this, record, status, spin);
        a->pushFromCentre = 1;
        AttackList::GetInstance()->Add(a);
        Transform2D* t = record.GetTransform();
        t->pivotFlags = 3;
        t->angle += status.facing != 0 ? kSpinStep : -kSpinStep;
        for (int k = 0; k < 2; ++k) {
            CharaEffectSpec e = GapImage(record, status.facing, static_cast<int16_t>(3 + k), status.x, status.y - 44.0f,
                                         status.z + 1.0f);
            e.blend = 2;
            e.fadeStart = 1;
            e.pivotX = 63.0f;
            e.pivotY = 63.0f;
            e.colour = 0xFF808080;
            e.angle = static_cast<float>(scratch[k == 0 ? kAngleB : kAngleA]) * kImageDegree;
            CharaWorld::Get().AddEffect(e);
        }
        // The two spin images turn against each other, by 5 and 10 degrees a frame.
        scratch[kAngleB] -= 5;
        scratch[kAngleA] += 10;
    }
    record.SetStatus(status);
}

// ---- The gap sequence ----

bool PomeltAction::AfterActionHook(CharaData& record, CharaData* /*records*/)
{
    GapStep(record);
    return false;
}

// An inactive body still has to run its sequence, or the victim would stay held and the timers
// would stop.
void PomeltAction::InactiveAction(CharaData& record, CharaData* /*records*/) { GapStep(record); }

void PomeltAction::ChooseExit(const CharaData& record)
{
    const int team = record.param.team;
    gapExitBody = -1;
    if (BodiesInPlay() >= 3) {
        // The draws go on until a body qualifies; without one (never with three in play) none is made.
        bool any = false;
        // The team number is compared with body indices, so the thrower's own body is left out
        // along with the victim.
        for (int i = 0; i < CharaManager::kBodies; ++i)
            if (InPlay(i) && i != team && i != gapVictim) any = true;
        while (any) {
            const int r = GameRandom::Next() % 4;
            gapExitBody = static_cast<int16_t>(r);
            if (InPlay(r) && r != team && r != gapVictim) break;
        }
        if (!any) gapExitBody = -1;
    }
    if (gapExitBody == -1) {
        for (int k = 0; k < 3; ++k) gapExit[k] = kFixedExit[k];
        return;
    }
    const CharaStatus& b = CharaManager::GetInstance()->GetData(gapExitBody)->status;
    gapExit[0] = b.x;
    // The exit lies 120 above the chosen body but no higher than -165: a body at 0 gives -120, one
    // at -100 gives -165 and not -220.
    gapExit[1] = std::max(b.y - 120.0f, -165.0f);
    gapExit[2] = b.z;
}

void PomeltAction::SequenceImages(const CharaData& record, const CharaStatus& own) const
{
    const int t = gapTimer;
    CharaWorld& w = CharaWorld::Get();
    const float entryAngle = own.facing != 0 ? kQuarter : -kQuarter;
    if ((t > 333 && t <= 350) || t == 333) {
        CharaEffectSpec e = GapImage(record, own.facing, 0, gapEntry[0], gapEntry[1], gapEntry[2]);
        e.angle = entryAngle;
        e.tilt = kGapTilt;
        if (t == 333) {
            Closing(e);
        } else {
            e.scaleY = Capped(static_cast<float>(348 - t) * 0.15f + 0.1f);
            e.scaleX = Capped(0.05f + (t <= 346 ? static_cast<float>(350 - t) * 0.15f : 0.0f));
        }
        w.AddEffect(e);
    }
    // The exit gap shows from 40 down to 25. ChooseExit runs at 40 before these images are drawn,
    // so gapExit is already set.
    if (t < 25 || t > 40) return;
    for (int k = 0; k < 2; ++k) {
        CharaEffectSpec e = GapImage(record, own.facing, static_cast<int16_t>(k), gapExit[0],
                                     gapExit[1] - (k == 1 ? 2.0f : 0.0f), gapExit[2] + (k == 0 ? -1.0f : 1.0f));
        e.angle = -entryAngle;
        if (k == 1) {
            e.offsetX = MoveKit::Forward(own, 31.0f);
            e.pivotX = 31.0f;
        }
        if (t > 35) {
            const float open = 0.05f + static_cast<float>(40 - t) * 0.2f;
            e.scaleX = k == 0 ? Capped(open) : open;
            e.scaleY = k == 0 ? 1.0f : Capped(static_cast<float>(own.stateFrame) * 0.15f + 0.1f);
        } else if (t == 25) {
            // The last image lives 20 frames and narrows by 0.05 a frame, so it closes to nothing
            // without further calls.
            e.life = 20;
            e.fadeStart = 21;
            e.scaleStepX = -0.05f;
        }
        w.AddEffect(e);
    }
}

void PomeltAction::DropVictim(const CharaData& record, CharaStatus& victim)
{
    // gapVictim must be a valid body here; GapStep calls this only after it has found the victim's
    // data.
    const float classValue = static_cast<float>(CharaManager::GetInstance()->GetData(gapVictim)->param.weight);
    float a = std::max(1.0f, 6.0f - static_cast<float>(record.param.ratings[kRatingAttack]));
    float b = classValue + 14.0f;
    const int32_t w0 = scratch[0];
    if (w0 == 3 || w0 == 7) {
        a += 1.0f;
        b *= 1.2f;
    }
    if (w0 == 6 || w0 == 7) {
        a += 1.0f;
        b *= 1.5f;
    }
    b += 2.0f * classValue;
    // With an attack rating of 3, a weight of 10 and w0 matching none of the cases, a is 3 and b
    // is 24 + 20 = 44, which gives 8 damage and a knockBackZ of 49.
    auto* hit = new AttackData();
    hit->damage = a + 5.0f;
    hit->knockBackZ = b + 5.0f;
    hit->bounceSpeed = -3.7f;
    hit->knockBackX = 0.0f;
    hit->knockBackY = 11.0f;
    hit->attackFacing = record.status.facing;
    hit->launch = 1;
    hit->flyingKind = 2;
    hit->noImmediateDamage = 1;
    hit->counterProof = 1;
    hit->ownerTeam = static_cast<uint16_t>(record.param.team);
    hit->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
    QueueAttack(victim, hit);
    victim.x = gapExit[0];
    victim.y = gapExit[1] + 30.0f;
    victim.z = gapExit[2];
    victim.recoverCount = static_cast<int16_t>(victim.recoverCount + 20);
    victim.airborne = 1;
    victim.state = kStateCarried;
    // Lifts the defence mode GapStep has been forcing. The drop comes at 35 and the forcing stops
    // above it, so this value stands.
    victim.defenceMode = 0;
}

void PomeltAction::GapStep(CharaData& record)
{
    if (gapTimer != 0) {
        CharaManager* cm = CharaManager::GetInstance();
        CharaData* victim = gapVictim >= 0 && gapVictim < CharaManager::kBodies ? cm->GetData(gapVictim) : nullptr;
        // With fewer than three bodies in play the wait is cut by 90 frames, from 325 to 235.
        if (gapTimer == 325 && BodiesInPlay() < 3) gapTimer = static_cast<int16_t>(gapTimer - 90);
        // The victim shortens the wait by pressing A or B, 3 frames each. Since presses count only
        // above 50, even both at 51 leave 45, and the timer still passes through 40, where the
        // exit is chosen.
        if (gapTimer > 50 && gapTimer <= 324 && victim != nullptr) {
            const uint16_t* h = victim->inputHistory.data();
            if (Pressed(h, 0, kInputB)) gapTimer = static_cast<int16_t>(gapTimer - 3);
            if (Pressed(h, 0, kInputA)) gapTimer = static_cast<int16_t>(gapTimer - 3);
            if (gapTimer < 40) gapTimer = 40;
        }
        if (gapTimer == 40) PlaySE(kGapSound);
        if (gapTimer == 40) ChooseExit(record);
        SequenceImages(record, record.status);
        if (victim != nullptr) {
            CharaStatus v;
            cm->GetStatus(v, gapVictim);
            // Ten frames of 2 units sink the victim into the entry gap; at 330 it is moved far
            // above the stage until the drop.
            if (gapTimer > 330 && gapTimer <= 340) v.y += 2.0f;
            if (gapTimer == 330) v.y = -1200.0f;
            if (gapTimer == 35) DropVictim(record, v);
            if (gapTimer > 35) {
                v.recoverCount = static_cast<int16_t>(v.recoverCount - 1);
                v.state = kStateCarried;
                v.defenceMode = 4;
            }
            // One point of vitality is lost every 60 frames, counted by gapClock, because gapTimer
            // can skip numbers.
            if (gapClock % 60 == 1) {
                v.vitality -= 1.0f;
                AddDamageGauge(v, 1.0f);
            }
            cm->SetStatus(v, gapVictim);
        }
    }
    // Outside the sequence test, so the throw's cooldown also runs when nobody is held.
    if (throwCooldown != 0) --throwCooldown;
    if (gapTimer != 0) {
        ++gapClock;
        // Counted down last, so that no step above sees a changed number halfway through a frame;
        // reaching 0 ends the sequence.
        --gapTimer;
    }
}
