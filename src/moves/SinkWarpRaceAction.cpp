// The sink-depth warp of the race.
#include "moves/SinkWarpRaceAction.h"

#include "chara/CharaData.h"
#include "chara/CharaWorld.h"

// Lets the common post-action run first, then tests a fresh status copy; the reduced vitality is
// stored before StateWarp, so the warp starts from it.
void SinkWarpRaceAction::PostAction(CharaData& record)
{
    CharaRaceAction::PostAction(record);
    CharaStatus status;
    record.GetStatus(status);
    if (status.waterDepth != -1 || status.courseOut != 0) return;
    CharaWorld::Get().SetEffect(2, status.x, status.y - 30.0f, status.z + 20.0f, status.facing, -1, 0, 0);
    status.vitality *= 0.75f;
    record.SetStatus(status);
    StateWarp(record, 69);
}
