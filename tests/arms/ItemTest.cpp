// Items: bounces, homing, taking, expiry, the melee's wait counter, stat-ups and gauge items.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/ItemList.h"
#include "arms/ShinkouItemClass.h"

namespace {

// Four bodies stand at x 400, 500, 600 and 700, with a team each, so that points given to the
// wrong body would show. The item list is shared by the whole program and is emptied before and
// after each test.
class ItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list->Clear();
        for (int i = 0; i < 4; i++) {
            world.bodies[i].present = true;
            world.bodies[i].inPlay = 1;
            world.bodies[i].team = static_cast<int16_t>(i);
            world.bodies[i].x = 400.0f + 100.0f * i;
        }
    }
    void TearDown() override { list->Clear(); }
    ItemDataClass* Drop(std::unique_ptr<ItemDataClass> item, int16_t kind, int16_t target, float x = 100,
                        float y = -50)
    {
        item->kind = kind;
        item->target = target;
        item->x = x;
        item->y = y;
        // Kept for looking at the item while the list owns it. Once the item is taken or expires
        // this pointer dangles, so the tests then look only at the count and the bodies.
        ItemDataClass* raw = item.get();
        list->Add(std::move(item));
        return raw;
    }
    FakeArmsWorld world;
    ItemList* list = ItemList::GetInstance();
};

}  // namespace

TEST_F(ItemTest, BouncesThenHomesAndIsTakenForPoints)
{
    ItemDataClass* i = Drop(std::make_unique<ItemDataClass>(), ItemDataClass::kFivePoints, 1);
    bool bounced = false;
    for (int f = 0; f < 60; f++) {
        float vy = i->vy;
        list->Update(nullptr, 0);
        // Gravity only ever increases the downward speed, so a change from positive to negative
        // within one update can come only from the floor.
        if (i->vy < 0 && vy > 0) bounced = true;
    }
    EXPECT_TRUE(bounced);
    EXPECT_EQ(i->age, 60);
    // From the 60th frame it flies at speed 15 towards a point 25 above the target's feet.
    list->Update(nullptr, 0);
    float speed = std::sqrt(i->vx * i->vx + i->vy * i->vy + i->vz * i->vz);
    EXPECT_NEAR(speed, 15.0f, 1e-3f);
    // Caps the wait so that an item that is never taken fails the test instead of hanging it.
    int frames = 0;
    while (list->Count() == 1 && frames++ < 100) list->Update(nullptr, 0);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(world.bodies[1].pendingPoints, 5);
    EXPECT_EQ(world.bodies[0].pendingPoints, 0);
}

TEST_F(ItemTest, AnItemWithoutTargetExpiresAfter181Frames)
{
    Drop(std::make_unique<ItemDataClass>(), ItemDataClass::kOnePoint, -1);
    Drop(std::make_unique<ShinkouItemClass>(), 9, -1);
    // A target of -1 leaves nobody to take the items, so only age can remove them. The plain one
    // is gone after 181 updates; the gauge item outlasts it but is gone by update 301.
    for (int f = 0; f < 181; f++) list->Update(nullptr, 0);
    EXPECT_EQ(list->Count(), 1);
    for (int f = 0; f < 120; f++) list->Update(nullptr, 0);
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(ItemTest, TheSecondFrameShortensTheMeleeWait)
{
    struct Case {
        int16_t wait;
        int32_t bodies;
        int16_t after;
    };
    // The cut is 10 with four bodies, 30 with three and 60 with two or one. A wait of 0 is left
    // alone, while 5 drops to -5: the result is not held at zero.
    for (Case c : {Case{100, 4, 90}, Case{100, 3, 70}, Case{100, 2, 40}, Case{100, 1, 40}, Case{0, 4, 0},
                   Case{5, 4, -5}}) {
        list->Clear();
        Drop(std::make_unique<ItemDataClass>(), 0, -1);
        int16_t wait = c.wait;
        list->Update(&wait, c.bodies);
        EXPECT_EQ(wait, c.wait);
        list->Update(&wait, c.bodies);
        EXPECT_EQ(wait, c.after);
        // The third update changes nothing, so an item shortens the wait once in its life.
        list->Update(&wait, c.bodies);
        EXPECT_EQ(wait, c.after);
    }
}

TEST_F(ItemTest, TheTakeTestIsStrict)
{
    ItemDataClass* i = Drop(std::make_unique<ItemDataClass>(), ItemDataClass::kOnePoint, 0, 380, -25);
    world.hasFloor = false;
    // Puts the item straight into homing instead of running 60 updates first.
    i->age = 60;
    world.bodies[0].x = 400 + 15.0f;  // the item homes 15 this frame, ending exactly 20 short
    world.bodies[0].y = 0;
    // Aim straight along x: the aim point is 25 above the feet.
    list->Update(nullptr, 0);
    EXPECT_FLOAT_EQ(i->x, 395.0f);
    // The item is taken only when nearer than 20. At 395 the gap to 415 is exactly 20, so it
    // stays; the next step brings it to 410, a gap of 5.
    EXPECT_EQ(list->Count(), 1);
    list->Update(nullptr, 0);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(world.bodies[0].pendingPoints, 1);
}

TEST_F(ItemTest, HomingOntoTheAimPointKeepsItsVelocityAndIsTaken)
{
    // Sitting exactly on the aim point gives no direction; a NaN velocity would never be taken.
    ItemDataClass* i = Drop(std::make_unique<ItemDataClass>(), ItemDataClass::kFivePoints, 2, 600, -25);
    world.bodies[2].x = 600;
    world.bodies[2].y = 0;
    i->age = 60;
    // With no direction to aim in, this speed is kept and carries the item to 601, still well
    // within reach.
    i->vx = 1;
    list->Update(nullptr, 0);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(world.bodies[2].pendingPoints, 5);
}

TEST_F(ItemTest, AStatUpRaisesAStatThatCanGrowAndFlashes)
{
    ArmsBody& b = world.bodies[3];
    for (int r = 0; r < 9; r++) b.ratings[r] = 5;
    // The ratings are the ceilings. Three stats already stand at 5, so only stat 2 has room, and
    // the random choice has to end there.
    b.stats[0] = b.stats[1] = b.stats[3] = 5;
    b.stats[2] = 2;
    ItemDataClass* i = Drop(std::make_unique<ItemDataClass>(), ItemDataClass::kStatUp, 3, 700, -25);
    i->age = 60;
    world.hasFloor = false;
    list->Update(nullptr, 0);
    ASSERT_EQ(list->Count(), 0);
    EXPECT_EQ(b.stats[2], 3);
    EXPECT_EQ(b.flashColour, 0x0000C8u);
    EXPECT_EQ(b.flashTimer, 60);
    ASSERT_EQ(world.effects.size(), 1u);
    // The effect type is 6 plus the index of the stat, here 2.
    EXPECT_EQ(world.effects[0].type, 8u);
    EXPECT_EQ(world.effects[0].colour, 3);
}

TEST_F(ItemTest, AStatUpWithEveryStatCappedRaisesNothingButStillShows)
{
    ArmsBody& b = world.bodies[3];
    for (int r = 0; r < 9; r++) b.ratings[r] = 4;
    for (auto& s : b.stats) s = 4;
    ItemDataClass* i = Drop(std::make_unique<ItemDataClass>(), ItemDataClass::kStatUp, 3, 700, -25);
    i->age = 60;
    world.hasFloor = false;
    // The same seed is set again below to replay the draws, which works only if the update makes
    // no other draw before choosing the stat.
    GameRandom::Seed(99);
    list->Update(nullptr, 0);
    ASSERT_EQ(list->Count(), 0);
    for (auto s : b.stats) EXPECT_EQ(s, 4);
    ASSERT_EQ(world.effects.size(), 1u);
    // The effect and flash are those of the last stat drawn.
    GameRandom::Seed(99);
    bool seen[4] = {};
    int last = 0;
    // With no stat able to grow, drawing goes on until all four have come up at least once; the
    // last one drawn decides what is shown.
    while (!(seen[0] && seen[1] && seen[2] && seen[3])) {
        last = GameRandom::Next() % 4;
        seen[last] = true;
    }
    EXPECT_EQ(world.effects[0].type, static_cast<uint32_t>(6 + last));
}

TEST_F(ItemTest, GaugeItemsRaiseTheGaugeOfThreeCharactersOnly)
{
    struct Case {
        uint16_t chara;
        int16_t gauge, after;
        uint16_t flag;
    };
    // The gauge stops at 32, and the raised flag is set even when it was already full. Character
    // 10 gains nothing and gets no flag, yet the item is used up all the same.
    for (Case c : {Case{25, 3, 4, 1}, Case{26, 31, 32, 1}, Case{27, 32, 32, 1}, Case{10, 3, 3, 0}}) {
        list->Clear();
        ArmsBody& b = world.bodies[1];
        b.charaId = c.chara;
        b.gauge = c.gauge;
        b.gaugeRaised = 0;
        ItemDataClass* i = Drop(std::make_unique<ShinkouItemClass>(), 9, 1, 500, -25);
        i->age = 60;
        world.hasFloor = false;
        list->Update(nullptr, 0);
        EXPECT_EQ(list->Count(), 0);
        EXPECT_EQ(b.gauge, c.after);
        EXPECT_EQ(b.gaugeRaised, c.flag);
    }
}

TEST_F(ItemTest, DrawingUsesTheListPictureOrTheMakersSheet)
{
    Drop(std::make_unique<ItemDataClass>(), ItemDataClass::kFivePoints, -1, 100, 0);
    auto gauge = std::make_unique<ShinkouItemClass>();
    gauge->textureSource = world.commonSheets;
    Drop(std::move(gauge), 9, -1, 200, -30);
    float cam[2] = {0, 0};
    // Loads the shared picture that the plain item is drawn with, so it goes before Draw.
    list->InitTexture();
    list->Draw(cam);
    list->DrawShadow(cam);
    ASSERT_EQ(world.draws.size(), 4u);
    EXPECT_EQ(world.draws[0].sprite.texture, list->Texture());
    EXPECT_EQ(world.draws[1].sprite.sheet, world.commonSheets);
    EXPECT_FLOAT_EQ(world.draws[2].sprite.depth, 1.0f);
    // Alpha starts at 200 on the ground and loses one per unit of height, so the item at -30 has
    // 170.
    EXPECT_EQ(world.draws[2].sprite.colour >> 24, 200u);
    EXPECT_EQ(world.draws[3].sprite.colour >> 24, 170u);
}

TEST_F(ItemTest, FlightNumbersFallBounceAndReach)
{
    // Gravity 0.2 a frame; on the floor (y 0) the speeds become vy x -0.8 and vx x 0.9.
    ItemDataClass* i = Drop(std::make_unique<ItemDataClass>(), ItemDataClass::kFivePoints, 1, 100, -50);
    i->vx = 1.0f;
    list->Update(nullptr, 0);
    EXPECT_FLOAT_EQ(i->vy, 0.2f);
    EXPECT_FLOAT_EQ(i->y, -50.0f + 0.2f);
    list->Update(nullptr, 0);
    EXPECT_FLOAT_EQ(i->vy, 0.4f);
    float vy = i->vy;
    float vx = i->vx;
    // From -50 the fall adds 0.2, 0.4, 0.6 and so on, which passes the floor at about the 22nd
    // update: speed 4.4 turns into -3.52.
    for (int f = 0; f < 40 && i->vy > 0.0f; ++f) {
        // Gravity acts before the bounce, so the speed that gets reversed is already 0.2 higher
        // than the one read here.
        vy = i->vy + 0.2f;
        vx = i->vx;
        list->Update(nullptr, 0);
    }
    ASSERT_LT(i->vy, 0.0f) << "it bounced";
    EXPECT_FLOAT_EQ(i->vy, vy * -0.8f);
    EXPECT_FLOAT_EQ(i->vx, vx * 0.9f);
}

TEST_F(ItemTest, AnItemIsTakenOnlyFromItsSixtiethFrame)
{
    // An item dropped right at its target's aim point is still not taken before frame 60.
    world.bodies[1].y = 0.0f;
    ItemDataClass* i = Drop(std::make_unique<ItemDataClass>(), ItemDataClass::kOnePoint, 1, 500, -25);
    world.hasFloor = false;
    int frames = 0;
    while (list->Count() == 1 && frames < 100) {
        // Place and speed are reset before each update, since gravity would otherwise carry the
        // item out of reach during the wait.
        i->x = 500.0f;  // held at the aim point while it would fall
        i->y = -25.0f;
        i->vx = i->vy = i->vz = 0.0f;
        list->Update(nullptr, 0);
        ++frames;
    }
    // Age counts finished updates, so the first update that finds 60 is the 61st.
    EXPECT_EQ(frames, 61) << "taken on the update that finds it aged 60";
    EXPECT_EQ(world.bodies[1].pendingPoints, 1);
}
