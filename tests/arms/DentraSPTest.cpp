// The rising column: how long each level lives, its paired attacks rising 16 a frame, the random
// draws of its effects in their order, and the vortex pillar's fade and pieces.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/DentraSP.h"

namespace {

class ColumnTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override { list->Clear(); }
    // Levels 0 and 1 raise a burst and level 2 a vortex, which differ in life, attack rhythm and
    // effects. The list owns the column, so the pointer is dead after the update that ends its
    // life.
    DentraSP* Raise(uint16_t level, uint8_t facing = 1)
    {
        auto c = std::make_unique<DentraSP>();
        c->kind = 100;
        c->strength = 2;
        c->level = level;
        c->facing = facing;
        c->x = 400.0f;
        c->y = -10.0f;
        c->z = 60.0f;
        c->moving = 1;
        c->attacking = 1;
        c->launchPending = 1;
        c->owner = 3;
        c->owner2 = 0;
        c->attackId = 321;
        c->effectSet = world.commonSheets;
        DentraSP* raw = c.get();
        list->Add(std::move(c));
        return raw;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

TEST_F(ColumnTest, EachLevelLivesAndStrikesForItsFrames)
{
    struct Case {
        uint16_t level;
        int updates;           // updates it stays for
        std::vector<int> hit;  // frame counts that attack: first, last, how many
        // Attacking updates, each posting two boxes: frames 2 to 17 make 16, and every fourth
        // frame from 2 to 94 makes (94 - 2) / 4 + 1 = 24.
        int pairs;
        float damage1, damage2;
        uint32_t rule1;
        uint16_t defence;
        float knockY;
    };
    const Case cases[] = {
        {0, 23, {2, 17}, 16, 21.0f, 12.0f, 0, 0, -11.0f},
        {1, 23, {2, 17}, 16, 36.0f, 16.0f, 0, 0, -11.0f},
        {2, 97, {2, 94}, 24, 4.0f, 3.0f, 1, 3, -6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        list->Clear();
        world.posted.clear();
        Raise(c.level);
        std::vector<int> frames;
        for (int f = 1; f <= c.updates; ++f) {
            size_t before = world.posted.size();
            list->Update();
            ASSERT_EQ(list->Count(), 1) << f;
            if (world.posted.size() > before) {
                ASSERT_EQ(world.posted.size() - before, 2u);
                frames.push_back(f);
                // The top of the box depends on the column's age, not on the number of attacks so
                // far. Frame 2 gives -42, and a vortex, which does not attack on frames 3 to 5,
                // goes on at frame 6 with -106.
                EXPECT_FLOAT_EQ(world.posted[before].y1, -10.0f - 16.0f * static_cast<float>(f));
            }
        }
        list->Update();
        EXPECT_EQ(list->Count(), 0);
        ASSERT_EQ(static_cast<int>(frames.size()), c.pairs);
        EXPECT_EQ(frames.front(), c.hit[0]);
        EXPECT_EQ(frames.back(), c.hit[1]);
        if (c.level == 2) {
            for (size_t k = 1; k < frames.size(); ++k) EXPECT_EQ(frames[k] - frames[k - 1], 4);
        }
        for (size_t k = 0; k < world.posted.size(); ++k) {
            const ArmsAttack& a = world.posted[k];
            // Each pair is posted in a fixed order, so even places hold the first box and odd ones
            // the second. They share id, place and knock; damage and hit rule tell them apart.
            const bool first = k % 2 == 0;
            EXPECT_EQ(a.attackId, 321);
            EXPECT_FLOAT_EQ(a.damage, first ? c.damage1 : c.damage2);
            EXPECT_FLOAT_EQ(a.stun, 6.0f);
            EXPECT_EQ(a.ownerTeam, 3);
            EXPECT_EQ(a.ownerSub, 0);
            EXPECT_EQ(a.facing, 1);
            EXPECT_EQ(a.launch, 1);
            EXPECT_EQ(a.objectFlag, 1);
            EXPECT_EQ(a.pushFromCentre, 1);
            EXPECT_EQ(a.strength, 2);
            EXPECT_EQ(a.hitRule, first ? c.rule1 : 7u);
            EXPECT_EQ(a.victimDefence, c.defence);
            EXPECT_FLOAT_EQ(a.knockX, 0.0f);
            EXPECT_FLOAT_EQ(a.knockY, c.knockY);
            EXPECT_EQ(a.effectKind, 0);
            // The other sides stay put while the top rises: 29 to either side of x 400, 2 below y
            // -10, and from -21 to +20 around z 60.
            EXPECT_FLOAT_EQ(a.x1, 371.0f);
            EXPECT_FLOAT_EQ(a.x2, 429.0f);
            EXPECT_FLOAT_EQ(a.y2, -8.0f);
            EXPECT_FLOAT_EQ(a.z1, 39.0f);
            EXPECT_FLOAT_EQ(a.z2, 80.0f);
        }
    }
    // The top of the last burst box is 272 above the object, of the last vortex box 1504.
    EXPECT_FLOAT_EQ(world.posted.back().y1, -10.0f - 1504.0f);
}

TEST_F(ColumnTest, ItNeverMovesAndAttacksPassItBy)
{
    DentraSP* c = Raise(2);
    list->Update();
    // The second update brings the first attack, so the column is already striking when the
    // foreign attack covers it. Even with the take-over flag set, it keeps its owner and the
    // attack is not deflected.
    list->Update();
    ArmsAttackView a;
    a.x1 = 0;
    a.x2 = 800;
    a.y1 = -500;
    a.y2 = 100;
    a.z1 = -100;
    a.z2 = 200;
    a.ownerTeam = 0;
    a.takeOver = 1;
    a.strength = 3;
    world.pass = {a};
    list->CheckAttacked();
    EXPECT_EQ(c->owner, 3);
    EXPECT_EQ(world.pass[0].deflected, 0);
    EXPECT_FLOAT_EQ(c->x, 400.0f);
    EXPECT_FLOAT_EQ(c->y, -10.0f);
    EXPECT_EQ(c->pickable, 0);
    EXPECT_EQ(world.wallQueries, 0);
}

TEST_F(ColumnTest, ABurstThrowsOutItsColumnAndDropsDrawnInOrder)
{
    for (uint16_t level : {uint16_t{0}, uint16_t{1}}) {
        SCOPED_TRACE(level);
        list->Clear();
        world.added.clear();
        DrawCounter counter(4242);
        Raise(level);
        list->Update();
        ASSERT_EQ(world.added.size(), 4u);
        // One draw for the column's width and four for each of three drops: 1 + 3 * 4 = 13. The
        // count is read before the replay below draws from the generator again.
        EXPECT_EQ(counter.Count(), 13);
        GameRandom::Seed(4242);
        const ArmsEffect& col = world.added[0];
        EXPECT_EQ(col.sheet, world.commonSheets);
        EXPECT_EQ(col.animation, 8 - level);
        EXPECT_EQ(col.mirror, 1);
        EXPECT_FLOAT_EQ(col.x, 400.0f);
        EXPECT_FLOAT_EQ(col.y, 0.0f);
        EXPECT_FLOAT_EQ(col.z, 65.0f);
        EXPECT_EQ(col.life, 6);
        EXPECT_EQ(col.fadeStart, 0);
        // The checks from here down call Next in the order the burst did: first this width of 1.00
        // to 1.19, then vx, vy, size limit and angle for each drop. Moving or adding a call shifts
        // all the values after it.
        EXPECT_FLOAT_EQ(col.transform.scaleX, static_cast<float>(GameRandom::Next() % 20) * 0.01f + 1.0f);
        EXPECT_FLOAT_EQ(col.transform.scaleY, 0.15f);
        EXPECT_EQ(col.colour, 0xFF404040u);
        EXPECT_EQ(col.fadeLevel, 64u);
        EXPECT_EQ(col.drawFlags, 5u);
        EXPECT_EQ(col.blendMode, 2u);
        for (int i = 1; i <= 3; ++i) {
            const ArmsEffect& d = world.added[static_cast<size_t>(i)];
            EXPECT_EQ(d.animation, 10 - level);
            EXPECT_EQ(d.mirror, 1);
            EXPECT_FLOAT_EQ(d.x, 400.0f);
            EXPECT_FLOAT_EQ(d.y, 0.0f);
            EXPECT_FLOAT_EQ(d.z, 65.0f);
            EXPECT_EQ(d.life, 22);
            EXPECT_EQ(d.fadeStart, 10);
            EXPECT_FLOAT_EQ(d.transform.scaleX, 0.1f);
            EXPECT_FLOAT_EQ(d.transform.scaleY, 0.1f);
            // vx runs from -4.5 to 4.4 and vy from -4.0 to -7.9, so the drops scatter sideways
            // while going up; the ay of 0.17 pulls them down again.
            EXPECT_FLOAT_EQ(d.vx, static_cast<float>(GameRandom::Next() % 90) * 0.1f - 4.5f);
            EXPECT_FLOAT_EQ(d.vy, -4.0f - static_cast<float>(GameRandom::Next() % 40) * 0.1f);
            EXPECT_FLOAT_EQ(d.ay, 0.17f);
            EXPECT_FLOAT_EQ(d.scaleSpeedX, 0.15f);
            EXPECT_FLOAT_EQ(d.scaleSpeedY, 0.15f);
            const float limit = 1.0f - static_cast<float>(GameRandom::Next() % 40) * 0.01f;
            EXPECT_FLOAT_EQ(d.scaleMaxX, limit);
            EXPECT_FLOAT_EQ(d.scaleMaxY, limit);
            EXPECT_FLOAT_EQ(d.transform.angle, static_cast<float>(GameRandom::Next() % 360) * kArmsDegree);
            EXPECT_FLOAT_EQ(d.transform.pivotX, 31.0f);
            EXPECT_FLOAT_EQ(d.transform.pivotY, 31.0f);
        }
    }
}

TEST_F(ColumnTest, TheRandomDrawsOfAWholeLife)
{
    struct Case {
        uint16_t level;
        int draws;
    };
    // A burst: one draw a frame for its 23 frames, twelve more on frames 1 to 9; a vortex: six
    // per spark, two sparks a frame, 97 frames.
    for (Case c : {Case{0, 23 + 9 * 12}, Case{1, 23 + 9 * 12}, Case{2, 97 * 12}}) {
        list->Clear();
        DrawCounter counter;
        Raise(c.level);
        // 120 updates outlast the longest life of 97, so the totals are complete: 131 for a burst
        // and 97 * 12 = 1164 for a vortex.
        for (int k = 0; k < 120; ++k) list->Update();
        EXPECT_EQ(counter.Count(), c.draws) << c.level;
    }
}

TEST_F(ColumnTest, AVortexTurnsTwoRingsAndThrowsSparksAway)
{
    for (uint8_t facing : {uint8_t{1}, uint8_t{0}}) {
        SCOPED_TRACE(static_cast<int>(facing));
        list->Clear();
        Raise(2, facing);
        list->Update();
        list->Update();
        world.added.clear();
        // Here for its seeding. The rings use up no draws, so the replay further down begins at
        // the first spark.
        DrawCounter counter(99);
        list->Update();  // frame 3
        ASSERT_EQ(world.added.size(), 4u);
        const float sign = facing ? 1.0f : -1.0f;
        const float s = 0.9f;
        for (int ring = 0; ring < 2; ++ring) {
            const ArmsEffect& e = world.added[static_cast<size_t>(ring)];
            EXPECT_EQ(e.animation, ring == 0 ? 13 : 14);
            EXPECT_EQ(e.mirror, facing);
            EXPECT_FLOAT_EQ(e.x, 400.0f);
            EXPECT_FLOAT_EQ(e.y, 0.0f);
            EXPECT_FLOAT_EQ(e.z, 60.0f);
            // A ring lasts one frame, and each update adds the two anew at their next size, so the
            // growth comes from the column's frame count and not from the effect itself.
            EXPECT_EQ(e.life, 1);
            EXPECT_EQ(e.fadeStart, 1);
            EXPECT_EQ(e.topLayer, 1);
            EXPECT_EQ(e.transform.order, 1u);
            EXPECT_FLOAT_EQ(e.transform.angle, (ring == 0 ? -15.0f : 30.0f) * sign * kArmsDegree);
            EXPECT_FLOAT_EQ(e.transform.scaleX, s);
            EXPECT_FLOAT_EQ(e.transform.scaleY, 0.32f * s);
            EXPECT_FLOAT_EQ(e.transform.pivotX, ring == 0 ? 109.0f : 64.0f);
            EXPECT_FLOAT_EQ(e.transform.pivotY, ring == 0 ? 109.0f : 64.0f);
            EXPECT_EQ(e.fadeLevel, 255u);
            EXPECT_EQ(e.blendMode, ring == 0 ? 2u : 1u);
        }
        GameRandom::Seed(99);
        for (int i = 2; i < 4; ++i) {
            const ArmsEffect& e = world.added[static_cast<size_t>(i)];
            EXPECT_EQ(e.animation, 4);
            EXPECT_EQ(e.mirror, facing);
            EXPECT_EQ(e.blendMode, 1u);
            EXPECT_EQ(e.fadeLevel, 255u);
            EXPECT_FLOAT_EQ(e.transform.scaleX, 0.1f);
            EXPECT_FLOAT_EQ(e.ay, 0.01f);
            // A spark's six draws follow in this order: life, x, z, speed, vy, size. Life runs
            // from 8 to 31, and the fade start is cut to a whole number, so a life of 10 gives 3.
            const int life = GameRandom::Next() % 24 + 8;
            EXPECT_EQ(e.life, life);
            EXPECT_EQ(e.fadeStart, static_cast<int>(static_cast<float>(life) * 0.35f));
            // Sparks start between 369 and 432, and the side of x 400 picks the sign of vx: one
            // from 390 goes left, one from 410 goes right, and exactly 400 counts as right.
            const float px = 400.0f + 32.0f - static_cast<float>(GameRandom::Next() & 63);
            EXPECT_FLOAT_EQ(e.x, px);
            EXPECT_FLOAT_EQ(e.y, -16.0f);
            EXPECT_FLOAT_EQ(e.z, 64.0f - static_cast<float>(GameRandom::Next() % 80) * 0.1f);
            const float speed = static_cast<float>(GameRandom::Next() % 30) * 0.1f;
            EXPECT_FLOAT_EQ(e.vx, px >= 400.0f ? speed : -speed);
            EXPECT_FLOAT_EQ(e.vy, -static_cast<float>(GameRandom::Next() % 150) * 0.01f);
            const float m = static_cast<float>(GameRandom::Next() % 6) * 0.1f + 0.4f;
            EXPECT_FLOAT_EQ(e.scaleMaxX, m);
            EXPECT_FLOAT_EQ(e.scaleMaxY, m);
            EXPECT_FLOAT_EQ(e.scaleSpeedX, m * 0.2f);
            EXPECT_FLOAT_EQ(e.scaleSpeedY, m * 0.2f);
        }
    }
}

TEST_F(ColumnTest, TheRingsGrowToFullSizeByFrame4)
{
    Raise(2);
    for (int f = 1; f <= 5; ++f) {
        world.added.clear();
        list->Update();
        // The sizes are 0.3, 0.6 and 0.9, then 1.2 is held at 1.0. Clearing the record before each
        // update keeps place 0 on that frame's first ring.
        EXPECT_FLOAT_EQ(world.added[0].transform.scaleX, std::min(static_cast<float>(f) * 0.3f, 1.0f)) << f;
    }
}

TEST_F(ColumnTest, ThePillarFadesFromFrame91AndIsGoneAt96)
{
    struct Case {
        int f;
        int alpha;
    };
    // Past frame 90 the alpha loses 43 a frame: 255 - 43 = 212, 255 - 5 * 43 = 40 and 255 - 6 * 43
    // = -3. The value is returned without a lower limit, and at -3 the pillar is not drawn.
    const Case cases[] = {{1, 255}, {90, 255}, {91, 212}, {95, 40}, {96, -3}};
    // Kept outside the list and never updated; setting the frame count by hand is enough, since
    // alpha and pillar are worked out from it.
    DentraSP c;
    for (Case k : cases) {
        c.flightFrames = static_cast<uint16_t>(k.f);
        EXPECT_EQ(c.PillarAlpha(), k.alpha) << k.f;
    }
    const float camera[2] = {0.0f, 0.0f};
    c.level = 2;
    c.effectSet = world.commonSheets;
    c.flightFrames = 91;
    c.DrawFront(camera, 0xFFFFFFFF);
    ASSERT_FALSE(world.draws.empty());
    EXPECT_EQ(world.draws[0].sprite.colour, 0xD4FFFFFFu);
    world.draws.clear();
    c.flightFrames = 96;
    c.DrawFront(camera, 0xFFFFFFFF);
    EXPECT_TRUE(world.draws.empty());
}

TEST_F(ColumnTest, ThePillarIsACapOverShaftPiecesDownToTheObject)
{
    // The fake sheet's cells are 16 high.
    struct Case {
        int f;
        std::vector<float> heights, offsets;  // drawn heights, screen y above the object's
    };
    // The pillar grows 12 a frame and is filled from the top with 16-high pieces, the last one cut
    // to fit. Frame 3 gives 36 = 16 + 16 + 4, with the tops 36, 20 and 4 above the object; at
    // frame 4 the height of 48 needs no cut.
    const Case cases[] = {
        {0, {}, {}},
        {1, {12}, {-12}},
        {3, {16, 16, 4}, {-36, -20, -4}},
        {4, {16, 16, 16}, {-48, -32, -16}},
    };
    const float camera[2] = {100.0f, 0.0f};
    for (uint8_t facing : {uint8_t{0}, uint8_t{1}}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.f);
            world.draws.clear();
            world.blendModes.clear();
            DentraSP c;
            c.level = 2;
            c.facing = facing;
            c.x = 400.0f;
            c.y = -10.0f;
            c.z = 60.0f;
            c.effectSet = world.commonSheets;
            c.flightFrames = static_cast<uint16_t>(k.f);
            c.DrawFront(camera, 0xFFFFFFFF);
            ASSERT_EQ(world.draws.size(), k.heights.size());
            for (size_t i = 0; i < k.heights.size(); ++i) {
                const ArmsSprite& s = world.draws[i].sprite;
                EXPECT_FLOAT_EQ(s.source.h, k.heights[i]);
                EXPECT_FLOAT_EQ(s.screenY, -10.0f + 60.0f + 24.0f + k.offsets[i]);
                EXPECT_FLOAT_EQ(s.screenX, 308.0f);
                EXPECT_FLOAT_EQ(s.depth, 60.0f);
                EXPECT_EQ(s.mode, facing ? 9u : 1u);
                EXPECT_EQ(s.colour, 0xFFFFFFFFu);
                EXPECT_EQ(s.sheet, world.commonSheets);
            }
            // One blend pair encloses the whole pillar however many pieces it has, and it is
            // issued even at frame 0, when there is no piece to draw.
            EXPECT_EQ(world.blendModes, (std::vector<uint32_t>{2, 1}));
        }
    }
}

TEST_F(ColumnTest, ABurstDrawsNothingItself)
{
    const float camera[2] = {0.0f, 0.0f};
    Raise(0);
    Raise(1);
    // After five updates both bursts have added effects and posted attacks. What is seen of them
    // comes from those effects, so all three passes stay empty.
    for (int k = 0; k < 5; ++k) list->Update();
    list->Draw(camera);
    list->DrawFront(camera);
    list->DrawShadow(camera);
    EXPECT_TRUE(world.draws.empty());
}

}  // namespace
