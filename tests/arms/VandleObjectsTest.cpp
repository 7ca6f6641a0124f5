// The thorns and the light lances of character 31: the thorn's flight ended by walls and floors, its
// flare cycle and the frames it strikes on, its fade and end at frame 53, its flare drawing; the lance's
// growth with the ground ring, its strike while rising, the turn, the landing search ten frames ahead,
// its blows while falling and its end, and a lance over a gap.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/ForebearBullet.h"
#include "arms/Gloomthorn.h"

namespace {

// Flies thorns and lances through the shared ArmsList and checks the attacks, effects and draws
// that reach FakeArmsWorld. Thorn() and Lance() give the list an object in mid-flight and return a
// pointer that is good only while the list holds it. A thorn's strikes depend on two counters, its
// age and its cycle, while a lance goes through stages marked by descending and grounded. Tests
// either run a lance from launch or set those fields by hand to start at a later stage. The
// world's floor and wall settings decide how a flight ends, so tests about timing alone switch the
// floor off.
class VandleObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override { list->Clear(); }
    // The cycle is the counter the strikes and the flare go by. The default speed drifts gently up
    // and to the right, so a test that needs a collision passes its own.
    Gloomthorn* Thorn(int16_t cycle, float vx = 1.0f, float vy = -0.5f)
    {
        auto t = std::make_unique<Gloomthorn>();
        t->damage = 4.0f;
        t->attackId = 444;
        t->attacking = 1;
        t->moving = 1;
        t->specialThrow = 1;
        t->x = 300.0f;
        t->y = -34.0f;
        t->z = 11.0f;
        t->vx = vx;
        t->vy = vy;
        t->facing = 1;
        t->owner = 3;
        t->owner2 = 0xFFFF;
        t->cycle = cycle;
        t->effectSet = world.commonSheets;
        Gloomthorn* raw = t.get();
        list->Add(std::move(t));
        return raw;
    }
    // The anchor starts at the launch point on the ground, y 0, and is replaced when a landing
    // place is found.
    ForebearBullet* Lance(float x, float vx, float vy, uint8_t facing = 1)
    {
        auto l = std::make_unique<ForebearBullet>();
        l->damage = 1.0f;
        l->attackId = 1;
        l->attacking = 1;
        l->moving = 1;
        l->specialThrow = 1;
        l->x = x;
        l->y = 0.0f;
        l->z = 10.0f;
        l->vx = vx;
        l->vy = vy;
        l->facing = facing;
        l->anchorX = x;
        l->anchorY = 0.0f;
        l->anchorZ = 10.0f;
        l->owner = 3;
        l->owner2 = 0xFFFF;
        l->effectSet = world.commonSheets;
        ForebearBullet* raw = l.get();
        list->Add(std::move(l));
        return raw;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

// The cycle goes up by one per update and starts again from 0 on reaching 30. From 28 it reads 29,
// then 0, and stands at 25 on update 27; from 9 it does so on updates 16 and 46. Standing at 25
// before update 16 gives no strike, as with 10 on update 15.
TEST_F(VandleObjectsTest, AThornStrikesWhenItsCycleStandsAt25FromFrame16)
{
    struct Case {
        int16_t cycle;
        std::vector<int> strikes;  // the updates that strike
        std::vector<uint32_t> rules;
    };
    const Case cases[] = {
        {0, {25}, {1}},         // the first thorn of a ring
        {28, {27}, {1}},        // the last thorn of a ring
        {30, {26}, {1}},        // the first thorn of an alternate ring wraps at once
        {10, {45}, {0}},        // too early at frame 15, the second time after frame 40
        {9, {16, 46}, {1, 0}},  // the most a thorn strikes: twice
        {13, {42}, {0}},        // after frame 40 without the lock-on rule
        {24, {31}, {1}},
    };
    // Leaves age as the one thing that ends a thorn, so each case must run to update 54.
    world.hasFloor = false;
    for (const Case& c : cases) {
        list->Clear();
        world.posted.clear();
        Thorn(c.cycle);
        std::vector<int> strikes;
        int updates = 0;
        while (list->Count() == 1 && updates < 100) {
            size_t before = world.posted.size();
            list->Update();
            updates++;
            if (world.posted.size() > before) strikes.push_back(updates);
        }
        EXPECT_EQ(updates, 54) << c.cycle;  // removed at its frame 53
        EXPECT_EQ(strikes, c.strikes) << c.cycle;
        // Has to hold before the loop below, which indexes posted by the number of expected rules.
        ASSERT_EQ(world.posted.size(), c.rules.size());
        for (size_t k = 0; k < c.rules.size(); ++k) {
            EXPECT_EQ(world.posted[k].hitRule, c.rules[k]) << c.cycle;
            // The defence value goes with the rule: strikes up to update 31 in these cases carry
            // rule 1 and 3, those from 42 on carry 0 for both.
            EXPECT_EQ(world.posted[k].victimDefence, c.rules[k] == 1 ? 3 : 0) << c.cycle;
        }
    }
}

// Stops on the very update that strikes, so the thorn's current position is the one its box was
// built from.
TEST_F(VandleObjectsTest, TheThornStrike)
{
    world.hasFloor = false;
    Gloomthorn* t = Thorn(0, -2.0f, -1.0f);
    for (int f = 0; f < 25; ++f) list->Update();
    ASSERT_EQ(world.posted.size(), 1u);
    const ArmsAttack& a = world.posted[0];
    EXPECT_FLOAT_EQ(a.damage, 4.0f);
    EXPECT_FLOAT_EQ(a.stun, 6.0f);
    EXPECT_EQ(a.attackId, 444);
    EXPECT_EQ(a.ownerTeam, 3);
    // The thorn flies left here but keeps the facing of 1 it was given, and the strike takes that
    // facing rather than the direction of flight.
    EXPECT_EQ(a.facing, 1);
    EXPECT_EQ(a.objectFlag, 1);
    EXPECT_EQ(a.pushFromCentre, 1);
    EXPECT_EQ(a.launch, 1);
    EXPECT_FLOAT_EQ(a.x1, t->x - 12.0f);
    EXPECT_FLOAT_EQ(a.x2, t->x + 12.0f);
    EXPECT_FLOAT_EQ(a.y1, t->y - 12.0f);
    EXPECT_FLOAT_EQ(a.y2, t->y + 12.0f);
    EXPECT_FLOAT_EQ(a.z1, -5.0f);
    EXPECT_FLOAT_EQ(a.z2, 27.0f);
    EXPECT_EQ(a.effectKind, 0);
    EXPECT_FLOAT_EQ(a.knockX, 0.3f);
    EXPECT_FLOAT_EQ(a.knockY, -2.0f);
    EXPECT_EQ(t->attackBoxValid, 0);
    // Twenty-five steps of -2 from 300, so the strike itself neither stops nor slows the thorn.
    EXPECT_FLOAT_EQ(t->x, 300.0f - 50.0f);
}

// The top byte of the colour loses 32 a frame: 255 - 32 = 223 on frame 46 and 31 on frame 52. One
// more step would go below zero, and frame 53 removes the thorn instead.
TEST_F(VandleObjectsTest, TheThornFadesFromFrame46)
{
    world.hasFloor = false;
    Gloomthorn* t = Thorn(0);
    for (int f = 0; f < 46; ++f) list->Update();
    EXPECT_EQ(t->colour, 0xFFFFFFFFu);
    list->Update();  // its frame 46
    EXPECT_EQ(t->colour, (223u << 24) | 0x00FFFFFFu);
    for (int f = 0; f < 6; ++f) list->Update();
    EXPECT_EQ(t->colour, (31u << 24) | 0x00FFFFFFu);
    list->Update();
    EXPECT_EQ(list->Count(), 0);
}

// Three endings in turn: a wall, a plain floor and a triangle floor. Each new Thorn() call
// replaces a pointer whose object the list has already destroyed.
TEST_F(VandleObjectsTest, WallsAndFloorsEndAThorn)
{
    world.walls = {320.0f};
    // A single step of 10 from x 300 leaves the centre short of the wall at 320, so the thorn ends
    // before its centre gets there.
    Thorn(0, 10.0f, -1.0f);
    list->Update();
    EXPECT_EQ(list->Count(), 0);
    world.walls.clear();
    // The floor is met 20 units below its centre.
    Gloomthorn* t = Thorn(0, 0.0f, 6.0f);
    // The point 20 below the centre decides: after one step it is at -1, still above the floor at
    // 0, and after two it would be at 5.
    t->y = -27.0f;
    list->Update();
    EXPECT_EQ(list->Count(), 1);
    EXPECT_FLOAT_EQ(t->y, -21.0f);
    list->Update();
    EXPECT_EQ(list->Count(), 0);
    world.triangleFloor = true;
    t = Thorn(0, 0.0f, 6.0f);
    // One step of 6 carries the centre itself across the floor height, from -3 to 3.
    t->y = -3.0f;
    list->Update();
    EXPECT_EQ(list->Count(), 0);
}

// The thorn is drawn directly and never joins the list, so its cycle stays where it was set. 23
// and 24 stand on either side of the change to the flare.
TEST_F(VandleObjectsTest, TheFlareDrawsTheNextButOneAnimationAboutItsCentre)
{
    for (int16_t anim : {int16_t{0}, int16_t{1}}) {
        for (int16_t cycle : {int16_t{23}, int16_t{24}, int16_t{29}}) {
            world.draws.clear();
            world.sheetAnims.clear();
            Gloomthorn t;
            t.effectSet = world.commonSheets;
            t.animation = anim;
            t.cycle = cycle;
            const float camera[2] = {0.0f, 0.0f};
            t.DrawFront(camera, 0xFFFFFFFFu);
            ASSERT_EQ(world.draws.size(), 1u);
            bool flare = cycle >= 24;
            EXPECT_EQ(world.sheetAnims[0], flare ? anim + 2 : anim);
            EXPECT_FLOAT_EQ(world.draws[0].transform.pivotX, flare ? 17.0f : 5.0f);
            // The other animation and pivot apply to the one draw only. Both must be put back, or
            // the next frame would start from the flare's values.
            EXPECT_EQ(t.animation, anim);
            EXPECT_FLOAT_EQ(t.transform.pivotX, 5.0f);
        }
    }
}

// Follows one lance through its whole life. Rising at 4 a frame from y 0, it reaches -100 on
// update 25 and turns; the update counter runs on through all three loops as a shared limit
// against an endless flight.
TEST_F(VandleObjectsTest, TheLanceGrowsRisesTurnsSearchesTheFloorAndShrinksAway)
{
    ForebearBullet* l = Lance(364.0f, 0.5f, -4.0f);
    int updates = 0, rings = 0, risingStrikes = 0;
    std::vector<ArmsAttack> fallingStrikes;
    while (l->descending == 0 && updates < 200) {
        size_t e = world.added.size(), a = world.posted.size();
        list->Update();
        updates++;
        rings += static_cast<int>(world.added.size() - e);
        if (world.posted.size() > a) {
            risingStrikes++;
            EXPECT_EQ(updates, 12);
        }
        // The height condition leaves out the update that turns the lance, so full length is
        // checked only for updates 11 to 24.
        if (updates > 10 && l->y > -100.0f) {
            EXPECT_FLOAT_EQ(l->transform.scaleY, 1.0f) << updates;
        }
        if (updates <= 10) {
            EXPECT_NEAR(l->transform.scaleY, 0.1f * static_cast<float>(updates), 1e-4f);
        }
    }
    EXPECT_EQ(rings, 10);  // the ring shows while it grows out of the ground
    EXPECT_EQ(risingStrikes, 1);
    EXPECT_LE(l->y, -100.0f);
    EXPECT_FLOAT_EQ(l->vy, 4.0f);
    EXPECT_EQ(l->grounded, 0);
    const ArmsAttack& up = world.posted[0];
    // Four times the lance's own damage of 1; the blows while falling use the plain figure.
    EXPECT_FLOAT_EQ(up.damage, 4.0f);
    EXPECT_FLOAT_EQ(up.stun, 6.0f);
    EXPECT_EQ(up.launch, 1);
    EXPECT_EQ(up.effectKind, 1);
    EXPECT_FLOAT_EQ(up.knockX, 0.0f);
    EXPECT_FLOAT_EQ(up.knockY, -5.0f);
    EXPECT_FLOAT_EQ(up.z1, -14.0f);
    EXPECT_FLOAT_EQ(up.z2, 33.0f);
    EXPECT_EQ(up.ownerTeam, 3);
    EXPECT_EQ(l->attackBoxValid, 0);

    // Drops the ten rings of the rise, so the checks at the end see only effects added after the
    // turn.
    world.added.clear();
    while (l->grounded == 0 && updates < 400) {
        list->Update();
        updates++;
    }
    ASSERT_EQ(l->grounded, 1);
    // Found when the floor lies within ten frames of fall: anchored at the clipped point.
    EXPECT_GE(l->y, -40.0f);
    EXPECT_LT(l->y, -36.0f);
    EXPECT_NEAR(l->anchorY, 0.0f, 1e-4f);
    // Ten frames at 0.5 sideways make 5. It is kept in a local because the lance is gone by the
    // time the rings are compared with it.
    float expectAnchorX = l->x + 5.0f;
    EXPECT_FLOAT_EQ(l->anchorX, expectAnchorX);
    size_t idsFrom = world.posted.size();
    while (list->Count() == 1 && updates < 400) {
        list->Update();
        updates++;
    }
    EXPECT_EQ(list->Count(), 0);
    // Without this, a lance that showed no ring at all would pass the loop below unchecked.
    ASSERT_FALSE(world.added.empty());
    for (const ArmsEffect& r : world.added) {
        EXPECT_FLOAT_EQ(r.x, expectAnchorX);
        EXPECT_FLOAT_EQ(r.y, 0.0f);
        EXPECT_FLOAT_EQ(r.z, 10.0f);
        EXPECT_EQ(r.animation, 4);
        EXPECT_EQ(r.mirror, 1);
        EXPECT_EQ(r.life, 6);
        EXPECT_EQ(r.fadeStart, 6);
        EXPECT_FLOAT_EQ(r.transform.scaleX, 0.8f);
        EXPECT_FLOAT_EQ(r.transform.scaleY, 0.292f);
        EXPECT_EQ(r.transform.order, 1u);
        EXPECT_EQ(r.transform.pivotFlags, 3u);
        EXPECT_EQ(r.topLayer, 1);
        EXPECT_EQ(r.colour, 0x10FFFFFFu);
    }
    (void)idsFrom;
}

// Starts in the falling stage at full length, so no rising strike, with its different damage and
// effect, gets among the posted attacks.
TEST_F(VandleObjectsTest, TheFallingLanceStrikesEverySixFramesHarderOnceLanded)
{
    ForebearBullet* l = Lance(364.0f, 0.0f, 4.0f);
    l->y = -100.0f;
    l->descending = 1;
    l->grounded = 0;
    l->transform.scaleY = 1.0f;
    l->flightFrames = 0;
    std::vector<int> strikeFrames;
    // The list is asked first, so the lance is not read after its removal.
    while (list->Count() == 1 && l->flightFrames < 100) {
        size_t before = world.posted.size();
        list->Update();
        if (world.posted.size() > before) strikeFrames.push_back(l->flightFrames);
    }
    ASSERT_GE(strikeFrames.size(), 3u);
    // The counter starts at 0 and is read after the update, so strikes fall on 1, 7, 13 and so on.
    for (size_t k = 0; k < strikeFrames.size(); ++k) EXPECT_EQ(strikeFrames[k] % 6, 1);
    uint16_t lastId = 0;
    bool sawLanded = false;
    for (const ArmsAttack& a : world.posted) {
        EXPECT_FLOAT_EQ(a.damage, 1.0f);
        EXPECT_EQ(a.hitRule, 7u);
        EXPECT_EQ(a.effectKind, 0);
        EXPECT_FLOAT_EQ(a.knockY, 0.0f);
        // Each strike must carry an id other than the one before it.
        EXPECT_NE(a.attackId, lastId);
        lastId = a.attackId;
        // The down time tells the two stages apart: 80 once landed, 12 while still in the air. The
        // flag proves that the landed branch really ran.
        if (a.downFrames == 80) {
            EXPECT_EQ(a.victimDefence, 1);
            sawLanded = true;
        } else {
            EXPECT_EQ(a.downFrames, 12);
            EXPECT_EQ(a.victimDefence, 0);
        }
    }
    EXPECT_TRUE(sawLanded);
}

// With no floor the search never succeeds, so only the height limit can remove the lance. It
// starts at half length to check that the scale does not pass 1 during a long fall.
TEST_F(VandleObjectsTest, ALanceOverAGapNeverLandsAndGoesBelow400)
{
    world.hasFloor = false;
    ForebearBullet* l = Lance(364.0f, 0.0f, 4.0f);
    l->y = -100.0f;
    l->descending = 1;
    l->grounded = 0;
    l->transform.scaleY = 0.5f;
    int updates = 0;
    while (list->Count() == 1 && updates < 400) {
        list->Update();
        updates++;
        if (list->Count() == 1) {
            EXPECT_EQ(l->grounded, 0);
            EXPECT_LE(l->transform.scaleY, 1.0f);
        }
    }
    // -100 + 4 n > 400 first at n = 126.
    EXPECT_EQ(updates, 126);
}

// The expected angle is the plain quotient of the speeds, 0.5 / -4 = -0.125, and not its arc
// tangent, which would be about -0.1244 and fail the comparison.
TEST_F(VandleObjectsTest, TheLancePointsAlongItsFlight)
{
    world.hasFloor = false;
    ForebearBullet* l = Lance(364.0f, -0.5f, -4.0f);
    list->Update();
    EXPECT_FLOAT_EQ(l->transform.angle, -(-0.5f) / -4.0f);
    EXPECT_FLOAT_EQ(l->x, 363.5f);
    EXPECT_FLOAT_EQ(l->y, -4.0f);
}

}  // namespace
