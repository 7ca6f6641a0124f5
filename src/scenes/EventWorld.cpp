// What an event leaves behind in the world once its results are taken: body records, loose
// weapons and items, effects, attacks and their counters.
#include "scenes/EventWorld.h"

#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "world/EffectManager.h"

void EventWorld::Clear()
{
    // The records go first: a weapon a body still holds goes with its record, out of the list.
    CharaManager::GetInstance()->ClearBodies();
    ArmsList* arms = ArmsList::GetInstance();
    arms->InitTexture();
    arms->Clear();
    ItemList::GetInstance()->Clear();
    EffectManager::GetInstance()->Clear();
    AttackList::GetInstance()->Reset();
}
