// The installed world of the behaviours, and the game's world over the stage holder.
#include "chara/CharaWorld.h"

#include <memory>

#include "world/CharaEffect.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"

namespace {

// Passes the behaviours' collision queries and effect spawns to one replaceable world object. Get
// hands out the world set by Install or, while none is set, a shared default that sends queries to
// the stage holder and effects to the effect manager. Behaviours therefore call Get and need not
// know which world answers. Queries are corrected in place, so the caller reads the result from
// the object it passed in.
CharaWorld* g_installed = nullptr;

StageHolder& Stage() { return *StageHolder::GetInstance(); }

}  // namespace

CharaWorld& CharaWorld::Get()
{
    // Built on the first call and kept until the program ends, so Get can return a reference even
    // when nothing is installed.
    static CharaGameWorld game;
    return g_installed != nullptr ? *g_installed : game;
}

// Only the pointer is kept: the caller still owns the world and must install null or another one
// before destroying it. A reference taken from Get earlier does not follow the change.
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

void CharaGameWorld::SetEffect(int type, float x, float y, float z, uint8_t mirror, int32_t body, int32_t variant,
                               int32_t angle)
{
    EffectManager::GetInstance()->SetEffect(static_cast<uint32_t>(type), x, y, z, mirror, body, variant, angle);
}

void CharaGameWorld::AddEffect(const CharaEffectSpec& spec)
{
    auto e = std::make_unique<CharaEffect>();
    e->setTable = spec.sheets;
    // Without own sheets the count is left as the new effect set it, and spec.sheetCount is
    // ignored.
    if (spec.sheets) e->setTableCount = spec.sheetCount;
    e->setIndex = spec.setIndex;
    e->animIndex = spec.animIndex;
    e->mirror = spec.mirror;
    e->pos[0] = spec.x;
    e->pos[1] = spec.y;
    e->pos[2] = spec.z;
    e->life = spec.life;
    e->fadeStart = spec.fadeStart;
    Transform2D& t = e->Xform();
    t.scaleX = spec.scaleX;
    t.scaleY = spec.scaleY;
    t.angle = spec.angle;
    t.edgePin = spec.stretchX;
    t.pivotX = spec.pivotX;
    t.pivotY = spec.pivotY;
    t.orderFlags = spec.transformOrder;
    t.offsetX = spec.offsetX;
    t.offsetY = spec.offsetY;
    t.pivotFlags = spec.pivotFlags;
    t.tilt = spec.tilt;
    e->scaleStep[0] = spec.scaleStepX;
    e->scaleStep[1] = spec.scaleStepY;
    e->scaleMax[0] = spec.scaleMaxX;
    e->scaleMax[1] = spec.scaleMaxY;
    e->spin = spec.spin;
    e->color = spec.colour;
    e->vel[0] = spec.vx;
    e->vel[1] = spec.vy;
    e->vel[2] = spec.vz;
    e->accel[0] = spec.ax;
    e->accel[1] = spec.ay;
    e->accel[2] = spec.az;
    e->drawFlags = spec.drawFlags;
    e->blend = spec.blend;
    e->overlay = spec.latePass;
    e->colorFadeDepth = spec.fadeFromGrey;
    e->fadeIn = spec.fadeIn;
    e->fadeInPeak = spec.fadeInPeak;
    e->scaleAccel[0] = spec.scaleAccelX;
    e->scaleAccel[1] = spec.scaleAccelY;
    e->seSlot = static_cast<int16_t>(spec.seSlot);
    e->seFrame = spec.seFrame;
    // The default -1 becomes 65535 in this unsigned field.
    e->animClock = static_cast<uint16_t>(spec.animClock);
    // One nonzero side is enough to set the size, and the other is then passed as 0; with both 0
    // the call is skipped.
    if (spec.drawWidth != 0.0f || spec.drawHeight != 0.0f) e->SetDrawSize(spec.drawWidth, spec.drawHeight);
    e->stopOnFloor = spec.landsOnFloor;
    // Ownership moves to the manager here, so every field must be filled in before this line.
    EffectManager::GetInstance()->Add(std::move(e));
}
