// Character 27's projectiles: the rice shot that rises and bursts into five grains, the grains' gravity and
// gauge items; the star's fall and curve, its fade by charge, its bursts, gauge items and deflection.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/HelwyStarBulletClass.h"
#include "arms/ItemList.h"
#include "arms/RiceBulletClass.h"

namespace {

// Runs rice shots and stars through the shared arms list against a fake world. A rice shot flies
// without attacking until one Update replaces it with five attacking grains; a star flies until a
// fade or a burst ends it. CheckOwnHit and CheckAttacked only set the state of the object, and
// later Update calls carry it out and remove it, so pointers to a shot are not read after its
// removal.
class HelwyShotsTest : public ::testing::Test {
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
    // attacking is left at its default, so the shot itself posts nothing; the damage, owner,
    // sheets and scale set here are what the grains take over.
    RiceBulletClass* Rice(int16_t size, float x = 300.0f)
    {
        auto r = std::make_unique<RiceBulletClass>();
        r->size = size;
        r->moving = 1;
        r->animation = 4;
        r->damage = 9.0f;
        r->vy = -4.5f;
        r->facing = 1;
        r->x = x;
        r->y = -16.0f;
        r->z = 30.0f;
        r->transform.pivotX = 32.0f;
        r->transform.scaleX = 0.5f;
        r->owner = 1;
        r->owner2 = 0;
        r->effectSet = world.commonSheets;
        RiceBulletClass* raw = r.get();
        list->Add(std::move(r));
        return raw;
    }
    HelwyStarBulletClass* Star(uint16_t charge, uint8_t facing, float x = 300.0f, float y = -200.0f)
    {
        auto s = std::make_unique<HelwyStarBulletClass>();
        // The body grows by 6 a side per charge, giving half sizes of 8, 14, 20 and 26, so a
        // charged star meets a wall sooner.
        int16_t half = static_cast<int16_t>(8 + 6 * charge);
        s->charge = charge;
        s->bodyBox = {static_cast<int16_t>(-half), static_cast<int16_t>(-half), half, half};
        s->strength = 1;
        s->damage = 20.0f + 4.0f * charge;
        s->attackId = 55;
        s->attacking = 1;
        s->moving = 1;
        // The star starts out moving against its facing; Update then pulls it forward.
        s->vx = facing ? -0.4f : 0.4f;
        s->vy = 5.5f;
        s->facing = facing;
        s->x = x;
        s->y = y;
        s->z = 30.0f;
        s->transform.pivotX = 64.0f;
        s->transform.pivotY = 64.0f;
        s->transform.scaleX = 0.6f;
        s->transform.scaleY = 0.6f;
        s->owner = 1;
        s->owner2 = 0;
        s->throwRating = 3;
        s->effectSet = world.commonSheets;
        HelwyStarBulletClass* raw = s.get();
        list->Add(std::move(s));
        return raw;
    }
    std::vector<RiceBulletClass*> Grains() const
    {
        std::vector<RiceBulletClass*> g;
        for (int i = 1; i <= list->Count(); ++i) g.push_back(dynamic_cast<RiceBulletClass*>(list->GetAt(i)));
        return g;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

// After 33 updates the shot is at -16 - 148.5 = -164.5 and still alone. The next update removes it
// and adds the grains, so r must not be read from there on.
TEST_F(HelwyShotsTest, ARiceShotRisesHarmlesslyAndBurstsIntoFiveGrainsAtFrame33)
{
    world.hasFloor = false;
    RiceBulletClass* r = Rice(1);
    for (int f = 0; f < 33; ++f) list->Update();
    EXPECT_FLOAT_EQ(r->y, -16.0f - 33 * 4.5f);
    EXPECT_TRUE(world.posted.empty());
    EXPECT_EQ(list->Count(), 1);
    DrawCounter draws;
    // The counter is read before the burst, because the five grains take the next five serials in
    // order.
    uint16_t serial = list->Counter();
    list->Update();
    EXPECT_EQ(draws.Count(), 30);
    std::vector<RiceBulletClass*> g = Grains();
    ASSERT_EQ(g.size(), 5u);
    std::set<uint16_t> ids;
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(g[i]->fragment, 1);
        EXPECT_EQ(g[i]->attacking, 1);
        EXPECT_EQ(g[i]->moving, 1);
        EXPECT_EQ(g[i]->strength, 2);
        EXPECT_EQ(g[i]->animation, 3);  // size 1
        EXPECT_FLOAT_EQ(g[i]->damage, 9.0f);
        EXPECT_EQ(g[i]->bodyBox.right, 3);
        EXPECT_EQ(g[i]->bodyBox.top, -3);
        EXPECT_EQ(g[i]->owner, 1);
        EXPECT_EQ(g[i]->effectSet, world.commonSheets);
        EXPECT_FLOAT_EQ(g[i]->transform.scaleX, 0.5f);
        EXPECT_EQ(g[i]->serial, serial + i);
        ids.insert(g[i]->attackId);
    }
    EXPECT_EQ(ids.size(), 5u);
    // The fan: every grain goes down; the first forward, the middle nearly straight, the last back.
    for (RiceBulletClass* x : g) EXPECT_GT(x->vy, 0.0f);
    // The grains leave at 30, 60, 90, 120 and 150 degrees plus up to 4, with a speed factor from
    // 0.81 to 1.19. The first has at least 0.829 * 0.81 = 0.67 forward; the middle one at most
    // 0.07 * 1.19 = 0.083 back.
    EXPECT_GT(g[0]->vx, 0.6f);
    EXPECT_LE(g[2]->vx, 0.001f);
    EXPECT_GT(g[2]->vx, -0.1f);
    EXPECT_LT(g[4]->vx, -0.6f);
}

// Each grain takes one number for its angle, two for y, two for x and one for z. Seeding just
// before the burst and again before the loop replays them, so a changed order fails.
TEST_F(HelwyShotsTest, EachGrainDrawsItsSixValuesInOrder)
{
    world.hasFloor = false;
    Rice(0);
    for (int f = 0; f < 33; ++f) list->Update();
    GameRandom::Seed(777);
    list->Update();
    std::vector<RiceBulletClass*> g = Grains();
    ASSERT_EQ(g.size(), 5u);
    GameRandom::Seed(777);
    for (int k = 0; k < 5; ++k) {
        int ra = GameRandom::Next() % 5;
        int ry1 = GameRandom::Next() % 20;
        int ry2 = GameRandom::Next() % 20;
        int rx1 = GameRandom::Next() % 20;
        int rx2 = GameRandom::Next() % 20;
        int rz = GameRandom::Next() % 360;
        float a = static_cast<float>(ra + 30 + 30 * k) * kArmsDegree;
        // The start speed is lower by 0.12, one frame of gravity. With k 2, ra 0 and equal ry
        // values it is 1 - 0.12 = 0.88, and the next update brings it to 1.
        EXPECT_FLOAT_EQ(g[k]->vy, std::sin(a) * (static_cast<float>(ry1 - ry2) * 0.01f + 1.0f) - 0.12f) << k;
        EXPECT_FLOAT_EQ(g[k]->vx, std::cos(a) * (static_cast<float>(rx1 - rx2) * 0.01f + 1.0f)) << k;
        EXPECT_FLOAT_EQ(g[k]->vz, std::sin(static_cast<float>(rz) * kArmsDegree) * 0.24f) << k;
        EXPECT_EQ(g[k]->animation, 2);
    }
}

TEST_F(HelwyShotsTest, GrainAnimationsFollowTheShotSize)
{
    // A table is needed because the animations do not run on evenly: size 2 gives 5, not 4.
    const int16_t expected[3] = {2, 3, 5};
    world.hasFloor = false;
    for (int16_t size = 0; size < 3; ++size) {
        list->Clear();
        Rice(size);
        for (int f = 0; f < 34; ++f) list->Update();
        for (RiceBulletClass* g : Grains()) EXPECT_EQ(g->animation, expected[size]);
    }
}

// From -120 at 4.5 a frame the shot passes the ledge at -100 on the fifth update, long before
// update 34. No random numbers drawn means that no grain was made.
TEST_F(HelwyShotsTest, AShotMeetingAFloorBeforeItsBurstIsRemovedWithoutGrains)
{
    world.floorY = -100.0f;
    RiceBulletClass* r = Rice(0);
    r->vy = 4.5f;  // thrown down onto a ledge
    r->y = -120.0f;
    DrawCounter draws;
    for (int f = 0; f < 10; ++f) list->Update();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(draws.Count(), 0);
}

TEST_F(HelwyShotsTest, GrainsFallUnderGravityAndAttack)
{
    world.hasFloor = false;
    Rice(0);
    for (int f = 0; f < 34; ++f) list->Update();
    RiceBulletClass* g = Grains()[0];
    float vy = g->vy;
    world.posted.clear();
    list->Update();
    EXPECT_FLOAT_EQ(g->vy, vy + 0.12f);
    ASSERT_EQ(world.posted.size(), 5u);
    EXPECT_EQ(world.posted[0].attackId, g->attackId);
    EXPECT_EQ(world.posted[0].strength, 2);
    EXPECT_FLOAT_EQ(world.posted[0].damage, 9.0f);
}

// Two entries in bodiesHit, of which 0 is a valid body, give two items each, with three random
// numbers per item. CheckOwnHit only marks the grain as finished; the next Update takes it off and
// leaves four.
TEST_F(HelwyShotsTest, AGrainHittingTwoBodiesIsSpentAndThrowsFourGaugeItems)
{
    world.hasFloor = false;
    Rice(0);
    for (int f = 0; f < 35; ++f) list->Update();
    RiceBulletClass* g = Grains()[1];
    ArmsAttackView rec;
    rec.attackId = g->attackId;
    rec.bodiesHit[0] = 0;
    rec.bodiesHit[1] = 2;
    world.pass = {rec};
    DrawCounter draws;
    list->CheckOwnHit();
    EXPECT_EQ(g->finished, 1);
    EXPECT_EQ(ItemList::GetInstance()->Count(), 4);
    EXPECT_EQ(draws.Count(), 12);
    world.pass.clear();
    list->Update();
    EXPECT_EQ(list->Count(), 4);
}

// The speed changes before the move: vx becomes -0.4 + 0.6 = 0.2 and x follows to 300.2 in the
// same update. Facing 1 spins down to -15 and facing 0 up to 15.
TEST_F(HelwyShotsTest, AStarDropsCurvesForwardAndSpinsUpTo15)
{
    world.hasFloor = false;
    HelwyStarBulletClass* s = Star(3, 1);
    list->Update();
    EXPECT_FLOAT_EQ(s->vx, -0.4f + 0.6f);
    EXPECT_FLOAT_EQ(s->vy, 5.5f * 0.9f);
    EXPECT_EQ(s->spin, -1);
    EXPECT_FLOAT_EQ(s->x, 300.0f + 0.2f);
    EXPECT_FLOAT_EQ(s->transform.angle, -1.0f * kArmsDegree);
    for (int f = 0; f < 20; ++f) list->Update();
    EXPECT_EQ(s->spin, -15);
    // The first star gets its 41st update in the loop below, which is where charge 3 is removed,
    // so s is not read again.
    HelwyStarBulletClass* left = Star(3, 0, 500.0f);
    for (int f = 0; f < 20; ++f) list->Update();
    EXPECT_EQ(left->spin, 15);
    EXPECT_LT(left->vx, 0.0f);
}

TEST_F(HelwyShotsTest, AStarFadesFromAFrameSetByItsChargeAndStopsAttacking)
{
    world.hasFloor = false;
    // Taking charge 0: updates 1 to 18 each post a record, the 18th being flight frame 17, where
    // the fade starts. The next four show alpha 128, 96, 64 and 32, and the 23rd removes the star.
    const uint16_t fadeFrame[4] = {17, 21, 27, 35};
    for (uint16_t c = 0; c < 4; ++c) {
        list->Clear();
        world.posted.clear();
        HelwyStarBulletClass* s = Star(c, 1);
        std::vector<uint32_t> alphas;
        int updates = 0;
        while (list->Count() == 1 && updates < 100) {
            list->Update();
            ++updates;
            if (list->Count() == 1 && s->fadeCount > 1) alphas.push_back(s->colour >> 24);
        }
        EXPECT_EQ(updates, fadeFrame[c] + 6) << c;
        EXPECT_EQ(alphas, (std::vector<uint32_t>{128, 96, 64, 32})) << c;
        EXPECT_EQ(world.posted.size(), fadeFrame[c] + 1u) << c;  // none once fading
    }
}

TEST_F(HelwyShotsTest, AStarBurstsOnTheFloorWithTwoEffects)
{
    world.floorY = -170.0f;
    HelwyStarBulletClass* s = Star(0, 0);
    int updates = 0;
    while (s->burst == 0 && updates < 30) {
        list->Update();
        ++updates;
    }
    ASSERT_EQ(s->burst, 1);
    // The floor only sets burst; the next Update makes the effects and frees the star, so its
    // position is copied here.
    float bx = s->x, by = s->y, bz = s->z;
    list->Update();
    EXPECT_EQ(list->Count(), 0);
    ASSERT_EQ(world.added.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const ArmsEffect& e = world.added[static_cast<size_t>(i)];
        EXPECT_EQ(e.animation, 0);
        EXPECT_EQ(e.mirror, 0);
        EXPECT_EQ(e.life, 6);
        EXPECT_EQ(e.fadeStart, 0);
        EXPECT_FLOAT_EQ(e.x, bx);
        EXPECT_FLOAT_EQ(e.y, by - 16.0f);
        EXPECT_FLOAT_EQ(e.z, bz + 16.0f);
        EXPECT_FLOAT_EQ(e.transform.scaleX, 0.6f);
        EXPECT_FLOAT_EQ(e.transform.pivotX, 64.0f);
    }
    EXPECT_FLOAT_EQ(world.added[0].scaleSpeedX, 0.12f);
    EXPECT_FLOAT_EQ(world.added[1].scaleSpeedY, 0.06f);
}

// The star touches at 312 - 8 = 304 and is held there, but the contact sets burst only from flight
// frame 10. Frames count from 0, so that is update 11, and the one after it removes the star.
TEST_F(HelwyShotsTest, AWallInTheFirstTenFramesHoldsAStarBackWithoutBurstingIt)
{
    world.hasFloor = false;
    world.walls = {312.0f};
    HelwyStarBulletClass* s = Star(0, 1);  // radius 8: touching from x 304
    int updates = 0;
    while (s->burst == 0 && updates < 30) {
        list->Update();
        ++updates;
    }
    EXPECT_EQ(updates, 11);  // the wall test counts from flight frame 10
    EXPECT_LE(s->x, 304.0f);
    list->Update();
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(HelwyShotsTest, GaugeItemsPerBodyHitFollowTheCharge)
{
    struct Case {
        uint16_t charge;
        uint8_t special;
        int items;
    };
    // Charges 0 and 1 give two items, 2 and 3 give three, and a special throw adds one, shown here
    // for charge 3.
    const Case cases[] = {{0, 0, 2}, {1, 0, 2}, {2, 0, 3}, {3, 0, 3}, {3, 1, 4}};
    world.hasFloor = false;
    for (const Case& c : cases) {
        list->Clear();
        ItemList::GetInstance()->Clear();
        HelwyStarBulletClass* s = Star(c.charge, 1);
        s->specialThrow = c.special;
        list->Update();
        ArmsAttackView rec;
        rec.attackId = 55;
        rec.bodiesHit[0] = 2;
        world.pass = {rec};
        DrawCounter draws;
        list->CheckOwnHit();
        EXPECT_EQ(ItemList::GetInstance()->Count(), c.items) << c.charge;
        EXPECT_EQ(draws.Count(), 3 * c.items) << c.charge;
        // A hit sets the same burst flag as the floor and the wall, and ends the attack at once,
        // before the next Update.
        EXPECT_EQ(s->burst, 1);
        EXPECT_EQ(s->attacking, 0);
    }
}

// Charge 2 gives damage 20 + 8 = 28 and a half width of 8 + 12 = 20, while the z reach is 16. The
// record is placed after the move, so it matches the updated position.
TEST_F(HelwyShotsTest, ItsAttackKnocksFlyingWithItsOwnKnockBack)
{
    world.hasFloor = false;
    HelwyStarBulletClass* s = Star(2, 0);
    list->Update();
    ASSERT_EQ(world.posted.size(), 1u);
    const ArmsAttack& a = world.posted[0];
    EXPECT_FLOAT_EQ(a.damage, 28.0f);
    EXPECT_FLOAT_EQ(a.stun, 5.0f);
    EXPECT_EQ(a.attackId, 55);
    EXPECT_EQ(a.strength, 1);
    EXPECT_EQ(a.launch, 1);
    EXPECT_EQ(a.blowKind, 3u);
    EXPECT_EQ(a.objectFlag, 1);
    EXPECT_EQ(a.effectKind, 0);
    EXPECT_FLOAT_EQ(a.knockX, 1.6f);
    EXPECT_FLOAT_EQ(a.knockY, -5.4f);
    EXPECT_FLOAT_EQ(a.x1, s->x - 20.0f);
    EXPECT_FLOAT_EQ(a.x2, s->x + 20.0f);
    EXPECT_FLOAT_EQ(a.z1, s->z - 16.0f);
    EXPECT_EQ(s->attackBoxValid, 1);
}

TEST_F(HelwyShotsTest, AStarIsDeflectedIntoItsFadeOrTakenOver)
{
    struct Case {
        uint16_t starStrength, attackStrength;
        uint8_t takeOver;
        bool deflected;
    };
    // The attack may be at most one strength below the star: 0 against 1 deflects, 0 against 2
    // does not, 1 against 2 does. The last case would pass that test too, yet takeOver wins and
    // nothing is deflected.
    const Case cases[] = {{1, 0, 0, true}, {2, 0, 0, false}, {2, 1, 0, true}, {1, 1, 1, false}};
    world.hasFloor = false;
    for (const Case& c : cases) {
        list->Clear();
        HelwyStarBulletClass* s = Star(1, 1);
        s->strength = c.starStrength;
        list->Update();
        ArmsAttackView a;
        a.x1 = s->x - 4.0f;
        a.x2 = s->x + 4.0f;
        a.y1 = s->y - 4.0f;
        a.y2 = s->y + 4.0f;
        a.z1 = 0.0f;
        a.z2 = 100.0f;
        a.ownerTeam = 2;
        a.strength = c.attackStrength;
        a.takeOver = c.takeOver;
        world.pass = {a};
        // Saved first, because a takeover reverses vx. It also clears the fall speed and the
        // angle, whereas a deflection sends the star upwards at 2.5 and starts its fade.
        float vx = s->vx;
        list->CheckAttacked();
        EXPECT_EQ(world.pass[0].deflected == 1, c.deflected);
        EXPECT_EQ(s->fadeCount, c.deflected ? 1 : 0);
        if (c.deflected) {
            EXPECT_EQ(s->facing, 0);
            EXPECT_EQ(s->attacking, 0);
            EXPECT_FLOAT_EQ(s->vy, -2.5f);
        }
        if (c.takeOver) {
            EXPECT_EQ(s->owner, 2);
            EXPECT_EQ(s->facing, 0);
            EXPECT_FLOAT_EQ(s->vx, -vx);
            EXPECT_FLOAT_EQ(s->vy, 0.0f);
            EXPECT_FLOAT_EQ(s->transform.angle, 0.0f);
        }
    }
}

// A fade begun at count 1 has four visible steps, and a fifth update removes the star. Charge 0
// reaches its own fade frame, 17, within these five updates; starting the fade again there would
// make them more than 5.
TEST_F(HelwyShotsTest, ADeflectedStarFadesOutAndDoesNotStartItsFadeAgain)
{
    world.hasFloor = false;
    HelwyStarBulletClass* s = Star(0, 1);
    for (int f = 0; f < 14; ++f) list->Update();
    s->fadeCount = 1;  // deflected on flight frame 14
    int updates = 0;
    while (list->Count() == 1 && updates < 30) {
        list->Update();
        ++updates;
    }
    EXPECT_EQ(updates, 5);
}

}  // namespace
