// The effect list's window on the body table.
#include "chara/CharaEffectWorld.h"

#include "chara/CharaManager.h"
#include "chara/CharaStatus.h"

// Copies a main body's x, y and z into out for the effect list; a bad index or a missing body
// returns false and leaves out unchanged.
bool CharaEffectWorld::BodyPosition(int index, float out[3])
{
    if (index < 0 || index >= CharaManager::kBodies) return false;
    CharaManager* m = CharaManager::GetInstance();
    if (m->GetData(index) == nullptr) return false;
    CharaStatus s;
    m->GetStatus(s, index);
    out[0] = s.x;
    out[1] = s.y;
    out[2] = s.z;
    return true;
}

CharaEffectWorld& CharaEffectWorld::Instance()
{
    static CharaEffectWorld world;
    return world;
}
