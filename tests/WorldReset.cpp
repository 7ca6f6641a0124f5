// Puts the game's shared lists and body table back after a test that played scenes or events.
#include "WorldReset.h"

#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "platform/GameSetting.h"
#include "world/EffectManager.h"

void ResetPlayedWorld()
{
    AttackList::GetInstance()->Reset();
    ArmsList::GetInstance()->Clear();
    ItemList::GetInstance()->Clear();
    EffectManager::GetInstance()->Clear();
    CharaManager::GetInstance()->Setup();
    GameSetting::GetInstance()->humanPlayers = 1;
}
