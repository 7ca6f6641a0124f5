// The rising column: its life, its paired attacks rising 16 a frame, its effects and the pillar.
#include "arms/DentraSP.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/GameRandom.h"

// Raises a column on one spot, as a short burst at the lower levels or a long vortex with a pillar
// at the top one. flightFrames drives it all: Move advances it and ends the object, while the
// attacks, the effects and the pillar work out their height, size and fade from it without
// changing it. Level() caps the level first, so each of them takes the same branch.
bool DentraSP::Move()
{
    const int f = flightFrames;
    if (Level() < kVortexLevel ? f > 22 : f > 96) return false;
    flightFrames++;
    return true;
}

void DentraSP::MakeAttack()
{
    const int f = flightFrames;
    const uint16_t lv = Level();
    if (f < 2) return;
    // The burst attacks on each frame from 2 to 17; the vortex on every fourth, 2, 6, 10 up to 94,
    // which makes 24 times.
    if (lv < kVortexLevel ? f > 17 : (f - 2) % 4 != 0) return;
    for (int k = 0; k < 2; ++k) {
        ArmsAttack a = BaseAttack();
        // Level 1 gives 36 and then 16, level 2 gives 4 and then 3. The cap in Level() keeps the
        // index within the six entries.
        a.damage = kDamage[lv + 3 * k];
        a.stun = 6.0f;
        a.launch = 1;
        a.pushFromCentre = 1;
        a.strength = 2;
        a.poisonTime = 0;
        a.x1 = x - 29.0f;
        a.x2 = x + 29.0f;
        // The top climbs while the foot stays: at frame 10 the box runs from y - 160 to y + 2.
        a.y1 = y - 16.0f * static_cast<float>(f);
        a.y2 = y + 2.0f;
        a.z1 = z - 21.0f;
        a.z2 = z + 20.0f;
        // The two records share box and knock and differ in damage and hit rule.
        if (k == 0) a.hitRule = lv == kVortexLevel ? 1 : 0;
        else a.hitRule = 7;
        a.victimDefence = lv == kVortexLevel ? 3 : 0;
        a.knockX = 0.0f;
        a.knockY = lv == kVortexLevel ? -6.0f : -11.0f;
        a.effectKind = 0;
        PostOwnAttack(a);
    }
}

// The return is true in both branches because Move alone ends the column.
bool DentraSP::Behave()
{
    const int f = flightFrames;
    if (Level() < kVortexLevel) {
        BurstEffects(f);
    } else {
        VortexEffects(f);
    }
    return true;
}

void DentraSP::BurstEffects(int f)
{
    ArmsWorld& w = World();
    const int lv = Level();
    ArmsEffect column = SheetEffect(x, 0.0f, z + 5.0f);
    column.animation = static_cast<int16_t>(8 - lv);
    column.mirror = 1;
    column.life = 6;
    column.fadeStart = 0;
    // Each random number is taken in its own statement, which fixes the order in which they leave
    // the generator.
    int r = GameRandom::Next() % 20;
    column.transform.scaleX = static_cast<float>(r) * 0.01f + 1.0f;
    // A new column is added each frame and lives 6, so the taller ones overlap those still fading.
    // The height goes from 0 at frame 0 to 3.0 at frame 20, the width varies from 1.00 to 1.19.
    column.transform.scaleY = static_cast<float>(f) * 0.15f;
    column.colour = 0xFF404040;
    column.fadeLevel = 64;
    column.drawFlags = 5;
    w.AddEffect(column);
    // Drops fly in the first ten frames only, three a frame, thrown up at 4.0 to 7.9 and pulled
    // back down by ay.
    if (f >= 10) return;
    for (int i = 0; i < 3; ++i) {
        ArmsEffect drop = SheetEffect(x, 0.0f, z + 5.0f);
        drop.animation = static_cast<int16_t>(10 - lv);
        drop.mirror = 1;
        drop.life = 22;
        drop.fadeStart = 10;
        drop.transform.scaleX = 0.1f;
        drop.transform.scaleY = 0.1f;
        int r1 = GameRandom::Next() % 90;
        drop.vx = static_cast<float>(r1) * 0.1f - 4.5f;
        int r2 = GameRandom::Next() % 40;
        drop.vy = -4.0f - static_cast<float>(r2) * 0.1f;
        drop.ay = 0.17f;
        drop.scaleSpeedX = 0.15f;
        drop.scaleSpeedY = 0.15f;
        int r3 = GameRandom::Next() % 40;
        drop.scaleMaxX = 1.0f - static_cast<float>(r3) * 0.01f;
        drop.scaleMaxY = drop.scaleMaxX;
        int r4 = GameRandom::Next() % 360;
        drop.transform.angle = static_cast<float>(r4) * kArmsDegree;
        drop.transform.pivotX = 31.0f;
        drop.transform.pivotY = 31.0f;
        w.AddEffect(drop);
    }
}

void DentraSP::VortexEffects(int f)
{
    ArmsWorld& w = World();
    // Full size is reached at frame 4: 0.9 at frame 3, then 1.2 cut to 1.
    const float s = std::min(static_cast<float>(f) * 0.3f, 1.0f);
    const float sign = facing == 1 ? 1.0f : -1.0f;
    for (int ring = 0; ring < 2; ++ring) {
        ArmsEffect e = SheetEffect(x, 0.0f, z);
        e.animation = ring == 0 ? 13 : 14;
        e.mirror = facing == 1 ? 1 : 0;
        // Each ring lives one frame and is made anew on the next, so its turn and size come from f
        // and not from effect speeds.
        e.life = 1;
        e.fadeStart = 1;
        e.topLayer = 1;
        e.transform.order = 1;
        // The rings turn against each other, 5 and 10 degrees a frame, and facing swaps both
        // directions.
        e.transform.angle = (ring == 0 ? -5.0f : 10.0f) * static_cast<float>(f) * sign * kArmsDegree;
        e.transform.scaleX = s;
        e.transform.scaleY = 0.32f * s;
        e.transform.pivotX = ring == 0 ? 109.0f : 64.0f;
        e.transform.pivotY = e.transform.pivotX;
        e.fadeLevel = 255;
        if (ring == 1) e.blendMode = 1;
        w.AddEffect(e);
    }
    for (int i = 0; i < 2; ++i) {
        ArmsEffect e = SheetEffect(x, y - 6.0f, z);
        e.animation = 4;
        e.mirror = facing == 1 ? 1 : 0;
        e.blendMode = 1;
        e.fadeLevel = 255;
        e.transform.scaleX = 0.1f;
        e.transform.scaleY = 0.1f;
        e.ay = 0.01f;
        int life = GameRandom::Next() % 24 + 8;
        e.life = static_cast<int16_t>(life);
        // Fading is set at 35 percent of the life, which is 8 to 31 frames: a life of 20 gives 7.
        e.fadeStart = static_cast<int16_t>(static_cast<float>(life) * 0.35f);
        int rx = GameRandom::Next() & 63;
        e.x = x + 32.0f - static_cast<float>(rx);
        int rz = GameRandom::Next() % 80;
        e.z = z + 4.0f - static_cast<float>(rz) * 0.1f;
        int rv = GameRandom::Next() % 30;
        const float speed = static_cast<float>(rv) * 0.1f;
        // Sparks start from 31 left to 32 right of the centre and move away from it, so the cloud
        // spreads outward.
        e.vx = e.x >= x ? speed : -speed;
        int ry = GameRandom::Next() % 150;
        e.vy = -static_cast<float>(ry) * 0.01f;
        int rm = GameRandom::Next() % 6;
        const float m = static_cast<float>(rm) * 0.1f + 0.4f;
        e.scaleMaxX = m;
        e.scaleMaxY = m;
        // Growing by a fifth of the final size a frame brings small and large sparks to full size
        // within five frames.
        e.scaleSpeedX = m * 0.2f;
        e.scaleSpeedY = m * 0.2f;
        w.AddEffect(e);
    }
}

int DentraSP::PillarAlpha() const
{
    const int f = flightFrames;
    // The fade joins on without a jump, as the formula also gives 255 at frame 90. It gives 212 at
    // 91, 40 at 95 and -3 at 96.
    return f > 90 ? 4125 - 43 * f : 255;
}

void DentraSP::DrawFront(ArmsCamera camera, uint32_t)
{
    if (Level() != kVortexLevel || !effectSet) return;
    const int alpha = PillarAlpha();
    // A negative alpha must stop here: shifted into the top byte, -3 would become 253, almost
    // opaque.
    if (alpha < 0) return;
    ArmsWorld& w = World();
    ArmsCell cap, shaft;
    if (!w.SheetCell(effectSet, kCapCell, cap)) return;
    const bool haveShaft = w.SheetCell(effectSet, kShaftCell, shaft);
    ArmsSprite s;
    s.sheet = effectSet;
    s.colour = (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
    s.mode = facing == 1 ? 9 : 1;
    s.screenX = x - camera[0] + 8.0f;
    s.depth = z;
    w.SetBlendMode(2);
    w.SetTexFilter(2);
    const float top = -12.0f * static_cast<float>(flightFrames);
    // While the pillar is shorter than its cap, just the upper part of the cap shows: at frame 2
    // that is 24 rows.
    if (std::fabs(top) < cap.h) cap.h = std::fabs(top);
    if (cap.h > 0.0f) {
        s.source = cap;
        s.screenY = y + z - camera[1] + top + 24.0f;
        w.DrawSprite(s);
    }
    // The shaft below the cap, down to the object's own height; a shaft cell without height
    // would never reach it, so it is left out.
    if (top < 0.0f && haveShaft && shaft.h > 0.0f) {
        for (float p = top + cap.h; p < 0.0f;) {
            ArmsCell piece = shaft;
            // The last piece is cut to end exactly at 0, which also ends the loop. With 80 left to
            // fill and a shaft cell 32 high, the pieces are 32, 32 and 16.
            if (p + piece.h >= 0.0f) piece.h = std::fabs(p);
            s.source = piece;
            s.screenY = y + z - camera[1] + p + 24.0f;
            w.DrawSprite(s);
            p += piece.h;
        }
    }
    w.SetBlendMode(1);
    w.SetTexFilter(1);
}
