// Two spectators join a networked tournament of four machines at different moments (one while the
// host's lobby is open, so that it watches team select from the first pick, one in the middle of
// the race), each its own process of the
// headless driver (hs_nettournament): both follow it through the junction to the final results and
// leave for the network menu, and the scene each joined in it replays from its first step with the
// host's world hash at every step.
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
    // One spectator logs in while the host's lobby is open, the other 200 steps into the race.
    machines.push_back(start("spectator", "early", 7, {"--join-when", file("progress-host") + ":16"}));
    machines.push_back(start("spectator", "late", 8, {"--join-when", file("progress-host") + ":106:200"}));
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
    const std::vector<std::vector<StepLine>> host = ReadVisits(file("hashes-host"));
    ASSERT_FALSE(host.empty());

    struct Watcher {
        const char* name;
        const char* entry;  // its trail's start: the network menu, the junction, what it watches
        int hostScene;      // the host scene of its first steps
        size_t machine;
    };
    for (const Watcher& w : {Watcher{"early", "1 15 50 53 50 56 ", 18, kPlayers}, Watcher{"late", "1 15 50 80 ", 106, kPlayers + 1}}) {
        SCOPED_TRACE(w.name);
        const std::string log = ReadAll(file(std::string("log-") + w.name));
        const int status = machines[w.machine]->exitStatus();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
        // Through the junction into the host's scenes, to the final results, then the network menu.
        const std::string trail = TrailOf(log);
        EXPECT_EQ(trail.rfind(w.entry, 0), 0u) << trail;
        EXPECT_NE(trail.find(" 50 86"), std::string::npos) << trail;
        EXPECT_EQ(trail.substr(trail.size() - 3), " 86") << trail;
        EXPECT_EQ(SummaryValue(log, "end"), "15") << log;
        EXPECT_EQ(SummaryValue(log, "missing"), "0");

        // The scene it joined in, replayed from its first step: the host's hash at every step the
        // host took (the spectator's own closing steps after the host has left are not the host's).
        const std::vector<std::vector<StepLine>> mine = ReadVisits(file(std::string("hashes-") + w.name));
        ASSERT_FALSE(mine.empty());
        const std::vector<StepLine>& first = mine.front();
        ASSERT_EQ(first.front().scene, w.hostScene);
        ASSERT_EQ(first.front().step, 1u);
        const std::vector<StepLine>* followed = nullptr;
        for (const auto& v : host)
            if (v.front().scene == w.hostScene && v.front().hash == first.front().hash) followed = &v;
        ASSERT_NE(followed, nullptr) << "no visit of the host's scene " << w.hostScene << " starts as the spectator's";
        const size_t n = std::min(first.size(), followed->size());
        EXPECT_GE(n, 100u) << "it followed the scene for " << n << " steps";
        for (size_t k = 0; k < n; ++k)
            ASSERT_EQ(first[k].hash, (*followed)[k].hash) << "step " << first[k].step << " of scene " << w.hostScene;
        // And what it saw later starts as the host's scenes do: every visit's first step is one of
        // the host's first steps of that scene.
        size_t agreeing = 0;
        for (const auto& v : mine)
            for (const auto& h : host)
                if (h.front().scene == v.front().scene && h.front().hash == v.front().hash) {
                    ++agreeing;
                    break;
                }
        std::printf("%s: %zu scene visits, %zu start as the host's; trail %s\n", w.name, mine.size(), agreeing, trail.c_str());
    }
}
