// The star: fading, the forward curve with its spin, the burst, its attack, gauge items and deflection.
#include "arms/HelwyStarBulletClass.h"

// Flies a star that ends by fading out or by bursting. CheckOwnHit, CheckAttacked and the stage
// tests only set burst or fadeCount; Move acts on them at its start, so a burst shows one Move
// after its cause. A running fade is handled before the burst and switches the attack off.
uint16_t HelwyStarBulletClass::FadeFrame(uint16_t c)
{
    static constexpr uint16_t kFrames[4] = {17, 21, 27, 35};
    return kFrames[c < 4 ? c : 3];
}

bool HelwyStarBulletClass::Burst()
{
    // Screen height follows y + z, so these opposite shifts leave the picture in place while
    // giving it a depth nearer the front.
    z += 16.0f;
    y -= 16.0f;
    for (int i = 0; i < 2; ++i) {
        ArmsEffect e = SheetEffect(x, y, z);
        e.animation = 0;
        e.mirror = facing == 1 ? 1 : 0;
        e.life = 6;
        e.fadeStart = 0;
        e.transform.scaleX = transform.scaleX;
        e.transform.scaleY = transform.scaleY;
        e.transform.angle = transform.angle;
        e.transform.pivotX = transform.pivotX;
        e.transform.pivotY = transform.pivotY;
        e.scaleSpeedX = i == 0 ? 0.12f : 0.06f;
        e.scaleSpeedY = e.scaleSpeedX;
        World().AddEffect(e);
    }
    return false;
}

bool HelwyStarBulletClass::Move()
{
    static constexpr uint32_t kFadeAlpha[4] = {128, 96, 64, 32};
    if (fadeCount != 0) {
        // Counts 1 to 4 show alpha 128, 96, 64 and 32. Count 5 removes the star, which also keeps
        // the table index in range.
        if (fadeCount >= kFadeSteps) return false;
        colour = kFadeAlpha[fadeCount - 1] << 24 | 0x00FFFFFFu;
        attacking = 0;
        fadeCount++;
    }
    if (burst == 1) return Burst();
    // A star already fading (deflected) keeps its fade going rather than starting it again.
    if (fadeCount == 0 && flightFrames == FadeFrame(charge)) fadeCount = 1;
    if (facing == 1) {
        vx += 0.6f;
        if (spin >= -14) spin--;
    } else {
        vx -= 0.6f;
        if (spin < 15) spin++;
    }
    vy *= 0.9f;
    ArmsWorld& w = World();
    ArmsQuery q{x, y, z, vx, vy, vz, static_cast<float>(bodyBox.right), static_cast<float>(bodyBox.bottom), 1, 0.0f};
    // Walls are ignored for the first ten flight frames and during a fade; the floor test below
    // has no such exception.
    if (w.HitWalls(q) && q.vx != vx && flightFrames >= 10 && fadeCount == 0) burst = 1;
    if (!w.MissesFloor(q) || w.LandOnTriangle(q, nullptr)) burst = 1;
    x += q.vx;
    y += q.vy;
    z += q.vz;
    flightFrames++;
    transform.angle += static_cast<float>(spin) * kArmsDegree;
    return true;
}

void HelwyStarBulletClass::MakeAttack()
{
    ArmsAttack a = BaseAttack();
    a.launch = 1;
    a.blowKind = 3;
    a.pushFromCentre = 0;
    a.knockX = 1.6f;
    a.knockY = -5.4f;
    a.poisonTime = 0;
    PostOwnAttack(a);
}

void HelwyStarBulletClass::CheckOwnHit()
{
    uint16_t hit[3];
    FirstRecordHits(hit);
    // Items per body hit: 2 for charge 0 or 1, 3 above that, and 4 for a special throw whatever
    // the charge.
    int n = charge <= 1 ? 2 : 3;
    if (specialThrow == 1) n = 4;
    for (uint16_t h : hit) {
        if (h == 0xFFFF) continue;
        attacking = 0;
        burst = 1;
        for (int i = 0; i < n; ++i) ThrowGaugeItem(kGaugeCell);
    }
}

void HelwyStarBulletClass::CheckAttacked()
{
    if (attackBoxValid != 1) return;
    World().ForEachAttackNear(attackBox, [&](ArmsAttackView& a) {
        if (a.ownerTeam == owner || !a.Overlaps(attackBox, z)) return true;
        if (a.takeOver) {
            // A take-over ends the search, so later attacks can't deflect the star in the same
            // pass.
            TurnToAttacker(a);
            return false;
        }
        // A star of strength 2 flies on through attacks of strength 0. Any other overlap deflects
        // it and starts the fade from its first step.
        if (!(strength == 2 && a.strength == 0)) {
            Deflect(a);
            fadeCount = 1;
        }
        return true;
    });
}
