// The light ray: slowing, dimming flight through the stage and its attack while it is fast.
#include "arms/GemrayBullet.h"

#include <cmath>

// Sets up a ray whose horizontal speed governs its life: Move cuts vx, then derives removal and
// grey level from it, and MakeAttack tests it too. A ray launched at 7 is removed on its 53rd
// Move.
GemrayBullet::GemrayBullet()
{
    kind = kProjectileKind;
    moving = 1;
    attacking = 1;
    specialThrow = 1;
    animation = 0;
    bodyBox = {-23, -23, 23, 23};
    transform.pivotX = 44.0f;
    transform.pivotY = 44.0f;
    transform.scaleX = 0.75f;
    transform.scaleY = 0.75f;
    colour = 0xFF808080u;
}

uint32_t GemrayBullet::Brightness(float speed)
{
    float s = std::fabs(speed);
    if (s >= kFullBrightFrom) return 128;
    // Speed 3.5 gives 64, half of full brightness.
    return static_cast<uint32_t>(s / kFullBrightFrom * 128.0f);
}

bool GemrayBullet::Move()
{
    vx *= kSlowDown;
    if (std::fabs(vx) < kGoneBelow) return false;
    uint32_t b = Brightness(vx);
    colour = 0xFF000000u | b << 16 | b << 8 | b;
    x += vx;
    y += vy;
    z += vz;
    flightFrames++;
    return true;
}

void GemrayBullet::MakeAttack()
{
    if (std::fabs(vx) > kHitsAbove) ArmsDataClass::MakeAttack();
}
