// Character 29: the camouflage's visibility, its break, the two thrusts, and the hooks' answers.
#include <gtest/gtest.h>

#include "arms/ArmsList.h"
#include "moves/BexalmAction.h"
#include "moves/MoveSetFixture.h"

namespace {

// Drives the move set on the fixture's bench by feeding input words or forcing states, then reads
// its fields, the running state and the attack boxes of the last frame. Visibility, the
// first-frame vitality and the flash timer carry over from frame to frame, so the number of steps
// before a check matters. The colour and shadow formulas are static and are checked at the end
// without a fight.
constexpr uint16_t kA = kInputA, kRight = kInputRight;

// Each test begins with a fresh pair, the tested character in slot 0 and an opponent in slot 1.
// Tests that loop over cases call Start again, so that no visibility, vitality or flash is left
// from the case before.
class BexalmTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Bexalm, CharaName::Brame); }
    BexalmAction* B() { return As<BexalmAction>(0); }
    // Asks the move set itself for the power at the weapon rating, so the damage checks are
    // multiples of it and hold when the ratings change.
    float Power() { return static_cast<float>(B()->GetAttackPower(R(0).param.ratings[kRatingWeapon], S(0), 0, 0)); }
};

TEST_F(BexalmTest, FieldsStartCamouflagedWithNoStartVitality)
{
    EXPECT_EQ(B()->visibility, 40);
    EXPECT_EQ(B()->camouflaged, 1);
    EXPECT_EQ(B()->startTaken, 0);
    EXPECT_EQ(B()->startVitality, 0);
    EXPECT_EQ(B()->flashTimer, 0);
}

TEST_F(BexalmTest, VisibilityGainsByState)
{
    struct Case {
        int state, gain;
    };
    // The gain is a pure function of the state number, so no frame has to run. States left out of
    // the groups give 0, the forward thrust 58 among them.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{5, 1}, Case{3, 5}, Case{44, 5}, Case{12, 7}, Case{55, 7}, Case{20, 0},
                   Case{28, 30}, Case{37, 30}, Case{33, 0}, Case{58, 0}, Case{6, 5}, Case{7, 5}, Case{43, 5},
                   Case{13, 7}, Case{14, 7}, Case{16, 7}, Case{19, 7}, Case{22, 7}, Case{38, 7}, Case{40, 7},
                   Case{45, 7}, Case{49, 7}, Case{52, 7}, Case{29, 30}, Case{31, 30}, Case{32, 30}, Case{2, 0},
                   Case{4, 0}, Case{34, 0}})
        EXPECT_EQ(BexalmAction::VisibilityGain(c.state), c.gain) << c.state;
}

TEST_F(BexalmTest, IdleSettlesAt40AndRunningClimbsTwoAFrameToTheCap)
{
    Steps(5);
    EXPECT_EQ(B()->visibility, 40);
    EXPECT_EQ(B()->startTaken, 1);
    EXPECT_EQ(B()->startVitality, 200);
    Place(1, 800.0f, kFloor, 50.0f, 0);
    Enter(0, kStateRun);
    const int v0 = B()->visibility;
    Step(kRight);
    ASSERT_EQ(S(0).state, kStateRun);
    EXPECT_EQ(B()->visibility, v0 + 2);
    // One below the cap: the running gain of 2 would make 118, but the value is cut to 117 and
    // stays there on the next frame.
    B()->visibility = 116;
    Step(kRight);
    EXPECT_EQ(B()->visibility, 117);
    Step(kRight);
    EXPECT_EQ(B()->visibility, 117);
}

TEST_F(BexalmTest, GoingDownAfterLosingMoreThan30BreaksTheCamouflage)
{
    struct Case {
        float loss;
        bool breaks;
    };
    for (Case c : {Case{30.0f, false}, Case{31.0f, true}}) {
        Start(CharaName::Bexalm, CharaName::Brame);
        // The loss is measured from the vitality taken on the first frame, so one frame has to
        // pass before any is removed. From 200, a fall to 170 keeps the camouflage and one to 169
        // breaks it.
        Step();
        S(0).vitality -= c.loss;
        Enter(0, kStateDown);
        EXPECT_EQ(B()->camouflaged, c.breaks ? 0 : 1) << c.loss;
        // Set to 16 at the break, one frame of it already run in the same pass.
        EXPECT_EQ(B()->flashTimer, c.breaks ? 15 : 0);
        if (!c.breaks) continue;
        const int v = B()->visibility;
        Step();
        EXPECT_EQ(B()->flashTimer, 14);
        // More frames than the 14 left on the timer, to show that it stops at 0 and does not run
        // below it.
        Steps(20);
        EXPECT_EQ(B()->flashTimer, 0);
        EXPECT_EQ(B()->visibility, v) << "no longer moves after the break";
        EXPECT_FALSE(B()->DrawBody(R(0), nullptr));
    }
}

TEST_F(BexalmTest, ForwardAIsTheForwardThrustWithBoxesMovingOn)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(kRight | kA);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 44);
    // The attack id is read once at the start and must be the same on all four boxes, though each
    // box lies 20 further on than the last.
    const int32_t id = Word(0, 1);
    int hits = 0;
    for (int f = 1; f <= 29; ++f) {
        Step();
        if (f == 29) {
            EXPECT_EQ(S(0).state, kStateStand);
            break;
        }
        // The thrust strikes on frames 11 to 14 only, one box a frame. On any other frame the list
        // must be empty, which also means that the opponent may not be attacking.
        ASSERT_EQ(attacks.size(), f >= 11 && f <= 14 ? 1u : 0u) << f;
        if (attacks.empty()) continue;
        const AttackSnap& a = attacks[0];
        EXPECT_EQ(a.id, static_cast<uint16_t>(id));
        EXPECT_FLOAT_EQ(a.damage, Power() * 2.0f);
        EXPECT_FLOAT_EQ(a.x1, S(0).x + 10.0f + 20.0f * static_cast<float>(hits));
        EXPECT_FLOAT_EQ(a.x2, S(0).x + 45.0f + 20.0f * static_cast<float>(hits));
        EXPECT_FLOAT_EQ(a.y1, kFloor - 50.0f);
        EXPECT_FLOAT_EQ(a.y2, kFloor - 20.0f);
        EXPECT_FLOAT_EQ(a.knockBackX, 2.0f);
        EXPECT_FLOAT_EQ(a.knockBackY, -3.5f);
        EXPECT_EQ(a.launch, 1);
        EXPECT_EQ(a.flyingKind, 3u);
        EXPECT_FLOAT_EQ(a.stun, 8.0f - static_cast<float>(R(0).param.ratings[kRatingAttack]));
        EXPECT_EQ(a.dropsItem, 0) << "only the strong thrust knocks an item out";
        ++hits;
    }
    EXPECT_EQ(hits, 4);
    // The fourth hit covered x + 70 .. x + 105.
}

TEST_F(BexalmTest, AStunnedOpponentWithinTheLongReachGetsTheStrongThrust)
{
    Place(1, kX0 + 135.0f, kFloor, kZ, 0);  // 65 beyond the ordinary reach of 70
    // The reeling state is set by hand. With it and the distance, the input that gives state 58 in
    // the test before gives 59 here.
    S(1).state = kStateHitStun2;
    S(1).stateFrame = 0;
    S(1).stun = 200;
    Step(kRight | kA);
    ASSERT_EQ(S(0).state, 59);
    EXPECT_EQ(S(0).motion, 45);
    int hits = 0;
    for (int f = 1; f <= 35; ++f) {
        Step();
        if (S(0).state != 59) {
            EXPECT_EQ(f, 35);
            break;
        }
        for (const AttackSnap& a : attacks) {
            // The list holds the attacks of both sides, so those of the other team are passed over
            // before the six hits are counted.
            if (a.ownerTeam != 0) continue;
            EXPECT_FLOAT_EQ(a.damage, Power() * 2.4f);
            EXPECT_FLOAT_EQ(a.x2 - a.x1, 50.0f);
            EXPECT_FLOAT_EQ(a.knockBackX, 3.4f);
            EXPECT_FLOAT_EQ(a.knockBackY, -4.8f);
            EXPECT_FLOAT_EQ(a.stun, 8.0f - static_cast<float>(R(0).param.ratings[kRatingAttack]));
            EXPECT_EQ(a.dropsItem, 1);
            ++hits;
        }
    }
    EXPECT_EQ(hits, 6);
}

TEST_F(BexalmTest, AThrustOutOfARunHitsHarderAndSlides)
{
    Place(1, 800.0f, kFloor, 50.0f, 0);
    Enter(0, kStateRun);
    Step(kRight);
    Step(kRight | kA);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_FLOAT_EQ(WordF(0, 10), 2.0f);
    const float x0 = S(0).x;
    Steps(11);  // frame 11: the first hit
    ASSERT_EQ(attacks.size(), 1u);
    // The run multiplies the power by 1.2 before the thrust's own factor of 2.0: a power of 10
    // would give 24 where a standing thrust gives 20.
    EXPECT_FLOAT_EQ(attacks[0].damage, Power() * 1.2f * 2.0f);
    EXPECT_GT(S(0).x, x0);
}

TEST_F(BexalmTest, APlainAStaysTheBaseAttack)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(kA);
    EXPECT_EQ(S(0).state, kStateAttackA);
}

TEST_F(BexalmTest, ThreeHooksAnswerAsTheCamouflageSays)
{
    Step();
    EXPECT_TRUE(B()->DrawBody(R(0), nullptr));
    // Over no floor there is no shadow at all.
    const float cam[2] = {0.0f, 0.0f};
    Place(0, kX0, kFloor, 450.0f, 1);
    // The error count is kept so that the next call can be shown to add none: with no floor below,
    // the answer is true and the lack of sheets is not reported.
    const size_t reported = errors.texts.size();
    EXPECT_TRUE(B()->DrawShadow(R(0), cam));
    EXPECT_EQ(errors.texts.size(), reported);
    // Over the floor, without sheets: reported, nothing drawn, false.
    Place(0, kX0, kFloor, kZ, 1);
    EXPECT_FALSE(B()->DrawShadow(R(0), cam));
    EXPECT_FALSE(B()->DrawTopLayer(R(0), cam));
}

TEST_F(BexalmTest, TheStartVitalityIsTakenOnTheFirstFrameOnly)
{
    Step();
    ASSERT_EQ(B()->startVitality, 200);
    // Leaves 169. Were the start vitality taken again on a later frame, the loss would count as 0
    // and going down would not break the camouflage.
    S(0).vitality -= 31.0f;
    Steps(3);
    EXPECT_EQ(B()->startVitality, 200) << "later frames keep the first one";
    Enter(0, kStateDown);
    EXPECT_EQ(B()->camouflaged, 0);
}

TEST_F(BexalmTest, AForwardWeaponSwingIsTheThrustAndAPlainOneTheBaseSwing)
{
    struct Case {
        uint16_t word;
        int state;
    };
    for (Case c : {Case{static_cast<uint16_t>(kRight | kA), 58}, Case{kA, kStateSwing}}) {
        Start(CharaName::Bexalm, CharaName::Brame);
        Place(1, 700.0f, kFloor, kZ, 0);
        // After release() no smart pointer here frees the sword; the character's record is left
        // holding it.
        R(0).HoldArms(ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0).release());
        Step(c.word);
        EXPECT_EQ(S(0).state, c.state) << c.word;
    }
}

TEST_F(BexalmTest, TheStrongThrustReachesAReelingOpponentJustBehind)
{
    // The ordinary reach (set 0) also takes a body up to 15 behind.
    Place(1, kX0 - 12.0f, kFloor, kZ, 0);
    // Same reeling state as in the long reach test, now with the opponent 12 behind, inside the 15
    // that the reach allows.
    S(1).state = kStateHitStun2;
    S(1).stateFrame = 0;
    S(1).stun = 200;
    Step(kRight | kA);
    EXPECT_EQ(S(0).state, 59);
}

TEST(BexalmColours, TheCamouflagedBodyIsAFaintBluishShimmerByVisibility)
{
    // Worked for the first case: t is 40 / 120, so alpha is 255 / 3 = 85 (0x55), and red and green
    // are 85 x 0.1882 = 15.99, cut to 15 (0x0F). Rounding to nearest would give 16 and fail.
    struct Case {
        uint32_t drawColour;
        int visibility;
        uint32_t drawn;
    };
    // alpha trunc(A t), red and green trunc(C t 0.1882), blue kept; t = visibility / 120.
    for (Case c : {Case{0xFFFFFFFFu, 40, 0x550F0FFFu}, Case{0xFFFFFFFFu, 120, 0xFF2F2FFFu},
                   Case{0x80402010u, 60, 0x40060310u}})
        EXPECT_EQ(BexalmAction::CamouflageColour(c.drawColour, c.visibility), c.drawn) << c.visibility;
}

TEST(BexalmColours, TheBreakFlashIsBlueAndFadesOverThirtyFrames)
{
    // Alpha is the draw colour's alpha x timer / 30, cut to a whole number: 255 x 16 / 30 = 136
    // (0x88), and 255 / 30 = 8.5 gives 8. A break sets the timer to 16, so the flash begins at
    // little more than half strength.
    struct Case {
        uint32_t drawColour;
        int timer;
        uint32_t drawn;
    };
    for (Case c : {Case{0xFFFFFFFFu, 16, 0x882020FFu}, Case{0xFFFFFFFFu, 1, 0x082020FFu},
                   Case{0x80FFFFFFu, 15, 0x402020FFu}})
        EXPECT_EQ(BexalmAction::FlashColour(c.drawColour, c.timer), c.drawn) << c.timer;
}

TEST(BexalmColours, TheSilhouetteFadesOneStepPerUnitOfHeight)
{
    struct Case {
        int visibility;
        // The height is cut to a whole number before it is subtracted: at 10.7 the alpha is 42 -
        // 10 = 32, while cutting only the final difference, 42.5 - 10.7, would give 31. At 50 the
        // difference is negative and is held at 0.
        float height;
        int alpha;
    };
    // max(0, trunc(0.5 A visibility / 120) - trunc(height)), A = 255.
    for (Case c : {Case{40, 0.0f, 42}, Case{40, 10.7f, 32}, Case{40, 50.0f, 0}, Case{117, 0.0f, 124}})
        EXPECT_EQ(BexalmAction::ShadowAlpha(0xFFFFFFFFu, c.visibility, c.height), c.alpha) << c.visibility << " " << c.height;
}

}  // namespace
