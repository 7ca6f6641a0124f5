// The great pillar: its fall, two attacks a frame while falling, the landing effects, gauge items and drawing.
#include "arms/GreatpoleClass.h"

#include <cmath>
#include <cstdlib>

#include "platform/GameRandom.h"
#include "world/TruncToInt.h"

// Drops a pillar that attacks on the way down and then stands, fading, as scenery. The shared
// state is phase: Move keeps it at 0 during the fall, sets it to 1 on landing and counts it up
// until removal. Behave times the shock waves by it, MakeAttack stops when it leaves 0, and the
// drawing takes alpha and crown animation from it. CheckOwnHit depends on MakeAttack posting its
// two records one after the other.
GreatpoleClass::GreatpoleClass()
{
    kind = kSpecialObjectKind;
    strength = 2;
}

int GreatpoleClass::PillarAlpha(int p)
{
    if (p < 40) return 255;
    // Continues from 255 at phase 40 and loses 9 a phase: 3 at 68, then clamped to 0 from 69, well
    // before Move removes the pillar.
    int a = 615 - 9 * p;
    return a < 0 ? 0 : a;
}

int GreatpoleClass::ShadowAlpha(int p)
{
    if (p < 40) return 200;
    // Starts from 200 at phase 40 and gives 4 at 68 and 0 from 69, so the shadow vanishes together
    // with the pillar.
    int a = 480 - 7 * p;
    return a < 0 ? 0 : a;
}

bool GreatpoleClass::Move()
{
    if (phase != 0) {
        phase++;
    } else {
        ArmsWorld& w = World();
        ArmsQuery q{x, y, z, vx, vy, vz, 16.0f, 32.0f, 1, 0.0f};
        // A wall turns the pillar round for later frames, while this frame still uses the
        // shortened step in the query.
        if (w.HitWalls(q) && q.vx != vx) {
            facing = facing ? 0 : 1;
            vx = -vx;
        }
        if (!w.MissesFloor(q)) {
            // The speeds are cleared but q keeps the step down to the floor, so the additions
            // below still set the pillar on the ground.
            vx = 0.0f;
            vy = 0.0f;
            vz = 0.0f;
            w.PlaySE(34);
            phase = 1;
        }
        x += q.vx;
        y += q.vy;
        z += q.vz;
    }
    if (phase > 80) return false;
    flightFrames++;
    return true;
}

void GreatpoleClass::MakeAttack()
{
    if (phase != 0) return;
    ArmsAttack a = BaseAttack();  // owner, facing, id and the x box mirrored by facing
    a.stun = 6.0f;
    a.strength = strength;
    a.downFrames = 36;
    a.objectFlag = 1;
    a.effectKind = 0;
    a.poisonTime = statusTimer != 0 ? 720 : 0;
    a.damage = damage;
    a.launch = 1;
    a.pushFromCentre = 1;
    a.hitRule = 0;
    a.y1 = y + static_cast<float>(bodyBox.top);
    a.y2 = y + static_cast<float>(bodyBox.bottom);
    a.z1 = z - 21.0f;
    a.z2 = z + 20.0f;
    a.knockX = 0.0f;
    a.knockY = 21.0f;
    PostOwnAttack(a);
    // The copy keeps the id and the other settings but does half damage without launching, in a
    // box 5 deeper at the foot and 1 wider on both z sides.
    ArmsAttack b = a;
    b.damage = damage * 0.5f;
    b.launch = 0;
    b.pushFromCentre = 0;
    b.hitRule = 7;
    b.y2 = y + static_cast<float>(bodyBox.bottom) + 5.0f;
    b.z1 = z - 22.0f;
    b.z2 = z + 21.0f;
    b.knockY = 0.0f;
    PostOwnAttack(b);
}

void GreatpoleClass::CheckOwnHit()
{
    // The first record of the pass with the pillar's id, and the one right after it when it has the id too.
    bool found = false, second = false;
    uint16_t first[3] = {0xFFFF, 0xFFFF, 0xFFFF}, next[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    // The callback returns true to go on and false to stop. After the first match it looks at
    // exactly one more record, so a later record with the same id is not counted.
    World().ForEachAttack([&](ArmsAttackView& a) {
        if (!found) {
            if (a.attackId != attackId) return true;
            found = true;
            for (int k = 0; k < 3; ++k) first[k] = a.bodiesHit[k];
            return true;
        }
        if (a.attackId == attackId) {
            second = true;
            for (int k = 0; k < 3; ++k) next[k] = a.bodiesHit[k];
        }
        return false;
    });
    if (!found) return;
    for (int i = 0; i < 3; ++i) {
        // Four items for a body in either record, so a body listed in both throws eight, and three
        // bodies in both throw 24.
        if (first[i] != 0xFFFF)
            for (int n = 0; n < 4; ++n) ThrowGaugeItem(kGaugeItemCell);
        if (second && next[i] != 0xFFFF)
            for (int n = 0; n < 4; ++n) ThrowGaugeItem(kGaugeItemCell);
    }
}

bool GreatpoleClass::Behave()
{
    // Three bursts at phases 1, 4 and 7, each with one wave and three pieces of debris.
    if (phase != 1 && phase != 4 && phase != 7) return true;
    ArmsWorld& w = World();
    ArmsEffect wave = SheetEffect(x, 0.0f, z - 5.0f);
    wave.animation = 3;
    wave.mirror = 1;
    wave.life = 10;
    wave.fadeStart = 6;
    wave.transform.scaleX = 0.0f;
    wave.transform.scaleY = 0.0f;
    wave.scaleSpeedX = 0.246f;
    wave.scaleSpeedY = 0.052f;
    wave.topLayer = 1;
    w.AddEffect(wave);
    for (int k = 0; k < 3; ++k) {
        int ra = GameRandom::Next() % 180;
        // Spreads the debris over the upper half circle, from -90 to 89 degrees. At 0 the speed is
        // (0, -8.1), straight up, and the picture is turned by the same angle.
        float a = static_cast<float>(ra - 90) * kArmsDegree;
        int rl = GameRandom::Next() & 7;
        ArmsEffect d = SheetEffect(x, y - 9.0f, z + 5.0f);
        d.animation = 4;
        d.mirror = 0;
        d.life = static_cast<int16_t>(rl + 8);
        d.fadeStart = 0;
        d.vx = std::sin(a) * 8.1f;
        d.vy = std::cos(a) * -8.1f;
        d.transform.angle = a;
        d.transform.pivotX = 4.0f;
        d.transform.pivotY = 38.0f;
        d.transform.order = 1;
        w.AddEffect(d);
    }
    return true;
}

void GreatpoleClass::DrawFront(ArmsCamera camera, uint32_t)
{
    if (!effectSet) return;
    ArmsWorld& w = World();
    uint32_t c = static_cast<uint32_t>(PillarAlpha(phase)) << 24 | 0x00FFFFFFu;
    ArmsSprite s;
    s.sheet = effectSet;
    s.colour = c;
    s.mode = 5;
    s.screenX = x - camera[0] + 8.0f;
    s.screenY = y + z - camera[1] + 24.0f;
    s.depth = z;
    if (w.SheetCell(effectSet, 0, s.source)) w.DrawSprite(s);
    // The crown reuses the sprite 118 higher; only its source cell is replaced, so it fades with
    // the pillar.
    s.screenY -= 118.0f;
    if (w.SheetAnimCell(effectSet, 2, phase, s.source)) w.DrawSprite(s);
}

void GreatpoleClass::DrawShadow(ArmsCamera camera, uint32_t)
{
    if (!effectSet) return;
    ArmsWorld& w = World();
    ArmsCell cell;
    float d = 0.0f;
    if (!w.SheetCell(effectSet, 1, cell) || !ShadowGround(d)) return;
    // Works on a copy, since scaling the member itself would shrink the shadow further on every
    // draw.
    ArmsTransform t = transform;
    t.scaleX *= 0.76f;
    t.scaleY *= 0.35f;
    t.order = 1;
    // The pivot is moved by half of cell 1 of the weapon list's own picture.
    if (const ArmsCell* own = texture ? texture->Cell(1) : nullptr) {
        t.pivotX += own->w * 0.5f;
        t.pivotY += own->h * 0.5f;
    }
    t.angle += angle;
    ArmsSprite s;
    s.sheet = effectSet;
    s.source = cell;
    s.colour = static_cast<uint32_t>(ShadowAlpha(phase)) << 24;
    s.screenX = x - camera[0] + 7.0f;
    s.screenY = y + d + z - camera[1] + 24.0f;
    // Searches 1000 downwards; a type 10 box found there raises the shadow by 32 on screen.
    ArmsQuery box{x, y, z, vx, 1000.0f, vz, static_cast<float>(std::abs(bodyBox.left)),
                  static_cast<float>(bodyBox.bottom), 1, 0.0f};
    if (w.HitType10Box(box)) s.screenY -= 32.0f;
    s.depth = z;
    s.transform = &t;
    s.mode = facing ? 5 : 13;
    // The filter is changed only after the early returns above, so it is set back to 1 whenever it
    // was changed.
    w.SetTexFilter(2);
    w.DrawSprite(s);
    w.SetTexFilter(1);
}
