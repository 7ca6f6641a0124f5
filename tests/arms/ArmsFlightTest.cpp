// Thrown weapons against a floor and a wall: the turn, the drop, the three bounces, each kind's own flight.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/DollClass.h"
#include "arms/OharaiClass.h"
#include "arms/PANBallClass.h"
#include "arms/QuakestudClass.h"

namespace {

// Throws weapons in a fake world with a floor at y 0 and optional walls, steps the list frame by
// frame and checks speed, angle, state flags and the attacks posted. Throw sets the fields of a
// released weapon and hands it to the list; a test may then override some of them to start in the
// middle of a flight. The first update uses up launchPending by moving the weapon ahead of its
// thrower. Negative y is up, so a positive vy falls. The list is emptied around each test because
// it is shared.
class ArmsFlightTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override { list->Clear(); }

    // A weapon thrown right from (x, y) at speed vx, as a holder releases it.
    ArmsDataClass* Throw(uint16_t kind, float x, float y, float vx, int16_t variant = 0)
    {
        auto o = list->Create(kind, 1, variant);
        ArmsDataClass* raw = o.get();
        o->x = x;
        o->y = y;
        o->z = 0;
        o->vx = vx;
        // The direction comes from the sign of the speed; a speed of zero counts as right.
        o->facing = vx >= 0 ? 1 : 0;
        o->moving = 1;
        o->attacking = 1;
        o->launchPending = 1;
        o->pickable = 0;
        o->owner = 0;
        // This is the id that a hit is recognised by: the stud test puts 1 into activeIds to
        // report that the attack landed.
        o->attackId = 1;
        o->damage = 10;
        list->Add(std::move(o));
        return raw;
    }
    // Runs update passes until the object lies still; returns the frames it took.
    int RunToRest(ArmsDataClass* o, int limit = 600)
    {
        for (int f = 0; f < limit; f++) {
            list->Update();
            // An empty list means that the object was freed, so this test has to come before o is
            // read.
            if (list->Count() == 0) return -1;
            if (!o->moving) return f + 1;
        }
        // The limit also comes back when the object is still moving, so callers check pickable as
        // well.
        return limit;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

}  // namespace

TEST_F(ArmsFlightTest, SwordTurnsAtTheWallDropsAndLiesStillAfterThreeBounces)
{
    world.walls = {300.0f};
    ArmsDataClass* s = Throw(0, 200, -30, 12);
    list->Update();
    // Launched 20 ahead and 8 up, then flies level and spins 30 degrees a frame.
    EXPECT_FLOAT_EQ(s->x, 232.0f);
    EXPECT_FLOAT_EQ(s->y, -38.0f);
    EXPECT_EQ(s->attacking, 1);
    EXPECT_NEAR(s->angle, 30.0f * kArmsDegree, 1e-5f);
    // One update posts one attack while the weapon is attacking.
    ASSERT_EQ(world.posted.size(), 1u);
    EXPECT_EQ(world.posted[0].objectFlag, 1);
    EXPECT_FLOAT_EQ(world.posted[0].stun, 8.0f);
    // Facing right the box is mirrored.
    EXPECT_FLOAT_EQ(world.posted[0].x1, 222.0f);
    EXPECT_FLOAT_EQ(world.posted[0].x2, 242.0f);
    EXPECT_EQ(s->attackBoxValid, 1);

    // From 232 at 12 a frame, the box edge at x + 10 passes the wall at 300 in the fifth step,
    // well inside the limit of 20 frames.
    int frames = 0;
    while (s->falling == 0 && frames++ < 20) list->Update();
    ASSERT_EQ(s->falling, 1);
    EXPECT_EQ(s->facing, 0);
    EXPECT_FLOAT_EQ(s->vx, -2.0f);
    EXPECT_EQ(s->attacking, 0);
    EXPECT_LE(s->x, 300.0f - 10.0f);

    // The turn at the wall ended the attack, so the count must not grow during the drop and the
    // bounces.
    size_t posted = world.posted.size();
    int rest = RunToRest(s);
    ASSERT_GT(rest, 0);
    EXPECT_EQ(s->bounces, 3);
    EXPECT_EQ(s->pickable, 1);
    EXPECT_EQ(s->falling, 0);
    EXPECT_EQ(s->vx, 0.0f);
    EXPECT_EQ(s->angle, 0.0f);
    EXPECT_EQ(world.posted.size(), posted);
    EXPECT_LT(s->x, 300.0f);
    EXPECT_NEAR(s->y, 0.0f, 10.0f);
}

TEST_F(ArmsFlightTest, AFallingWeaponReversesOffAWallAtSixTenths)
{
    world.walls = {100.0f};
    ArmsDataClass* s = Throw(0, 50, -200, 5);
    // The weapon is put straight into its fall: without this the launch would move it 20 ahead,
    // past the wall. At 88 the box reaches to 98, and one step of 5 carries it over 100. The
    // height of -200 keeps the floor out of it.
    s->launchPending = 0;
    s->falling = 1;
    s->attacking = 0;
    s->x = 88;
    list->Update();
    EXPECT_EQ(s->facing, 0);
    EXPECT_NEAR(s->vx, -5.0f * 0.6f, 1e-5f);
}

TEST_F(ArmsFlightTest, TheThirdContactKeepsAHalfTurnWhenUpsideDown)
{
    ArmsDataClass* s = Throw(0, 100, -2, 1);
    s->launchPending = 0;
    s->falling = 1;
    s->attacking = 0;
    // With two bounces already made, the next contact is the one that ends the motion.
    s->bounces = 2;
    s->angle = 180.0f * kArmsDegree;
    s->vy = 3;
    list->Update();
    EXPECT_EQ(s->moving, 0);
    // A weapon lying upside down keeps its half turn, stored with a negative sign, instead of
    // being set back to 0.
    EXPECT_FLOAT_EQ(s->transform.angle, -3.14159f);
}

TEST_F(ArmsFlightTest, TheBroomSinksAfterSevenLevelFrames)
{
    ArmsDataClass* b = Throw(1, 100, -60, 10);
    for (int f = 0; f < 7; f++) list->Update();
    // Seven updates fly level, ending at 100 + 20 + 70 = 190; the eighth is the first to add 0.4
    // to vy.
    EXPECT_FLOAT_EQ(b->vy, 0.0f);
    EXPECT_FLOAT_EQ(b->x, 100.0f + 20.0f + 7 * 10.0f);
    list->Update();
    EXPECT_FLOAT_EQ(b->vy, 0.4f);
}

TEST_F(ArmsFlightTest, TheKnifePointsAlongItsThrowAndDoesNotSpinLevel)
{
    ArmsDataClass* k = Throw(2, 100, -60, 10);
    k->vy = 2;
    list->Update();
    // The tilt is the plain ratio vy / vx, 2 / 10 = 0.2, and not its arctangent, which would be
    // about 0.197.
    EXPECT_FLOAT_EQ(k->transform.angle, 0.2f);
    EXPECT_EQ(k->angle, 0.0f);
    // Placed 20 ahead without rising.
    EXPECT_FLOAT_EQ(k->y, -58.0f);
}

TEST_F(ArmsFlightTest, TheWandIsLobbedAndTheRedWandLiesFlatAtItsFirstContact)
{
    ArmsDataClass* w = Throw(6, 100, -20, 10);
    list->Update();
    // The throw speed of 10 is replaced by a slow lob: 3.4 forward and 5.2 up, of which the first
    // frame's gravity takes 0.2.
    EXPECT_FLOAT_EQ(w->vx, 3.4f);
    EXPECT_NEAR(w->vy, -5.2f + 0.2f, 1e-5f);

    ArmsDataClass* r = Throw(18, 300, -20, 10);
    int frames = RunToRest(r);
    ASSERT_GT(frames, 0);
    // The red wand stops at its first contact without counting a bounce, turned a quarter.
    EXPECT_EQ(r->bounces, 0);
    EXPECT_EQ(r->pickable, 1);
    EXPECT_FLOAT_EQ(r->transform.angle, -kArmsPi / 2.0f);
}

TEST_F(ArmsFlightTest, AThrownBallBouncesTwiceThenRolls)
{
    auto* b = static_cast<PANBallClass*>(Throw(3, 100, -40, 6));
    list->Update();
    EXPECT_FLOAT_EQ(b->vx, 1.0f);
    int contacts = 0;
    for (int f = 0; f < 200 && !b->rolling; f++) {
        int before = b->bounces;
        list->Update();
        // A changed bounce count marks a contact. The contact that starts the roll is left out,
        // since the ball no longer jumps up at 2.4 then.
        if (b->bounces != before && !b->rolling) {
            contacts++;
            EXPECT_FLOAT_EQ(b->vy, -2.4f);
        }
    }
    EXPECT_EQ(contacts, 2);
    EXPECT_EQ(b->rolling, 1);
    EXPECT_GT(RunToRest(b), 0);
    EXPECT_EQ(b->pickable, 1);
}

TEST_F(ArmsFlightTest, TheStudHitsAsManyTimesAsTheThrowAllows)
{
    struct Case {
        int16_t rating;
        uint8_t air, run;
        int hits;
    };
    // A higher rating gives fewer hits. At rating 3 an air throw raises 4 to 5, while at rating 7
    // one hit is left even with both flags set.
    for (Case c : {Case{0, 1, 1, 9}, Case{7, 1, 1, 1}, Case{3, 0, 0, 4}, Case{3, 1, 0, 5}}) {
        list->Clear();
        auto* s = static_cast<QuakestudClass*>(Throw(4, 100, -60, 8));
        s->throwRating = c.rating;
        s->airThrow = c.air;
        s->runThrow = c.run;
        list->Update();
        EXPECT_EQ(s->hitsLeft, c.hits);
    }
    // A hit stalls it at a crawl with no attack for six frames.
    world.activeIds = {1};
    // The last case's stud is still in the list and is its first object; GetAt counts from one.
    auto* s = static_cast<QuakestudClass*>(list->GetAt(1));
    s->CheckOwnHit();
    world.activeIds.clear();
    EXPECT_EQ(s->stallFrames, 6);
    float x0 = s->x;
    size_t posted = world.posted.size();
    // During the stall it moves at a twentieth of its speed, 8 * 0.05 = 0.4, and posts no attack.
    list->Update();
    EXPECT_NEAR(s->x - x0, 8.0f * 0.05f, 1e-4f);
    EXPECT_EQ(world.posted.size(), posted);
}

TEST_F(ArmsFlightTest, ADollLitByItsGroundContactExplodesAfterItsFuse)
{
    auto* d = static_cast<DollClass*>(Throw(5, 100, -10, 4, 1));
    d->vy = 3;
    int frames = 0;
    while (!d->lit && frames++ < 100) list->Update();
    // The update that lit it also burnt the one-frame fuse.
    ASSERT_EQ(d->lit, 1);
    EXPECT_EQ(d->fuse, 0);
    EXPECT_EQ(list->Count(), 1);
    list->Update();
    // The explosion removes and frees the doll, so d must not be read from here on; the blast is
    // the last attack posted.
    EXPECT_EQ(list->Count(), 0);
    ASSERT_FALSE(world.posted.empty());
    const ArmsAttack& blast = world.posted.back();
    EXPECT_FLOAT_EQ(blast.damage, 30.0f);
    EXPECT_EQ(blast.hitRule, 9u);
    EXPECT_EQ(blast.blowKind, 3u);
    EXPECT_EQ(world.sounds.back(), 5);
}

TEST_F(ArmsFlightTest, DeflectionAndTakeOverFollowTheStrengths)
{
    struct Case {
        uint16_t objStrength, attackStrength;
        uint8_t takeOver;
        bool deflected, taken;
    };
    // In these rows the object is knocked away when its strength is at most one above the
    // attack's: 1 against 0 and 2 against 1, but not 2 against 0. A take-over changes the owner
    // and leaves the flight alone.
    for (Case c : {Case{1, 0, 0, true, false}, Case{2, 0, 0, false, false}, Case{2, 1, 0, true, false},
                   Case{2, 0, 1, false, true}}) {
        list->Clear();
        world.effects.clear();
        ArmsDataClass* s = Throw(0, 100, -60, 10);
        list->Update();
        // Overwritten after the launch, so the same sword can stand for strong and weak objects.
        s->strength = c.objStrength;
        ArmsAttackView a;
        a.x1 = 0;
        a.x2 = 400;
        a.y1 = -200;
        a.y2 = 200;
        a.z1 = -50;
        a.z2 = 50;
        a.ownerTeam = 2;
        a.strength = c.attackStrength;
        a.takeOver = c.takeOver;
        world.pass = {a};
        list->CheckAttacked();
        // Read from world.pass, because the assignment above copied a into it.
        EXPECT_EQ(world.pass[0].deflected, c.deflected ? 1 : 0);
        EXPECT_EQ(s->owner, c.taken ? 2 : 0);
        EXPECT_EQ(s->falling, c.deflected ? 1 : 0);
        EXPECT_EQ(world.effects.size(), c.deflected ? 1u : 0u);
        // An attack of the owner itself never touches the object.
        world.pass[0].ownerTeam = s->owner;
        world.pass[0].deflected = 0;
        list->CheckAttacked();
        EXPECT_EQ(world.pass[0].deflected, 0);
    }
    world.pass.clear();
}

TEST_F(ArmsFlightTest, PoisonSparklesOnTheFramesThatReachAMultipleOfTwenty)
{
    ArmsDataClass* s = Throw(0, 100, 0, 0);
    s->moving = 0;
    s->attacking = 0;
    s->statusTimer = 41;
    std::vector<int> sparkleFrames;
    // 45 frames run the timer from 41 past its end, which shows that reaching 0 makes no sparkle.
    // The value noted is the one after the update.
    for (int f = 0; f < 45; f++) {
        size_t before = world.effects.size();
        list->Update();
        if (world.effects.size() != before) {
            EXPECT_EQ(world.effects.size() - before, 2u);
            sparkleFrames.push_back(s->statusTimer);
        }
    }
    EXPECT_EQ(sparkleFrames, (std::vector<int>{40, 20}));
}

TEST_F(ArmsFlightTest, AWarpThrowVanishesAndDropsOntoAnotherBody)
{
    // The bodies differ in x and z, so the drop shows which one was chosen.
    for (int i = 0; i < 3; i++) {
        world.bodies[i].present = true;
        world.bodies[i].inPlay = 1;
        world.bodies[i].x = 200.0f + 150.0f * i;
        world.bodies[i].z = 5.0f * i;
    }
    ArmsDataClass* s = Throw(0, 100, -30, 10);
    s->warping = 1;
    for (int f = 0; f < 5; f++) list->Update();
    EXPECT_FLOAT_EQ(s->y, -1500.0f);
    EXPECT_EQ(s->attacking, 0);
    // The weapon waits far above the field with its attack off. By frame 155 it has a target and
    // attacks again.
    for (int f = 5; f < 155; f++) list->Update();
    // Body 0 has the index that Throw sets as owner, so it is not an accepted target.
    ASSERT_TRUE(s->warpTarget == 1 || s->warpTarget == 2) << s->warpTarget;
    EXPECT_EQ(s->attacking, 1);
    EXPECT_EQ(world.sounds, (std::vector<int>{41}));
    const ArmsBody& t = world.bodies[s->warpTarget];
    for (int f = 155; f < 160; f++) list->Update();
    // It comes straight down on the target: same x, no sideways speed, 10 a frame.
    EXPECT_FLOAT_EQ(s->x, t.x);
    EXPECT_FLOAT_EQ(s->vx, 0.0f);
    EXPECT_FLOAT_EQ(s->vy, 10.0f);
    EXPECT_EQ(world.added.size(), 6u);
    int frames = 0;
    while (s->warping && frames++ < 100) list->Update();
    EXPECT_EQ(s->warping, 0);
    EXPECT_EQ(s->falling, 1);
    EXPECT_EQ(s->attacking, 0);
}

TEST_F(ArmsFlightTest, AWarpWithFewerThanTwoBodiesDropsWhereItWas)
{
    world.bodies[0].present = true;
    world.bodies[0].inPlay = 1;
    ArmsDataClass* s = Throw(0, 100, -30, 10);
    s->warping = 1;
    // Made after the throw, so it counts the numbers drawn by the updates alone. With one body
    // there is nothing to choose, and none may be drawn.
    DrawCounter draws;
    for (int f = 0; f < 160; f++) list->Update();
    EXPECT_EQ(s->warpTarget, -1);
    EXPECT_FLOAT_EQ(s->warpPoint[1], -120.0f);
    EXPECT_EQ(draws.Count(), 0);
}

TEST_F(ArmsFlightTest, TheFirstGroundContactDropsAtSixAndAHalfAndBouncesAtFourTenthsAndMinusSevenTenths)
{
    // A sword lobbed onto the floor before it ever fell: the contact makes it fall at 6.5, then the
    // bounce keeps 0.4 of its x speed and turns its y speed back at 0.7.
    // (The floor counts from 10 above it while fewer than two bounces were made.)
    ArmsDataClass* s = Throw(0, 100, -12, 10);
    s->launchPending = 0;
    // One step takes y from -12 to -9, which is inside that margin of 10.
    s->vy = 3;
    list->Update();
    EXPECT_EQ(s->falling, 1);
    EXPECT_EQ(s->attacking, 0);
    EXPECT_EQ(s->bounces, 1);
    EXPECT_FLOAT_EQ(s->vx, 10.0f * 0.4f);
    // This comes to -4.55: the 3 it arrived with is replaced by 6.5 before the bounce turns it.
    EXPECT_FLOAT_EQ(s->vy, 6.5f * -0.7f);
    EXPECT_FLOAT_EQ(s->x, 110.0f);  // this frame still moves at the speed it had
}

TEST_F(ArmsFlightTest, AWarpThrowStartsTwentyAheadAndEightUpThenFliesAtElevenAFrame)
{
    for (uint8_t facing : {uint8_t{1}, uint8_t{0}}) {
        list->Clear();
        ArmsDataClass* s = Throw(0, 400, -30, facing ? 10.0f : -10.0f);
        s->warping = 1;
        list->Update();
        EXPECT_EQ(s->launchPending, 0);
        // Facing left mirrors the offset and the speed: 431 then 442 on the right, 369 then 358 on
        // the left. The second update shows that the 20 is added once.
        const float dir = facing ? 1.0f : -1.0f;
        EXPECT_FLOAT_EQ(s->x, 400.0f + dir * (20.0f + 11.0f)) << "facing " << int{facing};
        EXPECT_FLOAT_EQ(s->y, -38.0f);
        list->Update();
        EXPECT_FLOAT_EQ(s->x, 400.0f + dir * (20.0f + 22.0f)) << "facing " << int{facing};
        EXPECT_FLOAT_EQ(s->y, -38.0f);
    }
}
