// Two spectators join a networked tournament of four machines at different moments (one while the
// host's lobby is open, so that it watches team select from the first pick, one in the middle of
// Tinkon, the second event, so that it never saw the race), each its own process of the headless
// driver (hs_nettournament): both follow it through the junction to the final results and leave
// for the network menu, and every scene they watched, from the one each joined in to the final
// results, has the host's world hash at every step both took.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/UdpSocket.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPlayers = 4;
constexpr int kSeconds = 900;  // each machine's own limit (about a minute on an idle machine)

// The steps of a machine, cut into its visits of scenes (a visit starts again at step 1).
std::vector<std::vector<StepLine>> ReadVisits(const std::string& path)
{
    std::vector<std::vector<StepLine>> visits;
    std::ifstream in(path);
    StepLine s;
    while (in >> s.scene >> s.step >> s.hash) {
        if (visits.empty() || s.step == 1 || visits.back().back().scene != s.scene) visits.emplace_back();
        visits.back().push_back(s);
    }
    return visits;
}

std::string TrailOf(const std::string& log)
{
    const size_t at = log.find("# trail ");
    if (at == std::string::npos) return "";
    const size_t end = log.find(" finished ", at);
    return log.substr(at + 8, end == std::string::npos ? std::string::npos : end - at - 8);
}

std::string SummaryValue(const std::string& log, const std::string& key)
{
    const size_t at = log.find("# trail ");
    if (at == std::string::npos) return "";
    std::istringstream in(log.substr(at, log.find('\n', at) - at));
    std::string word;
    while (in >> word)
        if (word == key && in >> word) return word;
    return "";
}

uint16_t FreePort()
{
    UdpSocket probe;
    if (!probe.Create(4096, 4096) || !probe.Bind(NetAddress{0, 0})) return 0;
    return probe.LocalAddress().port;
}

// One networked tournament of this build tree at a time (the four-machine test takes the same lock).
class TreeLock {
public:
    TreeLock() : fd_(open("nettournament.lock", O_CREAT | O_RDWR, 0644))
    {
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~TreeLock()
    {
        if (fd_ >= 0) close(fd_);
    }

private:
    int fd_;
};

}  // namespace

TEST(NetTournamentSpectators, TwoSpectatorsJoinAtDifferentMomentsFollowToTheFinalResultsAndLeave)
{
    TreeLock lock;
    TempDir dir;
    const uint16_t port = FreePort();
    ASSERT_NE(port, 0);
    auto file = [&dir](const std::string& what) { return dir.file(what); };
    auto start = [&](const std::string& role, const std::string& name, int seed, std::vector<std::string> more) {
        std::vector<std::string> args = {"--role", role, "--port", std::to_string(port), "--rules", "short",
                                         "--players", std::to_string(kPlayers), "--spectators", "2",
                                         "--seed", std::to_string(seed), "--hashes", file("hashes-" + name),
                                         "--progress", file("progress-" + name), "--seconds", std::to_string(kSeconds)};
        args.insert(args.end(), more.begin(), more.end());
        return std::make_unique<ChildProcess>(HS_NETTOURNAMENT, args, std::vector<std::string>{}, file("log-" + name));
    };
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kSeconds + 30);
    std::vector<std::unique_ptr<ChildProcess>> machines;
    machines.push_back(start("host", "host", 1, {}));
    ASSERT_TRUE(machines[0]->started());
    bool hostUp = false;
    while (!hostUp && Clock::now() < deadline && !machines[0]->Poll()) {
        hostUp = ReadAll(file("progress-host")).find("scene 16\n") != std::string::npos;
        if (!hostUp) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(hostUp) << ReadAll(file("log-host"));
    for (int m = 1; m < kPlayers; ++m) machines.push_back(start("player", "player" + std::to_string(m), m + 1, {}));
    // One spectator logs in while the host's lobby is open, the other 200 steps into Tinkon.
    machines.push_back(start("spectator", "early", 7, {"--join-when", file("progress-host") + ":16"}));
    machines.push_back(start("spectator", "late", 8, {"--join-when", file("progress-host") + ":107:200"}));
    for (auto& m : machines) ASSERT_TRUE(m->started());
    bool allEnded = false;
    while (!allEnded && Clock::now() < deadline) {
        allEnded = true;
        for (auto& m : machines) allEnded = m->Poll() && allEnded;
        if (!allEnded) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (auto& m : machines) m->Kill();  // any still running past the deadline, by its id
    ASSERT_TRUE(allEnded) << "the machines did not end in time";

    const std::string hostLog = ReadAll(file("log-host"));
    EXPECT_EQ(SummaryValue(hostLog, "end"), "16") << hostLog;
    EXPECT_EQ(SummaryValue(hostLog, "timedout"), "0") << "the host ran out of its " << kSeconds << " s";
    const std::vector<std::vector<StepLine>> host = ReadVisits(file("hashes-host"));
    ASSERT_FALSE(host.empty());

    struct Watcher {
        const char* name;
        const char* entry;  // its trail's start: the network menu, the junction, what it watches
        int hostScene;      // the host scene of its first steps
        size_t machine;
    };
    for (const Watcher& w : {Watcher{"early", "1 15 50 53 50 56 ", 18, kPlayers}, Watcher{"late", "1 15 50 82 ", 107, kPlayers + 1}}) {
        SCOPED_TRACE(w.name);
        const std::string log = ReadAll(file(std::string("log-") + w.name));
        const int status = machines[w.machine]->exitStatus();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
        // A machine that ran out of its wall time stops wherever it is (an overloaded machine):
        // its trail then ends early, which says nothing about the spectators' rules.
        EXPECT_EQ(SummaryValue(log, "timedout"), "0") << "the spectator ran out of its " << kSeconds << " s";
        // Through the junction into the host's scenes, to the final results, then the network menu.
        const std::string trail = TrailOf(log);
        EXPECT_EQ(trail.rfind(w.entry, 0), 0u) << trail;
        EXPECT_NE(trail.find(" 50 86"), std::string::npos) << trail;
        EXPECT_EQ(trail.substr(trail.size() - 3), " 86") << trail << "\nLOG:\n" << log;
        EXPECT_EQ(SummaryValue(log, "end"), "15") << log;
        EXPECT_EQ(SummaryValue(log, "missing"), "0");

        // Every visit it made, matched with the host's visit of that scene (the next one of the
        // host's from the last matched: the same again for a scene joined anew), has the host's
        // hash at every step both took (the spectator's own closing steps after the host has left,
        // or the host's after the spectator has, are not compared).
        const std::vector<std::vector<StepLine>> mine = ReadVisits(file(std::string("hashes-") + w.name));
        ASSERT_FALSE(mine.empty());
        ASSERT_EQ(mine.front().front().scene, w.hostScene);
        size_t at = 0, compared = 0;
        std::string scenes;
        for (const auto& v : mine) {
            ASSERT_EQ(v.front().step, 1u) << "a visit of scene " << v.front().scene << " starts at its first step";
            while (at < host.size() && host[at].front().scene != v.front().scene) ++at;
            ASSERT_LT(at, host.size()) << "no visit of the host's scene " << v.front().scene << " left to match";
            const std::vector<StepLine>& h = host[at];
            const size_t n = std::min(v.size(), h.size());
            for (size_t k = 0; k < n; ++k)
                ASSERT_EQ(v[k].hash, h[k].hash) << "step " << v[k].step << " of scene " << v.front().scene << " ("
                                               << scenes << "compared before)";
            compared += n;
            scenes += std::to_string(v.front().scene) + ":" + std::to_string(n) + " ";
        }
        EXPECT_GE(mine.front().size(), 100u) << "it followed the scene it joined in for " << mine.front().size() << " steps";
        EXPECT_EQ(mine.back().front().scene, 26) << "the final results, last";
        EXPECT_GE(mine.back().size(), 100u) << "it followed the final results for " << mine.back().size() << " steps";
        std::printf("%s: %zu scene visits, %zu steps equal to the host's (%s); trail %s\n", w.name, mine.size(), compared,
                    scenes.c_str(), trail.c_str());
    }
}
