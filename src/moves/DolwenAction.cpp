// Character 1: the punch and charged beam of attack A with its sprites, the broom landing command and spin.
#include "moves/DolwenAction.h"

#include <algorithm>
#include <cmath>

#include "arms/ArmsDataClass.h"
#include "chara/AttackList.h"
#include "chara/CharaWorld.h"
#include "platform/SoundManager.h"

namespace {

// Runs a chargeable attack A that ends as a punch or a beam, and an airborne broom spin started on
// landing. While A is held the phase word stays 0; letting go turns the charge time into a beam
// level kept in that word, or hands over to the punch when it was short. From then on the frame
// count restarts and drives hits, sounds and sprites. The spin keeps its hit budget, hits made and
// waiting presses in scratch words, so tapping A prolongs it. Both moves work on a local status,
// written back unless a helper has ended the move.
void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

constexpr uint16_t kBroomKind = 1;

}  // namespace

bool DolwenAction::HitFrame(int level, int f)
{
    // Level 5 hits on frames 10, 15 and so on to 80, 15 hits in all; lower levels hit on 7, 12, 17
    // and on up to their finish frame.
    if (level == 5) return f >= 10 && f <= 80 && f % 5 == 0;
    return f >= 7 && f <= FinishFrame(level) && (f - 7) % 5 == 0;
}

// ---- Attack A ----

void DolwenAction::StateAttackA(CharaData& record, int newState)
{
    CharaStatus status;
    if (!BeginChargedAttack(record, status, newState, 44, true)) return;
    if (status.stateFrame >= 4) noJump = 1;
    float m[3];
    ChargedMotion(status, m);
    StageMoveQuery query;
    if (!ChargedMove(record, status, m, query)) return;
    if (scratch[kWordCharge] == 1) {
        // The two helpers answer in opposite senses: Beam returns true when the move has ended,
        // ChargedPunch returns false. In both cases the local status must not be written back.
        if (Beam(status, record)) return;
    } else if (!ChargedPunch(record, status)) {
        return;
    }
    AddMove(status, query);
    // Read again after Beam, which sets the count to 0 on release, so no sparkle appears on that
    // frame.
    const int f = status.stateFrame;
    if (scratch[kWordPhase] == 0 && (f == 40 || f == 87 || f == 134 || f == 181)) {
        ChargeSparkle(record, status);
        PlaySE(30);
    }
    record.SetStatus(status);
}

void DolwenAction::ChargeSparkle(const CharaData& record, const CharaStatus& status)
{
    GrowingSprite(record, 1, status.facing != 0 ? 1 : 0, status.x + MoveKit::Forward(status, -21.0f), status.y - 38.0f,
                  status.z + 3.0f, 25, 10, 0.02f, 0.02f);
}

// Handles one frame of charging, release or firing. It returns true just when it has put her back
// into standing, which tells the caller to drop its status copy.
bool DolwenAction::Beam(CharaStatus& status, CharaData& record)
{
    const int f = status.stateFrame;
    const uint16_t input = record.inputHistory[0];
    int level = scratch[kWordPhase];
    if (level == 0) {
        if ((input & kInputA) != 0 && f < kChargeEnd) {
            // She can turn while charging; with both directions held, right wins as it is tested
            // last.
            if ((input & kInputLeft) != 0) SetFacing(status, 0);
            if ((input & kInputRight) != 0) SetFacing(status, 1);
            return false;
        }
        status.motion = 45;
        if (f < 40) {
            // Too short a charge: clearing this word sends the following frames to ChargedPunch.
            // On the ground, from frame 10 on, the carried speed is stopped as well.
            scratch[kWordCharge] = 0;
            if (status.airborne == 0 && f >= 10) {
                SetScratchFloat(10, 0.0f);
                SetScratchFloat(11, 0.0f);
            }
            status.motion = 6;
        } else {
            // The charge time picks the level: frame 40 to 86 gives 2, frame 87 to 133 gives 3.
            // The value is never 0, so the charging branch is not entered again.
            scratch[kWordPhase] = f < 87 ? 2 : (f < 134 ? 3 : (f < 180 ? 4 : 5));
        }
        status.stateFrame = 0;
        status.motionTimer = 0;
        return false;
    }
    if (f > EndFrame(level)) return false;  // an airborne beam is over: the fall goes on to the landing
    const bool hit = HitFrame(level, f);
    if (hit) {
        BeamHit(record, status, level, f == FinishFrame(level));
        if (level != 5) PlaySE(28);
    }
    if (level == 5 && f == 6) PlaySE(29);
    if (f >= 4) BeamLook(record, status, level, hit);
    if (f == EndFrame(level)) {
        if (status.airborne == 0) {
            StateStand(record, kStateStand);
            return true;
        }
        // In the air there is no standing to go back to, so this flag is set and the fall
        // continues.
        scratch[kWordLand] = 1;
    }
    return false;
}

// Posts one hit of the beam under the id stored for the move. The level must be 2 to 5, since it
// indexes the damage table less 2. Higher levels do less per hit but reach over a larger box:
// level 2 spans 32 to 50 up and 16 to either side in depth, level 4 reaches 70 up and 24 in depth.
void DolwenAction::BeamHit(const CharaData& record, const CharaStatus& status, int level, bool finishing)
{
    static constexpr float kDamage[4] = {32.0f, 19.0f, 16.0f, 13.0f};
    MoveKit::MoveAttack b;
    b.id = scratch[kWordId];
    b.fixedDamage = kDamage[level - 2];
    b.fixedStun = 6.0f;
    b.hitRule = 1;
    b.victimDefenceMode = 3;
    b.effectKind = 1;
    b.flyingKind = 1;
    b.x1 = 15.0f;
    b.x2 = 1000.0f;
    if (level == 5) {
        b.knockBackX = 1.5f;
        b.knockBackY = -1.5f;
        b.y1 = -120.0f;
        b.y2 = 0.0f;
        b.z1 = -32.0f;
        b.z2 = 32.0f;
    } else {
        b.knockBackX = 1.2f;
        b.knockBackY = finishing ? -4.6f : -2.8f;
        b.y1 = -(30.0f + 10.0f * static_cast<float>(level));
        b.y2 = -32.0f;
        b.z1 = -(16.0f + 4.0f * static_cast<float>(level - 2));
        b.z2 = -b.z1;
    }
    if (finishing) {
        b.flyingKind = 3;
        b.launch = 1;
    }
    AttackData* a = PostAttack(record, status, b);
    a->counterProof = 1;
}

void DolwenAction::BeamLook(const CharaData& record, const CharaStatus& status, int level, bool hitNow)
{
    CharaWorld& w = CharaWorld::Get();
    const int f = status.stateFrame;
    const float dir = status.facing != 0 ? 1.0f : -1.0f;
    StageMoveQuery probe;
    probe.Set(status.x, status.y, status.z, 1000.0f * dir, 0.0f, 0.0f);
    probe.fullHeight = 1;
    w.HitWalls(probe);
    const float L = probe.vx;
    // An unobstructed probe keeps exactly the 1000 it was given, so comparing floats for equality
    // works here.
    const bool cut = L != 1000.0f && L != -1000.0f;

    // Brightness rises by 64 a frame, from 64 on frame 4 to full on frame 7. The fade then
    // replaces it, starting from 255: level 2 begins on frame 12 and loses 20 a frame, level 5
    // begins on frame 77 and loses 32.
    int a = std::min(255, 64 * (f - 3));
    if (level < 5 && f >= 10 * level - 8) a = std::max(0, (10 * level - f) * 20 + 95);
    if (level == 5 && f >= 77) a = std::max(0, 2719 - 32 * f);
    // The strips overlap, so each gets a share of the brightness: five at 0.2 or three at 0.333
    // add up to about one full beam.
    const int grey = static_cast<int>(static_cast<float>(a) * (level == 5 ? 0.2f : 0.333f));
    const uint32_t stripColour = 0xFF000000u | static_cast<uint32_t>(grey) * 0x010101u;
    const uint32_t flashColour = 0xFF000000u | static_cast<uint32_t>(a) * 0x010101u;

    auto sprite = [&](int16_t anim, float x, float y, float z, float scale, uint32_t colour, uint32_t flags) {
        CharaEffectSpec e;
        e.sheets = record.effectSets[0].get();
        e.sheetCount = 1;
        e.animIndex = anim;
        e.mirror = status.facing;
        e.x = x;
        e.y = y;
        e.z = z;
        e.life = 1;
        e.fadeStart = 2;
        e.scaleX = scale;
        e.scaleY = scale;
        e.colour = colour;
        e.drawFlags = flags;
        return e;
    };
    const bool top = level == 5;
    const float s = top ? 1.0f : 0.3f + 0.15f * static_cast<float>(level - 2);
    const int strips = top ? 5 : 3;
    const float q = static_cast<float>(level - 2);
    for (int k = 0; k < strips; ++k) {
        const float fk = static_cast<float>(k);
        // Each further strip lies lower and further back, which gives the beam depth: at level 5
        // they go from 70 up and 32 in front to 38 up and 0.
        const float sy = top ? status.y - 70.0f + 8.0f * fk : status.y - (54.0f + 4.0f * q) + (10.0f + 2.0f * q) * fk;
        const float sz = top ? status.z + 32.0f - 8.0f * fk : status.z + (16.0f + 4.0f * q) - (10.0f + 2.0f * q) * fk;
        const float muzzleX = top ? status.x + dir * 52.0f - 75.0f : status.x + dir * 73.0f * s - 75.0f * s;
        w.AddEffect(sprite(2, muzzleX, sy, sz, s, stripColour, 2));
        const float beamX = top ? status.x + dir * 226.0f - 99.0f : status.x + dir * 247.0f * s - 99.0f * s;
        CharaEffectSpec beam = sprite(3, beamX, sy, sz, s, stripColour, top ? 2u : 3u);
        const float d = std::fabs(beamX - status.x);
        // The middle piece is stretched over the distance to the wall less the part before its own
        // start, so it ends by the end piece drawn below.
        beam.stretchX = top ? std::fabs(L) - d + 48.0f - 28.0f : 16.0f + std::fabs(L) - d - 28.0f * s;
        w.AddEffect(beam);
        if (cut) {
            const float endX = top ? status.x + L + dir * 48.0f - 28.0f : status.x + L + dir * 16.0f - 28.0f * s;
            w.AddEffect(sprite(4, endX, sy, sz, s, stripColour, 2));
        }
    }
    // The flash and ring belong to the point of impact, so a beam that meets no wall has neither.
    if (!cut) return;
    const float fx = status.x + L + dir * (top ? 24.0f : 8.0f);
    CharaEffectSpec flash = sprite(0, fx, status.y - 53.0f, status.z + 17.0f, 1.0f, flashColour, 3);
    flash.transformOrder = 1;
    flash.scaleX = top ? 0.6f : 0.6f * s;
    flash.scaleY = top ? 1.6667f : 1.66f * s;
    flash.pivotX = 79.0f;
    flash.pivotY = 79.0f;
    flash.angle = static_cast<float>(25 * f) * 0.017453292f;
    w.AddEffect(flash);
    if (!hitNow) return;
    // Unlike the one-frame sprites, a ring lives 20 frames, so it is added on hit frames alone;
    // rings from successive hits overlap.
    CharaEffectSpec ring = sprite(1, fx, status.y - 53.0f, status.z + 17.0f, 0.0f, flashColour, 3);
    ring.life = 20;
    ring.fadeStart = 10;
    ring.scaleStepX = top ? 0.06f : 0.06f * s;
    ring.scaleStepY = top ? 0.16667f : 0.166f * s;
    ring.pivotX = 80.0f;
    ring.pivotY = 80.0f;
    w.AddEffect(ring);
}

// ---- The broom spin ----

int DolwenAction::CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history)
{
    // The null test has to come before the kind is read. Without a broom in hand the landing goes
    // on as usual.
    if (!MoveKit::IsMainBody(status) || record.heldArms == nullptr || record.heldArms->kind != kBroomKind) return -1;
    if (status.carried != -1 || status.attackLock > 0) return -1;
    return PressedRecently(history, kInputA) ? 62 : -1;
}

void DolwenAction::StateSpecial62(CharaData& record, int newState)
{
    CharaStatus status;
    if (BeginSpecial(record, status, newState, 46, kEntryAirborne)) {
        SetVelocity(MoveKit::Forward(status, 0.5f), -3.8f, 0.0f);
        scratch[0] = MoveKit::NewAttackId();
        // Word 1 is the number of hits allowed, word 2 those made, word 3 is set once the last is
        // posted, word 4 holds presses not yet used.
        scratch[1] = 3;
        status.defenceMode = 1;
    }
    const int f = status.stateFrame;
    const uint16_t* history = record.inputHistory.data();
    // A counts only on the frame it goes down, so holding it adds nothing.
    if (f >= 2 && (history[0] & kInputA) != 0 && (history[1] & kInputA) == 0) scratch[4] += 1;
    while (scratch[4] >= 1 && scratch[3] == 0) {
        // Each press buys two more hits, up to 15. The cap also protects the interval below: 20
        // hits would bring its divisor to zero. Presses beyond the cap are still used up, so the
        // loop ends.
        scratch[1] = std::min(scratch[1] + 2, 15);
        scratch[4] -= 1;
    }
    if (scratch[3] == 0 && status.motionTimer >= 30) {
        status.motionTimer = 0;
    } else {
        // The animation speeds up by 0.2 a frame for each hit made, with the fraction carried in
        // word 12: after three hits, 0.6 adds nothing at first, then 1.2 adds 1 and keeps 0.2.
        const float t = static_cast<float>(scratch[2]) * 0.2f + ScratchFloat(12);
        const float whole = std::floor(t);
        status.motionTimer = static_cast<uint16_t>(status.motionTimer + static_cast<int>(whole));
        SetScratchFloat(12, t - whole);
    }
    SetScratchFloat(11, GetFallSpeed(-1, Vy(), 0));
    // While spinning, part of the fall is taken back, so she hangs in the air longer; after the
    // last hit she falls at the normal rate.
    if (scratch[3] == 0) SetScratchFloat(11, Vy() - 0.15f);
    if (f == 15) status.defenceMode = 0;
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, Vx(), Vy(), 0.0f);
    query.fullHeight = 1;
    if (CharaWorld::Get().HitWalls(query) && query.vx != Vx()) {
        // A shortened x move means a wall: she bounces back at three quarters of her speed, 0.5
        // becoming -0.375.
        SetScratchFloat(10, Vx() * -0.75f);
        BumpWall(status, 1, 1, 1);
    }
    if (!LandOrMove(record, status, query)) return;
    // The interval shrinks by a frame for every four hits: with enough presses they fall on frames
    // 1, 6, 11, 16, then 17, 21, 25, 29, then 31.
    const int h = scratch[2] / 4;
    // A spin that lost its broom in the air makes no more hits; the frame goes on as any other.
    if (f >= 1 && (f - 1) % (5 - h) == 0 && scratch[1] > scratch[2] && record.heldArms != nullptr) {
        MoveKit::MoveAttack s;
        s.id = scratch[0];
        s.fixedDamage = 7.0f;
        s.fixedStun = 5.0f;
        s.launch = 1;
        s.hitRule = 1;
        s.victimDefenceMode = 3;
        s.x1 = -12.0f;
        s.x2 = 39.0f;
        s.y1 = -75.0f;
        s.y2 = -32.0f;
        s.effectKind = 1;
        s.knockBackX = 0.2f;
        s.knockBackY = static_cast<float>(scratch[2]) * 0.4f - 5.5f;
        // The last allowed hit throws harder and closes the spin to further presses. Untouched,
        // that is the third, on frame 11, with a y speed of -9.6 against -4.7 if it were an
        // ordinary hit.
        if (scratch[1] - 1 == scratch[2]) {
            s.flyingKind = 3;
            s.knockBackY = static_cast<float>(scratch[2]) * 0.2f - 10.0f;
            scratch[3] = 1;
        }
        PostAttack(record, status, s);
        if (f == 1) PlaySE(28);
        scratch[2] += 1;
    }
    record.SetStatus(status);
    // This works from the record, so it has to follow SetStatus to see the new position.
    UpdateAttachments(record);
}
