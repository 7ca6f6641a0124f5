// The fire ball: its trail, the flight that ends on the stage or a body, the burst and its flames.
#include "arms/FlameBallArmsClass.h"

#include "platform/GameRandom.h"

namespace {

// The ball's spin, 11 degrees a frame.
constexpr float kSpin = 0.19198607f;

}  // namespace

// Flies a spinning ball that drops flame effects behind it until it meets the stage or a body.
// CheckOwnHit doesn't burst the ball itself: it sets finished, and the following Move turns that
// into a burst and ends the ball. Stage contacts burst inside Move at once. Every ending goes
// through Burst, which adds one swelling flash, calls Split for the flames and plays the sound.
void FlameBallArmsClass::Animate()
{
    ArmsEffect e = SheetEffect(x, y, z);
    e.animation = 8;
    e.mirror = facing == 1 ? 1 : 0;
    e.vy = -2.0f;
    e.life = 16;
    e.fadeStart = 6;
    e.transform.pivotX = 30.0f;
    e.transform.pivotY = 30.0f;
    int a = GameRandom::Next() % 360;
    e.transform.angle = static_cast<float>(a) * kArmsDegree;
    e.colour = 0xFF808080;
    e.fadeLevel = 128;
    World().AddEffect(e);
}

void FlameBallArmsClass::Split(int mode)
{
    ArmsWorld& w = World();
    for (int i = 0; i < 21; ++i) {
        int rvx = GameRandom::Next() % 200;
        float fvx = static_cast<float>(rvx) * 0.01f - 1.0f;
        int rvy = GameRandom::Next() % 250;
        float fvy = -0.5f - static_cast<float>(rvy) * 0.01f;
        // A barred direction is flattened to zero rather than mirrored, so those flames go
        // straight up: with kNoLeftward, -0.7 becomes 0 and 0.7 stays.
        if (mode == kNoLeftward && fvx < 0.0f) fvx = 0.0f;
        if (mode == kNoRightward && fvx > 0.0f) fvx = 0.0f;
        int rx = GameRandom::Next() % 8000;
        int rz = GameRandom::Next() % 1600;
        int r = GameRandom::Next() % 14;
        GameRandom::Next();  // drawn and not used
        ArmsEffect e = SheetEffect(x + static_cast<float>(rx) * 0.01f - 40.0f, y + 4.0f,
                                   z + 4.0f + static_cast<float>(rz) * 0.01f);
        // The same r stretches fade-in, fade start and life, which leaves ten frames of fade-out:
        // r = 13 gives a fade-in of 13, a fade start of 19 and a life of 29.
        e.life = static_cast<int16_t>(16 + r);
        e.fadeStart = static_cast<int16_t>(6 + r);
        e.fadeIn = static_cast<uint16_t>(r);
        e.animation = 8;
        e.mirror = facing == 1 ? 1 : 0;
        e.vx = fvx;
        e.vy = fvy;
        e.transform.pivotX = 30.0f;
        e.transform.pivotY = 30.0f;
        e.transform.angle = transform.angle;
        e.colour = 0xFF808080;
        e.fadeLevel = 128;
        e.fadeInLevel = 128;
        w.AddEffect(e);
    }
}

void FlameBallArmsClass::Burst(float splashY, float growX, float growY, int mode)
{
    ArmsEffect e = SheetEffect(x, splashY, z);
    e.animation = 7;
    e.mirror = facing == 1 ? 1 : 0;
    e.life = 10;
    e.fadeStart = 1;
    e.transform.scaleX = 0.2f;
    e.transform.scaleY = 0.2f;
    e.scaleSpeedX = growX;
    e.scaleSpeedY = growY;
    World().AddEffect(e);
    Split(mode);
    World().PlaySE(42);
}

bool FlameBallArmsClass::Move()
{
    if (finished == 1) {
        Burst(y, 0.12f, 0.12f, kBothWays);
        return false;
    }
    ArmsWorld& w = World();
    ArmsQuery q{x, y, z, vx, vy, vz, static_cast<float>(bodyBox.right), static_cast<float>(bodyBox.bottom), 1, 20.0f};
    // A query speed that differs from vx means the wall cut the step short. A ball with no
    // sideways speed skips the wall test.
    if (vx != 0.0f && w.HitWalls(q) && q.vx != vx) {
        Burst(y, 0.12f, 0.12f, vx > 0.0f ? kNoRightward : kNoLeftward);
        return false;
    }
    if (w.MissesFloor(q) && !w.LandOnTriangle(q, nullptr)) {
        x += q.vx;
        y += q.vy;
        z += q.vz;
        transform.angle += facing == 1 ? kSpin : -kSpin;
        flightFrames++;
        return true;
    }
    // The floor splash starts 20 lower than the ball and grows five times faster in width than in
    // height, so it spreads flat.
    Burst(y + 20.0f, 0.15f, 0.03f, kBothWays);
    return false;
}

void FlameBallArmsClass::CheckOwnHit()
{
    // Hits are ignored while the ball is still moving upwards.
    if (vy < 0.0f) return;
    uint16_t hit[3];
    FirstRecordHits(hit);
    if (hit[0] != 0xFFFF || hit[1] != 0xFFFF || hit[2] != 0xFFFF) finished = 1;
}
