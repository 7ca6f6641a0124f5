// The thrown knife and the projectile base it stands on: the after-image, the bouncing flight that
// ends only outside the area, the attack every frame with one id, attacks passing it by, the reading
// of its own hits, the effect defaults and a maker that is gone.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/PirenaKnife.h"

namespace {

// Checks a thrown knife against a faked world, partly through the shared arms list and partly by
// calling its methods on a local object. Throw fills in a knife and gives it to the list, whose
// Update makes the after-image, moves the knife and posts its attack. Tests of hits and incoming
// attacks write records into world.pass themselves, then call the reading method or CheckAttacked.
// The list survives from test to test, so it is emptied on both sides of each one.
class KnifeTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override { list->Clear(); }
    // The list takes ownership and the raw pointer is valid only while the knife is still in it.
    // Every knife made here has attack id 77, owner 1 and owner2 0, which the expectations below
    // rely on.
    PirenaKnife* Throw(float x, float y, float vx, float vy, int16_t anim = PirenaKnife::kBlueKnife)
    {
        auto k = std::make_unique<PirenaKnife>();
        k->x = x;
        k->y = y;
        k->z = 10.0f;
        k->vx = vx;
        k->vy = vy;
        k->moving = 1;
        k->attacking = 1;
        k->specialThrow = 1;
        k->owner = 1;
        k->owner2 = 0;
        k->throwRating = 3;
        k->damage = 6.0f;
        k->attackId = 77;
        k->animation = anim;
        k->effectSet = world.commonSheets;
        PirenaKnife* raw = k.get();
        list->Add(std::move(k));
        return raw;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

TEST_F(KnifeTest, ThrownStraightDownItBouncesUpAndLeavesAboveTheArea)
{
    world.floorY = 0.0f;
    PirenaKnife* k = Throw(400.0f, -100.0f, 0.0f, 12.0f);
    bool turned = false;
    int frames = 0;
    while (list->Count() == 1 && frames < 200) {
        list->Update();
        ++frames;
        // The count is tested first because the Update may just have destroyed the knife. Negative
        // y speed is upward, so this records the bounce.
        if (list->Count() == 1 && k->vy < 0.0f) turned = true;
    }
    EXPECT_TRUE(turned);
    EXPECT_EQ(list->Count(), 0);
    // At 12 a frame the 100 down take about nine frames and the 350 up to the edge about thirty if
    // the bounce keeps the speed, so 60 leaves some room.
    EXPECT_LT(frames, 60);
    EXPECT_EQ(world.wallQueries, 0);  // no x speed: no wall test
}

TEST_F(KnifeTest, TheAreaEdgesKeepItInPlay)
{
    struct Case {
        float x, y;
        bool stays;
    };
    // The edges themselves still count as inside: x from -50 to 902 and y down to -350 stay, and a
    // tenth or half a unit beyond makes Move return false. With no speed, the position judged is
    // the one set here.
    const Case cases[] = {{-50.0f, 0.0f, true},   {902.0f, 0.0f, true},   {-50.1f, 0.0f, false},
                          {902.1f, 0.0f, false},  {400.0f, -350.0f, true}, {400.0f, -350.5f, false}};
    world.hasFloor = false;
    for (const Case& c : cases) {
        PirenaKnife k;
        k.x = c.x;
        k.y = c.y;
        k.vx = 0.0f;
        k.vy = 0.0f;
        EXPECT_EQ(k.Move(), c.stays) << c.x << " " << c.y;
    }
}

TEST_F(KnifeTest, AWallTurnsItRoundAndItPointsAlongItsFlight)
{
    world.hasFloor = false;
    world.walls = {500.0f};
    PirenaKnife* k = Throw(470.0f, -100.0f, 12.0f, 5.0f);
    list->Update();
    EXPECT_FLOAT_EQ(k->transform.angle, std::atan2(5.0f, 12.0f));
    list->Update();
    list->Update();
    // From 470 the knife reaches 482 and 494, and the next step of 12 would pass the wall at 500.
    // Only the x speed changes sign, and the drawn angle follows the new direction.
    EXPECT_FLOAT_EQ(k->vx, -12.0f);  // turned at the wall, speed kept
    EXPECT_FLOAT_EQ(k->vy, 5.0f);
    EXPECT_FLOAT_EQ(k->transform.angle, std::atan2(5.0f, -12.0f));
    // The flight direction is kept in transform.angle alone; the knife's own angle field stays 0.
    EXPECT_FLOAT_EQ(k->angle, 0.0f);
}

TEST_F(KnifeTest, ItAttacksEveryFrameWithOneIdFacingRight)
{
    world.hasFloor = false;
    // Thrown to the left on purpose: the records must still say facing 1, so facing does not
    // follow the sign of the speed.
    PirenaKnife* k = Throw(300.0f, -100.0f, -12.0f, 3.0f);
    for (int f = 0; f < 3; ++f) list->Update();
    ASSERT_EQ(world.posted.size(), 3u);
    for (const ArmsAttack& a : world.posted) {
        // One id is kept for the whole flight, although a record is posted each frame.
        EXPECT_EQ(a.attackId, 77);
        EXPECT_EQ(a.facing, 1);
        EXPECT_EQ(a.ownerTeam, 1);
        EXPECT_EQ(a.ownerSub, 0);
        EXPECT_FLOAT_EQ(a.damage, 6.0f);
        EXPECT_FLOAT_EQ(a.stun, 5.0f);
        EXPECT_EQ(a.blowKind, 3u);
        EXPECT_EQ(a.launch, 1);
        EXPECT_EQ(a.pushFromCentre, 1);
        EXPECT_EQ(a.objectFlag, 1);
        EXPECT_EQ(a.effectKind, 1);
        EXPECT_FLOAT_EQ(a.knockX, 2.7f);
        EXPECT_FLOAT_EQ(a.knockY, -3.8f);
        EXPECT_FLOAT_EQ(a.x2 - a.x1, 24.0f);
        EXPECT_FLOAT_EQ(a.z1, 10.0f - 16.0f);
        EXPECT_FLOAT_EQ(a.z2, 10.0f + 16.0f);
    }
    // The box is centred on the position after the move, 12 each way.
    EXPECT_FLOAT_EQ(world.posted.back().x1, k->x - 12.0f);
    EXPECT_EQ(k->attackBoxValid, 1);
}

TEST_F(KnifeTest, EachFrameLeavesAnAfterImage)
{
    world.hasFloor = false;
    struct Case {
        int16_t anim;
        uint32_t colour;
    };
    for (Case c : {Case{PirenaKnife::kBlueKnife, 0xFF4040FFu}, Case{PirenaKnife::kRedKnife, 0xFFFF4040u}}) {
        list->Clear();
        world.added.clear();
        PirenaKnife* k = Throw(300.0f, -100.0f, 6.0f, 6.0f, c.anim);
        list->Update();
        ASSERT_EQ(world.added.size(), 1u);
        const ArmsEffect& e = world.added[0];
        EXPECT_EQ(e.sheet, world.commonSheets);
        EXPECT_EQ(e.animation, c.anim);
        EXPECT_EQ(e.colour, c.colour);
        EXPECT_EQ(e.mirror, 1);
        EXPECT_EQ(e.life, 12);
        EXPECT_EQ(e.fadeStart, 0);
        EXPECT_FLOAT_EQ(e.x, 300.0f);  // made before the move
        // The image sits 1 lower and 1 less in depth than the knife's starting place of -100 and
        // 10.
        EXPECT_FLOAT_EQ(e.y, -99.0f);
        EXPECT_FLOAT_EQ(e.z, 9.0f);
        EXPECT_FLOAT_EQ(e.transform.scaleX, 1.5f);
        EXPECT_FLOAT_EQ(e.transform.pivotX, 10.0f);
        EXPECT_EQ(e.blendMode, 2u);
        EXPECT_EQ(e.drawFlags, 3u);
        list->Update();
        // The first image was made before the first move had set an angle, so the second is the
        // one to compare. The speed is constant here, so the angle is still the same after the
        // second move.
        EXPECT_FLOAT_EQ(world.added[1].transform.angle, k->transform.angle);
    }
}

TEST_F(KnifeTest, AttacksPassItBy)
{
    world.hasFloor = false;
    PirenaKnife* k = Throw(300.0f, -100.0f, 6.0f, 0.0f);
    list->Update();
    // This box surrounds the knife at 306, -100 and asks for a take-over by another team, so a
    // knife that reacted to attacks would change owner, speed or attacking state. The record must
    // stay unmarked as well.
    ArmsAttackView a;
    a.x1 = 250;
    a.x2 = 350;
    a.y1 = -150;
    a.y2 = -50;
    a.z1 = -100;
    a.z2 = 100;
    a.ownerTeam = 3;
    a.takeOver = 1;
    a.strength = 2;
    world.pass = {a};
    list->CheckAttacked();
    EXPECT_EQ(k->owner, 1);
    EXPECT_FLOAT_EQ(k->vx, 6.0f);
    EXPECT_EQ(k->attacking, 1);
    EXPECT_EQ(world.pass[0].deflected, 0);
}

TEST_F(KnifeTest, OwnHitsAreReadFromTheFirstRecordWithTheId)
{
    PirenaKnife* k = Throw(300.0f, -100.0f, 6.0f, 0.0f);
    uint16_t hits[3];
    // With no matching record the answer is false, yet the array is still filled with 0xFFFF, so a
    // caller never sees leftover values.
    EXPECT_FALSE(k->FirstRecordHits(hits));
    EXPECT_EQ(hits[0], 0xFFFF);
    ArmsAttackView other, first, second;
    other.attackId = 5;
    other.bodiesHit[0] = 0;
    first.attackId = 77;
    first.bodiesHit[0] = 2;
    first.bodiesHit[1] = 3;
    second.attackId = 77;
    second.bodiesHit[0] = 0;
    // The order matters: id 5 must be skipped, and the search must stop at the first 77. Body 0 of
    // the second 77 would show up in hits if records were merged.
    world.pass = {other, first, second};
    ASSERT_TRUE(k->FirstRecordHits(hits));
    EXPECT_EQ(hits[0], 2);
    EXPECT_EQ(hits[1], 3);
    EXPECT_EQ(hits[2], 0xFFFF);
    // This answer comes from the world's active ids, not from the records, so it is false although
    // world.pass holds hits with the id.
    EXPECT_FALSE(k->OwnAttackHit());
    world.activeIds = {77};
    EXPECT_TRUE(k->OwnAttackHit());
}

TEST_F(KnifeTest, AMakerThatIsGoneIsNotRead)
{
    PirenaKnife k;
    ArmsBody b;
    // These owner numbers stand for no body, and the call must report that instead of reading one.
    // An owner in range whose body is not present is refused in the same way below.
    for (uint16_t owner : {uint16_t{0xFFFF}, uint16_t{4}, uint16_t{200}}) {
        k.owner = owner;
        EXPECT_FALSE(k.MakerBody(b)) << owner;
    }
    k.owner = 2;
    world.bodies[2].present = false;
    EXPECT_FALSE(k.MakerBody(b));
    world.bodies[2].present = true;
    world.bodies[2].x = 123.0f;
    ASSERT_TRUE(k.MakerBody(b));
    EXPECT_FLOAT_EQ(b.x, 123.0f);
}

}  // namespace
