// A hash of the simulation state an event scene leaves after a pass: the whole event world (bodies,
// behaviours, teams, attacks, weapons, items, effects, generator) and the scene's camera and counters.
#include "events/EventStateHash.h"

#include "StateHash.h"
#include "chara/CharaManager.h"
#include "events/PartAthleticBase.h"
#include "platform/GameSetting.h"

uint64_t EventStateHash(const PartAthleticBase* scene)
{
    StateHash h;
    h.World(*CharaManager::GetInstance());
    h.Tag(0xE7E7);
    for (int16_t t : GameSetting::GetInstance()->progress.teamTotal) h.Value(t);
    if (scene) {
        h.Value(scene->cam[0]);
        h.Value(scene->cam[1]);
        h.Value(scene->endCounter);
        h.Value(scene->fadeLevel);
        h.Value(scene->subStateValue());
    }
    return h.Get();
}
