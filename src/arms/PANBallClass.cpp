// The ball's lob, bounces, roll and hop, the special bouncing flight, its attack and drawing.
#include "arms/PANBallClass.h"

#include <cmath>

#include "world/TruncToInt.h"

// Flies the ball through stages marked by falling, rolling and bounces. An undisturbed throw rolls
// from its third ground contact, and when rollTimer runs out the ball brakes, hops once and comes
// to rest as a pick-up. Hitting a wall or a body sets falling, which ends the attack and lets the
// ball settle without a roll. SpecialFlight replaces these stages until a wall clears
// specialThrow, after which Move carries on with the same ball.
void PANBallClass::StartRollTimer()
{
    // Faster throws roll longer: vx 3 and vy 1 give 30 + 32 = 62 passes.
    rollTimer = static_cast<int16_t>(30 + TruncToInt(8.0f * (std::fabs(vx) + std::fabs(vy))));
    rolling = 0;
}

bool PANBallClass::Move()
{
    if (specialThrow) return SpecialFlight();
    ArmsWorld& w = World();
    if (flightFrames == 0 && !falling) {
        // Must come before the launch speeds are set, as the timer is taken from the speed of the
        // throw itself.
        StartRollTimer();
        if (launchPending) {
            LaunchPlace(facing ? 20.0f : -20.0f, 0.0f, static_cast<float>(bodyBox.right));
            launchPending = 0;
            vx = facing ? 1.0f : -1.0f;
            vy = -10.0f;
        }
    }
    // No gravity on a rolling ball, until the hop sets falling.
    if (!(rolling && !falling)) vy += 0.25f;
    ArmsQuery q{x, y, z, vx, vy, vz, static_cast<float>(bodyBox.right), static_cast<float>(bodyBox.bottom), 1, 0.0f};
    if (w.HitWalls(q) && vx != q.vx) {
        facing = facing ? 0 : 1;
        vx = facing ? 1.0f : -1.0f;
        if (!falling) vy = -2.5f;
        attacking = 0;
        falling = 1;
    }
    uint16_t edges = 0;
    bool floor = !w.MissesFloor(q);
    // Both queries are run even if the floor was met, because this one also fills in edges for the
    // slope push.
    bool triangle = w.LandOnTriangle(q, &edges);
    if (!floor && !triangle) {
        // A rolling ball is held just above the ground, so a miss alone proves nothing. Only if a
        // probe 15 units down finds nothing has it left an edge; it then flies again with its
        // bounces counted afresh.
        if (rolling) {
            ArmsQuery p = q;
            p.vx = 0.0f;
            p.vy = 15.0f;
            p.vz = 0.0f;
            if (w.MissesFloor(p) && !w.LandOnTriangle(p, nullptr)) {
                pickable = 0;
                moving = 1;
                bounces = 0;
                y -= 6.0f;
                rolling = 0;
                falling = 0;
            }
        }
    } else {
        // Before falling is set, each contact starts from 6, so each of the first two rebounds is
        // -2.4 however high the ball came from.
        if (!falling) vy = 6.0f;
        if (triangle) {
            // The slope pushes harder on the first two contacts, and to the left when edges is 1.
            float a = bounces < 2 ? 0.6f : 0.2f;
            if (edges == 1) a = -a;
            vx += a;
            if (vx < -1.8f) vx = -1.8f;
            if (vx > 1.8f) vx = 1.8f;
            if (vx < 0.0f) facing = 0;
            if (vx > 0.0f) facing = 1;
        }
        bounces++;
        // Tested ahead of the rolling case. After the hop bounces is already 3 or more, so the
        // next contact ends the movement.
        if (bounces >= 3 && falling) {
            vx = vy = vz = 0.0f;
            moving = 0;
            pickable = 1;
            x += q.vx;
            y += q.vy;
            z += q.vz;
            falling = 0;
            bounces = 0;
            rolling = 0;
            return true;
        }
        if (bounces >= 3) {
            rolling = 1;
            y -= 1.6f;
            vy = 0.0f;
            vx *= 1.5f;
        } else {
            vy *= -0.4f;
        }
    }
    // Once the timer is used up the roll loses 0.1 a pass; at standstill the ball hops forward.
    // Setting -200 puts the timer outside this window, so there is no second hop.
    if (rollTimer > -100 && rollTimer <= 0) {
        vx += facing ? -0.1f : 0.1f;
        if (facing ? vx <= 0.0f : vx >= 0.0f) {
            vy = -2.3f;
            vx = facing ? 1.0f : -1.0f;
            attacking = 0;
            falling = 1;
            rollTimer = -200;
        }
    }
    x += q.vx;
    y += q.vy;
    z += q.vz;
    // Rolling spin follows the speed: vx 1 gives 17 degrees a pass, signed by facing. A falling
    // ball turns a steady 10.
    float s = vx == 0.0f ? 0.0f : static_cast<float>(TruncToInt(-32.0f * 0.5555556f * std::fabs(vx)));
    if (falling) s = -10.0f;
    if (facing) s = -s;
    angle += s * kArmsDegree;
    flightFrames++;
    if (rolling) rollTimer--;
    return true;
}

bool PANBallClass::SpecialFlight()
{
    ArmsWorld& w = World();
    if (flightFrames == 0 && !falling) {
        StartRollTimer();
        if (launchPending) {
            LaunchPlace(facing ? 20.0f : -20.0f, -8.0f, static_cast<float>(bodyBox.right));
            launchPending = 0;
        }
        vx = facing ? 1.5f : -1.5f;
        vy = -8.0f;
    }
    if (!(rolling && !falling)) vy += 0.25f;
    ArmsQuery q{x, y, z, vx, vy, vz, static_cast<float>(bodyBox.right), static_cast<float>(bodyBox.bottom), 1, 22.0f};
    if (w.HitWalls(q) && vx != q.vx) {
        facing = facing ? 0 : 1;
        vx = facing ? 1.0f : -1.0f;
        vy = -2.5f;
        attacking = 0;
        falling = 1;
        // The next pass uses the ordinary flight, and since falling is set the ball settles at its
        // third contact.
        specialThrow = 0;
    }
    if (MeetsGround(q)) {
        vy = -8.0f;
        // Each landing gets a new id, making the next bounce a separate attack.
        attackId = w.NextAttackId();
    }
    x += q.vx;
    y += q.vy;
    z += q.vz;
    Spin(falling || specialThrow ? 10.0f : 30.0f);
    flightFrames++;
    if (rolling) rollTimer--;
    return true;
}

void PANBallClass::MakeAttack()
{
    ArmsAttack a = BaseAttack();
    a.pushFromCentre = 0;
    if (!specialThrow) {
        PostOwnAttack(a);
        return;
    }
    // The special ball is never deflected: its box is not kept.
    a.damage += 10.0f;
    a.strength = static_cast<uint16_t>(a.strength + 1);
    a.launch = 1;
    a.x1 -= 15.0f;
    a.y1 -= 15.0f;
    a.x2 += 15.0f;
    a.y2 += 15.0f;
    World().PostAttack(a);
}

void PANBallClass::CheckOwnHit()
{
    if (specialThrow || !World().IsAttackActive(attackId)) return;
    facing = facing ? 0 : 1;
    // Read vy before it is overwritten below: it decides how fast the ball springs back.
    float speed = vy == 0.0f ? 1.0f : 2.0f;
    vx = facing ? speed : -speed;
    falling = 1;
    vy = -2.5f;
    attacking = 0;
}

void PANBallClass::Draw(ArmsCamera camera, uint32_t colour)
{
    int cell = specialThrow ? 12 : kind;
    const ArmsCell* c = texture ? texture->Cell(cell) : nullptr;
    if (!c) return;
    float lift = (pickable == 1 || rolling || bounces >= 1) ? c->h * 0.25f + 2.0f : 0.0f;
    DrawCell(camera, colour, cell, lift, 0.0f);
}

void PANBallClass::DrawShadow(ArmsCamera camera, uint32_t colour)
{
    DrawCellShadow(camera, colour, texture, specialThrow ? 12 : kind, false);
}
