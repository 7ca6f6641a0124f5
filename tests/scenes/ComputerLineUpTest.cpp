// The computer line-up against hand-computed cases: scores of the three formulas, the rest bonus of
// long events, the exchange sort's ties, slots handed out best-last and the member of each round.
#include <gtest/gtest.h>

#include <vector>

#include "scenes/ComputerLineUp.h"

namespace {

using Kind = ComputerLineUp::Kind;

// A member with its base and carried vitality and the ratings given by index.
CharaParam Member(int charaId, int base, int vitality, std::vector<std::pair<int, int>> ratings = {})
{
    CharaParam p;
    p.charaId = static_cast<CharaId>(charaId);
    p.baseVitality = static_cast<uint16_t>(base);
    p.carriedVitality = static_cast<int16_t>(vitality);
    for (int& r : p.ratings) r = 0;
    for (auto [k, v] : ratings) p.ratings[k] = v;
    return p;
}

TeamRecord Team(std::vector<CharaParam> members)
{
    TeamRecord t;
    for (size_t i = 0; i < 5; ++i) t.members[i] = members[i];
    return t;
}

std::vector<int> LineUp(const TeamRecord& t) { return {t.lineUp, t.lineUp + 5}; }

}  // namespace

TEST(ComputerLineUp, ScoresFollowEachEventsFormulaScaledByVitality)
{
    struct Case {
        Kind kind;
        CharaParam m;
        int rounds, k;
        int score;
    };
    const std::vector<Case> cases = {
        // base 200: B = 11. Race 40 - 4 - 2 - 1 - 1 - 11.
        {Kind::Race, Member(0, 200, 200, {{3, 1}, {4, 1}, {5, 1}, {7, 1}}), 2, 1, 21},
        // Every rating of each formula in its own place: race 40 - 4 x 1 - 2 x 0 - 2 - 3 - 11.
        {Kind::Race, Member(7, 200, 200, {{3, 2}, {4, 1}, {6, 5}, {7, 3}}), 2, 1, 20},
        // Tinkon 35 - 4 x 1 - 2 x 1 - 2 - 11, the defence rating not counted.
        {Kind::Tinkon, Member(8, 200, 200, {{2, 1}, {5, 2}, {6, 4}, {7, 1}}), 2, 1, 16},
        // Melee 55 - 2 x (1 + 0 + 0) - 0 - 3 - 0 - 0 - 0 - 11.
        {Kind::Melee, Member(9, 200, 200, {{0, 1}, {3, 3}}), 2, 1, 39},
        // Half the vitality: 29 x 0.5 = 14.5, truncated.
        {Kind::Race, Member(0, 200, 100), 2, 1, 14},
        // Tinkon 35 - 4 x 5 - 3 with base 240 (B = 3), vitality 100 + 80 of rest: 12 x 0.75 = 9.
        {Kind::Tinkon, Member(3, 240, 100, {{2, 5}}), 6, 0, 9},
        // Melee 55 - 2 x (1 + 0 + 5) - 3 - 11 = 29.
        {Kind::Melee, Member(4, 200, 200, {{0, 1}, {6, 5}, {2, 3}}), 4, 3, 29},
        // A negative value stays negative: 40 - 20 - 10 - 5 - 5 - 11 = -11, at 0.75 = -8.25.
        {Kind::Race, Member(5, 200, 150, {{3, 5}, {4, 5}, {5, 5}, {7, 5}}), 3, 2, -8},
        // Vitality above the base is capped.
        {Kind::Melee, Member(6, 200, 260), 1, 0, 44},
        // The two characters that recover twice: 60 + 2 x 80 = 220, capped to 200: 24.
        {Kind::Tinkon, Member(15, 200, 60), 6, 0, 24},
        {Kind::Tinkon, Member(16, 200, 40), 6, 0, 24},
        {Kind::Tinkon, Member(17, 200, 60), 6, 0, 16},
        // An empty entry is worth nothing.
        {Kind::Race, Member(kNoChara, 0, 0), 2, 1, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(ComputerLineUp::Score(c.kind, c.m, c.rounds, c.k), c.score) << i;
    }
}

TEST(ComputerLineUp, TheExchangeSortNeverSwapsEqualScores)
{
    int16_t score[5] = {2, 2, 3, -1, -1};
    int order[5] = {0, 1, 2, 3, 4};
    ComputerLineUp::SortByScore(score, order);
    EXPECT_EQ(std::vector<int>(order, order + 5), (std::vector<int>{2, 1, 0, 3, 4}));
    EXPECT_EQ(std::vector<int16_t>(score, score + 5), (std::vector<int16_t>{3, 2, 2, -1, -1}));
}

TEST(ComputerLineUp, TwoRaceRoundsPlayTheSecondBestThenTheBest)
{
    // Race scores 21, 14, 13, 29, -11.
    TeamRecord t = Team({Member(0, 200, 200, {{3, 1}, {4, 1}, {5, 1}, {7, 1}}), Member(1, 200, 100),
                         Member(2, 200, 200, {{3, 2}, {4, 2}, {5, 2}, {7, 2}}), Member(3, 200, 200),
                         Member(4, 200, 200, {{3, 5}, {4, 5}, {5, 5}, {7, 5}})});
    EXPECT_EQ(ComputerLineUp::Choose(Kind::Race, 2, 0, t), 0);
    EXPECT_EQ(LineUp(t), (std::vector<int>{0, -1, -1, 1, -1}));
    EXPECT_EQ(ComputerLineUp::Choose(Kind::Race, 2, 1, t), 3);
}

TEST(ComputerLineUp, FourMeleeRoundsGiveTheLastSlotToTheBestAndTheFifthNeverPlays)
{
    // Melee scores 42, 44, 41, 34, 39.
    TeamRecord t = Team({Member(0, 200, 200, {{0, 1}}), Member(1, 200, 200), Member(2, 200, 200, {{2, 3}}),
                         Member(3, 200, 200, {{6, 5}}), Member(4, 200, 200, {{1, 2}, {7, 1}})});
    ComputerLineUp::Make(Kind::Melee, 4, t);
    EXPECT_EQ(LineUp(t), (std::vector<int>{2, 3, 1, -1, 0}));
    const int plays[4] = {4, 2, 0, 1};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(ComputerLineUp::Choose(Kind::Melee, 4, r, t), plays[r]) << r;
}

TEST(ComputerLineUp, SixRoundsGiveOneSlotScoredWithTheRestAndOtherRoundsPlayMemberZero)
{
    // Tinkon scores 21, 24, 20, 9, 24: members 1 and 4 tie, the first keeps its place.
    TeamRecord t = Team({Member(0, 200, 100), Member(15, 200, 60), Member(2, 200, 200, {{2, 1}}),
                         Member(3, 240, 100, {{2, 5}}), Member(16, 200, 40)});
    std::vector<int> plays;
    for (int r = 0; r < 6; ++r) plays.push_back(ComputerLineUp::Choose(Kind::Tinkon, 6, r, t));
    EXPECT_EQ(LineUp(t), (std::vector<int>{-1, 0, -1, -1, -1}));
    EXPECT_EQ(plays, (std::vector<int>{1, 0, 0, 0, 0, 1}));
}

TEST(ComputerLineUp, NineRoundsRepeatTheFirstFourAfterARoundOfMemberZero)
{
    TeamRecord t = Team({Member(0, 200, 200, {{0, 1}}), Member(1, 200, 200), Member(2, 200, 200, {{2, 3}}),
                         Member(3, 200, 200, {{6, 5}}), Member(4, 200, 200, {{1, 2}, {7, 1}})});
    std::vector<int> plays;
    for (int r = 0; r < 9; ++r) plays.push_back(ComputerLineUp::Choose(Kind::Melee, 9, r, t));
    EXPECT_EQ(plays, (std::vector<int>{4, 2, 0, 1, 0, 4, 2, 0, 1}));
}

TEST(ComputerLineUp, ASlottedMemberScoresZeroAndIsSkippedEvenAboveNegativeScores)
{
    // Race scores -1, -2, 5, -3, -4 over three rounds.
    TeamRecord t = Team({Member(0, 200, 200, {{4, 5}, {5, 5}}), Member(1, 200, 200, {{4, 5}, {5, 5}, {3, 1}}),
                         Member(2, 200, 200, {{4, 5}, {5, 2}}), Member(3, 200, 200, {{4, 5}, {5, 5}, {3, 3}}),
                         Member(4, 200, 200, {{4, 5}, {5, 5}, {3, 4}})});
    ComputerLineUp::Make(Kind::Race, 3, t);
    EXPECT_EQ(LineUp(t), (std::vector<int>{1, 0, 2, -1, -1}));
}

TEST(ComputerLineUp, TheLineUpIsMadeOncePerEvent)
{
    TeamRecord t = Team({Member(0, 200, 200), Member(1, 200, 200, {{0, 5}}), Member(2, 200, 200, {{0, 5}}),
                         Member(3, 200, 200, {{0, 5}}), Member(4, 200, 200, {{0, 5}})});
    EXPECT_EQ(ComputerLineUp::Choose(Kind::Melee, 1, 0, t), 0);
    t.members[0].carriedVitality = 1;
    t.members[1].ratings[0] = 0;
    EXPECT_EQ(ComputerLineUp::Choose(Kind::Melee, 1, 0, t), 0);
}
