// The anchor: smoke trail, launch and level flight, sticking in a wall, its attack, take-over, drawing.
#include "arms/AnchorClass.h"

#include <algorithm>
#include <cmath>

#include "arms/ArmsList.h"
#include "world/TruncToInt.h"

// Flies a thrown anchor level until a wall shortens its step, then holds it there while it fades.
// The inherited Update calls Animate, Move and MakeAttack in that order, so the anchor posts no
// attack in the frame it sticks. stopTimer links the parts: -1 means flying, and from 0 on it
// chooses the cell, ends the smoke and drives the fades. Drawing goes through DrawFront and
// DrawShadow.
AnchorClass::AnchorClass()
{
    kind = kSpecialObjectKind;
    subKind = kSubKind;
    pickable = 1;  // until its first move
}

// Returns the first match in list order, whether flying or stuck. It compares ownerTeam, not the
// base's owner, which TakeOver rewrites.
AnchorClass* AnchorClass::FindOfTeam(uint16_t team)
{
    for (ArmsDataClass* o = ArmsList::GetInstance()->First(); o; o = o->next) {
        if (o->kind != kSpecialObjectKind || o->subKind != kSubKind) continue;
        auto* a = dynamic_cast<AnchorClass*>(o);
        if (a && a->ownerTeam == team) return a;
    }
    return nullptr;
}

void AnchorClass::Animate()
{
    // flightFrames is still 0 in the first frame because Move counts it later, so the first smoke
    // starts where the anchor stood before its launch.
    if (Flying() && flightFrames % 5 == 0) {
        const float a = static_cast<float>(smokeAngle) * kArmsDegree;
        const float s = facing == 1 ? -1.0f : 1.0f;
        // Two pairs of puffs leave from behind the anchor, one up and one down in each, the second
        // pair 1.2 times as fast. Once smokeAngle passes 90 degrees the cosine turns negative and
        // the puffs drift forward.
        const float c = std::cos(a), n = std::sin(a);
        const float vel[4][2] = {{s * c, n}, {s * c, -n}, {s * 1.2f * c, 1.2f * n}, {s * 1.2f * c, -1.2f * n}};
        for (const auto& v : vel) {
            ArmsEffect e = SheetEffect(facing == 1 ? x - 24.0f : x + 24.0f, y, z);
            e.animation = 3;
            e.mirror = facing == 1 ? 1 : 0;
            e.life = 30;
            e.fadeStart = 10;
            e.transform.scaleX = 0.5f;
            e.transform.scaleY = 0.5f;
            e.colour = 0xFF808080u;
            e.fadeLevel = 128;
            e.vx = v[0];
            e.vy = v[1];
            World().AddEffect(e);
        }
    }
    ArmsDataClass::Animate();
}

bool AnchorClass::Move()
{
    if (flightFrames == 0 && launchPending == 1) LaunchAhead();
    ArmsQuery q = LevelQuery();
    // A changed q.vx means a wall cut the step. The shortened step is still added below, so the
    // anchor ends at the wall and not a full step short of it.
    if (World().HitWalls(q) && q.vx != vx) {
        // It sticks and stops attacking.
        vx = 0.0f;
        vy = 0.0f;
        stopTimer = 0;
        attacking = 0;
    }
    x += q.vx;
    y += q.vy;
    z += q.vz;
    flightFrames++;
    if (stopTimer >= 0) stopTimer++;
    smokeAngle = static_cast<int16_t>(std::min(150, smokeAngle + 3));
    // The frame of the hit already counts as 1. The anchor goes when the count reaches 150 or when
    // it leaves the side edges.
    return stopTimer < kStuckFrames && x >= kLeftEdge && x <= kRightEdge;
}

void AnchorClass::MakeAttack()
{
    ArmsAttack a = BaseAttack();
    a.launch = 1;
    a.hitRule = 2;
    a.linkedId = throwerAttackId;
    a.effectKind = 1;
    a.knockX = 3.2f;
    a.knockY = -5.2f;
    PostOwnAttack(a);
}

void AnchorClass::DrawFront(ArmsCamera camera, uint32_t)
{
    if (!effectSet) return;
    ArmsWorld& w = World();
    const uint32_t mode = facing == 1 ? 3u : 11u;
    const float screenY = y + z - camera[1] + 24.0f;
    ArmsCell cell;
    // Flying counts as -1, so the flash shows in flight too. Stuck, its alpha runs from 230 at
    // count 1 to 30 at count 9.
    if (stopTimer < 10 && w.SheetCell(effectSet, 2, cell)) {
        // The flash behind it, fading once it is stuck.
        int alpha = Flying() ? 255 : 255 - 25 * stopTimer;
        ArmsSprite s;
        s.sheet = effectSet;
        s.source = cell;
        s.colour = (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
        s.screenX = x - camera[0] + 8.0f + (facing == 1 ? -30.0f : 30.0f);
        s.screenY = screenY;
        s.depth = z;
        s.mode = mode;
        w.SetBlendMode(2);
        w.SetTexFilter(2);
        w.DrawSprite(s);
        w.SetBlendMode(1);
    }
    if (w.SheetCell(effectSet, Flying() ? 0 : 1, cell)) {
        int alpha = 255;
        // The fade joins on without a jump: 1335 - 9 * 120 is 255, and at 149, the last count
        // before removal, it is held at 0.
        if (stopTimer >= 120) alpha = std::max(0, 1335 - 9 * stopTimer);
        ArmsTransform t = transform;
        ArmsSprite s;
        s.sheet = effectSet;
        s.source = cell;
        s.colour = (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
        s.screenX = x - camera[0] + 8.0f;
        s.screenY = screenY;
        s.depth = z;
        s.transform = &t;
        s.mode = mode;
        w.SetTexFilter(2);
        w.DrawSprite(s);
        w.SetTexFilter(1);
    }
}

void AnchorClass::DrawShadow(ArmsCamera camera, uint32_t colour)
{
    if (!effectSet) return;
    ArmsWorld& w = World();
    float fall = 0.0f;
    ArmsCell cell;
    if (!ShadowGround(fall) || !w.SheetCell(effectSet, Flying() ? 0 : 1, cell)) return;
    ArmsTransform t = transform;
    t.scaleX *= 0.9f;
    t.scaleY *= 0.35f;
    t.order = 1;
    // White means no tint and gives 200. Height and the late fade both take from it: at y = -60
    // and count 130 it is 200 - 90 - 60 = 50.
    int alpha = colour == 0xFFFFFFFFu ? 200 : static_cast<int>(colour >> 24);
    if (stopTimer >= 120) alpha -= 9 * (stopTimer - 120);
    alpha -= TruncToInt(std::fabs(y));
    alpha = std::max(0, alpha);
    ArmsSprite s;
    s.sheet = effectSet;
    s.source = cell;
    s.colour = static_cast<uint32_t>(alpha) << 24;
    s.screenX = x - camera[0] + 8.0f;
    s.screenY = z - camera[1] + 24.0f;
    s.depth = 1.0f;
    s.transform = &t;
    s.mode = facing == 0 ? 13u : 5u;
    w.SetTexFilter(2);
    w.DrawSprite(s);
    w.SetTexFilter(1);
}
