// The level arrow: trail, flight to the stage or a hit, explosion, its attack, take-over and destruction.
#include "arms/ValiantBArmsClass.h"

#include "arms/ArrowLook.h"

namespace {

// Flies an arrow using ArrowLook for its trail, movement and explosion, with Look supplying the
// same values to Animate and Move. MakeAttack posts its attack, CheckOwnHit reads back the bodies
// hit, and CheckAttacked searches for attacks over attackBox. The last two do not remove the arrow
// themselves but set finished.
ArrowLook Look()
{
    ArrowLook l;
    l.streakAnim = 0;
    l.streakDy = -2.0f;
    l.streakDz = 2.0f;
    l.ringAnim = 3;
    l.ringGrowX = 0.03f;
    l.ringGrowY = 0.1f;
    l.flashGrowX = 0.015f;
    l.flashGrowY = 0.05f;
    l.flameAnim = 5;
    l.puffAnim = 7;
    l.ahead = 34.0f;
    return l;
}

}  // namespace

void ValiantBArmsClass::Animate()
{
    Look().Trail(*this);
    BulletArmsClass::Animate();
}

bool ValiantBArmsClass::Move()
{
    if (ArrowLook::Fly(*this, 12.0f)) {
        transform.angle = 0.0f;
        angle = 0.0f;
        // A level arrow has vy = 0 and keeps angle 0; the test also prevents a division by zero.
        if (vy != 0.0f && vx != 0.0f) transform.angle = -vx / vy;
        flightFrames++;
        return true;
    }
    Look().Explode(*this);
    return false;
}

void ValiantBArmsClass::MakeAttack()
{
    ArmsAttack a = BaseAttack();
    a.launch = 1;
    a.blowKind = 3;
    a.boostVictim = 1;
    a.z1 = z - 14.0f;
    a.z2 = z + 14.0f;
    a.poisonTime = 0;
    a.effectKind = 0;
    a.knockX = 2.7f;
    a.knockY = -3.4f;
    PostOwnAttack(a);
}

void ValiantBArmsClass::CheckOwnHit()
{
    uint16_t hit[3];
    FirstRecordHits(hit);
    // One filled slot among the three is enough to spend the arrow; 0xFFFF is an empty one.
    if (hit[0] != 0xFFFF || hit[1] != 0xFFFF || hit[2] != 0xFFFF) finished = 1;
}

void ValiantBArmsClass::CheckAttacked()
{
    // Without a valid box there is nothing to compare attacks with.
    if (attackBoxValid != 1) return;
    World().ForEachAttackNear(attackBox, [&](ArmsAttackView& a) {
        if (a.ownerTeam == owner || !a.Overlaps(attackBox, z)) return true;
        // Tested before strength, so a strong attack that can take over captures the arrow instead
        // of destroying it, and the search stops.
        if (a.takeOver) {
            TakeOver(a, true);
            return false;
        }
        // Strength 0 or 1 leaves the arrow alone. After a stronger attack the search goes on, so
        // further ones are marked deflected too.
        if (a.strength > 1) {
            finished = 1;
            World().SetEffect(power >= 18 ? 1 : 0, x, y, z, facing, -1, 0, 0);
            a.deflected = 1;
        }
        return true;
    });
}

void ValiantBArmsClass::DrawFront(ArmsCamera camera, uint32_t)
{
    if (effectSet && frontLayer == 1)
        DrawSheetFrame(camera, x, 2, static_cast<uint32_t>(drawMode) + (facing == 1 ? 8u : 0u));
}
