// The game set-up screen: list rows, the event editor's limits and invariants, defaults, start and leave.
#include <gtest/gtest.h>

#include <array>

#include "scenes/GameSetupMenu.h"

namespace {

using Menu = GameSetupMenu;
using R = Menu::Result;

// A freshly entered screen with default rules, one human team and three computer teams. The menu
// works on the fields passed to each Step, so tests can change rules and counts directly between
// presses.
struct SetupScreen {
    Menu menu;
    RuleBlock rules;
    uint16_t humans = 1, cpus = 3;
    SetupScreen()
    {
        menu.Enter(0);
        Menu::SetDefaults(rules, humans, cpus);
    }
    // A press and its release: one edge.
    R Tap(uint16_t bits)
    {
        // Both steps are needed: the second releases the key, so that the next Tap of the same key
        // counts as a new press. A result from either step is passed on, the first one taking
        // precedence.
        R r = menu.Step(bits, rules, humans, cpus);
        R r2 = menu.Step(0, rules, humans, cpus);
        return r != R::Stay ? r : r2;
    }
    // Walks downwards only and relies on the wrap to reach rows above. Rows 10 and 11 are skipped
    // by the cursor, so asking for one of them would loop forever.
    void ToRow(int row)
    {
        while (menu.row() != row) Tap(menu::kDown);
    }
    // Needs the editor closed, since ToRow moves the main cursor. The editor opens on its column
    // row with column 0, so each press of right moves one slot along.
    void OpenEditor(int column)
    {
        ToRow(Menu::kEditRow);
        Tap(menu::kButton1);
        for (int i = 0; i < column; ++i) Tap(menu::kRight);
    }
    // The last reachable row is the slot's round count plus 4. With 4 rounds that is row 8, and a
    // call for row 13 would never return.
    void ToDetailRow(int row)
    {
        while (menu.detailRow() != row) Tap(menu::kDown);
    }
};

}  // namespace

TEST(GameSetupMenu, CursorSkipsTheTwoDeadRowsAndWraps)
{
    struct Case {
        int from;
        uint16_t key;
        int to;
    } cases[] = {
        {0, menu::kUp, 13}, {13, menu::kDown, 0}, {9, menu::kDown, 12}, {12, menu::kUp, 9},
        {8, menu::kDown, 9}, {1, menu::kUp, 0},
    };
    // A new screen for each case keeps one case's cursor position from leaking into the next.
    for (const Case& c : cases) {
        SetupScreen s;
        s.ToRow(c.from);
        s.Tap(c.key);
        EXPECT_EQ(s.menu.row(), c.to) << "from " << c.from;
        EXPECT_EQ(s.menu.highlightTarget(), Menu::RowY(c.to));
    }
}

// The two counts add up to 4, so changing either one sets the other to the rest.
TEST(GameSetupMenu, PlayerCountsAreOneSettingSeenFromBothSides)
{
    SetupScreen s;
    s.ToRow(1);
    s.Tap(menu::kLeft);  // 1 wraps to 4
    EXPECT_EQ(s.humans, 4);
    EXPECT_EQ(s.cpus, 0);
    s.Tap(menu::kRight);  // 4 wraps to 1
    EXPECT_EQ(s.humans, 1);
    s.ToRow(2);
    s.Tap(menu::kLeft);  // 3 computer teams -> 2
    EXPECT_EQ(s.cpus, 2);
    EXPECT_EQ(s.humans, 2);
    // From 2 computer teams the first press gives 3 and the second wraps to 0, which takes the
    // human teams from 2 through 1 to 4.
    s.Tap(menu::kRight);
    s.Tap(menu::kRight);  // 3 wraps to 0
    EXPECT_EQ(s.cpus, 0);
    EXPECT_EQ(s.humans, 4);
}

TEST(GameSetupMenu, HandicapWrapsAndEverySwitchToggles)
{
    SetupScreen s;
    s.ToRow(3);
    // The default is 0 and the range is 0 to 5, so one step left lands on 5 and one step right
    // comes back.
    s.Tap(menu::kLeft);
    EXPECT_EQ(s.rules.handicap, 5);
    s.Tap(menu::kRight);
    EXPECT_EQ(s.rules.handicap, 0);

    struct Switch {
        int row;
        // A pointer to member lets one loop check five different fields, each paired with the row
        // that edits it.
        uint8_t RuleBlock::*field;
    } switches[] = {
        {4, &RuleBlock::freePick},          {5, &RuleBlock::allowDuplicates},
        {6, &RuleBlock::memberSelectTimer}, {7, &RuleBlock::altMember0Params},
        {8, &RuleBlock::shuffleSeats},
    };
    for (const Switch& sw : switches) {
        s.ToRow(sw.row);
        s.Tap(menu::kRight);
        EXPECT_EQ(s.rules.*sw.field, 1) << "row " << sw.row;
        s.Tap(menu::kLeft);
        EXPECT_EQ(s.rules.*sw.field, 0) << "row " << sw.row;
    }
}

TEST(GameSetupMenu, HeldKeysDoNotRepeatAndEachChangeSounds)
{
    SetupScreen s;
    s.ToRow(3);
    // Step is called directly because Tap would add a release step, and the sound list holds only
    // what the latest step asked for.
    s.menu.Step(menu::kRight, s.rules, s.humans, s.cpus);
    ASSERT_EQ(s.menu.sounds().slots(), std::vector<int>{menu::kSeMove});
    // The key has been down since the step above, so these 30 frames contain no new press and the
    // handicap stays at 1.
    for (int i = 0; i < 30; ++i) s.menu.Step(menu::kRight, s.rules, s.humans, s.cpus);
    EXPECT_EQ(s.rules.handicap, 1);
    EXPECT_TRUE(s.menu.sounds().slots().empty());
}

TEST(GameSetupMenu, SlotZeroNeverEmptiesAndAKindChangeResetsTheSlot)
{
    SetupScreen s;
    s.OpenEditor(0);
    s.ToDetailRow(2);
    s.Tap(menu::kRight);  // race rounds 3
    s.ToDetailRow(1);
    std::vector<uint16_t> seen;
    // Slot 0 starts as 6, and six presses go round the three kinds twice without passing through
    // 0, the empty kind.
    for (int i = 0; i < 6; ++i) {
        s.Tap(menu::kRight);
        seen.push_back(s.rules.eventOrder[0]);
    }
    EXPECT_EQ(seen, (std::vector<uint16_t>{7, 8, 6, 7, 8, 6}));
    // Left from 6 wraps to 8. The 3 rounds set above must not survive the change: the slot takes
    // the new kind's own 4 rounds, 300 seconds and variants.
    s.Tap(menu::kLeft);
    EXPECT_EQ(s.rules.eventOrder[0], 8);
    EXPECT_EQ(s.rules.rounds[0], 4);
    EXPECT_EQ(s.rules.timeLimit[0], 300);
    const uint16_t melee[9] = {1, 2, 0, 0, 1, 2, 0, 0, 1};
    for (int r = 0; r < 9; ++r) EXPECT_EQ(s.rules.roundVariant[0][r], melee[r]);
}

TEST(GameSetupMenu, EmptyingSlotOneEmptiesSlotTwoAndNarrowsTheColumns)
{
    SetupScreen s;
    s.OpenEditor(1);
    ASSERT_EQ(s.menu.column(), 1);
    s.ToDetailRow(1);
    s.Tap(menu::kRight);  // Tinkon -> melee
    s.ToDetailRow(5);
    // Round r's variant is on row 5 + r. The value is changed here so that the check below can
    // tell variants left alone from variants reset to the melee pattern.
    s.Tap(menu::kRight);  // round 0's variant 1 -> 2
    s.ToDetailRow(1);
    s.Tap(menu::kRight);  // melee -> none
    EXPECT_EQ(s.rules.eventOrder[1], 0);
    // Slot 2 was never edited; it empties along with slot 1, so no filled slot follows an empty
    // one.
    EXPECT_EQ(s.rules.eventOrder[2], 0);
    EXPECT_EQ(s.rules.rounds[1], 0);
    EXPECT_EQ(s.rules.rounds[2], 0);
    EXPECT_EQ(s.rules.timeLimit[1], 0);
    EXPECT_EQ(s.rules.timeLimit[2], 0);
    EXPECT_EQ(s.rules.bonusRound[2], 1);
    // Only the rounds, the time and the bonus are reset: the nine variants stay as they were.
    const std::array<uint16_t, 9> slot1 = {2, 2, 0, 0, 1, 2, 0, 0, 1}, melee = {1, 2, 0, 0, 1, 2, 0, 0, 1};
    EXPECT_EQ(s.rules.roundVariant[1], slot1);
    EXPECT_EQ(s.rules.roundVariant[2], melee);
    s.ToDetailRow(0);
    std::vector<int> columns;
    // The cursor is still in column 1, so the first press wraps to 0. Column 2 is out of reach
    // while slot 1 is empty, but slot 1 itself can still be selected.
    for (int i = 0; i < 4; ++i) {
        s.Tap(menu::kRight);
        columns.push_back(s.menu.column());
    }
    EXPECT_EQ(columns, (std::vector<int>{0, 1, 0, 1}));
}

TEST(GameSetupMenu, EditorValuesWrapWithinTheirRanges)
{
    SetupScreen s;
    s.OpenEditor(2);  // melee, 4 rounds
    s.ToDetailRow(2);
    // Five steps from 4 reach the upper limit of 9; the range then wraps to 1, so a filled slot
    // cannot be given 0 rounds here.
    for (int i = 0; i < 5; ++i) s.Tap(menu::kRight);
    EXPECT_EQ(s.rules.rounds[2], 9);
    s.Tap(menu::kRight);
    EXPECT_EQ(s.rules.rounds[2], 1);
    s.Tap(menu::kLeft);
    EXPECT_EQ(s.rules.rounds[2], 9);

    // The bonus does not wrap like the other values: right sets 0, a second right leaves it at 0,
    // and left sets 1.
    s.ToDetailRow(3);
    s.Tap(menu::kRight);
    EXPECT_EQ(s.rules.bonusRound[2], 0);
    s.Tap(menu::kRight);
    EXPECT_EQ(s.rules.bonusRound[2], 0);
    s.Tap(menu::kLeft);
    EXPECT_EQ(s.rules.bonusRound[2], 1);

    s.ToDetailRow(4);
    // The time moves in steps of 30: 300 + 9 x 30 = 570, the highest value, after which it wraps
    // to 0.
    for (int i = 0; i < 9; ++i) s.Tap(menu::kRight);
    EXPECT_EQ(s.rules.timeLimit[2], 570);
    s.Tap(menu::kRight);
    EXPECT_EQ(s.rules.timeLimit[2], 0);
    s.Tap(menu::kLeft);
    EXPECT_EQ(s.rules.timeLimit[2], 570);

    // This row exists only because the rounds were left at 9 above; round 8's variant is on row 5
    // + 8 = 13.
    s.ToDetailRow(13);  // round 8's variant, melee cycles 0..2
    uint16_t v = s.rules.roundVariant[2][8];
    for (int i = 0; i < 3; ++i) s.Tap(menu::kRight);
    EXPECT_EQ(s.rules.roundVariant[2][8], v);
    s.Tap(menu::kDown);
    EXPECT_EQ(s.menu.detailRow(), 0);  // 13 = rounds + 4 is the last row
    s.Tap(menu::kUp);
    EXPECT_EQ(s.menu.detailRow(), 13);
}

TEST(GameSetupMenu, RaceVariantsCycleOverTwoValues)
{
    SetupScreen s;
    // Slot 0 holds the race by default. Its variants are just 0 and 1, while the same row in a
    // melee slot has three values.
    s.OpenEditor(0);
    s.ToDetailRow(5);
    s.Tap(menu::kRight);
    EXPECT_EQ(s.rules.roundVariant[0][0], 1);
    s.Tap(menu::kRight);
    EXPECT_EQ(s.rules.roundVariant[0][0], 0);
    s.Tap(menu::kLeft);
    EXPECT_EQ(s.rules.roundVariant[0][0], 1);
}

TEST(GameSetupMenu, EditorButtonsLeaveOrReturnToTheFirstRow)
{
    SetupScreen s;
    s.OpenEditor(1);
    s.ToDetailRow(3);
    // Away from the first row this button only returns there; pressed on the first row it closes
    // the editor. The second button closes it from any row.
    s.Tap(menu::kButton1);
    EXPECT_TRUE(s.menu.detailMode());
    EXPECT_EQ(s.menu.detailRow(), 0);
    s.Tap(menu::kButton1);
    EXPECT_FALSE(s.menu.detailMode());
    EXPECT_EQ(s.menu.column(), 0);
    s.OpenEditor(2);
    s.ToDetailRow(2);
    s.Tap(menu::kButton2);
    EXPECT_FALSE(s.menu.detailMode());
    EXPECT_EQ(s.menu.leaveCounter(), 0);  // cancelling the editor does not leave the screen
}

TEST(GameSetupMenu, DefaultsRestoreEverythingButSlotThreesVariants)
{
    SetupScreen s;
    s.rules.roundVariant[3][4] = 2;
    s.rules.handicap = 4;
    s.rules.freePick = 1;
    s.rules.reservedWord = 7;
    s.rules.eventOrder[1] = 0;
    s.rules.timeLimit[0] = 510;
    s.rules.roundVariant[2][0] = 0;
    s.humans = 3;
    s.cpus = 1;
    s.ToRow(Menu::kDefaultsRow);
    s.Tap(menu::kButton1);
    // Only SetDefaults fills this block, so comparing whole blocks also catches a field that the
    // defaults row failed to restore, such as reservedWord.
    RuleBlock expected;
    uint16_t h = 0, c = 0;
    Menu::SetDefaults(expected, h, c);
    // The 2 planted in slot 3 outlives the reset, so it has to be put into the expected block
    // before the comparison.
    expected.roundVariant[3][4] = 2;
    EXPECT_TRUE(expected == s.rules);
    EXPECT_EQ(s.humans, 1);
    EXPECT_EQ(s.cpus, 3);
    EXPECT_EQ(s.rules.roundVariant[3][4], 2);
    EXPECT_EQ(s.rules.roundVariant[2][1], 2);
}

TEST(GameSetupMenu, StartEndsTheSceneElevenFramesLaterAndLeaveReturnsToTheMenu)
{
    {
        SetupScreen s;
        s.ToRow(Menu::kStartRow);
        int frames = 0;
        R r = s.menu.Step(menu::kButton1, s.rules, s.humans, s.cpus);
        // The press itself is not counted, so 11 means eleven further steps. The bound of 100
        // makes a screen that never ends fail instead of hanging.
        while (r == R::Stay && frames < 100) {
            r = s.menu.Step(0, s.rules, s.humans, s.cpus);
            ++frames;
        }
        EXPECT_EQ(r, R::StartTournament);
        EXPECT_EQ(frames, 11);
    }
    {
        SetupScreen s;
        // Row 3 is the handicap, so input that got through would show. The loop below makes five
        // separate right presses in its 11 steps, which would leave the handicap at 5.
        s.ToRow(3);
        int frames = 0;
        R r = s.menu.Step(menu::kButton2, s.rules, s.humans, s.cpus);
        while (r == R::Stay && frames < 100) {
            // Input while leaving changes nothing.
            r = s.menu.Step(frames % 2 ? menu::kRight : 0, s.rules, s.humans, s.cpus);
            ++frames;
        }
        EXPECT_EQ(r, R::BackToMainMenu);
        EXPECT_EQ(frames, 11);
        EXPECT_EQ(s.rules.handicap, 0);
    }
}

TEST(GameSetupMenu, HighlightEasesToItsTargetWithoutPassingIt)
{
    SetupScreen s;
    int last = s.menu.highlightY();
    // The checks inside the loop would also accept a highlight that stands still; the one after it
    // demands arrival at row 0's height of 8 within 40 steps.
    for (int i = 0; i < 40; ++i) {
        s.menu.Step(0, s.rules, s.humans, s.cpus);
        ASSERT_GE(s.menu.highlightY(), last);
        ASSERT_LE(s.menu.highlightY(), 8);
        last = s.menu.highlightY();
    }
    EXPECT_EQ(last, 8);
}

TEST(GameSetupMenu, HighlightAndMarkerRowsSitAtTheirHeights)
{
    // The gaps are uneven, 22 in places and 28 in others, so a height cannot be worked out as row
    // times a constant. The two skipped rows have heights too.
    const int16_t rows[GameSetupMenu::kRows] = {8, 36, 58, 80, 108, 130, 152, 174, 196, 224, 246, 268, 296, 412};
    for (int r = 0; r < GameSetupMenu::kRows; ++r) EXPECT_EQ(GameSetupMenu::RowY(r), rows[r]) << r;
    const int detail[8] = {36, 61, 83, 101, 119, 164, 182, 200};
    for (int r = 0; r < 8; ++r) EXPECT_EQ(GameSetupMenu::DetailRowY(r), detail[r]) << r;
}
