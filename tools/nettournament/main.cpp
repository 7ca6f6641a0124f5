// One machine of a headless networked tournament (hs_nettournament): start one process per
// machine, the host first.
//
//   hs_nettournament --role host|player|spectator [options]
//     --address A.B.C.D   the host's address, typed by players and spectators (127.0.0.1)
//     --port N            the host's port (10800)
//     --players N         machines that play, host included; the host starts once all are in (4)
//     --delay D           input delay in frames, 1..8 (5)
//     --spectators N      the host's spectator limit (2)
//     --rules NAME        the host's rules: default, short, race-twice, no-race (default)
//     --seed N            this machine's generator before the lobby and its pad's salt (1)
//     --name TEXT         the player card's name
//     --hashes FILE       one line per lockstep step: "host-scene step hash"
//     --progress FILE     "scene ID" when a scene is next, "step HOST-SCENE STEP TOTAL" now and then,
//                         "end ..." at the end; another machine's --join-when reads it
//     --join-when FILE:SCENE[:STEP]  spectator: log in once FILE shows the host scene SCENE (16:
//                         the lobby) at its step STEP or later
//     --vanish-at SCENE:STEP  end the process at once, silent to its peers (as a kill would), at
//                         that step of the host scene SCENE; the exit status is 3
//     --seconds N         give up after N seconds of wall time (900)
//     --dump FILE         the hashed world field by field ("name value" lines), in blocks headed
//                         "@ HOST-SCENE STEP VISIT" (VISIT counts this machine's visits of that
//                         scene from 1), at the steps below: diff two machines' blocks of the
//                         first step their hash lines differ at (tools/nettournament/first-difference)
//     --dump-steps N      ... at the first N steps of every scene visit (1)
//     --dump-at SCENE:STEP  ... and at that step of every visit of that host scene (repeatable)
//     --figures           print datagrams and bytes sent and received, bytes per second and the
//                         ticks stalled waiting for input (worst and median run) on standard error
// A machine's clock runs as fast as the lockstep lets it and follows the wall clock while the
// machine waits for its peers, so that their silence is timed out after the stated time (the
// figures also give the traffic at the game's 60 ticks a second). A spectator's hash lines are
// the host's from the step it joined at. A machine whose peer fell silent goes back to its lobby
// as the game does: its trail then ends early.
// Standard output gets one summary line: "# trail ... finished F end E missing M". The exit
// status is 0 when the machine came back to the lobby (or the network menu) after the tournament.
// The data folder is read from the working directory; SDL runs headless (offscreen, dummy audio).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "StateHash.h"
#include "app/NetTournamentDriver.h"
#include "app/TournamentDriver.h"
#include "chara/CharaManager.h"
#include "platform/GameSetting.h"
#include "platform/ErrorReport.h"
#include "platform/NetAddress.h"
#include "platform/OffscreenDevice.h"
#include "platform/Utf16.h"

namespace {

int Usage(const char* why)
{
    std::fprintf(stderr, "hs_nettournament: %s (see the comment at the top of tools/nettournament/main.cpp)\n", why);
    return 2;
}

bool ReadUnsigned(std::string_view text, unsigned long max, unsigned long* out)
{
    if (text.empty() || text.size() > 10) return false;
    unsigned long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned long>(c - '0');
    }
    if (v > max) return false;
    *out = v;
    return true;
}

// "A:B" or "A:B:C" with A a path and the others numbers (a path holds no ':' here).
bool SplitFileSceneStep(const std::string& text, std::string* file, int* scene, uint32_t* step)
{
    const size_t a = text.find(':');
    if (a == std::string::npos || a == 0) return false;
    *file = text.substr(0, a);
    const size_t b = text.find(':', a + 1);
    unsigned long v = 0, w = 0;
    if (!ReadUnsigned(std::string_view(text).substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1), 100000, &v))
        return false;
    if (b != std::string::npos && !ReadUnsigned(std::string_view(text).substr(b + 1), 100000000, &w)) return false;
    *scene = static_cast<int>(v);
    *step = static_cast<uint32_t>(w);
    return true;
}

// The tournament's progress and rounds, which the step hash takes besides the world.
void DumpProgress(StateHash& h)
{
    const GameSetting* gs = GameSetting::GetInstance();
    const AthleticProgress& p = gs->progress;
    h.Label("progress");
    h.Value(p.eventIndex, "eventIndex");
    h.Value(p.round, "round");
    h.Value(p.multiplier, "multiplier");
    for (int16_t t : p.teamTotal) h.Value(t, "teamTotal");
    for (uint16_t r : gs->rules.rounds) h.Value(r, "rules.rounds");
}

}  // namespace

int main(int argc, char** argv)
{
    NetTournamentDriver::Options o;
    bool figures = false, roleGiven = false;
    std::string dumpFile;
    unsigned long dumpSteps = 1;
    std::vector<std::pair<int, uint32_t>> dumpAt;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--figures") {
            figures = true;
            continue;
        }
        if (i + 1 >= argc) return Usage(("no value after " + arg).c_str());
        const std::string value = argv[++i];
        unsigned long n = 0;
        if (arg == "--role") {
            roleGiven = true;
            if (value == "host") o.role = NetTournamentDriver::Role::Host;
            else if (value == "player") o.role = NetTournamentDriver::Role::Player;
            else if (value == "spectator") o.role = NetTournamentDriver::Role::Spectator;
            else return Usage("--role is host, player or spectator");
        } else if (arg == "--address") {
            auto a = NetAddress::Parse(utf16::FromUtf8(value), 0);
            if (!a || a->ip == 0) return Usage("--address is a dotted quad");
            o.hostIp = a->ip;
        } else if (arg == "--port") {
            if (!ReadUnsigned(value, 65535, &n) || n == 0) return Usage("--port is 1..65535");
            o.port = static_cast<uint16_t>(n);
        } else if (arg == "--players") {
            if (!ReadUnsigned(value, 4, &n) || n == 0) return Usage("--players is 1..4");
            o.players = static_cast<int>(n);
        } else if (arg == "--delay") {
            if (!ReadUnsigned(value, InputDelay::kMax, &n) || n < InputDelay::kMin) return Usage("--delay is 1..8");
            o.delay = static_cast<uint32_t>(n);
        } else if (arg == "--spectators") {
            if (!ReadUnsigned(value, NetModeRecord::kMaxSpectators, &n)) return Usage("--spectators is 0..9");
            o.maxSpectators = static_cast<uint32_t>(n);
        } else if (arg == "--rules") {
            auto r = NetTournamentDriver::NamedRules(value);
            if (!r) return Usage("--rules is default, short, race-twice or no-race");
            o.rules = *r;
        } else if (arg == "--seed") {
            if (!ReadUnsigned(value, 0xFFFFFFFFul, &n)) return Usage("--seed is a number");
            o.seed = static_cast<uint32_t>(n);
        } else if (arg == "--name") {
            o.name = utf16::FromUtf8(value);
        } else if (arg == "--hashes") {
            o.hashFile = value;
        } else if (arg == "--progress") {
            o.progressFile = value;
        } else if (arg == "--join-when") {
            if (!SplitFileSceneStep(value, &o.joinProgress, &o.joinScene, &o.joinStep))
                return Usage("--join-when is FILE:SCENE or FILE:SCENE:STEP");
        } else if (arg == "--vanish-at") {
            std::string dummy;
            if (!SplitFileSceneStep("-:" + value, &dummy, &o.vanishScene, &o.vanishStep) || o.vanishScene == 0)
                return Usage("--vanish-at is SCENE:STEP");
        } else if (arg == "--dump") {
            dumpFile = value;
        } else if (arg == "--dump-steps") {
            if (!ReadUnsigned(value, 100000000, &dumpSteps)) return Usage("--dump-steps is a number");
        } else if (arg == "--dump-at") {
            std::string dummy;
            std::pair<int, uint32_t> at;
            if (!SplitFileSceneStep("-:" + value, &dummy, &at.first, &at.second)) return Usage("--dump-at is SCENE:STEP");
            dumpAt.push_back(at);
        } else if (arg == "--seconds") {
            if (!ReadUnsigned(value, 86400, &n) || n == 0) return Usage("--seconds is 1..86400");
            o.maxSeconds = static_cast<int>(n);
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    if (!roleGiven) return Usage("--role is needed");
    // Failure reports (a peer that fell silent, say) go to standard error instead of a box.
    ErrorReport::SetSink([](const std::u16string& text) {
        std::fprintf(stderr, "hs_nettournament: report: %s\n", utf16::ToUtf8(text).c_str());
    });
    if (!OffscreenDevice::Open(false)) {
        std::fprintf(stderr, "hs_nettournament: no offscreen device (SDL_VIDEODRIVER=offscreen)\n");
        return 2;
    }
    o.hasher = [] {
        StateHash h;
        h.World(*CharaManager::GetInstance());
        h.Value(TournamentDriver::TournamentHash());
        return h.Get();
    };
    std::ofstream dump;
    if (!dumpFile.empty()) {
        dump.open(dumpFile, std::ios::trunc);
        if (!dump) return Usage("--dump names a file that cannot be written");
        o.afterHash = [&, visits = std::map<int, int>{}, lastScene = 0](int scene, uint32_t step) mutable {
            if (scene != lastScene || step == 1) ++visits[scene];
            lastScene = scene;
            bool due = step <= dumpSteps;
            for (const auto& at : dumpAt) due = due || (at.first == scene && at.second == step);
            if (!due) return;
            std::string text = "@ " + std::to_string(scene) + ' ' + std::to_string(step) + ' ' + std::to_string(visits[scene]) + '\n';
            StateHash h;
            h.SetDump(&text);
            h.World(*CharaManager::GetInstance());
            DumpProgress(h);
            dump << text;
        };
    }
    const NetTournamentDriver::Result r = NetTournamentDriver::Run(o);
    std::printf("# trail %s finished %d end %d missing %d timedout %d steps %zu\n", r.trail.c_str(), r.finished ? 1 : 0,
                r.endScene, r.missingScene, r.timedOut ? 1 : 0, r.steps.size());
    if (figures) std::fprintf(stderr, "figures: %s\n", r.figures.Text().c_str());
    return r.finished ? 0 : 1;
}
