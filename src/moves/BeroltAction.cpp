// Character 25's moves: gauge and charge, the tackle with its gauge items, the summoning, the hover
// glide and its end, the steered pillar, the halo, the pillars drawn over the body and the gauge.
#include "moves/BeroltAction.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "arms/GreatpoleClass.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "cpu/CPUClass.h"
#include "platform/RenderClass.h"
#include "platform/SoundManager.h"

namespace {

constexpr float kDegree = 0.01745328f;
// Smaller y is higher, so this is 8 units above y = 0.
constexpr float kHoverHeight = -8.0f;
constexpr int16_t kGaugeItemKind = 13;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

// A one-frame effect of her first sheet at a point, turned about (70, 70).
CharaEffectSpec Flash(const CharaData& record, float x, float y, float z, int16_t anim, uint32_t colour)
{
    // The sheet pointer is borrowed from the record, which keeps ownership. With a life of 1 the
    // light has to be added again on each frame it should show; callers wanting a lasting one
    // raise life and set the fade fields afterwards.
    CharaEffectSpec e;
    e.sheets = record.effectSets[0].get();
    e.sheetCount = 1;
    e.animIndex = anim;
    e.x = x;
    e.y = y;
    e.z = z;
    e.life = 1;
    e.fadeStart = 1;
    e.pivotX = 70.0f;
    e.pivotY = 70.0f;
    e.colour = colour;
    return e;
}

// The point the summoning lights gather on: by her chest, a little behind her facing.
void GatherPoint(const CharaStatus& s, float& px, float& py, float& pz)
{
    px = s.facing != 0 ? s.x - 2.0f : s.x + 2.0f;
    py = s.y - 43.0f;
    pz = s.z - 4.0f;
}

// Moves y by 1.0 toward the hover height, never past it.
void RiseToHover(CharaStatus& s)
{
    // Clamping to the hover height stops the body from swinging around it: from y = 0 it takes 8
    // calls, and from -7.5 the next call gives exactly -8.
    if (s.y > kHoverHeight)
        s.y = std::max(s.y - 1.0f, kHoverHeight);
    else if (s.y < kHoverHeight)
        s.y = std::min(s.y + 1.0f, kHoverHeight);
}

// The multiplication copies b into red, green and blue, so 96 gives 0xFF606060. b must stay within
// 0 to 255, or it carries into the next channel.
uint32_t Grey(int b) { return 0xFF000000u + static_cast<uint32_t>(b) * 0x010101u; }

}  // namespace

int BeroltAction::HaloBrightness(int p)
{
    // Over the first 40 phases the brightness falls by 1.6 a step: 128 at phase 0, 96 at phase 20,
    // 65 at phase 39.
    float b = p < 40 ? std::max(128.0f - 1.6f * static_cast<float>(p), 64.0f)
                     : std::min(6.4f * static_cast<float>(p) + 64.0f, 128.0f);
    return static_cast<int>(b);
}

// ---- Commands ----

int BeroltAction::CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested)
{
    if (!MoveKit::IsMainBody(status) || record.heldArms != nullptr) return -1;
    return CheckDownDownCommand(status, history, requested, 0);
}

int BeroltAction::CheckSpecialCommand3(CharaData& /*record*/, CharaStatus& status, const uint16_t* /*history*/,
                                       int requested)
{
    if (!MoveKit::IsMainBody(status)) return -1;
    // No input is decoded here: 58 is accepted only when it is requested by number. A player's own
    // charge is counted and released in PostAction.
    return requested == 58 ? 58 : -1;
}

// ---- Per frame ----

void BeroltAction::PostAction(CharaData& record)
{
    CharaStatus s;
    record.GetStatus(s);
    if (!MoveKit::IsMainBody(s)) {
        MoveSetAction::PostAction(record);
        return;
    }
    // The countdown runs here and not in a state, so it goes on through the hover tackle and
    // pillar as well, and its end cuts either of them off. The branch returns before the charge
    // code, so chargeFrames keeps its value while hovering.
    if (Hovering()) {
        if (hoverTimer > 0) hoverTimer--;
        if (hoverTimer == 0) {
            // The timer is switched off before 61 starts, so Hovering() no longer holds there and
            // the next PostAction does not end the mode a second time.
            hoverTimer = kHoverOff;
            MoveSetAction::PostAction(record);
            StateSpecial61(record, 61, nullptr);
            return;
        }
        noJump = 1;
        // Whatever the gauge gained during the frame is dropped, so the end of the hover mode
        // cannot lead straight into another summoning.
        s.gauge = 0;
        RiseToHover(s);
        record.SetStatus(s);
        MoveSetAction::PostAction(record);
        return;
    }
    // A full gauge starts the summoning without any button. The gauge is emptied only when 60
    // begins, so without the test for 59 the summoning would restart on each of its own frames.
    if (s.airborne == 0 && s.gauge >= MoveKit::kGaugeFull && s.state != 59) {
        MoveSetAction::PostAction(record);
        StateSpecial59(record, 59, nullptr);
        return;
    }
    // The charge counts in every state.
    if ((record.inputHistory[0] & kInputA) != 0) {
        if (chargeFrames < 30000) chargeFrames++;
    } else {
        // Decided before the counter is cleared. Letting go of the button spends the charge in any
        // case: with a weapon in hand no tackle is tried, and StateSpecial58 may still refuse it,
        // for instance in the air.
        const bool release = chargeFrames >= kChargeFrames && record.heldArms == nullptr;
        chargeFrames = 0;
        if (release) {
            MoveSetAction::PostAction(record);
            StateSpecial58(record, 58, nullptr);
            return;
        }
    }
    MoveSetAction::PostAction(record);
}

// ---- Hits that end the hover mode ----

void BeroltAction::StateHitStun(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    // Being hit drops the hover mode at once, without passing through 61. The two handlers below
    // do the same.
    hoverTimer = kHoverOff;
    MoveSetAction::StateHitStun(record, records, newState, attack);
}

void BeroltAction::StateHitStun2(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    hoverTimer = kHoverOff;
    MoveSetAction::StateHitStun2(record, records, newState, attack);
}

void BeroltAction::StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    hoverTimer = kHoverOff;
    MoveSetAction::StateBlownAway(record, records, newState, attack);
}

// ---- Movement and the halo ----

void BeroltAction::GlideMove(CharaStatus& s)
{
    CharaWorld& w = CharaWorld::Get();
    StageMoveQuery q;
    // HitWalls adjusts the step held in q. The ray is then cast from the place that step leads to,
    // 6 units further toward the facing side, and the step is taken only if IsOnFloor returns
    // false for it.
    q.Set(s.x, s.y, s.z, Vx(), 0.0f, Vz());
    w.HitWalls(q);
    StageMoveQuery ray;
    ray.SetDownRay(s.x + q.vx + (s.facing != 0 ? 6.0f : -6.0f), s.y, s.z + q.vz);
    if (!w.IsOnFloor(ray)) AddMove(s, q);
}

void BeroltAction::AddHalo(const CharaData& record, const CharaStatus& s)
{
    // The phase runs from 0 to 49 and is shared by the hover forms of 58, 60 and 64, so the pulse
    // carries on when one state follows another.
    const int b = HaloBrightness(haloPhase);
    haloPhase = static_cast<int16_t>(haloPhase + 1);
    if (haloPhase >= 50) haloPhase = 0;
    float px, py, pz;
    GatherPoint(s, px, py, pz);
    CharaEffectSpec e = Flash(record, px, py, pz, 8, Grey(b));
    e.latePass = 1;
    CharaWorld::Get().AddEffect(e);
}

// ---- The charged tackle (58) ----

void BeroltAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus s;
    const bool hover = Hovering();
    if (newState != -1) {
        const CharaStatus& now = record.status;
        // From the ground the tackle starts only in states 0, 1, 3 and 4. A refusal returns before
        // BeginSpecial and leaves the running state untouched; in the hover mode these tests do
        // not apply.
        const bool fromGround = now.state == 0 || now.state == 1 || now.state == 3 || now.state == 4;
        if (!hover && (now.airborne != 0 || !fromGround)) return;
        BeginSpecial(record, s, newState, hover ? 52 : 44, kEntryKeepVelocity);
        if (hover) s.superArmour = 1;
        SetScratchFloat(10, 0.0f);
        // One id serves the whole tackle: each frame from 21 to 60 posts its attack under it, and
        // CheckOwnHit uses it to find the hits.
        scratch[kTackleId] = MoveKit::NewAttackId();
    } else {
        BeginSpecial(record, s, newState, 0);
    }
    // Button A brakes the dash early by jumping to frame 61. The test reads the held state, not a
    // new press, so a button still down since the start brakes at frame 31.
    if (s.stateFrame >= 31 && s.stateFrame <= 60 && (record.inputHistory[0] & kInputA) != 0) s.stateFrame = 61;
    const int16_t f = s.stateFrame;
    if (f >= 73) {
        record.SetStatus(s);
        if (hover)
            StateSpecial60(record, 60, nullptr);
        else
            StateStand(record, kStateStand);
        return;
    }
    if (!hover) {
        if (f == 3) s.superArmour = 1;
        if (f == 50) s.superArmour = 0;
    }
    float vx = Vx();
    // The dash gets its speed once, at frame 21, and carries it from frame to frame. From frame 61
    // it shrinks by 0.82 a frame: unhindered, 8.0 becomes 6.56 at frame 61 and about 0.74 at frame
    // 72, the last before the state ends.
    if (f == 21) vx = MoveKit::Forward(s, 8.0f);
    if (f == 61) {
        s.motion = hover ? 53 : 45;
        s.motionTimer = 0;
    }
    if (f >= 61) vx *= 0.82f;
    // Stored before the move, because GlideMove takes no speed argument and reads Vx() itself.
    SetScratchFloat(10, vx);
    if (hover) {
        GlideMove(s);
        AddHalo(record, s);
    } else if (!SpecialGroundMove(record, s, vx, 0.0f, true)) {
        return;
    }
    if (f >= 21 && f <= 60) {
        MoveKit::MoveAttack a;
        a.id = scratch[kTackleId];
        a.rating = kRatingAttack;
        a.factor = 2.6f;
        a.x1 = 12.0f;
        a.x2 = 38.0f;
        a.y1 = -58.0f;
        a.y2 = -40.0f;
        a.launch = 1;
        a.flyingKind = 4;
        a.effectKind = 1;
        a.knockBackX = 5.2f;
        a.knockBackY = -3.3f;
        PostAttack(record, s, a);
        if (f == 21) PlaySE(5);
    }
    record.SetStatus(s);
}

void BeroltAction::CheckOwnHit(CharaData& record)
{
    if (record.status.state == 58) {
        uint16_t hits[3];
        // The attack exists only for part of the tackle, so it is looked up before its hits are
        // read. Each of the three hit slots that is filled throws one item, 48 units in front of
        // her; kNoEntry marks an empty slot.
        if (MoveKit::FindOwnAttack(scratch[kTackleId]) != nullptr) {
            MoveKit::OwnAttackHit(scratch[kTackleId], hits);
            const CharaStatus& s = record.status;
            const float x = MoveKit::Forward(s, 48.0f) + s.x;
            for (int k = 0; k < 3; ++k)
                if (hits[k] != kNoEntry)
                    MoveKit::ThrowGaugeItems(1, kGaugeItemKind, record.param.team, record.effectSets[0].get(), x, s.y,
                                             s.z);
        }
    }
    MoveSetAction::CheckOwnHit(record);
}

void BeroltAction::OnVictimDown(int victimTeam, int attackerTeam)
{
    CharaManager* cm = CharaManager::GetInstance();
    const CharaData* victim = cm->GetData(victimTeam);
    const CharaData* attacker = cm->GetData(attackerTeam);
    if (victim == nullptr || attacker == nullptr) return;
    // A downed victim gives two items where a tackle hit gives one. They start at the victim's
    // position but carry the attacker's team and sheet.
    MoveKit::ThrowGaugeItems(2, kGaugeItemKind, attackerTeam, attacker->effectSets[0].get(), victim->status.x,
                             victim->status.y, victim->status.z);
}

// ---- Summoning (59), hover glide (60), end of the hover mode (61) ----

void BeroltAction::StateSpecial59(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus s;
    // The block runs on entry only. DropWeapon works on the record, so the local copy is written
    // back before it and read again after it; otherwise the later SetStatus would overwrite its
    // changes with old values.
    if (BeginSpecial(record, s, newState, 48, kEntryKeepVelocity)) {
        s.defenceMode = 4;
        // Phase 0 gives the halo brightness 128, the same grey as the 0xFF808080 light this state
        // ends with, so the halo takes over without a jump.
        haloPhase = 0;
        record.SetStatus(s);
        DropWeapon(record);
        record.GetStatus(s);
    }
    RiseToHover(s);
    const int16_t f = s.stateFrame;
    if (f == 40) PlaySE(34);
    if (f >= 60) {
        record.SetStatus(s);
        StateSpecial60(record, 60, nullptr);
        return;
    }
    float px, py, pz;
    GatherPoint(s, px, py, pz);
    CharaWorld& w = CharaWorld::Get();
    // Three lights 120 degrees apart spiral inward, turning 9 degrees and closing by 6 units a
    // frame. At frame 10 they stand at 90, 210 and 330 degrees on a radius of 140. Frame 33 is the
    // last with a positive radius (2); from 34 on a single light stands at the centre.
    const float r = 200.0f - 6.0f * static_cast<float>(f);
    if (r > 0.0f) {
        const int b = std::min(24 * f, 128);
        for (int k = 0; k < 3; ++k) {
            const float a = static_cast<float>(9 * f + 120 * k) * kDegree;
            CharaEffectSpec e =
                Flash(record, px + std::sin(a) * r, py + std::cos(a) * r, pz, static_cast<int16_t>(5 + k), Grey(b));
            e.mirror = s.facing;
            w.AddEffect(e);
        }
    } else {
        CharaEffectSpec e = Flash(record, px, py, pz, 8, 0xFF808080u);
        e.mirror = s.facing;
        w.AddEffect(e);
        // At frame 40, along with the sound, the same light is added once more with a life of 20,
        // beside the one-frame light.
        if (f == 40) {
            e.life = 20;
            e.fadeStart = 10;
            e.fadeFromGrey = 128;
            w.AddEffect(e);
        }
    }
    record.SetStatus(s);
}

void BeroltAction::StateSpecial60(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus s;
    if (BeginSpecial(record, s, newState, 49, kEntryKeepVelocity | kEntryAirborne)) {
        s.gauge = 0;
        s.superArmour = 1;
        // The timer is filled only when the mode begins. Coming back from a hover tackle or pillar
        // also enters 60, and refilling it there would make the hover endless.
        if (!Hovering()) hoverTimer = kHoverFrames;
    }
    const uint16_t input = record.inputHistory[0];
    // Both buttons are read as held, on the entry frame too, and B is tested first, so holding
    // both gives the pillar. The status is written back first because the next state starts from
    // the record.
    if ((input & kInputB) != 0) {
        record.SetStatus(s);
        StateSpecial64(record, 64);
        return;
    }
    if ((input & kInputA) != 0) {
        record.SetStatus(s);
        StateSpecial58(record, 58, nullptr);
        return;
    }
    // Later tests win: up with down moves down, left with right moves right. On a diagonal each
    // part becomes 1.125, a speed of about 1.59 against 1.5 straight.
    float vx = 0.0f, vz = 0.0f;
    if ((input & kInputUp) != 0) vz = -1.5f;
    if ((input & kInputDown) != 0) vz = 1.5f;
    if ((input & kInputLeft) != 0) {
        vx = -1.5f;
        SetFacing(s, 0);
    }
    if ((input & kInputRight) != 0) {
        vx = 1.5f;
        SetFacing(s, 1);
    }
    if (vx != 0.0f && vz != 0.0f) {
        vx *= 0.75f;
        vz *= 0.75f;
    }
    SetVelocity(vx, 0.0f, vz);
    GlideMove(s);
    AddHalo(record, s);
    record.SetStatus(s);
}

void BeroltAction::StateSpecial61(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus s;
    if (BeginSpecial(record, s, newState, 48, kEntryKeepVelocity)) {
        s.motionTimer = 100;
        s.defenceMode = 4;
        record.SetStatus(s);
        DropWeapon(record);
        record.GetStatus(s);
        float px, py, pz;
        GatherPoint(s, px, py, pz);
        CharaEffectSpec e = Flash(record, px, py, pz, 8, 0xFF606060u);
        e.life = 10;
        e.fadeFromGrey = 96;
        e.latePass = 1;
        CharaWorld::Get().AddEffect(e);
    }
    // The body still hangs at hover height, so the state hands over to the fall after 8 frames.
    // The light added on entry has a life of 10 and does not depend on the state.
    if (s.stateFrame >= 8) {
        record.SetStatus(s);
        StateFall(record, kStateFall);
        return;
    }
    record.SetStatus(s);
}

// ---- The steered pillar (64) ----

void BeroltAction::DropPillar(const CharaData& record, const CharaStatus& s, float x, float z, int32_t left,
                              int32_t right, float damage) const
{
    auto p = std::make_unique<GreatpoleClass>();
    p->kind = BulletArmsClass::kSpecialObjectKind;
    p->strength = 2;
    p->bodyBox = {left, -96, right, 0};
    p->facing = s.facing;
    p->x = x;
    p->y = -320.0f;
    p->z = z;
    p->vy = GreatpoleClass::kFallSpeed;
    p->moving = 1;
    p->attacking = 1;
    p->owner = static_cast<uint16_t>(record.param.team);
    p->owner2 = static_cast<uint16_t>(record.param.subBody);
    p->damage = damage;
    // Each pillar takes its own attack id, so the main one and the four around it count as
    // separate attacks.
    p->attackId = AttackList::GetInstance()->NextId();
    p->effectSet = record.effectSets[0].get();
    // The list takes ownership here; p is empty afterwards and must not be used.
    ArmsList::GetInstance()->Add(std::move(p));
}

void BeroltAction::MoveAim(const CharaStatus& s, uint16_t input)
{
    const bool hover = Hovering();
    float dx = 0.0f, dz = 0.0f;
    if ((input & kInputUp) != 0) dz = hover ? -1.5f : -1.0f;
    if ((input & kInputDown) != 0) dz = hover ? 1.5f : 1.0f;
    if ((input & kInputLeft) != 0) dx = hover ? -3.0f : -2.0f;
    if ((input & kInputRight) != 0) dx = hover ? 3.0f : 2.0f;
    StageMoveQuery q;
    // The aim point is moved against the walls at 120 units above her own y, the same height used
    // for its starting point and the side pillars.
    q.Set(ScratchFloat(kAimX), s.y - 120.0f, ScratchFloat(kAimZ), dx, 0.0f, dz);
    CharaWorld::Get().HitWalls(q);
    SetScratchFloat(kAimX, q.x + q.vx);
    SetScratchFloat(kAimZ, q.z + q.vz);
}

void BeroltAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus s;
    const bool hover = Hovering();
    CharaWorld& w = CharaWorld::Get();
    if (newState != -1) {
        // The run's speed is taken before BeginSpecial, which is called here without
        // kEntryKeepVelocity, and is put back afterwards so that a running start can slide on.
        const RunStart run = TakeRunStart(record);
        BeginSpecial(record, s, newState, hover ? 50 : 46);
        if (hover) s.superArmour = 1;
        SetVelocity(run.vx, 0.0f, run.vz);
        scratch[kRunStop] = run.k;
        scratch[kDropCounter] = 0;
        StageMoveQuery q;
        // The aim starts 64 units in front of her, or nearer if HitWalls shortens the step.
        q.Set(s.x, s.y - 120.0f, s.z, MoveKit::Forward(s, 64.0f), 0.0f, 0.0f);
        w.HitWalls(q);
        SetScratchFloat(kAimX, s.x + q.vx);
        SetScratchFloat(kAimZ, s.z + q.vz);
    } else {
        BeginSpecial(record, s, newState, 0);
    }
    // The counter is 0 while aiming and is set to 1 by the drop; from then on it rises by one a
    // frame. The side pillars follow 11 frames after the drop, at 12, and the state ends 42 frames
    // after it, at 43.
    if (scratch[kDropCounter] != 0) scratch[kDropCounter]++;
    const int32_t counter = scratch[kDropCounter];
    if (counter >= 43) {
        record.SetStatus(s);
        if (hover)
            StateSpecial60(record, 60, nullptr);
        else
            StateStand(record, kStateStand);
        return;
    }
    const uint16_t input = record.inputHistory[0];
    // Read before MoveAim runs, so the pillar falls on the point last shown. After the drop
    // MoveAim is no longer called, and the side pillars still find the same centre.
    const float aimX = ScratchFloat(kAimX), aimZ = ScratchFloat(kAimZ);
    // Holding B keeps the aim open; a short tap drops the pillar at frame 13 at the earliest.
    if ((input & kInputB) == 0 && counter == 0 && s.stateFrame > 12) {
        s.motion = hover ? 51 : 47;
        s.motionTimer = 0;
        scratch[kDropCounter] = 1;
        PlaySE(3);
        DropPillar(record, s, aimX, aimZ, -19, 22, 44.0f);
    }
    if (scratch[kDropCounter] == 12 && hover) {
        for (int k = 0; k < 4; ++k) {
            // The angles 135, 225, 315 and 45 degrees put the side pillars about 49.5 units to the
            // side and 19.8 in depth from the centre. One whose way from the centre meets a wall
            // is left out; the others do half the damage of the main pillar.
            const float a = static_cast<float>(135 + 90 * k) * kDegree;
            const float dx = std::sin(a) * 70.0f, dz = std::cos(a) * 28.0f;
            StageMoveQuery q;
            q.Set(aimX, s.y - 120.0f, aimZ, dx, 0.0f, dz);
            if (w.HitWalls(q)) continue;
            DropPillar(record, s, aimX + dx, aimZ + dz, -17, 20, 22.0f);
        }
    }
    // Read from scratch again, not from counter, since the drop may have happened on this very
    // frame.
    const bool aiming = scratch[kDropCounter] == 0;
    if (aiming) MoveAim(s, input);
    // Only the ground form slides, and a larger kRunStop shortens it: 0 allows frames below 10, 4
    // allows frames below 6. If SpecialGroundMove returns false, s is not written back.
    if (!hover && s.stateFrame < 10 - scratch[kRunStop]) {
        if (!SpecialGroundMove(record, s, Vx(), Vz(), true)) return;
    }
    if (aiming) {
        const float ax = ScratchFloat(kAimX), az = ScratchFloat(kAimZ);
        StageMoveQuery right, left;
        right.SetDownRay(ax + 6.0f, s.y - 120.0f, az);
        left.SetDownRay(ax - 6.0f, s.y - 120.0f, az);
        // The flat dark mark is left out only when IsOnFloor returns true for both rays, 6 units
        // to the right and left of the aim.
        if (!w.IsOnFloor(right) || !w.IsOnFloor(left)) {
            CharaEffectSpec e;
            e.sheets = record.effectSets[0].get();
            e.sheetCount = 1;
            e.animIndex = 1;
            e.latePass = 1;
            e.x = ax - 0.5f;
            e.y = 0.0f;
            e.z = az - 7.0f;
            e.life = 1;
            e.fadeStart = 0;
            e.scaleX = 0.76f;
            e.scaleY = 0.35f;
            e.colour = 0xC8000000u;
            e.blend = 1;
            w.AddEffect(e);
        }
        // The cast gives null for a player of another kind or for none, and then nothing is
        // written. targetPoint[1] is left as it is.
        if (auto* cpu = dynamic_cast<CPUClass*>(record.cpuPlayer.get())) {  // a computer player steers for it
            cpu->targetPoint[0] = ax;
            cpu->targetPoint[2] = az;
        }
    }
    if (hover) AddHalo(record, s);
    record.SetStatus(s);
}

// ---- Drawing ----

bool BeroltAction::DrawBody(CharaData& record, CharaCamera camera)
{
    const CharaStatus& s = record.status;
    // The pillars belong to the summoning and to the end of the hover mode. Each path returns
    // false, whether they were drawn or not.
    if (s.state != 59 && s.state != 61) return false;
    const int f = s.stateFrame;
    int alpha = 0;
    float d = -50.0f;
    if (s.state == 59) {
        if (f < 30) return false;
        alpha = std::min(25 * f, 255);
        // The distance runs from 10 at frame 30 to 0 at frame 40, so the pillars slide into place:
        // the first begins 60 units left and 120 above its final spot. Negative values, also in
        // 61, mean no offset.
        d = static_cast<float>(40 - f);
    } else {
        // Fades out by 42 a frame: 255 at frame 0, 3 at frame 6, and 0 from frame 7.
        alpha = std::max(255 - 42 * f, 0);
    }
    const TexData* pair = s.facing != 0 ? record.GetSpriteSet2() : record.GetSpriteSet();
    if (pair == nullptr || pair[0].texture == nullptr) {
        MoveKit::ReportMissingSheet(record.param.charaId, 0);
        return false;
    }
    struct Pillar {
        float srcRight, srcLeft, w, baseX, offX, offY;
    };
    static const Pillar kPillars[4] = {{823, 827, 45, -22.5f, -6, -12},
                                       {868, 872, 45, 22.5f, 6, -12},
                                       {929, 933, 52, -26.0f, -15, -3},
                                       {987, 991, 52, 26.0f, 15, -3}};
    const float px = s.facing != 0 ? s.x - 2.0f : s.x + 2.0f;
    RenderClass* r = RenderClass::GetInstance();
    for (const Pillar& p : kPillars) {
        SpriteDesc desc;
        desc.x = s.facing != 0 ? p.srcRight : p.srcLeft;
        desc.y = 180.0f;
        desc.w = p.w;
        desc.h = 90.0f;
        desc.texWidth = pair[0].width;
        desc.texHeight = pair[0].height;
        desc.colour = static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu;
        float sx = px + p.baseX - camera[0] + 8.0f;
        // Depth is added to height, so a body with a larger z is drawn lower on the screen.
        float sy = s.y + s.z - camera[1] + 25.0f;
        if (d > 0.0f) {
            sx += p.offX * d;
            sy += p.offY * d;
        }
        r->DrawSprite(&desc, pair[0].texture, sx, sy, s.z - 1.0f, nullptr, 5);
    }
    return false;
}

int BeroltAction::DrawGauge(CharaData& record, CharaCamera /*camera*/, int index)
{
    // While hovering, PostAction holds the gauge at 0, so the bar shows the remaining hover time
    // instead.
    if (!Hovering()) {
        MoveKit::DrawGaugeCells(record, index, std::min<int16_t>(record.status.gauge, MoveKit::kGaugeFull), 10, 11,
                                12);
        return 0;
    }
    const TexData* sheet = MoveKit::GaugeSheet(record);
    if (sheet == nullptr) return 0;
    const TexData& tex = *sheet;
    RenderClass* r = RenderClass::GetInstance();
    const float x0 = static_cast<float>(index * 209);
    MoveKit::DrawGaugeFrame(tex, index, 10);
    SpriteDesc fill = SpriteDesc::FromCell(tex, 11);
    // Cutting the cell's width shortens the bar from its right end: with half of kHoverFrames
    // left, half of the cell is drawn.
    fill.w = fill.w * static_cast<float>(hoverTimer) / static_cast<float>(kHoverFrames);
    r->DrawSprite(&fill, tex.texture, x0 + 89.0f, 397.0f, 1000.0f, nullptr, 0);
    return 0;
}
