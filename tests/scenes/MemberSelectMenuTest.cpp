// Member select without a display: the pass timing with computer teams, the cursor and the cross
// panel, the diagonal block, cancelling, the time-out, the bonus notice and the hand-over.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "scenes/MemberSelectMenu.h"

namespace {

constexpr uint16_t kUp = 1, kDown = 2, kLeft = 4, kRight = 8, kB1 = 16, kB2 = 32, kB4 = 128;

struct Screen {
    int humans = 1;
    std::array<TeamRecord, 4> teams{};
    MemberSelectMenu m;
    std::array<uint16_t, 4> pads{};
    int passes = 0;
    std::vector<int> sounds;

    explicit Screen(int humanTeams, bool timer = false, bool notice = false) : humans(humanTeams)
    {
        for (auto& t : teams)
            for (int i = 0; i < 5; ++i) SetCharaParam(t.members[i], i, -1, 0);
        MemberSelectMenu::Rules r;
        r.humans = humanTeams;
        r.timerOn = timer;
        r.eventScene = 8;
        r.rounds = 3;
        m.Begin(r, notice);
    }
    // One pass as StepFrame gives it: computer seats hold button 1.
    bool Pass(uint16_t seat0 = 0, bool pause = false)
    {
        std::array<uint16_t, 4> in{seat0, 16, 16, 16};
        for (int i = 1; i < 4; ++i)
            if (i < humansOf()) in[static_cast<size_t>(i)] = pads[static_cast<size_t>(i)];
        m.ApplyTimeOut(in.data());
        ++passes;
        bool done = m.Step(in.data(), pause, teams.data());
        sounds = m.sounds().slots();
        return done;
    }
    int humansOf() const { return humans; }
    void RunTo(int pass)
    {
        while (passes < pass - 1) Pass();
    }
    // Passes without input until done() holds, at most limit of them: a fault never hangs the test.
    template <class F>
    bool Until(F done, int limit = 4000)
    {
        for (int i = 0; i < limit && !done(); ++i) Pass();
        return done();
    }
    // Passes without input until the hand-over is due.
    bool UntilHandOver(int limit = 400)
    {
        for (int i = 0; i < limit; ++i)
            if (Pass()) return true;
        return false;
    }
};

}  // namespace

TEST(MemberSelectMenu, ComputerTeamsDecideInPass31AndTheFadeHandsOverElevenPassesAfterItStarts)
{
    Screen s(1);
    s.RunTo(31);
    EXPECT_FALSE(s.Pass(kB1));  // pass 31: the computers decide, the press reads no edge
    EXPECT_EQ(s.sounds, (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(s.m.decided(0));
    for (int t = 1; t < 4; ++t) EXPECT_TRUE(s.m.decided(t));
    s.Pass(kB1);  // pass 32: still held
    EXPECT_FALSE(s.m.decided(0));
    s.Pass(0);
    s.Pass(kB1);  // pass 34: decides
    EXPECT_TRUE(s.m.decided(0));
    EXPECT_EQ(s.sounds, std::vector<int>{1});
    ASSERT_TRUE(s.Until([&] { return s.m.fadeOut() != 0; }));
    EXPECT_EQ(s.passes, 64);  // 31 passes after the last decision
    ASSERT_TRUE(s.UntilHandOver());
    EXPECT_EQ(s.passes, 75);
}

TEST(MemberSelectMenu, APressInPass32DecidesAndTheSceneEndsInPass73)
{
    Screen s(1);
    s.RunTo(32);
    s.Pass(kB1);
    EXPECT_TRUE(s.m.decided(0));
    ASSERT_TRUE(s.Until([&] { return s.m.fadeOut() != 0; }));
    EXPECT_EQ(s.passes, 62);
    ASSERT_TRUE(s.UntilHandOver());
    EXPECT_EQ(s.passes, 73);
    s.m.HandOver(s.teams.data());
    EXPECT_EQ(s.teams[0].memberInPlay, 0);
    EXPECT_EQ(s.teams[0].memberMarks[0], 1);
}

TEST(MemberSelectMenu, LeftAndRightWrapTheCursorAndCancelBeforeTheFade)
{
    Screen s(1);
    s.RunTo(32);
    s.Pass(kLeft);
    EXPECT_EQ(s.m.cursor(0), 4);
    EXPECT_EQ(s.m.moveTime(0), 1);
    s.Pass(0);
    s.Pass(kRight);
    EXPECT_EQ(s.m.cursor(0), 0);
    s.Pass(0);
    s.Pass(kLeft | kRight);  // both edges: no change
    EXPECT_EQ(s.m.cursor(0), 0);
    EXPECT_EQ(s.sounds, (std::vector<int>{0, 0}));
    s.Pass(0);
    s.Pass(kRight);
    s.Pass(kB1);
    EXPECT_TRUE(s.m.decided(0));
    s.Pass(kB2);
    EXPECT_FALSE(s.m.decided(0));
    EXPECT_EQ(s.sounds, std::vector<int>{2});
    s.Pass(kRight);
    EXPECT_EQ(s.m.cursor(0), 2);
    s.Pass(kB1);
    ASSERT_TRUE(s.Until([&] { return s.m.fadeOut() != 0; }));
    s.Pass(kB2);  // after the fade has started nothing changes
    EXPECT_TRUE(s.m.decided(0));
    ASSERT_TRUE(s.UntilHandOver());
    s.m.HandOver(s.teams.data());
    EXPECT_EQ(s.teams[0].memberInPlay, 2);
}

TEST(MemberSelectMenu, TheCrossPanelPicksByTheHeldDirectionAndADiagonalCannotDecide)
{
    Screen s(1);
    s.RunTo(32);
    s.Pass(kB4);
    EXPECT_TRUE(s.m.directMode(0));
    struct Case {
        uint16_t held;
        int member;
    };
    for (Case c : {Case{kUp, 1}, Case{kDown, 3}, Case{kLeft, 0}, Case{kRight, 4}, Case{0, 2}}) {
        s.Pass(c.held);
        EXPECT_EQ(s.m.cursor(0), c.member) << c.held;
    }
    s.Pass(kUp | kLeft);
    s.Pass(kUp | kLeft | kB1);
    EXPECT_TRUE(s.m.blocked(0));
    EXPECT_FALSE(s.m.decided(0));
    EXPECT_EQ(s.m.cursor(0), 1);
    s.Pass(kUp);
    s.Pass(kUp | kB1);
    EXPECT_TRUE(s.m.decided(0));
    EXPECT_EQ(s.m.cursor(0), 1);
    // Button 4 leaves direct mode even when decided, but does not enter it then.
    s.Pass(kB4);
    EXPECT_FALSE(s.m.directMode(0));
    s.Pass(0);
    s.Pass(kB4);
    EXPECT_FALSE(s.m.directMode(0));
}

TEST(MemberSelectMenu, WhenTheTimeRunsOutEveryHumanDecidesOnTheMemberUnderItsCursor)
{
    Screen s(2, true);
    s.RunTo(32);
    s.Pass(kRight);
    s.pads[1] = kB4;  // team 1 on the cross panel
    s.Pass(0);
    s.pads[1] = 0;
    EXPECT_TRUE(s.m.directMode(1));
    EXPECT_EQ(s.m.timer(), 1800 - 33);
    ASSERT_TRUE(s.Until([&] { return s.m.timer() <= 0; }));
    EXPECT_FALSE(s.m.decided(0));
    s.Pass();
    EXPECT_TRUE(s.m.decided(0));
    EXPECT_TRUE(s.m.decided(1));
    EXPECT_EQ(s.m.cursor(0), 1);
    EXPECT_EQ(s.m.cursor(1), 2);
    // Nobody can cancel any more.
    s.Pass(kB2);
    EXPECT_TRUE(s.m.decided(0));
}

TEST(MemberSelectMenu, TheBonusNoticeTakesPasses31To151BeforeAnyChoice)
{
    Screen s(1, true, true);
    s.RunTo(151);
    s.Pass();
    EXPECT_FALSE(s.m.bonusNotice());
    EXPECT_FALSE(s.m.decided(1));
    EXPECT_EQ(s.m.timer(), 1800);  // no timer during the notice
    s.Pass();  // pass 152: choosing
    EXPECT_TRUE(s.m.decided(1));
    EXPECT_EQ(s.m.timer(), 1799);
}

TEST(MemberSelectMenu, ThePauseMenuStopsEverythingAndHoldsButtonsOneTwoAndFour)
{
    Screen s(1, true);
    s.RunTo(40);
    int timer = s.m.timer();
    int shown = s.m.shownFrames();
    s.Pass(0, true);
    EXPECT_EQ(s.m.timer(), timer);
    EXPECT_EQ(s.m.shownFrames(), shown);
    EXPECT_EQ(s.m.prevInput(0), kB1 | kB2 | kB4);
    s.Pass(kB1);  // button 1 still held from closing the menu: no edge
    EXPECT_FALSE(s.m.decided(0));
}

// A decided team whose player closes the pause menu with button 2 stays decided.
TEST(MemberSelectMenu, ClosingThePauseMenuWithButtonTwoKeepsADecision)
{
    Screen s(1);
    s.RunTo(40);
    s.Pass(kB1);
    ASSERT_TRUE(s.m.decided(0));
    s.Pass(0, true);
    s.Pass(0, true);
    s.Pass(kB2);  // the pass in which the menu closed on this press
    EXPECT_TRUE(s.m.decided(0));
    s.Pass(0);
    s.Pass(kB2);  // a press of its own cancels
    EXPECT_FALSE(s.m.decided(0));
}

// No human seat: every seat holds button 1 as the scene gives it, all four teams are computer teams
// and decide in pass 31, the fade starts 30 passes later (pass 61) and the hand-over is due 11
// passes after that (pass 72).
TEST(MemberSelectMenu, WithNoHumanSeatAllFourDecideAndTheSceneHandsOver)
{
    Screen s(0);
    EXPECT_EQ(s.m.humans(), 0);
    s.RunTo(31);
    EXPECT_FALSE(s.Pass(kB1));
    EXPECT_EQ(s.sounds, (std::vector<int>{1, 1, 1, 1}));
    for (int t = 0; t < 4; ++t) EXPECT_TRUE(s.m.decided(t)) << t;
    int pass = 31;
    bool done = false;
    while (!done && pass < 200) {
        done = s.Pass(kB1);
        ++pass;
        if (pass == 60) {
            EXPECT_EQ(s.m.fadeOut(), 0);
        }
        if (pass == 61) {
            EXPECT_EQ(s.m.fadeOut(), 26);  // set to 1 and grown in the same pass
        }
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(pass, 72);
}

TEST(MemberSelectMenu, HandOverMarksTheChosenMembersRounds)
{
    Screen s(1);
    for (int round = 0; round < 3; ++round) {
        s.m.Begin({1, false, 8, 3, round}, false);
        bool handed = false;
        for (int i = 0; i < 400 && !handed; ++i) handed = s.Pass(s.passes % 2 ? kB1 : 0);
        ASSERT_TRUE(handed);
        s.m.HandOver(s.teams.data());
    }
    EXPECT_EQ(s.teams[0].memberMarks[0], 3);
    int marks = 0;
    for (int m = 0; m < 5; ++m) marks += s.teams[1].memberMarks[m];
    EXPECT_EQ(marks, 3);
}

TEST(MemberSelectMenu, BarsGrowOverThirtyFramesLessTheirRating)
{
    EXPECT_NEAR(MemberSelectMenu::BarWidth(0, 1), 7.2f, 0.1f);
    EXPECT_LE(MemberSelectMenu::BarWidth(1, 3), 0.0f);
    EXPECT_GT(MemberSelectMenu::BarWidth(1, 4), 0.0f);
    EXPECT_LE(MemberSelectMenu::BarWidth(5, 18), 0.0f);
    EXPECT_GT(MemberSelectMenu::BarWidth(5, 19), 0.0f);
    EXPECT_NEAR(MemberSelectMenu::BarWidth(0, 30), 138.0f, 0.01f);
    EXPECT_NEAR(MemberSelectMenu::BarWidth(1, 30), 115.0f, 0.01f);
    EXPECT_NEAR(MemberSelectMenu::BarWidth(5, 30), 23.0f, 0.01f);
}

TEST(MemberSelectMenu, NumbersTimerAndEventOrderArePlacedAsTheScreenShowsThem)
{
    struct Num {
        int value;
        std::array<int, 3> places;
    };
    for (Num n : {Num{95, {-1, 9, 5}}, Num{200, {2, 0, 0}}, Num{0, {-1, -1, 0}}, Num{7, {-1, -1, 7}},
                  Num{105, {1, 0, 5}}}) {
        int out[3];
        MemberSelectMenu::Number3(n.value, out);
        EXPECT_EQ((std::array<int, 3>{out[0], out[1], out[2]}), n.places) << n.value;
    }
    MemberSelectMenu::DigitPlace d[2];
    ASSERT_EQ(MemberSelectMenu::TimerDigits(1800, d), 2);
    EXPECT_EQ(d[0].digit, 3);
    EXPECT_EQ(d[0].x, 426.0f);
    EXPECT_EQ(d[1].digit, 0);
    EXPECT_EQ(d[1].x, 439.0f);
    ASSERT_EQ(MemberSelectMenu::TimerDigits(599, d), 1);
    EXPECT_EQ(d[0].digit, 9);
    EXPECT_EQ(d[0].x, 433.0f);
    ASSERT_EQ(MemberSelectMenu::TimerDigits(59, d), 1);
    EXPECT_EQ(d[0].digit, 0);
    EXPECT_EQ(MemberSelectMenu::EventOrderX(0, 3), 620.0f);
    EXPECT_EQ(MemberSelectMenu::EventOrderX(2, 3), 774.0f);
    EXPECT_EQ(MemberSelectMenu::EventOrderX(0, 2), 697.0f);
}
