// The thorn: straight flight ended by the stage, the fade, the flare cycle, its strike and its drawing.
#include "arms/Gloomthorn.h"

Gloomthorn::Gloomthorn()
{
    kind = kProjectileKind;
    bodyBox = {-12, -12, 12, 12};
    transform.pivotX = 5.0f;
    transform.pivotY = 5.0f;
}

bool Gloomthorn::Move()
{
    ArmsWorld& w = World();
    ArmsQuery q{x, y, z, vx, vy, vz, static_cast<float>(bodyBox.right), static_cast<float>(bodyBox.bottom), 1, 20.0f};
    if (vx != 0.0f && w.HitWalls(q) && q.vx != vx) return false;
    if (!w.MissesFloor(q) || w.LandOnTriangle(q, nullptr)) return false;
    x += q.vx;
    y += q.vy;
    z += q.vz;
    if (flightFrames > 45) {
        int a = 1695 - 32 * static_cast<int>(flightFrames);
        if (a < 0) return false;
        colour = static_cast<uint32_t>(a) << 24 | 0x00FFFFFFu;
    }
    cycle = static_cast<int16_t>(cycle + 1);
    if (cycle > kCycle - 1) cycle = 0;
    flightFrames++;
    return true;
}

void Gloomthorn::MakeAttack()
{
    if (cycle != kStrikeAt || flightFrames < 16) return;
    ArmsAttack a = BoxRecord(6.0f);
    a.effectKind = 0;
    a.knockX = 0.3f;
    a.knockY = -2.0f;
    if (flightFrames < 40) {
        a.hitRule = 1;
        a.victimDefence = 3;
    }
    World().PostAttack(a);  // the thorn keeps no attack box
}

void Gloomthorn::DrawFront(ArmsCamera camera, uint32_t colour)
{
    if (cycle < kFlareFrom) {
        BulletArmsClass::DrawFront(camera, colour);
        return;
    }
    // The flare: the next-but-one animation, turned about its own centre.
    int16_t keepAnim = animation;
    float keepX = transform.pivotX, keepY = transform.pivotY;
    animation = static_cast<int16_t>(animation + 2);
    transform.pivotX = 17.0f;
    transform.pivotY = 17.0f;
    BulletArmsClass::DrawFront(camera, colour);
    animation = keepAnim;
    transform.pivotX = keepX;
    transform.pivotY = keepY;
}
