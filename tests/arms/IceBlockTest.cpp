// The ice block's life, strikes, landings and shatter; the ice shards' making, flight and splinters.
#include <gtest/gtest.h>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/IceBlockArmsClass.h"
#include "arms/IceBlockClass.h"
#include "platform/GameRandom.h"

namespace {

// Freezes a counted weapon into a block and plays the block's life in the shared arms list, then
// tests the loose shards. This count of living weapons shows whether ownership holds: the block
// has the weapon while it is frozen, the list after the shatter, the caller after TakeWeapon.
// CheckAttacked takes life and pushes, and the following Update moves or shatters the block.
// Random numbers are seeded, scripted or counted, because their order fixes each shard.
int g_weapons = 0;

class CountedWeapon : public ArmsDataClass {
public:
    CountedWeapon() { g_weapons++; }
    ~CountedWeapon() override { g_weapons--; }
};

class IceBlockTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    // The list is emptied first, which frees the blocks and the weapons in them; a count above 0
    // then means a weapon that nobody freed.
    void TearDown() override
    {
        list->Clear();
        EXPECT_EQ(g_weapons, 0);
    }
    // A block lying still on the floor at x.
    IceBlockArmsClass* LyingBlock(float x)
    {
        auto w = std::make_unique<CountedWeapon>();
        w->kind = 0;
        auto ice = list->Freeze(std::move(w));
        auto* b = static_cast<IceBlockArmsClass*>(ice.get());
        b->x = x;
        b->y = -20;
        // These flags put the block at rest. airborne above all must be 0, since CheckAttacked
        // passes over a block in the air.
        b->airborne = 0;
        b->falling = 0;
        b->moving = 0;
        b->launchPending = 0;
        b->pickable = 1;
        list->Add(std::move(ice));
        b->flightFrames = 10;  // it landed some time ago
        return b;
    }
    // The box reaches 10 to each side of x and from the floor to 40 above it, which covers a block
    // lying at y -20. The id decides whether a repeated strike counts.
    static ArmsAttackView Strike(uint16_t id, float x, uint8_t facing = 1)
    {
        ArmsAttackView a;
        a.x1 = x - 10;
        a.x2 = x + 10;
        a.y1 = -40;
        a.y2 = 0;
        a.z1 = -20;
        a.z2 = 20;
        a.ownerTeam = 1;
        a.attackId = id;
        a.knockX = 2.0f;
        a.facing = facing;
        return a;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

}  // namespace

// Life starts at 8. Two records with id 5 cost one life, give one push of 5 and make one effect.
// Two with id 0 cost one each, and with facing 0 push the other way: 5 - 10 = -5.
TEST_F(IceBlockTest, StrikesCostOneLifePerDistinctAttackAndPushTheBlock)
{
    IceBlockArmsClass* b = LyingBlock(100);
    world.pass = {Strike(5, 100), Strike(5, 100)};
    list->CheckAttacked();
    EXPECT_EQ(b->life, 7);
    EXPECT_EQ(b->lastHitId, 5);
    EXPECT_FLOAT_EQ(b->vx, 5.0f);
    EXPECT_EQ(b->moving, 1);
    EXPECT_EQ(b->owner, 1);
    EXPECT_EQ(world.effects.size(), 1u);
    uint16_t slideId = b->attackId;
    EXPECT_NE(slideId, 0);
    // The same attack again counts nothing; attacks with id 0 count every time.
    world.pass = {Strike(5, 100)};
    list->CheckAttacked();
    EXPECT_EQ(b->life, 7);
    world.pass = {Strike(0, 100, 0), Strike(0, 100, 0)};
    list->CheckAttacked();
    EXPECT_EQ(b->life, 5);
    EXPECT_FLOAT_EQ(b->vx, 5.0f - 10.0f);
    // An airborne block is not struck.
    b->airborne = 1;
    world.pass = {Strike(9, 100)};
    list->CheckAttacked();
    EXPECT_EQ(b->life, 5);
    world.pass.clear();
}

// Damage is called directly, so no record or id takes part: 8 - 4 = 4 leaves the block whole, and
// the second call reaches 0 and sets broken.
TEST_F(IceBlockTest, AHeavySwingCostsFourAndBreaksTheBlockAtZero)
{
    IceBlockArmsClass* b = LyingBlock(100);
    b->Damage();
    EXPECT_EQ(b->life, 4);
    EXPECT_EQ(b->broken, 0);
    b->Damage();
    EXPECT_EQ(b->life, 0);
    EXPECT_EQ(b->broken, 1);
}

TEST_F(IceBlockTest, TheFirstLandingCostsTwoAndTheThirdContactLaysItDown)
{
    auto w = std::make_unique<CountedWeapon>();
    auto ice = list->Freeze(std::move(w));
    auto* b = static_cast<IceBlockArmsClass*>(ice.get());
    b->x = 200;
    b->y = -100;
    b->facing = 1;
    b->moving = 1;
    list->Add(std::move(ice));
    // Of the three floor contacts only the first costs life, 8 - 2 = 6. The loop below is bounded
    // in case the block never comes to rest.
    int frames = 0;
    while (b->moving && frames++ < 400) list->Update();
    EXPECT_EQ(b->life, 6);
    EXPECT_EQ(b->bounces, 3);
    EXPECT_EQ(b->pickable, 1);
    EXPECT_EQ(b->airborne, 0);
    // Its foot lies 35 below its position.
    EXPECT_NEAR(b->y, -35.0f, 0.01f);
}

// At 0.2 the block stops but keeps the damped speed of 0.194; at 0.1 the speed is set to exactly
// 0. moving is set again in between because the first update cleared it.
TEST_F(IceBlockTest, ASlowBlockStopsUntilStruckAgain)
{
    IceBlockArmsClass* b = LyingBlock(100);
    b->moving = 1;
    b->vx = 0.2f;
    list->Update();
    EXPECT_EQ(b->moving, 0);
    EXPECT_FLOAT_EQ(b->vx, 0.2f * 0.97f);
    b->moving = 1;
    b->vx = 0.1f;
    list->Update();
    EXPECT_EQ(b->vx, 0.0f);
}

TEST_F(IceBlockTest, ShatteringReleasesTheWeaponIntoTheList)
{
    IceBlockArmsClass* b = LyingBlock(300);
    ArmsDataClass* inner = b->frozenWeapon.get();
    // With one life left the strike brings it to 0, but the block stays in the list until the next
    // Update shatters it.
    b->life = 1;
    world.pass = {Strike(11, 300)};
    list->CheckAttacked();
    world.pass.clear();
    EXPECT_EQ(b->life, 0);
    DrawCounter draws;
    size_t effects = world.added.size();
    list->Update();
    // The block is gone, the weapon drops out at its position.
    ASSERT_EQ(list->Count(), 1);
    ASSERT_EQ(list->GetAt(1), inner);
    // The weapon came in behind the removed last node: it waits for the next pass.
    EXPECT_FLOAT_EQ(inner->vy, -2.5f);
    EXPECT_EQ(inner->vx, 0.0f);
    EXPECT_EQ(inner->moving, 1);
    EXPECT_EQ(inner->falling, 1);
    // The freed weapon cannot be picked up while it drops; landing makes it pickable again.
    EXPECT_EQ(inner->pickable, 0);
    EXPECT_FLOAT_EQ(inner->x, 300.0f);
    EXPECT_FLOAT_EQ(inner->y, -21.0f);
    EXPECT_EQ(world.sounds.back(), 19);
    // Animate made the block and its shadow; the shatter three shards from 18 draws.
    EXPECT_EQ(world.added.size() - effects, 2u + 3u);
    EXPECT_EQ(draws.Count(), 18);
    EXPECT_EQ(g_weapons, 1);
    int frames = 0;
    while (inner->moving && frames++ < 200) list->Update();
    EXPECT_EQ(inner->pickable, 1);
}

TEST_F(IceBlockTest, EachShardTakesItsSixDrawsInTheirOrder)
{
    IceBlockArmsClass* b = LyingBlock(300);
    b->life = 1;
    world.pass = {Strike(11, 300)};
    list->CheckAttacked();
    world.pass.clear();
    const size_t before = world.added.size();
    // Per shard: animation, life and fade start, x speed, y speed, angle, spin.
    GameRandom::Script({2, 13, 40, 10, 90, 3,   //
                        1, 5, 0, 29, 0, 14,     //
                        0, 19, 99, 0, 359, 0});
    list->Update();
    EXPECT_EQ(GameRandom::ScriptLeft(), 0);
    ASSERT_EQ(world.added.size() - before, 2u + 3u);
    struct Shard {
        int16_t animation, life, fadeStart;
        float vx, vy, scale, angle, spinDegrees;
    };
    // Worked from the script: animation is the number + 18, fade start the number itself and life
    // 10 more, vx is 5 - 0.1 * number and spin the number + 15 degrees. For the first shard 2, 13,
    // 40 and 3 give 20, 13 with 23, 1.0 and 18. Scale grows by 0.2625 a shard.
    const Shard want[3] = {
        {20, 23, 13, 1.0f, -3.0f, 0.0f, 90.0f, 18.0f},
        {19, 15, 5, 5.0f, -0.6f, 0.2625f, 0.0f, 29.0f},
        {18, 29, 19, -4.9f, -3.0f, 0.525f, 359.0f, 15.0f},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ArmsEffect& e = world.added[before + 2 + static_cast<size_t>(i)];
        EXPECT_EQ(e.animation, want[i].animation);
        EXPECT_EQ(e.life, want[i].life);
        EXPECT_EQ(e.fadeStart, want[i].fadeStart);
        EXPECT_NEAR(e.vx, want[i].vx, 1e-5f);
        EXPECT_NEAR(e.vy, want[i].vy, 1e-5f);
        EXPECT_FLOAT_EQ(e.ay, 0.05f);
        EXPECT_NEAR(e.transform.scaleX, want[i].scale, 1e-6f);
        EXPECT_FLOAT_EQ(e.transform.angle, want[i].angle);
        EXPECT_NEAR(e.spin, want[i].spinDegrees * kArmsDegree, 1e-6f);
        EXPECT_FLOAT_EQ(e.x, 300.0f);
        EXPECT_EQ(e.colour, 0xFFA0A0A0u);
    }
}

TEST_F(IceBlockTest, FreeingABlockFreesTheWeaponItHoldsAndTakingItOutKeepsIt)
{
    LyingBlock(100);
    EXPECT_EQ(g_weapons, 1);
    list->Clear();
    EXPECT_EQ(g_weapons, 0);

    // This block never enters the list. TakeWeapon moves ownership out, so deleting the emptied
    // block must leave the count at 1.
    auto ice = list->Freeze(std::make_unique<CountedWeapon>());
    auto weapon = static_cast<IceBlockArmsClass&>(*ice).TakeWeapon();
    ice.reset();
    EXPECT_EQ(g_weapons, 1);
    weapon.reset();
}

// With no floor to put a shadow on, one effect is added instead of two, and the status timer stays
// at 30.
TEST_F(IceBlockTest, ABlockOffEveryFloorSkipsItsShadowAndPoison)
{
    IceBlockArmsClass* b = LyingBlock(100);
    world.hasFloor = false;
    b->statusTimer = 30;
    list->Update();
    EXPECT_EQ(b->statusTimer, 30);
    EXPECT_EQ(b->airborne, 1);
    EXPECT_EQ(world.added.size(), 1u);
}

TEST_F(IceBlockTest, ShardsDrawTheirNumbersShardByShard)
{
    GameRandom::Seed(321);
    struct Expect {
        int anim;
        float vx, vy, vz, spin, angle;
    };
    std::vector<Expect> want;
    for (int i = 0; i < 4; i++) {
        Expect e;
        // One number per statement keeps the order fixed: animation, x, y and z speed, spin
        // direction, angle. vx runs from 4.0 to -3.9 and vy from -4.5 to -8.4, so each shard
        // starts upwards.
        e.anim = GameRandom::Next() % 3 + 18;
        e.vx = 4.0f - static_cast<float>(GameRandom::Next() % 80) * 0.1f;
        e.vy = -4.5f - static_cast<float>(GameRandom::Next() % 40) * 0.1f;
        e.vz = 2.0f - static_cast<float>(GameRandom::Next() % 40) * 0.1f;
        e.spin = GameRandom::Next() % 2 == 0 ? -0.13962623f : 0.13962623f;
        e.angle = static_cast<float>(GameRandom::Next() % 360) * kArmsDegree;
        want.push_back(e);
    }
    // The counter takes the same seed, so Scatter draws the numbers worked out above: four shards
    // of six make 24.
    DrawCounter draws(321);
    uint16_t serial = list->Counter();
    IceBlockClass::Scatter(100, -50, 10, 2, 0xFFFF);
    EXPECT_EQ(draws.Count(), 24);
    ASSERT_EQ(list->Count(), 4);
    for (int i = 0; i < 4; i++) {
        auto* s = static_cast<IceBlockClass*>(list->GetAt(i + 1));
        EXPECT_EQ(s->animation, want[static_cast<size_t>(i)].anim);
        EXPECT_FLOAT_EQ(s->vx, want[static_cast<size_t>(i)].vx);
        EXPECT_FLOAT_EQ(s->vy, want[static_cast<size_t>(i)].vy);
        EXPECT_FLOAT_EQ(s->vz, want[static_cast<size_t>(i)].vz);
        EXPECT_FLOAT_EQ(s->angle, want[static_cast<size_t>(i)].spin);
        EXPECT_FLOAT_EQ(s->transform.angle, want[static_cast<size_t>(i)].angle);
        EXPECT_EQ(s->serial, serial + i);
        EXPECT_EQ(s->owner, 2);
        EXPECT_EQ(s->kind, 50);
        EXPECT_FLOAT_EQ(s->y, -54.0f);
        EXPECT_EQ(s->effectSet, world.commonSheets);
    }
    EXPECT_EQ(world.sounds, (std::vector<int>{19}));
}

// Gravity of 0.4 starts with the eighth update. s is not read once the shards begin to land,
// because landing removes them.
TEST_F(IceBlockTest, AShardFliesLevelSevenFramesAndSplintersOnLanding)
{
    IceBlockClass::Scatter(100, -200, 10, 2, 0xFFFF);
    auto* s = static_cast<IceBlockClass*>(list->GetAt(1));
    float vy0 = s->vy;
    for (int f = 0; f < 7; f++) list->Update();
    EXPECT_FLOAT_EQ(s->vy, vy0);
    list->Update();
    EXPECT_FLOAT_EQ(s->vy, vy0 + 0.4f);
    // Drops the sound that Scatter made, leaving only those of the landings.
    world.sounds.clear();
    int frames = 0;
    while (list->Count() > 0 && frames++ < 300) list->Update();
    EXPECT_EQ(list->Count(), 0);
    // Four landings: two splinters and the sound each.
    EXPECT_EQ(world.sounds, (std::vector<int>{19, 19, 19, 19}));
    size_t splinters = 0;
    for (auto& e : world.effects)
        if (e.type >= 18 && e.type <= 20) splinters++;
    EXPECT_EQ(splinters, 8u);
}

// The shard touches at 105 - 8 = 97, short of its full step to 100. It turns back at a fifth of
// its speed and stops attacking; the next update removes it, leaving four effects and no sound,
// where a landing makes two splinters and a sound.
TEST_F(IceBlockTest, AShardOffAWallSplintersOnItsNextFrameWithoutSound)
{
    world.walls = {105.0f};
    world.hasFloor = false;
    auto shard = std::make_unique<IceBlockClass>();
    shard->bodyBox = {-8, -8, 8, 8};
    shard->x = 90;
    shard->y = -100;
    shard->vx = 10;
    shard->facing = 1;
    shard->moving = 1;
    shard->attacking = 1;
    IceBlockClass* s = shard.get();
    list->Add(std::move(shard));
    list->Update();
    EXPECT_EQ(s->attacking, 0);
    EXPECT_FLOAT_EQ(s->vx, -2.0f);
    EXPECT_FLOAT_EQ(s->x, 97.0f);
    list->Update();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(world.effects.size(), 4u);
    EXPECT_TRUE(world.sounds.empty());
}
