// One race body on a flat test course: the course, the character's record and its start place.
#pragma once
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaMotion.h"
#include "chara/CharaParam.h"
#include "chara/FakeCharaWorld.h"
#include "platform/GameRandom.h"

// Loads the flat course (x 200..3000, floor at 0 under the start), makes `rec` character `charaId`
// in play at (300, 200, 200) facing right with full vitality, empties the attack list and seeds the
// generator with 1. False when the course did not load.
inline bool PlaceRaceBody(FakeCharaWorld& world, CharaData& rec, int charaId)
{
    world.Load({{200.0f, -400.0f, 3000.0f, 0.0f, 400.0f}}, {});
    if (!world.loaded) return false;
    SetCharaParam(rec.param, charaId, -1, 0);
    InitCommonMotion(rec, charaId, -1);
    rec.status.active = 1;
    rec.status.vitality = 100.0f;
    rec.status.facing = 1;
    rec.status.recoverCount = -1;
    rec.status.x = 300.0f;
    rec.status.y = 200.0f;
    rec.status.z = 200.0f;
    AttackList::GetInstance()->Reset();
    GameRandom::Seed(1);
    return true;
}
