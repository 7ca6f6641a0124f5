// Each menu and results scene on its own, driven through the real input path: every seat's pad is
// its own row of keyboard keys (the event harness), and each test asks which seat's buttons do what
// in that scene, which scene comes next, and what Esc does.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "chara/CharaManager.h"
#include "events/EventHarness.h"
#include "platform/GameSetting.h"
#include "platform/RenderClass.h"
#include "scenes/CharaSelectClass.h"
#include "scenes/EpilogueClass.h"
#include "scenes/InterAthleticClass.h"
#include "scenes/InterimResultClass.h"
#include "scenes/LastResultClass.h"
#include "scenes/MenuInput.h"
#include "scenes/StaffRollClass.h"
#include "scenes/TeamPicker.h"
#include "scenes/TeamSelectCharaGraphic.h"
#include "scenes/TeamSelectClass.h"
#include "world/EffectManager.h"

namespace {

using menu::kButton1, menu::kButton2, menu::kButton4, menu::kDown, menu::kRight;

class SceneWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        gs = GameSetting::GetInstance();
        savedRules = gs->rules;
        savedProgress = gs->progress;
        savedOption = gs->option;
        savedHumans = gs->humanPlayers;
        savedCpus = gs->cpuPlayers;
        harness = std::make_unique<EventHarness>(true);
        ASSERT_TRUE(harness->deviceOpen());
        gs->option = OptionRecord::Defaults();
        gs->rules = RuleBlock::Defaults();
        gs->progress = AthleticProgress::Fresh();
        Humans(1);
        CharaManager* cm = CharaManager::GetInstance();
        cm->Setup();
        for (int t = 0; t < 4; ++t)
            for (int m = 0; m < 5; ++m) {
                cm->teams[static_cast<size_t>(t)].members[m] = TeamPicker::PickedMember(10 * t + m, t);
                cm->teams[static_cast<size_t>(t)].memberPoints[m] = static_cast<uint16_t>(10 * t + m);
            }
        // Long stretches need no pictures: the draws are dropped (the scenes still run their draws).
        RenderClass::GetInstance()->SetDiscardDraws(true);
        PartControlClass::SetPresentForTest(+[] { return 0; });
        TeamSelectCharaGraphic* portraits = TeamSelectCharaGraphic::GetInstance();
        portraits->Join();
        portraits->Pump();
        portraits->Release();
        portraits->SetSource(nullptr);
    }
    void TearDown() override
    {
        TeamSelectCharaGraphic* portraits = TeamSelectCharaGraphic::GetInstance();
        portraits->Join();
        portraits->Pump();
        portraits->Release();
        portraits->SetSource(nullptr);
        RenderClass::GetInstance()->SetDiscardDraws(false);
        PartControlClass::SetPresentForTest(nullptr);
        EffectManager::GetInstance()->Clear();
        harness.reset();
        CharaManager::GetInstance()->Setup();
        gs->rules = savedRules;
        gs->progress = savedProgress;
        gs->option = savedOption;
        gs->humanPlayers = savedHumans;
        gs->cpuPlayers = savedCpus;
    }
    void Humans(int h)
    {
        gs->humanPlayers = static_cast<uint8_t>(h);
        gs->cpuPlayers = static_cast<uint8_t>(4 - h);
    }
    // n ticks with the pads as they are; the first scene id returned (0: none), and in `at` the
    // number of ticks it took.
    int Ticks(PartControlClass& s, int n, int* at = nullptr)
    {
        for (int i = 0; i < n; ++i) {
            const int r = harness->TickScene(s);
            if (r != 0) {
                if (at) *at = i + 1;
                return r;
            }
        }
        return 0;
    }
    // Seat `seat` holds `bits` for one tick, then lets go for one; the scene id of either tick.
    int Press(PartControlClass& s, int seat, uint16_t bits)
    {
        harness->SetPad(seat, bits);
        const int r = harness->TickScene(s);
        harness->SetPad(seat, 0);
        const int r2 = harness->TickScene(s);
        return r != 0 ? r : r2;
    }
    // Button 1 pressed and let go by the first `seats` seats, tick after tick, until the scene
    // leaves (at most 400 ticks); its result.
    int DecideAll(PartControlClass& s, int seats)
    {
        for (int i = 0; i < 400; ++i) {
            for (int seat = 0; seat < seats; ++seat) harness->SetPad(seat, i % 2 == 0 ? kButton1 : 0);
            const int r = harness->TickScene(s);
            if (r != 0) {
                for (int seat = 0; seat < seats; ++seat) harness->SetPad(seat, 0);
                return r;
            }
        }
        return 0;
    }
    // The tournament's end that leads on to the epilogue with one human player: team 0, led by
    // character 25, wins the default rules over a team led by character 0, with a bonus round.
    void SetUpTheEnding()
    {
        auto& teams = CharaManager::GetInstance()->teams;
        teams[0].members[0].charaId = 25;
        teams[1].members[0].charaId = 0;
        gs->progress.teamTotal = {50, 10, 10, 10};
        gs->progress.eventIndex = 3;
        gs->rules.bonusRound[3] = 1;
    }
    // Esc held for one tick: what the scene returns.
    int Esc(PartControlClass& s)
    {
        harness->SetEsc(true);
        const int r = harness->TickScene(s);
        harness->SetEsc(false);
        return r;
    }

    GameSetting* gs = nullptr;
    std::unique_ptr<EventHarness> harness;
    RuleBlock savedRules{};
    AthleticProgress savedProgress{};
    OptionRecord savedOption{};
    uint8_t savedHumans = 1, savedCpus = 3;
};

// ---------------------------------------------------------------- team select

TEST_F(SceneWiring, TeamSelectTakesEachTeamsPicksFromItsOwnSeatAndTheComputerTeamsFromSeatZero)
{
    for (int humans : {2, 4}) {
        SCOPED_TRACE(humans);
        Humans(humans);
        TeamSelectClass s;
        Ticks(s, 2);
        int finished = 0;
        for (int team = 0; team < 4; ++team) {
            SCOPED_TRACE(team);
            const int seat = team < humans ? team : 0;
            ASSERT_EQ(s.picker().team(), team);
            // The other seats move and pick nothing.
            for (int other = 0; other < 4; ++other) {
                if (other == seat) continue;
                EXPECT_EQ(Press(s, other, kDown), 0);
                EXPECT_EQ(Press(s, other, kButton1), 0);
            }
            EXPECT_EQ(s.picker().row(), team == 0 ? 0 : team - 1);
            EXPECT_EQ(s.picker().pickCount(), 5 * team);
            // Its own seat moves the row cursor one down (to row `team`) and takes the row.
            if (team > 0) Press(s, seat, kDown);
            EXPECT_EQ(s.picker().row(), team);
            harness->SetPad(seat, kButton1);
            finished = harness->TickScene(s);
            harness->SetPad(seat, 0);
            EXPECT_EQ(s.picker().pickCount(), 5 * team + 5);
        }
        ASSERT_EQ(finished, 0);
        EXPECT_TRUE(s.picker().allPicked());
        const auto& teams = CharaManager::GetInstance()->teams;
        for (int t = 0; t < 4; ++t)
            for (int m = 0; m < 5; ++m) EXPECT_EQ(teams[static_cast<size_t>(t)].members[m].charaId, 5 * t + m);
        // 30 frames after the last pick the fade starts; 11 frames later the between-events screen.
        int at = 0;
        EXPECT_EQ(Ticks(s, 60, &at), 12);
        EXPECT_EQ(at, 41);
    }
}

TEST_F(SceneWiring, TeamSelectUndoIsTheSeatOfTheLastPickingTeam)
{
    Humans(2);
    TeamSelectClass s;
    Ticks(s, 2);
    Press(s, 0, kButton1);  // team 0: row 0
    Press(s, 1, kDown);
    Press(s, 1, kButton1);  // team 1: row 1
    ASSERT_EQ(s.picker().pickCount(), 10);
    ASSERT_EQ(s.picker().team(), 2);
    // Team 1's pick is undone by seat 1 only, though seat 0 drives the computer team now picking.
    Press(s, 0, kButton2);
    EXPECT_EQ(s.picker().pickCount(), 10);
    Press(s, 1, kButton2);
    EXPECT_EQ(s.picker().pickCount(), 5);
    EXPECT_EQ(s.picker().team(), 1);
    Press(s, 1, kButton1);  // row 1 again
    Press(s, 0, kDown);
    Press(s, 0, kButton1);  // team 2 (the computer's) by seat 0: row 2
    ASSERT_EQ(s.picker().pickCount(), 15);
    // A computer team's pick is undone by seat 0.
    Press(s, 1, kButton2);
    EXPECT_EQ(s.picker().pickCount(), 15);
    Press(s, 0, kButton2);
    EXPECT_EQ(s.picker().pickCount(), 10);
    EXPECT_EQ(s.picker().team(), 2);
}

TEST_F(SceneWiring, TeamSelectEscLeavesForTheTitle)
{
    Humans(2);
    TeamSelectClass s;
    Ticks(s, 3);
    Press(s, 0, kButton1);
    EXPECT_EQ(Esc(s), 2);
}

// ---------------------------------------------------------------- member select

TEST_F(SceneWiring, MemberSelectLeadsToTheEventAtTheEventIndexOfEveryOrder)
{
    const std::array<std::array<uint16_t, 3>, 3> orders = {{{6, 7, 8}, {8, 6, 7}, {7, 8, 6}}};
    for (const auto& order : orders)
        for (int index = 0; index < 3; ++index)
            for (int lastRound : {0, 1}) {
                SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2] << " index " << index
                                                << (lastRound ? " last round" : " round 0"));
                gs->rules = RuleBlock::Defaults();
                for (int slot = 0; slot < 3; ++slot) gs->rules.SetEventDefaults(slot, order[static_cast<size_t>(slot)]);
                gs->progress = AthleticProgress::Fresh();
                gs->progress.eventIndex = static_cast<uint16_t>(index);
                gs->progress.round =
                    static_cast<uint16_t>(lastRound ? gs->rules.rounds[static_cast<size_t>(index)] - 1 : 0);
                CharaSelectClass s;
                Ticks(s, 40);
                EXPECT_EQ(DecideAll(s, 1), order[static_cast<size_t>(index)]);
            }
}

TEST_F(SceneWiring, MemberSelectGivesEachHumanTeamItsOwnSeatsCursorAndDecide)
{
    for (int humans : {2, 4}) {
        SCOPED_TRACE(humans);
        Humans(humans);
        gs->progress.round = 0;
        CharaSelectClass s;
        Ticks(s, 40);
        // The computer teams have decided by now; the human teams wait.
        for (int t = 0; t < 4; ++t) EXPECT_EQ(s.menu().decided(t), t >= humans) << t;
        std::array<int, 4> cursor{};
        for (int t = 0; t < 4; ++t) cursor[static_cast<size_t>(t)] = s.menu().cursor(t);
        for (int seat = 0; seat < humans; ++seat) {
            SCOPED_TRACE(seat);
            // A right edge moves the seat's own team's cursor up by one, from 4 to 0.
            Press(s, seat, kRight);
            cursor[static_cast<size_t>(seat)] = (cursor[static_cast<size_t>(seat)] + 1) % 5;
            for (int t = 0; t < 4; ++t) EXPECT_EQ(s.menu().cursor(t), cursor[static_cast<size_t>(t)]) << t;
            Press(s, seat, kButton1);
            for (int t = 0; t < humans; ++t) EXPECT_EQ(s.menu().decided(t), t <= seat) << t;
        }
        int r = Ticks(s, 80);
        EXPECT_EQ(r, 6);
        const auto& teams = CharaManager::GetInstance()->teams;
        for (int t = 0; t < humans; ++t) EXPECT_EQ(teams[static_cast<size_t>(t)].memberInPlay, cursor[static_cast<size_t>(t)]);
    }
}

TEST_F(SceneWiring, MemberSelectClearsTheMarksAndLineUpsOnlyInRoundZero)
{
    for (int round : {0, 1}) {
        SCOPED_TRACE(round);
        gs->progress.round = static_cast<uint16_t>(round);
        auto& teams = CharaManager::GetInstance()->teams;
        const uint16_t marks[5] = {2, 1, 0, 0, 3};
        for (TeamRecord& t : teams)
            for (int m = 0; m < 5; ++m) {
                t.memberMarks[m] = marks[m];
                t.lineUp[m] = static_cast<int16_t>(4 - m);
            }
        CharaSelectClass s;
        Ticks(s, 40);
        const int chosen = s.menu().cursor(0);
        EXPECT_EQ(DecideAll(s, 1), 6);
        const TeamRecord& human = teams[0];
        for (int m = 0; m < 5; ++m) {
            const int before = round == 0 ? 0 : marks[m];
            EXPECT_EQ(human.memberMarks[m], before + (m == chosen ? 1 : 0)) << m;
            // The human team's line-up is no computer's: round 0 leaves it cleared.
            EXPECT_EQ(human.lineUp[m], round == 0 ? -2 : 4 - m) << m;
        }
    }
}

TEST_F(SceneWiring, MemberSelectEscLeavesForTheTitle)
{
    Humans(2);
    CharaSelectClass s;
    Ticks(s, 35);
    EXPECT_EQ(Esc(s), 2);
}

// ---------------------------------------------------------------- between events

TEST_F(SceneWiring, BetweenEventsCanBeSkippedFromEverySeatAndLeadsToMemberSelect)
{
    for (int index = 0; index < 3; ++index)
        for (int seat = 0; seat < 4; ++seat) {
            SCOPED_TRACE(testing::Message() << "index " << index << " seat " << seat);
            gs->progress.eventIndex = static_cast<uint16_t>(index);
            InterAthleticClass s;
            Ticks(s, 67);  // the load and passes 1-66
            int at = 0;
            harness->SetPad(seat, kButton1);  // pass 67: the skip
            int r = Ticks(s, 1, &at);
            harness->SetPad(seat, 0);
            ASSERT_EQ(r, 0);
            r = Ticks(s, 40, &at);
            EXPECT_EQ(r, 5);
            EXPECT_EQ(at, 11);  // the scene ends in pass 78
        }
    InterAthleticClass s;
    int at = 0;
    EXPECT_EQ(Ticks(s, 400, &at), 5);
    EXPECT_EQ(at, 373) << "unskipped: the load, then passes 1-372";
}

TEST_F(SceneWiring, BetweenEventsEscLeavesForTheTitle)
{
    InterAthleticClass s;
    Ticks(s, 10);
    EXPECT_EQ(Esc(s), 2);
}

// ---------------------------------------------------------------- interim results

TEST_F(SceneWiring, InterimResultsWaitForEveryHumanSeatThenAnySeatCloses)
{
    for (int humans : {1, 2, 4}) {
        SCOPED_TRACE(humans);
        Humans(humans);
        gs->progress.eventIndex = 1;
        gs->progress.teamTotal = {30, 80, -5, 0};
        InterimResultClass s;
        Ticks(s, 5);
        for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(s.flow().confirmed(seat), seat >= humans) << seat;
        // The human seats confirm one by one, last seat first; each confirms only itself.
        for (int seat = humans - 1; seat >= 0; --seat) {
            Press(s, seat, kButton1);
            for (int k = 0; k < 4; ++k) EXPECT_EQ(s.flow().confirmed(k), k >= seat) << seat << " " << k;
        }
        // The last confirm came during the count: it jumps to its end; the leader found, decide
        // is locked for 30 passes.
        EXPECT_EQ(s.flow().countValue(), 10000u);
        for (int i = 0; i < 200 && (s.flow().leadingTeam() < 0 || s.flow().decideLock() != 0); ++i) Ticks(s, 1);
        EXPECT_EQ(s.flow().leadingTeam(), 1);
        EXPECT_EQ(s.flow().closeFade(), 0);
        // Then any seat's decide closes, also a computer seat's.
        harness->SetPad(3, kButton1);
        int at = 0;
        const int r = Ticks(s, 40, &at);
        harness->SetPad(3, 0);
        EXPECT_EQ(r, 12);
        EXPECT_EQ(at, 12) << "the switch comes in the twelfth pass after the close started";
    }
}

TEST_F(SceneWiring, InterimResultsGoToTheTitleWhenNoEventFollowsAndOnEsc)
{
    gs->progress.eventIndex = 3;  // the fourth slot names no event
    gs->progress.teamTotal = {30, 80, -5, 0};
    {
        InterimResultClass s;
        Ticks(s, 5);
        Press(s, 0, kButton1);
        for (int i = 0; i < 200 && (s.flow().leadingTeam() < 0 || s.flow().decideLock() != 0); ++i) Ticks(s, 1);
        harness->SetPad(1, kButton1);
        EXPECT_EQ(Ticks(s, 40), 2);
        harness->SetPad(1, 0);
    }
    gs->progress.eventIndex = 1;
    InterimResultClass s;
    Ticks(s, 5);
    EXPECT_EQ(Esc(s), 2);
}

// ---------------------------------------------------------------- final results

TEST_F(SceneWiring, FinalResultsWaitForEveryHumanSeatsConfirmThenGoToTheStaffRoll)
{
    for (int humans : {2, 4}) {
        SCOPED_TRACE(humans);
        Humans(humans);
        gs->progress.eventIndex = 3;
        gs->progress.teamTotal = {120, 340, 90, 340};
        LastResultClass s;
        // Every human seat but the last holds button 1 through the whole show.
        for (int seat = 0; seat + 1 < humans; ++seat) harness->SetPad(seat, kButton1);
        ASSERT_EQ(Ticks(s, 1 + 319 + 1369 + 400), 0);
        ASSERT_EQ(s.show().phase(), LastResultShow::kWinner);
        EXPECT_EQ(Ticks(s, 100), 0) << "the last human seat has not confirmed";
        harness->SetPad(humans - 1, kButton1);
        int at = 0;
        EXPECT_EQ(Ticks(s, 100, &at), 13);
        EXPECT_EQ(at, 61);  // the confirm, then the 60-frame fade
        for (int seat = 0; seat < 4; ++seat) harness->SetPad(seat, 0);
    }
}

// ---------------------------------------------------------------- staff roll

TEST_F(SceneWiring, StaffRollTakesFastForwardAndDecideFromEverySeat)
{
    struct Case {
        int humans;
        int fastSeat, decideSeat;
        int next;
    };
    // The ending holds with one human player only.
    for (const Case c : {Case{1, 3, 2, 14}, Case{2, 1, 0, 2}, Case{4, 2, 3, 2}}) {
        SCOPED_TRACE(c.humans);
        Humans(c.humans);
        SetUpTheEnding();
        StaffRollClass s;
        Ticks(s, 62);
        harness->SetPad(c.fastSeat, kButton4);
        Ticks(s, 640);  // 61 + 640 x 11 frames: past 7000
        harness->SetPad(c.fastSeat, 0);
        EXPECT_GE(s.plan().rollFrame(), 7000);
        EXPECT_EQ(s.plan().endCounter(), -1);
        harness->SetPad(c.decideSeat, kButton1);
        Ticks(s, 1);
        harness->SetPad(c.decideSeat, 0);
        EXPECT_EQ(s.plan().endCounter(), 1);
        int at = 0;
        EXPECT_EQ(Ticks(s, 200, &at), c.next);
        EXPECT_EQ(at, 90);
    }
}

TEST_F(SceneWiring, StaffRollEscLeavesForTheTitleEvenWhenTheEpilogueWouldFollow)
{
    SetUpTheEnding();
    StaffRollClass s;
    Ticks(s, 10);
    ASSERT_TRUE(s.toEpilogue());
    EXPECT_EQ(Esc(s), 2);
}

// ---------------------------------------------------------------- epilogue

TEST_F(SceneWiring, EpilogueReadsOnFromEverySeatAndEndsInTheTitle)
{
    EpilogueClass s;
    Ticks(s, 260);
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        // The lines read so far: every press of button 1 reveals one more.
        const int read = s.flow().firstLine() + s.flow().linesShownBefore();
        Press(s, seat, kButton1);
        EXPECT_EQ(s.flow().firstLine() + s.flow().linesShownBefore(), read + 1);
        Ticks(s, 70);  // past a picture's cross-fade, should the line have turned one
    }
    // Button 4 held by the last seat reads through to the end.
    harness->SetPad(3, kButton4);
    EXPECT_EQ(Ticks(s, 2000), 2);
    harness->SetPad(3, 0);
    EXPECT_EQ(s.flow().paragraph(), EpilogueFlow::kParagraphs);
}

TEST_F(SceneWiring, EpilogueEscLeavesForTheTitle)
{
    EpilogueClass s;
    Ticks(s, 10);
    EXPECT_EQ(Esc(s), 2);
}

}  // namespace
