// Character 7's melee moves: stab combinations, the vanishing strike and the knife rain.
#include "moves/PirenaAction.h"

#include <cmath>
#include <memory>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "arms/PirenaKnife.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "moves/DashStart.h"
#include "moves/MoveAttackBox.h"
#include "platform/SoundManager.h"

namespace {

// Runs stab combinations, a vanishing strike and a hover that turns into a knife rain. A state
// method enters its move when newState is not -1 and otherwise advances it by one frame, working
// on a local CharaStatus that counts only once SetStatus writes it back. Bare-handed ground stabs
// hand over to the strike when FindMarkedTarget finds a body, passing its index in scratch[0].
// PostAction starts the hover, AfterActionHook flips scratch[0] when an attack arrives, and
// StateSpecial58 then follows its other branch. The moves reuse the same scratch words with
// different layouts, so values from the previous move are read before BeginState.
void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

bool IsMain(const CharaData& record) { return MoveKit::IsMainBody(record.status); }

int32_t NewId() { return MoveKit::NewAttackId(); }

constexpr float kDegree = 0.017453292f;

constexpr int16_t kMotionStab = 44, kMotionAirStab = 45, kMotionVanish = 46, kMotionKnifeStab = 47,
                  kMotionKnifeAirStab = 48, kMotionDodge = 49, kMotionHover = 50;

bool HoldsKnife(const CharaData& record)
{
    return record.heldArms != nullptr && record.heldArms->kind == ArmsList::kKnife;
}

// First frame of each of the three stabs. Bare-handed stabs strike on these frames alone, while
// the knife form also strikes in between and uses this test just for sound and sprite.
bool IsStabFrame(int f) { return f == 3 || f == 7 || f == 11; }

}  // namespace

// ---- Marked target ----

int PirenaAction::FindMarkedTarget(const CharaData& record) const
{
    const CharaStatus& s = record.status;
    // Bit 0 of the search is the held direction: without forward in the newest input entry, or on
    // a body that is not a main one, nothing is searched.
    if (!IsMain(record) || (record.inputHistory[0] & ForwardBit(s)) == 0) return -1;
    CharaManager* cm = CharaManager::GetInstance();
    for (int j = 0; j < CharaManager::kBodies; ++j) {
        const CharaData* other = cm->GetData(j);
        if (other == nullptr || other->param.team == record.param.team) continue;
        const CharaStatus& o = other->status;
        if (o.state != kStateHitStun && o.state != kStateHitStun2 && o.state != kStateBlownAway &&
            o.state != kStateDown)
            continue;
        // Two separate records must agree: the victim names this team as its last attacker, and
        // this body's own flag for index j is set.
        if (o.lastAttackerTeam != static_cast<uint16_t>(record.param.team) || s.guardHitTeamFlags[j] == 0) continue;
        // The depth window is slightly lopsided and includes its ends: at z 100 a target from 77
        // to 122 qualifies.
        if (o.z < s.z - 23.0f || o.z > s.z + 22.0f) continue;
        // A target at exactly the same x counts as ahead for both facings.
        const bool ahead = s.facing != 0 ? (o.x >= s.x && o.x <= s.x + 1000.0f) : (o.x >= s.x - 1000.0f && o.x <= s.x);
        // The lowest index wins, not the nearest body.
        if (ahead) return j;
    }
    return -1;
}

// ---- Stabs ----

void PirenaAction::Stab(const CharaData& record, const CharaStatus& status, int state, int32_t id, int firstWord)
{
    const int f = status.stateFrame;
    // Form and place come from the state argument, not from status.state, so the caller decides
    // which damage factors and box are used.
    const bool knife = state == kStateSwing || state == kStateSwingAir;
    const bool air = state == kStateAirAttackA || state == kStateSwingAir;
    const bool dashed = ScratchFloat(10) != 0.0f;
    const ArmsDataClass* w = record.heldArms;
    // A running swing is recognised by its motion alone, so the weapon may already be gone here.
    // The test has to come before w is read for power and box.
    if (knife && w == nullptr) return;
    AttackData* a;
    int rating;
    float damage;
    if (!knife) {
        rating = record.param.ratings[kRatingAttack];
        float k;
        // scratch[1] is the running-jump flag only in the bare-handed air form; on the ground the
        // same word holds the first stab's id, so it must not be read there. With an attack power
        // of 20, an air stab out of a running jump does 20 * 1.7 - 1 = 33 damage.
        if (air)
            k = scratch[1] != 0 ? 1.7f : 1.5f;
        else
            k = dashed ? 1.2f : 1.0f;
        damage = static_cast<float>(GetAttackPower(rating, status, 0, 0)) * k - 1.0f;
        a = air ? NewBodyAttack(record, status, id, 15.0f, 45.0f, -48.0f, -32.0f)
                : NewBodyAttack(record, status, id, 15.0f, 50.0f, -50.0f, -32.0f);
    } else {
        rating = record.param.ratings[kRatingWeapon];
        const float k = air ? (dashed ? 1.6f : 1.5f) : (dashed ? 1.1f : 1.0f);
        damage = GetDamageRate(rating, status, static_cast<float>(w->power)) * k - 1.0f;
        a = NewOwnAttack(record, status);
        a->attackId = static_cast<uint16_t>(id);
        const ArmsRect& box = w->heldBox;
        // The held box is written for a body facing left, so facing right negates its edges and
        // swaps them. The extra 5 units go to the front both ways: with left -50, right -10 and x
        // 200, the box is 145 to 190 facing left and 210 to 255 facing right.
        if (status.facing != 0) {
            a->x1 = status.x - static_cast<float>(box.right);
            a->x2 = status.x - static_cast<float>(box.left) + 5.0f;
        } else {
            a->x1 = status.x + static_cast<float>(box.left) - 5.0f;
            a->x2 = status.x + static_cast<float>(box.right);
        }
        a->y1 = status.y + static_cast<float>(box.top) - 5.0f;
        a->y2 = status.y + static_cast<float>(box.bottom);
        a->z1 = status.z - 18.0f;
        a->z2 = status.z + 17.0f;
        if (w->statusTimer != 0) a->poisonTime = 720;
    }
    a->damage = damage;
    // The bonus shrinks as the rating used for the damage grows: a rating of 3 gives 5.
    a->counterBonus = 8.0f - static_cast<float>(rating);
    a->effectKind = 0;
    a->knockBackX = 1.0f;
    a->knockBackY = -3.0f;
    if (f == 7) a->victimDefenceMode = 3;
    // The third stab carries the ids of the first two as lock keys. The caller must have stored
    // them in firstWord and the word after it, on frames 3 and 7, before this point is reached.
    if (f >= 11) {
        a->launch = 1;
        a->hitRule = 2;
        a->lockKeys[0] = static_cast<uint16_t>(scratch[firstWord]);
        a->lockKeys[1] = static_cast<uint16_t>(scratch[firstWord + 1]);
    }
    AttackList::GetInstance()->Add(a);
}

void PirenaAction::SlashSprite(const CharaData& record, const CharaStatus& status, bool knife)
{
    const int f = status.stateFrame;
    const bool right = status.facing != 0;
    CharaEffectSpec e;
    e.sheets = record.effectSets[0].get();
    e.sheetCount = 1;
    e.animIndex = knife ? 1 : 0;
    e.mirror = status.facing;
    e.drawFlags = 3;
    e.life = 20;
    e.fadeStart = 5;
    e.scaleX = 1.0f;
    e.scaleY = 0.35f;
    e.scaleStepX = 0.02f;
    e.scaleStepY = 0.01f;
    e.pivotX = 30.0f;
    e.pivotY = 30.0f;
    e.z = status.z + 17.0f;
    // The first slash tilts by 14 degrees, mirrored with the facing; the second uses the opposite
    // angle and the third lies level.
    const float first = (right ? -14.0f : 14.0f) * kDegree;
    if (f == 3) {
        e.x = right ? status.x + 30.0f : status.x - 30.0f;
        e.y = status.y - 59.0f;
        e.angle = first;
    } else if (f == 7) {
        e.x = right ? status.x + 30.0f : status.x - 30.0f;
        e.y = status.y - 43.0f;
        e.angle = -first;
    } else {
        e.x = right ? status.x + 40.0f : status.x - 40.0f;
        e.y = status.y - 51.0f;
        e.angle = 0.0f;
    }
    CharaWorld::Get().AddEffect(e);
}

void PirenaAction::GroundStabs(CharaData& record, int newState, bool knife)
{
    CharaStatus status;
    if (newState != -1) {
        if (!knife) {
            // Order of preference for a bare-handed start: the vanishing strike on a marked body,
            // then the attack on a stunned one, then the stabs. Each hand-over returns before
            // BeginState, so the stab state is not entered first.
            const int j = FindMarkedTarget(record);
            if (j != -1) {
                // StateSpecial56 takes its target from this word, so it has to be set before the
                // call.
                scratch[0] = j;
                StateSpecial56(record, 56, nullptr);
                return;
            }
            if (FindStunnedTarget(record, 0, 0.0f, 0.0f, 0.0f)) {
                StateAttackA2(record, kStateAttackA2);
                return;
            }
        }
        // The run is read from the record before BeginState enters the new state and stored only
        // afterwards, so the entry cannot disturb it.
        const DashStart dash = DashStart::Read(record);
        BeginState(record, status, newState, kKeepNothing);
        dash.Store(*this);
        status.attacking = 1;
        jumpCancel = 1;
        if (!knife) {
            // A start with speed in x begins as the running attack and becomes the ordinary one on
            // frame 3, when the first stab lands.
            status.state = dash.vx != 0.0f ? kStateRunAttackA : kStateAttackA;
            status.motion = kMotionStab;
        } else {
            status.state = kStateSwing;
            status.motion = kMotionKnifeStab;
            if (dash.fromRun) fromRun = 1;
            // The knife form needs its first id from the start: the later code makes new ones on
            // frames 7 and 11 only.
            scratch[1] = NewId();
        }
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    const int f = status.stateFrame;
    if (f >= 17) {
        StateStand(record, kStateStand);
        return;
    }
    if (f == 3) {
        if (!knife)
            status.state = kStateAttackA;
        else
            fromRun = 0;
    }
    float vx = 0.0f, vz = 0.0f;
    DashStart::Slide(*this, status, vx, vz);
    // On false the move is over for this frame: no stab is made and the local status is dropped
    // instead of being written over the record.
    if (!GroundMove(record, status, vx, vz, true, false)) return;
    if (!knife) {
        // Each bare-handed stab is a single attack with its own id. Words 1 and 2 keep the first
        // two for the third stab's lock keys.
        if (IsStabFrame(f)) {
            const int32_t id = NewId();
            if (f == 3) scratch[1] = id;
            if (f == 7) scratch[2] = id;
            Stab(record, status, kStateAttackA, id, 1);
            PlaySE(3);
        }
    } else if (f >= 3 && f <= 14) {
        // The knife strikes on all twelve frames from 3 to 14. Changing the id on 7 and 11 splits
        // them into three stabs of four frames, 3-6, 7-10 and 11-14; words 3 and 4 keep the first
        // two ids, as word 1 is overwritten.
        if (f == 7 || f == 11) scratch[1] = NewId();
        if (f == 3) scratch[3] = scratch[1];
        if (f == 7) scratch[4] = scratch[1];
        Stab(record, status, kStateSwing, scratch[1], 3);
        if (IsStabFrame(f)) PlaySE(3);
    }
    if (IsStabFrame(f)) SlashSprite(record, status, knife);
    // UpdateAttachments is given only the record, so the new status has to be written first.
    record.SetStatus(status);
    if (knife) UpdateAttachments(record);
}

void PirenaAction::AirStabs(CharaData& record, int newState, bool knife)
{
    CharaStatus status;
    if (newState != -1) {
        // State, frame and jump word belong to the jump being left and must be saved before
        // BeginState and the writes below replace them.
        const int32_t previous = record.status.state;
        const int16_t previousFrame = record.status.stateFrame;
        const int32_t jumpHold = scratch[0];
        BeginState(record, status, newState, kKeepVelocity);
        // Offset that lets the knife form carry on the jump's frame count: entered from jump frame
        // 9 it is 10, so state frames 0, 1, 2 ask for fall frames 10, 11, 12.
        scratch[0] = previousFrame + 1;
        status.attacking = 1;
        if (!knife) {
            status.motion = kMotionAirStab;
            scratch[1] = previous == kStateRunJump ? 1 : 0;  // the running jump's stronger stabs
        } else {
            // The word saved from the jump means something only if that jump was kStateJump; after
            // other states 0 is used.
            scratch[1] = previous == kStateJump ? jumpHold : 0;
            status.motion = kMotionKnifeAirStab;
            scratch[3] = NewId();
        }
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    const int f = status.stateFrame;
    // The knife form looks its speed up by continued frame number, while the bare-handed form
    // passes -1 and works on from the current speed.
    const float vy = knife ? GetFallSpeed(f + scratch[0], Vy(), scratch[1]) : GetFallSpeed(-1, Vy(), 0);
    SetScratchFloat(11, vy);
    // These stabs have no last frame of their own; they go on until SpecialFallFrame returns
    // false, and then nothing more may be written.
    if (!SpecialFallFrame(record, status)) return;
    if (!knife) {
        if (IsStabFrame(f)) {
            const int32_t id = NewId();
            // Ids start at word 3 here because words 0 and 1 hold the fall offset and the jump
            // value. The knife form keeps its current id in 3 and the saved ones in 4 and 5.
            if (f == 3) scratch[3] = id;
            if (f == 7) scratch[4] = id;
            Stab(record, status, kStateAirAttackA, id, 3);
            PlaySE(3);
        }
    } else if (f >= 3 && f <= 14) {
        if (f == 7 || f == 11) scratch[3] = NewId();
        if (f == 3) scratch[4] = scratch[3];
        if (f == 7) scratch[5] = scratch[3];
        Stab(record, status, kStateSwingAir, scratch[3], 4);
        if (IsStabFrame(f)) PlaySE(3);
    }
    if (IsStabFrame(f)) SlashSprite(record, status, knife);
    record.SetStatus(status);
    if (knife) UpdateAttachments(record);
}

void PirenaAction::StateAttackA(CharaData& record, int newState)
{
    if (!IsMain(record)) {
        CharaGrappleAction::StateAttackA(record, newState);
        return;
    }
    GroundStabs(record, newState, false);
}

void PirenaAction::StateAirAttackA(CharaData& record, int newState)
{
    if (!IsMain(record)) {
        CharaGrappleAction::StateAirAttackA(record, newState);
        return;
    }
    AirStabs(record, newState, false);
}

void PirenaAction::StateWeaponSwing(CharaData& record, int newState)
{
    // Once running, the knife form is told from a plain swing by its motion.
    const bool knife = newState != -1 ? HoldsKnife(record) : record.status.motion == kMotionKnifeStab;
    if (!IsMain(record) || !knife) {
        CharaGrappleAction::StateWeaponSwing(record, newState);
        return;
    }
    GroundStabs(record, newState, true);
}

void PirenaAction::StateWeaponSwingAir(CharaData& record, int newState)
{
    const bool knife = newState != -1 ? HoldsKnife(record) : record.status.motion == kMotionKnifeAirStab;
    if (!IsMain(record) || !knife) {
        CharaGrappleAction::StateWeaponSwingAir(record, newState);
        return;
    }
    AirStabs(record, newState, true);
}

// ---- Throws ----

void PirenaAction::StateWeaponThrow(CharaData& record, int newState)
{
    // Noted at the entry, while the weapon is still in hand; StateSpecial56 later looks it up by
    // this serial. Empty hands store -1, which turns that lookup off.
    if (newState != -1) lastThrownSerial = record.heldArms != nullptr ? static_cast<int16_t>(record.heldArms->serial) : -1;
    CharaGrappleAction::StateWeaponThrow(record, newState);
}

void PirenaAction::StateWeaponThrowAir(CharaData& record, int newState)
{
    if (newState != -1) lastThrownSerial = record.heldArms != nullptr ? static_cast<int16_t>(record.heldArms->serial) : -1;
    CharaGrappleAction::StateWeaponThrowAir(record, newState);
}

// ---- Vanishing strike ----

void PirenaAction::StateSpecial56(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    if (newState != -1) {
        // The caller's target index arrives in the word that is about to hold the attack id, so it
        // is saved first and moved to word 1.
        const int32_t j = scratch[0];
        BeginState(record, status, newState, kKeepNothing);
        status.motion = kMotionVanish;
        status.attacking = 1;
        scratch[0] = NewId();
        scratch[1] = j;
        float d = 0.0f;
        if (const CharaData* target = CharaManager::GetInstance()->GetData(j)) d = std::fabs(status.x - target->status.x);
        // Distance at the start is paid out in steps of 130 units: under 130 adds nothing, then 4,
        // 8 and 12, and 520 or more adds 16. A target 300 units away gives 8. With no target d
        // stays 0 and so does the bonus.
        float bonus = 16.0f;
        if (d < 130.0f)
            bonus = 0.0f;
        else if (d < 260.0f)
            bonus = 4.0f;
        else if (d < 390.0f)
            bonus = 8.0f;
        else if (d < 520.0f)
            bonus = 12.0f;
        SetScratchFloat(10, bonus);
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    const int f = status.stateFrame;
    if (f >= 23) {
        StateStand(record, kStateStand);
        return;
    }
    if (f == 2) {
        // The target index is this move's own; a body outside 0..3 is never read.
        if (const CharaData* target = CharaManager::GetInstance()->GetData(scratch[1])) {
            const float before = status.x;
            status.x = target->status.x;
            status.z = target->status.z + 0.5f;
            // She appears 40 units short of the target, on the side she came from: from x 100 to a
            // target at 500 she lands at 460. If a wall shortens the step, half of what is left is
            // used, so an allowed -20 puts her at 490.
            const float step = target->status.x > before ? -40.0f : 40.0f;
            StageMoveQuery q;
            q.Set(status.x, status.y, status.z, step, 0.0f, 0.0f);
            if (CharaWorld::Get().HitWalls(q) && q.vx != step)
                status.x += q.vx * 0.5f;
            else
                status.x += step;
        }
        noJump = 1;
        PlaySE(49);
        ArmsList* arms = ArmsList::GetInstance();
        const ArmsDataClass* thrown = lastThrownSerial != -1 ? arms->FindById(lastThrownSerial) : nullptr;
        // The weapon is called back only into empty hands. PickUp searches by position, so it gets
        // the weapon's own coordinates, and a null result leaves the hands empty.
        if (thrown != nullptr && record.heldArms == nullptr) {
            std::unique_ptr<ArmsDataClass> w = arms->PickUp(thrown->x, thrown->y, thrown->z, true);
            if (w != nullptr) {
                // Flight speed, rotation and the flying, falling and pickable marks are cleared so
                // that nothing of the throw stays on the weapon once it is held.
                w->attacking = 0;
                w->vx = w->vy = w->vz = 0.0f;
                w->angle = 0.0f;
                w->transform.angle = 0.0f;
                w->transform.pivotX = 0.0f;
                w->transform.pivotY = 0.0f;
                w->moving = 0;
                w->pickable = 0;
                w->falling = 0;
                // HoldArms takes a plain pointer, so the unique_ptr has to give up ownership here.
                record.HoldArms(w.release());
            }
        }
    }
    float speed = 0.0f;
    // Two fast frames, then a slide that starts slow and picks up: frame 4 gives 6 - 6/2 = 3,
    // frame 5 gives 4, frame 11 about 5.3. The divisor is at least 2.
    if (f == 2 || f == 3)
        speed = 18.0f;
    else if (f >= 4 && f <= 11)
        speed = 6.0f - 6.0f / static_cast<float>(f - 2);
    if (!DashStart::StopAtWalls(*this, record, status, status.facing != 0 ? speed : -speed, 0.0f)) return;
    if (f >= 2 && f <= 4) {
        const float damage =
            static_cast<float>(GetAttackPower(record.param.ratings[kRatingWeapon], status, 0, 0)) + ScratchFloat(10);
        const float stun = 8.0f - static_cast<float>(record.param.ratings[kRatingAttack]);
        AttackList* list = AttackList::GetInstance();
        // Two stacked boxes share one attack id: the upper one, from 40 to 10 above the feet, does
        // full damage, and the lower one does half. Power 30 with a bonus of 8 gives 38 and 19.
        for (int part = 0; part < 2; ++part) {
            AttackData* a = part == 0 ? NewBodyAttack(record, status, scratch[0], -10.0f, 10.0f, -40.0f, -10.0f)
                                      : NewBodyAttack(record, status, scratch[0], -10.0f, 10.0f, -10.0f, 0.0f);
            a->damage = part == 0 ? damage : damage * 0.5f;
            a->counterBonus = stun;
            a->launch = 1;
            a->flyingKind = 3;
            a->hitRule = part == 0 ? 3 : 8;
            a->effectKind = 1;
            a->knockBackX = 0.0f;
            a->knockBackY = -5.8f;
            list->Add(a);
        }
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- Hover and knife rain ----

void PirenaAction::PostAction(CharaData& record)
{
    const int32_t state = record.status.state;
    const bool jumpPressed = Pressed(record.inputHistory.data(), 0, kInputJump);
    // The hover needs empty hands or a knife; with another weapon the jump press goes on to the
    // base class.
    const bool hands = record.heldArms == nullptr || record.heldArms->kind == ArmsList::kKnife;
    if (IsMain(record) && (state == kStateJump || state == kStateRunJump || state == kStateFall) && jumpPressed &&
        hands) {
        StateSpecial58(record, 58, nullptr);
        return;
    }
    CharaGrappleAction::PostAction(record);
}

bool PirenaAction::AfterActionHook(CharaData& record, CharaData* /*records*/)
{
    CharaStatus status;
    record.GetStatus(status);
    // The dodge can happen once per hover and only on frames 0 to 26, so the window closes before
    // the fall begins on frame 30.
    if (status.state != 58 || scratch[0] != 0 || status.stateFrame >= 27) return false;
    const int32_t bx = TruncToInt(status.x);
    const int32_t by = TruncToInt(status.y);
    const HitRect rect{bx - 30, by - 70, bx + 30, by};
    for (AttackData* a = AttackList::GetInstance()->Head(); a != nullptr; a = a->next) {
        if (a->ownerTeam == static_cast<uint16_t>(record.param.team) || !a->Overlaps(rect, status.z)) continue;
        status.motion = kMotionDodge;
        // StateSpecial58 uses this word as fall speed, so the drop after the dodge starts at 1
        // instead of 0.
        SetScratchFloat(10, 1.0f);
        scratch[0] = 1;
        // Counting restarts, because the knife volleys and the end of the move are timed from the
        // dodge.
        status.stateFrame = 0;
        status.motionTimer = 0;
        status.defenceMode = 4;
        // Only an owner that is one of the four bodies is read.
        const int owner = a->OwnerIndex();
        const int group = a->ownerSubBody == kNoOwner ? -1 : static_cast<int16_t>(a->ownerSubBody);
        const CharaData* o = owner >= 0 ? CharaManager::GetInstance()->GetData(owner, group) : nullptr;
        if (o != nullptr) {
            // She reappears over the attacker at a fixed height of 120 above the ground line,
            // whatever the attacker's own height. Without an owner body she dodges where she is.
            status.x = o->status.x;
            status.y = -120.0f;
            status.z = o->status.z + 1.0f;
        }
        record.SetStatus(status);
        PlaySE(49);
        return false;
    }
    return false;
}

void PirenaAction::ThrowKnives(const CharaData& record, const CharaStatus& status)
{
    const int f = status.stateFrame;
    const bool armed = record.heldArms != nullptr;
    float angles[2] = {0.0f, 0.0f};
    int count = 0;
    int16_t animation = PirenaKnife::kBlueKnife;
    // One knife falls on frame 6 and two on frame 9; the red pair on frame 12 comes only while a
    // weapon is held. That makes three knives, or five when armed.
    if (f == 6) {
        angles[0] = 0.0f;
        count = 1;
    } else if (f == 9) {
        angles[0] = -20.0f;
        angles[1] = 20.0f;
        count = 2;
    } else if (f == 12 && armed) {
        angles[0] = -40.0f;
        angles[1] = 40.0f;
        count = 2;
        animation = PirenaKnife::kRedKnife;
    }
    ArmsList* arms = ArmsList::GetInstance();
    for (int i = 0; i < count; ++i) {
        const float a = angles[i] * kDegree;
        auto k = std::make_unique<PirenaKnife>();
        k->kind = 50;
        k->strength = 0;
        k->damage = armed ? 44.0f : 32.0f;
        k->bodyBox = {-12, -12, 12, 12};
        k->facing = 1;
        // Angle 0 points straight down, so sine drives x and cosine drives y, and the speed is 12
        // at any angle. At 20 degrees vx is about 4.1 and vy about 11.3.
        k->vx = 12.0f * std::sin(a);
        k->vy = 12.0f * std::cos(a);
        k->vz = 0.0f;
        k->x = status.facing != 0 ? status.x + 4.0f : status.x - 4.0f;
        k->y = status.y - 30.0f;
        k->z = status.z;
        k->moving = 1;
        k->attacking = 1;
        k->launchPending = 1;
        k->specialThrow = 1;
        k->transform.pivotX = 10.0f;
        k->transform.pivotY = 5.0f;
        k->owner = static_cast<uint16_t>(record.param.team);
        k->owner2 = static_cast<uint16_t>(record.param.subBody);
        k->throwRating = static_cast<int16_t>(record.param.ratings[kRatingThrow]);
        // Each knife gets its own attack id and serial, so those of one volley are told apart.
        k->attackId = AttackList::GetInstance()->NextId();
        k->serial = arms->TakeSerial();
        k->animation = animation;
        k->drawBlend = 1;
        k->effectSet = record.effectSets[0].get();
        arms->Add(std::move(k));
    }
    if (count > 0) PlaySE(3);
}

void PirenaAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    if (BeginState(record, status, newState, kKeepNothing)) {
        status.motion = kMotionHover;
        status.attacking = 1;
        scratch[0] = 0;
        SetScratchFloat(10, 0.0f);
        noJump = 1;
        PlaySE(49);
    }
    const int f = status.stateFrame;
    if (scratch[0] == 0) {
        // She hangs still for frames 0 to 29, then falls with the speed kept in float word 10.
        if (f >= 30) {
            SetScratchFloat(10, GetFallSpeed(-1, ScratchFloat(10), 0));
            StageMoveQuery q;
            q.Set(status.x, status.y, status.z, 0.0f, ScratchFloat(10), 0.0f);
            if (CheckGround(q, status)) {
                AddMove(status, q);
                // The landed position is written before StateLanding, which starts from the record
                // and not from the local copy.
                record.SetStatus(status);
                StateLanding(record, kStateLanding, 8);
                return;
            }
            AddMove(status, q);
        }
    } else {
        if (status.airborne != 0) {
            SetScratchFloat(10, GetFallSpeed(-1, ScratchFloat(10), 0));
            StageMoveQuery q;
            q.Set(status.x, status.y, status.z, 0.0f, ScratchFloat(10), 0.0f);
            if (CheckGround(q, status)) {
                status.airborne = 0;
                status.defenceMode = 1;
            }
            // After the dodge, touching the ground does not end the state: it only clears airborne
            // and changes the defence mode. The test for frame 52 is reached on the ground only,
            // so a longer fall delays the end.
            AddMove(status, q);
        } else if (f >= 52) {
            StateStand(record, kStateStand);
            return;
        }
        // Called in the air and on the ground alike, since the volleys depend on the frame count
        // and not on the landing.
        ThrowKnives(record, status);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}
