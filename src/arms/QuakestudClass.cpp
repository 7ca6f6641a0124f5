// The stud's flight with its stalls, its repeated hits, and its drawing.
#include "arms/QuakestudClass.h"

// Lets the stud strike several times by counting hitsLeft down and nearly halting it after each
// one. CheckOwnHit and CheckAttacked set stallFrames, Step creeps and counts it down, and
// MakeAttack stays silent until it is zero. When its own hits run out it springs back and falls,
// and Move then bounces it to rest as a pick-up. Warped and ordinary flight share Step, so a stall
// works the same in both.
void QuakestudClass::CountHits()
{
    // A rating of 4 in an air throw gives 4 hits. At rating 7 with both bonuses the correction
    // below leaves 1.
    hitsLeft = static_cast<int16_t>(7 - throwRating + (airThrow ? 1 : 0) + (runThrow ? 1 : 0));
    if (throwRating > 6 && airThrow && runThrow) hitsLeft--;
    stallFrames = 0;
    bounces = 0;
    subFrames = 0;
}

void QuakestudClass::OnWarpStart()
{
    angle = facing ? -kArmsPi / 2.0f : kArmsPi / 2.0f;
    CountHits();
}

void QuakestudClass::Step(const ArmsQuery& q)
{
    if (stallFrames == 0) {
        x += q.vx;
        y += q.vy;
        z += q.vz;
    } else if (stallFrames > 0) {
        // Six stalled frames together cover 0.3 of a normal step, or half that when an opposing
        // attack caused the stall.
        float f = slowStall ? 0.025f : 0.05f;
        x += q.vx * f;
        y += q.vy * f;
        z += q.vz * f;
        stallFrames--;
    }
}

bool QuakestudClass::WarpStep(const ArmsQuery& q)
{
    Step(q);
    return false;
}

bool QuakestudClass::Move()
{
    ArmsWorld& w = World();
    if (flightFrames == 0) {
        transform.angle = 0.0f;
        angle = facing ? -kArmsPi / 2.0f : kArmsPi / 2.0f;
        // The slope serves as the angle in radians: vy 1 with vx 2 gives 0.5. A purely vertical
        // throw has no slope to divide for and gets zero for both angles.
        if (vy != 0.0f && vx != 0.0f) transform.angle = vy / vx;
        if (vy != 0.0f && vx == 0.0f) {
            transform.angle = 0.0f;
            angle = 0.0f;
        }
        CountHits();
        if (launchPending) {
            if (vy == 0.0f || vx != 0.0f) {
                LaunchPlace(facing ? 20.0f : -20.0f, 0.0f, static_cast<float>(bodyBox.right));
            } else {
                // For a vertical throw, looks for ground up to 20 units below a point 4 above the
                // stud. If it is met after 12, the stud is raised by 8 to make room for the drop.
                ArmsQuery p{x, y - 4.0f, z, 0.0f, 20.0f, 0.0f, static_cast<float>(bodyBox.right),
                            static_cast<float>(bodyBox.bottom), 1, 0.0f};
                if (MeetsGround(p) && p.vy < 20.0f) {
                    x += p.vx;
                    y += p.vy - 20.0f;
                    z += p.vz;
                }
            }
            launchPending = 0;
        }
        pickable = 0;
    }
    // It flies without gravity until a landing or its last hit sets falling.
    if (falling) vy += 0.25f;
    ArmsQuery q{x, y + 16.0f, z, vx, vy, vz, static_cast<float>(bodyBox.right), static_cast<float>(bodyBox.bottom),
                1, 0.0f};
    if (w.HitWalls(q) && vx != q.vx) WallTurn();
    if (MeetsGround(q)) {
        // The first landing gives a fixed rebound of -3.6 and takes nearly all the sideways speed.
        if (!falling) {
            falling = 1;
            vy = 6.0f;
            attacking = 0;
            vx *= 0.15f;
            transform.angle = 0.0f;
        }
        bounces++;
        if (bounces >= 3) {
            transform.pivotX = transform.pivotY = 0.0f;
            vx = vy = vz = 0.0f;
            angle = 0.0f;
            transform.angle = 0.0f;
            moving = 0;
            pickable = 1;
            x += q.vx;
            y += q.vy;
            z += q.vz;
            falling = 0;
            return true;
        }
        vx *= 0.4f;
        vy *= -0.6f;
        if (vy < -6.0f) vy *= 0.7f;
        angle = 0.0f;
    }
    Step(q);
    // It spins only while rising from its last hit, before it has touched the ground.
    if (vy < 0.0f && bounces == 0 && falling) Spin(30.0f);
    if (vy > 0.0f) angle = 0.0f;
    flightFrames++;
    subFrames++;
    return true;
}

void QuakestudClass::MakeAttack()
{
    if (stallFrames != 0) return;
    ArmsAttack a = BaseAttack();
    a.damage = 3.0f;
    a.hitRule = 1;
    a.victimDefence = 3;
    a.knockY = -1.0f;
    PostOwnAttack(a);
}

void QuakestudClass::CheckOwnHit()
{
    if (!World().IsAttackActive(attackId)) return;
    hitsLeft--;
    stallFrames = 6;
    slowStall = 0;
    if (hitsLeft <= 0) {
        facing = facing ? 0 : 1;
        float speed = vy == 0.0f ? 1.0f : 2.0f;
        vx = facing ? speed : -speed;
        transform.angle = 0.0f;
        vy = -2.5f;
        falling = 1;
        attacking = 0;
        hitsLeft = 0;
        // Clears the stall set above, so the spring back runs at full speed.
        stallFrames = 0;
    }
}

void QuakestudClass::CheckAttacked()
{
    if (attackBoxValid != 1) return;
    World().ForEachAttackNear(attackBox, [this](ArmsAttackView& a) {
        if (a.ownerTeam == owner || !a.Overlaps(attackBox, z)) return true;
        if (a.takeOver) {
            TakeOver(a, true);
            angle = facing ? -kArmsPi / 2.0f : kArmsPi / 2.0f;
            return false;
        }
        if (strength != 2 || a.strength > 0) {
            hitsLeft--;
            stallFrames = 6;
            slowStall = 1;
            // A breaking attack uses up the remaining hits at once, so the stud is deflected
            // straight away.
            if (a.breakFlag) hitsLeft = 0;
            if (hitsLeft != 0) return false;
            Deflect(a);
        }
        return true;
    });
}

void QuakestudClass::Draw(ArmsCamera camera, uint32_t colour)
{
    int cell = kind;
    // While attacking, two pictures alternate every four frames.
    if (attacking) cell = subFrames % 8 < 4 ? 13 : 14;
    float tilt = 0.0f;
    // A stud lying still that cannot be picked up is drawn tilted by 40 degrees.
    if (!pickable && !moving && !falling) tilt = facing ? 0.69813114f : -0.69813114f;
    DrawCell(camera, colour, cell, 0.0f, tilt);
}
