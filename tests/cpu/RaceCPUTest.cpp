// The race computer player on hand-made route files: node progress and the target pick with its
// draws, rectangles less than a unit across, walk zones, jump commands, and strikes at the runner ahead.
#include <gtest/gtest.h>

#include <vector>

#include "RouteFileWriter.h"
#include "TestSupport.h"
#include "arms/ArmsList.h"
#include "arms/WSwordClass.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"
#include "cpu/RaceCPUClass.h"
#include "cpu/RaceCPUData.h"
#include "platform/GameRandom.h"

namespace {

using Rect = RouteFileWriter::Rect;

// Record 0 is the computer player under test. The other three are rivals parked at x -600, -700
// and -800 while everyone faces right, so no rival counts as ahead until a test moves one. Route
// data, weapon list and generator are shared by the whole process, so they are put into a known
// state before and after each test.
class RaceCPUTest : public ::testing::Test {
protected:
    // Release comes before Create because the route data is a singleton and may still hold what an
    // earlier test loaded. The seed covers draws made without a script.
    void SetUp() override
    {
        GameRandom::ClearScript();
        GameRandom::Seed(3);
        data->Release();
        ASSERT_TRUE(data->Create(1));
        ArmsList::GetInstance()->Clear();
        for (int i = 0; i < 4; ++i) {
            CharaData& r = records[i];
            r.param.team = static_cast<int16_t>(i);
            // The ids 10 to 13 differ because the search for a runner ahead tells the own
            // character from the others by id and not by index.
            r.param.charaId = static_cast<CharaId>(10 + i);
            r.param.ratings[kRatingRun] = 2;
            r.param.ratings[kRatingJump] = 3;  // the pick needs a threshold of 5
            r.status.active = 1;
            r.status.carried = -1;
            r.status.facing = 1;
            r.status.x = -500.0f - 100.0f * static_cast<float>(i);  // behind, out of the way
            r.status.z = 100.0f;
        }
    }
    // Clearing the script keeps draws that a failed test left unread from feeding the next one.
    void TearDown() override
    {
        GameRandom::ClearScript();
        data->Release();
        ArmsList::GetInstance()->Clear();
    }
    // Parses into slot 0, the only slot created. A failed ASSERT in a helper leaves only the
    // helper, so the calling test is marked failed but runs on with whatever the slot then holds.
    void Use(const RouteFileWriter& w) { ASSERT_TRUE(RaceCPUData::Parse(*data->Slot(0), w.Bytes())); }
    CharaData& Own() { return records[0]; }
    CharaStatus& S(int i) { return records[i].status; }
    // Scripted values count as draws too, so the difference between two readings shows how many
    // random decisions the code made, whichever source fed them.
    void StartCounting() { drawsAtStart = GameRandom::DrawCount(); }
    uint64_t Draws() const { return GameRandom::DrawCount() - drawsAtStart; }
    // Moves the body only. State, frame, facing and the airborne flag stay as the test last set
    // them.
    void Stand(float x, float y, float z)
    {
        S(0).x = x;
        S(0).y = y;
        S(0).z = z;
    }

    RaceCPUData* data = RaceCPUData::GetInstance();
    CharaData records[4];
    RaceCPUClass cpu;
    uint64_t drawsAtStart = 0;
    ErrorRecorder errors;
};

// One player walks through the nodes in order, so each step relies on the progress and the point
// left by the step before. A target belongs to the node given by its second last argument, here 0,
// 5 and 3.
TEST_F(RaceCPUTest, NodeProgressRisesAndPicksATargetOnce)
{
    RouteFileWriter w;
    w.Area({0, 0, 0, 100, 200}, 0, 0);
    w.Area({100, 0, 0, 200, 200}, 105, 0);
    w.Area({200, 0, 0, 300, 200}, 3, 0);
    w.Target({400, -20, 50, 410, 70}, 5, 100, 0, 0);
    w.Target({600, -40, 90, 700, 95}, 9, 100, 5, 0);
    w.Target({800, 0, 10, 900, 20}, 9, 100, 3, 0);
    Use(w);
    // Before any area: progress -1, the point stays (0, 0, 0), no draw.
    Stand(-50, 0, 100);
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(cpu.routeProgress, -1);
    EXPECT_EQ(Draws(), 0u);
    for (float v : cpu.targetPoint) EXPECT_EQ(v, 0.0f);

    // Node 0: the one target (chance 100) costs a draw, then x and z inside it.
    Stand(50, 0, 100);
    // 99 is the highest draw that a chance of 100 has to let through, so the pick succeeds at the
    // first try.
    GameRandom::Script({99, 23, 47});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 3u);
    EXPECT_EQ(cpu.routeProgress, 0);
    EXPECT_FLOAT_EQ(cpu.targetPoint[0], 400.0f + 3.0f);   // 23 mod 10
    EXPECT_FLOAT_EQ(cpu.targetPoint[1], 0.0f);            // y is left as it was
    EXPECT_FLOAT_EQ(cpu.targetPoint[2], 50.0f + 7.0f);    // 47 mod 20

    // The same node again: stale, no draw, the point stays.
    Stand(60, 0, 110);
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 0u);
    EXPECT_FLOAT_EQ(cpu.targetPoint[0], 403.0f);

    // A node of 105 sets the progress to 5 whatever it was.
    cpu.routeProgress = 20;
    // 105 stands for 100 + 5. The progress falls from 20 to 5 here, which a plain node number
    // below 20 could not bring about: node 3 is refused against 5 further down.
    Stand(150, 0, 100);
    GameRandom::Script({0, 250, 4});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(cpu.routeProgress, 5);
    EXPECT_EQ(Draws(), 3u);
    EXPECT_FLOAT_EQ(cpu.targetPoint[0], 650.0f);  // 250 mod 100
    EXPECT_FLOAT_EQ(cpu.targetPoint[2], 94.0f);   // 4 mod 5

    // Node 3 is behind progress 5: nothing.
    Stand(250, 0, 100);
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(cpu.routeProgress, 5);
    EXPECT_EQ(Draws(), 0u);

    // Reset forgets the progress: node 3 is new again.
    cpu.Reset();
    EXPECT_EQ(cpu.routeProgress, -1);
    // The body has not moved since node 3 was refused, so the forgotten progress alone makes the
    // difference. The three zeros are the chance, x and z draws.
    GameRandom::Script({0, 0, 0});
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(cpu.routeProgress, 3);
    EXPECT_FLOAT_EQ(cpu.targetPoint[0], 800.0f);
}

TEST_F(RaceCPUTest, AnAreaFromTheAirNeedsAHeight)
{
    RouteFileWriter w;
    w.Area({0, 1000, 0, 100, 200}, 1, 0);  // any height, but not for an airborne body
    w.Target({400, 0, 50, 410, 70}, 5, 100, 1, 0);
    Use(w);
    // Heights grow downwards, so -300 is far above the ground. The position stays the same for
    // both updates and only the airborne flag changes, which shows that the flag decides and not
    // the height.
    Stand(50, -300, 100);
    S(0).airborne = 1;
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(cpu.routeProgress, -1);
    S(0).airborne = 0;
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(cpu.routeProgress, 1);
}

// An entry is eligible when its threshold is at least the sum of the run and jump ratings, here 2
// + 3 = 5, and its branch fits. The others are skipped without a draw, which the draw count
// proves.
TEST_F(RaceCPUTest, TheTargetPickGoesRoundTheListAgainstRatings)
{
    RouteFileWriter w;
    w.Area({0, 0, 0, 100, 200}, 0, 0);
    w.Target({100, 0, 0, 101, 1}, 4, 100, 0, 0);   // threshold 4 < 5: never eligible, no draw
    w.Target({200, 0, 0, 201, 1}, 5, 50, 0, 0);
    w.Target({300, 0, 0, 301, 1}, 7, 30, 0, 0);
    w.Target({400, 0, 0, 401, 1}, 9, 40, 0, 1);    // another branch
    Use(w);
    Stand(50, 0, 100);
    // 70 misses 50, 30 misses 30, round again: 49 takes the second entry.
    GameRandom::Script({70, 30, 49, 0, 0});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 5u);
    EXPECT_FLOAT_EQ(cpu.targetPoint[0], 200.0f);

    // A runner with better ratings (lower numbers) may take the first entry too.
    RaceCPUClass fast;
    // The sum is now 1 + 2 = 3, within the first threshold of 4. A new player is needed, since the
    // old one has already used up node 0.
    Own().param.ratings[kRatingRun] = 1;
    Own().param.ratings[kRatingJump] = 2;
    // 99 would fail the chances 50 and 30, so only the first entry can accept it.
    GameRandom::Script({99, 0, 0});
    ASSERT_TRUE(fast.Update(Own(), records));
    EXPECT_FLOAT_EQ(fast.targetPoint[0], 100.0f);
}

// The pick goes round the list until a draw succeeds, which could never happen if no eligible
// entry had a chance above 0. That case has to be recognised before the first draw.
TEST_F(RaceCPUTest, NoEligibleTargetMakesNoDrawAndNoHang)
{
    RouteFileWriter w;
    w.Area({0, 0, 0, 100, 200}, 0, 0);
    w.Area({100, 0, 0, 200, 200}, 1, 0);
    w.Target({100, 0, 0, 200, 1}, 4, 100, 0, 0);  // not eligible
    w.Target({300, 0, 0, 400, 1}, 9, 0, 0, 0);    // eligible, chance 0
    w.Target({300, 0, 0, 400, 1}, 9, -5, 1, 0);   // eligible, negative chance
    Use(w);
    // Marker values that no target here could produce, so an unwanted write to the point would
    // show.
    cpu.targetPoint[0] = 12.0f;
    cpu.targetPoint[2] = 34.0f;
    // x 50 is node 0, with a threshold too low and a chance of 0; x 150 is node 1, with the
    // negative chance.
    for (float x : {50.0f, 150.0f}) {
        Stand(x, 0, 100);
        StartCounting();
        ASSERT_TRUE(cpu.Update(Own(), records));
        EXPECT_EQ(Draws(), 0u) << x;
        EXPECT_FLOAT_EQ(cpu.targetPoint[0], 12.0f);
        EXPECT_FLOAT_EQ(cpu.targetPoint[2], 34.0f);
    }
    // The node counts as reached even when it yields no target.
    EXPECT_EQ(cpu.routeProgress, 1);
}

TEST_F(RaceCPUTest, ARectangleLessThanAUnitAcrossStillDraws)
{
    // rx and rz are the raw draws, x and z the point they must lead to. The size of the rectangle
    // is the divisor of a remainder, so a size of 0 needs its own path, yet both draws are still
    // spent and later decisions keep their place in the random sequence.
    struct Case {
        Rect r;
        int rx, rz;
        float x, z;
    };
    const std::vector<Case> cases = {
        {{300, 0, 40, 300, 40}, 17, 33, 300.0f, 40.0f},       // no width, no depth
        {{300, 0, 40, 300.9f, 40.9f}, 17, 33, 300.0f, 40.0f}, // truncated to 0
        {{300, 0, 40, 305, 40}, 17, 33, 302.0f, 40.0f},       // 17 mod 5
        {{300, 0, 40, 295, 30}, 17, 33, 302.0f, 43.0f},       // negative sizes: the draw's sign stays
    };
    // Each case needs a new player, because node 0 would be stale for one that had already picked
    // there. In the last case 17 % -5 is 2 and 33 % -10 is 3, as C++ gives a remainder the sign of
    // the dividend; hence 300 + 2 and 40 + 3.
    for (const Case& c : cases) {
        RouteFileWriter w;
        w.Area({0, 0, 0, 100, 200}, 0, 0);
        w.Target(c.r, 9, 100, 0, 0);
        Use(w);
        RaceCPUClass p;
        Stand(50, 0, 100);
        GameRandom::Script({0, c.rx, c.rz});
        StartCounting();
        ASSERT_TRUE(p.Update(Own(), records));
        EXPECT_EQ(Draws(), 3u);
        EXPECT_FLOAT_EQ(p.targetPoint[0], c.x) << c.r.x2;
        EXPECT_FLOAT_EQ(p.targetPoint[2], c.z) << c.r.z2;
    }
}

TEST_F(RaceCPUTest, WalkZoneWalksAndJumpsOnlyByCommand)
{
    RouteFileWriter w;
    w.WalkZone({0, 1000, 0, 100, 200});
    w.Jump({0, 0, 0, 100, 200}, 5, 100, 0);
    Use(w);
    Stand(50, 0, 100);
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(cpu.walkZone, 1);
    // The route has no targets, so Update leaves the point alone and the test can place it by
    // hand.
    cpu.targetPoint[0] = 300.0f;
    cpu.targetPoint[2] = 100.0f;
    // -1 means that no state was asked for. Dash overwrites it only when it wants a run.
    int32_t requested = -1;
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), 0u);
    EXPECT_EQ(requested, -1);
    EXPECT_EQ(cpu.MoveToTarget(&requested, Own(), records), kInputRight);
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump | kInputRight);  // standing, by command
    // Running inside a walk zone: press away to stop, never jump.
    S(0).state = kStateRun;
    // The body faces right, so left is the direction away.
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), kInputLeft);
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), 0u);
    // The target higher and nearer in depth inside a walk zone: the high jump.
    S(0).state = kStateStand;
    // The point is now 10 above the feet and 10 farther back than the body at z 100. The jump then
    // carries up and no longer right, although the point is still far to the right.
    cpu.targetPoint[1] = -10.0f;
    cpu.targetPoint[2] = 90.0f;
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump | kInputUp);

    // Outside: standing, Dash asks for a run; a jump command needs a run.
    Stand(150, 0, 100);
    // walkZone is worked out by Update, so after a move it must run before Dash can see the
    // change.
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(cpu.walkZone, 0);
    cpu.targetPoint[1] = 0.0f;
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), kInputRight);
    EXPECT_EQ(requested, kStateRun);
    cpu.targetPoint[0] = 100.0f;
    // Set back to -1 so that the second request is seen on its own and not left over from the
    // first.
    requested = -1;
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), kInputLeft);
    EXPECT_EQ(requested, kStateRun);
}

// Without 0x20, the jump goes towards the point, 1 adds up and 2 adds down, with up winning when
// both are set. With 0x20 the word is always jump and up, without a direction, and 2 has no
// effect.
TEST_F(RaceCPUTest, JumpCommandsSetTheirBits)
{
    const struct {
        uint16_t command;
        uint32_t word;
    } cases[] = {
        {0, kInputJump | kInputRight},
        {1, kInputJump | kInputUp | kInputRight},
        {2, kInputJump | kInputDown | kInputRight},
        {3, kInputJump | kInputUp | kInputRight},
        {0x20, kInputJump | kInputUp},
        {0x22, kInputJump | kInputUp},
    };
    for (const auto& c : cases) {
        RouteFileWriter w;
        w.Jump({0, 0, 0, 100, 200}, 5, 100, c.command);
        Use(w);
        Stand(50, 0, 100);
        S(0).state = kStateRun;
        ASSERT_TRUE(cpu.Update(Own(), records));
        cpu.targetPoint[0] = 300.0f;
        int32_t requested = -1;
        EXPECT_EQ(cpu.Jump(&requested, Own(), records), c.word) << c.command;
    }
    // A rating above the record's limit: no command.
    Own().param.ratings[kRatingJump] = 6;
    int32_t requested = -1;
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), 0u);
}

// Up to frame 28 the jump is held with a lean towards the point. From frame 29 a value zone lets
// go of the button and its value sets the direction: value 0 gives right although the point at x
// 20 lies to the left.
TEST_F(RaceCPUTest, LateInAJumpAValueZoneReleasesIt)
{
    RouteFileWriter w;
    w.ValueZone({0, 1000, 0, 100, 200}, 0);
    w.ValueZone({100, 1000, 0, 200, 200}, 3);
    Use(w);
    cpu.targetPoint[0] = 20.0f;
    int32_t requested = -1;
    for (int32_t state : {kStateJumpStart, kStateJump, kStateRunJump}) {
        S(0).state = state;
        Stand(50, -80, 100);
        S(0).stateFrame = 28;
        EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump | kInputLeft);
        S(0).stateFrame = 29;
        EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputRight);
        Stand(150, -80, 100);
        EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputLeft);
        // Outside both zones the jump is still held at frame 29, so a late frame alone does not
        // release it.
        Stand(250, -80, 100);
        EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump | kInputLeft);
        // z 300 is beyond the zones' depth of 200, and x equals that of the point, so there is no
        // lean either.
        Stand(20, -80, 300);
        EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump);
    }
}

TEST_F(RaceCPUTest, TheNearestRunnerAheadOfAnotherCharacter)
{
    // This body is not one of the records, so the search can pass over the own character only by
    // the id it is given.
    CharaStatus self;
    self.x = 100.0f;
    self.facing = 1;
    S(1).x = 150.0f;
    S(2).x = 130.0f;
    S(3).x = 130.0f;
    EXPECT_EQ(RaceCPUClass::NearestAhead(self, 10, records), 2);  // a tie keeps the lower index
    records[2].param.charaId = 10;                                 // the own character is passed over
    EXPECT_EQ(RaceCPUClass::NearestAhead(self, 10, records), 3);
    S(3).x = 100.0f;  // level is not ahead
    S(1).x = 99.0f;
    EXPECT_EQ(RaceCPUClass::NearestAhead(self, 10, records), -1);
    // Turning round reverses what ahead means: body 1 at 99 is now one unit ahead. Record 0 also
    // lies that way but carries the own id.
    self.facing = 0;
    EXPECT_EQ(RaceCPUClass::NearestAhead(self, 10, records), 1);  // the nearest leftwards
}

// Reach, depth and height are checked first, and a draw is made only for a rival within them; a
// draw of 0 then strikes. The near strike is A, the far one B. A negative dz is farther back and a
// negative dy is higher.
TEST_F(RaceCPUTest, RunningAttacksTheRunnerAhead)
{
    RouteFileWriter w;
    w.NoAttackZone({1000, 1000, 0, 1100, 200});
    Use(w);
    Stand(100, 0, 100);
    S(0).state = kStateRun;
    const struct {
        float dx, dz, dy;
        int draw;  // -1: no draw
        uint32_t word;
    } cases[] = {
        {30, -10, 0, 0, kInputA},             // near: in front [-2, 68) and 9 to 27 farther
        {30, -9, 0, 0, kInputA},
        {30, -8, 0, -1, 0},                   // neither flag
        {30, -27, 0, 0, kInputA | kInputUp},  // outside [-14, 13]: a depth bit
        {30, -28, 0, -1, 0},
        {50, 0, 0, 0, kInputB},               // far only: [40, 80)
        {79, 14, 0, 0, kInputB | kInputDown},
        {80, 0, 0, -1, 0},
        {50, 0, 0, 1, 0},                     // one in eight
        {50, 36, 0, -1, 0},                   // depth band [-36, 35]
        {50, 35, 0, 0, kInputB | kInputDown},
        {50, -36, 0, 0, kInputB | kInputUp},
        {50, 0, -56, 0, kInputB},             // height: up to 56 above the feet
        {50, 0, -57, -1, 0},
        {50, 0, 1, -1, 0},
    };
    for (const auto& c : cases) {
        S(1).x = 100.0f + c.dx;
        S(1).z = 100.0f + c.dz;
        S(1).y = c.dy;
        GameRandom::ClearScript();
        // Rows with -1 get no script. The draw count of 0 then proves that the rival was ruled out
        // before the generator was asked.
        if (c.draw >= 0) GameRandom::Script({c.draw});
        StartCounting();
        int32_t requested = -1;
        EXPECT_EQ(cpu.Attack(&requested, Own(), records), c.word) << c.dx << ", " << c.dz << ", " << c.dy;
        EXPECT_EQ(Draws(), c.draw >= 0 ? 1u : 0u) << c.dx << ", " << c.dz << ", " << c.dy;
    }
    // Not running, in a no-attack zone, or with a weapon: nothing.
    S(1).x = 150.0f;
    S(1).z = 100.0f;
    S(1).y = 0.0f;
    int32_t requested = -1;
    S(0).state = kStateWalk;
    EXPECT_EQ(cpu.Attack(&requested, Own(), records), 0u);
    S(0).state = kStateRun;
    Stand(1050, 0, 100);
    // Keeps the rival 50 ahead, the distance that allowed the far strike above, so the zone and
    // not the reach is what differs.
    S(1).x = 1100.0f;
    EXPECT_EQ(cpu.Attack(&requested, Own(), records), 0u);
}

// The first draw decides whether the weapon is used at all, the second between throw (0) and swing
// (1). Depth is checked before any draw, but the swing's reach only after both, so the rows at 19
// and 136 cost two draws and give nothing.
TEST_F(RaceCPUTest, AWeaponIsSwungOrThrownAtTheRunnerAhead)
{
    RouteFileWriter w;
    Use(w);
    auto* sword = new WSwordClass;
    sword->heldBox = {-60, -45, -20, -30};
    Own().HoldArms(sword);
    Stand(100, 0, 100);
    S(0).state = kStateRun;
    S(1).z = 100.0f;
    const struct {
        float dx, dz;
        std::vector<int> draws;
        uint32_t word;
    } cases[] = {
        {20, 0, {0, 1}, kInputA},               // reach 20 .. 136
        {135, 0, {0, 1}, kInputA},
        {136, 0, {0, 1}, 0},
        {19, 0, {0, 1}, 0},
        {50, 0, {1}, 0},
        {200, 20, {0, 0}, kInputB | kInputDown},  // the throw, whatever the reach
        {50, -27, {0, 1}, kInputA | kInputUp},
        {50, -28, {}, 0},
        {50, 27, {}, 0},
    };
    for (const auto& c : cases) {
        S(1).x = 100.0f + c.dx;
        S(1).z = 100.0f + c.dz;
        GameRandom::ClearScript();
        // An empty list leaves the generator unscripted, for the rows in which the depth already
        // rules the rival out.
        if (c.draws.size() == 1) GameRandom::Script({c.draws[0]});
        if (c.draws.size() == 2) GameRandom::Script({c.draws[0], c.draws[1]});
        StartCounting();
        int32_t requested = -1;
        EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), c.word) << c.dx << ", " << c.dz;
        EXPECT_EQ(Draws(), c.draws.size()) << c.dx << ", " << c.dz;
    }
}

TEST_F(RaceCPUTest, StruggleMashesTowardsThePoint)
{
    Use(RouteFileWriter{});
    S(0).state = kStateDown;
    S(0).x = 100.0f;
    cpu.targetPoint[0] = 200.0f;
    // With no button in this entry a press is possible and costs a draw besides the one for up or
    // down. With kInputB there, as below, the button is left out and a single draw remains. Left
    // or right comes from the point without a draw.
    Own().inputHistory[1] = 0;
    GameRandom::Script({0, 2});
    StartCounting();
    int32_t requested = -1;
    EXPECT_EQ(cpu.Struggle(&requested, Own(), records), kInputB | kInputDown | kInputRight);
    EXPECT_EQ(Draws(), 2u);
    Own().inputHistory[1] = kInputB;
    cpu.targetPoint[0] = 50.0f;
    GameRandom::Script({1});
    StartCounting();
    EXPECT_EQ(cpu.Struggle(&requested, Own(), records), kInputUp | kInputLeft);
    EXPECT_EQ(Draws(), 1u);
    // A carried body does not struggle, although the point and the history are unchanged.
    S(0).state = kStateCarried;
    EXPECT_EQ(cpu.Struggle(&requested, Own(), records), 0u);
}

}  // namespace

namespace {

// No route is loaded, since the move depends on the own position and the point alone. The limits
// themselves give no input: a distance of 2.0 in x is ignored and 2.5 is not.
TEST(RaceCPUMove, DeadZonesOfTwoAcrossAndOnePointEightDeep)
{
    CharaData own;
    own.status.x = 100.0f;
    own.status.z = 50.0f;
    CharaData records[4];
    RaceCPUClass cpu;
    const struct {
        float dx, dz;
        uint32_t word;
    } cases[] = {
        {2.5f, 0, kInputRight}, {2.0f, 0, 0}, {-2.5f, 0, kInputLeft}, {-2.0f, 0, 0},
        {0, 1.9f, kInputDown},  {0, 1.8f, 0}, {0, -1.9f, kInputUp},   {0, -1.8f, 0},
        {3.0f, -3.0f, kInputRight | kInputUp},
    };
    for (const auto& c : cases) {
        cpu.targetPoint[0] = 100.0f + c.dx;
        // Floats matter at the limit: 50 + 1.8 is stored as about 51.799999, so the difference
        // comes out just under 1.8 and stays in the dead zone.
        cpu.targetPoint[2] = 50.0f + c.dz;
        int32_t requested = -1;
        EXPECT_EQ(cpu.MoveToTarget(&requested, own, records), c.word) << c.dx << ", " << c.dz;
    }
}

}  // namespace
