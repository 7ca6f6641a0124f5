// The steps the race and the Tinkon behaviours share, as the move-set kit serves the move sets: the
// states both events route alike, the end of a body's frame, and the use of a held wand or drink.
#pragma once

class ArmsDataClass;
class CharaActionClass;
class CharaData;
struct CharaStatus;
struct StageMoveQuery;
class DrinkClass;
class OharaiClass;

namespace CourseKit {

// The weapon as a charged wand, or null.
OharaiClass* ChargedWand(ArmsDataClass* weapon);
// The weapon as a drink with some left, or null.
DrinkClass* FilledDrink(ArmsDataClass* weapon);
// The entry of a weapon swing with a charged wand or a filled drink in hand goes to the wand's use
// (49) or the drink (50) instead: true when it went there.
bool EnterHeldUse(CharaActionClass& action, CharaData& record);
// Frame 5 of the wand's use: a charged wand raises one of the holder's stats and loses its charge.
void SpendCharge(CharaData& record, CharaStatus& status);

// The ground test at the end of an air frame: on the ground the move, the stored status and the
// landing (true); still in the air only the move (false).
bool TouchDown(CharaActionClass& action, CharaData& record, CharaStatus& status, StageMoveQuery& query,
               int landingExtra = 0);

// Runs `state` when it is one that both events route to the same hook; false for the others, which
// the event's own table routes.
bool RunSharedState(CharaActionClass& action, CharaData& record, CharaData* records, int state, int newState);
// The end of a body's frame: the post-action hook, the tint, the damage gauge and the score chain.
void EndFrame(CharaActionClass& action, CharaData& record);

}  // namespace CourseKit
