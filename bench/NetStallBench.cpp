// How often the players of a networked event wait for an input: a host and three remote players
// (the real lockstep, input log and codec) over a seeded model of the network, a minute of play
// each. The counters are the figures: the stalled share of each machine's passes (the worst of
// them), the worst and median wait in passes, and the traffic with IP and UDP headers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "netplay/LockstepNetModel.h"

namespace {

struct Case {
    const char* name;
    double delayMs, jitterMs, lossPercent, duplicatePercent, slowPercent;
    uint32_t inputDelay;
};

// The network (40 ms one way, 5 % lost) with and without the test network's jitter,
// copies and slow path, and the slower and quicker links the README's advice is drawn from.
constexpr Case kCases[] = {
    {"Lossynet40pm10_D6", 40, 10, 5, 2, 12, 6},
    {"Plain40_Loss5_D6", 40, 0, 5, 0, 0, 6},
    {"Lossynet40pm10_D5", 40, 10, 5, 2, 12, 5},
    {"Lossynet40pm10_D7", 40, 10, 5, 2, 12, 7},
    {"Lossynet40pm10_D8", 40, 10, 5, 2, 12, 8},
    {"Plain40_Loss5_D7", 40, 0, 5, 0, 0, 7},
    {"Plain20_Loss5_D6", 20, 0, 5, 0, 0, 6},
    {"Plain20_Loss5_D4", 20, 0, 5, 0, 0, 4},
    {"Plain5_Loss1_D3", 5, 0, 1, 0, 0, 3},
    {"Lossynet10pm5_D6", 10, 5, 5, 2, 12, 6},
    {"Lossynet20pm5_D6", 20, 5, 5, 2, 12, 6},
    {"Lossynet30pm10_D6", 30, 10, 5, 2, 12, 6},
    {"Lossynet60pm10_D6", 60, 10, 5, 2, 12, 6},
    {"Lossynet60pm10_D8", 60, 10, 5, 2, 12, 8},
    {"Clean1_D6", 1, 0, 0, 0, 0, 6},
};

void BM_LockstepStalls(benchmark::State& state, Case c)
{
    lockstep_model::Config config;
    config.link.delayMs = c.delayMs;
    config.link.jitterMs = c.jitterMs;
    config.link.lossPercent = c.lossPercent;
    config.link.duplicatePercent = c.duplicatePercent;
    config.link.slowPercent = c.slowPercent;
    config.inputDelay = c.inputDelay;
    config.ticks = 3600;
    lockstep_model::Result r;
    double stalled = 0, hostStalled = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        config.seed = seed++;
        r = lockstep_model::Run(config);
        stalled = std::max(stalled, r.WorstStalledShare());
        hostStalled = r.peers.front().StalledShare();
    }
    double memberKBps = 0;
    for (size_t i = 1; i < r.peers.size(); ++i) memberKBps = std::max(memberKBps, r.peers[i].KBytesPerSecondOnTheWire(config.ticks));
    state.counters["stalled_%"] = 100.0 * stalled;
    state.counters["host_stalled_%"] = 100.0 * hostStalled;
    state.counters["worst_wait"] = r.WorstWait();
    state.counters["median_wait"] = r.MedianWait();
    state.counters["host_kB/s"] = r.peers.front().KBytesPerSecondOnTheWire(config.ticks);
    state.counters["member_kB/s"] = memberKBps;
    state.counters["agree"] = r.agree ? 1 : 0;
}

const int kRegistered = [] {
    for (const Case& c : kCases)
        benchmark::RegisterBenchmark((std::string("BM_LockstepStalls/") + c.name).c_str(), BM_LockstepStalls, c)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace
