// Character 23's moves on the melee floor: the pick-up that freezes any weapon, the lift that hurls the
// lifted body and ends in her own fall, and the ice leap with its reach, burst, backlash and sparkles.
#include <gtest/gtest.h>

#include "MeleeFloorFixture.h"
#include "arms/ArmsList.h"
#include "moves/VatheAction.h"

namespace {

class VatheTest : public MeleeFloorFixture {
protected:
    void SetUp() override { StartOnFloor(CharaName::Vathe, CharaName::Tavra); }
    // The ice burst records of the last pass (the three kinds by their knock-back).
    std::vector<AttackSnap> Burst() const
    {
        std::vector<AttackSnap> out;
        for (const AttackSnap& a : attacks)
            if (a.flyingKind == 5) out.push_back(a);
        return out;
    }
    // Runs the leap from its command to the burst's first frame (leap frame 3).
    void LeapToBurst()
    {
        Enter(0, 64);
        ASSERT_EQ(S(0).state, 64);
        Steps(19);  // the wind-up to the take-off at frame 19
        ASSERT_EQ(Word(0, VatheAction::kPhase), 1);
        Steps(3);
    }
};

TEST_F(VatheTest, EveryWeaponSheTakesUpFreezesIntoAnIceBlock)
{
    Park(1);
    for (uint16_t kind : {uint16_t{0}, uint16_t{2}, uint16_t{7}}) {
        Stand(0, 300.0f, 200.0f, 1);
        R(0).DestroyHeldArms();
        auto w = ArmsList::GetInstance()->Create(kind, 1, 0);
        ASSERT_NE(w, nullptr);
        w->x = 300.0f;
        w->y = 0.0f;
        w->z = 200.0f;
        w->pickable = 1;
        w->moving = 0;
        ArmsList::GetInstance()->Add(std::move(w));
        S(0).state = kStateStand;
        Step(kInputA);
        ASSERT_EQ(S(0).state, kStatePickUp) << kind;
        ASSERT_NE(R(0).heldArms, nullptr);
        EXPECT_EQ(R(0).heldArms->kind, ArmsList::kIceBlock) << kind;
        Steps(5);
        EXPECT_EQ(S(0).state, kStatePickUp);
        Step();
        EXPECT_EQ(S(0).state, kStateStand);
    }
}

TEST_F(VatheTest, TheLiftHurlsTheBodyAndSheComesDownHerself)
{
    Stand(1, 310.0f, 200.0f, 0);
    S(1).state = kStateDown;
    S(1).defenceMode = 2;
    S(0).carried = 1;
    Enter(0, kStateLift);
    ASSERT_EQ(S(0).state, kStateLift);
    EXPECT_EQ(S(1).state, kStateCarried);
    EXPECT_EQ(S(1).facing, 0);
    Steps(2);
    EXPECT_FLOAT_EQ(S(1).y, S(0).y - 25.0f);
    const uint16_t hurlId = static_cast<uint16_t>(Word(0, VatheAction::kHurlId));
    Steps(3);  // frame 5: the hurl
    EXPECT_EQ(S(0).carried, -1);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_EQ(S(1).state, 36);  // frozen by the hurl's reaction
    EXPECT_EQ(Word(0, VatheAction::kLiftPhase), 1);
    int kick = 0;
    bool secondJump = false;
    for (int k = 0; k < 80 && S(0).state == kStateLift; ++k) {
        Step();
        if (S(0).state == kStateLift && S(0).stateFrame == 30) {
            secondJump = S(0).airborne == 1 && WordF(0, 11) == -2.75f;
        }
        for (const AttackSnap& a : attacks)
            if (a.ownerTeam == 0) {
                ++kick;
                EXPECT_EQ(S(0).stateFrame, 38);
                EXPECT_EQ(a.hitRule, 2u);
                EXPECT_FLOAT_EQ(a.x2 - a.x1, 35.0f);
                EXPECT_FLOAT_EQ(a.knockBackX, 4.5f);
                EXPECT_FLOAT_EQ(a.damage, Power(Rating(0)) * 1.6f);
            }
    }
    EXPECT_EQ(kick, 1);
    EXPECT_TRUE(secondJump);  // the second jump starts on frame 30
    EXPECT_EQ(S(0).state, kStateDown);
    (void)hurlId;
}

TEST_F(VatheTest, OnOpenFloorTheBurstErupts126Ahead)
{
    Park(1);
    const float x0 = S(0).x;
    LeapToBurst();
    std::vector<AttackSnap> b = Burst();
    ASSERT_EQ(b.size(), 3u);
    const float bx = x0 + 126.0f;
    EXPECT_FLOAT_EQ((b[0].x1 + b[0].x2) / 2.0f, bx);
    EXPECT_FLOAT_EQ(b[0].x2 - b[0].x1, 68.0f);
    EXPECT_FLOAT_EQ(b[0].y1, -50.0f);
    EXPECT_FLOAT_EQ(b[0].y2, 0.0f);
    EXPECT_FLOAT_EQ(b[0].knockBackY, -15.0f);
    EXPECT_FLOAT_EQ(b[1].y1, -108.0f);
    EXPECT_FLOAT_EQ(b[1].knockBackY, -13.5f);
    EXPECT_EQ(b[2].hitRule, 10u);
    EXPECT_FLOAT_EQ(b[2].x2 - b[2].x1, 86.0f);
    EXPECT_FLOAT_EQ(b[0].damage, Power(Rating(0)) * 1.2f * 3.0f);
    EXPECT_EQ(b[0].id, b[2].id);
    Step();
    EXPECT_EQ(Burst().size(), 3u);  // frame 4 too
    Step();
    EXPECT_TRUE(Burst().empty());
}

TEST_F(VatheTest, AWallCloseAheadBringsTheBurstBackToHerAndTheBacklashHitsHer)
{
    Park(1);
    Stand(0, 800.0f, 200.0f, 1);  // the wall at 852
    const float v = S(0).vitality;
    LeapToBurst();
    std::vector<AttackSnap> b = Burst();
    ASSERT_EQ(b.size(), 3u);
    const float bx = (b[0].x1 + b[0].x2) / 2.0f;
    EXPECT_LT(bx, 800.0f + 126.0f);
    EXPECT_NEAR(bx, 800.0f + (852.0f - 10.0f - 800.0f - 42.0f), 1.0f);
    Steps(3);
    EXPECT_LT(S(0).vitality, v);  // her own backlash
}

TEST_F(VatheTest, WithAPitAheadTheBurstStepsBackToTheLastFloor)
{
    Park(1);
    world.Load({{0.0f, 0.0f, 400.0f, 0.0f, 400.0f}}, {});
    Stand(0, 300.0f, 200.0f, 1);
    LeapToBurst();
    std::vector<AttackSnap> b = Burst();
    ASSERT_EQ(b.size(), 3u);
    const float bx = (b[0].x1 + b[0].x2) / 2.0f;
    // The probe point steps back 3 at a time from 300 + 168 to the floor's edge at 400.
    EXPECT_LE(bx + 42.0f, 400.0f + 0.01f);
    EXPECT_GT(bx + 42.0f, 397.0f);
}

TEST_F(VatheTest, SparklesDrawTheirNumbersInOrder)
{
    Park(1);
    Enter(0, 64);
    ResetDraws();
    Step();  // a wind-up frame: a0, then b and the angle for each of two
    EXPECT_EQ(Draws(), 5u);
    Steps(18);  // the take-off: a leap frame 0: a0, then b, life, angle and spin for each
    ResetDraws();
    Steps(4);  // leap frames 1 to 4; from 4 the fall speed is drawn too
    EXPECT_EQ(Draws(), 3u * 9u + 11u);
}

TEST_F(VatheTest, TheLeapSparklesOnItsFramesZeroToSixteenOnly)
{
    Park(1);
    Place(0, 300.0f, -400.0f, 200.0f, true);  // high enough that the leap is still in the air at 17
    Enter(0, 64);
    Steps(19);  // the wind-up and the take-off (leap frame 0, with its sparkles)
    ASSERT_EQ(Word(0, VatheAction::kPhase), 1);
    auto sparklesOfPass = [&]() {
        world.added.clear();
        Step();
        int n = 0;
        for (const CharaEffectSpec& e : world.added)
            if (e.animIndex == 1) ++n;
        return n;
    };
    for (int f = 1; f <= 18; ++f) {
        const int n = sparklesOfPass();
        ASSERT_EQ(Word(0, VatheAction::kPhase), 1) << "landed at leap frame " << f;
        EXPECT_EQ(n, f <= 16 ? 2 : 0) << "leap frame " << f;
    }
}

}  // namespace
