// Character 28's move set on the flat-stage bench: the whirlwind from the shared attack A2 (six hits on
// one id, the first stronger from a run, the sixth knocking an item out, 96 draws a frame of wind) and
// the back-flip kick out of a run with backward held.
#include "MoveSetFixture.h"
#include "moves/OruAction.h"

namespace {

class OruActionTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Oru, CharaName::Brame); }
    void StunBody1()
    {
        Place(1, kX0 + 30.0f, kFloor, kZ, 0);
        S(1).state = 29;
    }
};

TEST_F(OruActionTest, ItIsTheCharactersMoveSet) { EXPECT_NE(As<OruAction>(0), nullptr); }

TEST_F(OruActionTest, ForwardAgainstAReelingOpponentIsTheWhirlwindWithSixHitsOnOneId)
{
    StunBody1();
    PrimeHistory(0, {0, kInputRight | kInputA});
    Enter(0, kStateAttackA);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 44);
    const uint16_t id = static_cast<uint16_t>(Word(0, 1));
    std::vector<int> frames;
    std::vector<AttackSnap> hits;
    for (int f = 1; f <= 47; ++f) {
        Step();
        for (const AttackSnap& a : AttacksWithId(id)) {
            frames.push_back(f);
            hits.push_back(a);
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{10, 14, 18, 22, 26, 30}));
    ASSERT_EQ(hits.size(), 6u);
    EXPECT_FLOAT_EQ(hits[0].damage, 5.0f);  // from standing
    EXPECT_FLOAT_EQ(hits[0].stun, 8.0f - static_cast<float>(R(0).param.ratings[0]));
    EXPECT_EQ(hits[0].hitRule, 1u);
    EXPECT_EQ(hits[0].victimDefenceMode, 3);
    EXPECT_EQ(hits[0].launch, 1);
    EXPECT_FLOAT_EQ(hits[0].x2 - hits[0].x1, 70.0f);
    EXPECT_FLOAT_EQ(hits[0].y1, S(0).y - 200.0f);
    EXPECT_FLOAT_EQ(hits[0].knockBackX, 0.3f);
    EXPECT_FLOAT_EQ(hits[0].knockBackY, -5.0f);
    EXPECT_EQ(hits[4].flyingKind, 0u);
    EXPECT_EQ(hits[5].flyingKind, 3u);
    EXPECT_EQ(S(0).state, 58);
    Step();  // frame 48
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(OruActionTest, TheWindDraws96NumbersAFrameFromFrame7To39)
{
    StunBody1();
    PrimeHistory(0, {0, kInputRight | kInputA});
    Enter(0, kStateAttackA);
    ASSERT_EQ(S(0).state, 58);
    Steps(5);  // frames 1..5
    ResetDraws();
    Step();  // frame 6: no wind
    EXPECT_EQ(Draws(), 0u);
    world.added.clear();
    Step();  // frame 7
    EXPECT_EQ(Draws(), 96u);
    ASSERT_EQ(world.added.size(), 48u);
    EXPECT_EQ(world.added[0].colour, 0xFF101010u);  // (7 - 6) x 16
    EXPECT_FLOAT_EQ(world.added[5].y, S(0).y - (4.0f * 5 + 32.0f));
    EXPECT_FLOAT_EQ(world.added[0].x, S(0).x + 30.0f);
    Steps(32);  // to frame 39
    ResetDraws();
    Step();  // frame 40
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(OruActionTest, BackwardOutOfARunIsTheBackFlipKick)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, kStateRun);
    Steps(3, kInputRight);
    PrimeHistory(0, {kInputLeft | kInputA});
    Enter(0, kStateAttackA);
    ASSERT_EQ(S(0).state, 59);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_GT(WordF(0, 10), 0.0f);  // it slides on forwards first
    const uint16_t id = static_cast<uint16_t>(Word(0, 0));
    Steps(9);  // frames 1..9 on the ground
    EXPECT_EQ(S(0).airborne, 0);
    Step();  // frame 10: the take-off
    EXPECT_EQ(S(0).airborne, 1);
    EXPECT_EQ(S(0).facing, 0);
    EXPECT_FLOAT_EQ(WordF(0, 10), 2.1f);
    EXPECT_FLOAT_EQ(WordF(0, 11), -4.7f);
    std::vector<int> frames;
    for (int f = 11; f <= 20 && S(0).state == 59; ++f) {
        Step();
        if (!AttacksWithId(id).empty()) frames.push_back(f);
    }
    EXPECT_EQ(frames, (std::vector<int>{16, 17, 18, 19, 20}));
    EXPECT_TRUE(StepUntil(0, kStateLanding, 200));
}

TEST_F(OruActionTest, AttackAOutOfARunWithoutBackwardIsTheCommonOne)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, kStateRun);
    Steps(3, kInputRight);
    PrimeHistory(0, {kInputRight | kInputA});
    Enter(0, kStateAttackA);
    EXPECT_NE(S(0).state, 59);
}

}  // namespace
