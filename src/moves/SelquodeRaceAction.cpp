// Character 35's race pick-up.
#include "moves/SelquodeRaceAction.h"

#include "moves/SelquodeAction.h"

// Settles the drink once, on entry and before the common pick-up runs; calls with -1 skip it.
void SelquodeRaceAction::StatePickUp(CharaData& record, int newState)
{
    if (newState != -1) SelquodeAction::KeepDrink(record);
    CharaRaceAction::StatePickUp(record, newState);
}
