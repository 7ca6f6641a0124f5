// The headless tournament driver: the real scene machine on a fake clock with scripted pads.
#include "app/TournamentDriver.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include "app/PartManager.h"
#include "app/SceneFactory.h"
#include "arms/ArmsList.h"
#include "chara/CharaManager.h"
#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "frame/PartControlClass.h"
#include "platform/DInputData.h"
#include "platform/DikScancode.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/SoundManager.h"
#include "scenes/PortraitPackSource.h"
#include "scenes/TeamSelectCharaGraphic.h"

namespace {

// The fake clock: milliseconds advanced by the driver each pass and by every sleep.
std::atomic<uint32_t> g_now{0};
std::atomic<bool> g_wallSleeps{false};
uint32_t Now() { return g_now.load(); }
void Sleep(uint32_t ms)
{
    g_now += ms;
    if (g_wallSleeps.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp<uint32_t>(ms, 1, TournamentDriver::kWallSleepCapMs)));
}

// Nine keys per seat: up, down, left, right, buttons 1-5.
constexpr uint8_t kKeys[4][9] = {{200, 208, 203, 205, 44, 45, 46, 47, 48},
                                 {17, 31, 30, 32, 2, 3, 4, 5, 6},
                                 {23, 37, 36, 38, 7, 8, 9, 10, 11},
                                 {72, 80, 75, 77, 16, 18, 19, 20, 21}};

void SetKey(int code, bool down)
{
    int sc = dik::ToScancode(code);
    if (sc != 0) DInputData::GetInstance()->OnKey(sc, down);
}

// What the title leaves behind when it starts a tournament, then the run's own changes.
class StartScene : public PartControlClass {
public:
    explicit StartScene(const TournamentDriver::Options& o) : o_(o) {}
    int Run() override
    {
        GameSetting* gs = GameSetting::GetInstance();
        gs->progress = AthleticProgress::Fresh();
        gs->AssignPads(false);
        ScreenTarget::GetInstance()->Create(852, 480);
        SoundManager::GetInstance()->LoadSE();
        CharaManager::GetInstance()->inputMode = 0;
        GameRandom::Seed(o_.seed);
        // As a fresh process has it: the weapon serials count from 0 (an event's load resets them
        // too, but the passes before it would carry the last tournament's count).
        ArmsList::GetInstance()->InitTexture();
        TeamSelectCharaGraphic* portraits = TeamSelectCharaGraphic::GetInstance();
        if (!portraits->hasSource()) portraits->SetSource(std::make_shared<PortraitPackSource>());
        portraits->StartThread();
        if (o_.setup) o_.setup();
        FrameTimer::GetInstance()->Init();
        return o_.startScene;
    }

private:
    const TournamentDriver::Options& o_;
};

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// Times the passes for timePasses, in batches of up to n consecutive passes of one scene; a
// scene's first pass is a batch by itself.
class PassTimer {
public:
    PassTimer(int n, TournamentDriver::Result& r) : n_(n < 1 ? 1 : n), r_(r) {}
    // loads: the pass makes the scene (its first pass).
    void Begin(int asked, bool loads)
    {
        if (count_ != 0) return;  // the visit's batch goes on (Passed ends it with the scene)
        first_ = loads;
        scene_ = asked;
        cpuStart_ = ThreadCpuSeconds();
        start_ = std::chrono::steady_clock::now();
    }
    // After a pass; sceneEnds: the next pass asks for another scene (or none comes).
    void Passed(bool sceneEnds)
    {
        ++count_;
        if (first_ || sceneEnds || count_ >= n_) Finish();
    }
    void Finish()
    {
        if (count_ == 0) return;
        r_.passSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
        r_.passCpuSeconds.push_back(ThreadCpuSeconds() - cpuStart_);
        r_.passScene.push_back(scene_);
        r_.passCount.push_back(count_);
        count_ = 0;
    }

private:
    int n_;
    TournamentDriver::Result& r_;
    int count_ = 0;
    int scene_ = -1;
    bool first_ = false;
    double cpuStart_ = 0.0;
    std::chrono::steady_clock::time_point start_;
};

uint64_t Fnv(uint64_t h, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        h ^= static_cast<uint8_t>(v >> (8 * i));
        h *= 0x100000001B3ull;
    }
    return h;
}

}  // namespace

uint8_t TournamentDriver::KeyCode(int seat, int bit) { return kKeys[seat & 3][bit < 0 || bit > 8 ? 0 : bit]; }

uint16_t TournamentDriver::ConfirmOnly(int /*seat*/, int pass) { return pass % 24 == 0 ? pad::kButton1 : 0; }

std::string TournamentDriver::Result::Trail() const
{
    std::string s;
    for (const SceneVisit& v : scenes) s += (s.empty() ? "" : " ") + std::to_string(v.id);
    return s;
}

uint16_t TournamentDriver::ConfirmAndStep(int seat, int pass)
{
    if (pass % 96 == 48) return pad::kDown;
    return ConfirmOnly(seat, pass);
}

uint64_t TournamentDriver::TournamentHash()
{
    uint64_t h = 0xCBF29CE484222325ull;
    GameSetting* gs = GameSetting::GetInstance();
    const AthleticProgress& p = gs->progress;
    h = Fnv(h, GameRandom::State(), 4);
    h = Fnv(h, p.eventIndex, 2);
    h = Fnv(h, p.round, 2);
    h = Fnv(h, std::bit_cast<uint32_t>(p.multiplier), 4);
    for (int16_t t : p.teamTotal) h = Fnv(h, static_cast<uint16_t>(t), 2);
    for (uint16_t r : gs->rules.rounds) h = Fnv(h, r, 2);
    for (const TeamRecord& t : CharaManager::GetInstance()->teams) {
        for (int m = 0; m < 5; ++m) {
            h = Fnv(h, t.members[m].charaId, 2);
            h = Fnv(h, t.memberPoints[m], 2);
            h = Fnv(h, t.memberMarks[m], 2);
            h = Fnv(h, static_cast<uint16_t>(t.lineUp[m]), 2);
            h = Fnv(h, static_cast<uint16_t>(t.members[m].carriedVitality), 2);
        }
        h = Fnv(h, t.memberInPlay, 2);
    }
    return h;
}

TournamentDriver::Result TournamentDriver::Run(const Options& o)
{
    Result result;
    GameClock::SetForTest(Now, Sleep);
    g_now = 100000u + o.seed % 65536u;
    g_wallSleeps = o.wallSleeps;
    RenderClass* render = RenderClass::GetInstance();
    const bool drawsWereDropped = render->discardDraws();
    render->SetDiscardDraws(o.draw == Draw::Off);
    if (o.draw == Draw::Off) PartControlClass::SetPresentForTest(+[] { return 0; });
    // Without drawing the scenes that can skip a late draw skip every one, so a pass is the
    // simulation alone; the draws of the others are dropped by the renderer.
    FrameTimer* timer = FrameTimer::GetInstance();
    const bool neverDrew = timer->neverDraw();
    timer->SetNeverDraw(o.draw == Draw::Off);

    GameSetting* gs = GameSetting::GetInstance();
    for (int s = 0; s < 4; ++s) {
        KeyConfigRecord r;
        for (int b = 0; b < 9; ++b) r.codes[static_cast<size_t>(b)] = kKeys[s][b];
        gs->keyConfig[static_cast<size_t>(s)] = r;
    }
    gs->humanPlayers = static_cast<uint16_t>(o.humans);
    gs->cpuPlayers = static_cast<uint16_t>(4 - o.humans);
    for (int code = 0; code < 256; ++code) SetKey(code, false);
    DInputData::GetInstance()->Snapshot();

    PartManager machine;
    machine.Init();
    machine.SetSceneFactory([&o](int id) -> PartControlClass* {
        if (id == SceneId::kSetup) return new StartScene(o);
        return CreateScene(id);
    });
    auto script = o.script ? o.script : std::function<uint16_t(int, int)>(&ConfirmOnly);
    std::array<uint16_t, 4> held{};
    int lastId = -1;
    PassTimer passTimer(o.timeBatch, result);
    for (int pass = 0; pass < o.maxPasses; ++pass) {
        for (int s = 0; s < 4; ++s) {
            uint16_t w = s >= o.humans        ? 0
                         : o.machineScript ? o.machineScript(s, pass, machine)
                         : o.sceneScript   ? o.sceneScript(s, pass, lastId)
                                           : script(s, pass);
            if (w == held[static_cast<size_t>(s)]) continue;
            for (int b = 0; b < 9; ++b) {
                bool was = (held[static_cast<size_t>(s)] >> b) & 1, now = (w >> b) & 1;
                if (was != now) SetKey(kKeys[s][b], now);
            }
            held[static_cast<size_t>(s)] = w;
        }
        DInputData::GetInstance()->Snapshot();
        // One frame due each pass; with skipped frames every other pass comes a frame late, so
        // the scenes that draw only on time skip that draw.
        g_now += o.passMs ? o.passMs() : (o.draw == Draw::SkipEveryOther && pass % 2 == 1) ? 50u : 17u;
        const int asked = machine.nextId();
        if (o.timePasses) passTimer.Begin(asked, !machine.running());
        const bool ran = machine.Frame();
        if (o.timePasses) passTimer.Passed(!ran || !machine.running() || machine.nextId() != asked);
        if (!ran) {
            result.missingScene = asked;
            break;
        }
        if (machine.previousId() != lastId) {
            lastId = machine.previousId();
            result.scenes.push_back({lastId, pass});
        }
        result.hashes.push_back(o.hasher ? o.hasher() : TournamentHash());
        result.passes = pass + 1;
        // A run that starts where it stops (the title) stops when it comes back there.
        const bool justStarted = lastId == SceneId::kSetup && o.stopScene == o.startScene;
        if ((!machine.running() && machine.nextId() == o.stopScene && !justStarted) || (o.stopWhen && o.stopWhen(machine))) {
            result.finished = true;
            break;
        }
    }
    if (o.timePasses) passTimer.Finish();
    // A scene still running is freed with the machine; the portraits and keys go back.
    for (int s = 0; s < 4; ++s)
        for (int b = 0; b < 9; ++b)
            if ((held[static_cast<size_t>(s)] >> b) & 1) SetKey(kKeys[s][b], false);
    DInputData::GetInstance()->Snapshot();
    TeamSelectCharaGraphic* portraits = TeamSelectCharaGraphic::GetInstance();
    portraits->Join();
    portraits->Release();
    render->SetDiscardDraws(drawsWereDropped);
    timer->SetNeverDraw(neverDrew);
    PartControlClass::SetPresentForTest(nullptr);
    GameClock::SetForTest(nullptr, nullptr);
    g_wallSleeps = false;
    return result;
}
