// The light lance: growth and shrinking by its length, the turn, the landing search, the ring and its hits.
#include "arms/ForebearBullet.h"

// Runs a lance through a rise, a turn and a fall, with scaleY as its visible length. Move owns the
// two state flags: descending picks the half of the flight, and grounded says whether the ring
// shows and, on the way down, that the landing point is found and the lance must shrink away.
// Animate and MakeAttack read those flags.
ForebearBullet::ForebearBullet()
{
    kind = kProjectileKind;
    bodyBox = {-3, -40, 3, 40};
    animation = 5;
    transform.pivotX = 13.0f;
    transform.pivotY = 54.0f;
    transform.scaleY = 0.0f;
}

void ForebearBullet::Animate()
{
    if (transform.scaleY == 1.0f || grounded != 1) return;
    ArmsEffect e = SheetEffect(anchorX, 0.0f, anchorZ);
    e.animation = 4;
    e.mirror = facing == 1 ? 1 : 0;
    e.life = 6;
    e.fadeStart = 6;
    e.transform.scaleX = 0.8f;
    e.transform.scaleY = 0.292f;
    e.transform.angle = static_cast<float>(flightFrames) * 11.0f * kArmsDegree;
    e.transform.order = 1;
    e.transform.pivotFlags = 3;
    e.topLayer = 1;
    e.colour = 0x10FFFFFFu;
    e.drawFlags = 3;
    World().AddEffect(e);
}

bool ForebearBullet::Move()
{
    x += vx;
    y += vy;
    z += vz;
    if (descending == 0) {
        // The lance has to reach full length before it passes -100. Otherwise grounded is still 1
        // at the turn, and the first falling frame shrinks it below zero and removes it.
        if (y > -100.0f) {
            transform.scaleY += 0.1f;
            if (transform.scaleY > 1.0f) {
                transform.scaleY = 1.0f;
                grounded = 0;
            }
        } else {
            transform.scaleY -= 0.1f;
            if (transform.scaleY <= 0.0f) {
                transform.scaleY = 0.0f;
                descending = 1;
                vy = -vy;
            }
        }
    } else {
        if (grounded == 0) {
            // Looks ten frames ahead for the floor it will land on.
            ArmsQuery q{x, y, z + 7.0f, 10.0f * vx, 10.0f * vy, 0.0f, 0.0f, 0.0f, 1, 0.0f};
            if (!World().MissesFloor(q)) {
                grounded = 1;
                anchorX = x + q.vx;
                anchorY = y + q.vy;
            } else {
                transform.scaleY += 0.1f;
                if (transform.scaleY > 1.0f) transform.scaleY = 1.0f;
            }
        }
        // A separate test, not an else, so shrinking starts on the same frame the floor is found.
        if (grounded == 1) {
            transform.scaleY -= 0.1f;
            if (transform.scaleY <= 0.0f) return false;
        }
    }
    if (y > 400.0f) return false;
    flightFrames++;
    transform.angle = 0.0f;
    angle = 0.0f;
    // The slope stands in for the angle in radians, close enough for steep flight: vx 1 and vy 10
    // give -0.1. The guard avoids dividing by zero.
    if (vy != 0.0f) transform.angle = -vx / vy;
    return true;
}

void ForebearBullet::MakeAttack()
{
    ArmsAttack a = BoxRecord(6.0f);
    a.pushFromCentre = 0;
    a.launch = 0;
    a.z1 = z - 24.0f;
    a.z2 = z + 23.0f;
    if (descending == 0) {
        if (flightFrames != 12) return;
        a.damage = 4.0f;
        a.launch = 1;
        a.effectKind = 1;
        a.knockX = 0.0f;
        a.knockY = -5.0f;
    } else {
        // Falling hits come on frames 1, 7, 13 and so on of the whole flight count, which isn't
        // restarted at the turn.
        if (flightFrames % 6 != 1) return;
        a.damage = 1.0f;
        a.hitRule = 7;
        a.downFrames = 12;
        a.effectKind = 0;
        if (grounded == 1 && transform.scaleY < 0.9f) {
            a.victimDefence = 1;
            a.downFrames = 80;
        }
    }
    a.attackId = World().NextAttackId();
    World().PostAttack(a);  // the lance keeps no attack box
}
