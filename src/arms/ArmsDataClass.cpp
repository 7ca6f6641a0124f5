// The weapon base: update template, thrown flight, warp throw, attacks, deflection and the three draws.
#include "arms/ArmsDataClass.h"

#include <cmath>
#include <cstdlib>

#include "arms/ArmsList.h"
#include "platform/GameRandom.h"
#include "world/TruncToInt.h"

namespace {

// Runs a weapon through its frame and draws it with its shadow. Update animates, moves, posts the
// attack and then tests whether the weapon stays; false means it is finished. Movement is either
// FlyThrown or, while warping is set, WarpSequence, which hands back to Move after the first floor
// contact or a deflection. The flags falling and attacking carry the state between flight, hits
// and warp. TestAttacks works on the box that PostOwnAttack stored, so it has to come after the
// attack of the same frame.
uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

uint32_t Cap255(long v) { return static_cast<uint32_t>(v > 255 ? 255 : (v < 0 ? 0 : v)); }

}  // namespace

ArmsDataClass::ArmsDataClass() = default;

ArmsDataClass::~ArmsDataClass() = default;

// Takes the weapon out of the chain without freeing it. The list must hear of a leaving last
// weapon before the links are cleared, since it is handed prev.
void ArmsDataClass::Unlink()
{
    if (!next) ArmsList::GetInstance()->Leaving(this, prev);
    if (prev) prev->next = next;
    if (next) next->prev = prev;
    prev = nullptr;
    next = nullptr;
}

bool ArmsDataClass::Update()
{
    Animate();
    if (dead == 1) return false;
    if (moving == 1) {
        if (warping == 1) {
            WarpSequence();
        } else if (!Move()) {
            return false;
        }
    }
    // Cleared each frame, so the box counts only if MakeAttack posts one now. Move comes first and
    // may clear attacking, so a weapon that has just struck a wall or the ground no longer
    // attacks.
    attackBoxValid = 0;
    if (attacking == 1) MakeAttack();
    if (!Behave()) return false;
    // There is no limit upwards: a warping weapon waits at y = -1500 and must survive this test.
    if (x < -200.0f || x > 1600.0f || y > 800.0f || z < -100.0f) return false;
    ArmsQuery q{x, y, z, vx, vy, vz, static_cast<float>(std::abs(bodyBox.left)), static_cast<float>(bodyBox.bottom),
                1, 0.0f};
    return !World().HitType10Box(q);
}

void ArmsDataClass::Animate()
{
    if (statusTimer > 0) statusTimer--;
    // The count drops before the test, and 0 is excluded: a timer set to 60 gives effects at 40
    // and 20 only. Each burst draws four numbers from the shared generator, so changing their
    // count or order shifts every later random result.
    if (statusTimer != 0 && statusTimer % 20 == 0) {
        for (int i = 0; i < 2; i++) {
            int r1 = GameRandom::Next() % 24;
            int r2 = GameRandom::Next() % 36;
            float sx = x + 18.0f - static_cast<float>(r2);
            if (held == 1) sx += facing ? static_cast<float>(gripX) : -static_cast<float>(gripX);
            float sy = y - static_cast<float>(17 - r1) - 14.0f;
            World().SetEffect(15, sx, sy, z + 14.0f, facing, -1, 0, 0);
        }
    }
}

// Turns towards the facing side. The angle grows without wrapping; UpsideDown reduces it itself.
void ArmsDataClass::Spin(float degrees)
{
    float step = degrees * kArmsDegree;
    angle += facing ? step : -step;
}

// Moves the weapon out of the thrower's hand. If a wall shortens the push, only the shortened step
// is taken, so that the weapon does not start beyond the wall.
void ArmsDataClass::LaunchPlace(float pushX, float pushY, float radius)
{
    ArmsQuery q{x, y, z, pushX, pushY, 0.0f, radius, static_cast<float>(bodyBox.bottom), 1, 0.0f};
    if (World().HitWalls(q) && q.vx != pushX) {
        x += q.vx;
        y += q.vy;
        z += q.vz;
    } else {
        x += pushX;
        y += pushY;
    }
}

// Level flight ends here: a weapon at vx = 11 turns round to vx = -2 with a small hop and stops
// attacking. One already falling just rebounds with 60% of its speed, 5 becoming -3.
void ArmsDataClass::WallTurn()
{
    vx = -vx;
    facing = facing ? 0 : 1;
    if (!falling) {
        vx = facing ? 2.0f : -2.0f;
        falling = 1;
        vy = -1.5f;
        attacking = 0;
    } else {
        vx *= 0.6f;
    }
}

// The triangles are tried only when the floor is missed. Both tests may shorten the step in q,
// which the caller then adds to the position.
bool ArmsDataClass::MeetsGround(ArmsQuery& q)
{
    if (!World().MissesFloor(q)) return true;
    return World().LandOnTriangle(q, nullptr);
}

// True above 90 and up to 270 degrees, in either direction of turn: 2 radians is 114 degrees, so
// true. The caller passes the conversion factor.
bool ArmsDataClass::UpsideDown(float degreesPerRadian) const
{
    if (angle == 0.0f) return false;
    int d = std::abs(TruncToInt(angle * degreesPerRadian) % 360);
    return d > 90 && d <= 270;
}

// Ends the flight with the last shortened step, so the weapon rests on the surface. The spin is
// zeroed because drawing adds angle to transform.angle, and the lying angle must stand alone. With
// moving at 0, Update no longer calls Move.
void ArmsDataClass::LieDown(const ArmsQuery& q, float lyingAngle)
{
    moving = 0;
    pickable = 1;
    vx = vy = vz = 0.0f;
    transform.angle = lyingAngle;
    transform.pivotX = 0.0f;
    transform.pivotY = 0.0f;
    angle = 0.0f;
    x += q.vx;
    y += q.vy;
    z += q.vz;
    falling = 0;
}

bool ArmsDataClass::Move() { return FlyThrown(FlightRules{}); }

// One frame of thrown flight, shaped by the rules of the weapon. Every path returns true, so
// landing or bouncing never removes the weapon; that is left to the tests in Update.
bool ArmsDataClass::FlyThrown(const FlightRules& r)
{
    // Only on the first frame: step back by backOffset, then push forward through LaunchPlace,
    // which minds the walls. A lobX of 0 keeps the speed the throw gave.
    if (flightFrames == 0 && launchPending == 1) {
        x += facing ? -r.backOffset : r.backOffset;
        LaunchPlace(facing ? r.pushX : -r.pushX, r.pushY, static_cast<float>(bodyBox.right));
        launchPending = 0;
        if (r.lobX != 0.0f) {
            vx = facing ? r.lobX : -r.lobX;
            vy = r.lobY;
        }
    }
    // The sinking pull works only in level flight from sinkFrame on; once falling, gravityFalling
    // replaces it. gravityAlways comes on top of either.
    if (falling == 1) {
        vy += r.gravityFalling;
    } else if (r.sinkGravity != 0.0f && flightFrames >= r.sinkFrame) {
        vy += r.sinkGravity;
    }
    if (r.gravityAlways != 0.0f) vy += r.gravityAlways;
    float radius = r.radiusFromRight ? static_cast<float>(bodyBox.right) : static_cast<float>(std::abs(bodyBox.left));
    if (r.firstFrameRadius != 0.0f && flightFrames == 0) radius = r.firstFrameRadius;
    ArmsQuery q{x,
                r.queryAtFeet ? y + static_cast<float>(bodyBox.bottom) : y,
                z,
                vx,
                vy,
                vz,
                radius,
                static_cast<float>(bodyBox.bottom),
                1,
                bounces < 2 ? static_cast<float>(r.offsetBase - r.offsetStep * bounces) : 0.0f};
    // WallTurn changes vx but not q, so this frame still moves by the shortened step and the
    // rebound shows from the next one.
    if (World().HitWalls(q) && vx != q.vx) {
        if (!falling && r.lightOnContact) *r.lightOnContact = 1;
        WallTurn();
    }
    // The wall test may have been made at foot height; the ground test needs the real y again.
    q.y = y;
    if (MeetsGround(q)) {
        if (!falling) {
            falling = 1;
            // A level weapon gets a made-up fall speed so that the bounce below lifts it: 6.5 *
            // -0.7 = -4.55.
            vy = 6.5f;
            attacking = 0;
            vx *= r.firstContactVx;
            if (r.lightOnContact) *r.lightOnContact = 1;
        }
        if (r.restAtFirstContact) {
            // It lies flat at once.
            LieDown(q, angle == 0.0f ? 0.0f : (facing ? -kArmsPi / 2.0f : kArmsPi / 2.0f));
            return true;
        }
        bounces++;
        // The third contact ends the flight. Before that each contact keeps 40% of vx and 70% of
        // vy, and a strong rebound is damped once more: 12 becomes -8.4, then -7.56.
        if (bounces >= 3) {
            LieDown(q, !r.plainRest && UpsideDown(57.295826f) ? -3.14159f : 0.0f);
            return true;
        }
        vx *= 0.4f;
        vy *= -0.7f;
        if (vy < -8.0f) vy *= 0.9f;
    }
    x += q.vx;
    y += q.vy;
    z += q.vz;
    if (!falling) {
        if (r.spinLevel != 0.0f) Spin(r.spinLevel);
    } else {
        Spin(r.spinFalling);
        if (r.doubleFallSpin) Spin(r.spinFalling);
    }
    flightFrames++;
    return true;
}

// Takes the step already limited by walls and floor. The result tells WarpSequence whether to spin
// the weapon.
bool ArmsDataClass::WarpStep(const ArmsQuery& q)
{
    x += q.vx;
    y += q.vy;
    z += q.vz;
    return true;
}

void ArmsDataClass::AddWarpEffect(float px, float py, float pz, int16_t life, float scaleX, float scaleY,
                                  float speedX)
{
    ArmsEffect e;
    e.sheet = warpTexture;
    e.mirror = facing;
    e.blendMode = 1;
    e.life = life;
    e.fadeStart = static_cast<int16_t>(life + 1);
    e.x = px;
    e.y = py;
    e.z = pz;
    e.transform.angle = kArmsPi / 2.0f;
    e.transform.pivotX = 62.0f;
    e.transform.pivotY = 62.0f;
    e.transform.scaleX = scaleX;
    e.transform.scaleY = scaleY;
    e.scaleSpeedX = speedX;
    World().AddEffect(e);
}

// Timed by flightFrames: 0 to 3 fly forward, 4 to 153 wait out of sight, 154 choose a target, 154
// to 158 open the warp effect above it, from 159 drop through it. The drop has no gravity; after
// the floor contact warping is cleared and Move carries on with the normal bounces.
void ArmsDataClass::WarpSequence()
{
    ArmsWorld& w = World();
    if (flightFrames == 0 && launchPending == 1) {
        if (kind == 2) transform.angle = 0.0f;
        OnWarpStart();
        x += facing ? 20.0f : -20.0f;
        y -= 8.0f;
        launchPending = 0;
    }
    // Deflect and ReboundForward leave just this pair of values, so a weapon struck during the
    // warp goes over to normal falling. The waiting stretch also has attacking at 0, but falling
    // is not set there.
    if (attacking == 0 && falling == 1) {
        warping = 0;
        return;
    }
    int f = flightFrames;
    if (f == 4) {
        attacking = 0;
        // Only y changes. x and z stay where the weapon vanished and serve as the drop point when
        // there is no target.
        y = -1500.0f;
    }
    if (f == 154) {
        w.PlaySE(41);
        int count = 0;
        for (int i = 0; i < 4; i++) {
            ArmsBody b = w.GetBody(i);
            // This test must stay the same as the one in the loop below; the loop ends only
            // because two bodies passed it here.
            if (b.present && b.inPlay && b.y >= -150.0f) count++;
        }
        if (count < 2) {
            warpTarget = -1;
            warpPoint[0] = x;
            warpPoint[1] = -120.0f;
            warpPoint[2] = z;
        } else {
            // At least two bodies qualify, so one that is not the thrower is always found.
            for (;;) {
                int r = std::abs(GameRandom::Next() % 4);
                ArmsBody b = w.GetBody(r);
                if (b.present && b.inPlay && b.y >= -150.0f && r != owner) {
                    warpTarget = static_cast<int16_t>(r);
                    warpPoint[0] = b.x;
                    // The point is fixed now, 120 above the body, and does not follow it, so a
                    // body that moves before frame 159 can get out from under the drop.
                    warpPoint[1] = b.y - 120.0f;
                    warpPoint[2] = b.z;
                    break;
                }
            }
        }
        // The weapon itself is still at y = -1500 until frame 159, so the attacks posted in
        // between lie up there and not at the target.
        attacking = 1;
        if (kind == 2) angle = facing ? kArmsPi / 2.0f : -kArmsPi / 2.0f;
        OnWarpTarget();
    }
    if (f >= 154 && f <= 158) {
        // Each effect lives one frame, so a larger one is added every time: width 0.05 to 0.85 in
        // steps of 0.2, height 0.3, 0.6, 0.9 and then capped at 1.
        float sx = 0.05f + 0.2f * static_cast<float>(f - 154);
        float sy = 0.3f * static_cast<float>(f - 154 + 1);
        AddWarpEffect(warpPoint[0], warpPoint[1], warpPoint[2] + 1.0f, 1, sx > 1.0f ? 1.0f : sx,
                      sy > 1.0f ? 1.0f : sy, 0.0f);
    }
    if (f == 159) {
        x = warpPoint[0];
        y = warpPoint[1];
        z = warpPoint[2] + 0.1f;
        // The throwing speed turns into the drop speed: vx = -9 gives vy = 9. vx can serve because
        // the first frames moved by a fixed 11 and left it alone.
        vy = std::fabs(vx);
        vx = 0.0f;
        // The full-size effect closes sideways: 20 frames at -0.05 take its width from 1 to 0.
        AddWarpEffect(x, y, z + 1.0f, 20, 1.0f, 1.0f, -0.05f);
    }
    ArmsQuery q{x, y, z, 0, 0, 0, static_cast<float>(std::abs(bodyBox.left)), static_cast<float>(bodyBox.bottom), 1,
                0.0f};
    if (f < 4) {
        q.vx = facing ? 11.0f : -11.0f;
        q.vz = vz;
    } else if (f >= 159) {
        q.vx = vx;
        q.vy = vy;
        q.vz = vz;
    }
    // The result is not needed; what counts is the step in q, which the walls may have shortened.
    // While waiting, the step is zero.
    w.HitWalls(q);
    if (!w.MissesFloor(q)) {
        warping = 0;
        if (!falling) {
            falling = 1;
            vy = 6.5f;
            attacking = 0;
        }
        vx *= 0.4f;
        vy *= -0.7f;
        if (vy < -8.0f) vy *= 0.9f;
        OnWarpLand();
    }
    if (WarpStep(q) && kind != 2 && kind != 4) Spin(falling ? 10.0f : 30.0f);
    flightFrames++;
    subFrames++;
}

// The common attack, which subclasses adjust before posting. The box is mirrored with the facing:
// with left -10 and right 30 at x = 100 it covers 90 to 130, or 70 to 110 when facing is set. A
// poisoned weapon passes on the full 720, however little of its own timer is left.
ArmsAttack ArmsDataClass::BaseAttack() const
{
    ArmsAttack a;
    a.damage = damage;
    a.stun = static_cast<float>(8 - throwRating);
    a.ownerTeam = owner;
    a.ownerSub = owner2;
    a.facing = facing;
    a.attackId = attackId;
    a.strength = strength;
    a.objectFlag = 1;
    a.pushFromCentre = pushFromCentre;
    a.effectKind = 0;
    a.knockX = 1.0f;
    a.knockY = -3.0f;
    if (!facing) {
        a.x1 = x + static_cast<float>(bodyBox.left);
        a.x2 = x + static_cast<float>(bodyBox.right);
    } else {
        a.x1 = x - static_cast<float>(bodyBox.right);
        a.x2 = x - static_cast<float>(bodyBox.left);
    }
    a.y1 = y + static_cast<float>(bodyBox.top);
    a.y2 = y + static_cast<float>(bodyBox.bottom);
    a.z1 = z - 16.0f;
    a.z2 = z + 16.0f;
    if (statusTimer != 0) a.poisonTime = 720;
    return a;
}

// Keeps a whole-number copy of the box for TestAttacks. A MakeAttack that posts by another way
// leaves attackBoxValid at 0, and TestAttacks then does nothing.
void ArmsDataClass::PostOwnAttack(const ArmsAttack& a)
{
    World().PostAttack(a);
    attackBox.left = TruncToInt(a.x1);
    attackBox.top = TruncToInt(a.y1);
    attackBox.right = TruncToInt(a.x2);
    attackBox.bottom = TruncToInt(a.y2);
    attackBoxValid = 1;
}

void ArmsDataClass::MakeAttack() { PostOwnAttack(BaseAttack()); }

// The weapon changes sides and flies back level. The vertical speed is folded into the new
// direction: vx = -8 and vy = 3 become vx = 11 and vy = 0, while a rising weapon with vy = -3 gets
// only 5.
void ArmsDataClass::TakeOver(const ArmsAttackView& a, bool resetAngle)
{
    owner = a.ownerTeam;
    vx = -vx;
    facing = facing ? 0 : 1;
    if (facing) {
        vx += vy;
    } else {
        vx -= vy;
    }
    warping = 0;
    vy = 0.0f;
    transform.angle = 0.0f;
    if (resetAngle) angle = 0.0f;
}

// Knocks the weapon back and lets it drop, unable to hit. A level weapon leaves at speed 1, one
// with vertical speed at 2. The mark on the attack tells its side that it struck a weapon.
void ArmsDataClass::Deflect(ArmsAttackView& a)
{
    facing = facing ? 0 : 1;
    float speed = vy == 0.0f ? 1.0f : 2.0f;
    vx = facing ? speed : -speed;
    falling = 1;
    vy = -2.5f;
    attacking = 0;
    World().SetEffect(power >= 18 ? 1 : 0, x, y, z, facing, -1, 0, 0);
    a.deflected = 1;
}

void ArmsDataClass::TestAttacks(bool resetAngleOnTakeOver, uint8_t* lightOnDeflect)
{
    if (attackBoxValid != 1) return;
    // Returning false ends the walk. A take-over must end it, since the owner has changed; after a
    // deflection the walk goes on, so a later attack can still take the weapon over.
    World().ForEachAttackNear(attackBox, [&](ArmsAttackView& a) {
        if (a.ownerTeam == owner || !a.Overlaps(attackBox, z)) return true;
        if (a.takeOver) {
            TakeOver(a, resetAngleOnTakeOver);
            return false;
        }
        // A weapon of strength 2 shrugs off attacks of strength 0; every other weapon is deflected
        // by whatever overlaps it.
        if (strength != 2 || a.strength > 0) {
            Deflect(a);
            if (lightOnDeflect) *lightOnDeflect = 1;
        }
        return true;
    });
}

void ArmsDataClass::CheckAttacked() { TestAttacks(true, nullptr); }

// Like Deflect, but the facing stays, so the weapon drops on ahead and does not turn back.
void ArmsDataClass::ReboundForward()
{
    float speed = vy == 0.0f ? 1.0f : 2.0f;
    vx = facing ? speed : -speed;
    falling = 1;
    vy = -2.5f;
    attacking = 0;
}

void ArmsDataClass::CheckOwnHit()
{
    if (World().IsAttackActive(attackId)) ReboundForward();
}

void ArmsDataClass::Damage() {}

// Hook for a weapon's own behaviour, run after the attack has been posted; false ends the weapon
// in that Update.
bool ArmsDataClass::Behave() { return true; }

// Ends the poison altogether: effects, tint and the poison of new attacks all depend on this
// timer.
void ArmsDataClass::ResetTimer() { statusTimer = 0; }

void ArmsDataClass::DrawCell(ArmsCamera camera, uint32_t colour, int cell, float lift, float extraAngle)
{
    const ArmsCell* c = texture ? texture->Cell(cell) : nullptr;
    if (!c) return;
    uint32_t mode = facing ? 3 : 11;
    // Works on a copy, as centring the pivot on the cell would otherwise add up from draw to draw.
    ArmsTransform t = transform;
    t.pivotX += c->w * 0.5f;
    t.pivotY += c->h * 0.5f;
    t.angle += angle + extraAngle;
    ArmsSprite s;
    s.texture = texture;
    s.source = *c;
    DrawSprite(camera, lift, s, t, mode, colour);
}

void ArmsDataClass::Draw(ArmsCamera camera, uint32_t colour)
{
    if (hidden) return;
    const ArmsCell* c = texture ? texture->Cell(kind) : nullptr;
    // A weapon that can be picked up is drawn higher by a quarter of its cell plus 2: 10 for a
    // cell 32 high.
    float lift = (c && pickable == 1) ? c->h * 0.25f + 2.0f : 0.0f;
    DrawCell(camera, colour, kind, lift, 0.0f);
}

void ArmsDataClass::DrawFront(ArmsCamera, uint32_t) {}

// A pulse of 60 frames, strongest at the middle, that adds red and more blue. White counts as no
// tint and starts from black; another colour is mixed in at half strength. Timer 80 gives t = 20
// and p = 170, so from white red is 51, green 0 and blue 119. The alpha is always full, whatever
// the given colour had.
uint32_t ArmsDataClass::PoisonTint(uint32_t colour, int16_t timer)
{
    uint32_t c = colour == 0xFFFFFFFF ? 0 : colour;
    int t = timer % 60;
    float p = static_cast<float>(std::lround(static_cast<float>(t < 30 ? t : 60 - t) * 8.5f));
    float k = c != 0 ? 0.5f : 1.0f;
    uint32_t red = Cap255(std::lround((static_cast<float>(Channel(c, 16)) + 0.3f * p) * k));
    uint32_t green = Cap255(std::lround(static_cast<float>(Channel(c, 8)) * k));
    uint32_t blue = Cap255(std::lround((static_cast<float>(Channel(c, 0)) + 0.7f * p) * k));
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

uint32_t ArmsDataClass::TintForPoison(uint32_t colour, uint32_t& colourOp) const
{
    if (statusTimer == 0) {
        colourOp = 0;
        return colour;
    }
    colourOp = 7;
    return PoisonTint(colour, statusTimer);
}

// Both y and z move the sprite down the screen, while only z sets its depth. The colour operation
// is changed just for a poisoned weapon and put back to 4 afterwards, so that the sprites after it
// are not affected.
void ArmsDataClass::DrawSprite(ArmsCamera camera, float lift, const ArmsSprite& sprite,
                               const ArmsTransform& tr, uint32_t mode, uint32_t colour)
{
    uint32_t op = 0;
    colour = TintForPoison(colour, op);
    ArmsSprite s = sprite;
    s.colour = colour;
    s.screenX = x - camera[0] + 8.0f;
    s.screenY = y + z - camera[1] + 24.0f - lift;
    s.depth = z;
    s.transform = &tr;
    s.mode = mode;
    ArmsWorld& w = World();
    if (op != 0) w.SetColourOp(op);
    w.DrawSprite(s);
    if (op != 0) w.SetColourOp(4);
}

// Looks up to 1000 downwards at the centre and then 6 to each side, so a weapon just over an edge
// keeps its shadow. The probes share q, so each starts from the step the one before left. The fall
// is measured from y - 1, one more than the real distance.
bool ArmsDataClass::ShadowGround(float& fall) const
{
    ArmsWorld& w = World();
    ArmsQuery q{x, y - 1.0f, z, 0.0f, 1000.0f, 0.0f, 0.0f, 0.0f, 1, 0.0f};
    bool found = w.LandOnTriangle(q, nullptr);
    q.x = x + 6.0f;
    if (!w.MissesFloor(q)) found = true;
    q.x = x - 6.0f;
    if (!w.MissesFloor(q)) found = true;
    fall = q.vy;
    return found;
}

void ArmsDataClass::DrawCellShadow(ArmsCamera camera, uint32_t colour, const ArmsTexture* tex, int cell,
                                   bool onGroundLine)
{
    const ArmsCell* c = tex ? tex->Cell(cell) : nullptr;
    float d = 0.0f;
    if (!c || !ShadowGround(d)) return;
    ArmsTransform t = transform;
    t.scaleX *= 0.9f;
    t.scaleY *= 0.35f;
    t.order = 1;
    t.pivotX += c->w * 0.5f;
    t.pivotY += c->h * 0.5f;
    t.angle += angle;
    int alpha = colour == 0xFFFFFFFF ? 200 : static_cast<int>(Channel(colour, 24));
    // The shadow weakens with height: with d = 61 and no tint, 200 - 60 leaves 140. Far enough up
    // it is held at 0.
    alpha -= TruncToInt(std::fabs(d - 1.0f));
    if (alpha < 0) alpha = 0;
    ArmsSprite s;
    s.texture = tex;
    s.source = *c;
    s.colour = static_cast<uint32_t>(alpha) << 24;
    s.screenX = x - camera[0] + 8.0f;
    s.screenY = onGroundLine ? z - camera[1] + 24.0f : y + d + z - camera[1] + 24.0f;
    s.depth = onGroundLine ? 1.0f : z;
    s.transform = &t;
    s.mode = facing ? 5 : 13;
    if (!onGroundLine) {
        // Sends the body box down the same 1000; if it meets a type 10 box, the shadow is drawn 32
        // higher.
        ArmsQuery box{x, y, z, vx, 1000.0f, vz, static_cast<float>(std::abs(bodyBox.left)),
                      static_cast<float>(bodyBox.bottom), 1, 0.0f};
        if (World().HitType10Box(box)) s.screenY -= 32.0f;
    }
    ArmsWorld& w = World();
    w.SetTexFilter(2);
    w.DrawSprite(s);
    w.SetTexFilter(1);
}

void ArmsDataClass::DrawShadow(ArmsCamera camera, uint32_t colour)
{
    if (hidden) return;
    DrawCellShadow(camera, colour, texture, kind, false);
}
