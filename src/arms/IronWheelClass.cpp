// The iron wheel: launch probes, side and depth walls, rests after hits, its attack and its rings.
#include "arms/IronWheelClass.h"

#include <algorithm>
#include <cmath>

// Changes only the angle, so it must run before the caller rebuilds vx and vz from it. The bands
// exclude their end values, and stage variants other than 0 get no nudge.
void IronWheelClass::StageNudge()
{
    if (World().StageVariant() != 0) return;
    if (x > 77.0f && x < 177.0f) angle -= kNudge;
    if (x > 678.0f && x < 778.0f) angle += kNudge;
}

// The limit goes 3, 2, 1 and stays at 1, where the first hit of a leg already spends the wheel.
void IronWheelClass::Weaken()
{
    hitLimit = static_cast<int16_t>(std::max(1, hitLimit - 1));
}

void IronWheelClass::Bounce(bool nudge, float sideSign)
{
    // Taken before vx and vz are overwritten, so the turn keeps the ground speed. For example,
    // angle 0 facing 1 at speed 10 turns to 70 degrees, giving vx of about 9.4 times sideSign and
    // vz of about 3.4.
    const float speed = std::sqrt(vx * vx + vz * vz);
    // The turn depends on the old facing, so it has to come before the flip below.
    angle += facing == 1 ? kTurn : -kTurn;
    if (nudge) StageNudge();
    facing = facing ? 0 : 1;
    Weaken();
    vx = sideSign * std::sin(angle) * speed;
    vz = std::cos(angle) * speed;
    wheelPower = static_cast<int16_t>(std::max(0, wheelPower - 1));
}

bool IronWheelClass::Move()
{
    ArmsWorld& w = World();
    const float radius = static_cast<float>(bodyBox.right), height = static_cast<float>(bodyBox.bottom);
    // The launch probes run once, since launchPending is cleared at their end.
    if (flightFrames == 0 && launchPending == 1) {
        // Out of the hands: 34 sideways and 16 into the depth, then on sideways.
        ArmsQuery q{x, y, z, facing ? 34.0f : -34.0f, 0.0f, -16.0f, radius, height, 1, 0.0f};
        float second = facing ? 34.0f : -34.0f;
        if (w.HitWalls(q) && q.vz != -16.0f) {
            const bool wasRight = facing == 1;
            x += q.vx;
            y += q.vy;
            z += q.vz;
            // Pulls the wheel 15 towards the front, off the wall it has just touched. Clearing q
            // then keeps the shared step below from moving it again.
            z += 15.0f;
            q.vx = q.vy = q.vz = 0.0f;
            Bounce(false, 1.0f);
            // Bounce has flipped the facing, so the 15 step below now goes backwards. Probing 49
            // the old way makes up for it: 49 - 15 leaves the usual 34.
            second = wasRight ? 49.0f : -49.0f;
        }
        x += q.vx;
        y += q.vy;
        z += q.vz;
        x += facing ? 15.0f : -15.0f;
        ArmsQuery p{x, y, z, second, 0.0f, 0.0f, radius, height, 1, 0.0f};
        if (w.HitWalls(p) && p.vx != second) {
            x -= p.vx;
            y -= p.vy;
            z -= p.vz;
            p.vx = p.vy = p.vz = 0.0f;
            const float speed = std::sqrt(vx * vx + vz * vz);
            // The same turn as Bounce(true, -1.0f), but x is also drawn back by the radius plus 5.
            // That happens before StageNudge, which therefore tests the corrected x.
            if (facing == 1) {
                angle += kTurn;
                x -= radius + 5.0f;
            } else {
                angle -= kTurn;
                x += radius + 5.0f;
            }
            StageNudge();
            facing = facing ? 0 : 1;
            Weaken();
            vx = -std::sin(angle) * speed;
            vz = std::cos(angle) * speed;
            wheelPower = static_cast<int16_t>(std::max(0, wheelPower - 1));
        }
        x += p.vx;
        y += p.vy;
        z += p.vz;
        launchPending = 0;
    }
    // Sideways and depth movement are probed separately, so a contact can be put down to one kind
    // of wall and answered with the matching sign.
    ArmsQuery side{x, y, z, vx, vy, 0.0f, radius, height, 1, 0.0f};
    if (w.HitWalls(side) && side.vx != vx) {
        x += side.vx;
        y += side.vy;
        z += side.vz;
        // The contact step is already made; without this the move below would repeat it.
        side.vx = side.vy = side.vz = 0.0f;
        Bounce(true, -1.0f);
        attackId = w.NextAttackId();
        // A wall starts a new leg: the hits count from zero again, against the limit Bounce has
        // just lowered.
        legHits = 0;
    }
    // A resting wheel stands still, but a spent one, at -1, keeps rolling.
    if (restTimer <= 0) {
        x += side.vx;
        y += side.vy;
        z += side.vz;
    }
    ArmsQuery depth{x, y, z, 0.0f, vy, vz, radius, height, 1, 0.0f};
    if (w.HitWalls(depth) && depth.vz != vz) {
        // Reaching the front edge ends it; a wall behind turns it back towards the front.
        if (vz > 0.0f) return false;
        x += depth.vx;
        y += depth.vy;
        z += depth.vz;
        depth.vx = depth.vy = depth.vz = 0.0f;
        Bounce(false, 1.0f);
        attackId = w.NextAttackId();
        legHits = 0;
    }
    if (restTimer <= 0) {
        x += depth.vx;
        y += depth.vy;
        z += depth.vz;
    }
    // Only positive values count down. A rest of 4 holds the wheel for four moves, while kSpent
    // never returns to 0 here, so MakeAttack stays silent.
    if (restTimer > 0) restTimer--;
    flightFrames++;
    return true;
}

void IronWheelClass::MakeAttack()
{
    if (restTimer != 0) return;
    // Each side grows by 0, 4 or 8. Power above 2 adds nothing more.
    const float wide = 4.0f * static_cast<float>(std::min<int>(wheelPower, 2));
    // The base record (box by facing, poison while the timer runs), widened by the power.
    ArmsAttack a = BaseAttack();
    a.stun = 6.0f;
    a.pushFromCentre = 1;
    a.x1 -= wide;
    a.x2 += wide;
    a.knockX = 2.0f;
    a.knockY = -2.0f;
    PostOwnAttack(a);
}

void IronWheelClass::CheckOwnHit()
{
    if (OwnAttackHit()) {
        legHits++;
        // With a limit of 3, the first two hits of a leg each give a rest of 4 and the third
        // spends the wheel. After one wall the second hit does.
        restTimer = legHits < hitLimit ? kRest : kSpent;
    }
    uint16_t hits[3];
    if (!FirstRecordHits(hits)) return;
    for (uint16_t body : hits) {
        // 0xFFFF marks an empty place. Each filled one throws two items.
        if (body == 0xFFFF) continue;
        ThrowGaugeItem(kGaugeCell);
        ThrowGaugeItem(kGaugeCell);
    }
}

void IronWheelClass::DrawRings(ArmsCamera camera, uint32_t blend, uint32_t spriteColour, bool onGroundLine)
{
    // Power 0 still draws one ring, 1 draws two, and 2 or more draws all three.
    for (int i = 0; i < 3 && i <= wheelPower; ++i) DrawSheetAnim(camera, i, blend, spriteColour, onGroundLine);
}

void IronWheelClass::DrawFront(ArmsCamera camera, uint32_t)
{
    // Uses the wheel's own colour; the one passed in is ignored.
    if (effectSet && frontLayer == 1) DrawRings(camera, 2, colour, false);
}

void IronWheelClass::DrawShadow(ArmsCamera camera, uint32_t)
{
    float fall = 0.0f;
    if (!effectSet || !ShadowGround(fall)) return;
    DrawRings(camera, 4, 0x80808080u, true);
}
