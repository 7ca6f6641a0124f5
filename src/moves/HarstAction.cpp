// Character 34's whirling dive: the dive with its spin, the whirl that lifts a caught victim with
// chained hits and the finishing blow, the gusts and sparkles, and the connection check.
#include "moves/HarstAction.h"

#include <cmath>

#include "chara/AttackList.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

// Runs a spinning dive that turns into a rising whirl once it connects. CheckOwnHit sees the
// dive's attack reach a body and sets a flag in the scratch words; the next frame of the state
// reads it, stops her and starts the second phase. The whirl posts attacks under a chain of ids,
// each tied to the one before, and afterwards she falls on. The effects are timed by stateFrame,
// which starts again at 0 with the whirl.
constexpr float kDegree = 0.01745328f;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

}  // namespace

void HarstAction::StateAirAttackB(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        MoveSetAction::StateAirAttackB(record, newState);
        return;
    }
    CharaStatus s;
    if (newState != -1) {
        const int32_t previous = record.status.state;
        // Read before the work words are set up below, which would overwrite what the jump left in
        // them.
        if ((previous == kStateJump || previous == kStateRunJump) && scratch[1] == 1) {
            StateAirAttackB2(record, kStateAirAttackB2);
            return;
        }
        const JumpCarry jump = TakeJumpCarry(record.status);
        BeginSpecial(record, s, newState, 44, kEntryKeepVelocity);
        scratch[kJumpFrames] = jump.k;
        scratch[kFallMode] = jump.fallMode;
        scratch[kPhase] = 0;
        // One id covers the whole dive, and CheckOwnHit looks the attack up by it.
        scratch[kId] = MoveKit::NewAttackId();
        scratch[kPreviousId] = 0;
        scratch[kHit] = 0;
    } else {
        BeginSpecial(record, s, newState, 0);
    }
    // The phase test makes this happen once a dive, as the flag stays set. It comes before f is
    // read, so the whirl's frame 0 runs in this same call.
    if (scratch[kPhase] == 0 && scratch[kHit] != 0) {
        SetVelocity(0.0f, 0.0f, 0.0f);
        scratch[kPhase] = 1;
        s.motion = 45;
        s.stateFrame = 0;
        s.motionTimer = 0;
        s.attacking = 1;
    }
    const int16_t f = s.stateFrame;
    const float power = static_cast<float>(GetAttackPower(record.param.ratings[kRatingPress], s, 0, 0));
    if (scratch[kPhase] == 0) {
        // When Fall gives false the call ends without SetStatus, so this copy is not written over
        // the record.
        if (!Fall(record, s)) return;
        if (f == 3) PlaySE(4);
        if (f >= 4 && f <= 9) {
            AttackData* a = Spin(record, s, 0.3f * power, -60.0f, 60.0f, -34.0f, -22.0f, -1.0f, -4.8f);
            a->pushFromCentre = 1;
            AttackList::GetInstance()->Add(a);
        }
        if (f >= 2 && f <= 8) Gusts(record, s, 2, 1.5f, 0.39f, 2.0f);
        if (f >= 2 && f <= 11) Sparkles(record, s, false);
    } else if (f < kWhirlFrames) {
        s.y -= 1.0f;
        // A new id every 12 frames, five in all, makes each round a new attack. The old id is kept
        // first, as Spin uses it as the lock key; at frame 1 that is the dive's id.
        if (f == 1 || f == 13 || f == 25 || f == 37 || f == 49) {
            PlaySE(4);
            scratch[kPreviousId] = scratch[kId];
            scratch[kId] = MoveKit::NewAttackId();
        }
        // The front box lifts with 0.3 of her power, and on the finishing frame hits with ten
        // times that and a stronger throw.
        AttackData* a = f == kFinishFrame ? Spin(record, s, 3.0f * power, 40.0f, 60.0f, -80.0f, -40.0f, 2.0f, -6.9f)
                                          : Spin(record, s, 0.3f * power, 40.0f, 60.0f, -60.0f, -10.0f, 0.0f, -4.2f);
        AttackList::GetInstance()->Add(a);
        // A second box, mostly behind her, under the same id as the front one.
        if (f <= 48)
            AttackList::GetInstance()->Add(Spin(record, s, 0.3f * power, -60.0f, 30.0f, -60.0f, -10.0f, 2.0f, -4.2f));
        if (f <= 43) Gusts(record, s, 2, 1.75f, 0.455f, 3.0f);
        if (f == 48) Gusts(record, s, 8, 1.75f, 0.455f, 3.0f);
        // Past the whirl she drops again, with the count that began at the whirl added to the
        // jump's frames.
        Sparkles(record, s, true);
    } else if (!Fall(record, s)) {
        return;
    }
    record.SetStatus(s);
}

bool HarstAction::Fall(CharaData& record, CharaStatus& s)
{
    SetScratchFloat(11, GetFallSpeed(s.stateFrame + scratch[kJumpFrames], Vy(), scratch[kFallMode]));
    return SpecialFallFrame(record, s);
}

// Builds the attack but does not add it to the list, so the caller can still change it, as the
// dive does with pushFromCentre, and has to add it. The hit rule and the lock key depend on the
// phase.
AttackData* HarstAction::Spin(const CharaData& record, const CharaStatus& s, float damage, float x1, float x2,
                              float y1, float y2, float kx, float ky) const
{
    MoveKit::MoveAttack a;
    a.id = scratch[kId];
    a.fixedDamage = damage;
    a.rating = kRatingPress;
    a.x1 = x1;
    a.x2 = x2;
    a.y1 = y1;
    a.y2 = y2;
    a.launch = 1;
    a.hitRule = scratch[kPhase] == 0 ? 0 : 2;
    a.victimDefenceMode = 3;
    a.effectKind = 0;
    a.knockBackX = kx;
    a.knockBackY = ky;
    AttackData* r = MoveKit::MakeAttack(*this, record, s, a);
    if (scratch[kPhase] != 0) r->lockKeys[0] = static_cast<uint16_t>(scratch[kPreviousId]);
    return r;
}

void HarstAction::Gusts(const CharaData& record, const CharaStatus& s, int count, float scaleX, float scaleY,
                        float speed)
{
    CharaWorld& w = CharaWorld::Get();
    const float sign = s.facing != 0 ? 1.0f : -1.0f;
    for (int k = 0; k < count; ++k) {
        CharaEffectSpec e;
        e.sheets = record.effectSets[0].get();
        e.sheetCount = 1;
        e.mirror = s.facing;
        e.x = s.x;
        e.y = s.y - 34.0f;
        e.z = s.z + 8.0f;
        // Gusts go up and down by turns, so a pair sends one each way.
        e.vy = k % 2 == 0 ? -speed : speed;
        e.life = 18;
        e.fadeIn = 8;
        e.fadeInPeak = 48;
        e.fadeStart = 12;
        e.fadeFromGrey = 48;
        e.scaleX = scaleX;
        e.scaleY = scaleY;
        // Both scales keep a ratio of 0.26 while shrinking: over 18 frames the dive's gust goes
        // from 1.5 by 0.39 to about 0.5 by 0.13.
        e.scaleStepX = -0.0556f;
        e.scaleStepY = -0.01444f;
        e.pivotX = 62.0f;
        e.pivotY = 62.0f;
        // Two draws a gust, angle then spin.
        const int angle = GameRandom::Next() % 360;
        e.angle = static_cast<float>(angle) * kDegree;
        const int spin = 6 + GameRandom::Next() % 14;
        e.spin = sign * static_cast<float>(spin) * kDegree;
        w.AddEffect(e);
    }
}

void HarstAction::Sparkles(const CharaData& record, const CharaStatus& s, bool whirl)
{
    CharaWorld& w = CharaWorld::Get();
    const float sign = s.facing != 0 ? 1.0f : -1.0f;
    const int f = s.stateFrame;
    for (int i = 0; i < 6; ++i) {
        // Six sparkles 6 degrees apart, moving on by 30 degrees a frame, so a full turn takes 12
        // frames, as long as a sparkle lives. The ring is 52 wide and 13.52 deep, again 0.26.
        const float a = sign * static_cast<float>(6 * (5 * f + i) - (whirl ? 40 : 100)) * kDegree;
        CharaEffectSpec e;
        e.sheets = record.effectSets[0].get();
        e.sheetCount = 1;
        e.animIndex = 1;
        e.mirror = s.facing;
        e.x = s.x + 52.0f * std::sin(a);
        e.y = s.y - (whirl ? 30.0f : 27.0f);
        e.z = s.z - 13.52f * std::cos(a);
        if (whirl) {
            // Outward speed grows with the frame, so the whirl's ring opens up: 1.3 sideways at
            // most on frame 25.
            e.vx = 0.052f * static_cast<float>(f) * std::sin(a);
            e.vz = -0.01352f * static_cast<float>(f) * std::cos(a);
        }
        e.life = 12;
        e.fadeIn = 3;
        e.fadeInPeak = 32;
        e.fadeStart = 9;
        e.fadeFromGrey = 32;
        e.scaleX = whirl ? 0.9f : 0.8f;
        e.scaleY = e.scaleX;
        e.pivotX = 15.0f;
        e.pivotY = 15.0f;
        w.AddEffect(e);
    }
}

// Only the dive is checked, as the whirl needs no further flag. The base check runs in every case.
void HarstAction::CheckOwnHit(CharaData& record)
{
    if (record.status.state == kStateAirAttackB && scratch[kPhase] == 0) {
        uint16_t hits[3];
        // The attack has to exist before its hits are read, since the array has no starting
        // values. One entry other than kNoEntry is enough.
        if (MoveKit::FindOwnAttack(scratch[kId]) != nullptr) {
            MoveKit::OwnAttackHit(scratch[kId], hits);
            if (hits[0] != kNoEntry || hits[1] != kNoEntry || hits[2] != kNoEntry) scratch[kHit] = 1;
        }
    }
    MoveSetAction::CheckOwnHit(record);
}
