// The staff roll: its featured members, the ending condition, the pass and the timeline.
#include <gtest/gtest.h>

#include "platform/PadBits.h"
#include "scenes/StaffRollPlan.h"

namespace {

using Teams = std::array<TeamRecord, 4>;
using Member = StaffRollPlan::Member;

// Starts from zeroed teams, so a member left out of the list has 0 points and takes part in ties
// for the lowest. A member named twice keeps the later value, and the points must fit 16 bits.
Teams WithPoints(std::initializer_list<std::pair<Member, int>> points)
{
    Teams teams{};
    for (auto& [who, p] : points) teams[static_cast<size_t>(who.team)].memberPoints[who.member] = static_cast<uint16_t>(p);
    return teams;
}

// The set-up that opens the epilogue: every condition met.
struct Ending {
    Teams teams{};
    RuleBlock rules = RuleBlock::Defaults();
    AthleticProgress progress{};
    int humans = 1;
    Ending()
    {
        // Team 0's leader 25 and a rival team's leader 0 are the pair the condition needs; leaders
        // 3 and 4 below just fill the other two teams.
        teams[0].members[0].charaId = 25;
        teams[2].members[0].charaId = 0;
        teams[1].members[0].charaId = 3;
        teams[3].members[0].charaId = 4;
        rules.bonusRound[3] = 1;  // the slot after the three events is the one read
        progress.eventIndex = 3;
        // Team 0 has to lead outright: 90 against the next best 80 passes, while the table below
        // shows that a 90 for team 3 as well does not.
        progress.teamTotal = {90, 40, 80, 10};
    }
    // Evaluates the fields as they stand at the call, so a test can change one after construction
    // and ask again.
    bool Holds() const { return StaffRollPlan::ToEpilogue(teams, rules, progress, humans); }
};

}  // namespace

TEST(StaffRollPlan, TheEndingConditionTable)
{
    // The untouched set-up must pass first; otherwise the failures expected below would prove
    // nothing about the condition each case breaks.
    EXPECT_TRUE(Ending().Holds());
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // set-up to change as their argument.
        void (*change)(Ending&);
    };
    const Case cases[] = {
        {"team 0 led by another", [](Ending& e) { e.teams[0].members[0].charaId = 24; }},
        {"no rival leader", [](Ending& e) { e.teams[2].members[0].charaId = 9; }},
        {"free pick", [](Ending& e) { e.rules.freePick = 1; }},
        {"same characters allowed", [](Ending& e) { e.rules.allowDuplicates = 1; }},
        {"no bonus in the slot read", [](Ending& e) { e.rules.bonusRound[3] = 0; }},
        {"member select timer", [](Ending& e) { e.rules.memberSelectTimer = 1; }},
        {"events out of order", [](Ending& e) { std::swap(e.rules.eventOrder[0], e.rules.eventOrder[1]); }},
        {"other rounds", [](Ending& e) { e.rules.rounds[2] = 3; }},
        {"team 0 tied with a later team", [](Ending& e) { e.progress.teamTotal[3] = 90; }},
        {"team 0 not on top", [](Ending& e) { e.progress.teamTotal[1] = 95; }},
        {"two players", [](Ending& e) { e.humans = 2; }},
        {"an index past the order", [](Ending& e) { e.progress.eventIndex = 4; }},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that a single change is in force and cases can't mask one
        // another.
        Ending e;
        c.change(e);
        EXPECT_FALSE(e.Holds()) << c.what;
    }
    // The set-up already covers a rival in team 2. Here that leader becomes 9, which alone would
    // fail, and the rival moves to team 1 or 3.
    for (int rival : {1, 3}) {
        Ending e;
        e.teams[2].members[0].charaId = 9;
        e.teams[static_cast<size_t>(rival)].members[0].charaId = 0;
        EXPECT_TRUE(e.Holds()) << "rival in team " << rival;
    }
    // The fourth slot's rounds and event are not looked at.
    Ending e;
    e.rules.rounds[3] = 7;
    EXPECT_TRUE(e.Holds());
}

TEST(StaffRollPlan, TheExtraPlateNeedsTeam0OnePlayerAndNoEpilogue)
{
    EXPECT_TRUE(StaffRollPlan::ExtraPlate(0, 1, false));
    EXPECT_FALSE(StaffRollPlan::ExtraPlate(0, 1, true));
    EXPECT_FALSE(StaffRollPlan::ExtraPlate(1, 1, false));
    EXPECT_FALSE(StaffRollPlan::ExtraPlate(0, 2, false));
    // Teams 0 and 2 tie on 7 and the later index wins, the same direction in which member ties are
    // settled.
    EXPECT_EQ(StaffRollPlan::FeaturedTeam({7, 0, 7, 0}), 2);
}

TEST(StaffRollPlan, TiesGoToTheLaterMemberAndTheBestValueIsNeverRunnerUp)
{
    // The two 50s tie for best and the two 30s for runner-up. The 5 is there to show that a small
    // non-zero score isn't the lowest while other members have 0.
    Teams teams = WithPoints({{{2, 1}, 50}, {{2, 3}, 50}, {{1, 4}, 30}, {{0, 2}, 30}, {{3, 0}, 5}});
    StaffRollPlan::Roles r = StaffRollPlan::PickRoles(teams);
    EXPECT_EQ(r.best, (Member{2, 3}));
    // The other 50, at {2, 1}, is passed over although it isn't the best member: a runner-up's
    // value must differ from the best value.
    EXPECT_EQ(r.runner, (Member{1, 4}));   // of the two 30s the later
    EXPECT_EQ(r.lowest, (Member{3, 4}));   // every 0 ties: the last member of all
}

TEST(StaffRollPlan, EveryRoleNamesAMemberWhenNobodyQualifies)
{
    // All tied: nobody differs from the best, so the original leaves the runner-up unset.
    Teams tied{};
    for (auto& t : tied)
        for (auto& p : t.memberPoints) p = 12;
    StaffRollPlan::Roles r = StaffRollPlan::PickRoles(tied);
    EXPECT_EQ(r.best, (Member{3, 4}));
    EXPECT_EQ(r.runner, (Member{3, 3}));  // the last other member
    // Best and lowest may be the same member; the runner-up alone is kept apart from the best
    // here.
    EXPECT_EQ(r.lowest, (Member{3, 4}));
    // Everyone above 10000: no lowest below the start value.
    Teams high{};
    // Gives twenty distinct values, from 20000 at {0, 0} down to 19981 at {3, 4}, so no tie rule
    // can decide the result.
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) high[static_cast<size_t>(t)].memberPoints[m] = static_cast<uint16_t>(20000 - t * 5 - m);
    r = StaffRollPlan::PickRoles(high);
    EXPECT_EQ(r.best, (Member{0, 0}));
    EXPECT_EQ(r.lowest, (Member{3, 4}));
    EXPECT_EQ(r.runner, (Member{0, 1}));
    // Every team empty: all zero, still three members.
    r = StaffRollPlan::PickRoles(Teams{});
    EXPECT_EQ(r.best, (Member{3, 4}));
    EXPECT_EQ(r.runner, (Member{3, 3}));
}

TEST(StaffRollPlan, ThePortraitSlices)
{
    struct Case {
        int id;
        float x;
    };
    // The last id, 0xFFFF, still has to give a usable offset. Exact float comparison works because
    // the offsets are whole numbers.
    for (Case c : {Case{18, 102}, {1, 208}, {25, 198}, {2, 125}, {43, 125}, {0, 145}, {33, 167}, {41, 167},
                   {0xFFFF, 167}})
        EXPECT_EQ(StaffRollPlan::PortraitOffset(c.id), c.x) << c.id;
}

TEST(StaffRollPlan, FastForwardAdvancesElevenFramesAndTheMusicStillStartsAt60)
{
    StaffRollPlan plan;
    int musicAt = -1;
    for (int i = 0; i < 70; ++i) {
        StaffRollPlan::Pass p = plan.Step(pad::kButton4, false, false);
        // Step has already advanced the roll when it returns, so the frame just played is one
        // less: the pass for frame 60 leaves rollFrame at 61.
        if (p.playMusic) musicAt = plan.rollFrame() - 1;
    }
    EXPECT_EQ(musicAt, 60);
    // 61 single frames, then 9 fast passes of 11.
    EXPECT_EQ(plan.rollFrame(), 61 + 9 * 11);
    // Both scroll values move one unit per roll frame, not per pass, in opposite directions: 20160
    // here and 19840 below.
    EXPECT_EQ(plan.scrollA(), 20000 + 61 + 9 * 11);
    EXPECT_EQ(plan.scrollB(), 20000 - 61 - 9 * 11);
}

TEST(StaffRollPlan, TheColumnsScrollFromOneBelowTheBackdropAtFrame1182)
{
    StaffRollPlan plan;
    while (plan.rollFrame() < 1182) plan.Step(0, false, false);
    EXPECT_EQ(plan.scrollB(), plan.scrollA() - 1);
    plan.Step(0, false, false);
    // One more frame widens the gap from 1 to 3, two units a frame. By frame 5790 the two values
    // have to meet again.
    EXPECT_EQ(plan.scrollB(), plan.scrollA() - 3);
    while (plan.rollFrame() < 5790) plan.Step(0, false, false);
    EXPECT_EQ(plan.scrollB(), plan.scrollA());
}

TEST(StaffRollPlan, DecideWorksFrom7000AndEndsTheRoll90PassesLater)
{
    for (bool epilogue : {true, false}) {
        StaffRollPlan plan;
        // The count bound ends the loop even if the roll stopped advancing; the assertion after it
        // then reports the wrong frame.
        for (int i = 0; i < 7000 && plan.rollFrame() < 6999; ++i) {
            const StaffRollPlan::Pass early = plan.Step(pad::kButton1, false, epilogue);
            ASSERT_FALSE(early.stopMusic) << "decided at frame " << plan.rollFrame();
            ASSERT_EQ(early.next, 0) << "ended at frame " << plan.rollFrame();
        }
        ASSERT_EQ(plan.rollFrame(), 6999);
        // -1 means that the end has not been decided yet.
        EXPECT_EQ(plan.endCounter(), -1);
        StaffRollPlan::Pass p = plan.Step(pad::kButton1, false, epilogue);  // frame 6999: not yet
        EXPECT_EQ(plan.endCounter(), -1);
        // The same button bits were passed on every earlier pass, so the decision needs no release
        // and new press once frame 7000 is reached.
        p = plan.Step(pad::kButton1, false, epilogue);  // frame 7000
        EXPECT_TRUE(p.stopMusic);
        // Starts at 1 because the pass that returns a next scene ends the loop without being
        // counted in it. The bound of 200 stops a roll that never ends.
        int passes = 1;
        while ((p = plan.Step(0, false, epilogue)).next == 0 && passes < 200) ++passes;
        EXPECT_EQ(passes, 90);
        EXPECT_EQ(p.next, epilogue ? 14 : 2);
    }
}

TEST(StaffRollPlan, EscLeavesForTheTitleEvenWhenTheEndingHolds)
{
    StaffRollPlan plan;
    // Leaves on the very first pass, without the wait of 90 passes that a decision brings.
    EXPECT_EQ(plan.Step(0, true, true).next, 2);
    StaffRollPlan waiting;
    // 9000 passes run well beyond frame 7000, so this also shows that reaching the decide range
    // doesn't end the roll by itself.
    for (int i = 0; i < 9000; ++i) EXPECT_EQ(waiting.Step(0, false, true).next, 0);  // without decide it stays
}

TEST(StaffRollPlan, TimelineCheckpoints)
{
    StaffRollPlan::Roles roles;
    // Three different teams, so the checks can tell which role colours which panel: best the full
    // one, runner-up the left, lowest the right.
    roles.best = {1, 0};
    roles.runner = {2, 0};
    roles.lowest = {0, 0};
    using RC = RollColour;
    EXPECT_EQ(StaffRollPlan::BackdropAt(1001, roles).full, (RC{255, 255, 255}));
    EXPECT_EQ(StaffRollPlan::BackdropAt(1002, roles).full, (RC{255, 255, 255}));
    // The fraction is dropped after the subtraction: 255 - 2.13 = 252.87 gives 252, and 98 frames
    // in, 255 - 208.74 = 46.26 gives 46.
    EXPECT_EQ(StaffRollPlan::BackdropAt(1003, roles).full, (RC{252, 255, 255}));  // 255 - trunc(2.13)
    EXPECT_EQ(StaffRollPlan::BackdropAt(1100, roles).full, (RC{46, 255, 255}));  // 255 - trunc(2.13 x 98)
    EXPECT_FALSE(StaffRollPlan::BackdropAt(1100, roles).middle);
    EXPECT_TRUE(StaffRollPlan::BackdropAt(1182, roles).middle);
    EXPECT_EQ(StaffRollPlan::BackdropAt(2300, roles).full, (RC{110, 255, 144}));
    EXPECT_EQ(StaffRollPlan::BackdropAt(3500, roles).full, (RC{38, 38, 255}));
    EXPECT_EQ(StaffRollPlan::BackdropAt(4600, roles).full, (RC{117, 35, 255}));
    StaffRollPlan::Backdrop turn = StaffRollPlan::BackdropAt(5760, roles);
    EXPECT_TRUE(turn.sides);
    EXPECT_EQ(turn.full, (RC{255, 143, 127}));  // toward blue (team 1)
    EXPECT_EQ(turn.left, (RC{146, 35, 255}));   // toward yellow (team 2)
    EXPECT_EQ(turn.right, (RC{127, 143, 255})); // toward red (team 0)
    StaffRollPlan::Backdrop fin = StaffRollPlan::BackdropAt(5850, roles);
    EXPECT_FALSE(fin.middle);
    // The blends must land exactly on the team colours, with no rounding remainder left over.
    EXPECT_EQ(fin.full, StaffRollPlan::TeamColour(1));
    EXPECT_EQ(fin.left, StaffRollPlan::TeamColour(2));
    EXPECT_EQ(fin.right, StaffRollPlan::TeamColour(0));

    EXPECT_EQ(StaffRollPlan::FlashAlpha(179), 255);
    // Fits a fall of one per frame, 435 - 300 = 135. At 179 the same sum would be 256, which is
    // held at 255.
    EXPECT_EQ(StaffRollPlan::FlashAlpha(300), 135);
    EXPECT_EQ(StaffRollPlan::FlashAlpha(435), 0);
    EXPECT_EQ(StaffRollPlan::OpeningPlateAlpha(951), 255);
    EXPECT_EQ(StaffRollPlan::OpeningPlateAlpha(1000), 153);
    EXPECT_LT(StaffRollPlan::OpeningPlateAlpha(1072), 0);
    EXPECT_LT(StaffRollPlan::BandAlpha(1061), 0);
    EXPECT_EQ(StaffRollPlan::BandAlpha(1100), 101);
    EXPECT_EQ(StaffRollPlan::BandAlpha(6000), 160);
    EXPECT_EQ(StaffRollPlan::BandAlpha(6430), 96);
    EXPECT_EQ(StaffRollPlan::ClosingFadeAlpha(6485), 0);
    EXPECT_EQ(StaffRollPlan::ClosingFadeAlpha(6600), 114);
    EXPECT_LT(StaffRollPlan::ClosingPlateAlpha(6931, -1), 0);
    // Three frames after 6931 at 32 a frame give 96; by 6960 the value has reached its cap of 255.
    EXPECT_EQ(StaffRollPlan::ClosingPlateAlpha(6934, -1), 96);
    EXPECT_EQ(StaffRollPlan::ClosingPlateAlpha(6960, -1), 255);
    // The second argument is the end counter. Once it runs, it fades the plate over the 90 closing
    // passes: about half is left at 45 and nothing at 90.
    EXPECT_EQ(StaffRollPlan::ClosingPlateAlpha(7100, 45), 128);
    EXPECT_EQ(StaffRollPlan::ClosingPlateAlpha(7100, 90), 0);

    float y = 0;
    // Asserted rather than expected, since y holds no fresh position when the call returns false.
    ASSERT_TRUE(StaffRollPlan::ColumnRuleY(1012, 0, y));
    EXPECT_EQ(y, -400.0f);
    ASSERT_TRUE(StaffRollPlan::ColumnRuleY(1012, 1, y));
    EXPECT_EQ(y, 400.0f);
    ASSERT_TRUE(StaffRollPlan::ColumnRuleY(5860, 2, y));
    EXPECT_EQ(y, 80.0f);
    // The rules don't all end together: at this frame rule 1 has gone while rule 3 is still drawn.
    EXPECT_FALSE(StaffRollPlan::ColumnRuleY(6466, 1, y));
    EXPECT_TRUE(StaffRollPlan::ColumnRuleY(6466, 3, y));
    float x = 0;
    ASSERT_TRUE(StaffRollPlan::BandRuleX(1000, 0, x));
    // 38 frames after 962 the rule has covered about 405 of its 852 units, so x is near -446.7.
    // Rule 3 mirrors it from the other side.
    EXPECT_NEAR(x, 10.6667f * 38 - 852, 0.01f);
    ASSERT_TRUE(StaffRollPlan::BandRuleX(1000, 3, x));
    EXPECT_NEAR(x, 852 - 10.6667f * 38, 0.01f);
    ASSERT_TRUE(StaffRollPlan::BandRuleX(2000, 1, x));
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(StaffRollPlan::BandRuleX(961, 0, x));
}

TEST(StaffRollPlan, CellsSlideInThroughTheirWindowAndOutAgain)
{
    const float h = 88, s = StaffRollPlan::kTitleSpeed;
    EXPECT_FALSE(StaffRollPlan::SlideAt(1212, 1212, 1698, s, h).drawn);  // start itself is not drawn
    StaffRollPlan::Slide in = StaffRollPlan::SlideAt(1213, 1212, 1698, s, h);
    EXPECT_TRUE(in.drawn);
    // After one frame a strip of 1.4666 shows, cut from the cell's bottom edge; srcTop and height
    // add up to the full 88.
    EXPECT_NEAR(in.srcTop, 88 - 1.4666f, 1e-3f);
    EXPECT_NEAR(in.height, 1.4666f, 1e-3f);
    StaffRollPlan::Slide whole = StaffRollPlan::SlideAt(1500, 1212, 1698, s, h);
    EXPECT_EQ(whole.srcTop, 0.0f);
    EXPECT_EQ(whole.height, 88.0f);
    EXPECT_EQ(whole.y, 0.0f);
    StaffRollPlan::Slide out = StaffRollPlan::SlideAt(1708, 1212, 1698, s, h);
    // Ten frames past the end the cell has moved down 14.666 and its height has shrunk by as much,
    // so its lower edge stays at 88.
    EXPECT_NEAR(out.y, 14.666f, 1e-3f);
    EXPECT_NEAR(out.height, 88 - 14.666f, 1e-3f);
    // 61 frames at 1.4666 make about 89.5, more than the cell's 88, so nothing is left to draw.
    EXPECT_FALSE(StaffRollPlan::SlideAt(1759, 1212, 1698, s, h).drawn);
    // A caption, 26 texels at 0.4333 a frame: half in after 30 frames, whole less than a texel
    // above the window just before 60.
    StaffRollPlan::Slide cap = StaffRollPlan::SlideAt(1182 + 30, 1182, 5790, StaffRollPlan::kCaptionSpeed, 26);
    EXPECT_NEAR(cap.srcTop, 26 - 0.4333f * 30, 1e-3f);
    EXPECT_NEAR(cap.height, 0.4333f * 30, 1e-3f);
    cap = StaffRollPlan::SlideAt(1182 + 59, 1182, 5790, StaffRollPlan::kCaptionSpeed, 26);
    EXPECT_EQ(cap.srcTop, 0.0f);
    // 59 frames cover about 25.56 of the 26 texels, so y is near -0.44 and the whole caption is
    // drawn.
    EXPECT_NEAR(cap.y, 0.4333f * 59 - 26, 1e-3f);

    float y = 0;
    ASSERT_TRUE(StaffRollPlan::StripY(1183, 1182, 2334, true, y));
    // One frame in, at 16 units a frame from 480; the flag set to false gives the mirrored path.
    EXPECT_EQ(y, 464.0f);
    ASSERT_TRUE(StaffRollPlan::StripY(1183, 1182, 2334, false, y));
    EXPECT_EQ(y, -464.0f);
    ASSERT_TRUE(StaffRollPlan::StripY(2340, 1182, 2334, true, y));
    // Six frames after the end at the same 16 a frame, the strip has gone on past 0 to -96.
    EXPECT_EQ(y, -96.0f);
    EXPECT_FALSE(StaffRollPlan::StripY(2365, 1182, 2334, true, y));
}
