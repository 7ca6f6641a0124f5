// The developer's short cut into one event: its arguments and the line-up it prepares.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "app/DebugEventStart.h"
#include "chara/CharaManager.h"
#include "events/PartAthleticBase.h"
#include "platform/GameSetting.h"
#include "scenes/StaffRollPlan.h"

// Checks the path from command line to playable state: Parse turns the arguments into a Request,
// and PrepareTournament writes that into the shared GameSetting and CharaManager, where the tests
// read it back. Since both outlive a test, the tests that prepare a tournament set the body table
// up again at their end, and the player count where they changed it from one.
TEST(DebugEventStart, ArgumentsAndRanges)
{
    // Arrays rather than literals, because the argument list holds pointers to writable
    // characters.
    char prog[] = "halvenstrome", ev[] = "--event=8", st[] = "--stage=2", hu[] = "--humans=0", bad[] = "--event=99",
         junk[] = "--stage=x";
    char* a[] = {prog, ev, st, hu};
    debug_event::Request r = debug_event::Parse(4, a);
    EXPECT_EQ(r.event, 8);
    EXPECT_EQ(r.stage, 2);
    EXPECT_EQ(r.humans, 0);
    char* b[] = {prog, bad, junk};
    // The count includes the program's name. With no humans argument given, the request falls back
    // to one player.
    r = debug_event::Parse(3, b);
    EXPECT_EQ(r.event, 0) << "out of range: no short cut";
    EXPECT_EQ(r.stage, 0);
    EXPECT_EQ(r.humans, 1);
}

TEST(DebugEventStart, PreparesARoundTheEventAccepts)
{
    debug_event::Request r;
    r.event = 8;
    r.stage = 1;
    r.humans = 2;
    debug_event::PrepareTournament(r);
    GameSetting* gs = GameSetting::GetInstance();
    EXPECT_TRUE(PartAthleticBase::RulesFitEvent(8));
    // The stage asked for ends up as the variant of the current event's first round.
    EXPECT_EQ(gs->rules.roundVariant[gs->progress.eventIndex][0], 1);
    EXPECT_EQ(gs->humanPlayers, 2);
    CharaManager* cm = CharaManager::GetInstance();
    // The request names no character, yet each of the four teams needs a member able to play.
    for (int t = 0; t < 4; ++t) {
        EXPECT_TRUE(IsValidCharaId(cm->teams[t].InPlay().charaId));
        EXPECT_EQ(cm->teams[t].InPlay().team, t);
        EXPECT_GT(cm->teams[t].InPlay().carriedVitality, 0);
    }
    cm->Setup();
    gs->humanPlayers = 1;
}

TEST(DebugEventStart, TheFirstTeamCanBeGivenACharacter)
{
    char prog[] = "halvenstrome", ev[] = "--event=8", ch[] = "--chara=12", bad[] = "--chara=45";
    char* a[] = {prog, ev, ch};
    debug_event::Request r = debug_event::Parse(3, a);
    EXPECT_EQ(r.chara, 12);
    char* b[] = {prog, ev, bad};
    // This result is not stored, so r still holds character 12 for the preparation below.
    EXPECT_EQ(debug_event::Parse(3, b).chara, -1) << "out of range: the ready-made member";
    r.humans = 1;
    debug_event::PrepareTournament(r);
    CharaManager* cm = CharaManager::GetInstance();
    EXPECT_EQ(cm->teams[0].InPlay().charaId, 12);
    EXPECT_EQ(cm->teams[0].InPlay().team, 0);
    cm->Setup();
}

TEST(DebugEventStart, TheStaffRollShortCutMeetsTheEndingConditionWithOneHumanPlayer)
{
    char prog[] = "halvenstrome", ev[] = "--event=13", nine[] = "--event=9";
    char* a[] = {prog, ev};
    debug_event::Request r = debug_event::Parse(2, a);
    EXPECT_EQ(r.event, 13);
    char* b[] = {prog, nine};
    EXPECT_EQ(debug_event::Parse(2, b).event, 0) << "only the three events and the staff roll";
    CharaManager* cm = CharaManager::GetInstance();
    GameSetting* gs = GameSetting::GetInstance();
    // The same line-up is prepared twice and just the player count differs, so the differing
    // answer of ToEpilogue can come from nothing else.
    for (int humans : {1, 2}) {
        r.humans = humans;
        debug_event::PrepareTournament(r);
        // Only the manager's first four teams are copied, into the fixed array that ToEpilogue is
        // given.
        std::array<TeamRecord, 4> teams;
        std::copy(cm->teams.begin(), cm->teams.begin() + 4, teams.begin());
        EXPECT_EQ(teams[0].members[0].charaId, 25);
        EXPECT_EQ(StaffRollPlan::FeaturedTeam(gs->progress.teamTotal), 0);
        EXPECT_EQ(StaffRollPlan::ToEpilogue(teams, gs->rules, gs->progress, gs->humanPlayers), humans == 1) << humans;
    }
    cm->Setup();
    gs->humanPlayers = 1;
    // The preparation also changed the team totals, which must not count in a later test.
    gs->progress = AthleticProgress::Fresh();
}
