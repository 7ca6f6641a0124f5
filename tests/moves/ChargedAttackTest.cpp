// The charged attack A that characters 1, 17, 24 and 27 share: a let-go too early is the plain punch on
// the fifth frame of the restarted count, with the character's box; the slide of a running start stops
// at a let-go from frame 10; the shared air attack A of a main body is the attack itself.
#include "MoveSetFixture.h"
#include "moves/ChargedAttackAction.h"
#include "CaseNames.h"

namespace {

struct PunchCase {
    int chara;
    int heldFrames;  // A held on frames 1..n, let go on frame n + 1
    float front;     // the ground punch's box starts this far ahead
};

class ChargedAttackTest : public MoveSetFixture, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(ChargedAttackTest, AnEarlyLetGoIsThePunchOnTheFifthFrameAfter)
{
    const PunchCase c = GetParam();
    Start(c.chara, CharaName::Brame);
    ASSERT_NE(dynamic_cast<ChargedAttackAction*>(A(0)), nullptr);
    PrimeHistory(0, {0, kInputA});
    Enter(0, kStateAttackA);
    EXPECT_EQ(S(0).state, 15);
    Steps(c.heldFrames, kInputA);
    Step(0);
    EXPECT_EQ(S(0).motion, 6);
    EXPECT_EQ(S(0).stateFrame, 0);
    Steps(4);
    EXPECT_TRUE(attacks.empty());
    Step();
    ASSERT_EQ(attacks.size(), 1u) << c.chara;
    EXPECT_FLOAT_EQ(attacks[0].x1, S(0).x + c.front) << c.chara;
    EXPECT_FLOAT_EQ(attacks[0].x2, S(0).x + 40.0f);
    EXPECT_FLOAT_EQ(attacks[0].y1, S(0).y - 48.0f);
    const float power = static_cast<float>(A(0)->GetAttackPower(R(0).param.ratings[0], S(0), 0, 0));
    EXPECT_FLOAT_EQ(attacks[0].damage, power);
    Steps(8);
    EXPECT_EQ(S(0).state, 15);
    Step();
    EXPECT_EQ(S(0).state, kStateStand) << c.chara;
}

INSTANTIATE_TEST_SUITE_P(Characters, ChargedAttackTest,
                         ::testing::Values(PunchCase{CharaName::Dolwen, 38, 15.0f},
                                           PunchCase{CharaName::Corlap, 38, 15.0f},
                                           PunchCase{CharaName::Lisrec, 23, 5.0f}),
                         [](const ::testing::TestParamInfo<PunchCase>& info) { return CharaCaseName(info.param.chara); });

class ChargedRunTest : public MoveSetFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ChargedRunTest, ARunningStartSlidesUntilALetGoFromFrameTen)
{
    Start(GetParam(), CharaName::Brame);
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, kStateRun);
    Steps(3, kInputRight);
    PrimeHistory(0, {kInputRight | kInputDown | kInputA});
    Enter(0, kStateAttackA);
    EXPECT_FLOAT_EQ(WordF(0, 10), 2.0f);
    EXPECT_FLOAT_EQ(WordF(0, 11), 1.0f);  // down held: towards the front
    const float z0 = S(0).z;
    EXPECT_EQ(A(0)->fromRun, 1);
    const float x0 = S(0).x;
    Steps(10, kInputA);  // frames 1..10
    EXPECT_FLOAT_EQ(S(0).x, x0 + 2.0f * 9);  // the slide runs while the frame is below 10
    EXPECT_FLOAT_EQ(S(0).z, z0 + 1.0f * 9);
    Step(0);
    EXPECT_FLOAT_EQ(WordF(0, 10), 0.0f);
    Steps(5);
    ASSERT_EQ(attacks.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Characters, ChargedRunTest,
                         ::testing::Values(CharaName::Dolwen, CharaName::Corlap, CharaName::Lisrec),
                         [](const ::testing::TestParamInfo<int>& info) { return CharaCaseName(info.param); });

}  // namespace
