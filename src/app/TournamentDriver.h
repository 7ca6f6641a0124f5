// Drives the real scene machine headless through a seeded tournament, for tests and benchmarks
// (not a game feature): a fake clock with one frame due per pass and no real sleeping, scripted
// pad words for the human seats through the keyboard, drawing on, off or with skipped frames, and
// one state hash per simulation pass.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PartManager;

class TournamentDriver {
public:
    // Off: nothing drawn (the events and team select skip every draw as a late frame does, the
    // other scenes' draws and clears are dropped by the renderer, presents do nothing).
    enum class Draw { On, Off, SkipEveryOther };

    struct Options {
        uint32_t seed = 1;
        int humans = 1;             // human seats 0 .. humans-1; the others are the computer's
        Draw draw = Draw::Off;
        int startScene = 3;         // where the tournament starts (team select, as the title hands over)
        int stopScene = 2;          // the scene the run stops before (the title: the tournament is over);
                                    // equal to startScene, the run stops when it comes back there
        int maxPasses = 400000;
        // The word of a human seat in a pass; by default a seat that presses button 1 for one
        // pass in every 24 and nothing else.
        std::function<uint16_t(int seat, int pass)> script;
        // In place of script when set: the word also knows the scene that last ran (the title's
        // menus need their own presses).
        std::function<uint16_t(int seat, int pass, int scene)> sceneScript;
        // Changes to the settings and team records after the title's hand-over (a rule set, or a
        // tournament already under way for a start in the middle).
        std::function<void()> setup;
        // The state hashed after each pass; by default the generator, the scene and the tournament
        // record (tests add the bodies and lists).
        std::function<uint64_t()> hasher;
        // Keep each pass's wall time, game-thread CPU time and scene (for the benchmarks).
        bool timePasses = false;
        // With timePasses: up to this many consecutive passes of one scene are timed together, as
        // one entry (passCount holds how many), so that reading the clocks, dear here, is a small
        // part of the figure; a scene's first pass (its load) is always timed by itself.
        int timeBatch = 1;

        // A networked run's hooks (each process of a networked tournament runs one driver):
        // In place of script and sceneScript when set: the word may look at the scene machine
        // (the lobby's state, say).
        std::function<uint16_t(int seat, int pass, const PartManager& machine)> machineScript;
        // The milliseconds the fake clock moves before each pass, in place of one frame a pass.
        std::function<uint32_t()> passMs;
        // Every sleep of the scenes also waits on the wall clock (at most kWallSleepCapMs), so
        // that a scene waiting for its peers is paced as in the game.
        bool wallSleeps = false;
        // Checked after each pass: true ends the run as finished.
        std::function<bool(const PartManager& machine)> stopWhen;
    };
    static constexpr uint32_t kWallSleepCapMs = 20;

    struct SceneVisit {
        int id;
        int firstPass;
    };
    struct Result {
        std::vector<uint64_t> hashes;  // one per pass that ran a scene
        std::vector<SceneVisit> scenes;
        std::vector<double> passSeconds;  // with timePasses: the wall time of each pass
        std::vector<double> passCpuSeconds;  // ... its CPU time on this thread
        std::vector<int> passScene;       // ... and the scene it ran
        std::vector<int> passCount;       // ... and how many passes the entry holds (see timeBatch)
        int passes = 0;
        bool finished = false;   // stopped before stopScene
        int missingScene = 0;    // an id the scene table has no scene for (the run stops there)
        std::string Trail() const;  // the scene ids in order, "3 12 5 6 ..."
    };

    static Result Run(const Options& options);

    // The tournament record and the generator, hashed (the default hasher).
    static uint64_t TournamentHash();
    // Seat s's keyboard code of pad bit b (0 up, 1 down, 2 left, 3 right, 4..8 buttons 1-5).
    static uint8_t KeyCode(int seat, int bit);
    // The default script: button 1 for one pass in every 24.
    static uint16_t ConfirmOnly(int seat, int pass);
    // A seat that only confirms, and steps down once in every 96 passes (in team select a row
    // already taken is refused, so a seat that never moves would wait there for ever).
    static uint16_t ConfirmAndStep(int seat, int pass);
};
