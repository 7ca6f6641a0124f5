// Character 14 on a flat floor: the roll from the air attack and from a running attack (and the
// ordinary attack otherwise), its steering, the attacks three frames in four, the falling attack on
// bodies lying down, the sparks, the bounce off a body hit with fresh ids, the wall and the landing.
#include <gtest/gtest.h>

#include <cmath>

#include "MoveSetFixture.h"
#include "moves/WissAction.h"

namespace {

// Drives body 0 through the roll, state 58, and reads the result after each pass from its scratch
// words, attack records, sparks and draw transform. Words 0 and 1 hold the ids of the roll's two
// attack records, and words 10, 11 and 12 its speeds in x, y and depth; y grows downwards, so a
// negative word 11 means rising. The roll starts from the speeds and the state it finds, so a test
// sets these up before Enter. Enter already runs frame 0, and each Step after it adds one frame.
constexpr uint16_t kDown = 2, kLeft = 4, kRight = 8;

class WissTest : public MoveSetFixture {
protected:
    void SetUp() override
    {
        Start(CharaName::Wiss, CharaName::Tavra);
        Place(1, 700.0f, kFloor, kZ, 0);  // out of the way unless a test brings it in
    }
    // Body 0 in the air, rising, then the air attack.
    void Roll(float vx = 1.0f, float vy = -4.0f)
    {
        // The speeds have to stand in words 10 to 12 before Enter, because the roll takes over the
        // air speed it finds there.
        Place(0, kX0, kFloor - 60.0f, kZ, 1);
        A(0)->SetScratchFloat(10, vx);
        A(0)->SetScratchFloat(11, vy);
        A(0)->SetScratchFloat(12, 0.0f);
        Enter(0, kStateAirAttackA);
    }
    // Asks the move set itself for the power, so the damage expected below follows the body's
    // rating instead of a fixed number.
    float Power() { return static_cast<float>(A(0)->GetAttackPower(R(0).param.ratings[0], S(0), 0, 0)); }
};

TEST_F(WissTest, TheAirAttackIsTheRollWithTwoFreshIds)
{
    ASSERT_NE(As<WissAction>(0), nullptr);
    Roll();
    EXPECT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(S(0).airborne, 1);
    EXPECT_EQ(S(0).attacking, 1);
    EXPECT_EQ(S(0).stateFrame, 0);  // the first frame runs without the frame tick
    EXPECT_EQ(A(0)->noJump, 1);
    // The ids must differ, or AttacksWithId could not tell the main record from the low one.
    EXPECT_NE(Word(0, 0), Word(0, 1));
    EXPECT_NE(Word(0, 0), 0);
    EXPECT_FLOAT_EQ(WordF(0, 10), 1.0f);  // the air speed is carried over
    Step();
    EXPECT_EQ(S(0).stateFrame, 1);
}

TEST_F(WissTest, AGroundAttackBecomesTheRollOnlyOutOfARun)
{
    struct Case {
        int from;
        bool rolls;
    };
    for (Case c : {Case{kStateRun, true}, Case{kStateStand, false}, Case{kStateWalk, false}, Case{kStateRunStop, false}}) {
        SCOPED_TRACE(c.from);
        Start(CharaName::Wiss, CharaName::Tavra);
        Place(1, 700.0f, kFloor, kZ, 0);
        // The state is set before Enter because the attack command looks at where it comes from; a
        // run that is already stopping no longer counts as a run.
        S(0).state = c.from;
        A(0)->SetScratchFloat(10, 3.5f);
        A(0)->SetScratchFloat(12, 0.5f);
        // The held key has to be in the history before Enter, since the roll's first frame already
        // steers by it.
        PrimeHistory(0, {kDown});
        Enter(0, kStateAttackA);
        EXPECT_EQ(S(0).state, c.rolls ? 58 : kStateAttackA);
        if (!c.rolls) continue;
        EXPECT_EQ(S(0).airborne, 1);
        EXPECT_FLOAT_EQ(WordF(0, 10), 2.7f);   // the run's speed, steered into the limit
        EXPECT_FLOAT_EQ(WordF(0, 12), 1.0f);   // down held: towards the viewer
        EXPECT_LT(WordF(0, 11), -3.0f);        // jumping up from -8.2
        EXPECT_LT(S(0).y, kFloor - 3.0f);
    }
}

TEST_F(WissTest, SteeringNeverPassesTheTopSpeed)
{
    Roll(0.0f, -6.0f);
    float last = WordF(0, 10);
    // Twelve passes are enough to reach the limit: eight steps of 0.31 give -2.48, and the ninth
    // would give -2.79 but is held at -2.7.
    for (int k = 0; k < 12 && S(0).state == 58; ++k) {
        Step(kLeft);
        EXPECT_GE(WordF(0, 10), -2.7f);
        // The full step of 0.31 is checked only short of the limit, as the step that reaches it is
        // cut short.
        if (WordF(0, 10) > -2.7f) {
            EXPECT_FLOAT_EQ(WordF(0, 10), last - 0.31f);
        }
        last = WordF(0, 10);
    }
    EXPECT_FLOAT_EQ(WordF(0, 10), -2.7f);
}

TEST_F(WissTest, ItAttacksThreeFramesInFourAndAlsoLowWhileFalling)
{
    Roll(0.0f, -9.0f);
    // Read once for the whole flight: the ids change when the roll hits a body, and body 1 stands
    // far off here.
    const uint16_t idA = static_cast<uint16_t>(Word(0, 0)), idB = static_cast<uint16_t>(Word(0, 1));
    // Counts the passes with a low record, so that a roll that never fell could not pass the test
    // unnoticed.
    int lowSeen = 0;
    for (int f = 1; f <= 80 && S(0).state == 58; ++f) {
        Step();
        // The pass that ends the roll is left out, since the records below are expected only while
        // state 58 lasts.
        if (S(0).state != 58) break;
        const auto a = AttacksWithId(idA);
        const auto b = AttacksWithId(idB);
        SCOPED_TRACE(f);
        // f runs level with stateFrame, so frames 4, 8, 12 and so on are the ones without either
        // record.
        if (f % 4 == 0) {
            EXPECT_TRUE(a.empty());
            EXPECT_TRUE(b.empty());
            continue;
        }
        ASSERT_EQ(a.size(), 1u);
        EXPECT_FLOAT_EQ(a[0].damage, Power() * 1.9f);
        EXPECT_FLOAT_EQ(a[0].x1, S(0).x - 15.0f);
        EXPECT_FLOAT_EQ(a[0].x2, S(0).x + 15.0f);
        EXPECT_FLOAT_EQ(a[0].y1, S(0).y - 47.0f);
        EXPECT_FLOAT_EQ(a[0].y2, S(0).y - 11.0f);
        EXPECT_FLOAT_EQ(a[0].z1, S(0).z - 18.0f);
        EXPECT_EQ(a[0].launch, 1);
        EXPECT_EQ(a[0].effectKind, 1);
        EXPECT_FLOAT_EQ(a[0].knockBackX, 2.7f);
        EXPECT_FLOAT_EQ(a[0].knockBackY, -1.8f);
        // A better rating number shortens nothing else here but the stun: rating 0 gives 8, rating
        // 3 gives 5.
        EXPECT_FLOAT_EQ(a[0].stun, 8.0f - static_cast<float>(R(0).param.ratings[0]));
        EXPECT_EQ(a[0].burstPoints, 4);
        // The low record joins the main one only while word 11 points down. It deals a quarter of
        // the damage, 1.9 x 0.25 = 0.475 of the power, reaches 5 below the feet and does not push
        // sideways.
        if (WordF(0, 11) > 0.0f) {
            ASSERT_EQ(b.size(), 1u);
            ++lowSeen;
            EXPECT_FLOAT_EQ(b[0].damage, a[0].damage * 0.25f);
            EXPECT_EQ(b[0].hitRule, 7u);
            EXPECT_FLOAT_EQ(b[0].y2, S(0).y + 5.0f);
            EXPECT_FLOAT_EQ(b[0].knockBackX, 0.0f);
        } else {
            EXPECT_TRUE(b.empty());
        }
    }
    EXPECT_GT(lowSeen, 0);  // it fell for a while before landing
}

TEST_F(WissTest, SevenSparksFlyOutEveryEighthFrame)
{
    Roll(1.5f, -6.0f);
    std::vector<int> sparkFrames;
    for (int f = 1; f <= 17 && S(0).state == 58; ++f) {
        // Emptied before each pass, so the count of seven is that of a single frame.
        world.added.clear();
        Step();
        if (world.added.empty()) continue;
        sparkFrames.push_back(f);
        ASSERT_EQ(world.added.size(), 7u);
        const CharaEffectSpec& e = world.added[0];
        EXPECT_EQ(e.life, 24);
        EXPECT_EQ(e.fadeStart, 8);
        EXPECT_FLOAT_EQ(e.x, S(0).x);
        EXPECT_FLOAT_EQ(e.y, S(0).y - 59.0f);
        EXPECT_FLOAT_EQ(e.z, S(0).z + 16.0f);
        EXPECT_EQ(e.transformOrder, 1u);
        EXPECT_FLOAT_EQ(e.pivotX, 16.0f);
        // The angle of flight, counted from straight down because x goes in as the sine part and y
        // as the cosine part. Spark 0 follows the flight, sparks 1 to 3 turn 30, 60 and 90 degrees
        // one way and 4 to 6 the same the other way, a half circle in all. For a fall straight
        // down spark 2 gets vx 1.8 x sin 60 = 1.56 and vy 0.9.
        const float t0 = std::atan2(WordF(0, 10), WordF(0, 11)) * 57.295826f;
        for (int i = 0; i < 7; ++i) {
            float t = i == 0 ? t0 : (i <= 3 ? t0 + 30.0f * static_cast<float>(i) : t0 - 30.0f * static_cast<float>(i - 3));
            t *= 0.017453279f;
            EXPECT_NEAR(world.added[static_cast<size_t>(i)].vx, std::sin(t) * 1.8f, 1e-4f) << i;
            EXPECT_NEAR(world.added[static_cast<size_t>(i)].vy, std::cos(t) * 1.8f, 1e-4f) << i;
            // The picture's own angle is counted from straight up instead, hence the minus before
            // the cosine.
            EXPECT_NEAR(world.added[static_cast<size_t>(i)].angle, std::atan2(std::sin(t) * 1.8f, -std::cos(t) * 1.8f), 1e-4f)
                << i;
        }
    }
    EXPECT_EQ(sparkFrames, (std::vector<int>{1, 9, 17}));
}

TEST_F(WissTest, ItSpinsFromFrame4)
{
    Roll(1.0f, -8.0f);
    Steps(3);
    EXPECT_EQ(R(0).transform, nullptr);
    Step();
    ASSERT_NE(R(0).transform, nullptr);
    EXPECT_EQ(R(0).transform->pivotFlags, 3u);
    // 0.43633196 is 25 degrees in radians.
    EXPECT_FLOAT_EQ(R(0).transform->angle, 0.43633196f);
}

TEST_F(WissTest, FacingLeftItSpinsTheOtherWay)
{
    Roll(-1.0f, -8.0f);
    // Speed and facing both point left before frame 4, the first with a transform; the turn is the
    // same 25 degrees with its sign reversed.
    S(0).facing = 0;
    Steps(4);
    ASSERT_NE(R(0).transform, nullptr);
    EXPECT_FLOAT_EQ(R(0).transform->angle, -0.43633196f);
}

TEST_F(WissTest, OutOfARunUpOrDownSetsTheDepthSpeedElseTheRunsIsKept)
{
    struct Case {
        uint16_t held;
        float vz;
    };
    // With no key held the run's own 0.5 lives on, whereas a bounce in the same case sets the
    // depth speed to 0.
    for (Case c : {Case{kInputUp, -1.0f}, Case{kDown, 1.0f}, Case{0, 0.5f}}) {
        Start(CharaName::Wiss, CharaName::Tavra);
        Place(1, 700.0f, kFloor, kZ, 0);
        S(0).state = kStateRun;
        A(0)->SetScratchFloat(10, 2.0f);
        A(0)->SetScratchFloat(12, 0.5f);
        PrimeHistory(0, {c.held});
        Enter(0, kStateAttackA);
        ASSERT_EQ(S(0).state, 58);
        EXPECT_FLOAT_EQ(WordF(0, 12), c.vz) << c.held;
    }
}

TEST_F(WissTest, ABounceWithoutUpOrDownStopsTheDepthDrift)
{
    Place(1, kX0 + 20.0f, kFloor - 40.0f, kZ, 0);
    // In the air and close beside the roll's path, body 1 is met within the ten passes allowed
    // below.
    S(1).airborne = 1;
    Roll(0.5f, -2.0f);
    // Written after the entry so that there is a drift left for the bounce to stop.
    A(0)->SetScratchFloat(12, 0.5f);
    const int32_t a0 = Word(0, 0);
    bool bounced = false;
    for (int k = 0; k < 10 && !bounced; ++k) {
        Step();
        if (Word(0, 0) != a0) bounced = true;
    }
    ASSERT_TRUE(bounced);
    // The loop ends on the very pass that changes the ids, so the bounce speed is read before
    // another pass can alter it.
    EXPECT_FLOAT_EQ(WordF(0, 11), -5.0f);
    EXPECT_FLOAT_EQ(WordF(0, 12), 0.0f);
}

TEST_F(WissTest, AHitBouncesItUpWithFreshIds)
{
    Place(1, kX0 + 20.0f, kFloor - 40.0f, kZ, 0);
    S(1).airborne = 1;
    Roll(0.5f, -2.0f);
    const int32_t a0 = Word(0, 0), b0 = Word(0, 1);
    bool bounced = false;
    for (int k = 0; k < 10 && !bounced; ++k) {
        // Down is held on every pass, so it is also held on the one that bounces, where it sets
        // the depth speed to 1.0.
        Step(kDown);
        if (Word(0, 0) != a0) bounced = true;
    }
    ASSERT_TRUE(bounced);
    EXPECT_NE(Word(0, 1), b0);
    EXPECT_FLOAT_EQ(WordF(0, 11), -5.0f);
    EXPECT_FLOAT_EQ(WordF(0, 12), 1.0f);
}

TEST_F(WissTest, AWallTurnsItBackAtThreeQuartersAndTheFloorEndsIt)
{
    Place(0, kWallRight - 12.0f, kFloor - 60.0f, kZ, 1);
    A(0)->SetScratchFloat(10, 2.0f);
    A(0)->SetScratchFloat(11, -3.0f);
    Enter(0, kStateAirAttackA);
    // No Step lies between: the wall is met on the entry frame itself, and 2.0 comes back as -2.0
    // x 0.75 = -1.5.
    EXPECT_FLOAT_EQ(WordF(0, 10), -1.5f);
    ASSERT_TRUE(StepUntil(0, kStateLanding, 100));
    // The landing has to drop the transform, or the body would stay drawn at the roll's last
    // angle.
    EXPECT_EQ(R(0).transform, nullptr);
    EXPECT_FLOAT_EQ(S(0).y, kFloor);
}

}  // namespace
