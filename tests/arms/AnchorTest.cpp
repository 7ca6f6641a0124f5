// The anchor: the launch 20 ahead and 8 up, level flight with its attack every frame, the smoke every
// five frames, sticking in a wall for 150 frames, the field edges, take-over by other teams only, the
// search by team, and its drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArmsWorld.h"
#include "arms/AnchorClass.h"
#include "arms/ArmsList.h"

namespace {

// Throws an anchor into the shared ArmsList, steps the list by hand and reads back what the anchor
// did from its own fields and from FakeArmsWorld, which records the attacks posted, the effects
// added and the sprites drawn. Most tests follow one path: Throw, Update once to launch, then
// further Updates, CheckAttacked or the draw calls. The list is a singleton that outlives a test,
// so it is emptied before and after each one, while the fake world is new every time.
class AnchorTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override { list->Clear(); }
    // The list owns the anchor; the pointer returned is only borrowed and dangles once the list is
    // cleared or drops the anchor. Owner and ownerTeam start equal, so a take-over shows as the
    // two parting.
    AnchorClass* Throw(float x, uint8_t facing, uint16_t team = 1)
    {
        auto a = std::make_unique<AnchorClass>();
        a->damage = 20.0f;
        // Reaches 18 each way from the position; the wall stop and the attack box below both
        // follow from it.
        a->bodyBox = {-18, -18, 18, 18};
        a->strength = 2;
        a->power = 20;
        a->throwerAttackId = 55;
        a->facing = facing;
        a->vx = facing ? 6.0f : -6.0f;
        a->x = x;
        a->y = -30.0f;
        a->z = 9.0f;
        a->moving = 1;
        a->attacking = 1;
        // Leaves the jump ahead and up to the first Update, so the x passed in is the place before
        // the launch.
        a->launchPending = 1;
        a->transform.pivotX = 30.0f;
        a->transform.pivotY = 30.0f;
        a->owner = team;
        a->owner2 = 0xFFFF;
        a->ownerTeam = team;
        a->throwRating = 3;
        a->attackId = 77;
        a->effectSet = world.commonSheets;
        // Taken before the move, which leaves the unique_ptr empty.
        AnchorClass* raw = a.get();
        list->Add(std::move(a));
        return raw;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

}  // namespace

TEST_F(AnchorTest, LaunchedAheadAndUpItFliesLevelAttackingEveryFrame)
{
    world.hasFloor = false;
    AnchorClass* a = Throw(300.0f, 1);
    EXPECT_EQ(a->pickable, 1);
    EXPECT_EQ(a->kind, 100);
    EXPECT_EQ(a->subKind, 101);
    list->Update();
    EXPECT_EQ(a->pickable, 0);
    EXPECT_FLOAT_EQ(a->x, 326.0f);  // 20 ahead, then its first 6
    EXPECT_FLOAT_EQ(a->y, -38.0f);
    // Nine more steps of 6 take 326 to 380.
    for (int f = 0; f < 9; ++f) list->Update();
    EXPECT_FLOAT_EQ(a->x, 380.0f);
    EXPECT_FLOAT_EQ(a->y, -38.0f);  // no gravity
    // One attack for each of the ten updates, the launch frame included.
    ASSERT_EQ(world.posted.size(), 10u);
    const ArmsAttack& r = world.posted.back();
    EXPECT_EQ(r.attackId, 77);
    EXPECT_EQ(r.linkedId, 55);
    EXPECT_FLOAT_EQ(r.damage, 20.0f);
    EXPECT_FLOAT_EQ(r.stun, 5.0f);
    EXPECT_EQ(r.strength, 2);
    EXPECT_EQ(r.objectFlag, 1);
    EXPECT_EQ(r.launch, 1);
    EXPECT_EQ(r.hitRule, 2u);
    EXPECT_EQ(r.effectKind, 1);
    EXPECT_FLOAT_EQ(r.knockX, 3.2f);
    EXPECT_FLOAT_EQ(r.knockY, -5.2f);
    EXPECT_EQ(r.ownerTeam, 1);
    EXPECT_EQ(r.facing, 1);
    // The box is posted round the place after the move: 380 and -38 give or take 18, and 16 either
    // way of z 9.
    EXPECT_FLOAT_EQ(r.x1, 362.0f);
    EXPECT_FLOAT_EQ(r.x2, 398.0f);
    EXPECT_FLOAT_EQ(r.y1, -56.0f);
    EXPECT_FLOAT_EQ(r.y2, -20.0f);
    EXPECT_FLOAT_EQ(r.z1, -7.0f);
    EXPECT_FLOAT_EQ(r.z2, 25.0f);
    EXPECT_EQ(a->attackBoxValid, 1);
}

TEST_F(AnchorTest, SmokeEveryFiveFramesTurningThreeDegreesAFrameUpTo150)
{
    world.hasFloor = false;
    AnchorClass* a = Throw(100.0f, 1);
    list->Update();
    ASSERT_EQ(world.added.size(), 4u);
    // The four puffs are two pairs mirrored up and down at 10 degrees, the second pair 1.2 times
    // as fast; facing right, they drift to negative x.
    const float c = std::cos(10.0f * kArmsDegree), s = std::sin(10.0f * kArmsDegree);
    const float expect[4][2] = {{-c, s}, {-c, -s}, {-1.2f * c, 1.2f * s}, {-1.2f * c, -1.2f * s}};
    for (int k = 0; k < 4; ++k) {
        const ArmsEffect& e = world.added[static_cast<size_t>(k)];
        EXPECT_EQ(e.animation, 3);
        EXPECT_EQ(e.mirror, 1);
        EXPECT_FLOAT_EQ(e.x, 76.0f);  // made before the launch, behind it
        EXPECT_EQ(e.life, 30);
        EXPECT_EQ(e.fadeStart, 10);
        EXPECT_EQ(e.colour, 0xFF808080u);
        EXPECT_EQ(e.fadeLevel, 128u);
        EXPECT_FLOAT_EQ(e.transform.scaleX, 0.5f);
        EXPECT_NEAR(e.vx, expect[k][0], 1e-6f);
        EXPECT_NEAR(e.vy, expect[k][1], 1e-6f);
    }
    for (int f = 1; f < 5; ++f) list->Update();
    EXPECT_EQ(world.added.size(), 4u);
    list->Update();  // flight frame 5: the angle is 10 + 5 x 3
    ASSERT_EQ(world.added.size(), 8u);
    EXPECT_NEAR(world.added[4].vy, std::sin(25.0f * kArmsDegree), 1e-6f);
    // The puff used 25 and the angle then moved on: six updates of 3 from 10 make 28.
    EXPECT_EQ(a->smokeAngle, 28);
    for (int f = 0; f < 60; ++f) list->Update();
    // Unlimited, 66 updates would have reached 208.
    EXPECT_EQ(a->smokeAngle, 150);

    // Facing left the smoke goes out the other way, in front of its x.
    list->Clear();
    // Clearing the list leaves the world's record alone, so it is emptied too for the new puffs to
    // start at index 0.
    world.added.clear();
    Throw(500.0f, 0);
    list->Update();
    ASSERT_EQ(world.added.size(), 4u);
    EXPECT_FLOAT_EQ(world.added[0].x, 524.0f);
    EXPECT_EQ(world.added[0].mirror, 0);
    EXPECT_NEAR(world.added[0].vx, c, 1e-6f);
}

TEST_F(AnchorTest, ItSticksInTheFirstWallStopsAttackingAndGoesAfter150Frames)
{
    world.hasFloor = false;
    world.walls = {400.0f};
    AnchorClass* a = Throw(300.0f, 1);
    int frames = 0;
    // A stopTimer of -1 means still flying; the frame limit ends the loop should the wall never
    // stop it.
    while (a->stopTimer == -1 && frames < 100) {
        list->Update();
        ++frames;
    }
    ASSERT_EQ(a->stopTimer, 1);
    // From 380 a full step would put its right edge at 404, past the wall at 400, so it is set to
    // 400 - 18.
    EXPECT_FLOAT_EQ(a->x, 382.0f);  // up against the wall
    EXPECT_FLOAT_EQ(a->vx, 0.0f);
    EXPECT_EQ(a->attacking, 0);
    size_t attacks = world.posted.size();
    EXPECT_EQ(attacks, static_cast<size_t>(frames - 1));  // not on the frame it stuck
    size_t smoke = world.added.size();
    // Starts at 1 because the frame it stuck already counts. The loop asks the list for its count,
    // since the anchor is destroyed on the last frame and its pointer must not be read.
    int stuck = 1;
    while (list->Count() == 1 && stuck < 400) {
        list->Update();
        ++stuck;
    }
    EXPECT_EQ(stuck, 150);
    EXPECT_EQ(world.posted.size(), attacks);
    EXPECT_EQ(world.added.size(), smoke);
}

TEST_F(AnchorTest, TheFieldEdgesAreKept)
{
    world.hasFloor = false;
    struct Case {
        float x, vx;
        bool stays;
    };
    // Each pair lies one apart across an edge: 926 + 6 = 932 stays and 933 does not, -74 - 6 = -80
    // stays and -81 does not.
    const Case cases[] = {{926.0f, 6.0f, true}, {927.0f, 6.0f, false}, {-74.0f, -6.0f, true}, {-75.0f, -6.0f, false}};
    for (const Case& c : cases) {
        AnchorClass a;
        a.bodyBox = {-18, -18, 18, 18};
        a.x = c.x;
        a.vx = c.vx;
        a.flightFrames = 3;
        EXPECT_EQ(a.Move(), c.stays) << c.x;
    }
}

TEST_F(AnchorTest, OnlyAnotherTeamsTakeOverAttackTurnsItRound)
{
    world.hasFloor = false;
    AnchorClass* a = Throw(300.0f, 1);
    // Needed before any take-over: this update posts the attack whose valid box CheckAttacked
    // requires.
    list->Update();
    ArmsAttackView hit;
    hit.x1 = 300;
    hit.x2 = 340;
    hit.y1 = -60;
    hit.y2 = -20;
    hit.z1 = 0;
    hit.z2 = 20;
    hit.ownerTeam = 3;
    hit.strength = 3;
    hit.takeOver = 0;
    ArmsAttackView own = hit;
    own.ownerTeam = 1;
    own.takeOver = 1;
    ArmsAttackView far = hit;
    far.takeOver = 1;
    far.z1 = 30;
    far.z2 = 60;
    // Each is refused for its own reason: the first lacks takeOver, the second is the anchor's own
    // team, and the third begins at z 30, beyond the anchor's 25. The vector holds copies, so
    // deflected is read from world.pass.
    world.pass = {hit, own, far};
    list->CheckAttacked();
    EXPECT_EQ(a->owner, 1);
    EXPECT_FLOAT_EQ(a->vx, 6.0f);
    EXPECT_EQ(world.pass[0].deflected, 0);

    ArmsAttackView takeOver = hit;
    takeOver.takeOver = 1;
    // Made non-zero so that the turn can be seen to reset both.
    a->vy = 0.5f;
    a->transform.angle = 0.3f;
    world.pass = {takeOver};
    list->CheckAttacked();
    EXPECT_EQ(a->owner, 3);
    EXPECT_EQ(a->ownerTeam, 1);  // still its thrower's anchor
    EXPECT_EQ(a->owner2, 0xFFFF);
    EXPECT_EQ(a->attackId, 77);
    EXPECT_FLOAT_EQ(a->vx, -6.0f);
    EXPECT_FLOAT_EQ(a->vy, 0.0f);
    EXPECT_EQ(a->facing, 0);
    EXPECT_FLOAT_EQ(a->transform.angle, 0.0f);

    // Stuck, it no longer attacks, so nothing takes it over.
    a->attackBoxValid = 0;
    // Team 2 is neither the present owner nor the thrower, so only the cleared box can refuse it.
    takeOver.ownerTeam = 2;
    world.pass = {takeOver};
    list->CheckAttacked();
    EXPECT_EQ(a->owner, 3);
}

TEST_F(AnchorTest, ItsThrowerFindsItByTeamUntilItIsGone)
{
    world.hasFloor = false;
    EXPECT_EQ(AnchorClass::FindOfTeam(1), nullptr);
    auto other = std::make_unique<BulletArmsClass>();
    other->kind = 100;
    other->subKind = 101;  // a look-alike that is no anchor
    list->Add(std::move(other));
    AnchorClass* a = Throw(300.0f, 1, 2);
    EXPECT_EQ(AnchorClass::FindOfTeam(2), a);
    EXPECT_EQ(AnchorClass::FindOfTeam(1), nullptr);
    a->owner = 0;  // taken over: still team 2's
    EXPECT_EQ(AnchorClass::FindOfTeam(2), a);
    // Far beyond the field edge, so the next Update removes it and the pointer is dead from there
    // on.
    a->x = 2000.0f;
    list->Update();
    EXPECT_EQ(AnchorClass::FindOfTeam(2), nullptr);
}

TEST_F(AnchorTest, DrawnWithItsFlashWhileFlyingAndFadingOnceStuck)
{
    world.hasFloor = true;
    AnchorClass* a = Throw(300.0f, 1);
    list->Update();
    float cam[2] = {100.0f, 10.0f};
    list->Draw(cam);
    EXPECT_TRUE(world.draws.empty());
    list->DrawFront(cam);
    ASSERT_EQ(world.draws.size(), 2u);
    // Both draws start from 326 - 100 + 8 = 234; this one lies a further 30 to the left.
    EXPECT_FLOAT_EQ(world.draws[0].sprite.screenX, 326.0f - 100.0f + 8.0f - 30.0f);
    EXPECT_EQ(world.draws[0].sprite.colour, 0xFFFFFFFFu);
    EXPECT_EQ(world.draws[0].sprite.mode, 3u);
    EXPECT_FLOAT_EQ(world.draws[1].sprite.screenX, 234.0f);
    EXPECT_FLOAT_EQ(world.draws[1].sprite.screenY, -38.0f + 9.0f - 10.0f + 24.0f);
    EXPECT_FLOAT_EQ(world.draws[1].transform.pivotX, 30.0f);
    EXPECT_EQ(world.blendModes, (std::vector<uint32_t>{2, 1}));

    world.draws.clear();
    // Set directly instead of flying it into a wall; the position stays that of the launch.
    a->stopTimer = 130;
    a->facing = 0;
    list->DrawFront(cam);
    ASSERT_EQ(world.draws.size(), 1u);  // no flash from stopTimer 10
    EXPECT_EQ(world.draws[0].sprite.colour, 0xA5FFFFFFu);  // 1335 - 9 x 130 = 165
    EXPECT_EQ(world.draws[0].sprite.mode, 11u);

    world.draws.clear();
    // The sprite's alpha is 255 at stopTimer 120 and loses 9 a frame after it; the shadow loses
    // the same 90 by 130, and 38 more for the anchor's height.
    list->DrawShadow(cam);
    ASSERT_EQ(world.draws.size(), 1u);
    // 200 - 9 x 10 - 38
    EXPECT_EQ(world.draws[0].sprite.colour, 72u << 24);
    // The height of -38 is left out, so the shadow stays on the ground beneath the anchor.
    EXPECT_FLOAT_EQ(world.draws[0].sprite.screenY, 9.0f - 10.0f + 24.0f);
    EXPECT_FLOAT_EQ(world.draws[0].sprite.depth, 1.0f);
    EXPECT_EQ(world.draws[0].sprite.mode, 13u);
    EXPECT_FLOAT_EQ(world.draws[0].transform.scaleX, 0.9f);
    EXPECT_FLOAT_EQ(world.draws[0].transform.scaleY, 0.35f);
    EXPECT_EQ(world.draws[0].transform.order, 1u);
}
