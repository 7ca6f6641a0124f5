// The thrown knife: after-image, bouncing straight flight, and its attack every frame.
#include "arms/PirenaKnife.h"

#include <cmath>
#include <cstdlib>

// Keeps the knife at constant speed by flipping one velocity component at a contact. Move derives
// the drawn angle from the velocity, and Animate copies that angle into a fading tinted picture on
// each pass.
PirenaKnife::PirenaKnife()
{
    kind = kProjectileKind;
    bodyBox = {-12, -12, 12, 12};
    facing = 1;
    transform.pivotX = 10.0f;
    transform.pivotY = 5.0f;
    animation = kBlueKnife;
    drawBlend = 1;
}

void PirenaKnife::Animate()
{
    ArmsEffect e = SheetEffect(x, y + 1.0f, z - 1.0f);
    e.animation = animation;
    e.mirror = facing == 1 ? 1 : 0;
    e.life = 12;
    e.fadeStart = 0;
    e.transform.angle = transform.angle;
    e.transform.scaleX = 1.5f;
    e.transform.scaleY = 1.5f;
    e.transform.pivotX = 10.0f;
    e.transform.pivotY = 5.0f;
    e.colour = animation == kBlueKnife ? 0xFF4040FFu : 0xFFFF4040u;
    World().AddEffect(e);
    BulletArmsClass::Animate();
}

bool PirenaKnife::Move()
{
    // There is no lower limit. The test comes before the step, so a knife that crosses an edge
    // ends on the following pass.
    if (y < kTop || x < kLeft || x > kRight) return false;
    ArmsWorld& w = World();
    ArmsQuery q{x, y + 5.0f, z, vx, vy, vz, static_cast<float>(std::abs(bodyBox.left)),
                static_cast<float>(bodyBox.bottom), 1, 0.0f};
    // No gravity: walls turn it round, floors send it back up, and it keeps its speed.
    if (vx != 0.0f && w.HitWalls(q) && q.vx != vx) vx = -vx;
    if (!w.MissesFloor(q) || w.LandOnTriangle(q, nullptr)) vy = -vy;
    x += q.vx;
    y += q.vy;
    z += q.vz;
    flightFrames++;
    // Equal vx and vy of 3 give 45 degrees, and atan2 also copes with a vx of zero.
    transform.angle = std::atan2(vy, vx);
    angle = 0.0f;
    return true;
}

void PirenaKnife::MakeAttack()
{
    ArmsAttack a = BoxRecord(static_cast<float>(8 - throwRating));
    a.blowKind = 3;
    a.effectKind = 1;
    a.knockX = 2.7f;
    a.knockY = -3.8f;
    PostOwnAttack(a);
}
