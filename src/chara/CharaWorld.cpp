// The installed world of the behaviours, and the game's world over the stage holder.
#include "chara/CharaWorld.h"

#include "world/StageHolder.h"

namespace {

CharaWorld* g_installed = nullptr;

StageHolder& Stage() { return *StageHolder::GetInstance(); }

}  // namespace

CharaWorld& CharaWorld::Get()
{
    static CharaGameWorld game;
    return g_installed != nullptr ? *g_installed : game;
}

void CharaWorld::Install(CharaWorld* world) { g_installed = world; }

bool CharaGameWorld::HitWalls(StageMoveQuery& q) { return Stage().HitWalls(q); }
bool CharaGameWorld::LandOnFloor(StageMoveQuery& q) { return Stage().LandOnFloor(q); }
bool CharaGameWorld::IsOnFloor(StageMoveQuery& q) { return Stage().IsOnFloor(q); }
bool CharaGameWorld::LandOnTriangle(StageMoveQuery& q, uint16_t* slopeFlags)
{
    return Stage().LandOnTriangle(q, slopeFlags);
}
bool CharaGameWorld::HitSecondFloorSet(StageMoveQuery& q) { return Stage().HitSecondFloorSet(q); }
bool CharaGameWorld::HitType10Box(StageMoveQuery& q) { return Stage().HitType10Box(q); }
bool CharaGameWorld::HitType11Box(StageMoveQuery& q) { return Stage().HitType11Box(q); }

void CharaGameWorld::SetEffect(int, float, float, float, uint8_t, int32_t, int32_t, float) {}
void CharaGameWorld::AddEffect(const CharaEffectSpec&) {}
