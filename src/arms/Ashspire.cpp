// The burning rock: smoke trail, rise and burst, falling fragments, embers, its attack and its shadow.
#include "arms/Ashspire.h"

#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "platform/GameRandom.h"
#include "world/TruncToInt.h"

namespace {

constexpr float kTurnPerFrame = 0.41887867f;  // 24 degrees
constexpr float kFragmentGravity = 0.12f;

}  // namespace

// Sets up the whole rock; Burst builds its fragments through this constructor too and then
// replaces the box, scale and damage. Speed, owner, sheet and attack id are left to whoever
// creates the rock.
Ashspire::Ashspire()
{
    kind = kProjectileKind;
    strength = 2;
    animation = 4;
    bodyBox = {-18, -18, 18, 18};
    transform.pivotX = 46.0f;
    transform.pivotY = 46.0f;
}

void Ashspire::Animate()
{
    // Smoke is added on even flight counts only, which halves the number of effects.
    if (flightFrames % 2 != 0) return;
    ArmsEffect e = SheetEffect(x, y, z);
    e.animation = 0;
    e.mirror = facing == 1 ? 1 : 0;
    e.life = 36;
    e.fadeStart = 20;
    e.fadeIn = 4;
    e.fadeInLevel = 128;
    e.fadeLevel = 128;
    e.colour = 0xFF808080u;
    if (fragment == 0) {
        int rx = GameRandom::Next() % 20;
        // Draws of 0 to 19 give a sideways drift from 1.0 to -0.9; the vertical drift of 0 to -0.9
        // is upward.
        e.vx = 1.0f - static_cast<float>(rx) * 0.1f;
        int ry = GameRandom::Next() % 10;
        e.vy = static_cast<float>(ry) * -0.1f;
        e.transform.scaleX = 1.0f;
        e.transform.scaleY = 1.0f;
        // Shrinking from 1.0 by 0.05 reaches nothing after 20 steps, the same count as fadeStart.
        // The fragment branch halves both numbers and so keeps that timing.
        e.scaleSpeedX = -0.05f;
        e.scaleSpeedY = -0.05f;
    } else {
        int rx = GameRandom::Next() % 10;
        e.vx = 0.5f - static_cast<float>(rx) * 0.1f;
        int ry = GameRandom::Next() % 10;
        e.vy = static_cast<float>(ry) * -0.1f;
        e.transform.scaleX = 0.5f;
        e.transform.scaleY = 0.5f;
        e.scaleSpeedX = -0.025f;
        e.scaleSpeedY = -0.025f;
    }
    World().AddEffect(e);
}

void Ashspire::Embers()
{
    ArmsWorld& w = World();
    for (int k = 0; k < 4; ++k) {
        ArmsEffect e = SheetEffect(x, y, z);
        e.animation = 1;
        e.mirror = facing == 1 ? 1 : 0;
        int rx = GameRandom::Next() % 60;
        // The four embers spread sideways between 3.0 and -2.9 and leave upward at 0.5 to 1.4.
        e.vx = 3.0f - static_cast<float>(rx) * 0.1f;
        int ry = GameRandom::Next() % 10;
        e.vy = -0.5f - static_cast<float>(ry) * 0.1f;
        e.life = 34;
        e.fadeStart = 10;
        e.transform.scaleX = 0.0f;
        e.transform.scaleY = 0.0f;
        e.scaleSpeedX = 0.055f;
        e.scaleSpeedY = 0.055f;
        e.colour = 0xFF808080u;
        e.fadeInLevel = 128;
        e.fadeLevel = 128;
        w.AddEffect(e);
    }
    w.PlaySE(42);
}

void Ashspire::Burst()
{
    ArmsWorld& w = World();
    for (int n = 0; n < kFragments; ++n) {
        // Twelve fragments at 30 degree steps fill a circle. The z speed is 0.28 of the x speed,
        // which flattens it into an ellipse: n = 0 flies along x at 2.6, n = 3 goes almost purely
        // in depth at 0.728.
        float k = static_cast<float>(n * 30) * kArmsDegree;
        auto f = std::make_unique<Ashspire>();
        f->damage = 7.0f;
        f->bodyBox = {-8, -8, 8, 8};
        f->kind = kProjectileKind;
        f->strength = 2;
        // Each fragment needs an id of its own, because CheckOwnHit finds its record by id; with a
        // shared id one fragment's hit would end the others.
        f->attackId = w.NextAttackId();
        f->vx = std::cos(k) * 2.6f;
        f->vy = -1.0f;
        f->vz = std::sin(k) * 0.728f;
        f->attacking = 1;
        f->moving = 1;
        // Without this mark a fragment would get no gravity and would itself burst on reaching
        // kBurstFrame.
        f->fragment = 1;
        f->animation = 4;
        f->facing = facing;
        f->x = x;
        f->y = y;
        f->z = z;
        f->owner = owner;
        f->owner2 = owner2;
        f->effectSet = effectSet;
        int ra = GameRandom::Next() % 360;
        f->transform.angle = static_cast<float>(ra) * kArmsDegree;
        f->transform.pivotX = 46.0f;
        f->transform.pivotY = 46.0f;
        f->transform.scaleX = 0.25f;
        f->transform.scaleY = 0.25f;
        ArmsList::GetInstance()->Add(std::move(f));
    }
    w.PlaySE(42);
}

bool Ashspire::Move()
{
    // A landing or hit only sets finished, and the embers come on the following Move, which also
    // ends the rock. Testing this first means a rock already spent on its burst frame ends in
    // embers instead of bursting.
    if (finished == 1) {
        Embers();
        return false;
    }
    if (flightFrames == kBurstFrame && fragment == 0) {
        Burst();
        return false;
    }
    // Gravity is added before the probe so that the stage tests see this frame's speed. A fragment
    // starting at -1.0 is still rising at -0.04 on its eighth move and falls at 0.08 on its ninth;
    // the whole rock keeps its vertical speed.
    if (fragment == 1) vy += kFragmentGravity;
    ArmsWorld& w = World();
    ArmsQuery q{x, y, z, vx, vy, vz, static_cast<float>(bodyBox.right), static_cast<float>(bodyBox.bottom), 1, 0.0f};
    // The result is ignored on purpose of the flow below: a wall merely shortens the movement in
    // q, and only a floor finishes the rock.
    if (vx != 0.0f) w.HitWalls(q);
    if (!w.MissesFloor(q) || w.LandOnTriangle(q, nullptr)) finished = 1;
    x += q.vx;
    y += q.vy;
    z += q.vz;
    // A rock this far below ground level is dropped at once, without embers.
    if (y >= 200.0f) return false;
    flightFrames++;
    transform.angle = static_cast<float>(flightFrames) * kTurnPerFrame;
    return true;
}

void Ashspire::MakeAttack()
{
    ArmsAttack a = BaseAttack();  // damage, stun, owner, facing, id, strength and the box by facing
    a.pushFromCentre = 0;
    a.poisonTime = 0;
    // The whole rock reaches 8 either way in depth and sets launch; a fragment reaches 16 and
    // knocks back harder, though its box is smaller.
    if (fragment == 0) {
        a.launch = 1;
        a.z1 = z - 8.0f;
        a.z2 = z + 8.0f;
        a.effectKind = 0;
        a.knockX = 1.6f;
        a.knockY = -2.7f;
    } else {
        a.launch = 0;
        a.z1 = z - 16.0f;
        a.z2 = z + 16.0f;
        a.effectKind = 1;
        a.knockX = 2.2f;
        a.knockY = -4.0f;
    }
    PostOwnAttack(a);
}

void Ashspire::CheckOwnHit()
{
    // Hits count only while falling, so a rising rock passes through bodies and keeps going to its
    // burst.
    if (!(vy > 0.0f)) return;
    uint16_t hits[3];
    if (!FirstRecordHits(hits)) return;
    if (hits[0] != 0xFFFF || hits[1] != 0xFFFF || hits[2] != 0xFFFF) finished = 1;
}

void Ashspire::DrawShadow(ArmsCamera camera, uint32_t colour)
{
    if (hidden == 1 || !effectSet) return;
    ArmsWorld& w = World();
    ArmsCell cell;
    float d = 0.0f;
    if (!w.SheetCell(effectSet, 0, cell) || !ShadowGround(d)) return;
    ArmsTransform t = transform;
    t.scaleX *= 0.9f;
    t.scaleY *= 0.35f;
    t.pivotX += cell.w * 0.5f;
    t.pivotY += cell.h * 0.5f;
    t.angle = 0.0f;
    t.order = 1;
    int a = colour == 0xFFFFFFFFu ? 255 : static_cast<int>(colour >> 24);
    // The shadow fades by one level per unit of height: at y = -100, 255 becomes 155. The clamp
    // matters because a negative value would wrap in the unsigned cast below.
    a -= TruncToInt(std::fabs(y));
    if (a < 0) a = 0;
    ArmsSprite s;
    s.sheet = effectSet;
    s.source = cell;
    // The multiplication copies the level into all four colour bytes, 155 (0x9B) giving
    // 0x9B9B9B9B; it works because the level never exceeds 255.
    s.colour = static_cast<uint32_t>(a) * 0x01010101u;
    s.screenX = x - camera[0] + 8.0f;
    // Leaving y out keeps the shadow on the ground line while the rock rises.
    s.screenY = z - camera[1] + 24.0f;
    s.depth = 1.0f;
    s.transform = &t;
    s.mode = facing == 1 ? 13 : 5;
    w.SetBlendMode(4);
    w.SetTexFilter(2);
    w.DrawSprite(s);
    w.SetTexFilter(1);
    w.SetBlendMode(1);
}
