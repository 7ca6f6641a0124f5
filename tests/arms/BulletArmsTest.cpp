// Projectiles: straight flight ended by the stage, the draw pass they belong to, and gauge items thrown out.
#include <gtest/gtest.h>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/BulletArmsClass.h"
#include "arms/ItemList.h"
#include "arms/ShinkouItemClass.h"

namespace {

// Both lists are singletons that outlive a test, so they are cleared before and after each one.
// The fake world is a fresh member every time, and TearDown empties the lists while it still
// exists, because the objects in them point at its sheets.
class BulletArmsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list->Clear();
        ItemList::GetInstance()->Clear();
    }
    void TearDown() override
    {
        list->Clear();
        ItemList::GetInstance()->Clear();
    }
    // Hands the bullet to the list, which owns it from then on. The returned pointer is good until
    // an update removes the bullet, so it must not be read once the list has dropped it.
    BulletArmsClass* Shot(float x, float y, float vx, float vy)
    {
        auto b = std::make_unique<BulletArmsClass>();
        b->x = x;
        b->y = y;
        b->vx = vx;
        b->vy = vy;
        b->bodyBox = {-5, -5, 5, 5};
        b->moving = 1;
        b->attacking = 1;
        b->owner = 2;
        b->effectSet = world.commonSheets;
        BulletArmsClass* raw = b.get();
        list->Add(std::move(b));
        return raw;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

}  // namespace

TEST_F(BulletArmsTest, AProjectileFliesStraightUntilAWallOrFloorStopsIt)
{
    world.walls = {200.0f};
    BulletArmsClass* b = Shot(100, -50, 10, 0);
    EXPECT_EQ(b->pickable, 0);
    for (int f = 0; f < 8; f++) list->Update();
    EXPECT_FLOAT_EQ(b->x, 180.0f);
    EXPECT_EQ(b->flightFrames, 8);
    list->Update();
    list->Update();
    EXPECT_EQ(list->Count(), 0);

    // Without x speed the wall is never asked; the floor ends it.
    Shot(195, -30, 0, 10);
    // Taken as a baseline because the first bullet already asked about walls. At x 195 the box
    // reaches 195 + 5 = 200, right at the wall, so a wall test would matter here. Falling from -30
    // at 10 a frame, the bullet meets the floor at 0 within the five updates.
    int walls = world.wallQueries;
    for (int f = 0; f < 5; f++) list->Update();
    EXPECT_EQ(world.wallQueries, walls);
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(BulletArmsTest, FrontAndMainPassesEachDrawTheirOwnLayer)
{
    BulletArmsClass* front = Shot(100, -50, 0, 0);
    BulletArmsClass* main = Shot(300, -50, 0, 0);
    main->frontLayer = 0;
    BulletArmsClass* none = Shot(500, -50, 0, 0);
    // Without sheets the bullet is skipped in both passes and leaves no blend change behind, so
    // the two draws give exactly two pairs of 2, 1 below.
    none->effectSet = nullptr;
    float cam[2] = {0, 0};
    list->Draw(cam);
    ASSERT_EQ(world.draws.size(), 1u);
    EXPECT_FLOAT_EQ(world.draws[0].sprite.screenX, 308.0f);
    list->DrawFront(cam);
    ASSERT_EQ(world.draws.size(), 2u);
    EXPECT_FLOAT_EQ(world.draws[1].sprite.screenX, 108.0f);
    EXPECT_EQ(world.blendModes, (std::vector<uint32_t>{2, 1, 2, 1}));
    list->DrawShadow(cam);
    EXPECT_EQ(world.draws.size(), 2u);
    (void)front;
}

TEST_F(BulletArmsTest, GaugeItemsDrawTheirVelocityInTheOrderXYZ)
{
    BulletArmsClass* b = Shot(100, -50, 0, 0);
    GameRandom::Seed(2024);
    float want[2][3];
    for (auto& w : want) {
        w[0] = static_cast<float>(GameRandom::Next() % 400 - 200) * 0.01f;
        w[1] = static_cast<float>(GameRandom::Next() % 300 + 100) * -0.01f;
        w[2] = static_cast<float>(GameRandom::Next() % 80 - 40) * 0.01f;
    }
    // Restarts the generator on the seed used for the expected values, so the two items must use
    // up the same six numbers in the same order.
    DrawCounter draws(2024);
    b->ThrowGaugeItem(9);
    b->ThrowGaugeItem(9);
    EXPECT_EQ(draws.Count(), 6);
    ItemList* items = ItemList::GetInstance();
    ASSERT_EQ(items->Count(), 2);
    ItemDataClass* i = items->First();
    for (auto& w : want) {
        ASSERT_NE(i, nullptr);
        EXPECT_NE(dynamic_cast<ShinkouItemClass*>(i), nullptr);
        EXPECT_FLOAT_EQ(i->vx, w[0]);
        EXPECT_FLOAT_EQ(i->vy, w[1]);
        EXPECT_FLOAT_EQ(i->vz, w[2]);
        EXPECT_EQ(i->target, 2);
        EXPECT_EQ(i->kind, 9);
        EXPECT_EQ(i->textureSource, world.commonSheets);
        i = i->next;
    }
}
