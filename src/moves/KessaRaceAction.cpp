// Character 12 in the race: the companion step before the race's own upkeep.
#include "moves/KessaRaceAction.h"

#include "chara/CharaData.h"

void KessaRaceAction::PostAction(CharaData& record)
{
    if (record.status.sectionEntered != 0) {
        spirit.Forget();  // placed again behind the body by the step below
        CharaStatus status;
        record.GetStatus(status);
        status.sectionEntered = 0;
        record.SetStatus(status);
    }
    spirit.Step(record, 0.15f);
    CharaRaceAction::PostAction(record);
}
