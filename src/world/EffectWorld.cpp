// The effect list's window on the bodies: the installed world, the game's, or none.
#include "world/EffectWorld.h"

namespace {

// Before the body table exists there are no bodies to follow.
class NoBodies : public EffectWorld {
public:
    bool BodyPosition(int, float[3]) override { return false; }
};

EffectWorld* g_game = nullptr;
EffectWorld* g_installed = nullptr;

}  // namespace

EffectWorld& EffectWorld::Get()
{
    static NoBodies none;
    if (g_installed) return *g_installed;
    return g_game ? *g_game : none;
}

void EffectWorld::SetGameWorld(EffectWorld* world) { g_game = world; }
void EffectWorld::Install(EffectWorld* world) { g_installed = world; }
