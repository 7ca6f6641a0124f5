// The rockets: exhaust, straight flight to the stage or off its top, explosion, and their attack.
#include "arms/SoyuzL1ArmsClass.h"

#include <cstdlib>

#include "arms/ArrowLook.h"

namespace {

// Flies a rocket and gives it the effects of ArrowLook. Look builds one set of values, which
// Animate uses for the trail and Move for the explosion. MakeAttack chooses the knock by the
// direction of flight.
ArrowLook Look()
{
    ArrowLook l;
    l.streakAnim = 2;
    l.streakDy = 2.0f;
    l.streakDz = -2.0f;
    l.streakTurns = true;
    l.ringAnim = 4;
    l.ringGrowX = 0.1f;
    l.ringGrowY = 0.03f;
    l.flashGrowX = 0.05f;
    l.flashGrowY = 0.015f;
    l.ringBlend = 4;
    l.ringColour = 0xFAFAFAFA;
    l.ringFade = 250;
    l.flameAnim = 6;
    l.flameBlend = 4;
    l.flameColour = 0xDCDCDCDC;
    l.flameFade = 220;
    l.puffAnim = 8;
    l.puffBlend = 4;
    l.puffColour = 0x20202020;
    l.puffFade = 32;
    l.ahead = 0.0f;
    return l;
}

}  // namespace

void SoyuzL1ArmsClass::Animate()
{
    Look().Trail(*this);
    BulletArmsClass::Animate();
}

bool SoyuzL1ArmsClass::Move()
{
    // Smaller y is higher, so a rocket past the top ends here and skips the explosion below.
    if (y < kTop) return false;
    // The left edge of the body box, taken without its sign, is the width given to Fly: an edge of
    // -8 gives 8. A false result means the flight is over.
    if (ArrowLook::Fly(*this, static_cast<float>(std::abs(bodyBox.left)))) {
        flightFrames++;
        return true;
    }
    Look().Explode(*this);
    return false;
}

void SoyuzL1ArmsClass::MakeAttack()
{
    // The attack is held back until Move has brought the frame count to 3.
    if (flightFrames < 3) return;
    ArmsAttack a = BaseAttack();
    a.launch = 1;
    a.blowKind = 3;
    a.z1 = z - 14.0f;
    a.z2 = z + 14.0f;
    a.poisonTime = 0;
    a.effectKind = 1;
    a.knockX = 2.7f;
    a.knockY = -3.4f;
    // y grows downward, so a positive vy is a descent. This block must follow the assignments
    // above, since it replaces their blowKind and knock values.
    if (vy > 0.0f) {
        // The falling rocket knocks its victims down onto the floor with a bounce.
        a.blowKind = 1;
        a.knockX = 1.0f;
        a.knockY = 10.0f;
        a.bounceSpeed = -5.0f;
    }
    PostOwnAttack(a);
}

void SoyuzL1ArmsClass::DrawFront(ArmsCamera camera, uint32_t)
{
    if (effectSet && frontLayer == 1)
        DrawSheetFrame(camera, x, 4, static_cast<uint32_t>(drawMode) + (facing == 1 ? 8u : 0u));
}
