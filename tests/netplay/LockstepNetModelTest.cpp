// The lockstep's network model: its link draws, its determinism, that every machine of a lossy
// game reads the same inputs at every step, and the stall and traffic figures of the event scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "netplay/LockstepNetModel.h"

namespace {

using lockstep_model::Config;
using lockstep_model::Link;
using lockstep_model::LinkDraws;
using lockstep_model::Result;

TEST(LockstepNetModel, LinkDrawsLoseCopySlowAndJitterInTheirShares)
{
    Link link;  // 40 +- 10 ms, 5 % lost, 2 % copied, 12 % slow (100 ms)
    LinkDraws draws(7);
    constexpr int kN = 200000;
    int lost = 0, copied = 0, slowed = 0, ordinary = 0;
    double sum = 0, lo = 1e9, hi = 0;
    for (int i = 0; i < kN; ++i) {
        const lockstep_model::Draw d = draws.Next(link);
        lost += d.lost;
        copied += d.duplicated;
        slowed += d.slowed;
        if (d.duplicated) EXPECT_DOUBLE_EQ(d.copyDelayMs, 100.0);
        if (d.slowed) EXPECT_DOUBLE_EQ(d.delayMs, 100.0);
        if (d.lost || d.slowed) continue;
        ++ordinary;
        sum += d.delayMs;
        lo = std::min(lo, d.delayMs);
        hi = std::max(hi, d.delayMs);
    }
    EXPECT_NEAR(100.0 * lost / kN, 5.0, 0.2);
    EXPECT_NEAR(100.0 * copied / kN, 2.0, 0.15);
    EXPECT_NEAR(100.0 * slowed / kN, 12.0, 0.3);
    EXPECT_NEAR(sum / ordinary, 40.0, 0.1);
    EXPECT_GE(lo, 30.0);
    EXPECT_LE(hi, 50.0);
    EXPECT_LT(lo, 30.1);
    EXPECT_GT(hi, 49.9);
}

TEST(LockstepNetModel, ASeedGivesTheSameRunAndAnotherSeedAnother)
{
    Config c;
    c.ticks = 900;
    const Result a = lockstep_model::Run(c), b = lockstep_model::Run(c);
    c.seed = 2;
    const Result other = lockstep_model::Run(c);
    ASSERT_EQ(a.peers.size(), 4u);
    for (size_t i = 0; i < a.peers.size(); ++i) {
        EXPECT_EQ(a.peers[i].stall.stalledPasses, b.peers[i].stall.stalledPasses) << "machine " << i;
        EXPECT_EQ(a.peers[i].steps, b.peers[i].steps) << "machine " << i;
        EXPECT_EQ(a.peers[i].sentBytes, b.peers[i].sentBytes) << "machine " << i;
    }
    EXPECT_EQ(a.lost, b.lost);
    EXPECT_NE(a.lost + a.slowed * 7 + a.peers[1].steps, other.lost + other.slowed * 7 + other.peers[1].steps);
}

// Every machine reads the same four words at every step, however the network treats the
// messages and whatever the delay: waiting changes when a step runs, never what it reads.
struct AgreeCase {
    std::string name;
    uint32_t delay;
    Link link;
    int members;
};

class LockstepNetModelAgrees : public ::testing::TestWithParam<AgreeCase> {};

TEST_P(LockstepNetModelAgrees, EveryMachineReadsTheSameWordsAtEveryStep)
{
    const AgreeCase& k = GetParam();
    Config c;
    c.inputDelay = k.delay;
    c.link = k.link;
    c.members = k.members;
    c.ticks = 1200;
    const Result r = lockstep_model::Run(c);
    EXPECT_TRUE(r.agree);
    ASSERT_EQ(r.peers.size(), static_cast<size_t>(1 + k.members));
    for (size_t i = 0; i < r.peers.size(); ++i) EXPECT_GT(r.peers[i].steps, 300u) << "machine " << i << " hardly moved";
    EXPECT_GT(r.lost, 0u);
}

Link Lossy(double delay, double jitter) { return Link{delay, jitter, 5, 2, 12, 100}; }

INSTANTIATE_TEST_SUITE_P(
    Networks, LockstepNetModelAgrees,
    ::testing::Values(AgreeCase{"Delay1_Lossy40", 1, Lossy(40, 10), 3}, AgreeCase{"Delay3_Lossy10", 3, Lossy(10, 5), 3},
                      AgreeCase{"Delay6_Lossy40", 6, Lossy(40, 10), 3}, AgreeCase{"Delay10_Lossy60", 10, Lossy(60, 10), 3},
                      AgreeCase{"Delay6_OneMember", 6, Lossy(40, 10), 1},
                      AgreeCase{"Delay6_HalfLost", 6, Link{20, 5, 50, 2, 12, 100}, 2}),
    [](const ::testing::TestParamInfo<AgreeCase>& info) { return info.param.name; });

// The event scenes' figures on the networks, a minute of play each: the players' waits
// last as long as their inputs are missing (a pass or two), not the delay's worth; the host sends
// the Parts' rate (kind 2 to each member on every second tick: about 25 kB/s to three members
// with the IP and UDP headers), a member under 8 kB/s.
TEST(LockstepNetModel, EventPlayersWaitOnlyWhileAnInputIsMissingAtThePartsMessageRates)
{
    struct Row {
        const char* name;
        Link link;
        double worstStalledPercent;
    };
    const Row rows[] = {
        {"clean 1 ms", Link{1, 0, 0, 0, 0, 100}, 0.1},
        {"40 ms, 5 % lost", Link{40, 0, 5, 0, 0, 100}, 8.0},
        {"40 +- 10 ms, 5 % lost, copies, slow path", Lossy(40, 10), 20.0},
    };
    for (const Row& row : rows) {
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            Config c;
            c.link = row.link;
            c.inputDelay = 6;
            c.seed = seed;
            const Result r = lockstep_model::Run(c);
            SCOPED_TRACE(std::string(row.name) + ", seed " + std::to_string(seed));
            EXPECT_TRUE(r.agree);
            // The clean link: only the start, before every machine runs, may wait.
            EXPECT_LE(100.0 * r.peers.front().StalledShare(), row.worstStalledPercent);
            for (size_t i = 1; i < r.peers.size(); ++i) {
                EXPECT_LE(100.0 * r.peers[i].StalledShare(), row.worstStalledPercent + 1.0) << "member " << i;
                EXPECT_LT(r.peers[i].KBytesPerSecondOnTheWire(c.ticks), 8.0) << "member " << i;
            }
            EXPECT_LE(r.MedianWait(), 2u);
            EXPECT_LE(r.WorstWait(), 8u);
            EXPECT_NEAR(r.peers.front().KBytesPerSecondOnTheWire(c.ticks), 24.6, 0.6);
        }
    }
}

}  // namespace
