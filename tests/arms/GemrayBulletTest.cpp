// The light ray's life: fired at 14 it keeps full grey for seven frames, dims as it slows by 9% a
// frame, hits on its first 31 frames with the move's id and the base record, flies through walls and
// floors, lets attacks pass it by and is gone on its 60th frame.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/GemrayBullet.h"

namespace {

// Follows a light ray from launch to removal, through ArmsList for its whole life and by direct
// calls to Move, MakeAttack and Brightness for the exact limits. Each update first cuts the speed
// to 91%, and that reduced speed then decides the step, the grey, whether an attack is posted and
// whether the ray survives. Fire hands a ray to the shared list and returns a raw pointer that is
// good until the list drops it. The list is cleared around every test, while world starts fresh in
// each.
class GemrayTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override { list->Clear(); }
    GemrayBullet* Fire(float x, float y, uint8_t facing)
    {
        auto r = std::make_unique<GemrayBullet>();
        r->x = x;
        r->y = y;
        r->z = 20.1f;
        r->vx = facing ? 14.0f : -14.0f;
        r->facing = facing;
        r->damage = 30.0f;
        r->attackId = 321;
        r->owner = 2;
        r->owner2 = 0xFFFF;
        // A ray needs a sheet to be drawn: FakeArmsWorld gives no cell for a null one.
        r->effectSet = world.commonSheets;
        GemrayBullet* raw = r.get();
        list->Add(std::move(r));
        return raw;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

TEST_F(GemrayTest, AFreshRayHasTheLooksOfTheMove)
{
    GemrayBullet r;
    EXPECT_EQ(r.kind, 50);
    EXPECT_EQ(r.moving, 1);
    EXPECT_EQ(r.attacking, 1);
    EXPECT_EQ(r.specialThrow, 1);
    EXPECT_EQ(r.pickable, 0);
    EXPECT_EQ(r.animation, 0);
    EXPECT_EQ(r.colour, 0xFF808080u);
    EXPECT_EQ(r.bodyBox.left, -23);
    EXPECT_EQ(r.bodyBox.top, -23);
    EXPECT_EQ(r.bodyBox.right, 23);
    EXPECT_EQ(r.bodyBox.bottom, 23);
    EXPECT_FLOAT_EQ(r.transform.pivotX, 44.0f);
    EXPECT_FLOAT_EQ(r.transform.pivotY, 44.0f);
    EXPECT_FLOAT_EQ(r.transform.scaleX, 0.75f);
    EXPECT_FLOAT_EQ(r.transform.scaleY, 0.75f);
}

TEST_F(GemrayTest, ItsLifeFromLaunchToItsSixtiethFrame)
{
    // The ray travels about 141 from 400 before it fades, so it crosses both walls. The floor at
    // -40 lies inside its body box, which spans -66 to -20 around y -43.
    world.walls = {450.0f, 520.0f};  // walls and the floor never stop it
    world.floorY = -40.0f;
    GemrayBullet* r = Fire(400.0f, -43.0f, 1);
    int frame = 0;
    int attacks = 0;
    float speed = 14.0f;
    while (list->Count() == 1 && frame < 100) {
        size_t before = world.posted.size();
        list->Update();
        ++frame;
        // On the pass that removes the ray, r no longer points to a live object, so the loop must
        // leave before reading it.
        if (list->Count() == 0) break;
        speed *= 0.91f;
        EXPECT_NEAR(r->vx, speed, 1e-4f) << frame;
        uint32_t grey = r->colour & 0xFF;
        EXPECT_EQ(r->colour >> 24, 0xFFu);
        EXPECT_EQ((r->colour >> 8) & 0xFF, grey);
        EXPECT_EQ((r->colour >> 16) & 0xFF, grey);
        // After seven cuts 14 is down to about 7.23, still at least 7, the speed from which the
        // grey stays at its full 128; the eighth gives 6.58 and the first dimming.
        if (frame <= 7) {
            EXPECT_EQ(grey, 128u) << frame;
        }
        if (frame == 8) {
            EXPECT_EQ(grey, 120u);  // 6.584 / 7 x 128
        }
        if (frame == 20) {
            EXPECT_EQ(grey, 38u);  // 2.1229 / 7 x 128
        }
        EXPECT_FLOAT_EQ(r->y, -43.0f);
        if (world.posted.size() > before) {
            ++attacks;
            EXPECT_LE(frame, 31);
        }
    }
    // 14 x 0.91^59 is about 0.054 and one more cut gives 0.049, below the 0.05 needed to go on.
    // Likewise the 31st frame still has 0.752, just over the 0.75 needed to hit, and the 32nd has
    // 0.685.
    EXPECT_EQ(frame, 60);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(attacks, 31);
    // Zero queries show that the ray never asks about walls or floor, which is stronger than not
    // being stopped by them.
    EXPECT_EQ(world.wallQueries, 0);
    EXPECT_EQ(world.floorQueries, 0);
}

TEST_F(GemrayTest, ItHitsWithTheBaseRecordAndTheMovesId)
{
    world.hasFloor = false;
    struct Case {
        uint8_t facing;
    };
    for (Case c : {Case{1}, Case{0}}) {
        list->Clear();
        world.posted.clear();
        GemrayBullet* r = Fire(300.0f, -50.0f, c.facing);
        list->Update();
        ASSERT_EQ(world.posted.size(), 1u);
        const ArmsAttack& a = world.posted[0];
        EXPECT_EQ(a.attackId, 321);
        EXPECT_EQ(a.ownerTeam, 2);
        EXPECT_EQ(a.ownerSub, 0xFFFF);
        EXPECT_EQ(a.facing, c.facing);
        EXPECT_FLOAT_EQ(a.damage, 30.0f);
        EXPECT_FLOAT_EQ(a.stun, 8.0f);
        EXPECT_FLOAT_EQ(a.knockX, 1.0f);
        EXPECT_FLOAT_EQ(a.knockY, -3.0f);
        // The box is taken around the position after the move: 14 x 0.91 = 12.74, so a ray facing
        // right hits around 312.74 and one facing left around 287.26.
        EXPECT_FLOAT_EQ(a.x1, r->x - 23.0f);
        EXPECT_FLOAT_EQ(a.x2, r->x + 23.0f);
        EXPECT_FLOAT_EQ(a.y1, -73.0f);
        EXPECT_FLOAT_EQ(a.y2, -27.0f);
        EXPECT_FLOAT_EQ(a.z1, 20.1f - 16.0f);
        EXPECT_FLOAT_EQ(a.z2, 20.1f + 16.0f);
        EXPECT_EQ(a.poisonTime, 0);
        EXPECT_FLOAT_EQ(r->x, c.facing ? 312.74f : 287.26f);  // moved before it hits
    }
}

TEST_F(GemrayTest, TheSpeedThresholds)
{
    struct Case {
        float vx;
        bool moves;
        bool hits;
    };
    // The speed after this frame's slow-down decides both.
    const Case cases[] = {{0.05f / 0.91f * 1.001f, true, false}, {0.05f / 0.91f * 0.999f, false, false},
                          {0.75f / 0.91f * 1.001f, true, true}, {0.75f / 0.91f * 0.999f, true, false},
                          {-0.85f, true, true},  {-0.054f, false, false}};
    world.hasFloor = false;
    for (const Case& c : cases) {
        GemrayBullet r;
        r.vx = c.vx;
        r.x = 100.0f;
        world.posted.clear();
        // The ray is not in the list, so a false return from Move removes nothing here; it only
        // reports that the ray is finished, and MakeAttack is then not called.
        bool moved = r.Move();
        EXPECT_EQ(moved, c.moves) << c.vx;
        if (moved) {
            r.MakeAttack();
            EXPECT_EQ(world.posted.size(), c.hits ? 1u : 0u) << c.vx;
        }
    }
}

TEST_F(GemrayTest, BrightnessFollowsTheSpeed)
{
    struct Case {
        float speed;
        uint32_t grey;
    };
    // Below 7 the grey is speed / 7 x 128 with the fraction dropped: 6.99 gives 127.8 and so 127,
    // and 0.05 gives 0.9 and so 0.
    const Case cases[] = {{14.0f, 128}, {7.0f, 128}, {-7.0f, 128}, {6.99f, 127}, {3.5f, 64}, {-1.75f, 32}, {0.05f, 0}};
    for (const Case& c : cases) EXPECT_EQ(GemrayBullet::Brightness(c.speed), c.grey) << c.speed;
}

TEST_F(GemrayTest, AttacksPassItByAndItsOwnHitsChangeNothing)
{
    world.hasFloor = false;
    GemrayBullet* r = Fire(300.0f, -50.0f, 1);
    list->Update();
    ArmsAttackView a;
    a.x1 = 250;
    a.x2 = 350;
    a.y1 = -150;
    a.y2 = 50;
    a.z1 = -100;
    a.z2 = 100;
    a.ownerTeam = 3;
    a.takeOver = 1;
    a.strength = 9;
    // The record carries the ray's own id with a body marked as hit, and the id is active too, so
    // CheckOwnHit has a hit to find; the other team, takeOver and strength 9 give CheckAttacked
    // every reason to react.
    a.attackId = 321;
    a.bodiesHit[0] = 1;
    world.pass = {a};
    world.activeIds = {321};
    float vx = r->vx;
    list->CheckOwnHit();
    list->CheckAttacked();
    EXPECT_EQ(r->owner, 2);
    EXPECT_FLOAT_EQ(r->vx, vx);
    EXPECT_EQ(r->facing, 1);
    EXPECT_EQ(r->attacking, 1);
    EXPECT_EQ(world.pass[0].deflected, 0);
    list->Update();
    EXPECT_EQ(list->Count(), 1);
}

TEST_F(GemrayTest, ItIsDrawnInTheFrontPassWithItsGrey)
{
    world.hasFloor = false;
    Fire(300.0f, -50.0f, 1);
    for (int f = 0; f < 10; ++f) list->Update();
    float cam[2] = {100.0f, 20.0f};
    list->Draw(cam);
    EXPECT_TRUE(world.draws.empty());
    list->DrawFront(cam);
    ASSERT_EQ(world.draws.size(), 1u);
    const auto& d = world.draws[0];
    // Ten cuts leave about 5.45, a grey of 99.7 that becomes 99. That is far enough from a whole
    // number that pow and ten separate multiplications agree.
    uint32_t grey = GemrayBullet::Brightness(14.0f * std::pow(0.91f, 10.0f));
    EXPECT_EQ(d.sprite.colour, 0xFF000000u | grey << 16 | grey << 8 | grey);
    EXPECT_LT(grey, 128u);
    EXPECT_FLOAT_EQ(d.transform.pivotX, 44.0f);
    EXPECT_FLOAT_EQ(d.transform.scaleX, 0.75f);
    EXPECT_FLOAT_EQ(d.sprite.depth, 20.1f);
    EXPECT_FLOAT_EQ(d.sprite.screenY, -50.0f + 20.1f - 20.0f + 24.0f);
}

}  // namespace
