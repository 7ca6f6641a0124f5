// Runs an event scene headless, tick by tick: a fake clock (each tick exactly one frame due, or a
// draw skipped, or the clock stalled), scripted pad words per seat through the keyboard, Esc, the
// offscreen device, and a state hash after every simulation pass.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "events/PartAthleticBase.h"

class CharaManager;

class EventHarness {
public:
    // Takes the clock, gives seat s its own nine keyboard keys, opens the offscreen device (when
    // `device`), seeds the generator. Tournament set-up is the test's (GameSetting, team records).
    explicit EventHarness(bool device = true);
    ~EventHarness();
    EventHarness(const EventHarness&) = delete;
    EventHarness& operator=(const EventHarness&) = delete;

    // The scene under test (owned); hashes are taken after each of its passes.
    void Attach(std::unique_ptr<PartAthleticBase> scene);
    bool attached() const { return scene_ != nullptr; }
    template <class T, class... A>
    T& Make(A&&... args)
    {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        Attach(std::move(s));
        return ref;
    }
    PartAthleticBase& scene() { return *scene_; }
    bool deviceOpen() const { return deviceOpen_; }

    // Pad words held from the next tick on (seat 0..3), or a script asked each tick.
    void SetPads(std::array<uint16_t, 4> words) { pads_ = words; script_ = nullptr; }
    void SetPad(int seat, uint16_t word) { pads_[static_cast<size_t>(seat)] = word; }
    void SetScript(std::function<uint16_t(int seat, int tick)> script) { script_ = std::move(script); }
    void SetEsc(bool down) { esc_ = down; }
    // Presses the keys of the current pads and polls the input devices, without running the scene
    // (for pieces that read the pads themselves, such as the pause menu).
    void PressAndPoll();

    enum class Clock { Due, SkipDraw, Stalled, Behind };
    // One call of the scene's Run with the pads pressed and the clock set as asked: Due gives
    // exactly one frame due and a draw, SkipDraw one frame due whose draw is skipped, Stalled no
    // frame due, Behind the clock `behindFrames` frames late. Returns what Run returned.
    int Tick(Clock clock = Clock::Due, int behindFrames = 10);
    // Ticks until Run returns a scene or `maxTicks` passed; the scene id, or 0.
    int RunUntilLeave(int maxTicks, Clock clock = Clock::Due);
    // The same for a scene that is no event (a menu, a results screen): one call of its Run with
    // the pads pressed and one frame due; no hashes are taken.
    int TickScene(PartControlClass& scene);

    // One hash per simulation pass, in order, and how many passes each tick made.
    const std::vector<uint64_t>& hashes() const { return hashes_; }
    const std::vector<int>& passesPerTick() const { return passesPerTick_; }
    int ticks() const { return ticks_; }
    // Passes made so far.
    int passes() const { return static_cast<int>(hashes_.size()); }

    // The keyboard code of seat s's key for pad bit index b (0 up .. 8 pause).
    static uint8_t KeyCode(int seat, int bit);

    // The tournament an event test starts from: default rules, a fresh run standing at event
    // `eventIndex` (0 first) with the round multiplier 1.
    static void FreshTournament(int eventIndex);
    // Then the computer-only teams: no human seat, the manager set up, the attack list empty and
    // Tavra, picked as team select picks (full vitality), the member in play of every team.
    // Returns the manager.
    static CharaManager* TavraTeams();

private:
    void PressKeys(int tick);
    void SetClockForTick(Clock clock, int behindFrames);

    std::unique_ptr<PartAthleticBase> scene_;
    std::array<uint16_t, 4> pads_{};
    std::function<uint16_t(int, int)> script_;
    bool esc_ = false;
    bool deviceOpen_ = false;
    int ticks_ = 0;
    std::vector<uint64_t> hashes_;
    std::vector<int> passesPerTick_;
    ErrorRecorder errors_;
};
