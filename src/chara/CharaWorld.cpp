// The installed world of the behaviours, and the empty world they see until one is installed.
#include "chara/CharaWorld.h"

namespace {

// No stage objects: nothing is hit and nothing is under any move; effects go nowhere.
class EmptyCharaWorld : public CharaWorld {
public:
    bool HitWalls(StageMoveQuery&) override { return false; }
    bool LandOnFloor(StageMoveQuery&) override { return false; }
    bool IsOnFloor(StageMoveQuery&) override { return true; }
    bool LandOnTriangle(StageMoveQuery&, uint16_t*) override { return false; }
    bool HitSecondFloorSet(StageMoveQuery&) override { return false; }
    bool HitType10Box(StageMoveQuery&) override { return false; }
    bool HitType11Box(StageMoveQuery&) override { return false; }
    void SetEffect(int, float, float, float, uint8_t, int32_t, int32_t, float) override {}
    void AddEffect(const CharaEffectSpec&) override {}
};

CharaWorld* g_installed = nullptr;

}  // namespace

CharaWorld& CharaWorld::Get()
{
    static EmptyCharaWorld empty;
    return g_installed != nullptr ? *g_installed : empty;
}

void CharaWorld::Install(CharaWorld* world) { g_installed = world; }
