// Runs an event scene headless, tick by tick, with a fake clock, scripted pads and a hash per pass.
#include "events/EventHarness.h"

#include <atomic>
#include <cmath>

#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "events/EventStateHash.h"
#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "platform/DInputData.h"
#include "platform/DikScancode.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/ScreenTarget.h"

namespace {

// The time handed to GameClock while a harness lives. It moves only when the harness stores a new
// value, so results don't depend on the speed of the machine.
std::atomic<uint32_t> g_now{100000};
uint32_t FakeNow() { return g_now.load(); }
// Returns at once and leaves g_now alone: a loop that sleeps until some later time would never see
// that time come.
void FakeSleep(uint32_t) {}

// Nine distinct keys per seat: four rows of the keyboard.
constexpr uint8_t kSeatKeys[4][9] = {
    {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A},
    {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18},
    {0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26},
    {0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x0B, 0x19},
};
constexpr uint8_t kEsc = 1;

void SetKey(uint8_t code, bool down) { DInputData::GetInstance()->OnKey(dik::ToScancode(code), down); }

}  // namespace

uint8_t EventHarness::KeyCode(int seat, int bit) { return kSeatKeys[seat][bit]; }

EventHarness::EventHarness(bool device)
{
    GameClock::SetForTest(FakeNow, FakeSleep);
    // An earlier harness may have left the time further on; the same start value lets two runs in
    // one process match.
    g_now.store(100000);
    GameSetting* gs = GameSetting::GetInstance();
    for (int s = 0; s < 4; ++s) {
        KeyConfigRecord r;
        r.device = 0;
        for (int b = 0; b < KeyConfigRecord::kCodeCount; ++b) r.codes[static_cast<size_t>(b)] = kSeatKeys[s][b];
        gs->seatKeys[static_cast<size_t>(s)] = r;
    }
    if (device) {
        deviceOpen_ = OffscreenDevice::Open();
        if (deviceOpen_) ScreenTarget::GetInstance()->Create(852, 480);
    }
    GameRandom::Seed(1);
    PressKeys(-1);
}

EventHarness::~EventHarness()
{
    // The scene's observer writes into hashes_, which as a later member would be destroyed before
    // scene_; resetting here ends the scene while the harness is whole.
    scene_.reset();
    // Every key up again for the next test.
    pads_.fill(0);
    script_ = nullptr;
    esc_ = false;
    PressKeys(-1);
    DInputData::GetInstance()->Poll();
    GameClock::SetForTest(nullptr, nullptr);
}

void EventHarness::Attach(std::unique_ptr<PartAthleticBase> scene)
{
    scene_ = std::move(scene);
    // passes() is the size of hashes_, so the pass counts in Tick depend on this observer too.
    scene_->passObserver = [this] { hashes_.push_back(EventStateHash(scene_.get())); };
}

// A negative tick bypasses the script and uses pads_. Both up and down are sent for each key, so a
// cleared bit releases its key. Word 0x81 for seat 0 holds bits 0 and 7: codes 0x02 and 0x09.
void EventHarness::PressKeys(int tick)
{
    for (int s = 0; s < 4; ++s) {
        const uint16_t w = script_ && tick >= 0 ? script_(s, tick) : pads_[static_cast<size_t>(s)];
        for (int b = 0; b < 9; ++b) SetKey(kSeatKeys[s][b], (w & (1u << b)) != 0);
    }
    SetKey(kEsc, esc_);
    DInputData::GetInstance()->Snapshot();
}

// Places the clock relative to the next frame's due time, frames() periods after the base. Were
// that 33.3, Due would store base + 34, as rounding down would fall short of it, and Stalled base
// + 32.
void EventHarness::SetClockForTick(Clock clock, int behindFrames)
{
    FrameTimer* t = FrameTimer::GetInstance();
    const double period = FrameTimer::kPeriod;
    const uint32_t base = t->baseTime();
    const double due = static_cast<double>(t->frames()) * period;
    switch (clock) {
    case Clock::Due: g_now.store(base + static_cast<uint32_t>(std::ceil(due))); break;
    case Clock::SkipDraw: g_now.store(base + static_cast<uint32_t>(std::ceil(due + 2.0 * period)) + 1); break;
    case Clock::Behind:
        g_now.store(base + static_cast<uint32_t>(std::ceil(due + behindFrames * period)) + 1);
        break;
    case Clock::Stalled:
        g_now.store(base + static_cast<uint32_t>(std::floor(due)) - (due >= 1.0 ? 1u : 0u));
        if (due < 1.0) g_now.store(base);  // the very first frame is due at once: nothing to stall
        break;
    }
}

void EventHarness::PressAndPoll()
{
    // ticks_ is not advanced, so a script gets the same tick number again on the next call.
    PressKeys(ticks_);
    DInputData::GetInstance()->Poll();
}

int EventHarness::Tick(Clock clock, int behindFrames)
{
    PressKeys(ticks_);
    const int before = passes();
    // During kLoad the clock stays where it was, and the requested mode has no effect on that
    // tick.
    if (scene_->subStateValue() != PartAthleticBase::kLoad) SetClockForTick(clock, behindFrames);
    const int r = scene_->Run();
    passesPerTick_.push_back(passes() - before);
    ++ticks_;
    return r;
}

int EventHarness::RunUntilLeave(int maxTicks, Clock clock)
{
    for (int i = 0; i < maxTicks; ++i) {
        const int r = Tick(clock);
        if (r != 0) return r;
    }
    return 0;
}

void EventHarness::FreshTournament(int eventIndex)
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    // Fresh() replaces the whole progress record, so the event index and multiplier must be set
    // after it.
    gs->progress = AthleticProgress::Fresh();
    gs->progress.eventIndex = static_cast<uint16_t>(eventIndex);
    gs->progress.multiplier = 1.0f;
}

CharaManager* EventHarness::TavraTeams()
{
    GameSetting::GetInstance()->humanPlayers = 0;
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    AttackList::GetInstance()->Reset();
    for (int t = 0; t < 4; ++t) {
        SetCharaParam(cm->teams[t].members[0], CharaName::Tavra, -1, 0);
        cm->teams[t].memberInPlay = 0;
    }
    return cm;
}
