// The iron wheel: its launch, the turn at side and depth walls with the plain stage's nudge, the
// rests after hits and the hit limits per leg, its attack, the gauge items and its rings.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/IronWheelClass.h"
#include "arms/ItemList.h"

namespace {

// Angle added at a wall contact, in radians because the tests feed it straight to sin and cos. At
// speed 5 it gives 4.698 sideways and 1.710 in depth.
constexpr float kTurn = 1.2217295f;    // 70 degrees
// Half of kTurn. It is subtracted near one corner of the plain stage and added near the other.
constexpr float kNudge = 0.61086476f;  // 35 degrees

// Both lists are singletons that outlive a test, while the fake world is built anew with the
// fixture. Emptying the lists at both ends keeps one test's objects out of the next, and TearDown
// does it while the world member still exists.
class WheelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list->Clear();
        items->Clear();
        world.hasFloor = false;
    }
    void TearDown() override
    {
        list->Clear();
        items->Clear();
    }
    // As the maker throws it.
    IronWheelClass* Throw(float x, float z, uint8_t facing, int16_t power)
    {
        auto w = std::make_unique<IronWheelClass>();
        w->damage = 20.0f;
        w->bodyBox = {-15, -9, 15, 9};
        w->vz = -5.0f;
        w->kind = 50;
        w->facing = facing;
        w->x = x;
        w->y = -20.0f;
        w->z = z;
        w->moving = 1;
        w->attacking = 1;
        // Makes the first Update run the launch step. Rolling sets it back to 0 for tests that
        // need an exact starting place.
        w->launchPending = 1;
        w->transform.scaleX = 0.5f;
        w->transform.scaleY = 0.19f;
        w->owner = 1;
        w->owner2 = 0;
        w->throwRating = 3;
        w->attackId = 500;
        w->wheelPower = power;
        w->effectSet = world.commonSheets;
        // Taken before the move, because the list owns the wheel afterwards. The pointer is good
        // only until the list drops the wheel.
        IronWheelClass* raw = w.get();
        list->Add(std::move(w));
        return raw;
    }
    // Already under way: no launch.
    IronWheelClass* Rolling(float x, float z, float vx, float vz, float angle)
    {
        // The overrides below happen before any Update, so the launch never shifts this wheel: its
        // first pass starts from exactly the given place and velocity.
        IronWheelClass* w = Throw(x, z, 1, 3);
        w->launchPending = 0;
        w->flightFrames = 1;
        w->vx = vx;
        w->vz = vz;
        w->angle = angle;
        return w;
    }
    // Update comes first because it moves the wheel and posts its attack; CheckOwnHit then handles
    // the hits of that same pass.
    void Pass()
    {
        list->Update();
        list->CheckOwnHit();
    }
    // A pass with a body in the wheel's way: an attack made this pass hits it.
    void PassHitting(IronWheelClass* w)
    {
        // Comparing the number of posted attacks before and after Update tells whether the wheel
        // attacked in this pass. A resting or spent wheel posts nothing, so its id is not made
        // active and no hit can be counted for it.
        const size_t before = world.posted.size();
        list->Update();
        world.activeIds.clear();
        if (world.posted.size() > before) world.activeIds = {w->attackId};
        list->CheckOwnHit();
        // Left set, the id would report a hit to a later CheckOwnHit, even in a pass without an
        // attack.
        world.activeIds.clear();
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
    ItemList* items = ItemList::GetInstance();
};

TEST_F(WheelTest, TheLaunchPutsItOutOfTheHandsAndIntoTheDepth)
{
    for (uint8_t facing : {uint8_t{1}, uint8_t{0}}) {
        list->Clear();
        IronWheelClass* w = Throw(400.0f, 100.0f, facing, 0);
        Pass();
        const float s = facing ? 1.0f : -1.0f;
        // The launch adds 34, 15 and 34 in the facing direction: x 483 facing right, 317 facing
        // left.
        EXPECT_FLOAT_EQ(w->x, 400.0f + s * (34.0f + 15.0f + 34.0f));
        // The launch itself takes 16 off the depth, and the same pass already flies one step of
        // -5: 100 becomes 79. The next pass adds only the step, giving 74.
        EXPECT_FLOAT_EQ(w->z, 100.0f - 16.0f - 5.0f);
        EXPECT_FLOAT_EQ(w->y, -20.0f);  // floors do not matter: it keeps its height
        EXPECT_EQ(w->launchPending, 0);
        EXPECT_EQ(w->facing, facing);
        Pass();
        EXPECT_FLOAT_EQ(w->z, 100.0f - 16.0f - 10.0f);
    }
}

TEST_F(WheelTest, AWallCloseBehindTurnsItAtTheLaunch)
{
    // The launch would go 16 back, from 100 to 84, so a wall at 90 cuts that move after 10.
    world.depthWalls = {90.0f};
    IronWheelClass* w = Throw(400.0f, 100.0f, 1, 3);
    Pass();
    // 34 aside and 10 back to the wall, 15 out of it, then turned: the 15 push goes the new way.
    EXPECT_EQ(w->facing, 0);
    EXPECT_FLOAT_EQ(w->angle, kTurn);
    EXPECT_FLOAT_EQ(w->vx, std::sin(kTurn) * 5.0f);
    EXPECT_FLOAT_EQ(w->vz, std::cos(kTurn) * 5.0f);
    // The limit drops from its starting 3 to 2. Power drops by one as well, but the two are
    // counted separately: the next test starts at power 1, ends at power 0 and still has a limit
    // of 2.
    EXPECT_EQ(w->hitLimit, 2);
    EXPECT_EQ(w->wheelPower, 2);
    // The sideways steps add up to 68, so the wheel stands at 468 before its first flight step of
    // 4.698 carries it to about 472.7.
    EXPECT_FLOAT_EQ(w->x, 400.0f + 34.0f - 15.0f + 49.0f + w->vx);
    EXPECT_FLOAT_EQ(w->z, 90.0f + 15.0f + w->vz);
}

TEST_F(WheelTest, AWallCloseAheadTurnsItAtTheLaunch)
{
    // With a half width of 15 the wheel can get no further than 465, so the second probe from 449
    // moves 16 instead of 34.
    world.walls = {480.0f};
    IronWheelClass* w = Throw(400.0f, 100.0f, 1, 1);
    Pass();
    // Out 34 and 15 to x 449, the second probe stops at the wall: moved back 15 + 5 from there.
    EXPECT_EQ(w->facing, 0);
    EXPECT_FLOAT_EQ(w->angle, kTurn);
    EXPECT_FLOAT_EQ(w->vx, -std::sin(kTurn) * 5.0f);
    EXPECT_FLOAT_EQ(w->vz, std::cos(kTurn) * 5.0f);
    EXPECT_EQ(w->hitLimit, 2);
    EXPECT_EQ(w->wheelPower, 0);
    // 449 less the 16 of the cut move and less 20 is 413; the first step after the turn, -4.698,
    // leaves it near 408.3.
    EXPECT_FLOAT_EQ(w->x, 449.0f - 16.0f - 20.0f + w->vx);  // taken back by the probe's cut move
}

TEST_F(WheelTest, SideWallsTurnItAndThePlainStageNudgesItNearItsCorners)
{
    struct Case {
        float wall;  // the wheel ends its move at wall - 15
        int variant;
        float nudge;
    };
    // Contacts at x 100 and 700 on variant 0 get the nudge. The others bracket those places at 77,
    // 177, 678 and 778, all outside the nudged ranges, and 385 lies mid-stage. The last two rows
    // repeat the nudged places on other variants, where nothing is added.
    const Case cases[] = {{115.0f, 0, -kNudge}, {715.0f, 0, kNudge},  {92.0f, 0, 0.0f}, {192.0f, 0, 0.0f},
                          {693.0f, 0, 0.0f},    {793.0f, 0, 0.0f},    {400.0f, 0, 0.0f},
                          {115.0f, 1, 0.0f},    {715.0f, 2, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        SCOPED_TRACE(c.variant);
        list->Clear();
        world.walls = {c.wall};
        world.stageVariant = c.variant;
        // Reset per case so that the first id handed out is 11 whatever the earlier cases used.
        world.idCounter = 10;
        // One unit short of contact, so the sideways 3 is cut to 1 and the wall is met in the
        // first pass.
        IronWheelClass* w = Rolling(c.wall - 16.0f, 100.0f, 3.0f, -4.0f, 0.3f);
        w->legHits = 2;
        Pass();
        // The turn adds to the angle the wheel already had. From 0.3 it becomes 1.522 without a
        // nudge, 0.911 with the negative one and 2.133 with the positive one, whose cosine is
        // below zero and so sends the wheel back into the depth.
        const float a = 0.3f + kTurn + c.nudge;
        EXPECT_NEAR(w->angle, a, 1e-6f);
        EXPECT_EQ(w->facing, 0);
        EXPECT_NEAR(w->vx, -std::sin(a) * 5.0f, 1e-5f);
        EXPECT_NEAR(w->vz, std::cos(a) * 5.0f, 1e-5f);
        EXPECT_FLOAT_EQ(w->x, c.wall - 15.0f);
        // Only the new depth speed counts in the frame of contact; the old -4 is not applied.
        EXPECT_NEAR(w->z, 100.0f + w->vz, 1e-5f);
        EXPECT_EQ(w->attackId, 11);  // a new leg: a fresh id and no hits yet
        EXPECT_EQ(w->legHits, 0);
        EXPECT_EQ(w->hitLimit, 2);
        EXPECT_EQ(w->wheelPower, 2);
    }
}

TEST_F(WheelTest, AWallBehindTurnsItWithoutANudgeAndOneInFrontEndsIt)
{
    world.depthWalls = {40.0f, 150.0f};
    world.idCounter = 7;
    // A step of -5 from 44 would reach 39, past the wall at 40.
    IronWheelClass* w = Rolling(120.0f, 44.0f, 0.0f, -5.0f, 0.0f);
    Pass();
    EXPECT_FLOAT_EQ(w->z, 40.0f);  // stopped at the wall this frame
    EXPECT_FLOAT_EQ(w->angle, kTurn);  // at x 120 on the plain stage, but no nudge
    EXPECT_FLOAT_EQ(w->vx, std::sin(kTurn) * 5.0f);
    EXPECT_EQ(w->facing, 0);
    EXPECT_EQ(w->attackId, 8);
    int frames = 0;
    // From 40 to the front wall at 150 at 1.710 a frame takes about 65 passes. The loop watches
    // the count rather than the wheel, because the list destroys the wheel when it ends.
    while (list->Count() == 1 && frames < 200) {
        Pass();
        ++frames;
    }
    EXPECT_EQ(list->Count(), 0);
    EXPECT_GT(frames, 50);
}

TEST_F(WheelTest, ItRestsFourFramesAfterAHitAndStopsAttackingAtTheLegsLimit)
{
    IronWheelClass* w = Rolling(300.0f, 100.0f, 0.0f, -1.0f, 0.0f);
    w->flightFrames = 5;
    PassHitting(w);
    EXPECT_EQ(world.posted.size(), 1u);
    EXPECT_EQ(w->legHits, 1);
    EXPECT_EQ(w->restTimer, 4);
    const float z = w->z;
    for (int k = 0; k < 3; ++k) {
        PassHitting(w);
        EXPECT_FLOAT_EQ(w->z, z);
    }
    EXPECT_EQ(world.posted.size(), 1u);
    // The timer runs 4, 3, 2, 1 and reaches 0 in this pass. The attack comes back one frame before
    // the movement does, so a hit here starts the next rest with the wheel still in place.
    PassHitting(w);  // the fourth frame of rest: it still stands, but attacks again
    EXPECT_FLOAT_EQ(w->z, z);
    EXPECT_EQ(world.posted.size(), 2u);
    EXPECT_EQ(w->legHits, 2);
    EXPECT_EQ(w->restTimer, 4);
    for (int k = 0; k < 4; ++k) PassHitting(w);
    EXPECT_EQ(w->legHits, 3);
    // The third hit meets the starting limit of 3, and -1 replaces the usual rest of 4. Unlike a
    // rest it blocks attacks for good but not movement, hence the ten steps of -1 below.
    EXPECT_EQ(w->restTimer, -1);
    const size_t made = world.posted.size();
    for (int k = 0; k < 10; ++k) PassHitting(w);
    EXPECT_EQ(world.posted.size(), made);  // spent: it slides on but never attacks again
    EXPECT_FLOAT_EQ(w->z, z - 10.0f);
}

TEST_F(WheelTest, EachWallAllowsOneHitFewerPerLeg)
{
    // Walls behind the wheel, one after the other: each contact starts a leg with one hit fewer.
    world.depthWalls = {82.0f, 63.0f, 44.0f};
    struct Leg {
        int walls;
        int hits;
    };
    // The limit goes 3, 2, 1 and then stays at 1: a third wall does not take away the last hit.
    for (Leg c : {Leg{0, 3}, Leg{1, 2}, Leg{2, 1}, Leg{3, 1}}) {
        SCOPED_TRACE(c.walls);
        list->Clear();
        world.posted.clear();
        IronWheelClass* w = Rolling(300.0f, 100.0f, 0.0f, -5.0f, 0.0f);
        int contacts = 0;
        for (int k = 0; k < 200 && contacts < c.walls; ++k) {
            // A drop in power is the sign of a contact. Starting at 3, the wheel has enough power
            // to show three of them.
            int16_t before = w->wheelPower;
            Pass();
            if (w->wheelPower != before) contacts++;
            // Back to the depth for the next wall.
            w->vx = 0.0f;
            w->vz = -5.0f;
        }
        ASSERT_EQ(contacts, c.walls);
        EXPECT_EQ(w->legHits, 0);
        EXPECT_EQ(w->hitLimit, std::max(1, 3 - c.walls));
        // Without walls the counting below stays within one leg; another contact would clear
        // legHits and change the limit. The walls are put back for the next case.
        world.depthWalls.clear();
        int hits = 0;
        // Three hits need nine passes, one at once and then one after every fourth pass, so 60
        // leaves ample room.
        for (int k = 0; k < 60 && w->restTimer != -1; ++k) {
            int before = w->legHits;
            PassHitting(w);
            if (w->legHits > before) hits++;
        }
        EXPECT_EQ(hits, c.hits);
        world.depthWalls = {82.0f, 63.0f, 44.0f};
    }
}

TEST_F(WheelTest, ASpentWheelStaysSpentAfterAWall)
{
    world.walls = {400.0f};
    IronWheelClass* w = Rolling(300.0f, 100.0f, 5.0f, 0.0f, 0.0f);
    w->restTimer = -1;
    // The wheel needs about 17 passes to cover the 85 units to contact at x 385, so 40 include the
    // turn and a good part of the new leg.
    for (int k = 0; k < 40; ++k) Pass();
    EXPECT_NE(w->attackId, 500);  // it met the wall and got a new id
    EXPECT_TRUE(world.posted.empty());
}

TEST_F(WheelTest, ItsAttackWidensWithItsPower)
{
    struct Case {
        int16_t power;
        float wide;
    };
    // Each power point adds 4 on both sides, up to 8: power 3 gives the same 277 to 323 as power
    // 2. Only the width grows; height and depth stay as they are.
    for (Case c : {Case{0, 0.0f}, Case{1, 4.0f}, Case{2, 8.0f}, Case{3, 8.0f}}) {
        for (uint8_t facing : {uint8_t{0}, uint8_t{1}}) {
            world.posted.clear();
            IronWheelClass w;
            w.bodyBox = {-15, -9, 15, 9};
            w.x = 300.0f;
            w.y = -20.0f;
            w.z = 50.0f;
            w.facing = facing;
            w.wheelPower = c.power;
            w.damage = 20.0f;
            w.owner = 1;
            w.owner2 = 0;
            w.attackId = 9;
            w.MakeAttack();
            ASSERT_EQ(world.posted.size(), 1u);
            const ArmsAttack& a = world.posted[0];
            EXPECT_FLOAT_EQ(a.x1, 285.0f - c.wide) << c.power;
            EXPECT_FLOAT_EQ(a.x2, 315.0f + c.wide) << c.power;
            EXPECT_FLOAT_EQ(a.y1, -29.0f);
            EXPECT_FLOAT_EQ(a.y2, -11.0f);
            EXPECT_FLOAT_EQ(a.z1, 34.0f);
            EXPECT_FLOAT_EQ(a.z2, 66.0f);
            EXPECT_FLOAT_EQ(a.damage, 20.0f);
            EXPECT_FLOAT_EQ(a.stun, 6.0f);
            EXPECT_EQ(a.strength, 0);
            EXPECT_EQ(a.objectFlag, 1);
            EXPECT_EQ(a.pushFromCentre, 1);
            EXPECT_EQ(a.effectKind, 0);
            EXPECT_FLOAT_EQ(a.knockX, 2.0f);
            EXPECT_FLOAT_EQ(a.knockY, -2.0f);
            EXPECT_EQ(a.facing, facing);
            EXPECT_EQ(a.attackId, 9);
            EXPECT_EQ(a.poisonTime, 0);
            EXPECT_EQ(w.attackBoxValid, 1);
        }
    }
    IronWheelClass w;
    // The wheels in the loop leave this timer alone and their attacks carry no poison.
    w.statusTimer = 30;
    w.MakeAttack();
    EXPECT_EQ(world.posted.back().poisonTime, 720);
}

TEST_F(WheelTest, EveryBodyHitThrowsOutTwoGaugeItemsForTheMaker)
{
    IronWheelClass* w = Rolling(300.0f, 100.0f, 0.0f, -1.0f, 0.0f);
    ArmsAttackView other, mine;
    other.attackId = 3;
    other.bodiesHit[0] = 0;
    mine.attackId = 500;
    mine.bodiesHit[0] = 0;
    mine.bodiesHit[1] = 2;
    // Items depend on the bodies listed under the wheel's own id. Two bodies at two items each
    // make 4, with three random draws per item; the body hit by attack 3 adds none.
    world.pass = {other, mine};
    DrawCounter counter(55);
    list->CheckOwnHit();
    EXPECT_EQ(items->Count(), 4);
    EXPECT_EQ(counter.Count(), 12);
    for (ItemDataClass* it = items->First(); it; it = it->next) {
        EXPECT_EQ(it->kind, 6);
        EXPECT_FLOAT_EQ(it->x, w->x);
    }
    world.pass.clear();
    list->CheckOwnHit();
    EXPECT_EQ(items->Count(), 4);
}

TEST_F(WheelTest, ItDrawsOneRingPerPowerUpToThreeAndTheirShadow)
{
    const float camera[2] = {100.0f, 10.0f};
    struct Case {
        int16_t power;
        int rings;
    };
    // Rings are power plus one, with 3 as the most.
    for (Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 3}}) {
        world.draws.clear();
        world.blendModes.clear();
        IronWheelClass w;
        w.effectSet = world.commonSheets;
        w.x = 300.0f;
        w.y = -20.0f;
        w.z = 50.0f;
        w.wheelPower = c.power;
        // Both draw calls run, yet the total equals the ring count, so the rings are not drawn
        // twice.
        w.DrawFront(camera, 0xFFFFFFFF);
        w.Draw(camera, 0xFFFFFFFF);
        ASSERT_EQ(static_cast<int>(world.draws.size()), c.rings);
        for (const auto& d : world.draws) {
            EXPECT_FLOAT_EQ(d.sprite.screenX, 208.0f);
            // Height and depth together, -20 + 50, less the camera's 10 and plus 24 give 44. The
            // shadow leaves the height out and lands at 64.
            EXPECT_FLOAT_EQ(d.sprite.screenY, 44.0f);
            EXPECT_FLOAT_EQ(d.sprite.depth, 50.0f);
            EXPECT_EQ(d.sprite.colour, 0xFFFFFFFFu);
        }
        EXPECT_EQ(world.blendModes.front(), 2u);
        world.draws.clear();
        world.blendModes.clear();
        world.hasFloor = true;
        w.DrawShadow(camera, 0xFFFFFFFF);
        ASSERT_EQ(static_cast<int>(world.draws.size()), c.rings);
        for (const auto& d : world.draws) {
            EXPECT_FLOAT_EQ(d.sprite.screenY, 64.0f);
            EXPECT_FLOAT_EQ(d.sprite.depth, 1.0f);
            EXPECT_EQ(d.sprite.colour, 0x80808080u);
        }
        EXPECT_EQ(world.blendModes.front(), 4u);
        world.draws.clear();
        // A shadow needs a floor to lie on.
        world.hasFloor = false;
        w.DrawShadow(camera, 0xFFFFFFFF);
        EXPECT_TRUE(world.draws.empty());
    }
}

TEST_F(WheelTest, AfterOneWallAPowerThreeWheelStillDrawsThreeRingsAfterTwoTwo)
{
    const float camera[2] = {0.0f, 0.0f};
    world.walls = {400.0f, 200.0f};
    IronWheelClass* w = Rolling(380.0f, 100.0f, 5.0f, 0.0f, 0.0f);
    int contacts = 0;
    for (int k = 0; k < 200 && contacts < 2; ++k) {
        int16_t before = w->wheelPower;
        Pass();
        if (w->wheelPower != before) {
            contacts++;
            world.draws.clear();
            w->DrawFront(camera, 0xFFFFFFFF);
            // Power falls to 2 and then 1, and the ring count follows the current power: 3, then
            // 2.
            EXPECT_EQ(static_cast<int>(world.draws.size()), contacts == 1 ? 3 : 2);
        }
    }
    EXPECT_EQ(contacts, 2);
}

}  // namespace
