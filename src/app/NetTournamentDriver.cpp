// One machine of a networked tournament, driven headless on the tournament driver.
#include "app/NetTournamentDriver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/PartManager.h"
#include "app/TournamentDriver.h"
#include "frame/FrameTimer.h"
#include "frame/SceneId.h"
#include "net/NetSession.h"
#include "net/WinSockUDPSocket.h"
#include "netplay/NetLobbyHost.h"
#include "netplay/NetLobbyScene.h"
#include "netplay/NetLockstep.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"

namespace {

using Clock = std::chrono::steady_clock;
using Role = NetTournamentDriver::Role;

constexpr int kHostLobby = 16, kMemberLobby = 17, kWatchLobby = 53;
constexpr int kHostTeamSelect = 18, kMemberTeamSelect = 19;
// Ticks a press is held, then released, so that every press is one edge.
constexpr int kPressTicks = 2;
// Ticks the menus and lobbies are left to open before the first press.
constexpr int kOpeningTicks = 40;
// Stalled ticks that follow one another at once; past them the clock follows the wall clock, so
// that a peer that has stopped is timed out as in the game, not within a few milliseconds.
constexpr uint32_t kQuickStallTicks = 30;
// Steps between two progress lines within a scene.
constexpr uint32_t kProgressEvery = 30;

uint64_t Mix(uint64_t h, uint64_t v)
{
    for (int i = 0; i < 8; ++i) {
        h ^= static_cast<uint8_t>(v >> (8 * i));
        h *= 0x100000001B3ull;
    }
    return h;
}

bool IsEventScene(int id)
{
    switch (id) {
    case 106: case 107: case 108: case 206: case 207: case 208: case 80: case 82: case 84: return true;
    default: return false;
    }
}

bool IsRaceScene(int id) { return id == 106 || id == 206 || id == 80; }

// The scene ids where a machine is back after the tournament.
bool IsWatchedScene(int id)
{
    switch (id) {
    case 56: case 57: case 59: case 61: case 80: case 82: case 84: case 86: return true;
    default: return false;
    }
}

bool IsHomeScene(int id)
{
    return id == kHostLobby || id == kMemberLobby || id == kWatchLobby || id == SceneId::kNetMenu;
}

// A scripted press queue read one due tick at a time.
class Presses {
public:
    void Add(uint16_t bits) { queue_.push_back(bits); }
    void Add(const std::vector<uint16_t>& bits) { queue_.insert(queue_.end(), bits.begin(), bits.end()); }
    bool empty() const { return next_ >= queue_.size(); }
    // The word of tick t (t counted from the first tick the queue is read on).
    uint16_t Word(uint64_t t)
    {
        if (empty() || t < start_) return 0;  // t < start_: the tick that ended the last press, again
        const uint64_t k = t - start_;
        const uint16_t w = k < kPressTicks ? queue_[next_] : 0;
        if (k + 1 >= 2 * kPressTicks) {
            ++next_;
            start_ = t + 1;
        }
        return w;
    }
    void StartAt(uint64_t t) { start_ = t; }

private:
    std::vector<uint16_t> queue_;
    size_t next_ = 0;
    uint64_t start_ = 0;
};

// A press decided anew at the start of every press period and held for its first ticks.
class Pulse {
public:
    uint16_t Word(uint64_t tick, const std::function<uint16_t()>& decide)
    {
        if (tick != lastTick_) {
            lastTick_ = tick;
            if (tick % (2 * kPressTicks) == 0) held_ = decide();
        }
        return tick % (2 * kPressTicks) < kPressTicks ? held_ : 0;
    }

private:
    uint64_t lastTick_ = ~0ull;
    uint16_t held_ = 0;
};

// The word of a menu's tick: a confirm now and then, and now and then a step down or to the right
// (in team select a character taken is refused, and a column can be used up).
uint16_t MenuWord(int tick)
{
    if (tick % 480 == 84) return pad::kRight;
    return TournamentDriver::ConfirmAndStep(0, tick);
}

// Whether a progress file shows the host scene `scene` at its step `step` or later.
bool ProgressShows(const std::string& path, int scene, uint32_t step)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        long id = 0, frame = 0;
        if (!(words >> kind >> id)) continue;
        if (kind == "scene" && id == scene && step == 0) return true;
        if (kind == "step" && id == scene && (words >> frame) && frame >= static_cast<long>(step)) return true;
    }
    return false;
}

uint32_t MedianOf(std::vector<uint32_t> v)
{
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace

std::optional<RuleBlock> NetTournamentDriver::NamedRules(std::string_view name)
{
    RuleBlock r = RuleBlock::Defaults();
    if (name == "default") return r;
    if (name == "short") {
        // Every event once, with short time limits.
        r.rounds = {1, 1, 1, 0};
        r.timeLimit = {30, 30, 30, 0};
        return r;
    }
    if (name == "race-twice") {
        // The race, the melee and the race again, one short round each.
        r.SetEventDefaults(1, RuleBlock::kMelee);
        r.SetEventDefaults(2, RuleBlock::kRace);
        r.rounds = {1, 1, 1, 0};
        r.timeLimit = {30, 30, 30, 0};
        return r;
    }
    if (name == "no-race") {
        // Tinkon, the melee and Tinkon again, one short round each: the quickest tournament.
        r.SetEventDefaults(0, RuleBlock::kTinkon);
        r.SetEventDefaults(1, RuleBlock::kMelee);
        r.SetEventDefaults(2, RuleBlock::kTinkon);
        r.rounds = {1, 1, 1, 0};
        r.timeLimit = {30, 30, 30, 0};
        return r;
    }
    return std::nullopt;
}

std::vector<uint16_t> NetTournamentDriver::AddressPresses(uint32_t ip)
{
    std::vector<uint16_t> out;
    for (int group = 0; group < 4; ++group) {
        const unsigned v = (ip >> (8 * (3 - group))) & 255u;
        const unsigned digits[3] = {v / 100, v / 10 % 10, v % 10};
        for (int i = 0; i < 3; ++i) {
            const unsigned d = digits[i];
            // Up counts a digit up, down counts it down with the wrap 0 -> 9.
            if (d <= 5)
                out.insert(out.end(), d, pad::kUp);
            else
                out.insert(out.end(), 10 - d, pad::kDown);
            if (group < 3 || i < 2) out.push_back(pad::kRight);
        }
    }
    out.push_back(pad::kButton1);
    return out;
}

uint16_t NetTournamentDriver::EventWord(uint32_t salt, uint32_t tick)
{
    static constexpr uint16_t kWays[6] = {pad::kRight, pad::kRight | pad::kUp, pad::kRight | pad::kDown,
                                          pad::kLeft,  pad::kUp,               pad::kDown};
    uint16_t w = kWays[(tick / 45 + salt) % 6];
    const uint32_t t = tick + 7 * salt;
    if (t % 16 < 2) w |= pad::kButton1;
    if (t % 37 < 3) w |= pad::kButton2;
    if (t % 53 < 2) w |= pad::kButton3;
    return w;
}

uint16_t NetTournamentDriver::RaceWord(uint32_t salt, uint32_t tick)
{
    // Runs on along the course, now and then up or down a lane, and jumps and strikes.
    uint16_t w = pad::kRight;
    const uint32_t t = tick + 11 * salt;
    if (t % 90 < 20) w |= (t / 90) % 2 ? pad::kUp : pad::kDown;
    if (t % 24 < 2) w |= pad::kButton1;
    if (t % 61 < 2) w |= pad::kButton2;
    return w;
}

std::string NetTournamentDriver::Figures::Text() const
{
    const double s = seconds > 0 ? seconds : 1;
    const double ticks = static_cast<double>(steps + stalledTicks);
    // The run's clock goes faster than the game's while the lockstep moves: the bytes of a tick,
    // at the game's 60 ticks a second, give the rate of a game played in real time.
    const double perTick = ticks > 0 ? 60.0 / ticks / 1000.0 : 0.0;
    char buf[640];
    std::snprintf(buf, sizeof buf,
                  "wall %.1f s; datagrams sent %llu received %llu; bytes sent %llu (%.0f B/s; %.1f kB/s at 60 ticks/s) "
                  "received %llu (%.0f B/s; %.1f kB/s at 60 ticks/s); "
                  "steps %llu; ticks stalled %llu (%.2f %%), runs %llu, worst %u, median %u",
                  seconds, static_cast<unsigned long long>(sentDatagrams), static_cast<unsigned long long>(receivedDatagrams),
                  static_cast<unsigned long long>(sentBytes), static_cast<double>(sentBytes) / s,
                  static_cast<double>(sentBytes) * perTick, static_cast<unsigned long long>(receivedBytes),
                  static_cast<double>(receivedBytes) / s, static_cast<double>(receivedBytes) * perTick,
                  static_cast<unsigned long long>(steps), static_cast<unsigned long long>(stalledTicks),
                  ticks > 0 ? 100.0 * static_cast<double>(stalledTicks) / ticks : 0.0,
                  static_cast<unsigned long long>(stallRuns), worstStall, medianStall);
    return buf;
}

NetTournamentDriver::Result NetTournamentDriver::Run(const Options& o)
{
    Result result;
    const Clock::time_point started = Clock::now();
    const Clock::time_point deadline = started + std::chrono::seconds(o.maxSeconds);
    const NetLockstep::Counters countersBefore = NetLockstep::counters();
    const WinSockUDPSocket::Traffic trafficBefore = WinSockUDPSocket::traffic();

    std::ofstream hashes, progress;
    if (!o.hashFile.empty()) hashes.open(o.hashFile, std::ios::trunc);
    if (!o.progressFile.empty()) progress.open(o.progressFile, std::ios::trunc);

    // ---- the step observer: the hash stream, the stall runs, the progress and the vanishing
    std::vector<uint32_t> stallRuns;
    uint64_t stallsAtLastStep = countersBefore.stalledTicks;
    uint64_t stepsTaken = 0;
    int lastHostScene = 0;
    NetLockstep::SetStepObserver([&](const NetLockstep& net, const std::array<uint16_t, 4>& words) {
        const NetLockstep::Counters c = NetLockstep::counters();
        // A scene's first step comes after the start handshake, not after a stall.
        if (c.stalledTicks > stallsAtLastStep && net.simFrame() > 1) stallRuns.push_back(static_cast<uint32_t>(c.stalledTicks - stallsAtLastStep));
        stallsAtLastStep = c.stalledTicks;
        ++stepsTaken;
        uint64_t h = o.hasher ? o.hasher() : TournamentDriver::TournamentHash();
        for (uint16_t w : words) h = Mix(h, w);
        h = Mix(h, net.simFrame());
        const StepHash s{net.hostScene(), net.simFrame(), h};
        if (o.afterHash) o.afterHash(s.scene, s.step);
        result.steps.push_back(s);
        if (hashes.is_open()) {
            char line[64];
            std::snprintf(line, sizeof line, "%d %u %016llx\n", s.scene, s.step, static_cast<unsigned long long>(s.hash));
            hashes << line;
        }
        if (progress.is_open() && (s.scene != lastHostScene || s.step % kProgressEvery == 0)) {
            progress << "step " << s.scene << ' ' << s.step << ' ' << stepsTaken << std::endl;
        }
        lastHostScene = s.scene;
        if (o.vanishScene != 0 && s.scene == o.vanishScene && s.step >= o.vanishStep) {
            hashes.flush();
            if (progress.is_open()) progress << "vanished " << s.scene << ' ' << s.step << std::endl;
            std::_Exit(kVanished);
        }
    });

    // ---- the clock: quick while the lockstep moves, the wall clock's pace while it waits
    uint64_t lastSteps = countersBefore.steps, lastStalls = countersBefore.stalledTicks;
    uint64_t lastClosing = countersBefore.closingTicks;
    uint32_t quickStalls = 0;
    auto passMs = [&]() -> uint32_t {
        const NetLockstep::Counters c = NetLockstep::counters();
        const bool stepped = c.steps != lastSteps, stalled = c.stalledTicks != lastStalls;
        const bool closing = c.closingTicks != lastClosing;
        lastSteps = c.steps;
        lastStalls = c.stalledTicks;
        lastClosing = c.closingTicks;
        // A closing scene's fade runs its passes whether steps come or not: at the wall clock's
        // pace, as in the game, it leaves a machine that lags the time to catch up before the
        // others have left the scene.
        if (closing) {
            quickStalls = 0;
            return 0;
        }
        if (stepped) {
            quickStalls = 0;
            return 17;
        }
        if (stalled && quickStalls < kQuickStallTicks) {
            ++quickStalls;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            return 17;
        }
        return 0;
    };

    // ---- due ticks, counted per scene from the frame timer's schedule
    uint64_t ticks = 0;
    uint32_t timerBase = 0, timerFrames = 0;
    int tickScene = -1;
    auto countTicks = [&](const PartManager& m) {
        const FrameTimer* t = FrameTimer::GetInstance();
        const int id = m.running() ? m.nextId() : -1;
        if (id != tickScene) {
            tickScene = id;
            ticks = 0;
        }
        if (t->baseTime() != timerBase || t->frames() != timerFrames) {
            timerBase = t->baseTime();
            timerFrames = t->frames();
            ++ticks;
        }
    };

    // ---- this machine's pad
    Presses menuPresses;
    bool menuQueued = false;
    bool joinSeen = o.role != Role::Spectator || o.joinProgress.empty();
    Pulse pulse;
    auto word = [&](const PartManager& m) -> uint16_t {
        if (!m.running()) return 0;
        const int id = m.nextId();
        if (id == SceneId::kNetMenu) {
            if (ticks < kOpeningTicks) return 0;
            if (!joinSeen) {
                if (ticks % 30 == 0) joinSeen = ProgressShows(o.joinProgress, o.joinScene, o.joinStep);
                return 0;
            }
            if (!menuQueued) {
                menuQueued = true;
                menuPresses.StartAt(ticks);
                if (o.role == Role::Host) {
                    menuPresses.Add(pad::kButton1);  // host, on the first row
                } else {
                    menuPresses.Add({pad::kDown, pad::kDown});  // the typed-address row
                    if (o.role == Role::Spectator) menuPresses.Add(pad::kButton4);  // as a spectator
                    menuPresses.Add(pad::kButton1);
                    menuPresses.Add(AddressPresses(o.hostIp));
                    menuPresses.Add(pad::kButton1);  // log in
                }
            }
            return menuPresses.Word(ticks);
        }
        if (id == kHostLobby || id == kMemberLobby || id == kWatchLobby) {
            const auto* scene = dynamic_cast<const NetLobbyScene*>(m.scene());
            if (!scene || scene->flow().fadeIn() < 30) return 0;
            const NetLobbyFlow& flow = scene->flow();
            return pulse.Word(ticks, [&]() -> uint16_t {
                if (const auto* host = dynamic_cast<const NetLobbyHost*>(&flow)) {
                    if (host->presentCount() < o.players) return 0;
                    if (host->allReady()) return pad::kButton1;  // the start question: yes
                    if (host->cursorRow() != NetLobbyHost::kReadyRow) return pad::kDown;
                    return host->hostReady() ? 0 : pad::kButton1;
                }
                if (id != kMemberLobby) return 0;
                const uint16_t me = NetSession::GetInstance()->memberId;
                return me < NetLobbyFlow::kSlots && flow.slots()[me].ready == 0 ? pad::kButton1 : 0;
            });
        }
        if (IsRaceScene(id)) return RaceWord(o.seed, static_cast<uint32_t>(ticks));
        if (IsEventScene(id)) return EventWord(o.seed, static_cast<uint32_t>(ticks));
        return MenuWord(static_cast<int>(ticks));
    };

    // ---- the stop rule, the progress lines of the scenes
    bool inTournament = false;
    int lastMachineScene = -1;
    auto stopWhen = [&](const PartManager& m) -> bool {
        countTicks(m);
        const int id = m.nextId();
        if (id != lastMachineScene) {
            lastMachineScene = id;
            if (progress.is_open()) progress << "scene " << id << std::endl;
            if (hashes.is_open()) hashes.flush();
        }
        // A spectator is in the tournament once it watches one of its scenes (the junction may
        // first lead it into the spectators' lobby).
        if (m.running() && (id == kHostTeamSelect || id == kMemberTeamSelect || IsWatchedScene(id))) inTournament = true;
        if (!m.running() && inTournament && IsHomeScene(m.nextId())) {
            result.endScene = m.nextId();
            return true;
        }
        if (Clock::now() > deadline) {
            result.timedOut = true;
            return true;
        }
        return false;
    };

    TournamentDriver::Options t;
    t.seed = o.seed;
    t.humans = 1;  // this machine's own seat; the lobby tells how many seats are human
    t.draw = TournamentDriver::Draw::Off;
    t.startScene = SceneId::kNetMenu;
    t.stopScene = -1000;  // never: stopWhen decides
    t.maxPasses = o.maxPasses;
    t.hasher = [] { return 0ull; };
    t.passMs = passMs;
    t.wallSleeps = true;
    t.machineScript = [&](int, int, const PartManager& m) { return word(m); };
    t.stopWhen = stopWhen;
    t.setup = [&o] {
        GameSetting* gs = GameSetting::GetInstance();
        NetModeRecord net = NetModeRecord::Defaults();
        net.port = o.port;
        net.inputDelay = InputDelay::Clamp(o.delay);
        net.maxSpectators = std::min<uint32_t>(o.maxSpectators, NetModeRecord::kMaxSpectators);
        NetModeRecord::SetText(net.playerName, o.name);
        net.icon = static_cast<uint16_t>(o.seed % NetModeRecord::kIconCount);
        gs->netMode = net;
        gs->rules = o.rules;
    };
    const TournamentDriver::Result r = TournamentDriver::Run(t);
    NetLockstep::SetStepObserver(nullptr);
    NetSession::GetInstance()->Close();

    result.trail = r.Trail();
    result.missingScene = r.missingScene;
    result.finished = r.finished && !result.timedOut;
    Figures& f = result.figures;
    f.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const WinSockUDPSocket::Traffic traffic = WinSockUDPSocket::traffic();
    f.sentDatagrams = traffic.sentDatagrams - trafficBefore.sentDatagrams;
    f.sentBytes = traffic.sentBytes - trafficBefore.sentBytes;
    f.receivedDatagrams = traffic.receivedDatagrams - trafficBefore.receivedDatagrams;
    f.receivedBytes = traffic.receivedBytes - trafficBefore.receivedBytes;
    const NetLockstep::Counters c = NetLockstep::counters();
    f.steps = c.steps - countersBefore.steps;
    f.stalledTicks = c.stalledTicks - countersBefore.stalledTicks;
    f.stallRuns = stallRuns.size();
    f.worstStall = stallRuns.empty() ? 0 : *std::max_element(stallRuns.begin(), stallRuns.end());
    f.medianStall = MedianOf(stallRuns);
    if (progress.is_open())
        progress << "end " << result.endScene << " missing " << result.missingScene << " timedout " << (result.timedOut ? 1 : 0)
                 << std::endl;
    return result;
}
