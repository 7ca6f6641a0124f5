// Character 19 in the race: the companion step before the race's own upkeep, and its drawing.
#include "moves/QuantrelRaceAction.h"

#include "chara/CharaData.h"

void QuantrelRaceAction::PostAction(CharaData& record)
{
    const bool newSection = record.status.sectionEntered != 0;
    if (newSection) {
        CharaStatus status;
        record.GetStatus(status);
        status.sectionEntered = 0;
        record.SetStatus(status);
    }
    CompanionStep(record, false, newSection);
    CharaRaceAction::PostAction(record);
}

bool QuantrelRaceAction::DrawBody(CharaData& record, CharaCamera camera)
{
    DrawCompanion(record, camera);
    return false;
}

bool QuantrelRaceAction::DrawShadow(CharaData& record, CharaCamera camera)
{
    DrawCompanionShadow(record, camera, true);
    return false;
}
