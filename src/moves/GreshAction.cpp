// Character 40's moves: gauge gain from hits, the rebirth with its flames, sparks, glows and pushes,
// the jumping fire throw with its trail and burning rock, the burning dash with its strike, blasts,
// flames and jets, and the two-level gauge.
#include "moves/GreshAction.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "arms/Ashspire.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/RenderClass.h"
#include "platform/SoundManager.h"

namespace {

// Turns the hits she takes into a gauge, spends it on a return from knock-out, and runs two fire
// moves. A state method gets a new state on entry and -1 on later frames; it works on a
// CharaStatus copy, which must go back through SetStatus before another state reads the record.
// Progress between frames lives in the scratch words, whose numbers are shared between the moves,
// so an entry has to fill its words before the frame code reads them. Attacks, effects and the
// rock are built here and handed to the world's lists.
constexpr float kDegree = 0.01745328f;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

// Gives 0 to mod - 1. Callers take one draw a statement, which fixes the order of the draws;
// inside a single expression C++ may evaluate them in either order.
int Draw(int mod) { return GameRandom::Next() % mod; }

// An effect of her first sheet at a point, mirrored by her facing, without sound.
CharaEffectSpec Sheet(const CharaData& record, const CharaStatus& s, int16_t anim, float x, float y, float z)
{
    // Fields not set here keep the defaults of CharaEffectSpec, so a caller sets just what
    // differs, such as life, speed and scale.
    CharaEffectSpec e;
    e.sheets = record.effectSets[0].get();
    e.sheetCount = 1;
    e.animIndex = anim;
    e.mirror = s.facing;
    e.x = x;
    e.y = y;
    e.z = z;
    return e;
}

// The frame at which fading starts, 35% into the life and cut to a whole number: a life of 16
// gives 5, and 31 gives 10.
int16_t FadeFrom(int16_t life) { return static_cast<int16_t>(static_cast<float>(life) * 0.35f); }

// 1 for a facing other than 0 and -1 for 0; multiplying by it turns a forward distance into a
// signed x.
float Dir(const CharaStatus& s) { return s.facing != 0 ? 1.0f : -1.0f; }

}  // namespace

// Two points for each unit above 31, up to 63.5: a gauge of 32 gives 2, 48 gives 34, and 63 or 64
// gives 63.5. At 31 or less the result is 0 or negative, which RefillRate covers with its floor.
float GreshAction::RebirthVitality(int g) { return std::min(2.0f * static_cast<float>(g - 31), 63.5f); }

// The drain takes one unit every second frame, so a gauge of g lasts 2g frames and the total is
// divided by that. A gauge of 32 gives 2 / 64 = 1/32 a frame, and 64 gives 63.5 / 128, about
// 0.496.
float GreshAction::RefillRate(int g)
{
    // Returns early to keep the division below from meeting a gauge of 0.
    if (g <= 0) return 1.0f / 64.0f;
    return std::max(RebirthVitality(g) / (2.0f * static_cast<float>(g)), 1.0f / 64.0f);
}

// Heights are negative above 0 and a negative speed rises, so a higher start throws the rock up
// faster: 0 gives -1.3, -40 gives -3.3, and from -54 upwards the limit of -4 holds.
float GreshAction::ThrowSpeed(float y0) { return std::max(0.05f * y0 - 1.3f, -4.0f); }

// ---- Gauge gain from the hits she takes ----

void GreshAction::GainGauge(CharaData& record, int amount, const AttackData* attack)
{
    CharaStatus s;
    record.GetStatus(s);
    if (specialMode != 0 || attack == nullptr) return;
    // Just the first hit of a run counts, standing and downed hits taken together. A hit without
    // damage, or one taken while noCount is running, adds nothing.
    if (s.hitsTaken + s.downHits != 1 || !(attack->damage > 0.0f) || s.noCount > 0) return;
    int g = s.gauge + amount;
    const bool attackingNow = s.attacking != 0 || fumbleTime > 0;
    // Two more when the hit catches her attacking or while fumbleTime is running, unless it is a
    // shot or marked counterProof. The blasts of her own dash carry that mark.
    if (attackingNow && attack->shotFlag == 0 && attack->counterProof == 0) g += 2;
    // The sum is held at the maximum: 62 + 4 + 2 = 68 is stored as 64.
    s.gauge = static_cast<int16_t>(std::min(g, static_cast<int>(kGaugeMax)));
    record.SetStatus(s);
}

void GreshAction::StateHitStun(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    if (newState != -1) GainGauge(record, 2, attack);
    MoveSetAction::StateHitStun(record, records, newState, attack);
}

void GreshAction::StateHitStun2(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    if (newState != -1) GainGauge(record, 3, attack);
    MoveSetAction::StateHitStun2(record, records, newState, attack);
}

void GreshAction::StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    if (newState != -1) GainGauge(record, 4, attack);
    MoveSetAction::StateBlownAway(record, records, newState, attack);
}

// ---- The rebirth (65 -> 58) ----

void GreshAction::StateSpecial65(CharaData& record, int newState)
{
    if (newState != -1 && MoveKit::IsMainBody(record.status) && record.status.gauge >= MoveKit::kGaugeFull) {
        StateSpecial58(record, 58, nullptr);
        return;
    }
    MoveSetAction::StateSpecial65(record, newState);
}

void GreshAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus s;
    if (newState != -1) {
        // The motion is read before the state changes and passed back in, so she keeps her
        // knocked-out pose while phase 0 fades her.
        const int16_t motion = record.status.motion;
        BeginSpecial(record, s, newState, motion, kEntryNoCounterHit);
        s.vitality = 0.0f;
        s.airborne = 0;
        s.stun = 0;
        s.defenceMode = 4;
        // A count of -1 is lifted to 0; other values stay as they are.
        if (s.recoverCount == -1) s.recoverCount = 0;
        scratch[kPhase] = 0;
        // The rate has to be fixed now, from the full gauge: phase 1 drains the gauge, and a rate
        // worked out later would no longer match the total.
        SetScratchFloat(kRate, RefillRate(s.gauge));
        specialMode = 1;
        noJump = 1;
    } else {
        BeginSpecial(record, s, newState, 0);
    }
    Rebirth(record, s);
}

// Runs three phases: fading out, refilling while the gauge drains, and rising with pushes. A phase
// that ends sets stateFrame to 0 and falls through, so the next one runs its frame 0 in the same
// call.
void GreshAction::Rebirth(CharaData& record, CharaStatus& s)
{
    CharaWorld& w = CharaWorld::Get();
    const int16_t f = s.stateFrame;
    if (scratch[kPhase] == 0) {
        // Alpha drops by 10 a frame, from 255 at frame 0 to 65 at frame 19, where full colour
        // returns; the lower limit keeps it from wrapping in the unsigned shift.
        const int a = std::max(255 - 10 * f, 0);
        s.colour = static_cast<uint32_t>(a) << 24 | 0x00FFFFFFu;
        if (f == 9) w.SetEffect(2, s.x, s.y - 30.0f, s.z + 20.0f, s.facing, -1, 0, 0);
        if (f == 19) {
            s.motion = 47;
            s.motionTimer = 0;
            s.stateFrame = 0;
            s.colour = 0xFFFFFFFFu;
            scratch[kPhase] = 1;
            // The copy is stored first because ClearDamageGauge works on the record, and read
            // again afterwards so that the SetStatus at the end does not undo what it changed.
            record.SetStatus(s);
            record.ClearDamageGauge();
            record.GetStatus(s);
        }
    }
    if (scratch[kPhase] == 1) {
        const int16_t f1 = s.stateFrame;
        if (f1 == 9) {
            CharaEffectSpec c;
            c.animIndex = 2;
            c.mirror = s.facing;
            c.x = s.x;
            c.y = s.y;
            c.z = s.z;
            c.life = 15;
            // Shrinks by 0.5 a frame from 8, down to 0.5 at the end of its 15 frames.
            c.scaleX = 8.0f;
            c.scaleY = 8.0f;
            c.scaleStepX = -0.5f;
            c.scaleStepY = -0.5f;
            w.AddEffect(c);
            PlaySE(26);
        }
        if (f1 == 19) {
            s.motion = 48;
            s.motionTimer = 0;
        }
        // Vitality grows on each frame but the gauge drops on even ones only. With a gauge of 32,
        // frames 21 to 84 make 64 steps of 1/32, so she regains 2 as the gauge reaches 0.
        if (f1 >= 21) {
            s.vitality += ScratchFloat(kRate);
            if (f1 % 2 == 0) s.gauge = static_cast<int16_t>(s.gauge - 1);
            RebirthFlames(record, s);
        }
        // An empty gauge ends the refill, whatever the frame count. Each entry of stats goes up by
        // one here, once a rebirth, because the phase changes in the same block.
        if (f1 >= 20 && s.gauge <= 0) {
            s.gauge = 0;
            for (uint16_t& st : s.stats) st = static_cast<uint16_t>(st + 1);
            s.motion = 49;
            s.airborne = 1;
            s.stateFrame = 0;
            s.motionTimer = 0;
            scratch[kPhase] = 2;
        }
    }
    if (scratch[kPhase] == 2) {
        // The status is stored before StateAir10 takes over the record and read back after it, so
        // that the defence mode can be changed without losing what that state set. The return
        // skips this phase's effects.
        if (s.stateFrame >= 61) {
            SetVelocity(0.0f, 0.0f, 0.0f);
            record.SetStatus(s);
            StateAir10(record, kStateAir);
            record.GetStatus(s);
            s.defenceMode = 1;
            record.SetStatus(s);
            return;
        }
        const int16_t g = s.stateFrame;
        // Frames 0 to 19 lift her by 20 x 0.5 = 10.
        if (g <= 19) s.y -= 0.5f;
        if (g <= 10) {
            // Six flames a frame start on a circle of radius 80 around her middle and fly inwards
            // at 5. Over 16 frames they cover 80 and shrink from 1.6 to 0, so they vanish at the
            // centre.
            for (int k = 0; k < 6; ++k) {
                const float a = static_cast<float>(Draw(360)) * kDegree;
                CharaEffectSpec e = Sheet(record, s, 0, s.x + 80.0f * std::sin(a), s.y - 37.0f + 80.0f * std::cos(a),
                                          s.z + 4.0f);
                e.vx = -5.0f * std::sin(a);
                e.vy = -5.0f * std::cos(a);
                e.life = 16;
                e.fadeIn = 4;
                e.fadeInPeak = 128;
                e.scaleX = 1.6f;
                e.scaleY = 1.6f;
                e.scaleStepX = -0.1f;
                e.scaleStepY = -0.1f;
                e.colour = 0xFF808080u;
                w.AddEffect(e);
            }
        }
        if (g == 20) {
            CharaEffectSpec e = Sheet(record, s, 8, s.x, s.y - 33.0f, s.z - 4.0f);
            e.life = 60;
            e.fadeStart = 30;
            e.fadeIn = 6;
            e.fadeInPeak = 255;
            e.fadeFromGrey = 255;
            e.scaleStepX = 0.01f;
            e.scaleStepY = 0.01f;
            w.AddEffect(e);
            PlaySE(32);
        }
        // Frames 20, 24 and so on to 60 give eleven rings, each with its own push. A ring grows
        // from 0.1 towards 2.8 over 18 frames.
        if (g >= 20 && g <= 60 && (g - 20) % 4 == 0) {
            CharaEffectSpec e = Sheet(record, s, 2, s.x, s.y - 33.0f, s.z - 4.0f);
            e.life = 18;
            e.fadeStart = 8;
            e.scaleX = 0.1f;
            e.scaleY = 0.1f;
            e.scaleStepX = 0.15f;
            e.scaleStepY = 0.15f;
            e.colour = 0xFFC6C6C6u;
            e.fadeFromGrey = 198;
            w.AddEffect(e);
            // The push: no damage and no id, so it may move the same body every time.
            MoveKit::MoveAttack p;
            p.id = 0;
            p.fixedDamage = 0.0f;
            p.fixedStun = 0.0f;
            p.x1 = -120.0f;
            p.x2 = 120.0f;
            p.y1 = -140.0f;
            p.y2 = 20.0f;
            p.launch = 1;
            p.effectKind = 0;
            p.knockBackX = 1.0f;
            p.knockBackY = -3.0f;
            // The flags are set on the finished attack before it goes to the list; pushFromCentre
            // goes with a box that reaches 120 to either side of her.
            AttackData* a = MoveKit::MakeAttack(*this, record, s, p);
            a->noImmediateDamage = 1;
            a->pushFromCentre = 1;
            AttackList::GetInstance()->Add(a);
        }
    }
    record.SetStatus(s);
}

void GreshAction::RebirthFlames(const CharaData& record, const CharaStatus& s)
{
    CharaWorld& w = CharaWorld::Get();
    for (int k = 0; k < 3; ++k) {
        // Two flames of animation 0 and one of animation 1 a frame; the kind also picks the speed
        // range below.
        const int16_t anim = k < 2 ? 0 : 1;
        const int rx = Draw(30);
        const int rz = Draw(16);
        CharaEffectSpec e = Sheet(record, s, anim, s.x + 15.0f - static_cast<float>(rx), s.y - 14.0f,
                                  s.z + 4.0f + static_cast<float>(8 - rz) * 0.32f);
        // Flames right of her go right and the others left, a flame exactly at her x included.
        // Animation 1 ranges from -1.0 to 2.9 along that direction, so some of those cross
        // inwards.
        const float away = e.x > s.x ? 1.0f : -1.0f;
        const int rv = anim == 0 ? Draw(20) : Draw(40);
        e.vx = anim == 0 ? away * static_cast<float>(rv) * 0.1f : away * (static_cast<float>(rv) * 0.1f - 1.0f);
        const int ra = Draw(10);
        // Acceleration against the flame's own speed, 4% to 4.9% of it a frame, so the sideways
        // motion dies down.
        e.ax = -(0.04f + static_cast<float>(ra) * 0.001f) * e.vx;
        const int ry = Draw(37);
        e.vy = static_cast<float>(37 - ry) * 0.1f - 5.0f;
        const int rl = Draw(16);
        e.life = static_cast<int16_t>(16 + rl);
        e.fadeStart = FadeFrom(e.life);
        const int rk = Draw(60);
        // One size factor from 0.70 to 1.29 scales start, growth and limit alike: from 0.45 of it
        // in steps of 0.15, a flame is at full size after four frames.
        const float k2 = 0.70f + static_cast<float>(rk) * 0.01f;
        e.scaleMaxX = k2;
        e.scaleMaxY = k2;
        e.scaleStepX = 0.15f * k2;
        e.scaleStepY = 0.15f * k2;
        e.scaleX = 0.45f * k2;
        e.scaleY = 0.45f * k2;
        e.colour = 0xFF808080u;
        e.fadeFromGrey = 128;
        w.AddEffect(e);
    }
}

// ---- The jumping fire throw (21) ----

void GreshAction::ThrowRock(CharaData& record, const CharaStatus& s)
{
    const float d = Dir(s);
    auto rock = std::make_unique<Ashspire>();
    rock->kind = BulletArmsClass::kProjectileKind;
    rock->bodyBox = {-18, -18, 18, 18};
    rock->strength = 2;
    rock->damage = 36.0f;
    rock->vx = 0.0f;
    // Uses the height saved when the move began, as she is already on the ground by now.
    rock->vy = ThrowSpeed(ScratchFloat(kStartY));
    rock->vz = 0.0f;
    rock->attackId = AttackList::GetInstance()->NextId();
    rock->attacking = 1;
    rock->moving = 1;
    rock->animation = 4;
    rock->facing = s.facing;
    rock->x = s.x + 15.0f * d;
    rock->y = s.y - 16.0f;
    rock->z = s.z;
    rock->transform.scaleX = 0.5f;
    rock->transform.scaleY = 0.5f;
    rock->transform.pivotX = 46.0f;
    rock->transform.pivotY = 46.0f;
    rock->transform.angle = static_cast<float>(Draw(360)) * kDegree;
    rock->owner = static_cast<uint16_t>(record.param.team);
    rock->owner2 = static_cast<uint16_t>(record.param.subBody);
    // A borrowed pointer: the record keeps the sheets, so they have to outlive the rock.
    rock->effectSet = record.effectSets[0].get();
    // Ownership passes to the list here, so rock is empty afterwards and every field has to be set
    // above.
    ArmsList::GetInstance()->Add(std::move(rock));
    CharaEffectSpec flash = Sheet(record, s, 2, s.x + 15.0f * d, s.y, s.z - 4.0f);
    flash.life = 18;
    flash.fadeStart = 9;
    flash.latePass = 1;
    flash.scaleX = 0.0f;
    flash.scaleY = 0.0f;
    // Grows to 1.8 by 0.576 over 18 frames, a flat ellipse with a height of 0.32 of its width,
    // like the dash's rings.
    flash.scaleStepX = 0.1f;
    flash.scaleStepY = 0.032f;
    CharaWorld::Get().AddEffect(flash);
    PlaySE(42);
}

// Falls with a trail of smoke and flame until she nears a floor, lands, throws the rock and then
// waits. The low flag splits the move: until it is set the animation is held, and after it
// stateFrame times the throw and the end.
void GreshAction::StateAirAttackA(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        MoveSetAction::StateAirAttackA(record, newState);
        return;
    }
    CharaStatus s;
    if (newState != -1) {
        // The jump's values are taken first, before BeginSpecial changes the state and the work
        // words are written.
        const JumpCarry jump = TakeJumpCarry(record.status);
        BeginSpecial(record, s, newState, 46, kEntryKeepVelocity);
        scratch[kAirFrames] = jump.k;
        scratch[kFallMode] = jump.fallMode;
        scratch[kLow] = 0;
        SetScratchFloat(kStartY, s.y);
    } else {
        BeginSpecial(record, s, newState, 0);
    }
    const int16_t f = s.stateFrame;
    // Needs the low flag, so a long fall that passes frame 84 does not end the move early.
    if (f >= 84 && scratch[kLow] != 0) {
        StateLanding(record, kStateLanding, 0);
        return;
    }
    CharaWorld& w = CharaWorld::Get();
    if (s.airborne != 0) {
        // The frames already spent in the jump are added, so the fall goes on from the jump rather
        // than starting afresh.
        SetScratchFloat(11, GetFallSpeed(f + scratch[kAirFrames], Vy(), scratch[kFallMode]));
        const AirFrameResult air = FallingAirFrame(record, s);
        // Leaves without SetStatus, so this copy does not overwrite the record after the wall
        // result.
        if (air == kAirWall) return;
        if (air == kAirLanded) {
            SetVelocity(0.0f, 0.0f, 0.0f);
            s.airborne = 0;
            // Puts the count at 15 on touchdown, so that the throw at 17 follows at the same
            // distance however long the last part of the fall took.
            if (scratch[kLow] != 0) s.stateFrame = 15;
        }
        const float d = Dir(s);
        // The trail starts 12 behind her and 30 up; one puff of smoke and one flame leave it on
        // each airborne frame.
        const float tx = s.x - 12.0f * d, ty = s.y - 30.0f, tz = s.z - 4.0f;
        CharaEffectSpec smoke = Sheet(record, s, 0, tx, ty, tz);
        const int sx = Draw(20);
        smoke.vx = 1.0f - static_cast<float>(sx) * 0.1f;
        const int sy = Draw(10);
        smoke.vy = -1.0f - static_cast<float>(sy) * 0.1f;
        smoke.life = 18;
        smoke.fadeStart = 10;
        smoke.fadeIn = 3;
        smoke.fadeInPeak = 64;
        smoke.fadeFromGrey = 64;
        smoke.colour = 0xFF404040u;
        smoke.scaleStepX = -0.055f;
        smoke.scaleStepY = -0.055f;
        w.AddEffect(smoke);
        CharaEffectSpec flame = Sheet(record, s, 1, tx, ty, tz);
        const int fx = Draw(40);
        flame.vx = 2.0f - static_cast<float>(fx) * 0.1f;
        const int fy = Draw(20);
        flame.vy = -0.5f - static_cast<float>(fy) * 0.1f;
        flame.life = 34;
        flame.fadeStart = 10;
        flame.fadeIn = 3;
        flame.fadeInPeak = 128;
        flame.fadeFromGrey = 128;
        flame.colour = 0xFF808080u;
        flame.scaleX = 0.0f;
        flame.scaleY = 0.0f;
        flame.scaleStepX = 0.055f;
        flame.scaleStepY = 0.055f;
        w.AddEffect(flame);
    } else if (f == 17) {
        ThrowRock(record, s);
    }
    // Tested only until the flag is set and only when she is not rising, so a jump that starts
    // near the floor does not trigger it.
    if (scratch[kLow] == 0 && Vy() >= 0.0f) {
        // The low test: 16 or less above height 0, or (so that a higher floor also ends the move)
        // a floor within 16 below her; a floor must lie under her.
        StageMoveQuery ray;
        ray.SetDownRay(s.x, s.y, s.z);
        // Has to run before the next line, which reads the distance to the floor from ray.vy. At
        // height -60 with a floor 12 below, the second half of that test makes her low.
        const bool floor = CheckGround(ray, s);
        const bool low = s.y >= -16.0f || (floor && ray.vy <= 16.0f);
        if (low && floor) {
            scratch[kLow] = 1;
            // The frames so far move into the fall count before stateFrame drops to 9. If she is
            // low at frame 30, the next fall step counts 10 + 30 = 40 and not 10.
            scratch[kAirFrames] = s.stateFrame;
            s.stateFrame = 9;
        }
    }
    // Holds the animation at 9 for as long as she is still high, however long the fall lasts.
    if (scratch[kLow] == 0 && s.motionTimer > 9) s.motionTimer = 9;
    record.SetStatus(s);
    UpdateAttachments(record);
}

// ---- The burning dash (62) ----

int GreshAction::CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history)
{
    return MoveKit::CheckLandingB(record, status, history);
}

// Runs forward until B is pressed or frame 41 comes, then brakes and stands at 55. Blasts follow
// behind her, at places she passed six frames earlier.
void GreshAction::StateSpecial62(CharaData& record, int newState)
{
    CharaStatus s;
    if (newState != -1) {
        BeginSpecial(record, s, newState, 44);
        const int level = GetLevelIndex(2, record.param.ratings[kRatingRun], s);
        // The speed is 11 less the level, so a level of 3 gives 8 a frame.
        SetVelocity(MoveKit::Forward(s, static_cast<float>(11 - level)), 0.0f, 0.0f);
        // One id for the whole dash: the strike is posted anew on frames 4 to 40 but stays the
        // same attack. Blast also uses it as a lock key.
        scratch[kDashId] = MoveKit::NewAttackId();
        SetScratchFloat(kBlastX, s.x);
    } else {
        BeginSpecial(record, s, newState, 0);
    }
    // B jumps straight to the braking part, but not before frame 15. Without it the count reaches
    // 41 by itself.
    if ((record.inputHistory[0] & kInputB) != 0 && s.stateFrame >= 15 && s.stateFrame <= 40) {
        s.stateFrame = 41;
    } else if (s.stateFrame >= 55) {
        record.SetStatus(s);
        StateStand(record, kStateStand);
        return;
    }
    const int16_t f = s.stateFrame;
    float vx = Vx();
    if (f == 41) {
        s.motion = 45;
        s.motionTimer = 0;
    }
    // Each braking frame keeps 82% of the speed; fourteen of them, 41 to 54, leave about 6%, so 8
    // falls to about 0.5.
    if (f >= 41) vx *= 0.82f;
    SetScratchFloat(10, vx);
    // On false the call ends before the strike, the effects and SetStatus, so the copy is not
    // written over the record.
    if (!SpecialGroundMove(record, s, vx, 0.0f, true)) return;
    if (f >= 4 && f <= 40) {
        MoveKit::MoveAttack a;
        a.id = scratch[kDashId];
        a.rating = kRatingAttack;
        a.factor = 1.8f;
        a.x1 = -20.0f;
        a.x2 = 0.0f;
        a.y1 = -5.0f;
        a.y2 = 0.0f;
        a.victimDefenceMode = 3;
        a.effectKind = 0;
        a.knockBackX = 1.0f;
        a.knockBackY = -3.0f;
        PostAttack(record, s, a);
    }
    // Fires on frames 12, 18, 24, 30, 36 and 42. The blast comes before the next line stores her
    // new x, so the one at 12 bursts where she was at 6; in the other order it would burst at her
    // feet.
    if (f >= 8 && f <= 44 && f % 6 == 0) Blast(record, s, ScratchFloat(kBlastX));
    if (f % 6 == 0) SetScratchFloat(kBlastX, s.x);
    if (f <= 40) DashFlames(record, s);
    if (f <= 40 && f % 3 == 0) Jets(record, s);
    record.SetStatus(s);
}

void GreshAction::Blast(CharaData& record, const CharaStatus& s, float bx)
{
    // Two attacks with new ids at the same spot: a tall box of 50 with 11 damage and a low one of
    // 10 with 5. New ids make each blast an attack of its own, apart from the strike.
    for (int k = 0; k < 2; ++k) {
        MoveKit::MoveAttack b;
        b.id = MoveKit::NewAttackId();
        b.fixedDamage = k == 0 ? 11.0f : 5.0f;
        b.fixedStun = 6.0f;
        b.x1 = -10.0f;
        b.x2 = 10.0f;
        b.y1 = k == 0 ? -50.0f : -10.0f;
        b.y2 = 0.0f;
        b.z1 = -22.0f;
        b.z2 = 21.0f;
        b.mirror = false;
        b.launch = 1;
        b.hitRule = k == 0 ? 2 : 7;
        b.effectKind = 0;
        b.knockBackX = 0.0f;
        b.knockBackY = -7.3f;
        AttackData* a = MoveKit::MakeAttackAt(*this, record, s, b, bx, s.y, s.z);
        a->pushFromCentre = 1;
        a->counterProof = 1;
        // Just the tall box is tied to the dash's strike through its id; the low one carries no
        // key from here.
        if (k == 0) a->lockKeys[0] = static_cast<uint16_t>(scratch[kDashId]);
        AttackList::GetInstance()->Add(a);
    }
    CharaWorld& w = CharaWorld::Get();
    CharaEffectSpec ring = Sheet(record, s, 2, bx, s.y, s.z - 4.0f);
    ring.life = 18;
    ring.fadeStart = 9;
    ring.latePass = 1;
    ring.scaleX = 0.0f;
    ring.scaleY = 0.0f;
    ring.scaleStepX = 0.03f;
    ring.scaleStepY = 0.0096f;
    w.AddEffect(ring);
    for (int k = 0; k < 12; ++k) {
        CharaEffectSpec e = Sheet(record, s, 0, bx, s.y, s.z);
        const int rx = Draw(10);
        e.vx = 0.5f - static_cast<float>(rx) * 0.1f;
        const int ry = Draw(55);
        // Gives -6.0 to -0.6, so all twelve puffs rise, at different speeds.
        e.vy = static_cast<float>(ry) * 0.1f - 6.0f;
        const int rl = Draw(16);
        e.life = static_cast<int16_t>(16 + rl);
        e.fadeStart = FadeFrom(e.life);
        const int rs = Draw(20);
        e.scaleX = 0.2f;
        e.scaleY = 0.2f;
        e.scaleStepX = static_cast<float>(rs) * 0.003f;
        e.scaleStepY = e.scaleStepX;
        e.fadeFromGrey = 255;
        w.AddEffect(e);
    }
    for (int k = 0; k < 6; ++k) Flame(record, s, bx, 0.0f);
    PlaySE(42);
}

void GreshAction::Flame(const CharaData& record, const CharaStatus& s, float x, float drift)
{
    CharaEffectSpec e = Sheet(record, s, 1, x, s.y, s.z);
    const int rx = Draw(50);
    e.vx = 2.5f - static_cast<float>(rx) * 0.1f;
    const int ry = Draw(14);
    e.vy = static_cast<float>(ry) * 0.1f - 1.5f;
    // A drift of 0 also skips the draw, so a blast's flame uses four random numbers and a dash
    // flame five. With a drift of 1, up to 2.4 is taken from vx.
    if (drift != 0.0f) {
        const int rd = Draw(25);
        e.vx -= drift * static_cast<float>(rd) * 0.1f;
    }
    const int rl = Draw(30);
    e.life = static_cast<int16_t>(30 + rl);
    e.fadeStart = FadeFrom(e.life);
    const int rs = Draw(20);
    e.scaleX = 0.2f;
    e.scaleY = 0.2f;
    e.scaleStepX = static_cast<float>(rs) * 0.001f;
    e.scaleStepY = e.scaleStepX;
    e.colour = 0xFF808080u;
    e.fadeFromGrey = 128;
    CharaWorld::Get().AddEffect(e);
}

void GreshAction::DashFlames(const CharaData& record, const CharaStatus& s)
{
    // Three flames where she is, drifting behind her.
    for (int k = 0; k < 3; ++k) Flame(record, s, s.x, Dir(s));
}

void GreshAction::Jets(const CharaData& record, const CharaStatus& s)
{
    struct Jet {
        float vx, vz, angle;
        uint32_t colour, fade;
    };
    // Straight back at speed 2, and 30 degrees to either side of that: 1.732 is 2 x cos 30, and
    // the depth part, 2 x sin 30 = 1, is flattened to 0.32. The angles are 90, 60 and 120 degrees
    // in radians.
    static const Jet kJets[3] = {{-2.0f, 0.0f, 1.570795f, 0xFFFFFFFFu, 255},
                                 {-1.732f, -0.32f, 1.0471967f, 0xFF808080u, 128},
                                 {-1.732f, 0.32f, 2.0943935f, 0xFF808080u, 128}};
    CharaWorld& w = CharaWorld::Get();
    const float d = Dir(s);
    for (const Jet& j : kJets) {
        CharaEffectSpec e = Sheet(record, s, 3, s.x, s.y, s.z);
        e.latePass = 1;
        e.scaleX = 0.1f;
        e.scaleY = 0.06f;
        e.scaleStepX = 0.1f;
        e.scaleStepY = 0.06f;
        // Both limits are reached after nine steps, so a jet keeps its shape while growing: 0.1 to
        // 1.0 wide and 0.06 to 0.6 high.
        e.scaleMaxX = 1.0f;
        e.scaleMaxY = 0.6f;
        e.life = 40;
        e.fadeStart = 10;
        e.pivotX = 14.0f;
        e.pivotY = 14.0f;
        e.transformOrder = 1;
        e.vx = j.vx * d;
        e.vz = j.vz;
        // Position, speed and angle all follow her facing; the angle changes sign with it.
        e.angle = -d * j.angle;
        e.colour = j.colour;
        e.fadeFromGrey = j.fade;
        w.AddEffect(e);
    }
}

// ---- The two-level gauge ----

int GreshAction::DrawGauge(CharaData& record, CharaCamera /*camera*/, int index)
{
    const TexData* sheet = MoveKit::GaugeSheet(record);
    if (sheet == nullptr) return 0;
    const TexData& tex = *sheet;
    RenderClass* r = RenderClass::GetInstance();
    const float x0 = static_cast<float>(index * 209);
    const int g = record.status.gauge;
    MoveKit::DrawGaugeFrame(tex, index, 5);
    if (g > 0 && g < 32) {
        SpriteDesc bar = SpriteDesc::FromCell(tex, 7);
        bar.w = bar.w * static_cast<float>(g) / 32.0f;
        r->DrawSprite(&bar, tex.texture, x0 + 88.0f, 393.0f, 1000.0f, nullptr, 0);
    } else if (g >= 32) {
        SpriteDesc bar = SpriteDesc::FromCell(tex, 6);
        r->DrawSprite(&bar, tex.texture, x0 + 88.0f, 393.0f, 1000.0f, nullptr, 0);
    }
    if (g > 32) {
        SpriteDesc bar = SpriteDesc::FromCell(tex, 6);
        // The limit of 32 keeps the second bar within its cell even for a gauge above 64.
        bar.w = bar.w * static_cast<float>(std::min(g - 32, 32)) / 32.0f;
        r->DrawSprite(&bar, tex.texture, x0 + 88.0f, 399.0f, 1000.0f, nullptr, 0);
    }
    return 0;
}
