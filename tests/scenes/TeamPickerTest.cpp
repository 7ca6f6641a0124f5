// Team select's picking without a display: cursor rules, row and free picks, the snake order for
// one to four players, the computer phase, undo in reverse order, random picks and their draws,
// and the ratings changes at the end of the scene.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/GameRandom.h"
#include "scenes/TeamPicker.h"

namespace {

constexpr uint16_t kUp = 1, kDown = 2, kLeft = 4, kRight = 8, kB1 = 16, kB2 = 32, kB4 = 128;

struct Picking {
    std::array<TeamRecord, 4> teams{};
    TeamPicker p;

    explicit Picking(bool freePick, bool duplicates = false, int humans = 1)
    {
        TeamPicker::Rules r;
        r.freePick = freePick;
        r.allowDuplicates = duplicates;
        r.humans = humans;
        p.Begin(r, teams.data());
        p.Step(0, 0);  // the first frame's previous bits read 255: nothing is an edge until a release
    }
    // A press of bits on the cursor and undo pads, then a release.
    TeamPicker::FrameEvents Tap(uint16_t bits)
    {
        TeamPicker::FrameEvents ev = p.Step(bits, bits);
        sounds = p.sounds().slots();
        p.Step(0, 0);
        return ev;
    }
    void MoveTo(int cell)
    {
        for (int i = 0; i < 9 && p.row() != cell / 5; ++i) Tap(kDown);
        for (int i = 0; i < 5 && p.column() != cell % 5; ++i) Tap(kRight);
    }
    // Picks cell with button 1; the team that was picking.
    int PickCell(int cell)
    {
        MoveTo(cell);
        int team = p.team();
        Tap(kB1);
        return team;
    }
    std::vector<int> sounds;
};

// The run-time's generator, for the draws a random pick must make.
struct Lcg {
    uint32_t s;
    int Next()
    {
        s = s * 214013u + 2531011u;
        return static_cast<int>((s >> 16) & 0x7FFF);
    }
};

}  // namespace

TEST(TeamPicker, CursorWrapsOnEdgesOnlyAndEachMovePlaysTheMoveSound)
{
    Picking k(true);
    k.Tap(kLeft);
    EXPECT_EQ(k.p.column(), 4);
    EXPECT_EQ(k.sounds, std::vector<int>{0});
    k.Tap(kRight);
    EXPECT_EQ(k.p.column(), 0);
    k.Tap(kUp);
    EXPECT_EQ(k.p.row(), 8);
    k.Tap(kDown);
    EXPECT_EQ(k.p.row(), 0);
    // Held: one move only.
    k.p.Step(kDown, kDown);
    k.p.Step(kDown, kDown);
    k.p.Step(kDown, kDown);
    EXPECT_EQ(k.p.row(), 1);
    EXPECT_EQ(k.p.previewTimer(), 0);
    k.p.TickPreview();
    EXPECT_EQ(k.p.previewTimer(), 1);
}

TEST(TeamPicker, ButtonsHeldIntoTheSceneGiveNoEdge)
{
    std::array<TeamRecord, 4> teams{};
    TeamPicker p;
    p.Begin({true, false, 1}, teams.data());
    p.Step(kB1 | kDown, kB1);
    EXPECT_EQ(p.pickCount(), 0);
    EXPECT_EQ(p.row(), 0);
}

// The team that picks each of the 20 members in free mode without duplicates.
TEST(TeamPicker, SnakeOrderForOneToFourPlayersThenTheComputerTeams)
{
    struct Case {
        int humans;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {1, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}},
        {2, {0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}},
        {3, {0, 1, 2, 2, 1, 0, 0, 1, 2, 2, 1, 0, 0, 1, 2, 3, 3, 3, 3, 3}},
        {4, {0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3}},
        // No human seat: the computer teams one after the other.
        {0, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}},
        // A player count from a damaged or hostile record: never a team outside 0..3.
        {9, {0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3}},
        {-3, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        Picking k(true, false, c.humans);
        std::vector<int> order;
        for (int cell = 0; cell < 20; ++cell) {
            ASSERT_GE(k.p.team(), 0);
            ASSERT_LE(k.p.team(), 3);
            order.push_back(k.PickCell(cell));
        }
        EXPECT_EQ(order, c.order) << c.humans << " players";
        EXPECT_TRUE(k.p.allPicked());
        EXPECT_EQ(k.p.pickCount(), 20);
        // Each team holds its picks in member order with the entry a pick writes.
        int seen[4] = {};
        for (int cell = 0; cell < 20; ++cell) {
            int t = c.order[static_cast<size_t>(cell)];
            const CharaParam& m = k.teams[static_cast<size_t>(t)].members[seen[t]++];
            EXPECT_EQ(m.charaId, cell);
            EXPECT_EQ(m.team, t);
            EXPECT_EQ(m.subBody, -1);
            EXPECT_EQ(m.carriedVitality, static_cast<int16_t>(m.baseVitality));
            EXPECT_EQ(k.p.owner(cell), t);
        }
    }
}

TEST(TeamPicker, TheComputerPhaseStartsWithTheFirstComputerTeamAtMemberZero)
{
    Picking k(true, false, 2);
    for (int cell = 0; cell < 10; ++cell) k.PickCell(cell);
    EXPECT_TRUE(k.p.cpuPhase());
    EXPECT_EQ(k.p.team(), 2);
    EXPECT_EQ(k.p.memberIndex(), 0);
    // The first player's pad makes the computer teams' picks.
    EXPECT_EQ(k.p.lastPickTeam(), 1);
}

TEST(TeamPicker, UndoWalksBackInExactlyTheReverseOrder)
{
    Picking k(true, false, 2);
    std::vector<int> order;
    for (int cell = 0; cell < 11; ++cell) order.push_back(k.PickCell(cell * 2));
    ASSERT_TRUE(k.p.cpuPhase());
    for (int i = 10; i >= 0; --i) {
        k.Tap(kB2);
        EXPECT_EQ(k.sounds, std::vector<int>{2}) << i;
        EXPECT_EQ(k.p.team(), order[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(k.p.cursorCell(), i * 2) << i;
        EXPECT_EQ(k.p.owner(i * 2), TeamPicker::kFree);
        EXPECT_EQ(k.p.pickCount(), i);
        if (i == 10) {
            EXPECT_TRUE(k.p.cpuPhase());
        }
        if (i == 9) {
            // Undo at the start of the computer phase: team 1's member 4, back to the snake order.
            EXPECT_FALSE(k.p.cpuPhase());
            EXPECT_EQ(k.p.team(), 1);
            EXPECT_EQ(k.p.memberIndex(), 4);
            EXPECT_EQ(k.teams[1].members[4].charaId, kNoChara);
        }
    }
    EXPECT_EQ(k.p.team(), 0);
    EXPECT_EQ(k.p.memberIndex(), 0);
    // Nothing left to undo: no sound.
    k.Tap(kB2);
    EXPECT_TRUE(k.sounds.empty());
}

TEST(TeamPicker, UndoReadsOnlyTheUndoPlayersBitsAndARemovedIdOutsideTheRosterIsRefused)
{
    Picking k(true, false, 1);
    k.PickCell(7);
    // The cursor pad's button 2 is not an undo.
    k.p.Step(kB2, 0);
    k.p.Step(0, 0);
    EXPECT_EQ(k.p.pickCount(), 1);
    // A member entry with an id no character has: removed, but it indexes nothing and leaves the
    // cursor where it is.
    k.teams[0].members[0].charaId = 200;
    k.MoveTo(12);
    k.Tap(kB2);
    EXPECT_EQ(k.p.pickCount(), 0);
    EXPECT_EQ(k.p.cursorCell(), 12);
    EXPECT_EQ(k.p.owner(7), 0);  // the real owner byte was not reached through the bad id
    EXPECT_EQ(k.teams[0].members[0].charaId, kNoChara);
}

TEST(TeamPicker, RowModeGivesWholeRowsRefusesTakenOnesAndUndoesARowAtATime)
{
    Picking k(false, false, 1);
    k.MoveTo(12);  // row 2
    k.Tap(kB1);
    EXPECT_EQ(k.sounds, std::vector<int>{1});
    for (int m = 0; m < 5; ++m) EXPECT_EQ(k.teams[0].members[m].charaId, 10 + m);
    EXPECT_EQ(k.p.team(), 1);
    EXPECT_EQ(k.p.pickCount(), 5);
    // Row 2 is taken: refused without a sound, whichever column.
    k.MoveTo(14);
    k.Tap(kB1);
    EXPECT_TRUE(k.sounds.empty());
    EXPECT_EQ(k.p.team(), 1);
    k.MoveTo(40);
    k.Tap(kB1);
    EXPECT_EQ(k.p.team(), 2);
    // Undo after two rows: the count is 5, the cursor on column 0 of the undone row.
    k.MoveTo(23);
    k.Tap(kB2);
    EXPECT_EQ(k.p.pickCount(), 5);
    EXPECT_EQ(k.p.team(), 1);
    EXPECT_EQ(k.p.cursorCell(), 40);
    EXPECT_EQ(k.teams[1].members[0].charaId, kNoChara);
    EXPECT_EQ(k.p.owner(44), TeamPicker::kFree);
    EXPECT_EQ(k.p.lastPickTeam(), 0);  // the first team's player undoes next
    k.Tap(kB2);
    EXPECT_EQ(k.p.pickCount(), 0);
    EXPECT_EQ(k.p.cursorCell(), 10);
    k.Tap(kB2);  // nothing at team 0
    EXPECT_TRUE(k.sounds.empty());
    // Four rows complete the selection.
    for (int row : {0, 3, 5, 8}) k.PickCell(row * 5 + 2);
    EXPECT_TRUE(k.p.allPicked());
}

TEST(TeamPicker, DuplicatesLetEachTeamTakeAnyoneButNeverTwiceInOneTeam)
{
    Picking k(true, true, 2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(k.PickCell(i), 0);
    EXPECT_EQ(k.p.team(), 1);
    EXPECT_FALSE(k.p.cpuPhase());
    // Team 1 may take character 0, which team 0 holds, but only once.
    k.PickCell(0);
    EXPECT_EQ(k.teams[1].members[0].charaId, 0);
    k.Tap(kB1);
    EXPECT_EQ(k.p.memberIndex(), 1);
    EXPECT_TRUE(k.sounds.empty());
    EXPECT_FALSE(k.p.Pickable(0));
    EXPECT_TRUE(k.p.Pickable(1));
    for (int i = 1; i < 5; ++i) EXPECT_EQ(k.PickCell(i), 1);
    EXPECT_TRUE(k.p.cpuPhase());
    EXPECT_EQ(k.p.team(), 2);
    // Undo with duplicates: member by member; the computer phase flag stays.
    k.Tap(kB2);
    EXPECT_EQ(k.p.team(), 1);
    EXPECT_EQ(k.p.memberIndex(), 4);
    EXPECT_TRUE(k.p.cpuPhase());
}

TEST(TeamPicker, ARandomPickDrawsColumnThenRowUntilAFreeCell)
{
    GameRandom::Seed(1234);
    Lcg lcg{1234};
    int c0 = lcg.Next() % 5;
    int r0 = lcg.Next() % 9;
    int c1 = lcg.Next() % 5;
    int r1 = lcg.Next() % 9;
    ASSERT_NE(r0 * 5 + c0, r1 * 5 + c1);
    Picking k(true, false, 1);
    // Take the first drawn cell by hand, without drawing.
    k.PickCell(r0 * 5 + c0);
    ASSERT_EQ(GameRandom::State(), 1234u);
    Lcg expect{1234};
    for (int i = 0; i < 4; ++i) expect.Next();
    TeamPicker::FrameEvents ev = k.Tap(kB4);
    EXPECT_TRUE(ev.moved);
    EXPECT_TRUE(ev.pickMade);
    EXPECT_EQ(k.p.cursorCell(), r1 * 5 + c1);
    EXPECT_EQ(GameRandom::State(), expect.s);  // two refused draws, then two taken
    EXPECT_EQ(k.teams[0].members[1].charaId, r1 * 5 + c1);
    EXPECT_EQ(k.sounds, std::vector<int>{1});
}

TEST(TeamPicker, HoldingButtonFourInTheComputerPhaseFillsEveryMemberOnePerFrame)
{
    GameRandom::Seed(77);
    Picking k(true, false, 2);
    for (int cell = 0; cell < 10; ++cell) k.PickCell(cell);
    ASSERT_TRUE(k.p.cpuPhase());
    // The press is a random pick at once; 59 held frames later the latch is set.
    for (int f = 0; f < 60; ++f) k.p.Step(kB4, kB4);
    EXPECT_EQ(k.p.pickCount(), 11);
    EXPECT_FALSE(k.p.randomAll());
    k.p.Step(kB4, kB4);
    EXPECT_TRUE(k.p.randomAll());
    EXPECT_EQ(k.p.pickCount(), 12);
    for (int f = 0; f < 8; ++f) k.p.Step(0, 0);
    EXPECT_EQ(k.p.pickCount(), 20);
    EXPECT_TRUE(k.p.allPicked());
    for (int t = 2; t < 4; ++t)
        for (const CharaParam& m : k.teams[static_cast<size_t>(t)].members) EXPECT_TRUE(IsValidCharaId(m.charaId));
    // Button 4 outside the computer phase never latches.
    Picking h(true, false, 2);
    for (int f = 0; f < 70; ++f) h.p.Step(kB4, kB4);
    EXPECT_FALSE(h.p.randomAll());
    EXPECT_EQ(h.p.pickCount(), 1);
}

TEST(TeamPicker, ThePickOfTheSpecialCellByButtonPlaysItsSound)
{
    Picking k(true, false, 1);
    k.MoveTo(29);
    TeamPicker::FrameEvents ev = k.Tap(kB1);
    EXPECT_TRUE(ev.specialPick);
    EXPECT_TRUE(ev.moved);
    EXPECT_EQ(k.sounds, (std::vector<int>{1, 9}));
}

TEST(TeamPicker, TheAlternatePreviewIsForTheNextMemberZero)
{
    Picking row(false);
    EXPECT_TRUE(row.p.PreviewAlternate(true));
    EXPECT_FALSE(row.p.PreviewAlternate(false));
    row.Tap(kRight);
    EXPECT_FALSE(row.p.PreviewAlternate(true));
    Picking free(true);
    free.Tap(kRight);
    EXPECT_TRUE(free.p.PreviewAlternate(true));
    free.Tap(kB1);
    EXPECT_FALSE(free.p.PreviewAlternate(true));
}

TEST(TeamPicker, HandicapLowersTheComputerTeamsRatingsNotBelowZero)
{
    std::array<TeamRecord, 4> teams{};
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) teams[t].members[m] = TeamPicker::PickedMember(5 * t + m, t);
    std::array<TeamRecord, 4> before = teams;
    TeamPicker::ApplyHandicap(teams.data(), 3, 1);
    for (int m = 0; m < 5; ++m) EXPECT_EQ(teams[0].members[m], before[0].members[m]);
    for (int t = 1; t < 4; ++t)
        for (int m = 0; m < 5; ++m) {
            for (int r = 0; r < 8; ++r)
                EXPECT_EQ(teams[t].members[m].ratings[r], std::max(0, before[t].members[m].ratings[r] - 3));
            EXPECT_EQ(teams[t].members[m].ratings[8], before[t].members[m].ratings[8]);
        }
    std::array<TeamRecord, 4> all = before;
    TeamPicker::ApplyHandicap(all.data(), 3, 4);
    TeamPicker::ApplyHandicap(all.data(), 0, 1);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(all[t].members[2], before[t].members[2]);
}

// With no human seat every team is a computer team: free picks are the computer phase from the
// first pick on (so holding button 4 can fill them all), undo walks back to team 0's first member,
// and the handicap reaches team 0 as well.
TEST(TeamPicker, NoHumanSeatMakesEveryTeamAComputerTeam)
{
    Picking k(true, false, 0);
    EXPECT_EQ(k.p.humans(), 0);
    EXPECT_TRUE(k.p.cpuPhase());
    for (int cell = 0; cell < 6; ++cell) k.PickCell(cell);
    EXPECT_EQ(k.p.team(), 1);
    EXPECT_EQ(k.p.memberIndex(), 1);
    EXPECT_TRUE(k.p.cpuPhase());
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(k.Tap(kB2).undone) << i;
    EXPECT_EQ(k.p.pickCount(), 0);
    EXPECT_EQ(k.p.team(), 0);
    EXPECT_TRUE(k.p.cpuPhase());
    EXPECT_FALSE(k.Tap(kB2).undone);
    Picking rows(false, false, 0);
    EXPECT_FALSE(rows.p.cpuPhase()) << "the computer phase is free picking's";

    std::array<TeamRecord, 4> teams{};
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) teams[t].members[m] = TeamPicker::PickedMember(5 * t + m, t);
    const std::array<TeamRecord, 4> before = teams;
    TeamPicker::ApplyHandicap(teams.data(), 2, 0);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(teams[t].members[0].ratings[0], std::max(0, before[t].members[0].ratings[0] - 2)) << t;
}

TEST(TeamPicker, AlternateRatingsReplaceMemberZerosFirstEightOnly)
{
    std::array<TeamRecord, 4> teams{};
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) teams[t].members[m] = TeamPicker::PickedMember(9 * t + m, t);
    // Zag's alternate set differs in the ninth rating too, which must stay.
    teams[2].members[0] = TeamPicker::PickedMember(44, 2);
    teams[3].members[0].charaId = 99;  // refused: no ratings looked up for it
    std::array<TeamRecord, 4> before = teams;
    TeamPicker::SetMemberStats(teams.data());
    for (int t = 0; t < 3; ++t) {
        CharaParam alt;
        SetCharaParam(alt, t == 2 ? 44 : 9 * t, -1, 1);
        const CharaParam& m0 = teams[t].members[0];
        for (int r = 0; r < 8; ++r) EXPECT_EQ(m0.ratings[r], alt.ratings[r]);
        EXPECT_EQ(m0.ratings[8], before[t].members[0].ratings[8]);
        EXPECT_EQ(m0.alternate, 1);
        EXPECT_EQ(m0.carriedVitality, before[t].members[0].carriedVitality);
        EXPECT_EQ(teams[t].members[1], before[t].members[1]);
    }
    EXPECT_EQ(teams[3].members[0], before[3].members[0]);
}

// In row mode the first player picks the computer teams' rows after the humans' own: holding
// button 4 there is the same hold, 60 frames, then one random row a frame for every team left.
TEST(TeamPicker, HoldingButtonFourForTheComputerTeamsRowsFillsThemAll)
{
    GameRandom::Seed(91);
    Picking k(false, false, 1);
    k.PickCell(0);  // the human team's row
    ASSERT_EQ(k.p.team(), 1);
    EXPECT_TRUE(k.p.ComputerTurn());
    for (int f = 0; f < 60; ++f) k.p.Step(kB4, kB4);
    EXPECT_EQ(k.p.pickCount(), 10);  // the press made one random pick; the hold has not latched yet
    EXPECT_FALSE(k.p.randomAll());
    k.p.Step(kB4, kB4);
    EXPECT_TRUE(k.p.randomAll());
    EXPECT_EQ(k.p.pickCount(), 15);
    k.p.Step(0, 0);  // the latch goes on picking with the button let go
    EXPECT_TRUE(k.p.allPicked());
    for (int t = 1; t < 4; ++t) {
        const int row = k.teams[static_cast<size_t>(t)].members[0].charaId / 5;
        for (int m = 0; m < 5; ++m) EXPECT_EQ(k.teams[static_cast<size_t>(t)].members[m].charaId, 5 * row + m);
    }
    // While the human team picks, the hold never latches: one random row, no more.
    Picking h(false, false, 2);
    for (int f = 0; f < 70; ++f) h.p.Step(kB4, kB4);
    EXPECT_FALSE(h.p.ComputerTurn());
    EXPECT_FALSE(h.p.randomAll());
    EXPECT_EQ(h.p.pickCount(), 5);
}

// While the pause menu is open buttons 1, 2 and 4 count as held on both pads, so the key that closes
// it (button 1 on "continue", button 2) neither picks nor undoes in the pass that closes it.
TEST(TeamPicker, ThePauseMenusClosingKeyNeitherPicksNorUndoes)
{
    for (const bool freePick : {false, true}) {
        Picking k(freePick);
        k.PickCell(freePick ? 7 : 5);
        const int count = k.p.pickCount();
        ASSERT_EQ(count, freePick ? 1 : 5);
        for (const uint16_t closing : {kB2, kB1, kB4}) {
            k.p.HoldInput();
            const TeamPicker::FrameEvents ev = k.p.Step(closing, closing);
            EXPECT_FALSE(ev.undone) << freePick << " " << closing;
            EXPECT_FALSE(ev.pickAttempt) << freePick << " " << closing;
            EXPECT_EQ(k.p.pickCount(), count) << freePick << " " << closing;
            k.p.Step(0, 0);
        }
        // Pressed again after a release, button 2 undoes as ever.
        EXPECT_TRUE(k.Tap(kB2).undone) << freePick;
        EXPECT_EQ(k.p.pickCount(), 0) << freePick;
    }
}
