// The glyph: launch, growth and slowing, clinging, the burst with its lights, take-over and drawing.
#include "arms/MemoglyphClass.h"

#include <algorithm>
#include <cmath>

#include "arms/ArmsList.h"
#include "platform/GameRandom.h"
#include "world/TruncToInt.h"

// Drives the glyph by its size, kept in the transform's scale, and by blastTimer. Move grows it,
// brakes it and shrinks it, and starts the timer when the size reaches zero. Touching a body or a
// wall jumps flightFrames to 15, which skips the rest of the growth. Animate keeps the glyph on
// its victim and posts the burst once the timer is far enough, and Move ends it at kBurstEnd.
MemoglyphClass::MemoglyphClass()
{
    kind = kSpecialObjectKind;
    subKind = kSubKind;
    pickable = 1;  // until its first move
    SetSize(0.0f);
}

void MemoglyphClass::MarkMakerDown(uint16_t team)
{
    for (ArmsDataClass* o = ArmsList::GetInstance()->First(); o; o = o->next) {
        // The kind and subKind tests sort out other weapons before the cast, which then guards the
        // access to the glyph's own fields.
        if (o->kind != kSpecialObjectKind || o->subKind != kSubKind) continue;
        auto* g = dynamic_cast<MemoglyphClass*>(o);
        if (g && g->ownerTeam == team) g->makerDown = 1;
    }
}

bool MemoglyphClass::Move()
{
    if (flightFrames == 0 && launchPending == 1) LaunchAhead();
    ArmsQuery q = LevelQuery();
    // The speed is cleared but q keeps the step the query left, so the glyph still makes that last
    // move below.
    if (World().HitWalls(q) && q.vx != vx) {
        // Stopped by the wall: straight to shrinking.
        vx = vy = vz = 0.0f;
        flightFrames = 15;
    }
    x += q.vx;
    y += q.vy;
    z += q.vz;
    if (flightFrames < 15) {
        // Growing by a tenth a pass, it is full size after ten of the fifteen growth passes. A
        // glyph slower than 0.2 does not grow.
        if (std::fabs(vx) >= 0.2f) SetSize(std::min(1.0f, Size() + 0.1f));
    } else {
        // Shrinking waits until braking has brought the speed down to 0.2: from a vx of 2 that
        // takes 28 passes. A stopped glyph starts shrinking at once.
        vx *= 0.92f;
        if (std::fabs(vx) < 0.1f) vx = 0.0f;
        if (std::fabs(vx) <= 0.2f) {
            float s = Size() - 0.1f;
            // Ten steps of a tenth from full size leave a rounding crumb: that is nothing left.
            if (s < 0.001f) {
                // The size must be exactly zero, because the tests for a vanished glyph compare
                // with 0.0f. The timer starts only from -1, so later passes at size zero do not
                // restart it.
                s = 0.0f;
                if (blastTimer == -1) blastTimer = 0;
            }
            SetSize(s);
        }
    }
    flightFrames++;
    if (blastTimer != -1) blastTimer++;
    if (blastTimer >= kBurstEnd) return false;
    // Tested after the resizing above, so a new glyph that has just grown to 0.1 is not taken for
    // a vanished one. It also cuts short a burst already under way.
    if (makerDown == 1 && Size() == 0.0f) return false;
    return x >= kLeftEdge && x <= kRightEdge;
}

void MemoglyphClass::MakeAttack()
{
    const float s = Size();
    if (s == 0.0f || vx == 0.0f) return;
    ArmsAttack a = OwnRecord(static_cast<float>(8 - throwRating));
    const float l = static_cast<float>(bodyBox.left), r = static_cast<float>(bodyBox.right);
    // The body box is scaled by the size and mirrored for facing 1, which swaps its edges to keep
    // x1 below x2. With left -10, right 20 and size 0.5 the box runs from x - 10 to x + 5.
    if (facing == 1) {
        a.x1 = x - r * s;
        a.x2 = x - l * s;
    } else {
        a.x1 = x + l * s;
        a.x2 = x + r * s;
    }
    a.y1 = y + static_cast<float>(bodyBox.top) * s;
    a.y2 = y + static_cast<float>(bodyBox.bottom) * s;
    a.z1 = z - 16.0f;
    a.z2 = z + 16.0f;
    a.effectKind = 0;
    a.knockX = 1.2f;
    a.knockY = -2.2f;
    PostOwnAttack(a);
}

void MemoglyphClass::CheckOwnHit()
{
    uint16_t hits[3];
    if (!FirstRecordHits(hits)) return;
    for (uint16_t h : hits) {
        if (h == 0xFFFF) continue;
        // It stops and clings to the body it touched (the last one listed).
        vx = vy = vz = 0.0f;
        // Move then takes its shrinking branch, and the zero speed keeps MakeAttack from posting
        // the touch again.
        flightFrames = 15;
        victim = h;
    }
}

void MemoglyphClass::CheckAttacked()
{
    // Only while it is visible and moving can it be taken over.
    if (Size() == 0.0f || vx == 0.0f) return;
    CheckAttackedTakeOverOnly();
}

void MemoglyphClass::Animate()
{
    ArmsWorld& w = World();
    // Following ends when the burst starts, so the blast stays where the victim was last. If the
    // body is gone, the glyph keeps its last place.
    if (victim != 0xFFFF && blastTimer < kBurstStart) {
        ArmsBody b = w.GetBody(victim);
        if (b.present) {
            x = b.x;
            y = b.y - 30.0f;
            z = b.z;
        }
    }
    if (blastTimer >= kBurstStart) {
        // Two records that differ only in hitRule are posted on each pass of the burst. They share
        // blastAttackId, which is separate from the id of the touch.
        for (uint32_t rule : {0u, 10u}) {
            ArmsAttack a = OwnRecord(6.0f);
            a.damage = 34.0f;
            a.attackId = blastAttackId;
            a.launch = 1;
            a.pushFromCentre = 1;
            a.strength = 2;
            a.x1 = x - 50.0f;
            a.x2 = x + 50.0f;
            a.y1 = y - 50.0f;
            a.y2 = y + 50.0f;
            a.z1 = z - 24.0f;
            a.z2 = z + 24.0f;
            a.effectKind = 1;
            a.knockX = 2.15f;
            a.knockY = -4.85f;
            a.hitRule = rule;
            w.PostAttack(a);
        }
        if (blastTimer % 4 == 0) {
            ArmsEffect e = SheetEffect(x, y - 17.0f, z + 17.0f);
            e.animation = 4;
            e.mirror = facing == 1 ? 1 : 0;
            e.life = 24;
            e.fadeStart = 18;
            e.transform.scaleX = 0.0f;
            e.transform.scaleY = 0.0f;
            e.scaleSpeedX = 0.01f;
            e.scaleSpeedY = 0.01f;
            int r = GameRandom::Next() % 10;
            e.scaleMaxX = 1.0f + static_cast<float>(r) * 0.01f;
            e.scaleMaxY = e.scaleMaxX;
            e.scaleAccelX = 0.005f;
            e.scaleAccelY = 0.005f;
            w.AddEffect(e);
        }
    }
    // The timer moves on every pass, so the equality plays the sound once.
    if (blastTimer == kBurstStart) w.PlaySE(5);
    ArmsDataClass::Animate();
}

void MemoglyphClass::DrawFront(ArmsCamera camera, uint32_t)
{
    ArmsWorld& w = World();
    ArmsCell cell;
    if (hidden == 1 || !effectSet || !w.SheetCell(effectSet, 3, cell)) return;
    ArmsTransform t = transform;
    ArmsSprite s;
    s.sheet = effectSet;
    s.source = cell;
    s.colour = 0xFFFFFFFFu;
    s.screenX = x - camera[0] + 8.0f;
    s.screenY = y + z - camera[1] + 24.0f;
    s.depth = z;
    s.transform = &t;
    s.mode = facing == 0 ? 3u : 11u;
    // Blend mode and filter are shared drawing state and go back to 1 afterwards, or later sprites
    // would inherit them.
    w.SetBlendMode(2);
    w.SetTexFilter(2);
    w.DrawSprite(s);
    w.SetBlendMode(1);
    w.SetTexFilter(1);
}

void MemoglyphClass::DrawShadow(ArmsCamera camera, uint32_t colour)
{
    ArmsWorld& w = World();
    ArmsCell cell;
    float fall = 0.0f;
    if (hidden == 1 || !effectSet || !w.SheetCell(effectSet, 3, cell) || !ShadowGround(fall)) return;
    ArmsTransform t = transform;
    t.scaleX *= 0.9f;
    t.scaleY *= 0.35f;
    t.pivotX += cell.w * 0.5f;
    t.pivotY += cell.h * 0.5f;
    t.angle = 0.0f;
    t.order = 1;
    int a = colour == 0xFFFFFFFFu ? 200 : static_cast<int>(colour >> 24);
    // The shadow fades with height: from 200 at y = -50 it drops to 150. The floor at zero matters
    // because a negative value would wrap when made unsigned. The multiplication then copies the
    // value into all four colour bytes.
    a = std::max(0, a - TruncToInt(std::fabs(y)));
    ArmsSprite s;
    s.sheet = effectSet;
    s.source = cell;
    s.colour = static_cast<uint32_t>(a) * 0x01010101u;
    s.screenX = x - camera[0] + 8.0f;
    s.screenY = z - camera[1] + 24.0f;
    s.depth = 1.0f;
    s.transform = &t;
    s.mode = facing == 1 ? 13u : 5u;
    w.SetBlendMode(4);
    w.SetTexFilter(2);
    w.DrawSprite(s);
    w.SetTexFilter(1);
    w.SetBlendMode(1);
}
