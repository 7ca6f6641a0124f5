// Attack boxes against hurt rectangles: truncation, touching edges, depth bounds, mirroring.
#include <gtest/gtest.h>

#include "chara/AttackData.h"
#include "chara/CharaStatus.h"
#include "chara/MotionFrame.h"

TEST(AttackData, StartsEmptyWithEveryOtherFieldZero)
{
    AttackData a;
    EXPECT_EQ(a.ownerTeam, kNoOwner);
    EXPECT_EQ(a.ownerSubBody, kNoOwner);
    EXPECT_EQ(a.attackId, 0);
    for (uint16_t k : a.lockKeys) EXPECT_EQ(k, kNoEntry);
    for (uint16_t k : a.bodiesHit) EXPECT_EQ(k, kNoEntry);
    for (uint16_t k : a.counterHits) EXPECT_EQ(k, kNoEntry);
    EXPECT_EQ(a.effectKind, kNoEntry);
    EXPECT_EQ(a.hitSound, -1);
    // The box and the counter bonus are zero too, so attacks made without a box hit nothing
    // by accident far from the origin.
    EXPECT_EQ(a.x1, 0.0f);
    EXPECT_EQ(a.z2, 0.0f);
    EXPECT_EQ(a.counterBonus, 0.0f);
    EXPECT_EQ(a.knockBackZ, 0.0f);
    EXPECT_EQ(a.level, 0);
    EXPECT_EQ(a.next, nullptr);
}

TEST(AttackData, HitRowsStopAtThreeSlots)
{
    AttackData a;
    EXPECT_FALSE(a.HasHit());
    EXPECT_TRUE(a.RecordHit(2));
    EXPECT_TRUE(a.HasHit());
    EXPECT_TRUE(a.RecordHit(0));
    EXPECT_TRUE(a.RecordHit(3));
    EXPECT_FALSE(a.RecordHit(1));  // a fourth body finds the row full
    EXPECT_EQ(a.bodiesHit[0], 2);
    EXPECT_EQ(a.bodiesHit[2], 3);
    EXPECT_EQ(a.counterHits[0], kNoEntry);
    EXPECT_TRUE(a.RecordCounterHit(1));
    EXPECT_EQ(a.counterHits[0], 1);
}

TEST(AttackData, OwnerIndexOnlyForTheFourBodies)
{
    AttackData a;
    EXPECT_EQ(a.OwnerIndex(), -1);
    a.ownerTeam = 3;
    EXPECT_EQ(a.OwnerIndex(), 3);
    a.ownerTeam = 4;
    EXPECT_EQ(a.OwnerIndex(), -1);
}

TEST(AttackData, OverlapsWithTruncatedBox)
{
    const HitRect rect{100, -80, 130, 0};
    struct Case {
        float x1, y1, z1, x2, y2, z2, z;
        bool hit;
    } cases[] = {
        {110, -40, 90, 120, -20, 110, 100, true},     // inside
        {90, -40, 90, 100.9f, -20, 110, 100, true},   // right edge truncates onto left edge
        {90, -40, 90, 99.9f, -20, 110, 100, false},   // one short
        {130.9f, -40, 90, 140, -20, 110, 100, true},  // left edge truncates onto right edge
        {131, -40, 90, 140, -20, 110, 100, false},
        {110, 0.7f, 90, 120, 10, 110, 100, true},     // top truncates onto the bottom
        {110, 1, 90, 120, 10, 110, 100, false},
        {110, -100, 90, 120, -80.5f, 110, 100, true}, // -80.5 truncates to -80 = top
        {110, -100, 90, 120, -81, 110, 100, false},
        {110, -40, 100, 120, -20, 110, 100, true},    // z at z1
        {110, -40, 90, 120, -20, 100, 100, true},     // z at z2
        {110, -40, 100.5f, 120, -20, 110, 100, false},
        {110, -40, 90, 120, -20, 99.5f, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x1 * 1000 + c.x2);
        AttackData a;
        a.x1 = c.x1, a.y1 = c.y1, a.z1 = c.z1, a.x2 = c.x2, a.y2 = c.y2, a.z2 = c.z2;
        EXPECT_EQ(a.Overlaps(rect, c.z), c.hit);
    }
}

TEST(AttackData, NegativeBoxesTruncateTowardZero)
{
    // x1 = -47.5 is read as -47, which does not reach a rectangle ending at -48 ...
    const HitRect left{-60, -10, -48, 0};
    AttackData a;
    a.x1 = -47.5f, a.x2 = -40.0f, a.y1 = -5, a.y2 = 5;
    EXPECT_FALSE(a.Overlaps(left, 0.0f));
    // ... but does reach one ending at -47.
    EXPECT_TRUE(a.Overlaps(HitRect{-60, -10, -47, 0}, 0.0f));
    // Huge or broken boxes do not overflow.
    a.x1 = -1e30f, a.x2 = 1e30f;
    EXPECT_TRUE(a.Overlaps(left, 0.0f));
}

TEST(HurtRect, MirroredForFacingLeft)
{
    MotionFrame f;
    f.boxLeft = -10, f.boxTop = -70, f.boxRight = 25, f.boxBottom = 0;
    struct Case {
        float x, y;
        uint8_t facing;
        HitRect r;
    } cases[] = {
        {100.0f, 0.0f, 1, {90, -70, 125, 0}},
        {100.0f, 0.0f, 0, {75, -70, 110, 0}},
        {100.9f, -5.7f, 1, {90, -75, 125, -5}},
        {-47.5f, 0.0f, 1, {-57, -70, -22, 0}},
        {-47.5f, 0.0f, 0, {-72, -70, -37, 0}},
    };
    for (const Case& c : cases) {
        CharaStatus s;
        s.x = c.x, s.y = c.y, s.facing = c.facing;
        HitRect r = MakeHurtRect(s, f);
        SCOPED_TRACE(c.x + c.facing);
        EXPECT_EQ(r.left, c.r.left);
        EXPECT_EQ(r.top, c.r.top);
        EXPECT_EQ(r.right, c.r.right);
        EXPECT_EQ(r.bottom, c.r.bottom);
    }
}
