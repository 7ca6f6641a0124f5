// The melee behaviour: command table, dispatcher with the fall off the stage, state entry,
// after-action checks, double taps, frame upkeep, tints, and walking, running and jumping.
#include "chara/CharaGrappleAction.h"

#include <algorithm>

#include "arms/ArmsDataClass.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaId.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

// Runs a melee body through its states. ReadCommand turns the input history into a wanted state,
// Action hands the current or new state to its handler, and RunAfterAction follows up attacks,
// steps and throws once the weapons have moved. The handlers shown work on a copy of the status
// filled by BeginState and must store it, because the steps that follow read the record again.
// What has to last between frames lies in the scratch slots, where 10 to 12 hold the velocity, and
// in members such as airFrames, poisonTime and levelBoost.
constexpr float kDegree = 0.01745328f;
constexpr float kFallOffY = 210.0f;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFFu; }

// Drops the fraction and clamps, so 300.0 gives 255 and a channel cannot spill into its neighbour
// when the colour is packed.
uint32_t Cap255(float v)
{
    const int t = static_cast<int>(v);
    return static_cast<uint32_t>(t > 255 ? 255 : (t < 0 ? 0 : t));
}

}  // namespace

CharaGrappleAction::CharaGrappleAction()
{
    attackAllowed = 1;
}

// ---- Command reading ----

int CharaGrappleAction::ReadCommand(CharaData& record)
{
    CharaStatus status;
    record.GetStatus(status);
    uint16_t history[kInputHistorySize];
    record.GetInputHistory(history);
    const int requested = record.requestedStates[0];

    int r = -1;
    // Keeps the first result other than -1. The argument is worked out before the call, so it is
    // the short circuit of || in the chains below, not the test on r, that keeps later hooks from
    // being asked.
    auto ask = [&r](int result) {
        if (r == -1) r = result;
        return r != -1;
    };
    // The hooks ask, in order, until one gives a state.
    auto special3 = [&] { return ask(CheckSpecialCommand3(record, status, history, requested)); };
    auto groundSpecials = [&] {
        return special3() || ask(CheckSpecialCommand2(record, status, history, requested)) ||
               ask(CheckSpecialCommand(record, status, history, requested));
    };
    // The cancel flag is 0 from standing, walking and running, and 1 where the jump would break
    // off an attack or weapon state.
    auto jump = [&](int cancel) { return ask(CheckJump(status, history, cancel)); };
    auto attacks = [&] {
        return ask(CheckAttackB(record, status, history)) || ask(CheckAttackA(record, status, history));
    };
    auto target = [&] { return ask(CheckTargetCommand(record, status, history)); };

    const int32_t state = status.state;
    switch (state) {
    case 0:
        // The order is the priority: specials beat a jump, a jump beats attacks, and movement
        // comes last, so a button pressed with a direction held is not lost to a walk.
        groundSpecials() || jump(0) || attacks() || ask(CheckRun(status, history, requested)) ||
            ask(CheckWalk(status, history));
        break;
    case 1:
        // CheckWalk is not asked here because the body already walks; StateWalk itself goes back
        // to standing when no direction is held.
        groundSpecials() || jump(0) || attacks() || ask(CheckRun(status, history, requested));
        break;
    case 2:
    case 3:
    case 4:
        groundSpecials() || jump(0) || attacks();
        break;
    case 6:
    case 7:
    case 9:
    case 10:
        special3() || attacks();
        break;
    case 8:
        special3() || ask(CheckLandingCommand(record, status, history));
        break;
    case 11:
        attacks();
        break;
    case 21:
    case 22:
    case 23:
    case 62:
        special3() || target();
        break;
    case 41:
    case 45:
    case 47:
    case 49:
    case 52:
    case 54:
    case 56:
    case 58:
    case 59:
    case 60:
    case 61:
        special3() || jump(1);
        break;
    default:
        // The target command is asked before the jump cancel and wins when one input fits both.
        if (state >= 12 && state <= 20) special3() || target() || jump(1);
        break;
    }
    return r;
}

// ---- Dispatch ----

void CharaGrappleAction::Action(CharaData& record, CharaData* records, int newState, void* /*arg*/)
{
    PreAction(record, records);
    // An inactive body leaves here, so the state handlers, the tint and the fall check below are
    // skipped for it.
    if (record.status.active == 0) {
        InactiveAction(record, records);
        return;
    }
    // A newState of -1 means carry on. The handlers get newState itself rather than this value,
    // which is how they tell entering a state from staying in it, even when the number is the
    // same.
    const int state = newState != -1 ? newState : record.status.state;
    switch (state) {
    case 0: StateStand(record, newState); break;
    case 1: StateWalk(record, newState); break;
    case 3: StateRun(record, newState); break;
    case 4: StateRunStop(record, newState); break;
    case 5: StateJumpStart(record, newState); break;
    case 6:
    case 7: StateJump(record, newState); break;
    case 8: StateLanding(record, newState, 0); break;
    case 9: StateFall(record, newState); break;
    case 10: StateAir10(record, newState); break;
    case 11: State11(record, newState); break;
    case 12:
    case 13:
    case 15: StateAttackA(record, newState); break;
    case 14: StateAttackA2(record, newState); break;
    case 16:
    case 17:
    case 20: StateAttackB(record, newState); break;
    case 18: StateAttackB2(record, newState); break;
    case 19: StateAttackB3(record, newState); break;
    case 21: StateAirAttackA(record, newState); break;
    case 22: StateAirAttackB(record, newState); break;
    case 23: StateAirAttackB2(record, newState); break;
    case 28: StateHitStun(record, records, newState, nullptr); break;
    case 29: StateHitStun2(record, records, newState, nullptr); break;
    case 30: State30(record, newState); break;
    case 31: StateBlownAway(record, records, newState, nullptr); break;
    case 32: State32(record, newState, nullptr); break;
    case 33:
    case 34: StateDown(record, newState); break;
    case 35: StateFrozen(record, records, newState, nullptr); break;
    case 36: StateFrozen2(record, records, newState, nullptr); break;
    case 38: StateStep(record, newState); break;
    case 39: StateLift2(record, newState); break;
    case 40: StateLift(record, newState); break;
    case 41: StateCarryThrow(record, newState); break;
    case 42: StateCarryThrowAir(record, newState); break;
    case 43: StatePickUp(record, newState); break;
    case 44: StateHeavyPickUp(record, newState); break;
    case 45: StateWeaponSwing(record, newState); break;
    case 46: StateWeaponSwingAir(record, newState); break;
    case 47: StateHeavySwing(record, newState); break;
    case 48: StateHeavySwingAir(record, newState); break;
    case 49: State49(record, newState); break;
    case 50: State50(record, newState); break;
    case 52: StateWeaponThrow(record, newState); break;
    case 53: StateHeavyThrowAir(record, newState); break;
    case 54: StateHeavyThrow(record, newState); break;
    case 55: StateWeaponThrowAir(record, newState); break;
    case 56: StateSpecial56(record, newState, records); break;
    case 57: StateSpecial57(record, newState); break;
    case 58: StateSpecial58(record, newState, records); break;
    case 59: StateSpecial59(record, newState, records); break;
    case 60: StateSpecial60(record, newState, records); break;
    case 61: StateSpecial61(record, newState, records); break;
    case 62: StateSpecial62(record, newState); break;
    case 63: StateSpecial63(record, newState); break;
    case 64: StateSpecial64(record, newState); break;
    case 65: StateSpecial65(record, newState); break;
    default: break;  // 2, 24-27, 37, 51 and above 65 have no handler
    }
    PostAction(record);
    UpdateTint(record);

    CharaStatus status;
    // PostAction and UpdateTint each stored their own copy, so the status has to be read again
    // before it is changed here.
    record.GetStatus(status);
    // Heights grow downwards: a y above 210 is below the stage, and the -1500 set below is far
    // over it.
    if (status.y > kFallOffY) {
        record.DestroyHeldArms();
        status.x = 426.0f;
        status.y = -1500.0f;
        status.z = 208.0f;
        // The fall costs 50. With 51 vitality the body comes back with 1 and drops in again; with
        // exactly 50 it takes the other branch and is out.
        if (status.vitality - 50.0f > 0.0f) {
            status.vitality -= 50.0f;
            AddDamageGauge(status, 50.0f);
            status.fallsAsAttack = 1;
            // StateBlownAway gets the record and not this copy, so the new position and the cost
            // must be stored first. The copy is read back afterwards because the gauge and the
            // score chain below work on it.
            record.SetStatus(status);
            AttackData attack;
            attack.attackFacing = status.facing == 0 ? 1 : 0;
            attack.bounceSpeed = -6.0f;
            StateBlownAway(record, nullptr, kStateBlownAway, &attack);
            record.GetStatus(status);
        } else {
            AddDamageGauge(status, 50.0f);
            status.vitality = 0.0f;
            status.y = -2000.0f;
            // From the next frame on, Action sends this body to InactiveAction instead of a state
            // handler.
            status.active = 0;
            status.chainPoints = 0;
            record.SetStatus(status);
        }
    }
    DrainDamageGauge(record, status);
    UpdateScoreChain(record, status);
}

// Puts the per-state fields and members back to their defaults, in the caller's copy and in this
// object. The carried body, fromRun and the scratch slots are lost as well, so a state that needs
// them has to enter through BeginState with the matching keep flags.
void CharaGrappleAction::EnterState(CharaStatus& status)
{
    ClearScratch();
    status.stateFrame = 0;
    status.motionTimer = 0;
    status.defenceMode = 0;
    status.carried = -1;
    // A change of state in the air does not arm the bump again, so going from a jump to a fall
    // cannot make a second wall contact cost vitality.
    if (status.airborne == 0) status.bumpArmed = 1;
    status.attacking = 0;
    status.superArmour = 0;
    // While a tint or poison runs, UpdateTint owns the colour, so it is left alone.
    if (status.tintTimer == 0 && poisonTime <= 0) status.colour = 0xFFFFFFFF;
    std::fill(std::begin(status.hitTeamFlags), std::end(status.hitTeamFlags), 0);
    // The air count and the cut flags last through state changes in the air. Clearing them there
    // would restart the fall curve and allow a second cut of the same jump.
    if (status.airborne == 0) {
        airFrames = 0;
        holdCutDone = 0;
        fifthFrameCutDone = 0;
    }
    fromRun = 0;
    jumpCancel = 0;
    noJump = 0;
    specialLiftCheck = 0;
    noPickUp = 0;
    attackAllowed = 1;
}

// Fills the caller's copy, then either ticks its counters and returns false, or enters newState
// and returns true, so a handler does its entry work in the true branch. No tick happens on entry:
// the first frame has stateFrame 0, the second 1. The record is not written, so a handler that
// returns without storing loses these changes.
bool CharaGrappleAction::BeginState(CharaData& record, CharaStatus& status, int newState, unsigned keep)
{
    record.GetStatus(status);
    if (newState == -1) {
        FrameTick(status, record.param);
        return false;
    }
    // These must be saved before EnterState wipes them; the keep bits then choose which come back.
    const int16_t carried = status.carried;
    const uint8_t run = fromRun;
    const int32_t v10 = scratch[10], v11 = scratch[11], v12 = scratch[12];
    EnterState(status);
    status.state = newState;
    if ((keep & kKeepCarried) != 0) status.carried = carried;
    if ((keep & kKeepFromRun) != 0) fromRun = run;
    if ((keep & kKeepVelocity) != 0) {
        scratch[10] = v10;
        scratch[11] = v11;
        scratch[12] = v12;
    }
    return true;
}

// ---- After the weapons moved ----

bool CharaGrappleAction::RunAfterAction(CharaData& record, CharaData* records)
{
    // A weapon whose Behave returns false is destroyed before the checks below, so the pick-up
    // checks already see empty hands.
    if (record.heldArms != nullptr && !record.heldArms->Behave()) record.DestroyHeldArms();
    if (AfterActionHook(record, records)) return true;
    switch (record.status.state) {
    case 12:
    case 13:
    case 15:
        // The second check is tried only when the first returns false, so one frame does not both
        // lift and pick up.
        return CheckLiftOrPickUp(record) || TryPickUp(record);
    case 16:
    case 17:
    case 20:
        return CheckLiftOrPickUp2(record) || TryPickUp(record);
    case 31:
        ReleaseCarriedBodies(record);
        return false;
    case 34:
        return CheckEscape(record);
    case 38:
        return CheckAfterStep(record);
    case 41:
    case 42:
        return ThrowCarried(record);
    case 52:
        return CheckLiftOrPickUp2(record);
    case 58:
        // EnterState clears this flag, so the checks stay off until state 58 is under way and
        // something sets it again.
        if (specialLiftCheck == 0) return false;
        return CheckLiftOrPickUp(record) || CheckLiftOrPickUp2(record) || TryPickUp(record);
    default:
        return false;
    }
}

// ---- Double taps ----

int CharaGrappleAction::CheckDoubleTap(const CharaStatus& status, const uint16_t* history, int requested, int useA,
                                       uint16_t direction, int result) const
{
    // This comes before the requested state is looked at, so a body that carries someone or is
    // locked out of attacks is refused even when its controller asks for the move.
    if (status.carried != -1 || status.attackLock > 0) return -1;
    // A controller that asks for exactly this state needs neither the button nor the taps.
    if (requested == result) return result;
    if (!Pressed(history, 0, useA != 0 ? kInputA : kInputB)) return -1;
    // The history runs from newest to oldest, so the pattern is read backwards: second tap,
    // neutral, first tap, neutral.
    const uint16_t wanted[4] = {direction, 0, direction, 0};
    int found = 0;
    // Words that do not match are skipped. For the newest-first words down, down, 0, down, 0 the
    // count reaches 4 at k = 4. The mask drops the buttons, but a diagonal differs from the plain
    // direction and does not match. All four parts must lie within the newest 22 words.
    for (int k = 0; k < 22 && found < 4; ++k) {
        if ((history[k] & 0x0F) == wanted[found]) ++found;
    }
    return found == 4 ? result : -1;
}

int CharaGrappleAction::CheckDownDownCommand(const CharaStatus& status, const uint16_t* history, int requested,
                                             int useA) const
{
    return CheckDoubleTap(status, history, requested, useA, kInputDown, 64);
}

int CharaGrappleAction::CheckUpUpCommand(const CharaStatus& status, const uint16_t* history, int requested,
                                         int useA) const
{
    return CheckDoubleTap(status, history, requested, useA, kInputUp, 63);
}

// ---- Upkeep ----

void CharaGrappleAction::FrameTick(CharaStatus& status, CharaParam param)
{
    ++status.stateFrame;
    ++status.motionTimer;
    // The count rests at -1 until a down hit or a down hold occurs, and then climbs one a frame.
    if (!(status.recoverCount == -1 && status.downHits == 0 && status.downHold == 0)) ++status.recoverCount;
    if (status.downHold != 0) --status.downHold;
    // The caps keep the counters below the signed 16-bit limit of 32767, so a state held for very
    // long cannot turn them negative.
    if (status.stateFrame > 30000) status.stateFrame = 30000;
    if (static_cast<int16_t>(status.motionTimer) > 30000) status.motionTimer = 30000;
    if (status.recoverCount > 30000) status.recoverCount = 30000;
    const int16_t r = GetRecoverFrames(param.ratings[kRatingRecovery], status, 0);
    // Once the recovery wait is over, or as soon as a down hit is counted, downExtra falls by 1 a
    // frame, and by 3 while the body is carried without a recovery lock.
    if ((status.recoverCount >= r && status.downHold == 0) || status.downHits >= 1) {
        --status.downExtra;
        if (status.state == kStateCarried && status.recoveryLock == 0) status.downExtra -= 2;
    }
    if (status.attackLock > 0) --status.attackLock;
    if (poisonTime > 0) {
        --poisonTime;
        ++poisonPhase;
        // The time is lowered before the test, so a full 720 costs 1 vitality at 673, 561, 449,
        // 337, 225, 113 and 1, which makes 7 in all.
        if (poisonTime % 112 == 1) {
            status.vitality -= 1.0f;
            AddDamageGauge(status, 1.0f);
        }
    } else {
        // The next poisoning then starts its colour pulse from the dark end.
        poisonPhase = 0;
    }
    if (fumbleTime > 0) --fumbleTime;
}

void CharaGrappleAction::PostAction(CharaData& record)
{
    // The base step comes first and the status is read after it, so the SetStatus at the end does
    // not undo what the base step stored.
    CharaActionClass::PostAction(record);
    CharaStatus status;
    record.GetStatus(status);
    CharaWorld& world = CharaWorld::Get();
    if (fumbleTime != 0) {
        // The effect lands between 24 to one side and 23 to the other of the body, and between 62
        // and 43 above its y.
        const int r1 = GameRandom::Next() % 20;
        const int r2 = GameRandom::Next() % 48;
        world.SetEffect(14, status.x + 24.0f - static_cast<float>(r2), status.y - 62.0f + static_cast<float>(r1),
                        status.z + 14.0f, status.facing, -1, 0, 0);
    }
    // The phase grows by one a frame, so while the poison lasts a pair of effects appears every 20
    // frames.
    if (poisonTime != 0 && poisonPhase % 20 == 0) {
        for (int i = 0; i < 2; ++i) {
            const int r1 = GameRandom::Next() % 24;
            const int r2 = GameRandom::Next() % 48;
            world.SetEffect(15, status.x + 24.0f - static_cast<float>(r2),
                            status.y - 51.0f + static_cast<float>(r1), status.z + 14.0f, status.facing, -1, 0, 0);
        }
    }
    const int blastAt = record.param.charaId == CharaName::Lisrec ? 3 : 2;
    // The blast needs a boost of 2, or 3 for Lisrec, and waits for frame 12 of the current state.
    // It spends the boost by setting it to 0, which also keeps it from going off again on the next
    // frame.
    if (levelBoost != 0 && status.stateFrame >= 12 && levelBoost >= blastAt) {
        AttackList* list = AttackList::GetInstance();
        // The same key goes into the body's lockKey and the attack's lockKeys[0] and so ties the
        // two together; attackId takes a separate number from the list.
        const uint16_t key = list->NextId();
        status.defenceMode = 3;
        status.lockKey = key;
        // Made on the heap because it is handed to the attack list and has to outlive this call.
        auto* attack = new AttackData;
        attack->damage = 52.0f;
        attack->launch = 1;
        attack->counterBonus = 18.0f;
        attack->flyingKind = 4;
        attack->hitRule = 9;
        attack->lockKeys[0] = key;
        attack->pushFromCentre = 1;
        attack->counterProof = 1;
        attack->attackId = list->NextId();
        attack->ownerTeam = static_cast<uint16_t>(record.param.team);
        attack->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
        attack->attackFacing = status.facing;
        const bool back = (status.motion == 17 && status.facing == 0) || (status.motion == 18 && status.facing == 1);
        const float s = back ? -1.0f : 1.0f;
        // The box is 96 wide and shifted by one unit: at x 400 with s = 1 it runs from 353 to 449.
        attack->x1 = status.x - 48.0f + s;
        attack->x2 = status.x + 48.0f + s;
        attack->y1 = status.y - 48.0f;
        attack->y2 = status.y - 48.0f;
        attack->z1 = status.z - 18.0f;
        attack->z2 = status.z + 17.0f;
        attack->effectKind = 0;
        attack->knockBackX = 1.0f;
        attack->knockBackY = -8.5f;
        list->Add(attack);

        // Drawn from the shared effect sets (animation 21 of set 0).
        CharaEffectSpec blast;
        blast.setIndex = 0;
        blast.animIndex = 21;
        blast.mirror = status.facing;
        blast.x = status.x;
        blast.y = status.y - 32.0f;
        blast.z = status.z;
        blast.life = 36;
        blast.fadeStart = 15;
        blast.scaleX = 0.1f;
        blast.scaleY = 0.1f;
        blast.scaleStepX = 0.15f;
        blast.scaleStepY = 0.15f;
        blast.scaleMaxX = 1.2f;
        blast.scaleMaxY = 1.2f;
        const int angle = GameRandom::Next() % 360;
        const int spin = GameRandom::Next() % 8;
        blast.angle = static_cast<float>(angle);
        blast.pivotX = 62.0f;
        blast.pivotY = 62.0f;
        // A draw of 0 to 7 becomes -4 to 3 degrees, so the blast may turn either way or, on a 4,
        // not at all.
        blast.spin = static_cast<float>(spin - 4) * kDegree;
        blast.colour = 0xFFFFFFFF;
        blast.seSlot = 0;
        blast.seFrame = -1;
        world.AddEffect(blast);
        levelBoost = 0;
        PlaySE(32);
    }
    // Outside states 28 to 36 one burst point is lost for every 150 frames; being in one of those
    // states starts the count over.
    if (status.state < 28 || status.state > 36) {
        ++status.burstDecay;
        if (status.burstDecay >= 150) {
            if (status.burstPoints > 0) --status.burstPoints;
            status.burstDecay = 0;
        }
    } else {
        status.burstDecay = 0;
    }
    record.SetStatus(status);
}

// Starting at 21 instead of 60 puts UpdateTint straight into its fading part: t begins at 39 with
// scale 0.4, so the red starts near 102 and sinks to 0, without the bright flash or the sound tied
// to 60.
void CharaGrappleAction::SetHitFlash(CharaStatus& status)
{
    status.attackLock = 21;
    status.tintColour = 0xFF0000;
    status.tintTimer = 21;
}

void CharaGrappleAction::UpdateTint(CharaData& record)
{
    CharaStatus status;
    record.GetStatus(status);
    // The timer is lowered further down in this same call, so a tint started at 60 plays its sound
    // on one frame.
    if (status.tintTimer == 60) PlaySE(15);
    if (status.tintTimer != 0) {
        const int t = 60 - status.tintTimer;
        int add;
        float scale;
        // A full tint has three parts. For t 0 to 4 the scale rises from 0.2 to 1 while add grows
        // from 1 to 105; for t 5 to 9 add shrinks from 130 to 26; from t = 10 the scale falls from
        // 0.98 to 0 at t = 59.
        if (t < 5) {
            add = t * 26 + 1;
            scale = static_cast<float>(t + 1) * 0.2f;
        } else if (t < 10) {
            add = (10 - t) * 26;
            scale = 1.0f;
        } else {
            add = 0;
            scale = 1.0f - static_cast<float>(t - 9) * 0.02f;
        }
        const uint32_t c = status.tintColour;
        const uint32_t r = Cap255(static_cast<float>(static_cast<int>(Channel(c, 16)) + add) * scale);
        const uint32_t g = Cap255(static_cast<float>(static_cast<int>(Channel(c, 8)) + add) * scale);
        const uint32_t b = Cap255(static_cast<float>(static_cast<int>(Channel(c, 0)) + add) * scale);
        status.colour = 0xFF000000u | (r << 16) | (g << 8) | b;
        status.colourOp = 7;
        --status.tintTimer;
    } else {
        // A knocked-out body keeps the alpha of its fade, and a special move the alpha it draws
        // the body with (a vanishing or reappearing body); the colour goes back to white.
        const bool keepsAlpha = status.state >= 56 && status.state <= kStateKnockedOut;
        status.colour = keepsAlpha ? (status.colour | 0x00FFFFFFu) : 0xFFFFFFFFu;
        status.tintColour = 0;
        status.colourOp = 0;
    }
    // Poison comes after the tint and replaces its colour, mixing in half of tintColour. With no
    // tint running that colour was set to 0 above, so only the pulse shows.
    if (poisonTime > 0) {
        const int p = poisonPhase % 60;
        // A triangle wave over 60 frames: p = 15 and p = 45 both give 127, and p = 30 gives the
        // peak of 255, which adds about 76 to red and 178 to blue.
        const int v = static_cast<int>(static_cast<float>(p >= 30 ? 60 - p : p) * 8.5f);
        const uint32_t c = status.tintColour;
        const float fv = static_cast<float>(v);
        const uint32_t r = Cap255(static_cast<float>(Channel(c, 16)) * 0.5f + fv * 0.3f);
        const uint32_t g = Cap255(static_cast<float>(Channel(c, 8)) * 0.5f);
        const uint32_t b = Cap255(static_cast<float>(Channel(c, 0)) * 0.5f + fv * 0.7f);
        status.colour = 0xFF000000u | (r << 16) | (g << 8) | b;
        status.colourOp = 7;
    }
    record.SetStatus(status);
}

void CharaGrappleAction::UpdateAttachments(CharaData& record)
{
    CharaActionClass::UpdateAttachments(record);
    const CharaId id = record.param.charaId;
    // Each call with such a weapon in hand sets the full time again, so the poison runs down only
    // after the weapon is gone or its statusTimer is 0. Quantrel and Goska are exempt.
    if (record.heldArms != nullptr && record.heldArms->statusTimer != 0 && id != CharaName::Quantrel &&
        id != CharaName::Goska)
        poisonTime = 720;
}

void CharaGrappleAction::CheckOwnHit(CharaData& record)
{
    const int32_t state = record.status.state;
    // This test must come first: scratch[1] is read below as the id of the swing's attack, while
    // other states use the slot differently, StateJump for its movement flag.
    if (state != kStateHeavySwing && state != kStateHeavySwingAir) return;
    const AttackData* attack = AttackList::GetInstance()->Find(static_cast<uint16_t>(scratch[1]));
    if (attack != nullptr && attack->HasHit() && record.heldArms != nullptr) record.heldArms->Damage();
}

// ---- Speeds ----

int CharaGrappleAction::RawLevelIndex(int stat, int rating, const CharaStatus& status) const
{
    // Lower is better. Rating 4 with a boost of 1 and a stat of 1 gives 2, and the floor of 0
    // stops further boosts from helping.
    int index = static_cast<int16_t>(rating - levelBoost - status.stats[stat]);
    return index < 0 ? 0 : index;
}

float CharaGrappleAction::GetRunSpeed(CharaData& /*record*/, int rating, const CharaStatus& status, int extra)
{
    static constexpr float kSpeed[9] = {6.0f, 5.6f, 5.2f, 4.8f, 4.4f, 4.2f, 3.9f, 3.6f, 3.0f};
    // The table starts at index -1: index 0 gives 5.6, and 6.0 is reached only through extra.
    // Poison moves index 1 to 3, which lowers the speed from 5.2 to 4.4, and goes no further than
    // 7. An index outside -1 to 7 gives 0.
    int i = RawLevelIndex(2, rating, status) - extra;
    if (poisonTime > 0) i = std::min(i + 2, 7);
    return (i >= -1 && i <= 7) ? kSpeed[i + 1] : 0.0f;
}

// The crouch before take-off: index 2 waits 5 frames, and neither a good index nor extra brings it
// below 3.
int16_t CharaGrappleAction::GetJumpFrames(CharaData& /*record*/, int rating, const CharaStatus& status, int extra)
{
    return static_cast<int16_t>(std::max(RawLevelIndex(2, rating, status) - extra + 3, 3));
}

// Index 0 gives 18 frames and each step adds 24, so index 2 gives 66.
int16_t CharaGrappleAction::GetRecoverFrames(int rating, const CharaStatus& status, int /*flag*/)
{
    return static_cast<int16_t>(RawLevelIndex(3, rating, status) * 24 + 18);
}

// Gives the next vertical speed and counts one more frame in the air, so it must run once a frame.
// Gravity starts when airFrames reaches 6; until then the speed changes only through the cuts and
// the entry factor.
float CharaGrappleAction::FallStep(int frame, float vy, int holdCount, const FallRules& rules)
{
    int level = holdCount;
    if (holdCount == 2) level = 1;
    if (rules.limitLevel && holdCount > 3) level = 4;
    const float lv = static_cast<float>(level);
    const int n = airFrames;
    if (n > 5) vy = vy + rules.gravity;
    // One flight gets at most one cut, since each of the two tests both flags. With the jump
    // button held, StateJump keeps holdCount one ahead of airFrames, so the cut comes on the frame
    // after release; held for all five frames, the count stops at 5 and this cut applies instead
    // of the one below.
    if (n == 5 && holdCutDone == 0 && fifthFrameCutDone == 0) {
        fifthFrameCutDone = 1;
        vy = vy * (rules.fifthStep * lv + rules.fifthBase);
    }
    if (n == holdCount && holdCutDone == 0 && fifthFrameCutDone == 0) {
        holdCutDone = 1;
        vy = vy * (rules.holdStep * lv + rules.holdBase);
    }
    // Limits falling only; upward speeds are negative and pass unchanged.
    vy = std::min(vy, 15.0f);
    // Meant for a state that begins with air time already counted; at level 1 it multiplies the
    // speed by 1.2. Callers that pass -1 as frame, such as StateFall, skip it.
    if (frame == 0 && n != 0) vy = vy * (0.5f * lv + 0.7f);
    airFrames = static_cast<int16_t>(n + 1);
    return vy;
}

float CharaGrappleAction::GetFallSpeed(int frame, float vy, int holdCount)
{
    static constexpr FallRules kRules{0.22f, 0.1f, 0.5f, 0.1f, 0.5f, true};
    return FallStep(frame, vy, holdCount, kRules);
}

float CharaGrappleAction::GetFallSpeed2(int frame, float vy, int holdCount)
{
    // Without the level limit a five-frame hold counts as 5 here, where GetFallSpeed would count
    // it as 4.
    static constexpr FallRules kRules{0.15f, 0.135f, 0.26f, 0.135f, 0.4f, false};
    return FallStep(frame, vy, holdCount, kRules);
}

float CharaGrappleAction::GetJumpSpeed(const uint16_t* history, float vx, float vy, float /*vz*/, int moving)
{
    return AirControl(history, vx, vy, moving);
}

float CharaGrappleAction::GetThrowVelocity(const uint16_t* history, float vx, float vy, float vz, int moving) const
{
    const uint16_t input = history[0];
    // The lower limit is 2.7 times 0.785, the same factor StateJump uses for diagonal jumps.
    const float limit = vz == 0.0f ? 2.7f : 2.1195f;
    if (moving == 0) {
        // Steering waits until the rise has slowed past this speed. A jump begun without sideways
        // speed then reaches at most 1.35, half the limit of a moving one.
        if (vy > -3.7f) {
            if ((input & kInputLeft) != 0) vx = std::max(vx - 0.22f, -1.35f);
            if ((input & kInputRight) != 0) vx = std::min(vx + 0.22f, 1.35f);
        }
    } else if (vy > -2.8f) {
        if ((input & kInputLeft) != 0) vx -= 0.22f;
        if ((input & kInputRight) != 0) vx += 0.22f;
        vx = std::clamp(vx, -limit, limit);
    }
    // airFrames is 1 after the first FallStep of a flight, so a run's 5.6 is cut to 2.7 there even
    // with no direction held.
    if (airFrames == 1) vx = std::clamp(vx, -limit, limit);
    return vx;
}

// Costs vitality and plays the sound once for each arming; further contacts are free until
// bumpArmed is set again. With keepAlive a body at 3 that loses 5 goes to -2 and is lifted to 0.1,
// so the wall does not finish it.
void CharaGrappleAction::BumpWall(CharaStatus& status, int keepAlive, int flash, int light)
{
    if (status.bumpArmed != 0) {
        status.bumpArmed = 0;
        const float damage = light != 0 ? 2.0f : 5.0f;
        status.vitality -= damage;
        AddDamageGauge(status, damage);
        if (flash != 0) SetHitFlash(status);
        PlaySE(16);
    }
    if (status.vitality < 0.0f && keepAlive != 0) status.vitality = 0.1f;
}

// ---- Moving a frame ----

void CharaGrappleAction::WallBounce(CharaData& record, CharaStatus& status, const StageMoveQuery& query, int light)
{
    BumpWall(status, 1, 1, light);
    status.pendingPoints = static_cast<int16_t>(status.pendingPoints - 5);
    AddMove(status, query);
    // The bounce enters its state through the record, so the bump damage and the last move have to
    // be stored before the call.
    record.SetStatus(status);
    // This attack is a local that is not put in the attack list; it only brings the knock-back
    // speeds and the facing to StateBlownAway.
    AttackData attack;
    attack.knockBackX = 1.0f;
    attack.knockBackY = -4.1f;
    attack.attackFacing = status.facing == 0 ? 1 : 0;
    StateBlownAway(record, CharaManager::GetInstance()->MainRecords(), kStateBlownAway, &attack);
}

// Moves a body along the floor for one frame and stores the status. False means the move gave way
// to a wall bounce or a fall, so the caller must not store its own copy afterwards.
bool CharaGrappleAction::GroundMove(CharaData& record, CharaStatus& status, float vx, float vz, bool bump,
                                    bool retryStill)
{
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, vx, 0.0f, vz);
    const bool wall = CharaWorld::Get().HitWalls(query);
    // The wall test may change the speeds in the query. Comparing vx bounces the body only when
    // its sideways way is blocked, not when it slides along a wall that stops vz.
    if (bump && wall && query.vx != vx) {
        WallBounce(record, status, query);
        return false;
    }
    // With no floor under the planned place the body stays where it is, so a skid ends at the edge
    // instead of going over it.
    if (retryStill && !FloorUnderMove(status, query)) {
        query.vx = 0.0f;
        query.vz = 0.0f;
    }
    if (CheckFallOff(record, query, status)) return false;
    AddMove(status, query);
    record.SetStatus(status);
    UpdateAttachments(record);
    return true;
}

bool CharaGrappleAction::AirMove(CharaData& record, CharaStatus& status)
{
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    query.fullHeight = 1;
    if (CharaWorld::Get().HitWalls(query) && query.vx != Vx()) {
        // The rebound keeps three quarters of the speed, so 4.0 becomes -3.0 from the next frame
        // on; this frame still moves by what the query allowed.
        SetScratchFloat(10, Vx() * -0.75f);
        BumpWall(status, 1, 1, 1);
    }
    if (CheckGround(query, status)) {
        AddMove(status, query);
        // Stored before the landing state is entered, because that state starts from the record
        // and would otherwise lose this frame's move.
        record.SetStatus(status);
        StateLanding(record, kStateLanding, 0);
        return false;
    }
    AddMove(status, query);
    record.SetStatus(status);
    UpdateAttachments(record);
    return true;
}

// ---- Movement states ----

void CharaGrappleAction::StateWalk(CharaData& record, int newState)
{
    CharaStatus status;
    if (BeginState(record, status, newState, kKeepCarried)) status.motion = IsHolding(record, status) ? 24 : 1;
    const uint16_t input = record.inputHistory[0];
    float vx = 0.0f;
    float vz = 0.0f;
    if ((input & kInputUp) != 0) vz = -1.5f;
    if ((input & kInputDown) != 0) vz = 1.5f;
    if ((input & kInputLeft) != 0) {
        SetFacing(status, 0);
        vx = -1.5f;
    }
    if ((input & kInputRight) != 0) {
        SetFacing(status, 1);
        vx = 1.5f;
    }
    if ((input & (kInputLeft | kInputRight)) != 0 && (input & (kInputUp | kInputDown)) != 0) {
        // Each part becomes 1.125, about 1.59 along the diagonal, which stays close to the
        // straight speed of 1.5.
        vx *= 0.75f;
        vz *= 0.75f;
    }
    if ((input & (kInputUp | kInputDown | kInputLeft | kInputRight)) == 0) {
        // The copy is dropped without being stored, and standing starts again from the record.
        StateStand(record, kStateStand);
        return;
    }
    // A walk neither bounces off walls nor stops at an edge, so it can lead into a fall.
    GroundMove(record, status, vx, vz, false, false);
}

void CharaGrappleAction::StateRun(CharaData& record, int newState)
{
    CharaStatus status;
    const int32_t previous = record.status.state;
    const uint16_t input = record.inputHistory[0];
    if (BeginState(record, status, newState, kKeepCarried)) {
        // The direction held turns the body only when the run starts from standing; from other
        // states the run keeps the old facing.
        if (previous == kStateStand) {
            if ((input & kInputLeft) != 0)
                SetFacing(status, 0);
            else if ((input & kInputRight) != 0)
                SetFacing(status, 1);
        }
        status.motion = IsHolding(record, status) ? 25 : 2;
        PlaySE(17);
    }
    float vz = 0.0f;
    if ((input & kInputUp) != 0) vz = -1.0f;
    if ((input & kInputDown) != 0) vz = 1.0f;
    const float speed = GetRunSpeed(record, record.param.ratings[kRatingRun], status, 0);
    const float vx = status.facing == 1 ? speed : -speed;
    const uint16_t back = status.facing == 1 ? kInputLeft : kInputRight;
    // Pressing against the run ends it in a skid before any move is made this frame.
    if ((input & back) != 0) {
        StateRunStop(record, kStateRunStop);
        return;
    }
    GroundMove(record, status, vx, vz, true, false);
}

void CharaGrappleAction::StateRunStop(CharaData& record, int newState)
{
    CharaStatus status;
    if (BeginState(record, status, newState, kKeepCarried)) status.motion = IsHolding(record, status) ? 23 : 0;
    if (status.stateFrame >= 10) {
        StateStand(record, kStateStand);
        return;
    }
    const uint16_t input = record.inputHistory[0];
    float vx = status.facing == 1 ? 1.0f : -1.0f;
    if (scratch[0] != 0) vx = -vx;
    float vz = 0.0f;
    if ((input & kInputUp) != 0) vz = -0.25f;
    if ((input & kInputDown) != 0) vz = 0.25f;
    GroundMove(record, status, vx, vz, true, true);
}

void CharaGrappleAction::StateJumpStart(CharaData& record, int newState)
{
    CharaStatus status;
    const int32_t previous = record.status.state;
    if (BeginState(record, status, newState, kKeepFromRun | kKeepCarried)) {
        const uint16_t input = record.inputHistory[0];
        // The state left behind is kept in scratch, since the record will say jump start from the
        // next frame on and the choice of jump comes only at take-off.
        scratch[0] = previous;
        scratch[1] = (input & kInputLeft) != 0 ? -1 : ((input & kInputRight) != 0 ? 1 : 0);
        // A jump out of a run goes the way the body faces, whatever direction is held.
        if (previous == kStateRun || previous == kStateRunAttackA || previous == kStateRunAttackB || fromRun != 0)
            scratch[1] = status.facing == 1 ? 1 : -1;
        scratch[2] = (input & kInputUp) != 0 ? -1 : ((input & kInputDown) != 0 ? 1 : 0);
        status.motion = 3;
    }
    int n = GetJumpFrames(record, record.param.ratings[kRatingJump], status, 0);
    if (poisonTime > 0) n = std::min(n + 2, 7);
    // The entry frame is 0, so with n = 3 the body waits through frames 0, 1 and 2 and leaves the
    // ground on frame 3.
    if (status.stateFrame < n) {
        record.SetStatus(status);
        UpdateAttachments(record);
        return;
    }
    const int32_t from = scratch[0];
    const bool running = from == kStateRun || from == kStateRunAttackA || from == kStateRunAttackB || fromRun != 0;
    StateJump(record, running ? kStateRunJump : kStateJump);
    PlaySE(13);
}

void CharaGrappleAction::StateJump(CharaData& record, int newState)
{
    CharaStatus status;
    // Both directions are left by StateJumpStart and must be read before BeginState clears the
    // scratch slots; they count only on the entry frame.
    const int32_t xDir = scratch[1];
    const int32_t zDir = scratch[2];
    if (BeginState(record, status, newState, kKeepCarried)) {
        float vx = newState == kStateRunJump
                       ? static_cast<float>(xDir) * GetRunSpeed(record, record.param.ratings[kRatingRun], status, 0)
                       : static_cast<float>(xDir) * 2.7f;
        float vz = static_cast<float>(zDir) * 0.75f;
        // A diagonal standing jump leaves with 2.1195 sideways and about 0.589 in depth.
        if (xDir != 0 && zDir != 0) {
            vx *= 0.785f;
            vz *= 0.785f;
        }
        status.motion = IsHolding(record, status) ? 26 : 4;
        SetVelocity(vx, -4.2f, vz);
        scratch[0] = 0;
        // From here on the slot tells the air control whether the jump began with sideways speed.
        scratch[1] = vx != 0.0f ? 1 : 0;
        status.airborne = 1;
        // A jump straight into or out of the depth disarms the bump, so touching a wall during it
        // costs nothing.
        if (vx == 0.0f && vz != 0.0f) status.bumpArmed = 0;
        record.FreeTransform();
    }
    const uint16_t input = record.inputHistory[0];
    if ((input & kInputLeft) != 0)
        SetFacing(status, 0);
    else if ((input & kInputRight) != 0)
        SetFacing(status, 1);
    // Counts how many of the first five frames had the jump input; FallStep reads the count as the
    // length of the hold.
    if (status.stateFrame < 5 &&
        ((input & (kInputA | kInputB)) == (kInputA | kInputB) || (input & kInputJump) != 0))
        ++scratch[0];
    // The vertical speed comes first: it advances airFrames, and the sideways control takes the
    // new value.
    const float vy = GetFallSpeed(status.stateFrame, Vy(), scratch[0]);
    SetScratchFloat(11, vy);
    SetScratchFloat(10, GetJumpSpeed(record.inputHistory.data(), Vx(), vy, Vz(), scratch[1]));
    AirMove(record, status);
}

void CharaGrappleAction::StateFall(CharaData& record, int newState)
{
    CharaStatus status;
    if (BeginState(record, status, newState, kKeepCarried | kKeepVelocity)) {
        // A body leaving the floor starts with a small rise of 2; one already in the air keeps its
        // vertical speed.
        if (status.airborne == 0) SetScratchFloat(11, -2.0f);
        status.motion = IsHolding(record, status) ? 26 : 4;
        status.airborne = 1;
    }
    const uint16_t input = record.inputHistory[0];
    if ((input & kInputLeft) != 0)
        SetFacing(status, 0);
    else if ((input & kInputRight) != 0)
        SetFacing(status, 1);
    // This state turns the body but does not steer it: the sideways speed stays as it was apart
    // from wall rebounds.
    SetScratchFloat(11, GetFallSpeed(-1, Vy(), 0));
    AirMove(record, status);
}

void CharaGrappleAction::StateAir10(CharaData& record, int newState)
{
    CharaStatus status;
    // Read before BeginState wipes it and moved to scratch[0], so the air control goes on as the
    // earlier state had it.
    const int32_t moving = scratch[1];
    if (BeginState(record, status, newState, kKeepCarried | kKeepVelocity)) {
        scratch[0] = moving;
        status.motion = IsHolding(record, status) ? 26 : 4;
        status.airborne = 1;
    }
    const uint16_t input = record.inputHistory[0];
    if ((input & kInputLeft) != 0)
        SetFacing(status, 0);
    else if ((input & kInputRight) != 0)
        SetFacing(status, 1);
    const float vy = GetFallSpeed(-1, Vy(), 0);
    SetScratchFloat(11, vy);
    SetScratchFloat(10, GetJumpSpeed(record.inputHistory.data(), Vx(), vy, Vz(), scratch[0]));
    AirMove(record, status);
}
