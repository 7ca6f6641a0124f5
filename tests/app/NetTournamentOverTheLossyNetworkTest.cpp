// A whole networked tournament (quick rules: Tinkon, the melee and Tinkon, a round each) on the lossy test network
// (tools/lossynet: each machine in a network namespace of its own, 5 % lost, 2 % copied,
// reordering, 40 +- 10 ms on every link), each machine its own process of the headless driver
// (hs_nettournament), computer players on every seat and the driver's scripted confirms, from the
// network menu through the lobby to the final results and back to the lobby: every machine's world
// hash before every lockstep step is the same; with the stranger on the bridge sending every kind
// from its own address and spoofing the members' and the host's from the lobby on, the
// tournament still ends and the streams are the same; a player killed mid-event sends the others
// back to their lobbies. The figures of each run are printed. Root only (skipped elsewhere, with why).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

const std::vector<std::string> kMachines = {"h", "m1", "m2", "m3"};
constexpr int kSeconds = 420;  // each machine's own limit
constexpr const char* kRules = "no-race";  // Tinkon, the melee, Tinkon: the quickest
constexpr const char* kVanishAt = "108:600";  // the melee, mid-event

struct TournamentRun {
    std::string name;
    bool stranger = false;
    std::string vanishes;  // the machine killed mid-event
};

const std::vector<TournamentRun>& Runs()
{
    // Short rules and two runs keep it within CI's time; that the stranger from its own address
    // changes nothing against a run without it is shown on a scene of its own
    // (NetFaultsOverTheLossyNetwork). HS_NETTOURNAMENT_PLAIN=1 adds a run without the stranger
    // and compares the others with it.
    static const std::vector<TournamentRun> runs = [] {
        std::vector<TournamentRun> r;
        if (std::getenv("HS_NETTOURNAMENT_PLAIN")) r.push_back({"plain", false, ""});
        r.push_back({"stranger", true, ""});
        r.push_back({"killed", true, "m2"});
        return r;
    }();
    return runs;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Where two step streams part ("" when they are the same).
std::string Parts(const std::vector<StepLine>& a, const std::vector<StepLine>& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return "";
    auto show = [](const std::vector<StepLine>& v, size_t k) {
        return k < v.size() ? std::to_string(v[k].scene) + " " + std::to_string(v[k].step) + " " + v[k].hash : "(ended)";
    };
    return "line " + std::to_string(i + 1) + ": " + show(a, i) + " against " + show(b, i);
}

// The value after `key` on the driver's summary line ("# trail ... finished F end E ...").
std::string Summary(const std::string& log, const std::string& key)
{
    const size_t line = log.find("# trail ");
    if (line == std::string::npos) return "";
    std::istringstream in(log.substr(line, log.find('\n', line) - line));
    std::string word;
    while (in >> word)
        if (word == key && in >> word) return word;
    return "";
}

std::string FiguresLine(const std::string& log)
{
    const size_t f = log.find("figures: ");
    return f == std::string::npos ? "" : log.substr(f, log.find('\n', f) - f);
}

// A number on the figures line after `key` ("... ticks stalled 12 (0.50 %) ...").
double Figure(const std::string& figures, const std::string& key)
{
    const size_t at = figures.find(key);
    return at == std::string::npos ? -1 : std::atof(figures.c_str() + at + key.size());
}

// The shell lines of one run: the host, once its lobby is open the players, the stranger, and the
// network's counters at the end.
std::string RunScript(const TournamentRun& run, const std::string& tool, const std::string& dir)
{
    const std::string driver = HS_NETTOURNAMENT;
    const std::string stranger = (std::filesystem::path(driver).parent_path() / "hs_stranger").string();
    std::string s = "mkdir -p " + Quote(dir) + "; pids=; ";
    for (size_t i = 0; i < kMachines.size(); ++i) {
        const std::string& n = kMachines[i];
        std::string args = " --role " + std::string(i == 0 ? "host" : "player") + " --address 10.251.0.1 --port 10800" +
                           " --rules " + kRules + " --players 4 --delay 6 --spectators 0 --seed " + std::to_string(i + 1) +
                           " --hashes " + Quote(dir + "/" + n + ".hashes") + " --progress " +
                           Quote(dir + "/" + n + ".progress") + " --seconds " + std::to_string(kSeconds) + " --figures";
        if (n == run.vanishes) args += std::string(" --vanish-at ") + kVanishAt;
        s += "timeout -k 10 " + std::to_string(kSeconds + 20) + " " + Quote(tool) + " exec " + n + " " + Quote(driver) + args +
             " > " + Quote(dir + "/" + n + ".log") + " 2>&1 & pids=\"$pids $!\"; ";
        if (i == 0) {
            // The players type the host's address once its lobby is open.
            s += "for t in $(seq 1200); do grep -q '^scene 16$' " + Quote(dir + "/h.progress") +
                 " 2>/dev/null && break; sleep 0.05; done; ";
        }
    }
    if (run.stranger) {
        // The stranger comes once the three players are in the host's lobby, before their ready
        // marks and the start: it sends a member's closing, status and acknowledgement from the
        // member's own address, and the host's start, state and closing from the host's. (Earlier,
        // it would log in from its own address and take a free seat, as anyone may.)
        s += "for t in $(seq 2400); do n=0; for m in m1 m2 m3; do grep -q '^scene 17$' " + Quote(dir) +
             "/$m.progress 2>/dev/null && n=$((n+1)); done; [ $n = 3 ] && break; sleep 0.05; done; ";
        std::string args = " --host 10.251.0.1:10800 --port 10800 --seed 58 --seconds " + std::to_string(kSeconds + 20);
        for (const char* n : {"m1", "m2", "m3"}) args += " --member $(" + Quote(tool) + " addr " + n + "):10800";
        s += "timeout -k 10 " + std::to_string(kSeconds + 30) + " " + Quote(tool) + " exec x " + Quote(stranger) + args +
             " --stop " + Quote(dir + "/stop") + " --report " + Quote(dir + "/stranger.report") + " > " +
             Quote(dir + "/stranger.log") + " 2>&1 & sp=$!; ";
    }
    s += "wait $pids; touch " + Quote(dir + "/stop") + "; ";
    if (run.stranger) s += "wait $sp; ";
    s += Quote(tool) + " stats > " + Quote(dir + "/net.stats") + " 2>&1";
    return s;
}

class NetTournamentOverTheLossyNetwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        tool_ = std::string(HS_SOURCE_DIR) + "/tools/lossynet";
        if (std::system((Quote(tool_) + " check > /dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << "the lossy test network needs root, network namespaces, nftables and vde "
                            "(tools/lossynet check says why)";
    }
    std::string Dir(const std::string& run) const { return dir_.file(run); }
    std::string File(const std::string& run, const std::string& name) const { return dir_.file(run + "/" + name); }
    TempDir dir_;
    std::string tool_;
};

TEST_F(NetTournamentOverTheLossyNetwork, EveryMachineStepsAlikeWithAndWithoutTheStrangerAndAKilledPlayerEndsIt)
{
    const std::string netDir = dir_.file("net");
    const std::string down = Quote(tool_) + " down " + Quote(netDir);
    // One locked shell makes the network, plays the runs one after the other (the driver reads
    // data/ from the working folder) and tears the network down.
    std::string script = "cd " + Quote(std::filesystem::current_path().string()) + "\n" + Quote(tool_) + " up " +
                         Quote(netDir) + " > " + Quote(dir_.file("up.log")) + " 2>&1 || { " + down + "; exit 3; }\n";
    for (const TournamentRun& r : Runs()) script += RunScript(r, tool_, Dir(r.name)) + "\n";
    script += down + "\n";
    const std::string path = dir_.file("runs.sh");
    std::ofstream(path) << script;
    const int rc = std::system(("flock -o /var/tmp/hs-lossynet.lock bash " + Quote(path) + " 2> " + Quote(dir_.file("runs.err")))
                                   .c_str());
    // HS_NETTOURNAMENT_KEEP=DIR keeps every machine's log, progress and hashes for a look later.
    if (const char* keep = std::getenv("HS_NETTOURNAMENT_KEEP"))
        std::system(("mkdir -p " + Quote(keep) + " && cp -r " + Quote(dir_.path().string()) + "/. " + Quote(keep)).c_str());
    if (rc == 3 * 256) GTEST_SKIP() << "the lossy test network could not be made here: " << ReadAll(dir_.file("up.log"));
    ASSERT_EQ(rc, 0) << ReadAll(dir_.file("runs.err"));

    std::ostringstream fig;
    const std::string reference = Runs().front().name;  // the first full run
    const std::vector<StepLine> first = ReadSteps(File(reference, "h.hashes"));
    ASSERT_FALSE(first.empty()) << ReadAll(File(reference, "h.log"));
    for (const TournamentRun& run : Runs()) {
        SCOPED_TRACE(run.name);
        const std::vector<StepLine> host = ReadSteps(File(run.name, "h.hashes"));
        fig << run.name << ":\n";
        for (const std::string& n : kMachines) {
            SCOPED_TRACE(n);
            const std::string log = ReadAll(File(run.name, n + ".log"));
            const std::vector<StepLine> steps = ReadSteps(File(run.name, n + ".hashes"));
            fig << "  " << n << " " << FiguresLine(log) << "\n";
            EXPECT_EQ(log.find("timedout 1"), std::string::npos) << log;
            if (n == run.vanishes) continue;
            if (run.vanishes.empty()) {
                // The whole tournament, to the final results and back to the lobby.
                EXPECT_EQ(Summary(log, "finished"), "1") << log;
                EXPECT_EQ(Summary(log, "end"), n == "h" ? "16" : "17") << log;
                // Back in the lobby from the final results (every stream names the host's scene
                // ids), not from an event a peer left.
                EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [](const StepLine& l) { return l.scene == 26; }))
                    << "no step of the final results";
                EXPECT_EQ(Parts(steps, host), "") << "a machine parts from the host";
                // From its own address or spoofing, the stranger changes no step.
                EXPECT_EQ(Parts(steps, first), "") << "the run differs from the " << reference << " run";
            } else {
                // Back to the lobby once the killed player's silence is noticed.
                EXPECT_EQ(Summary(log, "end"), n == "h" ? "16" : "17") << log;
                // The host says why; the players follow it back to the lobby.
                if (n == "h") {
                    EXPECT_NE(log.find("report:"), std::string::npos) << "the host reports the silence: " << log;
                }
                const size_t n1 = std::min(steps.size(), host.size());
                EXPECT_TRUE(std::equal(steps.begin(), steps.begin() + static_cast<long>(n1), host.begin()));
                ASSERT_FALSE(steps.empty());
                EXPECT_EQ(steps.back().scene, 108) << "it ended in the melee";
            }
        }
        const std::string report = ReadAll(File(run.name, "stranger.report"));
        if (run.stranger) {
            EXPECT_NE(report.find("stranger sent as host total"), std::string::npos) << report;
            EXPECT_NE(report.find("stranger sent as member total"), std::string::npos) << report;
            for (const char* who : {"own", "as member", "as host"}) {
                const size_t at = report.find(std::string("stranger sent ") + who + " total");
                if (at != std::string::npos) fig << "  " << report.substr(at, report.find('\n', at) - at) << "\n";
            }
        }
        std::istringstream stats(ReadAll(File(run.name, "net.stats")));
        std::string name;
        double value = 0;
        fig << "  network (all runs so far):";
        while (stats >> name >> value)
            if (name.find('_') == std::string::npos) fig << " " << name << " " << value;
        fig << "\n";
        if (run.vanishes.empty()) {
            const std::string figures = FiguresLine(ReadAll(File(run.name, "h.log")));
            fig << "  wall " << Figure(figures, "wall ") << " s against " << static_cast<double>(host.size()) / 60.0
                << " s for its " << host.size() << " steps at 60 frames a second\n";
        }
    }
    std::cout << fig.str();
    RecordProperty("figures", fig.str());
}

}  // namespace
