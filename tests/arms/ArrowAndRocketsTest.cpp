// Character 16's arrow and rockets: flight, trail, attacks, the end on the stage or a hit, the explosion
// and its draws, take-over and destruction of the arrow, the rockets' height limit and the falling
// rocket's attack, and their drawing.
#include <gtest/gtest.h>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/SoyuzL1ArmsClass.h"
#include "arms/ValiantBArmsClass.h"

namespace {

// Builds arrows and rockets by hand with the values their makers give them, runs them through the
// shared ArmsList and reads the outcome from a fake world. That world supplies floor, walls and
// the attack records of a pass, and collects posted attacks, added effects, draws and blend modes.
// The list owns each object once it is added, so the raw pointers the helpers return are good only
// until an Update removes the object. The list is a singleton, which is why it is emptied before
// and after each test.
class ArrowTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override { list->Clear(); }

    // The arrow as its maker fires it from a body at (x, y, z).
    ValiantBArmsClass* Arrow(float bx, float by, float bz, uint8_t facing)
    {
        auto a = std::make_unique<ValiantBArmsClass>();
        a->damage = 21.0f;
        // The box is written for an arrow facing left, reaching 38 from x in that direction.
        // Facing right it is mirrored, so it covers x to x + 38.
        a->bodyBox = {-38, -2, 0, 2};
        a->strength = 2;
        a->kind = 50;
        a->attackId = 40;
        a->attacking = 1;
        a->moving = 1;
        a->animation = 0;
        a->specialThrow = 1;
        a->facing = facing;
        // The start lies 4 units ahead of the body, 46 above it and 1 less in z: a body at (300,
        // 0, 50) facing right gives (304, -46, 49).
        a->x = facing ? bx + 4.0f : bx - 4.0f;
        a->y = by - 46.0f;
        a->z = bz - 1.0f;
        a->vx = facing ? 19.0f : -19.0f;
        a->transform.scaleX = a->transform.scaleY = 0.45f;
        a->transform.pivotX = 126.0f;
        a->transform.pivotY = 94.0f;
        // The owner is the team that the posted attacks carry, and attacks of this same team leave
        // the arrow alone.
        a->owner = 2;
        a->owner2 = 0xFFFF;
        a->effectSet = world.commonSheets;
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
        ValiantBArmsClass* raw = a.get();
        list->Add(std::move(a));
        return raw;
    }
    // A rocket: rising (vy -19, owned) or falling (vy +19, no owner).
    SoyuzL1ArmsClass* Rocket(float px, float py, float pz, bool falling)
    {
        auto r = std::make_unique<SoyuzL1ArmsClass>();
        r->damage = falling ? 46.0f : 25.0f;
        r->strength = 3;
        r->kind = 50;
        r->bodyBox = {-26, -24, 26, 24};
        r->attackId = 41;
        r->attacking = 1;
        r->moving = 1;
        r->specialThrow = 1;
        r->animation = 1;
        r->facing = 1;
        r->x = px;
        r->y = py;
        r->z = pz;
        r->vy = falling ? 19.0f : -19.0f;
        // A quarter turn either way, with the sign of the vertical speed, points the sprite along
        // the flight.
        r->transform.angle = falling ? 1.570795f : -1.570795f;
        r->colour = 0xFAFAFAFA;
        // 0xFFFF stands for no owner and is posted as the attack's team, unlike the rising
        // rocket's team 1.
        r->owner = falling ? 0xFFFF : 1;
        r->owner2 = 0xFFFF;
        r->effectSet = world.commonSheets;
        SoyuzL1ArmsClass* raw = r.get();
        list->Add(std::move(r));
        return raw;
    }
    // One pass as the event runs it: update, then the hits of the pass are read.
    void Pass()
    {
        // The order matters: Update moves the object and posts its attack, and only then do the
        // two checks read world.pass, which the tests fill by hand. An object spent by a check
        // stays in the list until the next Update.
        list->Update();
        list->CheckOwnHit();
        list->CheckAttacked();
    }

    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

TEST_F(ArrowTest, TheArrowFliesLevelAttackingEveryFrameWithTheMovesId)
{
    ValiantBArmsClass* a = Arrow(300.0f, 0.0f, 50.0f, 1);
    for (int f = 0; f < 3; ++f) Pass();
    ASSERT_EQ(list->Count(), 1);
    // Three moves of 19 from 304 end at 361, with no change in height because the arrow does not
    // fall.
    EXPECT_FLOAT_EQ(a->x, 304.0f + 3 * 19.0f);
    EXPECT_FLOAT_EQ(a->y, -46.0f);
    EXPECT_EQ(a->flightFrames, 3);
    EXPECT_FLOAT_EQ(a->transform.angle, 0.0f);
    ASSERT_EQ(world.posted.size(), 3u);
    // The last attack is compared with the arrow's present x, which holds only because the attack
    // is posted after the move of the same frame.
    const ArmsAttack& k = world.posted.back();
    EXPECT_EQ(k.attackId, 40);
    EXPECT_EQ(k.ownerTeam, 2);
    EXPECT_FLOAT_EQ(k.damage, 21.0f);
    EXPECT_FLOAT_EQ(k.stun, 8.0f);
    EXPECT_EQ(k.strength, 2);
    EXPECT_EQ(k.objectFlag, 1);
    EXPECT_EQ(k.launch, 1);
    EXPECT_EQ(k.blowKind, 3u);
    EXPECT_EQ(k.boostVictim, 1);
    EXPECT_EQ(k.effectKind, 0);
    EXPECT_FLOAT_EQ(k.knockX, 2.7f);
    EXPECT_FLOAT_EQ(k.knockY, -3.4f);
    // The box lies ahead of the arrow in its facing: 38 long, 4 high, 28 deep.
    EXPECT_FLOAT_EQ(k.x1, a->x);
    EXPECT_FLOAT_EQ(k.x2, a->x + 38.0f);
    EXPECT_FLOAT_EQ(k.y1, -48.0f);
    EXPECT_FLOAT_EQ(k.y2, -44.0f);
    // The depth is 14 to each side of z 49, so 35 to 63.
    EXPECT_FLOAT_EQ(k.z1, 49.0f - 14.0f);
    EXPECT_FLOAT_EQ(k.z2, 49.0f + 14.0f);
    EXPECT_EQ(a->attackBoxValid, 1);
}

TEST_F(ArrowTest, TheArrowLeavesAStreakEveryFrameAndARingEveryFourth)
{
    DrawCounter draws;
    Arrow(300.0f, 0.0f, 50.0f, 0);
    int rings = 0;
    for (int f = 0; f < 9; ++f) {
        // Emptying the effects before each pass makes entry 0 this frame's streak and a second
        // entry its ring.
        world.added.clear();
        // A scripted draw of 4 gives the streak its greatest height, 4 * 0.2 + 0.5 = 1.3, which is
        // also the upper bound checked for the unscripted frames.
        if (f == 3) GameRandom::Script({4});
        Pass();
        ASSERT_GE(world.added.size(), 1u);
        const ArmsEffect& s = world.added[0];
        EXPECT_EQ(s.animation, 0);
        EXPECT_EQ(s.mirror, 0);
        EXPECT_EQ(s.life, 2);
        EXPECT_EQ(s.colour, 0xFF404040u);
        EXPECT_EQ(s.fadeLevel, 64u);
        EXPECT_FLOAT_EQ(s.transform.scaleX, 0.5f);
        if (f == 3) {
            EXPECT_FLOAT_EQ(s.transform.scaleY, 4 * 0.2f + 0.5f);
        }
        EXPECT_GE(s.transform.scaleY, 0.5f);
        EXPECT_LE(s.transform.scaleY, 1.3f + 1e-5f);
        EXPECT_FLOAT_EQ(s.transform.pivotX, 126.0f);
        bool ring = world.added.size() == 2;
        // Over nine frames the counts 1 and 5 fit, hence the two rings at the end.
        EXPECT_EQ(ring, f % 4 == 1) << f;  // the flight count before the move, 1 past a multiple of 4
        if (ring) {
            ++rings;
            const ArmsEffect& r = world.added[1];
            EXPECT_EQ(r.animation, 3);
            EXPECT_FLOAT_EQ(r.spin, 0.5585049f);  // facing left turns the other way
            EXPECT_FLOAT_EQ(r.scaleSpeedX, 0.03f);
            EXPECT_FLOAT_EQ(r.scaleSpeedY, 0.1f);
            EXPECT_EQ(r.life, 8);
            EXPECT_EQ(r.transform.order, 1u);
            EXPECT_FLOAT_EQ(r.y, -46.0f - 17.0f);
        }
    }
    EXPECT_EQ(rings, 2);
    // Nine streaks take one draw each, but the scripted one is not counted, so 8 remain. The rings
    // draw nothing.
    EXPECT_EQ(draws.Count(), 8);  // one draw a frame, the streak's height (one of them scripted)
}

TEST_F(ArrowTest, AWallSpendsTheArrowAndItExplodesThere)
{
    struct Case {
        uint8_t facing;
        float wall, flashX;
    };
    // 304, 323, 342, 361, 380: the fifth move meets the wall at 400 (radius 12) and stops at 388,
    // the explosion 34 ahead; leftwards 296 .. 220 stops at 212, the explosion 34 to its left.
    for (Case c : {Case{1, 400.0f, 422.0f}, Case{0, 200.0f, 178.0f}}) {
        list->Clear();
        world.walls = {c.wall};
        // The counter runs on across both cases, so the start value is kept and only the
        // difference is compared.
        uint64_t draws0 = GameRandom::DrawCount();
        Arrow(300.0f, 0.0f, 50.0f, c.facing);
        int frames = 0;
        // The limit of 20 frames ends the loop with a failed check, not a hang, if the wall never
        // stops the arrow.
        while (list->Count() == 1 && frames < 20) {
            world.added.clear();
            Pass();
            ++frames;
        }
        EXPECT_EQ(list->Count(), 0);
        EXPECT_EQ(frames, 5);
        // The streak, then the flash, four flames and sixteen puffs.
        ASSERT_EQ(world.added.size(), 1u + 1u + 4u + 16u);
        // The fifth frame starts with a flight count of 4, so there is no ring and the flash
        // follows the streak directly.
        const ArmsEffect& flash = world.added[1];
        EXPECT_EQ(flash.animation, 3);
        EXPECT_FLOAT_EQ(flash.x, c.flashX);
        EXPECT_EQ(flash.life, 30);
        EXPECT_EQ(flash.fadeStart, 15);
        // The flash turns against the facing: negative to the right, positive to the left, as the
        // ring of the flight does.
        EXPECT_FLOAT_EQ(flash.spin, c.facing ? -0.314159f : 0.314159f);
        EXPECT_FLOAT_EQ(flash.scaleSpeedX, 0.015f);
        EXPECT_FLOAT_EQ(flash.scaleSpeedY, 0.05f);
        for (int i = 2; i < 6; ++i) {
            const ArmsEffect& e = world.added[static_cast<size_t>(i)];
            EXPECT_EQ(e.animation, 5);
            EXPECT_EQ(e.life, 34);
            EXPECT_EQ(e.fadeStart, 20);
            EXPECT_FLOAT_EQ(e.scaleMaxX, 0.8f);
            EXPECT_LT(e.delay, 30);
            EXPECT_EQ(e.mirror, c.facing);
        }
        for (int i = 6; i < 22; ++i) {
            const ArmsEffect& e = world.added[static_cast<size_t>(i)];
            EXPECT_EQ(e.animation, 7);
            EXPECT_FLOAT_EQ(e.x, c.flashX);
            EXPECT_EQ(e.colour, 0xFF101010u);
            EXPECT_EQ(e.fadeLevel, 16u);
            // A puff has a random life, but its fade begins 20 frames before the end whatever that
            // life is.
            EXPECT_EQ(e.fadeStart + 20, e.life);
            EXPECT_GE(e.vx, -0.5f);
            EXPECT_LT(e.vx, 0.5f);
        }
        // Five streaks take 5 draws, four flames 3 each and sixteen puffs 4 each, 81 together. The
        // flash takes none.
        EXPECT_EQ(GameRandom::DrawCount() - draws0, 5u + 4u * 3u + 16u * 4u);
    }
}

TEST_F(ArrowTest, TheExplosionDrawsFlamesThenPuffsInOrder)
{
    // Without a floor or walls, only the flag set below can end the arrow.
    world.hasFloor = false;
    ValiantBArmsClass* a = Arrow(300.0f, 0.0f, 50.0f, 1);
    Pass();
    // Setting the flag by hand stands in for a hit: the next Update explodes the arrow where it
    // is.
    a->finished = 1;
    // The position is copied now because the arrow is gone after the next Update and a may no
    // longer be read.
    float px = a->x, py = a->y;
    // Flames: x, y, delay each; puffs: vx, vy, life, spin each.
    GameRandom::Script({0,                                      // the streak
                        10, 20, 5, 0, 47, 29, 1, 2, 3, 4, 5, 6,  // flames
                        0, 99, 29, 15});                        // the first puff
    world.added.clear();
    list->Update();
    // The explosion's 21 effects are one flash, four flames and sixteen puffs, so the flash is
    // entry 2, the flames are 3 to 6 and the puffs start at 7.
    ASSERT_EQ(world.added.size(), 2u + 21u);  // streak and ring (flight count 1), then the explosion
    const ArmsEffect& f0 = world.added[3];
    // The first draw is subtracted from 24 and the second added to the height. The first flame is
    // then shifted 24 ahead, the second 24 back, the third 24 down and the fourth 24 up, so the
    // four form a cross. Here x is px + 72.
    EXPECT_FLOAT_EQ(f0.x, px + 24.0f - 10.0f + 24.0f + 34.0f);
    EXPECT_FLOAT_EQ(f0.y, py - 41.0f + 20.0f);
    EXPECT_EQ(f0.delay, 5);
    const ArmsEffect& f1 = world.added[4];
    EXPECT_FLOAT_EQ(f1.x, px + 24.0f - 0.0f - 24.0f + 34.0f);
    EXPECT_FLOAT_EQ(f1.y, py - 41.0f + 47.0f);
    EXPECT_EQ(f1.delay, 29);
    EXPECT_FLOAT_EQ(world.added[5].y, py - 41.0f + 2.0f + 24.0f);
    EXPECT_FLOAT_EQ(world.added[6].y, py - 41.0f + 5.0f - 24.0f);
    const ArmsEffect& p0 = world.added[7];
    // The draws 0, 99, 29 and 15 become vx -0.5, vy -0.5 + 0.99 = 0.49, life 50 + 29 = 79 and a
    // spin of -7 degrees.
    EXPECT_FLOAT_EQ(p0.vx, -0.5f);
    EXPECT_FLOAT_EQ(p0.vy, 0.49f);
    EXPECT_EQ(p0.life, 79);
    EXPECT_EQ(p0.fadeStart, 59);
    EXPECT_FLOAT_EQ(p0.spin, -7.0f * kArmsDegree);
    // The script is shared by the whole program, so it is cleared to keep leftover values from
    // reaching a later test.
    GameRandom::ClearScript();
}

TEST_F(ArrowTest, AHitSpendsTheArrowWhichExplodesOnItsNextMoveWithoutMoving)
{
    world.hasFloor = false;
    ValiantBArmsClass* a = Arrow(300.0f, 0.0f, 50.0f, 1);
    // Only Update runs here, because the record that the hit check reads has to be put in place
    // first.
    list->Update();
    ArmsAttackView other;
    other.attackId = 40;  // the record of this pass with the arrow's id hit body 1
    other.bodiesHit[0] = 1;
    world.pass = {other};
    // The check finds the arrow through its attack id 40. It only marks the arrow as finished, and
    // the explosion waits for the next Update.
    list->CheckOwnHit();
    EXPECT_EQ(a->finished, 1);
    // Kept for later, since the next Update removes the arrow.
    float xAtHit = a->x;
    world.pass.clear();
    world.added.clear();
    world.posted.clear();
    list->Update();
    EXPECT_EQ(list->Count(), 0);
    ASSERT_EQ(world.added.size(), 23u);  // streak, ring, explosion
    // The flash is 34 ahead of the position at the hit. Had the arrow moved once more, it would be
    // 19 further on.
    EXPECT_FLOAT_EQ(world.added[2].x, xAtHit + 34.0f);
    // A spent arrow posts no attack in its last frame, so it cannot hit a second time.
    EXPECT_TRUE(world.posted.empty());
}

TEST_F(ArrowTest, AnAttackTakesOverOrDestroysTheArrowByItsKindAndStrength)
{
    struct Case {
        uint16_t team;
        uint8_t takeOver;
        uint16_t strength;
        bool destroyed, takenOver;
    };
    // The arrow has strength 2: an attack of strength 1 fails and an equal one destroys it. A
    // take-over needs no strength, as the third row shows with 0.
    const Case cases[] = {
        {0, 0, 1, false, false},  // too weak
        {0, 0, 2, true, false},   {0, 1, 0, false, true},
        {2, 1, 2, false, false},  // its own team's attack never touches it
    };
    world.hasFloor = false;
    for (const Case& c : cases) {
        list->Clear();
        world.effects.clear();
        ValiantBArmsClass* a = Arrow(300.0f, 0.0f, 50.0f, 1);
        list->Update();
        // The attack's box surrounds the arrow on all three axes, so the outcome depends only on
        // team, take-over flag and strength.
        ArmsAttackView v;
        v.x1 = a->x - 10;
        v.x2 = a->x + 10;
        v.y1 = -60;
        v.y2 = -40;
        v.z1 = 0;
        v.z2 = 100;
        v.ownerTeam = c.team;
        v.takeOver = c.takeOver;
        v.strength = c.strength;
        world.pass = {v};
        list->CheckAttacked();
        EXPECT_EQ(a->finished == 1, c.destroyed) << c.team << " " << int(c.takeOver) << " " << c.strength;
        // The result is also written back into the attack's record, which is marked as deflected
        // when it destroys the arrow.
        EXPECT_EQ(world.pass[0].deflected == 1, c.destroyed);
        EXPECT_EQ(world.effects.size(), c.destroyed ? 1u : 0u);
        // The second half of the test keeps the own-team row from counting as a take-over, since
        // there the owner equals the team without any change.
        EXPECT_EQ(a->owner == c.team && a->owner != 2, c.takenOver);
        if (c.takenOver) {
            // A take-over sends the arrow back: speed and facing are both reversed.
            EXPECT_FLOAT_EQ(a->vx, -19.0f);
            EXPECT_EQ(a->facing, 0);
        }
    }
}

TEST_F(ArrowTest, ATakeOverEndsTheWalkSoALaterStrongAttackDoesNotDestroyIt)
{
    world.hasFloor = false;
    ValiantBArmsClass* a = Arrow(300.0f, 0.0f, 50.0f, 1);
    list->Update();
    ArmsAttackView v;
    v.x1 = a->x - 10;
    v.x2 = a->x + 10;
    v.y1 = -60;
    v.y2 = -40;
    v.z1 = 0;
    v.z2 = 100;
    v.ownerTeam = 0;
    v.takeOver = 1;
    // The second attack shares the first one's box and differs in team, flag and strength. Alone
    // it would destroy the arrow, as strength 2 is enough.
    ArmsAttackView strong = v;
    strong.ownerTeam = 3;
    strong.takeOver = 0;
    strong.strength = 2;
    // The order of the records is the point here: the take-over has to come first so that it can
    // end the walk before the strong attack is reached.
    world.pass = {v, strong};
    list->CheckAttacked();
    EXPECT_EQ(a->owner, 0);
    EXPECT_EQ(a->finished, 0);
    EXPECT_EQ(world.pass[1].deflected, 0);
}

TEST_F(ArrowTest, TheArrowIsDrawnAddedAndMirroredInTheFrontPass)
{
    world.hasFloor = false;
    for (uint8_t facing : {uint8_t{0}, uint8_t{1}}) {
        list->Clear();
        world.draws.clear();
        world.blendModes.clear();
        Arrow(300.0f, 0.0f, 50.0f, facing);
        float cam[2] = {100.0f, 20.0f};
        // The ordinary pass must leave the arrow out, or it would be drawn twice, and added twice
        // to the picture.
        list->Draw(cam);
        EXPECT_TRUE(world.draws.empty());
        list->DrawFront(cam);
        ASSERT_EQ(world.draws.size(), 1u);
        // Facing right adds 8 to the mode, 3 + 8 = 11, because the sprite is drawn facing left.
        EXPECT_EQ(world.draws[0].sprite.mode, facing ? 11u : 3u);
        EXPECT_FLOAT_EQ(world.draws[0].transform.scaleX, 0.45f);
        // Height and depth both move the sprite down the screen: -46 + 49 - 20 for the camera + 24
        // = 7.
        EXPECT_FLOAT_EQ(world.draws[0].sprite.screenY, -46.0f + 49.0f - 20.0f + 24.0f);
        ASSERT_EQ(world.blendModes.size(), 2u);
        EXPECT_EQ(world.blendModes[0], 2u);
        // The pass puts blend mode 1 back, so what is drawn next is not affected.
        EXPECT_EQ(world.blendModes[1], 1u);
    }
}

TEST_F(ArrowTest, TheRisingRocketAttacksFromItsThirdFrameAndLeavesAboveTheStage)
{
    world.hasFloor = false;
    SoyuzL1ArmsClass* r = Rocket(300.0f, -46.0f, 49.0f, false);
    Pass();
    Pass();
    EXPECT_TRUE(world.posted.empty());
    Pass();
    ASSERT_EQ(world.posted.size(), 1u);
    const ArmsAttack& a = world.posted[0];
    EXPECT_EQ(a.attackId, 41);
    EXPECT_EQ(a.ownerTeam, 1);
    EXPECT_FLOAT_EQ(a.damage, 25.0f);
    EXPECT_EQ(a.strength, 3);
    EXPECT_EQ(a.effectKind, 1);
    EXPECT_EQ(a.boostVictim, 0);
    EXPECT_EQ(a.blowKind, 3u);
    EXPECT_FLOAT_EQ(a.knockX, 2.7f);
    EXPECT_FLOAT_EQ(a.knockY, -3.4f);
    EXPECT_FLOAT_EQ(a.z2 - a.z1, 28.0f);
    EXPECT_FLOAT_EQ(r->transform.angle, -1.570795f);  // it keeps its maker's angle
    // It passes through bodies: a hit does not stop it.
    ArmsAttackView hit;
    hit.attackId = 41;
    // Body 0 is entered as hit in the first slot. The same kind of record spends an arrow, but the
    // rocket stays unfinished.
    hit.bodiesHit[0] = 0;
    world.pass = {hit};
    list->CheckOwnHit();
    EXPECT_EQ(r->finished, 0);
    // The record is taken away so that the remaining passes show the height limit alone.
    world.pass.clear();
    // -46 - 19n < -350 first after n = 16 moves; the move that starts above -350 removes it.
    int frames = 3;
    while (list->Count() == 1 && frames < 40) {
        world.added.clear();
        Pass();
        ++frames;
    }
    // Sixteen moves reach exactly -350 and the seventeenth -369, so the eighteenth pass is the one
    // that finds the rocket above the limit and removes it.
    EXPECT_EQ(frames, 18);
    // The last pass starts with flight count 17, one past a multiple of 4, so a ring still appears
    // beside the exhaust.
    ASSERT_EQ(world.added.size(), 2u);  // the exhaust and a ring: no explosion
    EXPECT_EQ(world.added[1].animation, 4);
}

TEST_F(ArrowTest, TheFallingRocketHitsEverybodyDownwardsAndExplodesOnTheFloor)
{
    Rocket(300.0f, -180.0f, 49.0f, true);
    int frames = 0;
    while (list->Count() == 1 && frames < 40) {
        // The effects are emptied each frame so that the last frame's remain, while the posted
        // attacks add up over the whole fall.
        world.added.clear();
        Pass();
        ++frames;
    }
    // -180 + 19n reaches the floor on the 10th move (-9 + 19 = 10 > 0).
    EXPECT_EQ(frames, 10);
    // The tenth frame, which meets the floor, posts nothing, and the first two are too early.
    ASSERT_EQ(world.posted.size(), 7u);  // frames 3 to 9
    const ArmsAttack& a = world.posted[0];
    EXPECT_EQ(a.ownerTeam, 0xFFFF);
    // The falling rocket has its own blow: kind 1 and a knock of +10, which is downwards, where
    // the rising one has kind 3 and -3.4.
    EXPECT_EQ(a.blowKind, 1u);
    EXPECT_FLOAT_EQ(a.knockX, 1.0f);
    EXPECT_FLOAT_EQ(a.knockY, 10.0f);
    EXPECT_FLOAT_EQ(a.bounceSpeed, -5.0f);
    EXPECT_FLOAT_EQ(a.damage, 46.0f);
    ASSERT_EQ(world.added.size(), 23u);  // exhaust, ring (flight count 9), explosion
    // Entries 0 and 1 are exhaust and ring, so the flash is 2, the flames are 3 to 6 and the first
    // puff is 7.
    const ArmsEffect& flash = world.added[2];
    EXPECT_EQ(flash.animation, 4);
    EXPECT_EQ(flash.blendMode, 4u);
    EXPECT_EQ(flash.colour, 0xFAFAFAFAu);
    // The fade level equals one byte of the colour: 0xFA is 250, and likewise 0xDC is 220 and 0x20
    // is 32 below.
    EXPECT_EQ(flash.fadeLevel, 250u);
    EXPECT_FLOAT_EQ(flash.x, 300.0f);  // no offset ahead
    // The growth rates are the arrow's with x and y exchanged, 0.05 and 0.015, as the rocket flies
    // upright and the arrow level.
    EXPECT_FLOAT_EQ(flash.scaleSpeedX, 0.05f);
    EXPECT_FLOAT_EQ(flash.scaleSpeedY, 0.015f);
    EXPECT_EQ(world.added[3].animation, 6);
    EXPECT_EQ(world.added[3].colour, 0xDCDCDCDCu);
    EXPECT_EQ(world.added[3].fadeLevel, 220u);
    EXPECT_EQ(world.added[3].blendMode, 4u);
    EXPECT_EQ(world.added[7].animation, 8);
    EXPECT_EQ(world.added[7].colour, 0x20202020u);
    EXPECT_EQ(world.added[7].fadeLevel, 32u);
}

TEST_F(ArrowTest, RocketsShowTheirExhaustAndRingsAndIgnoreAttacks)
{
    world.hasFloor = false;
    SoyuzL1ArmsClass* r = Rocket(300.0f, -46.0f, 49.0f, false);
    world.added.clear();
    Pass();
    Pass();
    ASSERT_EQ(world.added.size(), 3u);  // exhaust, exhaust and the ring of the second frame
    const ArmsEffect& e = world.added[0];
    EXPECT_EQ(e.animation, 2);
    // The exhaust sits 2 below the starting height, not below the height after the first move, so
    // it is made before the rocket moves.
    EXPECT_FLOAT_EQ(e.y, -46.0f + 2.0f);
    EXPECT_FLOAT_EQ(e.z, 49.0f - 2.0f);
    EXPECT_FLOAT_EQ(e.transform.angle, -1.570795f);
    const ArmsEffect& g = world.added[2];
    EXPECT_EQ(g.animation, 4);
    EXPECT_EQ(g.blendMode, 4u);
    EXPECT_FLOAT_EQ(g.scaleSpeedX, 0.1f);
    EXPECT_FLOAT_EQ(g.scaleSpeedY, 0.03f);
    EXPECT_FLOAT_EQ(g.spin, -0.5585049f);
    // A third pass brings the rocket to the frame from which it attacks, so the check below is not
    // passed merely because it is too young.
    Pass();
    ArmsAttackView v;
    // The box covers the rocket widely, and the attack comes from another team with the take-over
    // flag set, which would turn an arrow.
    v.x1 = 0;
    v.x2 = 1000;
    v.y1 = -1000;
    v.y2 = 1000;
    v.z1 = -100;
    v.z2 = 200;
    v.ownerTeam = 3;
    v.strength = 2;
    v.takeOver = 1;
    world.pass = {v};
    list->CheckAttacked();
    EXPECT_EQ(r->owner, 1);
    EXPECT_EQ(r->finished, 0);
    EXPECT_EQ(world.pass[0].deflected, 0);
    world.blendModes.clear();
    float cam[2] = {0.0f, 0.0f};
    list->DrawFront(cam);
    ASSERT_FALSE(world.blendModes.empty());
    // The rocket is drawn with blend mode 4, where the arrow uses 2.
    EXPECT_EQ(world.blendModes[0], 4u);
}

}  // namespace
