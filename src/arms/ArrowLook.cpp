// The arrow and rockets' trail and explosion effects.
#include "arms/ArrowLook.h"

#include "platform/GameRandom.h"

namespace {

// Spin per frame of the rings (32 degrees) and of the flash (18 degrees), in radians.
constexpr float kRingSpin = 0.5585049f;
constexpr float kFlashSpin = 0.314159f;

// Mirrors the spin with the facing, so a ring turns the opposite way when the object flies the
// other way.
float Turn(const BulletArmsClass& o) { return o.facing == 1 ? -1.0f : 1.0f; }

}  // namespace

ArmsEffect ArrowLook::Spinner(const BulletArmsClass& o, float dx, float spin, float growX, float growY, int16_t life,
                              int16_t fadeStart) const
{
    ArmsEffect g = o.SheetEffect(o.x + dx, o.y - 17.0f, o.z + 17.0f);
    g.animation = ringAnim;
    g.mirror = o.facing == 1 ? 1 : 0;
    g.spin = Turn(o) * spin;
    // The size comes only from the growth speeds, and no maximum is set, so a growth of 0.1 is
    // still widening when the effect's life runs out.
    g.transform.scaleX = 0.0f;
    g.transform.scaleY = 0.0f;
    g.scaleSpeedX = growX;
    g.scaleSpeedY = growY;
    g.life = life;
    g.fadeStart = fadeStart;
    // Rotating first keeps the stretch axes fixed: with unequal growX and growY the picture turns
    // inside a steady ellipse, whereas scaling first would make the ellipse itself tumble.
    g.transform.order = 1;
    g.transform.pivotX = 62.0f;
    g.transform.pivotY = 62.0f;
    g.blendMode = ringBlend;
    g.colour = ringColour;
    g.fadeLevel = ringFade;
    return g;
}

bool ArrowLook::Fly(BulletArmsClass& o, float radius)
{
    if (o.finished != 0) return false;
    ArmsWorld& w = ArmsWorld::Get();
    ArmsQuery q{o.x, o.y, o.z, o.vx, o.vy, o.vz, radius, static_cast<float>(o.bodyBox.bottom), 1, 0.0f};
    // HitWalls cuts the velocity inside q, so comparing q.vx with the object's own vx tells
    // whether the wall stopped the x movement. A contact that leaves vx alone does not spend the
    // object.
    if (o.vx != 0.0f && w.HitWalls(q) && q.vx != o.vx) o.finished = 1;
    // The floor tests work on the velocity the wall test may already have cut, so they must follow
    // it. The triangle test runs only when no box floor was met.
    if (!w.MissesFloor(q) || w.LandOnTriangle(q, nullptr)) o.finished = 1;
    // The move is made even on the contact frame, which leaves the object at the contact point for
    // the explosion. Its own vx, vy and vz stay uncut, and the next call returns before moving.
    o.x += q.vx;
    o.y += q.vy;
    o.z += q.vz;
    return o.finished == 0;
}

void ArrowLook::Trail(const BulletArmsClass& o) const
{
    ArmsWorld& w = ArmsWorld::Get();
    uint8_t mirror = o.facing == 1 ? 1 : 0;
    ArmsEffect s = o.SheetEffect(o.x, o.y + streakDy, o.z + streakDz);
    s.animation = streakAnim;
    s.mirror = mirror;
    s.life = 2;
    s.fadeStart = 0;
    s.transform.angle = streakTurns ? o.transform.angle : 0.0f;
    s.transform.scaleX = 0.5f;
    int r = GameRandom::Next() % 5;
    // A draw of 0 to 4 gives a height scale of 0.5 to 1.3 in steps of 0.2, so the streak flickers.
    s.transform.scaleY = static_cast<float>(r) * 0.2f + 0.5f;
    s.transform.pivotX = 126.0f;
    s.transform.pivotY = 94.0f;
    s.colour = 0xFF404040;
    s.fadeLevel = 64;
    w.AddEffect(s);
    if (o.flightFrames % 4 != 1) return;
    w.AddEffect(Spinner(o, 0.0f, kRingSpin, ringGrowX, ringGrowY, 8, 0));
}

void ArrowLook::Explode(const BulletArmsClass& o) const
{
    ArmsWorld& w = ArmsWorld::Get();
    uint8_t mirror = o.facing == 1 ? 1 : 0;
    float d = o.facing == 1 ? ahead : -ahead;
    w.AddEffect(Spinner(o, d, kFlashSpin, flashGrowX, flashGrowY, 30, 15));
    // One flame is shifted to each side, one below and one above, as y grows downward.
    static constexpr float kShiftX[4] = {24.0f, -24.0f, 0.0f, 0.0f};
    static constexpr float kShiftY[4] = {0.0f, 0.0f, 24.0f, -24.0f};
    for (int i = 0; i < 4; ++i) {
        int rx = GameRandom::Next() % 48;
        // Draws of 0 to 47 scatter a flame from x + 24 to x - 23, and from y - 41 to y + 6, before
        // its fixed shift. Each draw has its own statement because the order of random calls
        // decides which value goes where.
        float px = o.x + 24.0f - static_cast<float>(rx);
        int ry = GameRandom::Next() % 48;
        float py = o.y - 41.0f + static_cast<float>(ry);
        ArmsEffect e = o.SheetEffect(px + kShiftX[i] + d, py + kShiftY[i], o.z + 17.0f);
        e.animation = flameAnim;
        e.life = 34;
        e.fadeStart = 20;
        int delay = GameRandom::Next() % 30;
        e.delay = static_cast<int16_t>(delay);
        e.transform.scaleX = 0.1f;
        e.transform.scaleY = 0.1f;
        e.scaleSpeedX = 0.1f;
        e.scaleSpeedY = 0.1f;
        // Growing from 0.1 by 0.1 a step, a flame reaches this bound after seven steps and then
        // holds its size.
        e.scaleMaxX = 0.8f;
        e.scaleMaxY = 0.8f;
        e.transform.pivotX = 15.0f;
        e.transform.pivotY = 15.0f;
        e.mirror = mirror;
        e.blendMode = flameBlend;
        e.colour = flameColour;
        e.fadeLevel = flameFade;
        w.AddEffect(e);
    }
    for (int i = 0; i < 16; ++i) {
        ArmsEffect p = o.SheetEffect(o.x + d, o.y - 17.0f, o.z + 17.0f);
        p.mirror = mirror;
        int rvx = GameRandom::Next() % 100;
        p.vx = static_cast<float>(rvx) * 0.01f - 0.5f;
        int rvy = GameRandom::Next() % 100;
        p.vy = static_cast<float>(rvy) * 0.01f - 0.5f;
        p.animation = puffAnim;
        int r = GameRandom::Next() % 30;
        // Life and fade start share one draw so that they stay 20 apart: r = 0 gives 50 and 30, r
        // = 29 gives 79 and 59.
        p.life = static_cast<int16_t>(r + 50);
        p.fadeStart = static_cast<int16_t>(r + 30);
        p.transform.scaleX = 0.2f;
        p.transform.scaleY = 0.2f;
        p.scaleSpeedX = 0.005f;
        p.scaleSpeedY = 0.005f;
        p.blendMode = puffBlend;
        p.colour = puffColour;
        p.fadeLevel = puffFade;
        p.transform.order = 1;
        p.transform.pivotX = 62.0f;
        p.transform.pivotY = 62.0f;
        int spin = GameRandom::Next() & 15;
        // The masked draw of 0 to 15 gives 8 down to -7 degrees per frame, so puffs turn either
        // way and a draw of 8 does not turn at all.
        p.spin = static_cast<float>(8 - spin) * kArmsDegree;
        w.AddEffect(p);
    }
}
