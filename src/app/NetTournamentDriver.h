// Drives one machine of a networked tournament headless, for tests and measurements (not a game
// feature): the real scene machine on the tournament driver's fake clock, from the network menu
// (hosting, or typing the host's address and logging in as a player or a spectator) through the
// lobby and every scene of the tournament back to the lobby, with a scripted pad for this
// machine's seat; each lockstep step's world hash is kept, and the traffic and stalls counted.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/InputDelay.h"
#include "platform/NetModeRecord.h"
#include "platform/RuleBlock.h"

class NetTournamentDriver {
public:
    enum class Role { Host, Player, Spectator };

    struct Options {
        Role role = Role::Host;
        uint32_t hostIp = 0x7F000001u;  // the host's address, typed in by players and spectators
        uint16_t port = NetModeRecord::kDefaultPort;
        // Machines that play, the host among them: the host marks ready once they are all in.
        int players = 4;
        uint32_t delay = InputDelay::kDefault;
        uint32_t maxSpectators = 2;
        RuleBlock rules = RuleBlock::Defaults();  // the host's rules (the lobby's switches applied)
        uint32_t seed = 1;  // the generator before the lobby, and the salt of this machine's pad
        std::u16string name = u"Driver";
        // A spectator logs in once the progress file of another machine shows the host scene
        // joinScene (a host's id, 16 for the lobby) at its step joinStep or later.
        std::string joinProgress;
        int joinScene = 0;
        uint32_t joinStep = 0;
        // The process ends at once, saying nothing to its peers (as if killed), when it takes the
        // step vanishStep of the host scene vanishScene (0: never).
        int vanishScene = 0;
        uint32_t vanishStep = 0;
        // Where the step hashes ("scene step hash" lines) and the progress lines go (empty: nowhere).
        std::string hashFile;
        std::string progressFile;
        int maxSeconds = 900;      // wall time before the run gives up
        int maxPasses = 20000000;  // passes of the scene machine before it gives up
        // The world hashed before each step (by default the tournament record and the generator).
        std::function<uint64_t()> hasher;
        // Called after each step's hash with the host scene and the step (a debugging dump, say).
        std::function<void(int scene, uint32_t step)> afterHash;
    };

    struct StepHash {
        int scene;      // the host's id of the scene
        uint32_t step;  // the step's number in its scene, from 1
        uint64_t hash;  // the world before the step, with the step's inputs
        bool operator==(const StepHash&) const = default;
    };

    struct Figures {
        double seconds = 0;  // wall time of the run
        uint64_t sentDatagrams = 0, sentBytes = 0, receivedDatagrams = 0, receivedBytes = 0;
        uint64_t steps = 0, stalledTicks = 0;
        // Ticks stalled in a row waiting for input before a step (runs of at least one tick).
        uint32_t worstStall = 0, medianStall = 0;
        uint64_t stallRuns = 0;
        std::string Text() const;
    };

    struct Result {
        std::vector<StepHash> steps;
        std::string trail;     // the scene ids this machine ran, in order
        bool finished = false;  // back to the lobby (or the network menu) after the tournament
        int endScene = 0;       // where it went then
        int missingScene = 0;   // an id the scene table has no scene for (the run stops there)
        bool timedOut = false;
        Figures figures;
    };

    static Result Run(const Options& options);

    // The rule sets a run is named by: "default" (the rules a new player has), "short" (every
    // event once, short time limits) and "race-twice" (the race, the melee and the race again).
    static std::optional<RuleBlock> NamedRules(std::string_view name);

    // The network menu's presses that type an address on the typed-address row (cursor on the
    // first digit, all digits 0) and confirm it.
    static std::vector<uint16_t> AddressPresses(uint32_t ip);
    // This machine's pad word in an event's tick: it runs, turns and acts, so that the bodies do
    // things that the peers must agree on.
    static uint16_t EventWord(uint32_t salt, uint32_t tick);
    // ... and in the race's: it runs on along the course, changes lanes, jumps and strikes.
    static uint16_t RaceWord(uint32_t salt, uint32_t tick);
    // The exit status of a vanished process.
    static constexpr int kVanished = 3;
};
