// The doll's flights, fuse, explosions and drawing.
#include "arms/DollClass.h"

// Flies a bomb whose fuse starts once lit is set. A plain doll goes through FlyThrown, and Behave
// counts its fuse down to the explosion; the special throw flies its own arc, and from landing its
// fuse counts up to a blast over the field. lit links the parts: the flight, the attack test and
// the doll's own hit work on it, and Behave waits for it.
bool DollClass::Move()
{
    if (specialThrow) return SpecialFlight();
    if (fuse == 0) return true;
    FlightRules r;
    r.radiusFromRight = true;
    r.lightOnContact = &lit;
    r.plainRest = true;
    return FlyThrown(r);
}

bool DollClass::SpecialFlight()
{
    if (flightFrames == 0 && !falling && launchPending) {
        x += facing ? -10.0f : 10.0f;
        LaunchPlace(facing ? 30.0f : -30.0f, -8.0f, static_cast<float>(bodyBox.right));
        launchPending = 0;
        // Set after LaunchPlace, so the speed follows the facing as that call leaves it.
        vx = facing ? 1.0f : -1.0f;
        lit = 0;
        // Against 0.26 of gravity a frame this climbs for 36 frames, about 169 high.
        vy = -9.5f;
    }
    if (!lit) vy += 0.26f;
    ArmsQuery q{x, y, z, vx, vy, vz, static_cast<float>(bodyBox.right), static_cast<float>(bodyBox.bottom), 1, 22.0f};
    if (World().HitWalls(q) && vx != q.vx) {
        attacking = 0;
        facing = facing ? 0 : 1;
        vx = -vx;
    }
    if (!lit && MeetsGround(q)) {
        lit = 1;
        y = 0.0f;
        vx = vy = vz = 0.0f;
        // The probed step is cleared too, or the closing move would carry the doll off the ground
        // line it was just set on.
        q.vx = q.vy = q.vz = 0.0f;
        // Zero starts the upward count in Behave: Warning comes on the second lit call and the
        // blast on the sixth.
        fuse = 0;
    }
    x += q.vx;
    y += q.vy;
    z += q.vz;
    Spin(30.0f);
    flightFrames++;
    return true;
}

bool DollClass::Behave()
{
    if (!lit) return true;
    if (!specialThrow) {
        // A plain fuse of 3 is counted down on three lit calls and explodes on the fourth.
        if (fuse == 0) {
            Explode();
            return false;
        }
        fuse--;
        return true;
    }
    if (fuse == 5) {
        SpecialBlast();
        return false;
    }
    if (fuse == 1) Warning();
    fuse++;
    return true;
}

// Holds what both blasts share; the caller adds box and knock. A running status timer makes the
// blast poison.
ArmsAttack DollClass::BlastAttack(float blastDamage) const
{
    ArmsAttack a;
    a.damage = blastDamage;
    a.stun = 6.0f;
    a.ownerTeam = owner;
    a.ownerSub = owner2;
    a.facing = facing;
    a.attackId = attackId;
    a.strength = strength;
    a.objectFlag = 1;
    a.launch = 1;
    a.pushFromCentre = 1;
    a.hitSound = 8;
    if (statusTimer != 0) a.poisonTime = 720;
    return a;
}

void DollClass::Explode()
{
    ArmsAttack a = BlastAttack(30.0f);
    a.hitRule = 9;
    a.blowKind = 3;
    a.x1 = x - 60.0f;
    a.x2 = x + 60.0f;
    a.y1 = y - 70.0f;
    a.y2 = y + 50.0f;
    a.z1 = z - 32.0f;
    a.z2 = z + 32.0f;
    a.knockX = 2.6f;
    a.knockY = -6.0f;
    ArmsWorld& w = World();
    w.PostAttack(a);
    int p = statusTimer != 0 ? 1 : 0;
    w.SetEffect(4, x, y - 17.0f, z + 17.0f, 1, -1, p, 0);
    w.SetEffect(5, x, y - 17.0f, z + 17.0f, 1, -1, p, 0);
    w.PlaySE(5);
}

void DollClass::SpecialBlast()
{
    // Over the whole field.
    ArmsAttack a = BlastAttack(45.0f);
    a.x1 = 0.0f;
    a.x2 = 1000.0f;
    a.y1 = -1000.0f;
    a.y2 = 50.0f;
    a.z1 = -100.0f;
    a.z2 = 1000.0f;
    a.knockX = 0.9f;
    a.knockY = -12.0f;
    World().PostAttack(a);
    World().PlaySE(32);
}

void DollClass::Warning()
{
    ArmsEffect e;
    e.sheet = blastTexture;
    e.mirror = facing;
    // The blast follows four frames after this effect starts, so the picture is still spreading
    // when it hits.
    e.life = 25;
    e.fadeStart = 10;
    e.x = x;
    e.y = -50.0f;
    e.z = z + 50.0f;
    e.transform.scaleX = 0.1f;
    e.transform.scaleY = 0.1f;
    e.transform.offsetY = -38.0f;
    e.scaleSpeedX = 0.5f;
    e.scaleSpeedY = 0.5f;
    e.colour = statusTimer != 0 ? 0xFFB070FF : 0xFFFFFFFF;
    World().AddEffect(e);
}

void DollClass::MakeAttack()
{
    ArmsAttack a = BaseAttack();
    a.pushFromCentre = 0;
    a.victimDefence = 3;
    PostOwnAttack(a);
}

void DollClass::CheckAttacked() { TestAttacks(false, &lit); }

void DollClass::CheckOwnHit()
{
    if (!World().IsAttackActive(attackId)) return;
    facing = facing ? 0 : 1;
    // vy is read here before the rebound overwrites it: a level doll bounces back at 1, a rising
    // or falling one at 2.
    float speed = vy == 0.0f ? 1.0f : 2.0f;
    vx = facing ? speed : -speed;
    vy = -2.5f;
    falling = 1;
    attacking = 0;
    lit = 1;
}

void DollClass::Draw(ArmsCamera camera, uint32_t colour)
{
    const ArmsCell* c = texture ? texture->Cell(kind) : nullptr;
    if (!c) return;
    float lift = pickable == 1 ? c->h * 0.25f + 2.0f : 0.0f;
    float tilt = 0.0f;
    // Neither pickable, moving nor falling means the doll is being held, and it leans 50 degrees
    // to the facing side.
    if (!pickable && !moving && !falling) tilt = facing ? 0.8726639f : -0.8726639f;
    DrawCell(camera, colour, kind, lift, tilt);
}
