// A networked tournament of four machines on loopback, each its own process of the headless
// driver (hs_nettournament): the host and three players come from the network menu through the
// lobby and every scene of the tournament, and every machine's world hash before every lockstep
// step is the same, for three rule sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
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
constexpr int kMachines = 4;

struct RuleCase {
    const char* name;
    const char* rules;
    // The scenes the host runs, from the start-up scene (1) and the network menu (15) through
    // the lobby (16) and the tournament to the final results (26), from which it goes back to
    // its lobby; the first id it has no scene for (0: none).
    const char* hostTrail;
    int hostMissing;
    // The host's scene ids the hash streams must hold.
    std::vector<int> streamScenes;
    int seconds;  // each machine's own limit; the test's is a little more
};

const RuleCase kCases[] = {
    {"EveryEventOnce", "short", "1 15 16 18 20 22 106 24 20 22 107 24 20 22 108 26", 0,
     {18, 20, 22, 106, 24, 107, 108, 26}, 600},
    {"TheRaceTwice", "race-twice", "1 15 16 18 20 22 106 24 20 22 108 24 20 22 106 26", 0,
     {18, 20, 22, 106, 24, 108, 26}, 600},
    {"DefaultRules", "default",
     "1 15 16 18 20 22 106 22 106 24 20 22 107 22 107 24 20 22 108 22 108 22 108 22 108 26", 0,
     {18, 20, 22, 106, 24, 107, 108, 26}, 1100},
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// The players' scenes are the host's with the remote players' ids.
std::string PlayerTrail(const std::string& host)
{
    std::istringstream in(host);
    std::string out;
    int id = 0;
    while (in >> id) {
        int p = id;
        if (id == 16) p = 17;
        else if (id >= 18 && id <= 28 && id % 2 == 0) p = id + 1;
        else if (id >= 106 && id <= 108) p = id + 100;
        out += (out.empty() ? "" : " ") + std::to_string(p);
    }
    return out;
}

// The value after `key` on the driver's summary line ("# trail ... finished F ...").
std::string Summary(const std::string& log, const std::string& key)
{
    const size_t line = log.find("# trail ");
    if (line == std::string::npos) return "";
    const std::string summary = log.substr(line, log.find('\n', line) - line);
    if (key == "trail") {
        const size_t end = summary.find(" finished ");
        return summary.substr(8, end == std::string::npos ? std::string::npos : end - 8);
    }
    std::istringstream in(summary);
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

// One networked tournament of this build tree at a time: four sanitised processes keep the
// cores of a machine busy enough.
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

class NetTournament : public ::testing::TestWithParam<RuleCase> {};

}  // namespace

TEST_P(NetTournament, FourMachinesAgreeOnEveryStepFromTheLobby)
{
    const RuleCase& c = GetParam();
    TreeLock lock;
    TempDir dir;
    const uint16_t port = FreePort();
    ASSERT_NE(port, 0);
    auto file = [&dir](const char* what, int machine) { return dir.file(what + std::to_string(machine)); };
    auto start = [&](int machine) {
        std::vector<std::string> args = {"--role",  machine == 0 ? "host" : "player",
                                         "--port",  std::to_string(port),
                                         "--rules", c.rules,
                                         "--players", std::to_string(kMachines),
                                         "--seed",  std::to_string(machine + 1),
                                         "--hashes", file("hashes", machine),
                                         "--progress", file("progress", machine),
                                         "--seconds", std::to_string(c.seconds),
                                         "--figures"};
        return std::make_unique<ChildProcess>(HS_NETTOURNAMENT, args, std::vector<std::string>{}, file("log", machine));
    };
    const Clock::time_point began = Clock::now();
    const Clock::time_point deadline = began + std::chrono::seconds(c.seconds + 30);
    std::vector<std::unique_ptr<ChildProcess>> machines;
    machines.push_back(start(0));
    ASSERT_TRUE(machines[0]->started());
    // The players type the host's address once it has its lobby open.
    bool hostUp = false;
    while (!hostUp && Clock::now() < deadline && !machines[0]->Poll()) {
        hostUp = ReadAll(file("progress", 0)).find("scene 16\n") != std::string::npos;
        if (!hostUp) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(hostUp) << ReadAll(file("log", 0));
    for (int m = 1; m < kMachines; ++m) {
        machines.push_back(start(m));
        ASSERT_TRUE(machines.back()->started());
    }
    bool allEnded = false;
    while (!allEnded && Clock::now() < deadline) {
        allEnded = true;
        for (auto& m : machines) allEnded = m->Poll() && allEnded;
        if (!allEnded) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (auto& m : machines) m->Kill();  // any still running past the deadline, by its id
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    ASSERT_TRUE(allEnded) << "the machines did not end within " << c.seconds + 30 << " s";

    std::vector<std::string> logs;
    for (int m = 0; m < kMachines; ++m) logs.push_back(ReadAll(file("log", m)));
    for (int m = 0; m < kMachines; ++m) {
        SCOPED_TRACE("machine " + std::to_string(m));
        const int status = machines[static_cast<size_t>(m)]->exitStatus();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (c.hostMissing == 0 ? 0 : 1)) << logs[static_cast<size_t>(m)];
        const std::string trail = m == 0 ? c.hostTrail : PlayerTrail(c.hostTrail);
        EXPECT_EQ(Summary(logs[static_cast<size_t>(m)], "trail"), trail) << logs[static_cast<size_t>(m)];
        EXPECT_EQ(Summary(logs[static_cast<size_t>(m)], "missing"),
                  std::to_string(m == 0 || c.hostMissing == 0 ? c.hostMissing : c.hostMissing + 1));
        EXPECT_EQ(Summary(logs[static_cast<size_t>(m)], "finished"), c.hostMissing == 0 ? "1" : "0");
        EXPECT_EQ(Summary(logs[static_cast<size_t>(m)], "end"), c.hostMissing != 0 ? "0" : m == 0 ? "16" : "17");
        EXPECT_EQ(Summary(logs[static_cast<size_t>(m)], "timedout"), "0");
        EXPECT_EQ(logs[static_cast<size_t>(m)].find("report:"), std::string::npos) << "a failure was reported";
    }

    const std::vector<StepLine> host = ReadSteps(file("hashes", 0));
    ASSERT_FALSE(host.empty());
    for (int scene : c.streamScenes)
        EXPECT_TRUE(std::any_of(host.begin(), host.end(), [scene](const StepLine& s) { return s.scene == scene; }))
            << "no step of scene " << scene;
    for (int m = 1; m < kMachines; ++m) {
        const std::vector<StepLine> other = ReadSteps(file("hashes", m));
        const size_t n = std::min(host.size(), other.size());
        size_t i = 0;
        while (i < n && host[i].scene == other[i].scene && host[i].step == other[i].step && host[i].hash == other[i].hash) ++i;
        ASSERT_EQ(i, std::max(host.size(), other.size()))
            << "machine " << m << " parts from the host at line " << i + 1 << ": host "
            << (i < host.size() ? std::to_string(host[i].scene) + " " + std::to_string(host[i].step) + " " + host[i].hash : "(ended)")
            << ", machine " << m << " "
            << (i < other.size() ? std::to_string(other[i].scene) + " " + std::to_string(other[i].step) + " " + other[i].hash : "(ended)");
    }
    std::printf("%s: %zu steps in %.1f s\n", c.name, host.size(), seconds);
    for (int m = 0; m < kMachines; ++m) {
        const std::string& log = logs[static_cast<size_t>(m)];
        const size_t f = log.find("figures: ");
        if (f != std::string::npos) std::printf("machine %d %s\n", m, log.substr(f, log.find('\n', f) - f).c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, NetTournament, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });
