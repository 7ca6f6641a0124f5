// The melee's weapon states: picking a weapon up, swinging it on the ground and in the air,
// the wand's charge and the drink, and throwing it.
#include <algorithm>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "arms/DrinkClass.h"
#include "arms/OharaiClass.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaGrappleAction.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

bool EndsInRun(int32_t previous) { return previous == 3 || previous == 13 || previous == 17; }

OharaiClass* Wand(ArmsDataClass* weapon)
{
    // The kind is checked before the cast, so callers get null for empty hands or another weapon
    // and need a single test.
    return weapon != nullptr && weapon->kind == ArmsList::kWand ? dynamic_cast<OharaiClass*>(weapon) : nullptr;
}

DrinkClass* Drink(ArmsDataClass* weapon)
{
    return weapon != nullptr && weapon->kind == ArmsList::kDrink ? dynamic_cast<DrinkClass*>(weapon) : nullptr;
}

// Scratch words of the weapon states.
constexpr int kFrom = 0;       // previous state, or the run stop's frames
// These words must stay below 10, because words 10 and 11 hold the movement speeds in the same
// states.
constexpr int kId = 1;         // the swing's attack id
constexpr int kLead = 2;       // swing start or throw release frame copied from the weapon
constexpr int kTail = 3;       // swing extra length or throw recovery copied from the weapon
constexpr int kHold = 4;       // jump-hold count in the air
constexpr int kFell = 5;       // the air state began from a running jump

}  // namespace

// ---- Shared pieces ----

void CharaGrappleAction::WeaponGroundEntry(CharaData& record, CharaStatus& status, int newState, int16_t motion)
{
    // The old state and frame are read before BeginState moves the record on to the new state.
    const int32_t previous = record.status.state;
    const int16_t previousFrame = record.status.stateFrame;
    const uint16_t input = record.inputHistory[0];
    BeginState(record, status, newState, kKeepNothing);
    if (previous == kStateRun || previous == kStateRunStop) {
        // A non-zero word 10 does double duty: it drives the slide, and it later tells SwingState
        // and ThrowState that the move began at a run.
        SetScratchFloat(10, status.facing != 0 ? 2.0f : -2.0f);
        SetScratchFloat(11, (input & kInputUp) != 0 ? -1.0f : ((input & kInputDown) != 0 ? 1.0f : 0.0f));
        fromRun = 1;
        scratch[kFrom] = previous == kStateRunStop ? previousFrame : 0;
    }
    status.motion = motion;
}

bool CharaGrappleAction::WeaponGroundMove(CharaData& record, CharaStatus& status)
{
    // Frames already spent in the run stop shorten the slide. Entering at frame 4 leaves frames 0
    // to 5, and at frame 10 or later there is no slide.
    const bool sliding = status.stateFrame < 10 - scratch[kFrom];
    return GroundMove(record, status, sliding ? ScratchFloat(10) : 0.0f, sliding ? ScratchFloat(11) : 0.0f, true,
                      false);
}

void CharaGrappleAction::WeaponAirEntry(CharaData& record, CharaStatus& status, int newState, int16_t motion)
{
    const int32_t previous = record.status.state;
    const int16_t previousFrame = record.status.stateFrame;
    // Has to be read before kFrom is written, since both use word 0.
    const int32_t hold = previous == kStateJump ? scratch[0] : 0;
    BeginState(record, status, newState, kKeepVelocity);
    // The frames already spent in the air are handed to AirStep through this word, so the new
    // state carries on the jump instead of starting it afresh.
    scratch[kFrom] = previousFrame + 1;
    scratch[kHold] = hold;
    scratch[kFell] = previous == kStateRunJump ? 1 : 0;
    status.airborne = 1;
    status.motion = motion;
}

bool CharaGrappleAction::WeaponAirMove(CharaData& record, CharaStatus& status)
{
    // True means the body is still in this state and the caller goes on with its copy of the
    // status. On false the caller must return without storing that copy.
    if (AirStep(record, status, kFrom, kHold)) return true;
    if (record.status.state == kStateLanding && record.heldArms != nullptr) record.heldArms->airThrow = 0;
    return false;
}

void CharaGrappleAction::PostSwing(CharaData& record, const CharaStatus& status, float multiplier)
{
    const ArmsDataClass* weapon = record.heldArms;
    // A heavy swing can go on after its weapon has been dropped, and then posts no attack.
    if (weapon == nullptr) return;
    AttackData* a = NewOwnAttack(record, status);
    const ArmsRect& box = weapon->heldBox;
    // The held box is mirrored by negating and swapping its edges, which keeps x1 at the smaller
    // side. A box from -30 to -10 becomes x + 10 to x + 30.
    if (status.facing != 0) {
        a->x1 = status.x - static_cast<float>(box.right);
        a->x2 = status.x - static_cast<float>(box.left);
    } else {
        a->x1 = status.x + static_cast<float>(box.left);
        a->x2 = status.x + static_cast<float>(box.right);
    }
    a->y1 = status.y + static_cast<float>(box.top);
    a->y2 = status.y + static_cast<float>(box.bottom);
    a->z1 = status.z - 18.0f;
    a->z2 = status.z + 17.0f;
    const int rating = record.param.ratings[kRatingWeapon];
    a->damage = GetDamageRate(rating, status, static_cast<float>(weapon->power)) * multiplier;
    // A better weapon rating earns a smaller counter bonus: rating 3 gives 5.
    a->counterBonus = 8.0f - static_cast<float>(rating);
    a->effectKind = 0;
    a->knockBackX = 1.0f;
    a->knockBackY = -3.0f;
    if (weapon->statusTimer != 0) a->poisonTime = 720;
    // The attacks of successive frames share the id taken on entry, so they count as one swing.
    a->attackId = static_cast<uint16_t>(scratch[kId]);
    AttackList::GetInstance()->Add(a);
}

void CharaGrappleAction::ReleaseThrow(CharaData& record, CharaStatus& status, bool air, bool heavy, float m)
{
    ArmsDataClass* weapon = record.heldArms;
    if (weapon == nullptr) return;
    if (!heavy) WeaponThrowHook(record);
    weapon = record.heldArms;  // the hook may have changed the hands
    if (weapon == nullptr) return;
    // Running or throwing from the air raises the class by one, and a running jump raises it by
    // two. Class 2 becomes 3 on the run, 3 from a jump and 4 from a running jump.
    int weight = weapon->throwClass;
    if (!air) {
        if (m != 1.0f) {
            ++weight;
            weapon->runThrow = 1;
        }
    } else {
        ++weight;
        if (scratch[kFell] != 0) {
            ++weight;
            weapon->runThrow = 1;
        }
    }
    float speed = GetThrowSpeed(record.param.ratings[kRatingThrow], &status, weight);
    if (heavy) speed *= 0.25f;
    const float dir = status.facing != 0 ? 1.0f : -1.0f;
    if (!air) {
        // A ground throw leaves level. An air throw splits the speed, so that 10 becomes 8
        // forwards and 2 downwards.
        weapon->vx = speed * dir;
        weapon->vy = 0.0f;
    } else {
        weapon->vx = 0.8f * speed * dir;
        weapon->vy = 0.2f * speed;
        weapon->airThrow = 1;
    }
    weapon->angle = status.facing != 0 ? -0.3490656f : 0.3490656f;
    weapon->vz = 0.0f;
    weapon->x = status.x;
    weapon->y += static_cast<float>(weapon->gripX) * 0.5f;
    weapon->transform.offsetX = 0.0f;
    weapon->transform.offsetY = 0.0f;
    weapon->moving = 1;
    weapon->attacking = 1;
    weapon->launchPending = 1;
    weapon->flightFrames = 0;
    weapon->held = 0;
    // The weapon carries its thrower's team, sub-body and rating with it, because the hands are
    // emptied below.
    weapon->owner = static_cast<uint16_t>(record.param.team);
    weapon->owner2 = static_cast<uint16_t>(record.param.subBody);
    weapon->throwRating = static_cast<int16_t>(record.param.ratings[kRatingThrow]);
    // A fresh id for this throw, separate from any swing made with the same weapon.
    weapon->attackId = AttackList::GetInstance()->NextId();
    // A base of 20 gives 23 standing, 25 on the run, 28 from a jump and 28.2 from a running jump.
    const float base = GetDamageRate(record.param.ratings[kRatingThrow], status, static_cast<float>(weapon->power));
    if (!air)
        weapon->damage = base * m + 3.0f;
    else
        weapon->damage = base * 1.25f + (scratch[kFell] != 0 ? 3.2f : 3.0f);
    // The hands let go before the weapon joins the list, and the local pointer keeps it reachable
    // in between.
    record.HoldArms(nullptr);
    ArmsList::GetInstance()->Add(weapon);
    PlaySE(3);
}

// ---- Picking up ----

void CharaGrappleAction::PickUpState(CharaData& record, int newState, bool heavy)
{
    CharaStatus status;
    if (newState != -1) {
        const int32_t previous = record.status.state;
        BeginState(record, status, newState, kKeepFromRun);
        // Remembers whether the body was running, so that the pick-up can end in a run instead of
        // a stand.
        scratch[kFrom] = fromRun != 0 ? kStateRun : previous;
        status.motion = 22;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    const bool fumbling = fumbleTime != 0;
    // Fumbling holds the first motion frame through frame 12, stretches the state from 6 frames to
    // 18 and cancels the return to a run.
    if (fumbling && status.stateFrame <= 12) {
        status.motionTimer = 0;
        scratch[kFrom] = 0;
    }
    if (status.stateFrame >= (fumbling ? 18 : 6)) {
        record.SetStatus(status);
        if (EndsInRun(scratch[kFrom]))
            StateRun(record, kStateRun);
        else
            StateStand(record, kStateStand);
        return;
    }
    record.SetStatus(status);
    // A fumbled light pick-up loses the weapon again at frame 4. The heavy one has no such drop.
    if (!heavy && fumbling && status.stateFrame == 4) DropWeapon(record);
    if (!(heavy && status.stateFrame == 0)) UpdateAttachments(record);
}

void CharaGrappleAction::StatePickUp(CharaData& record, int newState) { PickUpState(record, newState, false); }
void CharaGrappleAction::StateHeavyPickUp(CharaData& record, int newState) { PickUpState(record, newState, true); }

// ---- Swings ----

void CharaGrappleAction::SwingState(CharaData& record, int newState, bool heavy)
{
    ArmsDataClass* weapon = record.heldArms;
    // The light swing reads its times from the weapon on every frame, so it cannot go on with
    // empty hands. The heavy one works from copies.
    if (!heavy && weapon == nullptr) {
        StateStand(record, kStateStand);
        return;
    }
    CharaStatus status;
    if (newState != -1) {
        if (!heavy) {
            // Tested before the swing is entered, so the diverted state still sees the true
            // previous state and no attack id is used up.
            const OharaiClass* wand = Wand(weapon);
            if (wand != nullptr && wand->charged != 0) {
                State49(record, kStateUseCharge);
                return;
            }
            const DrinkClass* drink = Drink(weapon);
            if (drink != nullptr && drink->amount > 0) {
                State50(record, kStateDrink);
                return;
            }
        }
        WeaponGroundEntry(record, status, newState, heavy ? 35 : 29);
        scratch[kId] = AttackList::GetInstance()->NextId();
        status.attacking = 1;
        // Copied because a heavy weapon may break and leave the hands in mid-swing, while the
        // swing still has to finish.
        scratch[kLead] = weapon != nullptr ? weapon->swingLead : 0;
        scratch[kTail] = weapon != nullptr ? weapon->swingRecovery : 0;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    const int s = heavy ? scratch[kLead] : record.heldArms->swingLead;
    const int e = heavy ? scratch[kTail] : record.heldArms->swingRecovery;
    // With a lead of 10 and a recovery of 12 the swing ends at frame 30. It holds its first motion
    // frame up to frame 2 and can hit on frames 10 to 15.
    if (status.stateFrame >= s + e + 8) {
        StateStand(record, kStateStand);
        return;
    }
    // The status is stored before the drop, which works on the record. The swing then runs on
    // without hitting.
    if (heavy && record.heldArms != nullptr && record.heldArms->broken != 0) {
        record.SetStatus(status);
        DropWeapon(record);
    }
    if (status.stateFrame <= s - 8) status.motionTimer = 0;
    const float m = ScratchFloat(10) != 0.0f ? 1.1f : 1.0f;
    // A false result means the body has left this state, so no attack may be posted from the old
    // status.
    if (!WeaponGroundMove(record, status)) return;
    if (status.stateFrame >= s && status.stateFrame < s + 6) {
        PostSwing(record, status, m);
        if (status.stateFrame == s) PlaySE(3);
    }
}

void CharaGrappleAction::AirSwingState(CharaData& record, int newState, bool heavy)
{
    if (!heavy && record.heldArms == nullptr) {
        StateStand(record, kStateStand);
        return;
    }
    CharaStatus status;
    if (newState != -1) {
        WeaponAirEntry(record, status, newState, heavy ? 36 : 30);
        scratch[kId] = AttackList::GetInstance()->NextId();
        status.attacking = 1;
        scratch[kLead] = record.heldArms != nullptr ? record.heldArms->swingLead : 0;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    const int s = heavy ? scratch[kLead] : record.heldArms->swingLead;
    if (heavy && record.heldArms != nullptr && record.heldArms->broken != 0) {
        record.SetStatus(status);
        DropWeapon(record);
    }
    if (status.stateFrame <= s - 8) status.motionTimer = 0;
    if (!WeaponAirMove(record, status)) return;
    // A light air swing hits for ten frames. The heavy one goes on hitting from its lead until the
    // body lands.
    const bool active = heavy ? status.stateFrame >= s : (status.stateFrame >= s && status.stateFrame < s + 10);
    if (active) {
        // Air swings beat the ground's 1.1 for a running start: power is scaled by 1.25, or by
        // 1.35 after a running jump.
        PostSwing(record, status, scratch[kFell] != 0 ? 1.35f : 1.25f);
        if (status.stateFrame == s) PlaySE(3);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaGrappleAction::StateWeaponSwing(CharaData& record, int newState) { SwingState(record, newState, false); }
void CharaGrappleAction::StateHeavySwing(CharaData& record, int newState) { SwingState(record, newState, true); }
void CharaGrappleAction::StateWeaponSwingAir(CharaData& record, int newState)
{
    AirSwingState(record, newState, false);
}
void CharaGrappleAction::StateHeavySwingAir(CharaData& record, int newState)
{
    AirSwingState(record, newState, true);
}

// ---- The wand's charge and the drink ----

void CharaGrappleAction::State49(CharaData& record, int newState)
{
    if (record.heldArms == nullptr) {
        StateStand(record, kStateStand);
        return;
    }
    CharaStatus status;
    if (newState != -1)
        WeaponGroundEntry(record, status, newState, 34);
    else
        BeginState(record, status, -1, kKeepNothing);
    if (status.stateFrame >= 18) {
        StateStand(record, kStateStand);
        return;
    }
    OharaiClass* wand = Wand(record.heldArms);
    // The charge is used up at frame 5 and cleared there, so one use raises at most one stat.
    if (status.stateFrame == 5 && wand != nullptr && wand->charged != 0) {
        static constexpr uint32_t kTint[4] = {0xC80000, 0x7D7D00, 0x0000C8, 0x00C800};
        const CharaParam& p = record.param;
        // Each stat has two ratings, so stat 1 looks at ratings 2 and 3. There is room while
        // either one is above the current value.
        auto headroom = [&](int r) {
            return p.ratings[2 * r] > status.stats[r] || p.ratings[2 * r + 1] > status.stats[r];
        };
        bool drawn[4] = {false, false, false, false};
        int r = 0;
        // Draws until a stat has room or all four have come up. Since each earlier draw had no
        // room, ending without room means that no stat has any. The charge is then spent with just
        // the tint and effect.
        for (;;) {
            const int draw = GameRandom::Next() % 4;
            r = draw;
            drawn[r] = true;
            if (headroom(r) || (drawn[0] && drawn[1] && drawn[2] && drawn[3])) break;
        }
        if (headroom(r)) ++status.stats[r];
        status.tintColour = kTint[r];
        status.tintTimer = 60;
        CharaWorld::Get().SetEffect(6 + r, status.x, status.y - 50.0f, status.z, 1, record.param.team, 0, 0.0f);
        wand->charged = 0;
    }
    WeaponGroundMove(record, status);
}

void CharaGrappleAction::State50(CharaData& record, int newState)
{
    if (record.heldArms == nullptr) {
        StateStand(record, kStateStand);
        return;
    }
    CharaStatus status;
    if (newState != -1)
        WeaponGroundEntry(record, status, newState, 42);
    else
        BeginState(record, status, -1, kKeepNothing);
    DrinkClass* drink = Drink(record.heldArms);
    if (status.stateFrame == 4 && drink != nullptr) {
        // A sip takes up to 4 from the drink and restores 4 vitality, even when less than 4 was
        // left.
        drink->amount = static_cast<uint16_t>(drink->amount > 4 ? drink->amount - 4 : 0);
        status.vitality += 4.0f;
        if (status.vitality > 255.0f) {
            // Reaching beyond the limit uses up the rest of the drink: 253 becomes 257, is cut to
            // 255, and no further sip follows.
            status.vitality = 255.0f;
            drink->amount = 0;
        }
    }
    if (status.stateFrame >= 18) {
        // Holding the button restarts the state in place, so the next sip comes at frame 4 again.
        // The speed and kFrom are cleared so that the slide of a running start is not repeated.
        if ((record.inputHistory[0] & kInputA) != 0 && drink != nullptr && drink->amount > 0) {
            SetVelocity(0.0f, 0.0f, 0.0f);
            status.stateFrame = 0;
            status.motionTimer = 0;
            scratch[kFrom] = 0;
        } else {
            StateStand(record, kStateStand);
            return;
        }
    }
    WeaponGroundMove(record, status);
}

// ---- Throws ----

void CharaGrappleAction::ThrowState(CharaData& record, int newState, bool heavy)
{
    CharaStatus status;
    if (newState != -1) {
        WeaponGroundEntry(record, status, newState, heavy ? 27 : 31);
        const ArmsDataClass* weapon = record.heldArms;
        // Both times are copied, as the weapon is gone from the hands after the release but the
        // recovery still has to run.
        scratch[kLead] = weapon != nullptr ? weapon->throwLead : 0;
        scratch[kTail] = weapon != nullptr ? weapon->throwRecovery : 0;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    const int r = scratch[kLead];
    // With a lead of 5 and a recovery of 8 the weapon leaves at frame 12 and the state ends at
    // frame 33.
    if (status.stateFrame >= r + scratch[kTail] + 20) {
        StateStand(record, kStateStand);
        return;
    }
    if (status.stateFrame <= r) status.motionTimer = 0;
    const float m = ScratchFloat(10) != 0.0f ? 1.1f : 1.0f;
    if (!WeaponGroundMove(record, status)) return;
    // The exact frame test gives one release per throw, and the weapon may have been lost before
    // it.
    if (status.stateFrame == r + 7 && record.heldArms != nullptr) {
        ReleaseThrow(record, status, false, heavy, m);
        // ReleaseThrow takes the status by reference, so it is stored again after the call.
        record.SetStatus(status);
    }
}

void CharaGrappleAction::AirThrowState(CharaData& record, int newState, bool heavy)
{
    CharaStatus status;
    if (newState != -1) {
        // An air throw has no length of its own: it lasts until WeaponAirMove reports that the
        // body has left the state.
        WeaponAirEntry(record, status, newState, heavy ? 28 : 32);
        scratch[kLead] = record.heldArms != nullptr ? record.heldArms->throwLead : 0;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    const int r = scratch[kLead];
    if (status.stateFrame <= r) status.motionTimer = 0;
    if (!WeaponAirMove(record, status)) return;
    // The multiplier is a plain 1 here because ReleaseThrow takes the running-jump bonus from
    // kFell.
    if (status.stateFrame == r + 7 && record.heldArms != nullptr) ReleaseThrow(record, status, true, heavy, 1.0f);
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaGrappleAction::StateWeaponThrow(CharaData& record, int newState) { ThrowState(record, newState, false); }
void CharaGrappleAction::StateHeavyThrow(CharaData& record, int newState) { ThrowState(record, newState, true); }
void CharaGrappleAction::StateWeaponThrowAir(CharaData& record, int newState)
{
    AirThrowState(record, newState, false);
}
void CharaGrappleAction::StateHeavyThrowAir(CharaData& record, int newState)
{
    AirThrowState(record, newState, true);
}
