// The spinning orb: swelling, pause, shrinking drift, the turn, its two crossed attacks and its two cells.
#include "arms/Corestorm.h"

#include <algorithm>

namespace {

// Swells a spinning orb for nine frames, holds it for three, then drifts it by its own velocity
// while it shrinks away. Move picks the phase from flightFrames and changes the scale, which
// MakeAttack uses for the boxes and the drawing uses for the picture, so what is seen and what
// hits keep the same size.
constexpr float kTurnPerFrame = 0.34906557f;  // 20 degrees

}  // namespace

Corestorm::Corestorm()
{
    kind = kProjectileKind;
    bodyBox = {-36, -56, 36, 56};
    colour = 0xFF808080u;
    transform.pivotX = 79.0f;
    transform.pivotY = 79.0f;
}

bool Corestorm::Move()
{
    int f = flightFrames;
    if (f < kSwellFrames) {
        x += facing == 1 ? 4.0f : -4.0f;
        // During the swell vy gives just the direction, 36 down or up in nine frames, with zero
        // counting as up. Its size matters from kDriftFrom on.
        y += vy > 0.0f ? 4.0f : -4.0f;
        transform.scaleX += 0.1f;
        transform.scaleY += 0.1f;
    } else if (f >= kDriftFrom) {
        x += vx;
        y += vy;
        z += vz;
        transform.scaleX -= 0.01f;
        transform.scaleY -= 0.01f;
        // The swell adds 0.9 of scale, which takes 90 drift frames to lose again.
        if (transform.scaleX < 0.01f) return false;
    }
    transform.angle += facing == 1 ? kTurnPerFrame : -kTurnPerFrame;
    flightFrames++;
    return true;
}

void Corestorm::MakeAttack()
{
    float sx = transform.scaleX, sy = transform.scaleY;
    // The damage has a floor, 26 early and 6 later, and r carries the result into the knock. With
    // damage 20 at scale 0.2, 4 is raised to 6, so r is 0.3 and the knock is 0.6 and -4.5. Zero
    // damage takes r as 1 to avoid the division.
    float d = std::max(damage * sx, flightFrames < 4 ? 26.0f : 6.0f);
    float r = damage != 0.0f ? d / damage : 1.0f;
    ArmsAttack a;
    a.stun = 6.0f;
    a.ownerTeam = owner;
    a.ownerSub = owner2;
    a.facing = facing;
    a.strength = strength;
    a.launch = 1;
    a.objectFlag = 1;
    a.knockX = 2.0f * r;
    a.knockY = -5.0f * r - 3.0f;
    const float left = static_cast<float>(bodyBox.left), top = static_cast<float>(bodyBox.top);
    const float right = static_cast<float>(bodyBox.right), bottom = static_cast<float>(bodyBox.bottom);
    ArmsAttack upright = a;
    upright.damage = d;
    upright.attackId = attackId;
    upright.x1 = x - right * sx;
    upright.x2 = x - left * sx;
    upright.y1 = y + top * sy;
    upright.y2 = y + bottom * sy;
    upright.z1 = z - 22.0f;
    upright.z2 = z + 21.0f;
    upright.effectKind = 1;
    PostOwnAttack(upright);
    // The second box is the first turned a quarter round, with a fresh id every frame.
    ArmsAttack turned = a;
    // This box deals the full damage at any size; the knock copied from the shared record still
    // follows r.
    turned.damage = damage;
    turned.attackId = World().NextAttackId();
    turned.x1 = x - bottom * sx;
    turned.x2 = x - top * sx;
    turned.y1 = y + left * sy;
    turned.y2 = y + right * sy;
    turned.z1 = z - 21.0f;
    turned.z2 = z + 20.0f;
    turned.effectKind = 0;
    PostOwnAttack(turned);
}

void Corestorm::DrawFront(ArmsCamera camera, uint32_t)
{
    if (!effectSet || frontLayer != 1) return;
    ArmsWorld& w = World();
    ArmsTransform t = transform;
    ArmsSprite s;
    s.sheet = effectSet;
    s.screenX = x - camera[0] + 8.0f;
    s.screenY = y + z - camera[1] + 24.0f;
    s.depth = z;
    s.transform = &t;
    s.mode = static_cast<uint32_t>(drawMode);
    w.SetBlendMode(static_cast<uint32_t>(drawBlend));
    w.SetTexFilter(2);
    if (w.SheetCell(effectSet, animation, s.source)) {
        s.colour = 0xFFFFFFFFu;
        w.DrawSprite(s);
    }
    if (w.SheetCell(effectSet, animation + 1, s.source)) {
        s.colour = colour;
        w.DrawSprite(s);
    }
    w.SetBlendMode(1);
    w.SetTexFilter(1);
}
