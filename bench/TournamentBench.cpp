// Whole tournaments and event passes through the real scene machine (the tournament driver):
// simulation only, and one drawn busy melee frame measured in game-thread CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "app/TournamentDriver.h"
#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "platform/ErrorReport.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/TextTexture.h"
#include "world/EffectManager.h"

namespace {

bool Device()
{
    static bool open = [] {
        ErrorReport::SetSink([](const std::u16string&) {});
        // The driver's own threads and the device prepared before the first pass, as in the game.
        TextTexture::FindFacesAhead();
        return OffscreenDevice::Open(true) && RenderClass::GetInstance()->PrepareDevice();
    }();
    return open;
}

void Clean()
{
    AttackList::GetInstance()->Reset();
    ArmsList::GetInstance()->Clear();
    ItemList::GetInstance()->Clear();
    EffectManager::GetInstance()->Clear();
    CharaManager::GetInstance()->Setup();
}

// One event from its first round to its end, four computer teams of five members each.
void EventOnly(int slot, uint16_t scene)
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    gs->rules.eventOrder = {scene, 0, 0, 0};
    gs->rules.SetEventDefaults(0, scene);
    gs->progress.eventIndex = 0;
    gs->progress.round = static_cast<uint16_t>(gs->rules.rounds[0] - 1);
    gs->progress.multiplier = 1.0f;
    (void)slot;
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    for (int t = 0; t < 4; ++t) {
        TeamRecord& team = cm->teams[static_cast<size_t>(t)];
        for (int m = 0; m < 5; ++m) {
            SetCharaParam(team.members[m], (t * 11 + m * 3 + 1) % 45, -1, 0);
            team.members[m].team = static_cast<int16_t>(t);
            team.members[m].carriedVitality = static_cast<int16_t>(team.members[m].baseVitality);
        }
        team.memberInPlay = 1;
    }
}

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

}  // namespace

// A whole tournament with the default rules, nothing drawn: one seat that only confirms and three
// computer teams, from team select to the staff roll (which waits for a decide that no computer
// gives). Target: under 2 s, over 750 times real time. The benchmark's wall time includes waiting
// at the end for the portrait loader, whose reads are paced by real sleeps; pass_wall_s is the
// wall time of the passes themselves, pass_cpu_s their game-thread CPU time (per tournament), and
// longest_pass_ms the longest pass (a load pass).
static void BM_WholeTournament(benchmark::State& state)
{
    if (!Device()) return state.SkipWithError("no offscreen device");
    int passes = 0;
    double passWall = 0, passCpu = 0, longest = 0, longestCpu = 0;
    int longestScene = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        TournamentDriver::Options o;
        o.seed = 1234;
        // Team select takes at least one human seat: one that only confirms, three computer teams.
        o.humans = 1;
        o.script = TournamentDriver::ConfirmAndStep;
        o.draw = TournamentDriver::Draw::Off;
        o.startScene = 3;
        o.stopScene = 13;
        o.setup = [] { GameSetting::GetInstance()->rules = RuleBlock::Defaults(); };
        o.hasher = [] { return 0ull; };
        o.timePasses = true;
        state.ResumeTiming();
        TournamentDriver::Result r = TournamentDriver::Run(o);
        if (!r.finished) {
            state.SkipWithError(("the tournament stopped: " + r.Trail() + " (no scene " +
                                 std::to_string(r.missingScene) + ")").c_str());
            return;
        }
        passes = r.passes;
        for (double t : r.passSeconds) passWall += t;
        for (double t : r.passCpuSeconds) passCpu += t;
        for (double t : r.passSeconds) longest = std::max(longest, t);
        for (size_t i = 0; i < r.passCpuSeconds.size(); ++i)
            if (r.passCpuSeconds[i] > longestCpu) {
                longestCpu = r.passCpuSeconds[i];
                longestScene = r.passScene[i];
            }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["passes"] = passes;
    state.counters["pass_wall_s"] = passWall / runs;
    state.counters["pass_cpu_s"] = passCpu / runs;
    // The longest pass of the runs (a scene's load), wall and game-thread CPU time.
    state.counters["longest_pass_ms"] = 1e3 * longest;
    state.counters["longest_pass_cpu_ms"] = 1e3 * longestCpu;
    state.counters["longest_pass_scene"] = longestScene;  // the scene whose pass that was (1 the start-up)
    if (passWall > 0) state.counters["x_real_time_passes_wall"] = static_cast<double>(passes) / 60.0 * runs / passWall;
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(passes) / 60.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeTournament)->Unit(benchmark::kMillisecond)->Iterations(3);

// The passes of one event's last round through its scene, four computer bodies with their weapons
// and effects, nothing drawn (the drawn frame is measured below), the load pass left out. The
// passes are timed in batches of kEventBatch consecutive ones (reading the thread's CPU clock is a
// system call here, dear next to a pass): mean_cpu_us and mean_pass_us are the game-thread CPU and
// wall time of a pass over all batches, median_cpu_us and median_pass_us the medians of the
// batches' means. clock_cpu_us is what timing one step adds to its CPU time by itself, as the
// figures of passes timed one at a time held it. floor_cpu_us is the CPU time of a pass from the
// least time of each batch over the runs. Target: under 10 us.
static void BM_EventPass(benchmark::State& state)
{
    if (!Device()) return state.SkipWithError("no offscreen device");
    constexpr int kEventBatch = 64;
    const uint16_t scene = static_cast<uint16_t>(state.range(0));
    std::vector<double> times, cpuTimes;
    double sumWall = 0, sumCpu = 0;
    int passes = 0;
    // Every run plays the same passes in the same batches: the least CPU time of each batch over
    // the runs, what the machine's other work did not add to it.
    std::vector<double> floorCpu;
    int floorPasses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        TournamentDriver::Options o;
        o.seed = 77;
        o.humans = 0;
        o.draw = TournamentDriver::Draw::Off;
        o.startScene = scene;
        o.stopScene = 11;  // the final results: the event is over
        o.setup = [scene] { EventOnly(0, scene); };
        o.hasher = [] { return 0ull; };
        o.timePasses = true;
        o.timeBatch = kEventBatch;
        state.ResumeTiming();
        TournamentDriver::Result r = TournamentDriver::Run(o);
        if (r.missingScene != 0) return state.SkipWithError(("no scene " + std::to_string(r.missingScene)).c_str());
        bool loaded = false;
        size_t batch = 0;
        const bool firstRun = floorCpu.empty();
        for (size_t i = 0; i < r.passSeconds.size(); ++i) {
            if (r.passScene[i] != scene) continue;
            if (!loaded) {
                loaded = true;  // the scene's first pass is its load
                continue;
            }
            if (firstRun) {
                floorCpu.push_back(r.passCpuSeconds[i]);
                floorPasses += r.passCount[i];
            } else if (batch < floorCpu.size()) {
                floorCpu[batch] = std::min(floorCpu[batch], r.passCpuSeconds[i]);
            }
            ++batch;
            const double n = r.passCount[i];
            times.push_back(r.passSeconds[i] / n);
            cpuTimes.push_back(r.passCpuSeconds[i] / n);
            sumWall += r.passSeconds[i];
            sumCpu += r.passCpuSeconds[i];
            passes += r.passCount[i];
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    // What timing one step adds to its CPU time by itself: the median of empty sections timed the
    // same way.
    std::vector<double> empty;
    for (int i = 0; i < 2001; ++i) {
        const double start = ThreadCpuSeconds();
        benchmark::DoNotOptimize(std::chrono::steady_clock::now());
        benchmark::DoNotOptimize(std::chrono::steady_clock::now());
        empty.push_back(ThreadCpuSeconds() - start);
    }
    std::nth_element(empty.begin(), empty.begin() + 1000, empty.end());
    state.counters["clock_cpu_us"] = 1e6 * empty[1000];
    state.counters["passes"] = static_cast<double>(passes);
    if (passes > 0) {
        state.counters["median_pass_us"] = 1e6 * times[times.size() / 2];
        state.counters["median_cpu_us"] = 1e6 * cpuTimes[cpuTimes.size() / 2];
        state.counters["mean_pass_us"] = 1e6 * sumWall / passes;
        state.counters["mean_cpu_us"] = 1e6 * sumCpu / passes;
    }
    if (floorPasses > 0) {
        double floorSum = 0;
        for (double t : floorCpu) floorSum += t;
        state.counters["floor_cpu_us"] = 1e6 * floorSum / floorPasses;
    }
}
BENCHMARK(BM_EventPass)->Arg(6)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);

// Drawn melee frames (simulation, the draw pass and the present into the offscreen device), in
// game-thread CPU time per frame. Target: under 2 ms.
static void BM_DrawnMeleeFrame(benchmark::State& state)
{
    if (!Device()) return state.SkipWithError("no offscreen device");
    double cpu = 0;
    int passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        TournamentDriver::Options o;
        o.seed = 5;
        o.humans = 0;
        o.draw = TournamentDriver::Draw::On;
        o.startScene = 8;
        o.stopScene = 11;
        o.maxPasses = 900;  // the count-in and the first fights
        o.setup = [] { EventOnly(0, 8); };
        o.hasher = [] { return 0ull; };
        state.ResumeTiming();
        double start = ThreadCpuSeconds();
        TournamentDriver::Result r = TournamentDriver::Run(o);
        cpu += ThreadCpuSeconds() - start;
        passes += r.passes;
    }
    state.counters["cpu_per_frame_ms"] = 1000.0 * cpu / static_cast<double>(passes);
}
BENCHMARK(BM_DrawnMeleeFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
