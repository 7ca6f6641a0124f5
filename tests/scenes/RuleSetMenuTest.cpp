// The rule-set menu: rows, the rounds of the current event only, the way on to member select.
#include <gtest/gtest.h>

#include "scenes/RuleSetMenu.h"

namespace {
int Tap(RuleSetMenu& m, uint16_t bits, RuleBlock& rules, int event)
{
    menu::SoundRequests s;
    int r = m.Step(bits, rules, event, s);
    m.Step(0, rules, event, s);
    return r;
}
}  // namespace

TEST(RuleSetMenu, RoundsWrapWithinOneToNineAndOnlyTheCurrentEventChanges)
{
    RuleBlock rules = RuleBlock::Defaults();
    RuleBlock before = rules;
    RuleSetMenu m;
    rules.rounds[1] = 9;
    Tap(m, menu::kRight, rules, 1);
    EXPECT_EQ(rules.rounds[1], 1);
    Tap(m, menu::kLeft, rules, 1);
    EXPECT_EQ(rules.rounds[1], 9);
    Tap(m, menu::kLeft, rules, 1);
    EXPECT_EQ(rules.rounds[1], 8);
    EXPECT_EQ(rules.rounds[0], before.rounds[0]);
    EXPECT_EQ(rules.rounds[2], before.rounds[2]);
    // Held: one change per edge.
    menu::SoundRequests s;
    m.Step(menu::kLeft, rules, 1, s);
    m.Step(menu::kLeft, rules, 1, s);
    EXPECT_EQ(rules.rounds[1], 7);
}

TEST(RuleSetMenu, TheSecondRowResetsToFiveAndTheThirdGoesToMemberSelect)
{
    RuleBlock rules = RuleBlock::Defaults();
    RuleSetMenu m;
    Tap(m, menu::kUp, rules, 2);
    EXPECT_EQ(m.row(), 2);  // wraps from row 0
    Tap(m, menu::kUp, rules, 2);
    EXPECT_EQ(m.row(), 1);
    EXPECT_EQ(Tap(m, menu::kButton1, rules, 2), 0);
    EXPECT_EQ(rules.rounds[2], 5);
    Tap(m, menu::kDown, rules, 2);
    menu::SoundRequests s;
    EXPECT_EQ(m.Step(menu::kButton1, rules, 2, s), 5);
    ASSERT_EQ(s.slots().size(), 1u);
    EXPECT_EQ(s.slots()[0], menu::kSeDecide);
    // An index outside the order changes nothing.
    RuleBlock other = RuleBlock::Defaults();
    RuleSetMenu m2;
    Tap(m2, menu::kRight, other, 7);
    EXPECT_EQ(other, RuleBlock::Defaults());
}

// Button 1 on the pause menu's "continue" closes it; in that pass it is no decision of the last row.
TEST(RuleSetMenu, TheButtonThatClosesThePauseMenuDecidesNothing)
{
    RuleBlock rules = RuleBlock::Defaults();
    RuleSetMenu m;
    Tap(m, menu::kDown, rules, 0);
    Tap(m, menu::kDown, rules, 0);
    ASSERT_EQ(m.row(), 2);
    menu::SoundRequests s;
    m.Hold(0);  // the menu open, nothing held
    EXPECT_EQ(m.Step(menu::kButton1, rules, 0, s), 0);
    EXPECT_TRUE(s.slots().empty());
    m.Step(0, rules, 0, s);
    EXPECT_EQ(m.Step(menu::kButton1, rules, 0, s), 5);
}
