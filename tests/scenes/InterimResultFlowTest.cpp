// The interim results' timeline: bar heights, confirms, the count, the leader, the closes.
#include <gtest/gtest.h>

#include "platform/PadBits.h"
#include "scenes/InterimResultFlow.h"
#include "scenes/ResultNumber.h"

namespace {

using Totals = std::array<int16_t, 4>;

struct Driver {
    InterimResultFlow flow;
    Totals totals{};
    uint16_t event = 7;  // an event follows
    int passes = 0;
    // One pass with the given pads; the pass's result.
    int Pass(std::array<uint16_t, 4> pads = {})
    {
        std::array<uint16_t, 4> words{};
        flow.Input(pads, words);
        ++passes;
        return flow.Pass(totals, event);
    }
    // Passes until the leader is known; the number of the pass that found it.
    int UntilLeader()
    {
        while (flow.leadingTeam() < 0 && passes < 10000) Pass();
        return passes;
    }
};

constexpr std::array<uint16_t, 4> kDecide{pad::kButton1, 0, 0, 0};

}  // namespace

TEST(InterimResultFlow, BarHeightsNeverDivideByATopOfZeroOrLess)
{
    struct Case {
        int shown, top, height;
    };
    const Case cases[] = {{50, 100, 113}, {100, 100, 226}, {0, 100, 0},  {0, 0, 0},
                          {5, 0, 0},      {3, -4, 0},      {200, 100, 226}, {1, 3, 75}};
    for (const Case& c : cases)
        EXPECT_EQ(InterimResultFlow::BarHeight(c.shown, c.top), c.height) << c.shown << " of " << c.top;
}

TEST(InterimResultFlow, AllTotalsZeroDrawEmptyBarsAndStillFindALeader)
{
    Driver d;
    d.flow.Begin(1);
    d.UntilLeader();
    EXPECT_EQ(d.flow.leadingTeam(), 3);  // every total equals the top of 0: the last team
    for (int t = 0; t < 4; ++t) EXPECT_EQ(InterimResultFlow::BarHeight(d.flow.Shown(0), 0), 0);
}

TEST(InterimResultFlow, ShownValuesAreHeldBetweenZeroAnd9999)
{
    Driver d;
    d.flow.Begin(4);
    std::array<uint16_t, 4> all{pad::kButton1, pad::kButton1, pad::kButton1, pad::kButton1};
    d.Pass();
    d.Pass();
    d.Pass(all);  // every seat confirms during the count: it jumps to its end
    EXPECT_EQ(d.flow.countValue(), 10000u);
    EXPECT_EQ(d.flow.decideLock(), 19u);  // 20, less the pass itself
    EXPECT_EQ(d.flow.Shown(12000), 9999);
    EXPECT_EQ(d.flow.Shown(-40), 0);
    EXPECT_EQ(d.flow.Shown(321), 321);
}

TEST(InterimResultFlow, ComputerSeatsAreConfirmedAndTheFirstTwoFramesIgnoreDecide)
{
    Driver d;
    d.totals = {10, 20, 30, 40};
    d.flow.Begin(1);
    EXPECT_FALSE(d.flow.confirmed(0));
    for (int s = 1; s < 4; ++s) EXPECT_TRUE(d.flow.confirmed(s));
    d.Pass(kDecide);
    d.Pass(kDecide);
    EXPECT_FALSE(d.flow.confirmed(0));
    d.Pass(kDecide);  // the third frame: openTimer has reached 50
    EXPECT_TRUE(d.flow.confirmed(0));
    EXPECT_EQ(d.flow.countValue(), 10000u);
    EXPECT_EQ(d.flow.closeFade(), 0);
}

TEST(InterimResultFlow, TheLaterTeamOfATieLeads)
{
    Driver d;
    d.totals = {30, 50, 50, 10};
    d.flow.Begin(1);
    d.UntilLeader();
    EXPECT_EQ(d.flow.leadingTeam(), 2);
    EXPECT_EQ(d.flow.decideLock(), 30u);
    EXPECT_EQ(d.flow.autoTimer(), 1u);
}

TEST(InterimResultFlow, NobodyPressingClosesTheScreen3600FramesAfterTheCount)
{
    Driver d;
    d.totals = {100, 20, -30, 40};
    d.flow.Begin(2);
    int leader = d.UntilLeader();
    EXPECT_EQ(d.flow.leadingTeam(), 0);
    while (d.passes < leader + 3598) EXPECT_EQ(d.Pass(), 0);
    EXPECT_EQ(d.flow.closeFade(), 0);
    EXPECT_EQ(d.Pass(), 0);  // autoTimer reaches 3600: the close starts
    EXPECT_EQ(d.flow.closeFade(), 26);
    int start = d.passes;
    int next = 0;
    while (next == 0 && d.passes < start + 20) next = d.Pass();
    EXPECT_EQ(next, 12);
    EXPECT_EQ(d.passes - start + 1, 12);  // the twelfth pass after the close started
}

TEST(InterimResultFlow, ADecideAfterTheCountClosesAndLeadsToTheTitleWhenNoEventFollows)
{
    Driver d;
    d.event = 0;
    d.totals = {5, 6, 7, 8};
    d.flow.Begin(1);
    int leader = d.UntilLeader();
    // The human confirms after the count: the close starts at once.
    d.Pass(kDecide);
    EXPECT_EQ(d.flow.closeFade(), 26);
    int next = 0;
    while (next == 0 && d.passes < leader + 50) next = d.Pass();
    EXPECT_EQ(next, 2);
}

TEST(InterimResultFlow, OnceEveryoneConfirmedAnyDecideClosesAfterTheLock)
{
    Driver d;
    d.totals = {5, 6, 7, 8};
    d.flow.Begin(2);
    d.Pass();
    d.Pass();
    d.Pass({pad::kButton1, pad::kButton1, 0, 0});  // both during the count: the count jumps
    EXPECT_EQ(d.flow.countValue(), 10000u);
    d.UntilLeader();  // lock 30
    for (int i = 0; i < 30; ++i) d.Pass({0, pad::kButton1, 0, 0});
    EXPECT_EQ(d.flow.closeFade(), 0);  // still locked
    d.Pass({0, pad::kButton1, 0, 0});
    EXPECT_EQ(d.flow.closeFade(), 26);
}

TEST(ResultNumber, DigitsSkipLeadingZerosAndKeepTheLast)
{
    struct Case {
        int value, low;
        std::vector<std::pair<int, int>> places;  // (k, digit)
    };
    const Case cases[] = {{0, 0, {{3, 0}}},
                          {7, 0, {{3, 7}}},
                          {1204, 0, {{0, 1}, {1, 2}, {2, 0}, {3, 4}}},
                          {50, 0, {{2, 5}, {3, 0}}},
                          {10000, 0, {{0, 9}, {1, 9}, {2, 9}, {3, 9}}},
                          {-3, 0, {{3, 0}}},
                          {0, 1, {{3, 1}}}};
    for (const Case& c : cases) {
        ResultNumber n = ResultNumber::Of(c.value, c.low);
        ASSERT_EQ(n.count, static_cast<int>(c.places.size())) << c.value;
        for (int i = 0; i < n.count; ++i) {
            EXPECT_EQ(n.places[static_cast<size_t>(i)].k, c.places[static_cast<size_t>(i)].first) << c.value;
            EXPECT_EQ(n.places[static_cast<size_t>(i)].digit, c.places[static_cast<size_t>(i)].second) << c.value;
        }
    }
}
