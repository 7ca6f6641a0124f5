// The shared steps of the race and the Tinkon behaviours.
#include "chara/CourseKit.h"

#include "arms/ArmsList.h"
#include "arms/DrinkClass.h"
#include "arms/OharaiClass.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"
#include "chara/CharaRaceAction.h"
#include "chara/CharaTinkonAction.h"

namespace CourseKit {

// Holds the steps that the race and Tinkon behaviours have in common: using a held wand or drink,
// landing, choosing a state's handler and closing the frame. The functions keep no state of their
// own; they work on the record, its held weapon and the caller's working status. Most return true
// once they have entered or run a state, which tells the caller to go no further with its own
// choice.
OharaiClass* ChargedWand(ArmsDataClass* weapon)
{
    if (weapon == nullptr || weapon->kind != ArmsList::kWand) return nullptr;
    auto* wand = dynamic_cast<OharaiClass*>(weapon);
    return (wand != nullptr && wand->charged != 0) ? wand : nullptr;
}

DrinkClass* FilledDrink(ArmsDataClass* weapon)
{
    // The kind is tested first, so the cast runs only on a weapon that claims to be a drink.
    if (weapon == nullptr || weapon->kind != ArmsList::kDrink) return nullptr;
    auto* drink = dynamic_cast<DrinkClass*>(weapon);
    // The amount is read as signed 16 bits: 4 counts as filled, while 0 and 0xFFFC, read as -4,
    // count as empty.
    return (drink != nullptr && static_cast<int16_t>(drink->amount) > 0) ? drink : nullptr;
}

bool EnterHeldUse(CharaActionClass& action, CharaData& record)
{
    if (ChargedWand(record.heldArms) != nullptr) {
        action.State49(record, kStateUseCharge);
        return true;
    }
    if (FilledDrink(record.heldArms) != nullptr) {
        action.State50(record, kStateDrink);
        return true;
    }
    return false;
}

void SpendCharge(CharaData& record, CharaStatus& status)
{
    // Meant to be called on each frame of the use; only frame 5 pays out, so leaving the state
    // earlier keeps the charge.
    if (status.stateFrame != 5) return;
    if (OharaiClass* wand = ChargedWand(record.heldArms)) {
        CharaTinkonAction::RaiseStat(record, status);
        // Clearing the charge makes ChargedWand return null from now on, so one charge gives one
        // raise.
        wand->charged = 0;
    }
}

bool TouchDown(CharaActionClass& action, CharaData& record, CharaStatus& status, StageMoveQuery& query,
               int landingExtra)
{
    // The check comes before AddMove because it may correct the query, and the move applied must
    // be the corrected one.
    if (action.CheckGround(query, status)) {
        CharaActionClass::AddMove(status, query);
        // StateLanding receives only the record, so the moved status has to be stored first. After
        // true the caller must not store its own copy again, or it would overwrite what the
        // landing wrote; after false the move is only in the caller's status, still to be stored.
        record.SetStatus(status);
        action.StateLanding(record, kStateLanding, landingExtra);
        return true;
    }
    CharaActionClass::AddMove(status, query);
    return false;
}

bool RunSharedState(CharaActionClass& action, CharaData& record, CharaData* records, int state, int newState)
{
    switch (state) {
    case 0: action.StateStand(record, newState); return true;
    case 1: action.StateWalk(record, newState); return true;
    case 3: action.StateRun(record, newState); return true;
    case 4: action.StateRunStop(record, newState); return true;
    case 5: action.StateJumpStart(record, newState); return true;
    case 6:
    case 7: action.StateJump(record, newState); return true;
    // Landings run from here add no extra, unlike those started by TouchDown.
    case 8: action.StateLanding(record, newState, 0); return true;
    case 9: action.StateFall(record, newState); return true;
    case 12:
    case 13:
    case 15: action.StateAttackA(record, newState); return true;
    case 16:
    case 17:
    case 20: action.StateAttackB(record, newState); return true;
    case 21: action.StateAirAttackA(record, newState); return true;
    case 22: action.StateAirAttackB(record, newState); return true;
    case 23: action.StateAirAttackB2(record, newState); return true;
    // No attack is at hand in the dispatcher, so the hit states 28, 29 and 31 must accept null
    // here.
    case 28: action.StateHitStun(record, records, newState, nullptr); return true;
    case 29: action.StateHitStun2(record, records, newState, nullptr); return true;
    case 31: action.StateBlownAway(record, records, newState, nullptr); return true;
    case 33:
    case 34: action.StateDown(record, newState); return true;
    case 38: action.StateStep(record, newState); return true;
    case 43: action.StatePickUp(record, newState); return true;
    case 45: action.StateWeaponSwing(record, newState); return true;
    case 46: action.StateWeaponSwingAir(record, newState); return true;
    case 47: action.StateHeavySwing(record, newState); return true;
    case 48: action.StateHeavySwingAir(record, newState); return true;
    case 49: action.State49(record, newState); return true;
    case 52: action.StateWeaponThrow(record, newState); return true;
    case 55: action.StateWeaponThrowAir(record, newState); return true;
    case 65: CharaRaceAction::Vanish(action, record, newState); return true;
    // False leaves the state to the caller: 70, for example, has no case here, and neither has
    // State50.
    default: return false;
    }
}

void EndFrame(CharaActionClass& action, CharaData& record)
{
    action.PostAction(record);
    CharaRaceAction::Tint(record);
    CharaStatus status;
    // Read only after PostAction and Tint, which work on the record, so that the two steps below
    // start from what those left there.
    record.GetStatus(status);
    CharaActionClass::DrainDamageGauge(record, status);
    CharaActionClass::UpdateScoreChain(record, status);
}

}  // namespace CourseKit
