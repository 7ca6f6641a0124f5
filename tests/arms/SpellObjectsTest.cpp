// Character 8's spell objects: the fire ball's flight, trail, bursts and flames; the rock wall's
// placement, steps, rising rock attacks, fading and drawing; the leg-hold trap's jaws, snap, pull, hold
// and end.
#include <gtest/gtest.h>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/FlameBallArmsClass.h"
#include "arms/LegholdArmsClass.h"
#include "arms/RockWallArmsClass.h"

namespace {

// Runs three spell objects, a ball, a row of rocks and a trap, through the shared arms list and
// checks their timing, records, effects and drawing frame by frame. Ball, Wall and Trap each set
// up one object as a cast would leave it and hand it to the list; Pass then does one frame's work
// in the order update, own hits, incoming attacks. The faked world collects attacks, effects,
// sounds and draws until a test clears them. Random numbers may be scripted, so teardown drops the
// script as well as the objects.
class SpellObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override
    {
        list->Clear();
        // Numbers left over in a script would otherwise be drawn by the next test.
        GameRandom::ClearScript();
    }

    // A fire ball as the spell drops it from a caster at (cx, cy, cz).
    FlameBallArmsClass* Ball(float cx, float cy, float cz, uint8_t facing)
    {
        auto b = std::make_unique<FlameBallArmsClass>();
        b->kind = 50;
        b->damage = 48.0f;
        b->bodyBox = {-18, -18, 18, 18};
        b->strength = 2;
        b->attackId = 60;
        b->vx = facing ? 8.0f : -8.0f;
        b->vy = 4.0f;
        b->attacking = 1;
        b->moving = 1;
        b->animation = 6;
        b->specialThrow = 1;
        b->facing = facing;
        b->x = cx;
        // The ball starts 112 above the caster and falls 4 a frame, the figures behind the frame
        // counts in the tests below.
        b->y = cy - 112.0f;
        b->z = cz;
        b->transform.pivotX = b->transform.pivotY = 62.0f;
        b->transform.scaleX = b->transform.scaleY = 0.5f;
        b->owner = 1;
        b->owner2 = 0xFFFF;
        b->effectSet = world.commonSheets;
        FlameBallArmsClass* raw = b.get();
        list->Add(std::move(b));
        return raw;
    }
    RockWallArmsClass* Wall(float px, float py, float pz, float vz)
    {
        auto w = std::make_unique<RockWallArmsClass>();
        w->damage = 42.0f;
        w->kind = 50;
        w->bodyBox = {-12, -20, 12, 0};
        w->strength = 2;
        w->attackId = 61;
        w->drawBlend = 1;
        w->drawMode = 5;
        w->attacking = 1;
        w->pushFromCentre = 1;
        w->moving = 1;
        w->animation = 10;
        w->specialThrow = 1;
        w->x = px;
        w->y = py;
        w->z = pz;
        // This is the depth of one step, taken every 24 frames, not a speed per frame: with 20, a
        // row at 130 goes on to 150, 170 and 190.
        w->vz = vz;
        w->facing = 1;
        w->owner = 1;
        w->owner2 = 0xFFFF;
        w->effectSet = world.commonSheets;
        RockWallArmsClass* raw = w.get();
        list->Add(std::move(w));
        return raw;
    }
    LegholdArmsClass* Trap(float bx, float by, float bz)
    {
        auto t = std::make_unique<LegholdArmsClass>();
        t->damage = 8.0f;
        t->kind = 50;
        t->bodyBox = {-20, -20, 20, 0};
        t->strength = 2;
        t->attackId = 62;
        t->drawBlend = 1;
        t->drawMode = 5;
        t->attacking = 1;
        t->pushFromCentre = 1;
        t->moving = 1;
        t->specialThrow = 1;
        t->animation = 12;
        t->x = bx;
        // The trap lies 11 lower and 1 deeper than the body it is laid for. Both offsets come back
        // in the expected snap box and in the place a victim is pulled to.
        t->y = by + 11.0f;
        t->z = bz + 1.0f;
        t->owner = 1;
        t->owner2 = 0xFFFF;
        t->effectSet = world.commonSheets;
        LegholdArmsClass* raw = t.get();
        list->Add(std::move(t));
        return raw;
    }
    void Pass()
    {
        // Update posts this frame's attack and CheckOwnHit reads world.pass afterwards. A test
        // that has to put a hit between the two calls them separately instead of using Pass.
        list->Update();
        list->CheckOwnHit();
        list->CheckAttacked();
    }
    // The effects of the last pass with this animation.
    std::vector<ArmsEffect> Effects(int16_t anim) const
    {
        std::vector<ArmsEffect> out;
        // world.added keeps growing, so this gives the last pass only if the caller cleared it
        // just before that pass.
        for (const ArmsEffect& e : world.added)
            if (e.animation == anim) out.push_back(e);
        return out;
    }

    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

TEST_F(SpellObjectsTest, TheFireBallFallsDiagonallySpinningAndTrailingFlames)
{
    world.hasFloor = false;
    for (uint8_t facing : {uint8_t{1}, uint8_t{0}}) {
        list->Clear();
        world.posted.clear();
        FlameBallArmsClass* b = Ball(400.0f, 0.0f, 60.0f, facing);
        uint64_t drawsBefore = GameRandom::DrawCount();
        // Only the first draw is scripted: 90 becomes the first trail flame's angle in degrees.
        // Later trail flames take ordinary numbers, which are counted but not checked.
        GameRandom::Script({90});
        world.added.clear();
        Pass();
        ASSERT_EQ(world.added.size(), 1u);
        const ArmsEffect& t = world.added[0];
        EXPECT_EQ(t.animation, 8);
        EXPECT_FLOAT_EQ(t.x, 400.0f);  // made before the move
        EXPECT_FLOAT_EQ(t.y, -112.0f);
        EXPECT_FLOAT_EQ(t.vy, -2.0f);
        EXPECT_EQ(t.life, 16);
        EXPECT_EQ(t.fadeStart, 6);
        EXPECT_FLOAT_EQ(t.transform.angle, 90.0f * kArmsDegree);
        EXPECT_FLOAT_EQ(t.transform.pivotX, 30.0f);
        EXPECT_EQ(t.colour, 0xFF808080u);
        EXPECT_EQ(t.fadeLevel, 128u);
        EXPECT_EQ(t.mirror, facing);
        Pass();
        Pass();
        // Three moves of 8 across and 4 down from 400, -112. The spin is 0.19198607, or 11
        // degrees, a move, and its sign follows the facing.
        EXPECT_FLOAT_EQ(b->x, facing ? 424.0f : 376.0f);
        EXPECT_FLOAT_EQ(b->y, -100.0f);
        EXPECT_NEAR(b->transform.angle, (facing ? 3.0f : -3.0f) * 0.19198607f, 1e-5f);
        // One random number per trail flame and one flame per pass; nothing else in the fall may
        // draw.
        EXPECT_EQ(GameRandom::DrawCount() - drawsBefore, 3u);
        ASSERT_EQ(world.posted.size(), 3u);
        const ArmsAttack& a = world.posted.back();
        EXPECT_FLOAT_EQ(a.damage, 48.0f);
        EXPECT_FLOAT_EQ(a.stun, 8.0f);
        EXPECT_EQ(a.attackId, 60);
        EXPECT_EQ(a.strength, 2);
        EXPECT_FLOAT_EQ(a.knockX, 1.0f);
        EXPECT_FLOAT_EQ(a.knockY, -3.0f);
        EXPECT_FLOAT_EQ(a.x1, b->x - 18.0f);
        EXPECT_FLOAT_EQ(a.y2, b->y + 18.0f);
        // Depth reaches 16 to each side of z 60, independent of the 18 in the body box.
        EXPECT_FLOAT_EQ(a.z1, 44.0f);
    }
}

TEST_F(SpellObjectsTest, OnTheFloorTheBallBurstsWithAFlatSplashAndTwentyOneFlames)
{
    Ball(400.0f, 0.0f, 60.0f, 1);
    DrawCounter draws;
    int frames = 0;
    while (list->Count() == 1 && frames < 60) {
        // Cleared on every pass, so that after the loop only the effects and sounds of the
        // bursting pass remain.
        world.added.clear();
        world.sounds.clear();
        Pass();
        ++frames;
    }
    // Floor offset 20: -112 + 4n meets the floor from -24, the 23rd move.
    EXPECT_EQ(frames, 23);
    std::vector<ArmsEffect> splash = Effects(7);
    ASSERT_EQ(splash.size(), 1u);
    // The burst uses the place before the last move, -24, and the splash is put 20 lower, at floor
    // level -4 + 4 short of 0. Its height grows at a fifth of its width's speed, which makes it
    // flat.
    EXPECT_FLOAT_EQ(splash[0].y, -24.0f + 20.0f);
    EXPECT_FLOAT_EQ(splash[0].scaleSpeedX, 0.15f);
    EXPECT_FLOAT_EQ(splash[0].scaleSpeedY, 0.03f);
    EXPECT_FLOAT_EQ(splash[0].transform.scaleX, 0.2f);
    EXPECT_EQ(splash[0].life, 10);
    EXPECT_EQ(splash[0].fadeStart, 1);
    EXPECT_EQ(Effects(8).size(), 1u + 21u);  // the trail and the flames
    EXPECT_EQ(world.sounds, std::vector<int>{42});
    // 23 trail flames with one number each and 21 burst flames with six: 23 + 126 = 149.
    EXPECT_EQ(draws.Count(), 23 + 21 * 6);
}

TEST_F(SpellObjectsTest, AtAWallTheFlamesSprayOnlyBackFromIt)
{
    struct Case {
        uint8_t facing;
        float wall;
    };
    world.hasFloor = false;
    for (Case c : {Case{1, 440.0f}, Case{0, 360.0f}}) {
        list->Clear();
        world.walls = {c.wall};
        Ball(400.0f, 0.0f, 60.0f, c.facing);
        int frames = 0;
        while (list->Count() == 1 && frames < 60) {
            world.added.clear();
            Pass();
            ++frames;
        }
        EXPECT_EQ(frames, 3) << int(c.facing);  // from 400 +- 16 the move would take it within 18 of the wall
        std::vector<ArmsEffect> flames = Effects(8);
        ASSERT_EQ(flames.size(), 22u);
        ASSERT_EQ(Effects(7).size(), 1u);
        // The same speed as across, 0.12, so at a wall the splash grows evenly instead of flat.
        EXPECT_FLOAT_EQ(Effects(7)[0].scaleSpeedY, 0.12f);
        // The first entry is the pass's trail flame, which is made before the burst and does not
        // spray, so the check starts at 1.
        for (size_t i = 1; i < flames.size(); ++i) {
            if (c.facing) EXPECT_LE(flames[i].vx, 0.0f);
            else EXPECT_GE(flames[i].vx, 0.0f);
        }
    }
}

TEST_F(SpellObjectsTest, TheFlamesDrawSixNumbersEachInOrder)
{
    world.hasFloor = false;
    FlameBallArmsClass* b = Ball(400.0f, 0.0f, 60.0f, 1);
    b->transform.angle = 0.7f;
    // The six numbers set, in order, the x speed, the y speed, the x offset, the depth offset and
    // the lifetime, with a last one that no check below reads. It must still be listed, or the
    // second flame's numbers would shift by one.
    GameRandom::Script({0, 249, 7999, 1599, 13, 5,  // a flame at the far ends of its spread
                        199, 0, 0, 0, 0, 5});
    world.added.clear();
    b->Split(FlameBallArmsClass::kNoLeftward);
    ASSERT_EQ(world.added.size(), 21u);
    const ArmsEffect& e = world.added[0];
    EXPECT_FLOAT_EQ(e.vx, 0.0f);  // -1.0, but never leftward in this mode
    // -0.5 - 2.49 from the second number, 249. The third, 7999, gives the x offset -40 + 79.99 =
    // 39.99.
    EXPECT_FLOAT_EQ(e.vy, -2.99f);
    EXPECT_NEAR(e.x, 400.0f + 39.99f, 1e-3f);
    EXPECT_FLOAT_EQ(e.y, -112.0f + 4.0f);
    EXPECT_NEAR(e.z, 60.0f + 4.0f + 15.99f, 1e-3f);
    // The fifth number, 13, lengthens the life to 16 + 13 and moves the fade start to 6 + 13,
    // while the fade-in takes just those 13 frames. For the second flame it is 0, which leaves 16
    // and no fade-in.
    EXPECT_EQ(e.life, 29);
    EXPECT_EQ(e.fadeStart, 19);
    EXPECT_EQ(e.fadeIn, 13);
    EXPECT_EQ(e.fadeInLevel, 128u);
    EXPECT_EQ(e.fadeLevel, 128u);
    EXPECT_FLOAT_EQ(e.transform.angle, 0.7f);
    const ArmsEffect& g = world.added[1];
    // 199 gives -1 + 1.99; being rightward already, it passes the mode's limit unchanged.
    EXPECT_FLOAT_EQ(g.vx, 0.99f);
    EXPECT_FLOAT_EQ(g.vy, -0.5f);
    EXPECT_FLOAT_EQ(g.x, 360.0f);
    EXPECT_EQ(g.life, 16);
    EXPECT_EQ(g.fadeIn, 0);
}

TEST_F(SpellObjectsTest, AHitBurstsTheBallOnItsNextMoveOnlyWhileItFalls)
{
    world.hasFloor = false;
    // A y speed of 0 still counts as falling; only a rising ball ignores the hit and flies on.
    for (float vy : {4.0f, 0.0f, -1.0f}) {
        list->Clear();
        FlameBallArmsClass* b = Ball(400.0f, 0.0f, 60.0f, 1);
        list->Update();
        b->vy = vy;
        ArmsAttackView v;
        v.attackId = 60;
        v.bodiesHit[0] = 3;
        world.pass = {v};
        list->CheckOwnHit();
        world.pass.clear();
        EXPECT_EQ(b->finished == 1, vy >= 0.0f) << vy;
        // Copied now because the Update below destroys a ball that bursts, and the burst is
        // expected at this very place, without another move.
        float x = b->x, y = b->y;
        world.added.clear();
        world.sounds.clear();
        list->Update();
        if (vy < 0.0f) {
            EXPECT_EQ(list->Count(), 1);
            continue;
        }
        EXPECT_EQ(list->Count(), 0);
        ASSERT_EQ(Effects(7).size(), 1u);
        EXPECT_FLOAT_EQ(Effects(7)[0].x, x);
        EXPECT_FLOAT_EQ(Effects(7)[0].y, y);
        EXPECT_FLOAT_EQ(Effects(7)[0].scaleSpeedX, 0.12f);
        // The burst's 21 flames and the trail flame that the last Update still makes first.
        EXPECT_EQ(Effects(8).size(), 22u);
        EXPECT_EQ(world.sounds, std::vector<int>{42});
    }
}

TEST_F(SpellObjectsTest, ARockWallIsNotRaisedAcrossAWallOrWithoutGround)
{
    // Both rows lie 30 from a caster at depth 100, at 70 and 130. Only the way to 70 crosses the
    // wall at 90, so only the back row must go.
    world.depthWalls = {90.0f};
    RockWallArmsClass* back = Wall(400.0f, 0.0f, 100.0f - 30.0f, -20.0f);
    RockWallArmsClass* front = Wall(400.0f, 0.0f, 100.0f + 30.0f, 20.0f);
    (void)back;
    Pass();
    ASSERT_EQ(list->Count(), 1);  // the back wall would rise across the wall at depth 90
    EXPECT_EQ(list->First(), front);
    EXPECT_EQ(front->launchPending, 0);
    list->Clear();
    world.depthWalls.clear();
    // The ground now ends at depth 120, ten short of where the row is put.
    world.floorZ2 = 120.0f;
    Wall(400.0f, 0.0f, 130.0f, 20.0f);
    Pass();
    EXPECT_EQ(list->Count(), 0);  // no ground under it
}

TEST_F(SpellObjectsTest, TheRowStepsEvery24FramesGrowingByARockAndStrikesUpwards)
{
    RockWallArmsClass* w = Wall(400.0f, 0.0f, 130.0f, 20.0f);
    std::vector<int> attackFrames;
    for (int k = 1; k <= 24 * 3 + 8; ++k) {
        world.posted.clear();
        world.sounds.clear();
        Pass();
        if (!world.posted.empty()) attackFrames.push_back(k);
        int f = w->flightFrames;  // as the move left it
        int rocks = static_cast<int>(world.posted.size());
        if (rocks > 0) {
            // The row starts with one rock and gains one with each step; each rock posts its own
            // record in the same frame.
            ASSERT_EQ(rocks, w->steps + 1) << k;
            for (int i = 0; i < rocks; ++i) {
                const ArmsAttack& a = world.posted[static_cast<size_t>(i)];
                // Rocks stand 32 apart and the row stays centred on 400: after one step they are
                // at 384 and 416, after two at 368, 400 and 432.
                float rx = 400.0f + 32.0f * i - 16.0f * w->steps;
                EXPECT_FLOAT_EQ(a.x1, rx - 12.0f);
                EXPECT_FLOAT_EQ(a.x2, rx + 12.0f);
                // The foot stays at 0 while the top climbs 12 a frame: a count of 3 gives -32, a
                // count of 4 gives -44.
                EXPECT_FLOAT_EQ(a.y1, -20.0f - (f - 2) * 12.0f);
                EXPECT_FLOAT_EQ(a.y2, 0.0f);
                EXPECT_FLOAT_EQ(a.z1, w->z - 16.0f);
                EXPECT_FLOAT_EQ(a.stun, 6.0f);
                EXPECT_FLOAT_EQ(a.damage, 42.0f);
                EXPECT_EQ(a.launch, 1);
                EXPECT_EQ(a.pushFromCentre, 1);
                EXPECT_EQ(a.attackId, 61);
                EXPECT_FLOAT_EQ(a.knockX, 0.3f);
                EXPECT_FLOAT_EQ(a.knockY, -8.5f);
            }
            // There is one box field for the whole row, and it is left holding the last, rightmost
            // rock. After one step that rock is at 416, so left is 404.
            EXPECT_EQ(w->attackBox.left, static_cast<int>(400.0f + 16.0f * w->steps - 12.0f));
            EXPECT_EQ(w->attackBoxValid, 1);
        }
        bool sound = !world.sounds.empty();
        EXPECT_EQ(sound, k == 4 || k == 28 || k == 52 || k == 76) << k;
    }
    // Frames 3 to 7 of the first step, then 3 to 7 after each step at 25, 49 and 73.
    std::vector<int> expected;
    for (int base : {0, 24, 48, 72})
        for (int f = 3; f <= 7; ++f) expected.push_back(base + f + (base ? 1 : 0) - 1 + (base ? 0 : 1));
    EXPECT_EQ(attackFrames, expected);
    EXPECT_EQ(w->steps, 3);
    EXPECT_FLOAT_EQ(w->z, 130.0f + 60.0f);
}

TEST_F(SpellObjectsTest, TheRocksFadeInTheFrontPassBeforeEachStep)
{
    RockWallArmsClass* w = Wall(400.0f, 0.0f, 130.0f, 20.0f);
    struct Seen {
        int k;
        uint8_t front;
        uint32_t alpha;
    };
    // Opacity drops by 51 a frame from frame 17 on, reaching 0 at frame 21, and the row is in the
    // front pass from 17 until the step at 25 resets both. The entries must stay in rising order,
    // since k only counts up.
    const Seen seen[] = {{16, 0, 255}, {17, 1, 204}, {18, 1, 153}, {20, 1, 51}, {21, 1, 0}, {24, 1, 0}, {25, 0, 255}};
    int k = 0;
    for (const Seen& s : seen) {
        while (k < s.k) {
            Pass();
            ++k;
        }
        EXPECT_EQ(w->frontLayer, s.front) << k;
        EXPECT_EQ(w->colour >> 24, s.alpha) << k;
    }
}

TEST_F(SpellObjectsTest, AWallWhoseNextStepLeavesTheGroundEndsAtFrame20)
{
    // The ground ends at 140, so the first place at 130 is fine but the step to 150 is not. The
    // row is removed as it would have to prepare that step.
    world.floorZ2 = 140.0f;
    Wall(400.0f, 0.0f, 130.0f, 20.0f);
    int frames = 0;
    while (list->Count() == 1 && frames < 100) {
        Pass();
        ++frames;
    }
    EXPECT_EQ(frames, 21);  // the move that finds its count at 20
    list->Clear();
    world.floorZ2 = 1000.0f;
    world.depthWalls = {165.0f};
    RockWallArmsClass* w = Wall(400.0f, 0.0f, 130.0f, 20.0f);
    frames = 0;
    while (list->Count() == 1 && frames < 100) {
        Pass();
        ++frames;
    }
    // 24 frames at 130 and then 21 at 150, as in the first case.
    EXPECT_EQ(frames, 45);  // one step to 150; the next would cross the wall at 165
    (void)w;
}

TEST_F(SpellObjectsTest, EachPassDrawsEveryRockOnce)
{
    RockWallArmsClass* w = Wall(400.0f, 0.0f, 130.0f, 20.0f);
    // The 49th pass is the first after the second step: three rocks, freshly back in the main
    // pass.
    for (int k = 0; k < 49; ++k) Pass();
    ASSERT_EQ(w->steps, 2);
    ASSERT_EQ(w->frontLayer, 0);
    float cam[2] = {100.0f, 0.0f};
    list->DrawFront(cam);
    EXPECT_TRUE(world.draws.empty());
    list->Draw(cam);
    ASSERT_EQ(world.draws.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Rock place less the camera's 100 plus 8, so 276, 308 and 340.
        EXPECT_FLOAT_EQ(world.draws[static_cast<size_t>(i)].sprite.screenX, 400.0f + 32.0f * i - 32.0f - 100.0f + 8.0f);
        EXPECT_EQ(world.draws[static_cast<size_t>(i)].sprite.mode, 5u);
    }
    // Drawing the row must leave the object's own x alone, or the next frame's rocks and attacks
    // would start from a shifted place.
    EXPECT_FLOAT_EQ(w->x, 400.0f);
    EXPECT_EQ(world.blendModes.front(), 1u);
}

TEST_F(SpellObjectsTest, TheTrapSnapsAtFrame12PullsTheVictimAndHoldsIt)
{
    world.bodies[2].present = true;
    world.bodies[2].x = 412.0f;
    world.bodies[2].y = 0.0f;
    world.bodies[2].z = 97.0f;
    LegholdArmsClass* t = Trap(410.0f, 0.0f, 99.0f);
    for (int k = 1; k <= 11; ++k) Pass();
    EXPECT_TRUE(world.posted.empty());
    world.sounds.clear();
    // Only Update, not Pass: the snap is posted on this 12th frame, and the hit must be put into
    // world.pass before CheckOwnHit runs.
    list->Update();
    ASSERT_EQ(world.posted.size(), 1u);
    const ArmsAttack& s = world.posted[0];
    EXPECT_EQ(s.attackId, 62);
    EXPECT_FLOAT_EQ(s.damage, 8.0f);
    EXPECT_FLOAT_EQ(s.stun, 6.0f);
    EXPECT_EQ(s.hitRule, 5u);
    EXPECT_EQ(s.heavyStun, 1);
    EXPECT_EQ(s.objectFlag, 1);
    EXPECT_EQ(s.pushFromCentre, 1);
    EXPECT_EQ(s.strength, 2);
    EXPECT_FLOAT_EQ(s.x1, 390.0f);
    EXPECT_FLOAT_EQ(s.x2, 430.0f);
    // The trap's y of 11 and the body box from -20 to 0 give -9 to 11; the depth is 18 either way
    // from 100.
    EXPECT_FLOAT_EQ(s.y1, -9.0f);
    EXPECT_FLOAT_EQ(s.y2, 11.0f);
    EXPECT_FLOAT_EQ(s.z1, 100.0f - 18.0f);
    EXPECT_FLOAT_EQ(s.z2, 100.0f + 18.0f);
    EXPECT_FLOAT_EQ(s.knockX, 0.0f);
    EXPECT_FLOAT_EQ(s.knockY, 0.0f);
    EXPECT_EQ(s.effectKind, 0);
    EXPECT_EQ(world.sounds, std::vector<int>{46});
    ArmsAttackView v;
    v.attackId = 62;
    v.bodiesHit[0] = 2;
    world.pass = {v};
    list->CheckOwnHit();
    world.pass.clear();
    EXPECT_EQ(t->caught, 1);
    // The victim came from 412, 97 and is set to the trap's x and to one less than its depth, 100
    // - 1 = 99.
    EXPECT_FLOAT_EQ(world.bodies[2].x, 410.0f);
    EXPECT_FLOAT_EQ(world.bodies[2].z, 99.0f);
    uint16_t lastId = 0;
    for (int k = 13; k <= 20; ++k) {
        world.posted.clear();
        Pass();
        ASSERT_EQ(world.posted.size(), 1u) << k;
        const ArmsAttack& h = world.posted[0];
        // Each hold needs another id than the frame before, and never the snap's 62.
        EXPECT_NE(h.attackId, lastId);
        EXPECT_NE(h.attackId, 62);
        lastId = h.attackId;
        EXPECT_FLOAT_EQ(h.damage, -10.0f);
        EXPECT_FLOAT_EQ(h.stun, 0.0f);
        EXPECT_EQ(h.hitRule, 5u);
        EXPECT_EQ(h.heavyStun, 1);
        // The hold box is only a hundredth each way around its centre in x and z, but keeps the
        // snap's top of -9.
        EXPECT_NEAR(h.x2 - h.x1, 0.02f, 1e-4f);
        EXPECT_NEAR(h.z2 - h.z1, 0.02f, 1e-4f);
        EXPECT_FLOAT_EQ(h.y1, -9.0f);
        EXPECT_EQ(h.effectKind, 0xFFFF);
        // With a victim caught the jaw count stops at 15; an empty trap keeps counting, as the
        // next test shows with 30.
        EXPECT_EQ(t->subFrames, k < 15 ? k : 15);  // the jaws stay shut
    }
    EXPECT_EQ(t->attackBoxValid, 0);
}

TEST_F(SpellObjectsTest, AnEmptySnapKeepsTheJawsOpeningAndMakesNoHolds)
{
    LegholdArmsClass* t = Trap(410.0f, 0.0f, 99.0f);
    int frames = 0;
    int attacks = 0;
    while (list->Count() == 1 && frames < 100) {
        world.posted.clear();
        Pass();
        ++frames;
        attacks += static_cast<int>(world.posted.size());
        if (frames == 30) {
            EXPECT_EQ(t->subFrames, 30);
            EXPECT_EQ(t->caught, 0);
        }
    }
    // The snap at frame 12 is the only attack, since the holds depend on a caught body.
    EXPECT_EQ(attacks, 1);
    EXPECT_EQ(frames, 61);  // it lives 60 frames
}

TEST_F(SpellObjectsTest, TheJawsFadeInAndTheTrapFadesOutAtTheEnd)
{
    LegholdArmsClass* t = Trap(410.0f, 0.0f, 99.0f);
    // The opacity starts at 128 and gains 64 a frame, held at 255 on the third; from frame 57 it
    // loses 64 a frame, 191, 127, 63, and ends at 0 rather than below it. Frames must be in rising
    // order because k is not reset.
    const std::pair<int, uint32_t> alpha[] = {{1, 128}, {2, 192}, {3, 255}, {56, 255}, {57, 191}, {59, 63}, {60, 0}};
    int k = 0;
    for (auto [frame, a] : alpha) {
        while (k < frame) {
            world.added.clear();
            Pass();
            ++k;
        }
        ASSERT_EQ(world.added.size(), 1u);
        const ArmsEffect& e = world.added[0];
        EXPECT_EQ(e.colour >> 24, a) << frame;
        EXPECT_EQ(e.animation, 11);
        EXPECT_EQ(e.animTime, static_cast<int16_t>(t->subFrames));
        // The jaws are an effect that lasts one frame and is made anew on each pass, so its
        // picture and opacity follow the trap's counters directly.
        EXPECT_EQ(e.life, 1);
        EXPECT_EQ(e.blendMode, 1u);
        EXPECT_EQ(e.drawFlags, 5u);
        EXPECT_EQ(e.topLayer, 1);
        // The fade-in belongs to the jaws alone: the trap itself stays fully white until frame 57
        // and then fades with them.
        if (frame >= 57) EXPECT_EQ(t->colour >> 24, a);
        else EXPECT_EQ(t->colour, 0xFFFFFFFFu);
    }
}

TEST_F(SpellObjectsTest, TheTrapIsDrawnOnceItsJawsHaveOpened)
{
    Trap(410.0f, 0.0f, 99.0f);
    float cam[2] = {0.0f, 0.0f};
    for (int k = 1; k <= 11; ++k) {
        Pass();
        world.draws.clear();
        list->DrawFront(cam);
        list->Draw(cam);
        // Both passes are run and their draws added up, so a count of 1 also shows that the trap
        // is not drawn in both. The jaws do not count here, as they go to world.added.
        EXPECT_EQ(world.draws.size(), k >= 11 ? 1u : 0u) << k;
    }
    ASSERT_EQ(world.draws.size(), 1u);
    EXPECT_EQ(world.draws[0].sprite.mode, 5u);
}

}  // namespace
