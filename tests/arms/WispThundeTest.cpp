// The lightning bolt: placed on the ground or gone at once over a pit, the 60-frame wait, its sound,
// its one attack on the tall column, the fade and its end 87 frames after it was placed, and drawing.
#include <gtest/gtest.h>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/WispThunde.h"

namespace {

// Drives a single lightning bolt through the shared weapon list against a fake world that records
// the sounds, attacks and draws it causes. Place builds a bolt with fixed launch values and hands
// it to the list, then each test steps the list frame by frame and compares what the world
// recorded with the bolt's own fields. The list is a singleton that outlives each test, so it is
// emptied before and after every one.
class WispThundeTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    // TearDown runs before the fixture's members are destroyed, so leftover bolts go while world
    // still exists.
    void TearDown() override { list->Clear(); }
    WispThunde* Place(float x, float y, uint8_t facing = 1)
    {
        auto b = std::make_unique<WispThunde>();
        b->damage = 48.0f;
        b->strength = 2;
        b->kind = BulletArmsClass::kProjectileKind;
        b->bodyBox = {-60, -1000, 60, 50};
        b->attackId = 31;
        b->drawMode = 5;
        b->attacking = 1;
        b->pushFromCentre = 1;
        b->moving = 1;
        b->specialThrow = 1;
        b->x = x;
        b->y = y;
        b->z = 20.0f;
        b->facing = facing;
        b->owner = 2;
        b->owner2 = 0xFFFF;
        b->effectSet = world.commonSheets;
        // Taken before ownership moves to the list; the pointer may be used only while the list
        // still holds the bolt.
        WispThunde* raw = b.get();
        list->Add(std::move(b));
        return raw;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

}  // namespace

TEST_F(WispThundeTest, ItWaitsSixtyFramesStrikesOnceAndEndsEightySevenFramesAfterItWasPlaced)
{
    WispThunde* b = Place(400.0f, 0.0f);
    int attackFrame = -1, soundFrame = -1, frames = 0;
    size_t attacks = 0;
    // The cap of 200 makes a bolt that never ends fail the frame count instead of hanging the
    // test.
    while (list->Count() == 1 && frames < 200) {
        size_t before = world.posted.size();
        size_t sounds = world.sounds.size();
        list->Update();
        ++frames;
        if (world.posted.size() != before) attackFrame = frames;
        // Summed over the whole life, because attackFrame keeps only the latest frame and could
        // not reveal a second attack.
        attacks += world.posted.size() - before;
        if (world.sounds.size() != sounds) soundFrame = frames;
        if (frames == 60) {
            EXPECT_EQ(b->subFrames, 1);
        }
        if (frames == 59) {
            EXPECT_EQ(b->subFrames, 0);
        }
    }
    EXPECT_EQ(frames, 87);
    EXPECT_EQ(attacks, 1u);
    EXPECT_EQ(attackFrame, 63);  // phase 4
    EXPECT_EQ(soundFrame, 61);   // phase 1
    EXPECT_EQ(world.sounds, std::vector<int>{24});
    const ArmsAttack& a = world.posted[0];
    EXPECT_EQ(a.attackId, 31);
    EXPECT_FLOAT_EQ(a.damage, 48.0f);
    EXPECT_FLOAT_EQ(a.stun, 8.0f);
    EXPECT_EQ(a.strength, 2);
    EXPECT_EQ(a.pushFromCentre, 1);
    EXPECT_EQ(a.ownerTeam, 2);
    EXPECT_FLOAT_EQ(a.x1, 340.0f);
    EXPECT_FLOAT_EQ(a.x2, 460.0f);
    EXPECT_FLOAT_EQ(a.y1, -1000.0f);  // reaches far above the point
    EXPECT_FLOAT_EQ(a.y2, 50.0f);
    // The depth range is 16 to either side of the bolt's z: 20 - 16 = 4 and 20 + 16 = 36.
    EXPECT_FLOAT_EQ(a.z1, 4.0f);
    EXPECT_FLOAT_EQ(a.z2, 36.0f);
    EXPECT_FLOAT_EQ(a.knockX, 1.0f);
    EXPECT_FLOAT_EQ(a.knockY, -3.0f);
}

TEST_F(WispThundeTest, ItFadesFromPhaseTwentyToPhaseTwentySix)
{
    WispThunde* b = Place(400.0f, 0.0f);
    struct Case {
        uint16_t phaseSeen;
        uint32_t colour;
    };
    // Each phase past 20 takes 32 off red, green and blue and leaves alpha at FF: phase 21 gives
    // 255 - 32 = 223 (DF), phase 26 gives 255 - 6 * 32 = 63 (3F).
    const Case cases[] = {{19, 0xFFFFFFFFu}, {20, 0xFFFFFFFFu}, {21, 0xFFDFDFDFu}, {26, 0xFF3F3F3Fu}};
    for (const Case& c : cases) {
        b->flightFrames = static_cast<uint16_t>(60 + c.phaseSeen);
        b->subFrames = c.phaseSeen;
        b->launchPending = 0;
        // Back to full white, so no case starts from the colour the previous one left.
        b->colour = 0xFFFFFFFFu;
        ASSERT_TRUE(b->Move());
        EXPECT_EQ(b->colour, c.colour) << c.phaseSeen;
    }
}

TEST_F(WispThundeTest, WithoutGroundFifteenBelowItIsRemovedAtOnce)
{
    struct Case {
        float y;
        bool hasFloor, triangle;
        bool stays;
    };
    // The pair -15 and -16 pins the reach of the ground check: one unit higher and the bolt is
    // gone after its first Update. A triangle floor also counts as ground.
    const Case cases[] = {{0.0f, true, false, true},    {-15.0f, true, false, true}, {-16.0f, true, false, false},
                          {0.0f, false, false, false}, {0.0f, true, true, true}};
    for (const Case& c : cases) {
        // A bolt that stayed in the previous case would otherwise be counted again.
        list->Clear();
        world.posted.clear();
        world.hasFloor = c.hasFloor;
        world.triangleFloor = c.triangle;
        Place(400.0f, c.y);
        list->Update();
        EXPECT_EQ(list->Count(), c.stays ? 1 : 0) << c.y << " " << c.hasFloor << " " << c.triangle;
    }
}

TEST_F(WispThundeTest, UnseenWhileItWaitsThenDrawnTwentyFourLower)
{
    WispThunde* b = Place(400.0f, -10.0f);
    float cam[2] = {100.0f, 5.0f};
    for (int f = 0; f < 59; ++f) list->Update();
    list->DrawFront(cam);
    list->Draw(cam);
    EXPECT_TRUE(world.draws.empty());
    list->Update();
    list->DrawFront(cam);
    ASSERT_EQ(world.draws.size(), 1u);
    EXPECT_FLOAT_EQ(world.draws[0].sprite.screenX, 308.0f);
    // Adds up to 53: y -10 plus 20 for z, less the camera's 5, plus two offsets of 24, one of them
    // the bolt's own drop.
    EXPECT_FLOAT_EQ(world.draws[0].sprite.screenY, -10.0f + 24.0f + 20.0f - 5.0f + 24.0f);
    EXPECT_EQ(world.draws[0].sprite.mode, 5u);
    EXPECT_FLOAT_EQ(b->y, -10.0f);  // the position is left alone
    list->DrawShadow(cam);
    EXPECT_EQ(world.draws.size(), 1u);
}

TEST_F(WispThundeTest, AttacksNeverTouchIt)
{
    WispThunde* b = Place(400.0f, 0.0f);
    for (int f = 0; f < 63; ++f) list->Update();
    ArmsAttackView a;
    a.x1 = 0;
    a.x2 = 800;
    a.y1 = -2000;
    a.y2 = 100;
    a.z1 = -100;
    a.z2 = 100;
    a.ownerTeam = 0;
    a.takeOver = 1;
    a.strength = 3;
    world.pass = {a};
    // Reports the bolt's own attack id as active, so CheckOwnHit has a hit to react to and the
    // bolt must still stay in the list.
    world.activeIds = {31};
    list->CheckAttacked();
    list->CheckOwnHit();
    EXPECT_EQ(b->owner, 2);
    EXPECT_EQ(b->facing, 1);
    EXPECT_EQ(world.pass[0].deflected, 0);
    EXPECT_EQ(list->Count(), 1);
}
