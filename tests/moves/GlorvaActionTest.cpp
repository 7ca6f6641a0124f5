// Character 4: the sliding strike, the slam with its plunge, shock wave, rings and settling, and
// the stud drop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "moves/GlorvaAction.h"
#include "moves/MoveSetFixture.h"

namespace {

constexpr uint16_t kA = kInputA, kRight = kInputRight, kJump = kInputJump;

// Glorva is body 0 and Brame body 1. Power() works from the body's current rating and status, so
// call it on the frame under test; the damages expected below are factors of it.
class GlorvaTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Glorva, CharaName::Brame); }
    GlorvaAction* G() { return As<GlorvaAction>(0); }
    float Power() { return static_cast<float>(G()->GetAttackPower(R(0).param.ratings[kRatingAttack], S(0), 0, 0)); }
    // The slam measures heights from y = 0: a floor there, body 0 in a jump `height` above it.
    void Airborne(float height, int jumpState)
    {
        // Up is negative y: a height of 100 puts the body at y = -100.
        world.Load({{0.0f, 0.0f, 852.0f, 0.0f, 400.0f}}, {});
        Place(0, kX0, -height, kZ, 1);
        Place(1, 700.0f, 0.0f, kZ, 0);
        Enter(0, jumpState);
    }
};

TEST_F(GlorvaTest, SettleStepsStartAtZero) { EXPECT_EQ(G()->settleSteps, 0); }

TEST_F(GlorvaTest, AnAOutOfARunIsTheSlidingStrike)
{
    Place(1, 800.0f, kFloor, 50.0f, 0);
    Enter(0, kStateRun);
    Step(kRight);
    // The word before held the direction alone, so A arrives here as a new press while the body
    // runs.
    Step(kRight | kA);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 44);
    const float s = G()->GetRunSpeed(R(0), R(0).param.ratings[kRatingRun], S(0), 0);
    for (int f = 1; f <= 35; ++f) {
        const float x0 = S(0).x;
        Step();
        if (f == 35) {
            EXPECT_EQ(S(0).state, kStateStand);
            break;
        }
        // The slowing is a straight line: frame 16 moves 0.95 of s, frame 25 half of it and frame
        // 34 the last 0.05. Frame 35 is already the standing state, so the loop leaves before this
        // check.
        const float vx = f >= 16 ? s * static_cast<float>(35 - f) * 0.05f : s;
        EXPECT_NEAR(S(0).x - x0, vx, 1e-4) << f;
        ASSERT_EQ(attacks.size(), f >= 4 && f <= 12 ? 1u : 0u) << f;
        if (attacks.empty()) continue;
        EXPECT_FLOAT_EQ(attacks[0].damage, Power() * 3.0f);
        EXPECT_FLOAT_EQ(attacks[0].x1, S(0).x - 5.0f);
        EXPECT_FLOAT_EQ(attacks[0].x2, S(0).x + 45.0f);
        EXPECT_FLOAT_EQ(attacks[0].y1, kFloor - 35.0f);
        EXPECT_FLOAT_EQ(attacks[0].knockBackX, 3.0f);
        EXPECT_FLOAT_EQ(attacks[0].knockBackY, -3.5f);
        EXPECT_FLOAT_EQ(attacks[0].y2, kFloor - 15.0f);
        EXPECT_FLOAT_EQ(attacks[0].stun, 8.0f - static_cast<float>(R(0).param.ratings[kRatingAttack]));
        EXPECT_EQ(attacks[0].launch, 1);
        EXPECT_EQ(attacks[0].flyingKind, 3u);
        EXPECT_EQ(attacks[0].effectKind, 0u);
    }
}

TEST_F(GlorvaTest, FromTheRunStopAIsTheBaseAttack)
{
    Place(1, 800.0f, kFloor, 50.0f, 0);
    Enter(0, kStateRunStop);
    Step(kA);
    EXPECT_NE(S(0).state, 58);
}

// The slam is compared with a model kept in vy and y: a rise that loses a tenth of its speed a
// frame, a hang from frame 10 and a plunge from frame 26. The model must advance once per Step(),
// or the later heights no longer match.
TEST_F(GlorvaTest, TheSlamRisesHangsAndPlungesOntoTheFloor)
{
    Airborne(100.0f, kStateJump);
    Step();
    const float start = S(0).y;
    Step(kA);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_FLOAT_EQ(WordF(0, 11), start);
    const float y0 = start - 6.0f * 0.9f;  // the entry frame already moved
    EXPECT_NEAR(S(0).y, y0, 1e-3);
    float vy = -6.0f * 0.9f;
    float y = y0;
    const float k = 1.5f * 1.2f;
    for (int f = 1; f <= 25; ++f) {
        Step();
        // The speed goes from -5.4 on entry to -4.86 on frame 1 and keeps shrinking to frame 9,
        // then is cut to zero. The whole rise, entry frame included, is about 35.2.
        vy = f < 10 ? vy * 0.9f : 0.0f;
        y += vy;
        EXPECT_NEAR(S(0).y, y, 1e-3) << f;
        EXPECT_EQ(attacks.size(), f >= 24 ? 1u : 0u) << f;
    }
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_FLOAT_EQ(attacks[0].damage, Power() * k);
    // The first plunge frame is checked where the body would still be more than 20 above the floor
    // after falling 12. Any nearer and the landing test could fire on this frame, so the height
    // would not be a plain sum.
    if (y + 12.0f + 20.0f < 0.0f) {
        Step();  // frame 26: the plunge, 12 a frame
        EXPECT_NEAR(S(0).y, y + 12.0f, 1e-3);
        y += 12.0f;
    }
    EXPECT_EQ(attacks[0].pushFromCentre, 1);
    EXPECT_FLOAT_EQ(attacks[0].knockBackY, 12.0f);
    EXPECT_FLOAT_EQ(attacks[0].x2 - attacks[0].x1, 40.0f);
    EXPECT_FLOAT_EQ(attacks[0].y1 - S(0).y, -10.0f);
    EXPECT_FLOAT_EQ(attacks[0].y2 - S(0).y, 10.0f);
    // The plunge falls 12 a frame; the landing test reaches 20 further.
    int impact = 0;
    // Word 2 turns to 1 on the impact. Twenty frames at 12 cover 240 units, well beyond the
    // starting 100 plus the rise, so running out of frames means that no impact came.
    for (int k2 = 0; k2 < 20 && impact == 0; ++k2) {
        Step();
        if (Word(0, 2) == 1) impact = 1;
    }
    ASSERT_EQ(impact, 1);
    // The impact restarts the frame counter, so the frames of the shock wave and of the settling
    // count from here and not from the press of A.
    EXPECT_EQ(S(0).stateFrame, 0);
    EXPECT_EQ(S(0).motionTimer, 100);
    EXPECT_TRUE(attacks.empty()) << "no plunge hit on the impact frame";
    EXPECT_LE(S(0).y, 0.0f);
    // The landing test reaches ahead of the body, which can therefore stop up to 20 above the
    // floor; the settling steps close that gap.
    EXPECT_GE(S(0).y, -20.0f);
}

TEST_F(GlorvaTest, TheShockWaveGrowsWithTheHeight)
{
    struct Case {
        float height;
        float b;
    };
    for (Case c : {Case{100.0f, 1.0f}, Case{35.0f, 0.5f}, Case{10.0f, 0.0f}}) {
        Start(CharaName::Glorva, CharaName::Brame);
        Airborne(c.height, kStateJump);
        // Set again after the jump state is entered, so that the slam starts at exactly c.height
        // and the formulas below can use h directly.
        S(0).y = -c.height;  // the slam starts from this height
        Step(kA);
        const float h = c.height;
        // This term is not clamped: it adds 12.5 at a height of 100, but takes away 3.75 at 35 and
        // 10 at 10.
        const float d = (h - 50.0f) * 0.25f;
        ASSERT_TRUE(StepUntil(0, kStateAirAttackA, 1));
        for (int k = 0; k < 60 && Word(0, 2) == 0; ++k) Step();
        ASSERT_EQ(Word(0, 2), 1) << h;
        world.added.clear();
        Step();  // frame 1: a ring
        ASSERT_EQ(world.added.size(), 1u);
        // Height counts from 20 up, without a cap: 100 gives 80 / 30 = 2.667 and a horizontal step
        // of 0.6, 35 gives 0.5, and 10 is held at 0, leaving the base 0.12. In these rows b equals
        // this value limited to 1.
        const float s = std::max(0.0f, h - 20.0f) / 30.0f;
        EXPECT_FLOAT_EQ(world.added[0].scaleStepX, 0.18f * s + 0.12f);
        EXPECT_FLOAT_EQ(world.added[0].scaleStepY, 0.038f * s + 0.024f);
        EXPECT_FLOAT_EQ(world.added[0].y, 0.0f);
        EXPECT_EQ(world.added[0].latePass, 1);
        Step();  // frame 2: the eight records
        ASSERT_EQ(attacks.size(), 8u) << h;
        const float x = S(0).x, z = S(0).z;
        for (const AttackSnap& a : attacks) EXPECT_EQ(a.id, attacks[0].id);
        EXPECT_FLOAT_EQ(attacks[0].damage, 3.0f + 4.0f * c.b);
        EXPECT_FLOAT_EQ(attacks[4].damage, 15.0f + 20.0f * c.b);
        EXPECT_FLOAT_EQ(attacks[1].damage, 3.0f);
        // At h = 100 record 0 reaches 30 + 220 = 250 to the right and record 4 reaches 268; at h =
        // 10 they reach 52 and 70. In depth, record 3 goes from 72.5 down to 10.4.
        EXPECT_NEAR(attacks[0].x2 - x, 30.0f + 2.2f * h, 1e-3);
        EXPECT_NEAR(attacks[4].x2 - x, 48.0f + 2.2f * h, 1e-3);
        EXPECT_NEAR(attacks[3].z2 - z, 16.0f + 0.44f * h + d, 1e-3);
        EXPECT_NEAR(attacks[7].z2 - z, 20.0f + 0.44f * h + d, 1e-3);
        EXPECT_NEAR(attacks[2].x1, x - (48.0f + 0.77f * h), 1e-3);
        EXPECT_EQ(attacks[0].hitRule, 7u);
        EXPECT_EQ(attacks[4].hitRule, 4u);
        EXPECT_EQ(attacks[0].flyingKind, 3u);
        EXPECT_EQ(attacks[4].flyingKind, 1u);
        // Record 0 throws upwards and record 5 downwards by the same amount, 5.5 at b = 0 and
        // 10.75 at b = 1. The bounce speeds of records 1 and 6 are half that size.
        EXPECT_FLOAT_EQ(attacks[0].knockBackY, -5.5f - 5.25f * c.b);
        EXPECT_FLOAT_EQ(attacks[5].knockBackY, 5.5f + 5.25f * c.b);
        EXPECT_FLOAT_EQ(attacks[1].bounceSpeed, 2.75f + 2.625f * c.b);
        EXPECT_FLOAT_EQ(attacks[6].bounceSpeed, -2.75f - 2.625f * c.b);
        EXPECT_FLOAT_EQ(attacks[0].stun, 6.0f);
        EXPECT_FLOAT_EQ(attacks[0].y1, S(0).y - 2.0f);
        EXPECT_FLOAT_EQ(attacks[0].y2, S(0).y + 7.0f);
        for (const AttackSnap& a : attacks) {
            EXPECT_EQ(a.effectKind, 1u);
            EXPECT_EQ(a.launch, 1);
            EXPECT_EQ(a.pushFromCentre, 1);
            EXPECT_FLOAT_EQ(a.knockBackX, 0.0f);
        }
        world.added.clear();
        Steps(3);  // frame 5
        // The list is not cleared before the next check, so the counts add up: one ring by frame
        // 5, two by frame 8.
        EXPECT_EQ(world.added.size(), 1u);
        Steps(3);  // frame 8
        EXPECT_EQ(world.added.size(), 2u);
        ASSERT_TRUE(StepUntil(0, kStateStand, 30));
    }
}

TEST_F(GlorvaTest, SettlingStepsComeDownFourteenEverySecondFrame)
{
    Airborne(100.0f, kStateJump);
    Step();
    Step(kA);
    for (int k = 0; k < 60 && Word(0, 2) == 0; ++k) Step();
    ASSERT_EQ(Word(0, 2), 1);
    const float y = S(0).y;
    Step();  // frame 1: odd
    EXPECT_FLOAT_EQ(S(0).y, y);
    EXPECT_EQ(G()->settleSteps, 0);
    Step();  // frame 2
    // A step that would reach or pass the floor stops on it and clears the airborne flag. From -18
    // the body goes to -4 and lands on the following step; from -10 it lands at once.
    if (y < -14.0f) {
        EXPECT_FLOAT_EQ(S(0).y, y + 14.0f);
        EXPECT_EQ(S(0).airborne, 1);
    } else {
        EXPECT_FLOAT_EQ(S(0).y, 0.0f);
        EXPECT_EQ(S(0).airborne, 0);
    }
    EXPECT_EQ(G()->settleSteps, 1);
    Steps(10);
    EXPECT_EQ(S(0).airborne, 0);
    EXPECT_FLOAT_EQ(S(0).y, 0.0f);
}

// The step count follows the height, -50 + 3 x 14 = -8, while the end of the slam follows the
// frames since the impact, however early the body has settled.
TEST_F(GlorvaTest, EachSettlingStepCountsAndTheSlamEndsAtFrame32)
{
    Airborne(100.0f, kStateJump);
    Step();
    Step(kA);
    for (int k = 0; k < 60 && Word(0, 2) == 0; ++k) Step();
    ASSERT_EQ(Word(0, 2), 1);
    // Held 50 above the floor after the impact: three steps of 14 on frames 2, 4 and 6.
    S(0).y = -50.0f;
    S(0).airborne = 1;
    Steps(6);
    EXPECT_EQ(G()->settleSteps, 3);
    EXPECT_FLOAT_EQ(S(0).y, -8.0f);
    Steps(25);  // frame 31
    EXPECT_EQ(S(0).state, kStateAirAttackA);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(GlorvaTest, ARunningJumpSlamHitsHarder)
{
    Airborne(100.0f, kStateRunJump);
    Step();
    Step(kA);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    Steps(24);
    ASSERT_EQ(attacks.size(), 1u);
    // The jump the slam came from sets the factor: 1.7 here against 1.5 from a standing jump, both
    // times 1.2, so 2.04 against 1.8 of the power.
    EXPECT_FLOAT_EQ(attacks[0].damage, Power() * 1.7f * 1.2f);
}

TEST_F(GlorvaTest, TheStudDropsStraightDownAndTheJumpStartsAgain)
{
    // release() takes the weapon out of its smart pointer. The same address is expected first in
    // the hand and, after frame w, in the weapon list.
    ArmsDataClass* stud = ArmsList::GetInstance()->Create(ArmsList::kStud, 0, 0).release();
    R(0).HoldArms(stud);
    Place(0, kX0, kFloor - 200.0f, kZ, 1);
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, kStateJump);
    // The check reads the frame counter before the frame's tick: at 9 it is too early.
    while (S(0).stateFrame < 9) Step();
    ASSERT_EQ(S(0).state, kStateJump);
    Step(kJump);
    EXPECT_EQ(S(0).stateFrame, 10);
    EXPECT_EQ(S(0).state, kStateJump);
    // A frame without the button separates the two presses, so the second counts as new and not as
    // the first one held on.
    Step();
    Step(kJump);  // frame 11 or more
    ASSERT_EQ(S(0).state, 59);
    EXPECT_EQ(S(0).motion, 47);
    const int w = G()->GetJumpFrames(R(0), R(0).param.ratings[kRatingJump], S(0), 0);
    const float y = S(0).y;
    for (int f = 1; f < w; ++f) {
        Step();
        EXPECT_EQ(S(0).state, 59);
        EXPECT_EQ(R(0).heldArms, stud);
    }
    Step();  // frame w: released, and a new jump
    EXPECT_EQ(S(0).state, kStateJump);
    EXPECT_EQ(R(0).heldArms, nullptr);
    ASSERT_EQ(Objects(), 1);
    EXPECT_EQ(Object(1), stud);
    EXPECT_EQ(stud->attacking, 1);
    EXPECT_EQ(stud->owner, 0);
    EXPECT_FLOAT_EQ(stud->damage,
                    G()->GetDamageRate(R(0).param.ratings[kRatingThrow], S(0), static_cast<float>(stud->power)) + 3.0f);
    // The tolerance is wide because a full Step() also runs the weapon list's update after the
    // release; TheStudLeavesTheHandFallingStraightDown checks the exact place.
    EXPECT_NEAR(stud->x, kX0 + 2.0f, 30.0f);
    (void)y;
}

TEST_F(GlorvaTest, TheSlidingStrikeDriftsInDepthAsUpOrDownWasHeld)
{
    struct Case {
        uint16_t held;
        int word;
        float dz;
    };
    for (Case c : {Case{kInputUp, 1, -1.0f}, Case{kInputDown, 2, 1.0f}, Case{0, 0, 0.0f}}) {
        Start(CharaName::Glorva, CharaName::Brame);
        Place(1, 800.0f, kFloor, 50.0f, 0);
        Enter(0, kStateRun);
        Step(kRight);
        Step(static_cast<uint16_t>(kRight | kA | c.held));
        ASSERT_EQ(S(0).state, 58);
        // The direction is noted once, on entry. The frames that follow get no input, so the drift
        // must come from this word.
        EXPECT_EQ(Word(0, 1), c.word);
        for (int f = 1; f <= 20; ++f) {
            const float z0 = S(0).z;
            Step();
            const float dz = f >= 16 ? c.dz * static_cast<float>(35 - f) * 0.05f : c.dz;
            EXPECT_NEAR(S(0).z - z0, dz, 1e-4) << c.held << " frame " << f;
        }
    }
}

// Body 0 with a stud in a jump 200 above the floor, at frame 10 of it: the next word decides.
class GlorvaStudTest : public GlorvaTest {
protected:
    ArmsDataClass* JumpWithStud()
    {
        ArmsDataClass* stud = ArmsList::GetInstance()->Create(ArmsList::kStud, 0, 0).release();
        R(0).HoldArms(stud);
        Place(0, kX0, kFloor - 200.0f, kZ, 1);
        Place(1, 700.0f, kFloor, kZ, 0);
        Enter(0, kStateJump);
        while (S(0).stateFrame < 10) Step();
        return stud;
    }
};

TEST_F(GlorvaStudTest, TheDropNotesTheDirectionsHeldForTheNewJump)
{
    struct Case {
        uint16_t held;
        int x, depth;
    };
    for (Case c : {Case{kInputLeft, -1, 0}, Case{kInputRight, 1, 0}, Case{kInputUp, 0, -1}, Case{kInputDown, 0, 1},
                   Case{0, 0, 0}}) {
        Start(CharaName::Glorva, CharaName::Brame);
        JumpWithStud();
        Step(static_cast<uint16_t>(kJump | c.held));
        ASSERT_EQ(S(0).state, 59) << c.held;
        // Both words are signed like their axes, -1 or 1, unlike the sliding strike, which notes
        // up and down as 1 and 2.
        EXPECT_EQ(Word(0, 1), c.x) << c.held;
        EXPECT_EQ(Word(0, 2), c.depth) << c.held;
    }
}

TEST_F(GlorvaStudTest, TheStudLeavesTheHandFallingStraightDown)
{
    ArmsDataClass* stud = JumpWithStud();
    Step(kJump);
    ASSERT_EQ(S(0).state, 59);
    const int w = G()->GetJumpFrames(R(0), R(0).param.ratings[kRatingJump], S(0), 0);
    while (S(0).stateFrame < w - 1) Step();
    const float x = S(0).x, y = S(0).y;
    // The release changes the status, its state among other things, so a copy from before it is
    // kept to work out the expected throw speed.
    const CharaStatus at = S(0);
    Enter(0, -1);  // frame w, the release, without the weapon list's own update after it
    ASSERT_EQ(R(0).heldArms, nullptr);
    EXPECT_FLOAT_EQ(stud->x, x + 2.0f);
    EXPECT_FLOAT_EQ(stud->y, y + 4.0f);
    EXPECT_FLOAT_EQ(stud->vx, 0.0f);
    EXPECT_FLOAT_EQ(stud->vz, 0.0f);
    EXPECT_FLOAT_EQ(stud->vy, 0.2f * G()->GetThrowSpeed(R(0).param.ratings[kRatingThrow], &at, stud->throwClass));
    EXPECT_NEAR(stud->transform.angle, 3.14159265f / 2.0f, 1e-6);  // 90 degrees
    EXPECT_EQ(stud->launchPending, 1);
    EXPECT_EQ(stud->moving, 1);
}

TEST_F(GlorvaStudTest, PoisonLengthensTheWindUpByTwoButNeverPastSeven)
{
    // Ratings from the body's own up to one whose wind-up is long enough to meet the cap.
    bool capped = false;
    for (int rating = R(0).param.ratings[kRatingJump]; rating <= 40 && !capped; rating += 4) {
        Start(CharaName::Glorva, CharaName::Brame);
        R(0).param.ratings[kRatingJump] = rating;
        JumpWithStud();
        G()->poisonTime = 500;
        Step(kJump);
        ASSERT_EQ(S(0).state, 59);
        const int w = G()->GetJumpFrames(R(0), rating, S(0), 0);
        // With w = 4 the stud leaves on frame 6, with w = 5 on frame 7, and with w = 6 still on
        // frame 7 instead of 8. That last kind of case sets capped and ends the loop.
        const int wind = std::min(w + 2, 7);
        capped = w + 2 > 7;
        while (S(0).state == 59 && S(0).stateFrame < wind - 1) Step();
        EXPECT_EQ(S(0).state, 59) << rating;
        EXPECT_NE(R(0).heldArms, nullptr) << rating;
        Step();  // frame `wind`: released
        EXPECT_EQ(R(0).heldArms, nullptr) << "rating " << rating << " wind-up " << wind;
        EXPECT_EQ(S(0).state, kStateJump);
    }
    EXPECT_TRUE(capped) << "no rating reached the cap of 7";
}

// Before the impact the step count makes no difference. Afterwards the drop does not shrink
// evenly: two steps leave 4, not the 2 that a flat 14 a step would give.
TEST(GlorvaKeystone, ItHangsFortyBelowUntilTheImpactThenSettlesWithTheSteps)
{
    EXPECT_FLOAT_EQ(GlorvaAction::KeystoneDrop(false, 0), 40.0f);
    EXPECT_FLOAT_EQ(GlorvaAction::KeystoneDrop(false, 2), 40.0f);
    const float afterImpact[5] = {30.0f, 16.0f, 4.0f, 0.0f, 0.0f};
    for (uint16_t steps = 0; steps < 5; ++steps)
        EXPECT_FLOAT_EQ(GlorvaAction::KeystoneDrop(true, steps), afterImpact[steps]) << steps;
}

// The product is cut, not rounded: 5 x 25.5 = 127.5 gives 127. The impact restarts the counter, so
// the flag has to decide before the frame does, or frame 0 after it would be transparent.
TEST(GlorvaKeystone, ItFadesInFromFrame10BeforeTheImpact)
{
    struct Case {
        bool impact;
        int frame, alpha;
    };
    // trunc((f - 10) x 25.5) while f < 20 before the impact, else opaque.
    for (Case c : {Case{false, 10, 0}, Case{false, 11, 25}, Case{false, 14, 102}, Case{false, 15, 127},
                   Case{false, 19, 229}, Case{false, 20, 255}, Case{false, 25, 255}, Case{true, 0, 255},
                   Case{true, 7, 255}})
        EXPECT_EQ(GlorvaAction::KeystoneAlpha(c.impact, c.frame), c.alpha) << c.impact << " " << c.frame;
}

}  // namespace
