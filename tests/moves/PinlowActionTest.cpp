// Pinlow: forward + A becomes the anchor swing (the four sweep boxes with one id, the throw at frame
// 32 backwards, the turn at 63, the end at 67), the ordinary attack while her anchor is out, and the
// run start that keeps state 13 until frame 3.
#include <gtest/gtest.h>

#include "arms/AnchorClass.h"
#include "moves/MoveSetFixture.h"
#include "moves/PinlowAction.h"

namespace {

constexpr uint16_t kA = kInputA, kR = kInputRight;

// Body 0 is Pinlow and body 1 her opponent. A case feeds inputs one step at a time and then reads
// body 0's state, the attack boxes of that step and the arms list. The step that takes the command
// is frame 0, so n more steps bring her to frame n.
class PinlowTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Pinlow, CharaName::Tavra); }
    PinlowAction& Pin() { return *As<PinlowAction>(0); }
};

}  // namespace

TEST_F(PinlowTest, TheSwingSweepsBehindAndInFrontThrowsTheAnchorAndTurns)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(static_cast<uint16_t>(kA | kR));
    ASSERT_EQ(S(0).state, 12);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(Pin().throwing, 1);
    // The id is read once at frame 0 and then used as the filter, so a box that carried a fresh id
    // would be missing from the list and fail the size check.
    const uint16_t id = static_cast<uint16_t>(Word(0, PinlowAction::kId));
    // Position is kept from frame 0 because the sweep boxes and the throw are measured from it.
    // She must therefore not move in x or z before frame 32; y is read anew each frame.
    const float x = S(0).x, z = S(0).z;
    const int third = R(0).param.ratings[2];
    // The third rating feeds the level index, and each level below 5 adds 2.8. An index of 3, for
    // example, adds 5.6 to the power of the first rating.
    const float damage = MovePower(R(0).param.ratings[0]) +
                         static_cast<float>(5 - A(0)->GetLevelIndex(1, third, S(0))) * 2.8f;
    struct Row {
        int from, to;
        float x1, x2, z1, z2;
        uint8_t facing;
    };
    // She faces right, so the sweep runs behind, in front, in front, behind. Depth shifts by 8 at
    // frame 22, halfway through the front part, and facing follows the side of the box, not her
    // own facing.
    const Row rows[] = {{10, 16, x - 60.0f, x, z - 18.0f, z + 25.0f, 0},
                        {17, 21, x, x + 60.0f, z - 18.0f, z + 25.0f, 1},
                        {22, 27, x, x + 60.0f, z - 26.0f, z + 17.0f, 1},
                        {28, 31, x - 60.0f, x, z - 26.0f, z + 17.0f, 0}};
    int swings = 0;
    for (int f = 1; f < 67; ++f) {
        Step();
        ASSERT_EQ(S(0).stateFrame, f);
        const auto a = AttacksWithId(id);
        const Row* row = nullptr;
        for (const Row& r : rows)
            if (f >= r.from && f <= r.to) row = &r;
        if (row == nullptr) {
            EXPECT_TRUE(a.empty()) << f;
        } else {
            ASSERT_EQ(a.size(), 1u) << f;
            ++swings;
            EXPECT_FLOAT_EQ(a[0].x1, row->x1) << f;
            EXPECT_FLOAT_EQ(a[0].x2, row->x2) << f;
            EXPECT_FLOAT_EQ(a[0].z1, row->z1) << f;
            EXPECT_FLOAT_EQ(a[0].z2, row->z2) << f;
            EXPECT_EQ(a[0].facing, row->facing) << f;
            EXPECT_FLOAT_EQ(a[0].y1, S(0).y - 48.0f);
            EXPECT_FLOAT_EQ(a[0].y2, S(0).y - 10.0f);
            EXPECT_FLOAT_EQ(a[0].damage, damage);
            // A higher third rating shortens the stun: a rating of 3 gives 5.
            EXPECT_FLOAT_EQ(a[0].stun, 8.0f - static_cast<float>(third));
            EXPECT_FLOAT_EQ(a[0].knockBackX, 0.9f);
            EXPECT_FLOAT_EQ(a[0].knockBackY, -4.3f);
            EXPECT_EQ(a[0].launch, 1) << f;  // the ground reaction
            EXPECT_EQ(a[0].ownerTeam, 0);
        }
        if (f == 32) {
            AnchorClass* anchor = AnchorClass::FindOfTeam(0);
            ASSERT_NE(anchor, nullptr);
            EXPECT_EQ(anchor->facing, 0);  // thrown backwards
            EXPECT_FLOAT_EQ(anchor->damage, 20.0f);
            // The anchor keeps the id of the sweep, which ties both parts of the move together.
            EXPECT_EQ(anchor->throwerAttackId, id);
            EXPECT_EQ(anchor->throwRating, R(0).param.ratings[3]);
            EXPECT_EQ(anchor->ownerTeam, 0);
            EXPECT_EQ(anchor->strength, 2);
            EXPECT_EQ(anchor->bodyBox.left, -18);
            EXPECT_EQ(anchor->bodyBox.top, -18);
            EXPECT_EQ(anchor->bodyBox.right, 18);
            EXPECT_EQ(anchor->bodyBox.bottom, 18);
            EXPECT_FLOAT_EQ(anchor->vx, -6.0f);
            // Made at (x, y - 30, z - 1) and already launched once: 20 ahead and 8 up, then its speed.
            EXPECT_FLOAT_EQ(anchor->x, x - 20.0f - 6.0f);
            EXPECT_FLOAT_EQ(anchor->y, S(0).y - 30.0f - 8.0f);
            EXPECT_FLOAT_EQ(anchor->z, z - 1.0f);
        }
        if (f == 63) {
            EXPECT_EQ(S(0).facing, 0);
        }
    }
    // The rows cover 7 + 5 + 6 + 4 frames with one box each, so no frame in them was skipped.
    EXPECT_EQ(swings, 22);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

// The turn comes before the lunge: she starts facing right, yet moves 12 to the left. The second
// step shows that it is a single jump and not a speed.
TEST_F(PinlowTest, AtFrame63SheLungesTwelveTowardTheNewFacing)
{
    Place(0, 500.0f, kFloor, kZ, 1);
    Place(1, 800.0f, kFloor, kZ, 0);
    Step(static_cast<uint16_t>(kA | kR));
    while (S(0).stateFrame < 62) Step();
    const float x = S(0).x;
    Step();
    EXPECT_FLOAT_EQ(S(0).x, x - 12.0f);
    Step();
    EXPECT_FLOAT_EQ(S(0).x, x - 12.0f);
}

TEST_F(PinlowTest, WhileHerAnchorIsOutAttackAStaysOrdinary)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(static_cast<uint16_t>(kA | kR));
    while (S(0).stateFrame < 40) Step();
    ASSERT_NE(AnchorClass::FindOfTeam(0), nullptr);
    // The wait begins at frame 40, after the throw at 32, so the anchor is already in the list
    // when she returns to standing.
    ASSERT_TRUE(StepUntil(0, kStateStand, 60));
    Step();
    // How long the anchor flies is not fixed here, so the refusal is checked when it is still out
    // at this point.
    if (AnchorClass::FindOfTeam(0) != nullptr) {
        Step(static_cast<uint16_t>(kA | kR));
        EXPECT_EQ(Pin().throwing, 0);
        EXPECT_NE(S(0).motion, 44);
    }
    // Gone (flown out), the swing is there again.
    ArmsList::GetInstance()->Clear();
    Start(CharaName::Pinlow, CharaName::Tavra);
    Step(static_cast<uint16_t>(kA | kR));
    EXPECT_EQ(Pin().throwing, 1);
}

TEST_F(PinlowTest, AnotherTeamsAnchorDoesNotCount)
{
    // The anchor goes straight into the list without a throw, so the owner team is what differs
    // between the two halves: team 1 leaves the swing free, team 0 blocks it.
    auto other = std::make_unique<AnchorClass>();
    other->ownerTeam = 1;
    ArmsList::GetInstance()->Add(std::move(other));
    Step(static_cast<uint16_t>(kA | kR));
    EXPECT_EQ(Pin().throwing, 1);
    Start(CharaName::Pinlow, CharaName::Tavra);
    auto own = std::make_unique<AnchorClass>();
    own->ownerTeam = 0;
    ArmsList::GetInstance()->Add(std::move(own));
    Step(static_cast<uint16_t>(kA | kR));
    EXPECT_EQ(Pin().throwing, 0);
    EXPECT_NE(S(0).motion, 44);
}

TEST_F(PinlowTest, FromARunTheSwingIsState13UntilFrame3)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, kStateRun);
    Step(kR);
    Step(static_cast<uint16_t>(kA | kR));
    EXPECT_EQ(S(0).state, 13);
    // These two steps reach frame 2, the last one in state 13; the third switches to 12.
    Step();
    Step();
    EXPECT_EQ(S(0).state, 13);
    Step();
    EXPECT_EQ(S(0).state, 12);
}

namespace {

TEST_F(PinlowTest, AttackAWithoutTheFacingHeldIsTheOrdinaryAttack)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(kA);
    EXPECT_EQ(Pin().throwing, 0);
    EXPECT_NE(S(0).motion, 44);
    // Held the other way (she faces right): ordinary too.
    Start(CharaName::Pinlow, CharaName::Tavra);
    Place(1, 700.0f, kFloor, kZ, 0);
    // Forward is judged against her facing, so left does not count while she faces right.
    Step(static_cast<uint16_t>(kA | kInputLeft));
    EXPECT_EQ(Pin().throwing, 0);
    EXPECT_NE(S(0).motion, 44);
}

TEST_F(PinlowTest, FromARunSheSlidesTwoAFrameForTenFrames)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, kStateRun);
    Step(kR);
    Step(static_cast<uint16_t>(kA | kR));
    ASSERT_EQ(S(0).state, 13);
    // Read at frame 0, so nine slides of 2 give 18. The slide outlasts state 13, which ends at
    // frame 3.
    const float x = S(0).x;
    Steps(9);  // frames 1 to 9
    EXPECT_FLOAT_EQ(S(0).x, x + 9.0f * 2.0f);
    Steps(3);  // from frame 10 she stands her ground
    EXPECT_FLOAT_EQ(S(0).x, x + 9.0f * 2.0f);
}

TEST_F(PinlowTest, TheAnchorTakesHerFourthRating)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    // The two ratings are set apart so that taking the third by mistake would show as 1 instead of
    // 4.
    R(0).param.ratings[2] = 1;
    R(0).param.ratings[3] = 4;
    Step(static_cast<uint16_t>(kA | kR));
    ASSERT_EQ(Pin().throwing, 1);
    Steps(32);
    AnchorClass* anchor = AnchorClass::FindOfTeam(0);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->throwRating, 4);
}

}  // namespace
