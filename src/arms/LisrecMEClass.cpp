// The Lisrec shot: flight, wall burst, the five pulses with their rings and sparks, deflection and drawing.
#include "arms/LisrecMEClass.h"

#include "platform/GameRandom.h"

// Runs the shot as a flight followed by a timed burst. Move carries it and handles walls and
// floor, while Behave owns the burst clock and ends the shot by returning false. Running out of
// flight time, hitting something and being struck lead to StopAndPulse, which sets the pulsing
// flag that Behave acts on. A floor contact sets the same flag but leaves the shot visible.
bool LisrecMEClass::Move()
{
    ArmsWorld& w = World();
    if (flightFrames == 0 && launchPending == 1) {
        LaunchPlace(facing ? 20.0f : -20.0f, -8.0f, static_cast<float>(bodyBox.right));
        launchPending = 0;
        pickable = 0;
    }
    // The last query value shrinks with the bounces: 10, then 5, then 0.
    ArmsQuery q{x, y, z, vx, vy, vz, static_cast<float>(bodyBox.right), static_cast<float>(bodyBox.bottom), 1,
                bounces < 2 ? static_cast<float>(10 - 5 * bounces) : 0.0f};
    // The query can change q.vx, so a difference from vx means the wall stopped sideways movement.
    // The burst picture is set 12 units back from the wall.
    if (w.HitWalls(q) && q.vx != vx) {
        w.AddEffect(GrowingEffect(facing ? x - 12.0f : x + 12.0f, y - 17.0f, z + 17.0f, 3, facing ? 0 : 1, 30, 10,
                                  0.009f, 0.025f));
        return false;
    }
    // A first landing forces vy to 6.5, and the bounce below turns it into -4.55. The step further
    // down still uses q's velocity, so the bounced speed counts from the next pass.
    if (!w.MissesFloor(q)) {
        if (!falling) {
            falling = 1;
            vy = 6.5f;
            attacking = 0;
            pulsing = 1;
        }
        bounces++;
        if (bounces >= 3) {
            LieDown(q, 0.0f);
            pickable = 0;  // a shot at rest is still nobody's to pick up
            return true;
        }
        vx *= 0.4f;
        vy *= -0.7f;
        if (vy < -8.0f) vy *= 0.9f;
    }
    x += q.vx;
    y += q.vy;
    z += q.vz;
    flightFrames++;
    return true;
}

void LisrecMEClass::StopAndPulse()
{
    // Leaves pulseTimer and pulses alone. From flight frame 32 on Behave calls this every pass,
    // and resetting them here would restart the burst each time.
    hidden = 1;
    vx = 0.0f;
    vy = 0.0f;
    falling = 1;
    attacking = 0;
    pulsing = 1;
}

void LisrecMEClass::Pulse()
{
    ArmsAttack a;
    a.damage = 6.0f;
    a.stun = 6.0f;
    a.ownerTeam = owner;
    a.ownerSub = owner2;
    a.facing = facing;
    a.attackId = attackId;
    a.strength = 2;
    a.objectFlag = 1;
    a.launch = 1;
    a.pushFromCentre = 1;
    // pulses is raised only after posting, so it reads 0 to 4 here: the first four pulses use kind
    // 1 and the last uses 0.
    a.blowKind = pulses < kPulses - 1 ? 1 : 0;
    a.hitRule = 1;
    a.victimDefence = 3;
    a.effectKind = 1;
    a.x1 = x - 55.0f;
    a.x2 = x + 55.0f;
    a.y1 = y - 55.0f;
    a.y2 = y + 55.0f;
    a.z1 = z - 24.0f;
    a.z2 = z + 24.0f;
    a.knockX = 0.75f;
    a.knockY = -1.75f;
    World().PostAttack(a);
    pulses++;

    World().AddEffect(
        GrowingEffect(x, y - 17.0f, z + 17.0f, 1, facing, 40, 30, 0.01f, 0.01f, 0.8f, 0.8f, 0.005f, 0.005f));
}

void LisrecMEClass::Sparks()
{
    ArmsWorld& w = World();
    w.PlaySE(53);
    for (int i = 0; i < 6; ++i) {
        ArmsEffect e = GrowingEffect(x, y - 17.0f, z + 17.0f, 2, facing, 45, 30, 0.0f, 0.0f);
        e.fadeLevel = 128;
        e.colour = 0xFF808080u;
        e.transform.pivotX = 65.0f;
        e.transform.pivotY = 65.0f;
        // Four random numbers are drawn per spark, in this order, 24 for the burst. Adding or
        // moving a draw shifts the sequence for later users of the generator. With r1 from 0 to 15
        // the growth speed runs from 0.054 to 0.084.
        int r1 = GameRandom::Next() % 16;
        e.scaleSpeedX = static_cast<float>(r1 - 8) * 0.002f + 0.07f;
        e.scaleSpeedY = e.scaleSpeedX;
        int r2 = GameRandom::Next() % 16;
        e.scaleMaxX = static_cast<float>(r2 - 8) * 0.05f + 1.0f;
        e.scaleMaxY = e.scaleMaxX;
        int r3 = GameRandom::Next() % 32;
        e.spin = static_cast<float>(r3 - 16) * 0.2f * kArmsDegree;
        int r4 = GameRandom::Next() % 360;
        e.transform.angle = static_cast<float>(r4) * kArmsDegree;
        e.scaleAccelX = 0.01f;
        e.scaleAccelY = 0.01f;
        w.AddEffect(e);
    }
}

bool LisrecMEClass::Behave()
{
    if (flightFrames >= kFlightFrames) StopAndPulse();
    if (pulsing) {
        // Pulses fall on timer values 1, 7, 13, 19 and 25; the limit on pulses stops the ones that
        // would follow at 31 and 37.
        if (pulseTimer % 6 == 1 && pulses < kPulses) Pulse();
        if (pulseTimer == 1) Sparks();
        if (pulseTimer == kLastFrame) return false;
        pulseTimer++;
    }
    return true;
}

void LisrecMEClass::CheckAttacked()
{
    if (attackBoxValid != 1) return;
    World().ForEachAttackNear(attackBox, [&](ArmsAttackView& a) {
        if (a.ownerTeam == owner || !a.Overlaps(attackBox, z)) return true;
        if (a.takeOver) {
            TurnToAttacker(a);
            return false;
        }
        // A shot of strength 2 ignores attacks of strength 0; other overlapping enemy attacks set
        // off the burst early.
        if (strength != 2 || a.strength > 0) StopAndPulse();
        return true;
    });
}

void LisrecMEClass::CheckOwnHit()
{
    if (OwnAttackHit()) StopAndPulse();
}

void LisrecMEClass::MakeAttack()
{
    ArmsAttack a = BaseAttack();
    a.hitRule = 1;
    a.victimDefence = 3;
    a.pushFromCentre = 0;
    a.poisonTime = 0;
    PostOwnAttack(a);
}

void LisrecMEClass::DrawFront(ArmsCamera camera, uint32_t)
{
    if (hidden) return;
    ArmsWorld& w = World();
    ArmsCell c;
    if (!w.SheetCell(effectSet, 0, c)) return;
    DrawSheetSprite(camera, c, nullptr, facing ? 11 : 3, 2, 0xFFFFFFFF);
}

void LisrecMEClass::DrawShadow(ArmsCamera camera, uint32_t)
{
    if (hidden) return;
    DrawSheetShadow(camera, 0, facing ? 5 : 13);
}
