// The flower: a planted flower's three strikes and its end, the maker's sideways jump, the seed's
// flight and planting, the one seed a hitting flower sends out, attacks passing it by, its cells.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/FendHimawariClass.h"

namespace {

// Drives planted flowers and flying seeds through the shared ArmsList against a scripted
// FakeArmsWorld, then checks what they posted, played, drew or became. Plant and Seed fill in an
// object by hand, give it to the list and keep a raw pointer, which is good only while the list
// still holds the object. Pass runs Update before CheckOwnHit, so a seed sent out by a hit is not
// moved until the following pass. The list outlives each test, so it is cleared before and after,
// while world is rebuilt for every test and starts with empty records.
class FlowerTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override { list->Clear(); }

    // Builds a flower that is already planted at floor height, skipping the flight. A nonzero vx
    // is the pending sideways jump, not a lasting speed. Attack id 40 is the one tests put into
    // world.activeIds to make this flower's strike count as a hit.
    FendHimawariClass* Plant(float x, float vx, int16_t small = 0, uint8_t canSeed = 1)
    {
        auto f = std::make_unique<FendHimawariClass>();
        f->x = x;
        f->y = 0.0f;
        f->z = 20.0f;
        f->vx = vx;
        f->facing = 1;
        f->moving = 1;
        f->attacking = 1;
        f->pickable = 0;
        f->planted = 1;
        f->owner = 2;
        f->owner2 = 1;
        f->throwRating = 4;
        f->damage = 13.0f;
        f->attackId = 40;
        f->small = small;
        f->canSeed = canSeed;
        FendHimawariClass* raw = f.get();
        list->Add(std::move(f));
        return raw;
    }
    // Builds a seed still to be launched: launchPending makes its first update add the launch
    // offset to the normal step. Its attack id 41 differs from Plant's 40, so a test can mark one
    // as hitting without the other.
    FendHimawariClass* Seed(float x, float y, float vx, uint8_t facing)
    {
        auto f = std::make_unique<FendHimawariClass>();
        f->x = x;
        f->y = y;
        f->z = 20.0f;
        f->vx = vx;
        f->vy = -0.5f;
        f->facing = facing;
        f->moving = 1;
        f->attacking = 1;
        f->launchPending = 1;
        f->owner = 2;
        f->owner2 = 1;
        f->damage = 8.0f;
        f->attackId = 41;
        f->small = 1;
        FendHimawariClass* raw = f.get();
        list->Add(std::move(f));
        return raw;
    }
    // One pass as the event runs it: update, then the own-hit reaction.
    void Pass()
    {
        list->Update();
        list->CheckOwnHit();
    }
    // Positions count from 1, so Nth(2) is the second object. The cast is unchecked and holds
    // because these tests add nothing but flowers to the list.
    FendHimawariClass* Nth(int n) { return static_cast<FendHimawariClass*>(list->GetAt(n)); }

    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

// The loop ends when the list drops the flower, so frame finishes as the number of the pass that
// removed it; the limit of 100 keeps a flower that never withers from hanging the test.
TEST_F(FlowerTest, APlantedFlowerStrikesOnItsFrames1And5And9AndWithersAfter31)
{
    Plant(300.0f, 0.0f);
    std::vector<int> strikeFrames;
    int frame = 0;
    while (list->Count() == 1 && frame < 100) {
        size_t before = world.posted.size();
        Pass();
        ++frame;
        // A strike is noticed by the growth of world.posted during one pass, which ties each
        // attack to its frame instead of only counting three in total.
        if (world.posted.size() > before) strikeFrames.push_back(frame);
        if (frame == 1) {
            EXPECT_TRUE(world.sounds.empty());
        }
        if (frame == 2) {
            EXPECT_EQ(world.sounds, std::vector<int>{57});
        }
        if (frame == 30) {
            EXPECT_EQ(list->Count(), 1);
        }
    }
    EXPECT_EQ(frame, 31);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(strikeFrames, (std::vector<int>{1, 5, 9}));
    // Still a single 57 after the whole life, so the sound from frame 2 is not repeated by the
    // later strikes.
    EXPECT_EQ(world.sounds, std::vector<int>{57});
    ASSERT_EQ(world.posted.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        const ArmsAttack& a = world.posted[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(a.attackId, 40);
        EXPECT_FLOAT_EQ(a.damage, 13.0f);
        EXPECT_FLOAT_EQ(a.stun, 6.0f);
        EXPECT_EQ(a.ownerTeam, 2);
        EXPECT_EQ(a.ownerSub, 1);
        EXPECT_EQ(a.facing, 1);
        EXPECT_EQ(a.strength, 2);
        EXPECT_EQ(a.objectFlag, 1);
        EXPECT_EQ(a.launch, 1);
        EXPECT_EQ(a.pushFromCentre, 1);
        EXPECT_EQ(a.hitRule, 1u);
        EXPECT_EQ(a.victimDefence, 3);
        EXPECT_EQ(a.effectKind, 1);
        EXPECT_FLOAT_EQ(a.knockX, 0.0f);
        // Only the third strike, k == 2, is different: blow kind 3 and a stronger upward knock of
        // -11 against -7.6 for the first two.
        EXPECT_EQ(a.blowKind, k == 2 ? 3u : 0u);
        EXPECT_FLOAT_EQ(a.knockY, k == 2 ? -11.0f : -7.6f);
        // The box is built around the flower at 300, 0, 20: 26 to each side and 130 up from the
        // ground. Depth is uneven, 18 towards lower z and 17 towards higher, giving 2 to 37.
        EXPECT_FLOAT_EQ(a.x1, 274.0f);
        EXPECT_FLOAT_EQ(a.x2, 326.0f);
        EXPECT_FLOAT_EQ(a.y1, -130.0f);
        EXPECT_FLOAT_EQ(a.y2, 0.0f);
        EXPECT_FLOAT_EQ(a.z1, 2.0f);
        EXPECT_FLOAT_EQ(a.z2, 37.0f);
    }
}

// The small flower reaches 18 to each side instead of 26 and 94 up instead of 130, so 300 gives
// 282 to 318.
TEST_F(FlowerTest, ASmallFlowerStrikesInASmallerBox)
{
    Plant(300.0f, 0.0f, 1);
    Pass();
    ASSERT_EQ(world.posted.size(), 1u);
    EXPECT_FLOAT_EQ(world.posted[0].x1, 282.0f);
    EXPECT_FLOAT_EQ(world.posted[0].x2, 318.0f);
    EXPECT_FLOAT_EQ(world.posted[0].y1, -94.0f);
}

TEST_F(FlowerTest, TheSidewaysJumpOfAPlantedFlower)
{
    struct Case {
        const char* what;
        float vx;
        std::vector<float> walls;
        float floorX1, floorX2;
        bool stays;
        float x;
    };
    // A jump of 47 from 300 ends at 347 or 253. With the floor ending at 347.5, the spot 1 to the
    // right (348) is off it but 346 is on it, and that is enough to stay. With the floor ending at
    // 340, 346, 347 and 348 all miss, so the flower is removed.
    const Case cases[] = {
        {"open floor", 47.0f, {}, -1000.0f, 3000.0f, true, 347.0f},
        {"open floor, left", -47.0f, {}, -1000.0f, 3000.0f, true, 253.0f},
        {"a wall within the jump", 47.0f, {340.0f}, -1000.0f, 3000.0f, false, 0.0f},
        {"no floor either side", 47.0f, {}, -1000.0f, 340.0f, false, 0.0f},
        {"floor only 1 to the left", 47.0f, {}, -1000.0f, 347.5f, true, 347.0f},
        {"floor only 1 to the right", -47.0f, {}, 252.5f, 3000.0f, true, 253.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->Clear();
        world.walls = c.walls;
        world.floorX1 = c.floorX1;
        world.floorX2 = c.floorX2;
        FendHimawariClass* f = Plant(300.0f, c.vx);
        Pass();
        // Removed flowers must also post nothing: their cases skip the clearing below, so a stray
        // attack would break the count of one in the next case that stays.
        ASSERT_EQ(list->Count(), c.stays ? 1 : 0);
        if (!c.stays) continue;
        EXPECT_FLOAT_EQ(f->x, c.x);
        EXPECT_FLOAT_EQ(f->vx, 0.0f);
        ASSERT_EQ(world.posted.size(), 1u);
        world.posted.clear();
        Pass();
        EXPECT_FLOAT_EQ(f->x, c.x);  // the jump is made once
    }
}

TEST_F(FlowerTest, ASeedLaunchesSpinsFallsAndPlantsItself)
{
    FendHimawariClass* s = Seed(300.0f, -100.0f, 0.7f, 1);
    Pass();
    EXPECT_FLOAT_EQ(s->x, 320.7f);
    EXPECT_FLOAT_EQ(s->y, -108.5f);
    EXPECT_FLOAT_EQ(s->vy, -0.38f);
    // The tilt starts at -25 degrees and turns by 4 degrees a frame, here in radians; facing left
    // subtracts the 4 instead.
    EXPECT_FLOAT_EQ(s->transform.angle, -0.43633196f + 0.06981312f);
    EXPECT_EQ(s->pickable, 0);
    EXPECT_EQ(s->launchPending, 0);
    EXPECT_TRUE(world.posted.empty());
    float lastVy = s->vy;
    int frames = 1;
    // The flight length is left open; what matters is that each frame adds the same 0.12 to vy and
    // no attack is posted before planting. The pass that plants the seed is left out of the vy
    // check.
    while (s->planted == 0 && frames < 200) {
        Pass();
        ++frames;
        if (s->planted == 0) {
            EXPECT_FLOAT_EQ(s->vy, lastVy + 0.12f);
            lastVy = s->vy;
            EXPECT_TRUE(world.posted.empty());
        }
    }
    ASSERT_EQ(s->planted, 1);
    EXPECT_FLOAT_EQ(s->y, 0.0f);
    EXPECT_FLOAT_EQ(s->vx, 0.0f);
    EXPECT_FLOAT_EQ(s->transform.angle, 0.0f);
    EXPECT_EQ(world.posted.size(), 1u);  // it strikes on its first planted frame
    // Planted, the seed strikes with the small flower's half width of 18, since Seed sets small.
    EXPECT_FLOAT_EQ(world.posted[0].x1, s->x - 18.0f);
}

TEST_F(FlowerTest, ASeedFacingLeftSpinsTheOtherWay)
{
    FendHimawariClass* s = Seed(300.0f, -100.0f, -0.7f, 0);
    Pass();
    EXPECT_FLOAT_EQ(s->x, 279.3f);
    EXPECT_FLOAT_EQ(s->transform.angle, -0.43633196f - 0.06981312f);
}

// The launch offset of 20 would bring the seed's 16 radius to 336, past the wall at 330, so the
// step is cut to 14 and x becomes 314. Speed and facing flip within the same pass, and the normal
// step then runs backwards to 313.3.
TEST_F(FlowerTest, ASeedLaunchedIntoAWallTurnsBackFromWhereTheWallStoppedIt)
{
    world.walls = {330.0f};
    FendHimawariClass* s = Seed(300.0f, -100.0f, 0.7f, 1);
    Pass();
    EXPECT_EQ(s->facing, 0);
    EXPECT_FLOAT_EQ(s->vx, -0.7f);
    EXPECT_FLOAT_EQ(s->x, 314.0f - 0.7f);  // stopped 16 short of the wall, then on its way back
    EXPECT_FLOAT_EQ(s->y, -108.5f);
}

TEST_F(FlowerTest, ASeedThatFallsIntoAPitIsRemovedWithoutStriking)
{
    // The launch carries the seed from 300 to at least 320, where FakeArmsWorld starts reporting
    // the type-10 box, so the very first pass removes it.
    world.pitX = 320.0f;
    Seed(300.0f, -100.0f, 0.7f, 1);
    Pass();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_TRUE(world.posted.empty());
}

TEST_F(FlowerTest, AHittingFlowerSendsOutOneSeedFromBloomFrame5)
{
    FendHimawariClass* f = Plant(300.0f, 0.0f);
    world.activeIds = {40};
    // NextAttackId counts on from here, so the new seed must get 100: a fresh id of its own, not
    // the parent's 40.
    world.idCounter = 99;
    for (int k = 1; k <= 4; ++k) {
        Pass();
        EXPECT_EQ(list->Count(), 1) << k;
    }
    // The hit is already known before any seed appears, so registering it and sending out the seed
    // are separate steps.
    EXPECT_EQ(f->hitRegistered, 1);
    Pass();
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(f->canSeed, 0);
    FendHimawariClass* s = Nth(2);
    EXPECT_EQ(s->kind, 100);
    EXPECT_EQ(s->strength, 2);
    EXPECT_EQ(s->planted, 0);
    EXPECT_EQ(s->launchPending, 1);  // made after the update pass: it launches on the next
    EXPECT_EQ(s->small, 1);
    EXPECT_EQ(s->canSeed, 1);
    EXPECT_EQ(s->linkedIds[0], 0xFFFF);
    EXPECT_EQ(s->linkedIds[1], 0xFFFF);
    EXPECT_FLOAT_EQ(s->damage, 13.0f);
    EXPECT_EQ(s->attackId, 100);
    EXPECT_EQ(s->owner, 2);
    EXPECT_EQ(s->owner2, 1);
    EXPECT_EQ(s->throwRating, 4);
    EXPECT_EQ(s->facing, 1);
    EXPECT_FLOAT_EQ(s->x, 300.0f);
    EXPECT_FLOAT_EQ(s->y, -75.0f);
    EXPECT_FLOAT_EQ(s->z, 20.0f);
    EXPECT_FLOAT_EQ(s->vx, 0.7f);
    EXPECT_FLOAT_EQ(s->vy, 0.5f);
    // Fifteen passes in all stay below the flower's 31 frames, so the parent is still alive and
    // could seed again if canSeed were not cleared. The child's id 100 is not active, so it adds
    // no seed either.
    for (int k = 0; k < 10; ++k) Pass();
    int flowersFromTheFirst = 0;
    for (ArmsDataClass* o = list->First(); o; o = o->next)
        if (static_cast<FendHimawariClass*>(o)->attackId != 40) flowersFromTheFirst++;
    EXPECT_EQ(flowersFromTheFirst, 1);  // at most one seed per flower
}

TEST_F(FlowerTest, WhoSendsOutASeed)
{
    struct Case {
        const char* what;
        std::set<uint16_t> active;
        uint16_t link0, link1;
        uint8_t canSeed;
        int flowers;
    };
    // A hit by either linked flower counts as well as the flower's own. The 0xFFFF case marks that
    // value as active on purpose, to show that an empty link is skipped and not looked up. The
    // last case has all three ids active, yet canSeed 0 wins.
    const Case cases[] = {
        {"no hit anywhere", {}, 50, 51, 1, 1},
        {"the second sister hit", {51}, 50, 51, 1, 2},
        {"the first sister hit", {50}, 50, 0xFFFF, 1, 2},
        {"an empty link never counts", {0xFFFF}, 0xFFFF, 0xFFFF, 1, 1},
        {"made unable to seed", {40, 50, 51}, 50, 51, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->Clear();
        FendHimawariClass* f = Plant(300.0f, 0.0f, 0, c.canSeed);
        f->linkedIds[0] = c.link0;
        f->linkedIds[1] = c.link1;
        world.activeIds = c.active;
        // Eight passes go beyond bloom frame 5 but end well before withering at 31, so a count of
        // 1 means no seed and not a lost flower.
        for (int k = 0; k < 8; ++k) Pass();
        EXPECT_EQ(list->Count(), c.flowers);
    }
}

TEST_F(FlowerTest, AHitLaterStillCountsButOnlyWhilePlanted)
{
    FendHimawariClass* s = Seed(300.0f, -100.0f, 0.7f, 1);
    world.activeIds = {41};
    Pass();
    EXPECT_EQ(s->hitRegistered, 0);  // a seed in flight registers nothing
    world.activeIds.clear();
    FendHimawariClass* f = Plant(500.0f, 0.0f);
    // Twelve passes take the flower past its last strike on frame 9 with no hit reported, so the
    // hit below arrives late.
    for (int k = 0; k < 12; ++k) Pass();
    EXPECT_EQ(f->hitRegistered, 0);
    world.activeIds = {40};
    Pass();
    EXPECT_EQ(f->hitRegistered, 1);
    EXPECT_EQ(f->canSeed, 0);  // past frame 5 the seed comes at once
}

TEST_F(FlowerTest, TakeOverAttacksPassItBy)
{
    FendHimawariClass* f = Plant(300.0f, 0.0f);
    Pass();
    ArmsAttackView a;
    // The box surrounds the flower, comes from another team and has strength 3 against the
    // flower's 2, so neither a miss nor weakness can explain why nothing changes.
    a.x1 = 200;
    a.x2 = 400;
    a.y1 = -200;
    a.y2 = 50;
    a.z1 = -100;
    a.z2 = 100;
    a.ownerTeam = 0;
    a.takeOver = 1;
    a.strength = 3;
    world.pass = {a};
    list->CheckAttacked();
    EXPECT_EQ(f->owner, 2);
    EXPECT_EQ(f->facing, 1);
    EXPECT_EQ(f->attackBoxValid, 0);
    EXPECT_EQ(world.pass[0].deflected, 0);
}

TEST_F(FlowerTest, ItsCellFollowsTheBloom)
{
    struct Case {
        int16_t bloom;
        int16_t small;
        float x, y;
    };
    // The cases sit on both edges of each stage: 0-1 closed, 2-4 half open, 5-24 open, 25-27 half
    // open, 28-30 closed. Columns are 108 apart, and the small flower uses the row at 430, one
    // cell height of 172 above the large one at 602.
    const Case cases[] = {{0, 0, 648, 602},  {1, 0, 648, 602},  {2, 0, 756, 602},  {4, 1, 756, 430},
                          {5, 1, 864, 430},  {24, 0, 864, 602}, {25, 0, 756, 602}, {27, 1, 756, 430},
                          {28, 0, 648, 602}, {30, 1, 648, 430}};
    FendHimawariClass f;
    f.planted = 1;
    for (const Case& c : cases) {
        f.bloomTimer = c.bloom;
        f.small = c.small;
        ArmsCell cell = f.CurrentCell();
        EXPECT_FLOAT_EQ(cell.x, c.x) << c.bloom;
        EXPECT_FLOAT_EQ(cell.y, c.y) << c.bloom;
        EXPECT_FLOAT_EQ(cell.w, 107.0f);
        EXPECT_FLOAT_EQ(cell.h, 172.0f);
    }
    f.planted = 0;
    ArmsCell seed = f.CurrentCell();
    EXPECT_FLOAT_EQ(seed.x, 0.0f);
    EXPECT_FLOAT_EQ(seed.y, 959.0f);
    EXPECT_FLOAT_EQ(seed.w, 14.0f);
    EXPECT_FLOAT_EQ(seed.h, 17.0f);
}

TEST_F(FlowerTest, ItIsDrawnFromTheMakersSheetOnlyInTheMainPass)
{
    const float camera[2] = {100.0f, 20.0f};
    FendHimawariClass* f = Plant(300.0f, 0.0f);
    Pass();
    list->Draw(camera);
    list->DrawFront(camera);
    list->DrawShadow(camera);
    EXPECT_TRUE(world.draws.empty());  // no sheet: invisible, but it struck all the same
    EXPECT_EQ(world.posted.size(), 1u);
    int tag = 0;
    // FakeArmsWorld records the pointer without reading through it, so the address of a local int
    // can serve as a sheet.
    f->spriteSheet = reinterpret_cast<const TexData*>(&tag);
    list->Draw(camera);
    ASSERT_EQ(world.draws.size(), 1u);
    const ArmsSprite& s = world.draws[0].sprite;
    EXPECT_EQ(s.picture, f->spriteSheet);
    EXPECT_EQ(s.mode, 13u);
    EXPECT_EQ(s.colour, 0xFFFFFFFFu);
    // Screen x is 300 - 100 + 8 = 208. Screen y adds depth to height: 0 + 20 - 20 + 24 = 24.
    EXPECT_FLOAT_EQ(s.screenX, 208.0f);
    EXPECT_FLOAT_EQ(s.screenY, 24.0f);
    EXPECT_FLOAT_EQ(s.depth, 20.0f);
    EXPECT_FLOAT_EQ(s.source.x, 648.0f);
    list->DrawFront(camera);
    list->DrawShadow(camera);
    EXPECT_EQ(world.draws.size(), 1u);  // no front picture, no shadow
    f->facing = 0;
    list->Draw(camera);
    EXPECT_EQ(world.draws.back().sprite.mode, 5u);
}

}  // namespace
