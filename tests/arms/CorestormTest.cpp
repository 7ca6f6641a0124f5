// The spinning orb's life: nine frames of swelling forward and up or down, three still frames, the
// shrinking drift until it is gone, its turn by facing, its two crossed attacks with the damage floor
// of its first frames, the fresh id of the second box, and its two cells.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/Corestorm.h"

namespace {

class CorestormTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override { list->Clear(); }
    // Facing sets the sign of vx, while vy is passed as it is, so side and rise can be combined
    // freely. The list owns the orb, and the pointer is dead once the orb has shrunk away.
    Corestorm* Fire(float scale, uint8_t facing, float vy)
    {
        auto c = std::make_unique<Corestorm>();
        c->damage = 48.0f;
        c->attackId = 600;
        c->attacking = 1;
        c->moving = 1;
        c->specialThrow = 1;
        c->facing = facing;
        c->x = 344.0f;
        c->y = -62.0f;
        c->z = 10.0f;
        c->vx = facing ? 0.8f : -0.8f;
        c->vy = vy;
        c->owner = 0;
        c->owner2 = 0xFFFF;
        c->transform.scaleX = scale;
        c->transform.scaleY = scale;
        c->effectSet = world.commonSheets;
        Corestorm* raw = c.get();
        list->Add(std::move(c));
        return raw;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

TEST_F(CorestormTest, ItSwellsPausesThenDriftsShrinkingUntilGone)
{
    struct Case {
        uint8_t facing;
        float vy;
    };
    for (Case c : {Case{1, -0.8f}, Case{0, 0.8f}}) {
        list->Clear();
        Corestorm* o = Fire(0.5f, c.facing, c.vy);
        float dx = c.facing ? 1.0f : -1.0f, dy = c.vy > 0 ? 1.0f : -1.0f;
        for (int f = 1; f <= 9; ++f) list->Update();
        // Nine frames of 4 each make 36 on both axes, and the scale gains 0.1 a frame: 0.5 + 0.9 =
        // 1.4. The turn is 20 degrees a frame, signed by facing, so 180 degrees by now.
        EXPECT_FLOAT_EQ(o->x, 344.0f + 36.0f * dx);
        EXPECT_FLOAT_EQ(o->y, -62.0f + 36.0f * dy);
        EXPECT_NEAR(o->transform.scaleX, 1.4f, 1e-5f);
        EXPECT_NEAR(o->transform.angle, 9.0f * 20.0f * kArmsDegree * dx, 1e-4f);
        for (int f = 10; f <= 12; ++f) list->Update();
        EXPECT_FLOAT_EQ(o->x, 344.0f + 36.0f * dx);
        EXPECT_NEAR(o->transform.scaleX, 1.4f, 1e-5f);
        list->Update();
        EXPECT_FLOAT_EQ(o->x, 344.0f + 36.0f * dx + 0.8f * dx);
        EXPECT_FLOAT_EQ(o->y, -62.0f + 36.0f * dy + c.vy);
        EXPECT_NEAR(o->transform.scaleX, 1.39f, 1e-5f);
        // The update just checked was the first drift frame, so counting begins at 1. The orb is
        // not read from here on, since the list destroys it at the end; the limit of 300 stops the
        // loop if it never goes.
        int drift = 1;
        while (list->Count() == 1 && drift < 300) {
            list->Update();
            drift++;
        }
        EXPECT_NEAR(drift, 140, 1);  // 1.4 at 0.01 a frame
    }
}

TEST_F(CorestormTest, WallsAndFloorsNeverStopIt)
{
    world.walls = {360.0f};
    Corestorm* o = Fire(0.1f, 1, 0.8f);
    o->y = -20.0f;
    // Nine swelling, three still and 18 drifting frames: x goes to 344 + 36 + 14.4 = 394.4 and y
    // to -20 + 36 + 14.4 = 30.4. The scale is then 0.1 + 0.9 - 0.18 = 0.82, so the orb has not
    // shrunk away yet.
    for (int f = 0; f < 30; ++f) list->Update();
    EXPECT_EQ(list->Count(), 1);
    EXPECT_GT(o->x, 360.0f);
    EXPECT_GT(o->y, 16.0f);  // through the floor at 0
}

TEST_F(CorestormTest, TwoCrossedAttacksWithTheDamageFloorOfItsFirstFrames)
{
    struct Case {
        int update;
        float scale;  // after the update
        float damage;
    };
    // Fired at 0.1: 26 at least while its frame count is below 4, then at least 6.
    const Case cases[] = {{1, 0.2f, 26.0f}, {3, 0.4f, 26.0f}, {4, 0.5f, 24.0f}, {9, 1.0f, 48.0f}};
    // The first box deals 48 times the scale, raised to the floor: update 1 gives 9.6 and update 3
    // gives 19.2, both lifted to 26, while update 4 gives 24, well above the later floor of 6.
    for (Case c : cases) {
        list->Clear();
        world.posted.clear();
        // With the counter back at 0 and one id taken per update, the second box's id equals the
        // number of updates.
        world.idCounter = 0;
        Corestorm* o = Fire(0.1f, 1, -0.8f);
        for (int f = 0; f < c.update; ++f) list->Update();
        ASSERT_EQ(world.posted.size(), static_cast<size_t>(2 * c.update));
        const ArmsAttack& up = world.posted[world.posted.size() - 2];
        const ArmsAttack& turned = world.posted.back();
        // Both boxes take their knock from the first box's floored damage, though the second deals
        // a flat 48. At update 1, r is 26 / 48 = 0.542, so knockX is 1.08 and knockY is -5.71.
        float s = c.scale, r = c.damage / 48.0f;
        EXPECT_NEAR(up.damage, c.damage, 1e-4f) << c.update;
        EXPECT_EQ(up.attackId, 600);
        EXPECT_EQ(up.effectKind, 1);
        EXPECT_NEAR(up.x1, o->x - 36.0f * s, 1e-3f);
        EXPECT_NEAR(up.x2, o->x + 36.0f * s, 1e-3f);
        EXPECT_NEAR(up.y1, o->y - 56.0f * s, 1e-3f);
        EXPECT_NEAR(up.y2, o->y + 56.0f * s, 1e-3f);
        // Depth does not follow the scale: around z 10 the upright box spans -22 to +21, and the
        // turned one is 1 shorter at each end.
        EXPECT_FLOAT_EQ(up.z1, -12.0f);
        EXPECT_FLOAT_EQ(up.z2, 31.0f);
        EXPECT_FLOAT_EQ(turned.damage, 48.0f);
        EXPECT_EQ(turned.attackId, c.update);  // a fresh id every frame
        EXPECT_EQ(turned.effectKind, 0);
        EXPECT_NEAR(turned.x1, o->x - 56.0f * s, 1e-3f);
        EXPECT_NEAR(turned.x2, o->x + 56.0f * s, 1e-3f);
        EXPECT_NEAR(turned.y1, o->y - 36.0f * s, 1e-3f);
        EXPECT_NEAR(turned.y2, o->y + 36.0f * s, 1e-3f);
        EXPECT_FLOAT_EQ(turned.z1, -11.0f);
        EXPECT_FLOAT_EQ(turned.z2, 30.0f);
        for (const ArmsAttack* a : {&up, &turned}) {
            EXPECT_FLOAT_EQ(a->stun, 6.0f);
            EXPECT_EQ(a->launch, 1);
            EXPECT_EQ(a->objectFlag, 1);
            EXPECT_EQ(a->ownerTeam, 0);
            EXPECT_EQ(a->facing, 1);
            EXPECT_NEAR(a->knockX, 2.0f * r, 1e-4f);
            EXPECT_NEAR(a->knockY, -5.0f * r - 3.0f, 1e-4f);
        }
        EXPECT_EQ(o->attackBoxValid, 1);
    }
}

TEST_F(CorestormTest, ItDrawsTwoCellsTheSecondInItsColour)
{
    Corestorm* o = Fire(0.5f, 0, 0.8f);
    o->animation = 0;
    // No update runs before the draw, so the orb is still at its firing place and scale: 344 - 44
    // + 8 = 308 across and -62 + 10 - 2 + 24 = -30 down.
    const float camera[2] = {44.0f, 2.0f};
    list->DrawFront(camera);
    ASSERT_EQ(world.draws.size(), 2u);
    ASSERT_EQ(world.sheetCells.size(), 2u);
    EXPECT_EQ(world.sheetCells[0], 0);
    EXPECT_EQ(world.sheetCells[1], 1);
    EXPECT_EQ(world.draws[0].sprite.colour, 0xFFFFFFFFu);
    EXPECT_EQ(world.draws[1].sprite.colour, 0xFF808080u);
    for (const auto& d : world.draws) {
        EXPECT_FLOAT_EQ(d.sprite.screenX, 308.0f);
        EXPECT_FLOAT_EQ(d.sprite.screenY, -62.0f + 10.0f - 2.0f + 24.0f);
        EXPECT_FLOAT_EQ(d.sprite.depth, 10.0f);
        EXPECT_FLOAT_EQ(d.transform.scaleX, 0.5f);
        EXPECT_FLOAT_EQ(d.transform.pivotX, 79.0f);
        EXPECT_EQ(d.sprite.mode, 3u);
    }
    // One switch to 2 and back to 1 covers both cells.
    ASSERT_EQ(world.blendModes.size(), 2u);
    EXPECT_EQ(world.blendModes[0], 2u);
    EXPECT_EQ(world.blendModes[1], 1u);
    world.draws.clear();
    o->frontLayer = 0;
    list->DrawFront(camera);
    EXPECT_TRUE(world.draws.empty());
}

}  // namespace
