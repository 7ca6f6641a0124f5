// Character 41's moves: the head-butt on the ground and in the air, the charged attack with its
// charge rings, and the drain of a power-up from the bodies the strike hits.
#include "moves/OskelAction.h"

#include <algorithm>

#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

constexpr float kDegree = 0.01745328f;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

}  // namespace

// Maps the release frame to a level. StateAttackA2 asks only for frames 3 to 36, which yield 0 to
// 3; its level 4 is the value preset on entry, kept when the button is never released in time.
int OskelAction::ChargeLevel(int f)
{
    if (f < 10) return 0;
    if (f < 20) return 1;
    if (f < 30) return 2;
    if (f <= 36) return 3;
    return 4;
}

float OskelAction::LevelFactor(int level)
{
    static constexpr float kFactor[5] = {2.0f, 2.1f, 2.8f, 3.6f, 3.8f};
    // The clamp keeps the table index valid for whatever value the scratch word holds.
    return kFactor[std::clamp(level, 0, 4)];
}

uint16_t OskelAction::LevelBreakPoints(int level)
{
    static constexpr uint16_t kPoints[5] = {6, 6, 16, 32, 32};
    return kPoints[std::clamp(level, 0, 4)];
}

// Returns false when the caller must drop the frame. In the air the given speeds are ignored and a
// wall ends the frame, while a landing only clears the airborne flag and lets the caller go on.
bool OskelAction::Move(CharaData& record, CharaStatus& s, float vx, float vz)
{
    if (s.airborne != 0) {
        const AirFrameResult air = FallingAirFrame(record, s);
        if (air == kAirLanded) s.airborne = 0;
        return air != kAirWall;
    }
    return SpecialGroundMove(record, s, vx, vz, true);
}

// ---- The head-butt (12, 13, 15, 21) ----

void OskelAction::StateAttackA(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        MoveSetAction::StateAttackA(record, newState);
        return;
    }
    CharaStatus s;
    if (newState != -1) {
        if (record.status.airborne == 0) {
            // A stunned target in reach turns the press into the charged attack, before any run or
            // scratch word is touched.
            if (FindStunnedTarget(record, 0, 0.0f, 0.0f, 0.0f)) {
                StateAttackA2(record, kStateAttackA2);
                return;
            }
            const RunStart run = TakeRunStart(record);
            BeginSpecial(record, s, newState, 44);
            SetVelocity(run.vx, 0.0f, run.vz);
            scratch[kRunStop] = run.k;
            // The running variant of the state lasts only until HeadButtFrame turns it into the
            // plain one at frame 3.
            s.state = Vx() != 0.0f ? kStateRunAttackA : kStateAttackA;
            scratch[kId] = MoveKit::NewAttackId();
        } else {
            const JumpCarry jump = TakeJumpCarry(record.status);
            BeginSpecial(record, s, newState, 44, kEntryKeepVelocity);
            scratch[kJumpFrames] = jump.k;
            // HeadButtFrame passes this word to GetFallSpeed as the fall mode, so a fresh attack
            // id stored here would reach the fall formula.
            scratch[kId] = jump.fallMode;  // the records' id word
            scratch[kFrom7] = jump.from7;
        }
    } else {
        BeginSpecial(record, s, newState, 0);
    }
    HeadButtFrame(record, s);
}

void OskelAction::HeadButtFrame(CharaData& record, CharaStatus& s)
{
    // Read before Move, which may clear the flag. The landing frame therefore still counts as an
    // air frame for the hold and the damage.
    const bool air = s.airborne != 0;
    bool slide = false;
    if (!air) {
        if (s.stateFrame >= 36) {
            record.SetStatus(s);
            StateStand(record, kStateStand);
            return;
        }
        if (s.stateFrame == 3) {
            s.state = kStateAttackA;
            fromRun = 0;
        }
        slide = s.stateFrame < 18 - scratch[kRunStop];
    } else {
        SetScratchFloat(11, GetFallSpeed(s.stateFrame + scratch[kJumpFrames], Vy(), scratch[kId]));
    }
    if (!Move(record, s, slide ? Vx() : 0.0f, slide ? Vz() : 0.0f)) return;
    if (air) {
        // In the air the pose is held at 28, past the strike window, so the strike is not
        // repeated. After landing the count runs on from there to 36 as recovery.
        s.stateFrame = std::min<int16_t>(s.stateFrame, 28);
        s.motionTimer = std::min<uint16_t>(s.motionTimer, 28);
    }
    const int16_t f = s.stateFrame;
    if (f >= 14 && f <= 26) {
        // A run or running jump adds 0.2 and the air 0.5. With both, an attack power of 10 gives
        // 10 * 1.7 * 2 = 34.
        float m = (Vx() != 0.0f || scratch[kFrom7] != 0) ? 1.2f : 1.0f;
        if (air) m += 0.5f;
        MoveKit::MoveAttack a;
        a.id = scratch[kId];
        a.fixedDamage = static_cast<float>(GetAttackPower(record.param.ratings[kRatingWeapon], s, 0, 0)) * m * 2.0f;
        a.rating = kRatingAttack;
        a.x1 = 6.0f;
        a.x2 = 62.0f;
        a.y1 = -42.0f;
        a.y2 = -10.0f;
        a.launch = 1;
        a.flyingKind = 3;
        a.effectKind = 1;
        a.knockBackX = 3.0f;
        a.knockBackY = -3.0f;
        AttackData* r = MoveKit::MakeAttack(*this, record, s, a);
        r->burstPoints = 6;
        AttackList::GetInstance()->Add(r);
        if (f == 14) PlaySE(4);
    }
    record.SetStatus(s);
}

// ---- The charged attack (14) ----

void OskelAction::StateAttackA2(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        MoveSetAction::StateAttackA2(record, newState);
        return;
    }
    CharaStatus s;
    if (newState != -1) {
        const RunStart run = TakeRunStart(record);
        BeginSpecial(record, s, newState, 45);
        SetVelocity(run.vx, 0.0f, run.vz);
        scratch[kRunStop] = run.k;
        // The level starts at full charge, and only an early release lowers it.
        scratch[kLevel] = 4;
        scratch[kId] = MoveKit::NewAttackId();
        scratch[kRings] = 0;
    } else {
        BeginSpecial(record, s, newState, 0);
    }
    // Letting go stores the level and jumps to 37, outside this window, so it cannot trigger
    // twice. A release before frame 3 is noticed at 3. From 37 on, every charge reaches the strike
    // six frames later.
    if (s.stateFrame >= 3 && s.stateFrame <= 36 && (record.inputHistory[0] & kInputA) == 0) {
        scratch[kLevel] = ChargeLevel(s.stateFrame);
        s.stateFrame = 37;
        s.motionTimer = 37;
    }
    if (s.stateFrame >= 61) {
        record.SetStatus(s);
        StateStand(record, kStateStand);
        return;
    }
    const float vx = Vx();
    const bool moving = s.stateFrame < 10 - scratch[kRunStop];
    if (!Move(record, s, moving ? vx : 0.0f, moving ? Vz() : 0.0f)) return;
    const int16_t f = s.stateFrame;
    const int level = scratch[kLevel];
    if (f == 43) {
        MoveKit::MoveAttack a;
        a.id = scratch[kId];
        a.rating = kRatingAttack;
        // A release at frame 25 is level 2, factor 2.8, and a run start raises it to 3.0. The
        // speed word still shows the run after the slide has ended.
        a.factor = LevelFactor(level) + (vx != 0.0f ? 0.2f : 0.0f);
        a.x1 = -8.0f;
        a.x2 = 64.0f;
        a.y1 = -70.0f;
        a.y2 = -32.0f;
        a.launch = 1;
        a.effectKind = 1;
        a.knockBackX = 0.75f;
        a.knockBackY = -4.5f;
        AttackData* r = MoveKit::MakeAttack(*this, record, s, a);
        r->dropsItem = 1;
        r->burstPoints = LevelBreakPoints(level);
        AttackList::GetInstance()->Add(r);
        PlaySE(level >= 2 ? 5 : 4);
    }
    if (f <= 40) {
        // Rings are counted in their own word because a release makes stateFrame jump. Brightness
        // and angle thus advance evenly: grey 0, 46, 92, then 128.
        const int n = scratch[kRings];
        const int g = std::min(46 * n, 128);
        const float sign = s.facing != 0 ? 1.0f : -1.0f;
        CharaEffectSpec e;
        e.sheets = record.effectSets[0].get();
        e.sheetCount = 1;
        e.mirror = s.facing;
        e.latePass = 1;
        e.x = s.x;
        e.y = s.y;
        e.z = s.z - 4.0f;
        // Rings of life 1 are replaced each frame. The last one, at frame 40, stays for 20 frames
        // and keeps turning by the same 3 degrees.
        e.life = f == 40 ? 20 : 1;
        e.fadeStart = f == 40 ? 10 : 1;
        e.scaleX = 1.0f;
        e.scaleY = 0.32f;
        e.pivotX = 63.0f;
        e.pivotY = 63.0f;
        e.angle = sign * static_cast<float>(n * 3) * kDegree;
        e.spin = sign * 3.0f * kDegree;
        e.colour = 0xFF000000u + static_cast<uint32_t>(g) * 0x010101u;
        e.fadeFromGrey = static_cast<uint32_t>(g);
        CharaWorld::Get().AddEffect(e);
        scratch[kRings] = n + 1;
    }
    record.SetStatus(s);
}

// ---- The drain ----

void OskelAction::CheckOwnHit(CharaData& record)
{
    if (record.status.state == kStateAttackA2 && MoveKit::IsMainBody(record.status) && scratch[kLevel] >= kDrainLevel) {
        // The level already reads 4 during the charge, so finding the posted strike by its id is
        // what ties the drain to a real attack.
        const AttackData* a = MoveKit::FindOwnAttack(scratch[kId]);
        if (a != nullptr) {
            CharaManager* cm = CharaManager::GetInstance();
            for (uint16_t body : a->bodiesHit) {
                if (body == kNoEntry) continue;
                if (cm->GetData(body) == nullptr) continue;
                CharaStatus v;
                cm->GetStatus(v, body, -1);
                // A body with nothing to lose must be skipped, since the redraw loop below would
                // never end for it.
                if (v.stats[0] == 0 && v.stats[1] == 0 && v.stats[2] == 0 && v.stats[3] == 0) continue;
                // Draws repeat until they meet a stat that is not zero, so one power-up is always
                // removed; with only stats[2] set, it redraws until k is 2.
                int k = GameRandom::Next() % 4;
                while (v.stats[k] == 0) k = GameRandom::Next() % 4;
                v.stats[k] = 0;
                cm->SetStatus(v, body, -1);
            }
        }
    }
    // The shared handling runs in every case, whether or not anything was drained.
    MoveSetAction::CheckOwnHit(record);
}
