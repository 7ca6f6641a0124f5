// The great pillar's life: the fall with two attacks a frame under one id, the landing with its sound,
// the three impact frames of effects, the stand and removal, walls, triangle floors, the gauge items
// for each hit entry of both records, and its drawing and shadow alpha.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/GreatpoleClass.h"
#include "arms/ItemList.h"
#include "arms/ShinkouItemClass.h"

namespace {

// Drives one falling pillar through the shared arms list against a fake world that records posted
// attacks, sounds, effects and draws. Drop hands the pillar to the list, and Update then moves it,
// posts its attacks and counts its phase, which is 0 in the air and rises by one a frame after
// landing. The hit checks and draw calls run separately, so a test can set position or phase by
// hand and look at one step alone.
class GreatpoleTest : public ::testing::Test {
protected:
    // Both lists are singletons that outlive the fixture, so pillars or gauge items left by one
    // test would spoil the counts of the next.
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
    // As the move set drops it: a single pillar over (x, z).
    GreatpoleClass* Drop(float x, float z, uint8_t facing = 1)
    {
        auto p = std::make_unique<GreatpoleClass>();
        p->kind = 100;
        p->strength = 2;
        p->bodyBox = {-19, -96, 22, 0};
        p->facing = facing;
        p->x = x;
        p->y = -320.0f;
        p->z = z;
        p->vy = GreatpoleClass::kFallSpeed;
        p->moving = 1;
        p->attacking = 1;
        p->owner = 2;
        p->owner2 = 0xFFFF;
        p->damage = 44.0f;
        p->attackId = 321;
        p->effectSet = world.commonSheets;
        // The pointer is taken before the move, since p is null once the list owns the pillar.
        GreatpoleClass* raw = p.get();
        list->Add(std::move(p));
        return raw;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

// y grows downwards and the floor is at 0. After 15 frames the pillar is at -320 + 315 = -5; a
// full sixteenth step would end at 16, so it is cut to 0 and the phase becomes 1.
TEST_F(GreatpoleTest, ItFallsAttackingTwiceAFrameLandsWithSound34StandsAndGoesAfter80)
{
    GreatpoleClass* p = Drop(300.0f, 10.0f);
    // 320 units at 21 a frame: 15 whole frames, the 16th is cut short by the floor.
    for (int f = 1; f <= 15; ++f) {
        list->Update();
        EXPECT_FLOAT_EQ(p->y, -320.0f + 21.0f * static_cast<float>(f));
        EXPECT_EQ(p->phase, 0);
    }
    EXPECT_TRUE(world.sounds.empty());
    ASSERT_EQ(world.posted.size(), 30u);
    list->Update();
    EXPECT_FLOAT_EQ(p->y, 0.0f);
    EXPECT_EQ(p->phase, 1);
    EXPECT_FLOAT_EQ(p->vy, 0.0f);
    ASSERT_EQ(world.sounds.size(), 1u);
    EXPECT_EQ(world.sounds[0], 34);
    EXPECT_EQ(world.posted.size(), 30u);  // no attack once it stands
    int updates = 16;
    // The bound of 200 ends the test even if the pillar stays. Phase 1 at update 16 becomes 80 at
    // update 95, and one more update removes it.
    while (list->Count() == 1 && updates < 200) {
        list->Update();
        updates++;
    }
    EXPECT_EQ(updates, 16 + 80);  // removed when the phase passes 80
    EXPECT_EQ(world.posted.size(), 30u);
}

TEST_F(GreatpoleTest, TheTwoRecordsOfAFallingFrame)
{
    struct Case {
        uint8_t facing;
        float x1, x2;
        uint16_t poisonTimer;
        uint16_t poison;
    };
    // Facing 1 mirrors the uneven body box to x - 22 and x + 19; facing 0 uses it as it stands.
    // The status timer of 50 must reach both records as a poison time of 720, and 0 as 0.
    for (Case c : {Case{1, 300.0f - 22.0f, 300.0f + 19.0f, 0, 0}, Case{0, 300.0f - 19.0f, 300.0f + 22.0f, 50, 720}}) {
        list->Clear();
        world.posted.clear();
        GreatpoleClass* p = Drop(300.0f, 10.0f, c.facing);
        p->statusTimer = static_cast<int16_t>(c.poisonTimer);
        list->Update();
        ASSERT_EQ(world.posted.size(), 2u);
        const ArmsAttack& a = world.posted[0];
        const ArmsAttack& b = world.posted[1];
        // The move comes before the attack: the records are placed at -320 + 21 = -299, not at the
        // height the pillar was dropped from.
        float y = -299.0f;
        for (const ArmsAttack* r : {&a, &b}) {
            EXPECT_EQ(r->attackId, 321);
            EXPECT_EQ(r->ownerTeam, 2);
            EXPECT_EQ(r->facing, c.facing);
            EXPECT_FLOAT_EQ(r->stun, 6.0f);
            EXPECT_EQ(r->strength, 2);
            EXPECT_EQ(r->downFrames, 36);
            EXPECT_EQ(r->objectFlag, 1);
            EXPECT_EQ(r->effectKind, 0);
            EXPECT_FLOAT_EQ(r->x1, c.x1);
            EXPECT_FLOAT_EQ(r->x2, c.x2);
            EXPECT_FLOAT_EQ(r->y1, y - 96.0f);
            EXPECT_FLOAT_EQ(r->knockX, 0.0f);
            EXPECT_EQ(r->poisonTime, c.poison);
        }
        // The first record does the full 44 damage and launches. The second does half without
        // launching, and reaches one unit further each way in z and 5 further down.
        EXPECT_FLOAT_EQ(a.damage, 44.0f);
        EXPECT_EQ(a.launch, 1);
        EXPECT_EQ(a.pushFromCentre, 1);
        EXPECT_EQ(a.hitRule, 0u);
        EXPECT_FLOAT_EQ(a.y2, y);
        EXPECT_FLOAT_EQ(a.z1, 10.0f - 21.0f);
        EXPECT_FLOAT_EQ(a.z2, 10.0f + 20.0f);
        EXPECT_FLOAT_EQ(a.knockY, 21.0f);
        EXPECT_FLOAT_EQ(b.damage, 22.0f);
        EXPECT_EQ(b.launch, 0);
        EXPECT_EQ(b.pushFromCentre, 0);
        EXPECT_EQ(b.hitRule, 7u);
        EXPECT_FLOAT_EQ(b.y2, y + 5.0f);
        EXPECT_FLOAT_EQ(b.z1, 10.0f - 22.0f);
        EXPECT_FLOAT_EQ(b.z2, 10.0f + 21.0f);
        EXPECT_FLOAT_EQ(b.knockY, 0.0f);
        EXPECT_EQ(p->attackBoxValid, 1);
        EXPECT_EQ(p->attackBox.bottom, static_cast<int>(y + 5.0f));  // the second record's box
    }
}

TEST_F(GreatpoleTest, ShockWaveAndDebrisOnPhases1To7Only)
{
    GreatpoleClass* p = Drop(300.0f, 10.0f);
    for (int f = 0; f < 16; ++f) list->Update();
    ASSERT_EQ(p->phase, 1);
    ASSERT_EQ(world.added.size(), 4u);
    // The counter starts after the landing, so it sees only the impacts of phases 4 and 7: two
    // impacts of three pieces with two numbers each make 12.
    DrawCounter count;
    size_t before = world.added.size();
    std::vector<int> impacts;
    for (int phase = 2; phase <= 21; ++phase) {
        size_t n = world.added.size();
        list->Update();
        if (world.added.size() > n) impacts.push_back(p->phase);
    }
    EXPECT_EQ(impacts, (std::vector<int>{4, 7}));
    EXPECT_EQ(world.added.size() - before, 8u);
    EXPECT_EQ(count.Count(), 12);  // two draws per piece of debris
    const ArmsEffect& wave = world.added[0];
    EXPECT_EQ(wave.animation, 3);
    EXPECT_EQ(wave.mirror, 1);
    EXPECT_FLOAT_EQ(wave.x, 300.0f);
    EXPECT_FLOAT_EQ(wave.y, 0.0f);
    EXPECT_FLOAT_EQ(wave.z, 5.0f);
    EXPECT_EQ(wave.life, 10);
    EXPECT_EQ(wave.fadeStart, 6);
    EXPECT_FLOAT_EQ(wave.transform.scaleX, 0.0f);
    EXPECT_FLOAT_EQ(wave.transform.scaleY, 0.0f);
    EXPECT_FLOAT_EQ(wave.scaleSpeedX, 0.246f);
    EXPECT_FLOAT_EQ(wave.scaleSpeedY, 0.052f);
    EXPECT_EQ(wave.topLayer, 1);
    for (int k = 1; k <= 3; ++k) {
        const ArmsEffect& d = world.added[static_cast<size_t>(k)];
        EXPECT_EQ(d.animation, 4);
        EXPECT_EQ(d.mirror, 0);
        EXPECT_FLOAT_EQ(d.y, -9.0f);
        EXPECT_FLOAT_EQ(d.z, 15.0f);
        EXPECT_GE(d.life, 8);
        EXPECT_LE(d.life, 15);
        EXPECT_EQ(d.fadeStart, 0);
        // The angle is a whole degree from -90 to 89 and also gives the direction of flight at
        // speed 8.1: at angle 0 the piece goes straight up, with vx 0 and vy -8.1.
        float a = d.transform.angle;
        EXPECT_GE(a, -90.0f * kArmsDegree - 1e-5f);
        EXPECT_LE(a, 89.0f * kArmsDegree + 1e-5f);
        EXPECT_NEAR(d.vx, std::sin(a) * 8.1f, 1e-4f);
        EXPECT_NEAR(d.vy, -std::cos(a) * 8.1f, 1e-4f);
        EXPECT_FLOAT_EQ(d.transform.pivotX, 4.0f);
        EXPECT_FLOAT_EQ(d.transform.pivotY, 38.0f);
        EXPECT_EQ(d.transform.order, 1u);
    }
}

// Behave is called directly on a pillar outside the list with phase 1 set by hand, so the impact
// comes without a fall. Seeding twice replays the same numbers, and taking life before angle would
// fail.
TEST_F(GreatpoleTest, TheDebrisDrawsAngleThenLife)
{
    GreatpoleClass p;
    p.effectSet = world.commonSheets;
    p.phase = 1;
    GameRandom::Seed(99);
    int angle = GameRandom::Next() % 180;
    int life = GameRandom::Next() & 7;
    GameRandom::Seed(99);
    p.Behave();
    ASSERT_EQ(world.added.size(), 4u);
    EXPECT_FLOAT_EQ(world.added[1].transform.angle, static_cast<float>(angle - 90) * kArmsDegree);
    EXPECT_EQ(world.added[1].life, life + 8);
}

// Without a floor only the wall acts. The step to 306 passes 320 - 16 = 304, so x is cut there and
// speed and facing turn; the second update must not turn them again.
TEST_F(GreatpoleTest, AWallTurnsItRound)
{
    world.hasFloor = false;
    world.walls = {320.0f};
    GreatpoleClass* p = Drop(300.0f, 10.0f);
    p->vx = 6.0f;
    list->Update();
    EXPECT_FLOAT_EQ(p->x, 304.0f);  // cut at the wall with its radius of 16
    EXPECT_FLOAT_EQ(p->vx, -6.0f);
    EXPECT_EQ(p->facing, 0);
    list->Update();
    EXPECT_FLOAT_EQ(p->x, 298.0f);
    EXPECT_EQ(p->facing, 0);
}

// The phase stays 0 over a triangle floor, so the pillar falls until it is out of bounds. After 53
// frames y is 793, still inside; after 54 it is 814.
TEST_F(GreatpoleTest, ATriangleFloorDoesNotStopItAndTheBoundsRemoveIt)
{
    world.triangleFloor = true;
    GreatpoleClass* p = Drop(300.0f, 10.0f);
    int frames = 0;
    while (list->Count() == 1 && frames < 200) {
        // The phase is read before the update because p is gone once the list removes the pillar.
        EXPECT_EQ(p->phase, 0);
        list->Update();
        frames++;
    }
    // -320 + 21 n > 800 first at n = 54.
    EXPECT_EQ(frames, 54);
    EXPECT_TRUE(world.sounds.empty());
}

TEST_F(GreatpoleTest, GaugeItemsForEveryHitEntryOfBothRecords)
{
    struct Case {
        const char* name;
        std::vector<ArmsAttackView> pass;
        int items;
    };
    // A body entry of 0 counts as a hit, as in firstTwo; a record left with its default entries,
    // such as secondEmpty, counts no bodies.
    ArmsAttackView other, first, second, firstTwo;
    other.attackId = 5;
    other.bodiesHit[0] = 0;
    first.attackId = 321;
    first.bodiesHit[0] = 1;
    second.attackId = 321;
    second.bodiesHit[0] = 1;
    firstTwo.attackId = 321;
    firstTwo.bodiesHit[0] = 0;
    firstTwo.bodiesHit[1] = 3;
    ArmsAttackView secondEmpty;
    secondEmpty.attackId = 321;
    // Each hit entry gives four items. Records with another id are skipped while looking for the
    // first, but the second counts only directly behind it: first, other, second gives 4, not 8.
    const Case cases[] = {
        {"none", {other}, 0},
        {"first only", {other, first, secondEmpty}, 4},
        {"both records hit one body", {first, second}, 8},
        {"two bodies by the first", {firstTwo, secondEmpty}, 8},
        {"second not right after the first", {first, other, second}, 4},
    };
    for (const Case& c : cases) {
        list->Clear();
        ItemList::GetInstance()->Clear();
        GreatpoleClass* p = Drop(300.0f, 10.0f);
        world.pass = c.pass;
        DrawCounter count;
        list->CheckOwnHit();
        EXPECT_EQ(ItemList::GetInstance()->Count(), c.items) << c.name;
        EXPECT_EQ(count.Count(), 3 * c.items) << c.name;
        for (ItemDataClass* it = ItemList::GetInstance()->First(); it; it = it->next) {
            EXPECT_EQ(it->kind, GreatpoleClass::kGaugeItemCell);
            EXPECT_EQ(it->target, 2);
            EXPECT_EQ(it->textureSource, world.commonSheets);
            EXPECT_FLOAT_EQ(it->x, p->x);
        }
    }
}

// The attack covers the pillar, comes from another team and may take over, so neither a missed box
// nor a shared team explains why nothing changes.
TEST_F(GreatpoleTest, AttacksPassItBy)
{
    GreatpoleClass* p = Drop(300.0f, 10.0f);
    ArmsAttackView a;
    a.x1 = 0;
    a.x2 = 1000;
    a.y1 = -1000;
    a.y2 = 1000;
    a.z1 = -100;
    a.z2 = 100;
    a.ownerTeam = 3;
    a.takeOver = 1;
    a.strength = 2;
    world.pass = {a};
    list->CheckAttacked();
    EXPECT_EQ(p->owner, 2);
    EXPECT_EQ(p->attacking, 1);
    EXPECT_EQ(world.pass[0].deflected, 0);
}

// Both alphas hold until phase 40, then the pillar loses 9 and the shadow 7 a phase, stopping at
// 0. At 68 that is 255 - 252 = 3 and 200 - 196 = 4; at 69 both would be negative.
TEST_F(GreatpoleTest, AlphaOfPillarAndShadowByPhase)
{
    struct Case {
        int phase, pillar, shadow;
    };
    const Case cases[] = {{0, 255, 200}, {39, 255, 200}, {40, 255, 200}, {41, 246, 193},
                          {68, 3, 4},    {69, 0, 0},     {80, 0, 0}};
    for (Case c : cases) {
        EXPECT_EQ(GreatpoleClass::PillarAlpha(c.phase), c.pillar) << c.phase;
        EXPECT_EQ(GreatpoleClass::ShadowAlpha(c.phase), c.shadow) << c.phase;
    }
}

// Phase 50 is ten past the start of the fade, so the alphas are 255 - 90 = 165 and 200 - 70 = 130.
// They sit in the top byte, over white for the pillar and black for the shadow.
TEST_F(GreatpoleTest, ItDrawsThePillarAndItsCrownAbove)
{
    GreatpoleClass* p = Drop(300.0f, 10.0f);
    p->y = 0.0f;
    p->phase = 50;
    const float camera[2] = {100.0f, 20.0f};
    list->DrawFront(camera);
    ASSERT_EQ(world.draws.size(), 2u);
    for (const auto& d : world.draws) {
        EXPECT_EQ(d.sprite.mode, 5u);
        EXPECT_EQ(d.sprite.colour, (165u << 24) | 0x00FFFFFFu);
        EXPECT_FLOAT_EQ(d.sprite.screenX, 208.0f);
        EXPECT_FLOAT_EQ(d.sprite.depth, 10.0f);
    }
    EXPECT_FLOAT_EQ(world.draws[0].sprite.screenY, 14.0f);
    EXPECT_FLOAT_EQ(world.draws[1].sprite.screenY, 14.0f - 118.0f);
    world.draws.clear();
    // The pillar appears only in the front pass; the ordinary Draw must add nothing.
    list->Draw(camera);
    EXPECT_TRUE(world.draws.empty());
    list->DrawShadow(camera);
    ASSERT_EQ(world.draws.size(), 1u);
    const auto& s = world.draws[0];
    EXPECT_EQ(s.sprite.colour, 130u << 24);
    EXPECT_FLOAT_EQ(s.sprite.screenX, 207.0f);
    EXPECT_FLOAT_EQ(s.transform.scaleX, 0.76f);
    EXPECT_FLOAT_EQ(s.transform.scaleY, 0.35f);
    EXPECT_EQ(s.transform.order, 1u);
    EXPECT_EQ(s.sprite.mode, 5u);
    p->effectSet = nullptr;
    world.draws.clear();
    list->DrawFront(camera);
    list->DrawShadow(camera);
    EXPECT_TRUE(world.draws.empty());
}

}  // namespace
