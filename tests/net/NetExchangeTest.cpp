// Three processes play the lockstep exchange through the network session at the game's 60 frames a
// second, a host and two members, over loopback and over the lossy test network, with input delays
// 1, 4 and 8; the second member leaves half-way. Every peer must take the same inputs for every
// frame it plays, the host and the member who stays must play to the end, and on the lossy network
// some datagrams must arrive out of order.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "net/InputLog.h"
#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"

namespace {

constexpr uint32_t kFrames = 420;
constexpr uint32_t kLeaveAt = 210;       // the second member plays this many frames, then leaves
constexpr uint32_t kSilentFrames = 120;  // the host lets a member go after two seconds of silence
constexpr const char* kRoleVar = "HS_NET_ROLE";
constexpr uint32_t kDelays[] = {1, 4, 8};

// The pad word a line logs for a frame: a different, known pattern per line; line 3 has no
// player and is filled with neutral records by the host.
uint16_t WordOf(int line, uint32_t frame)
{
    return static_cast<uint16_t>((frame * 7u + static_cast<uint32_t>(line) * 13u + 1u) & 0x1FF);
}

std::string Env(const char* name, const char* fallback = "")
{
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

// One frame at 60 a second, on the clock (a late frame is not made up for in a burst).
class Ticker {
public:
    void Wait()
    {
        next_ += std::chrono::microseconds(16667);
        const auto now = std::chrono::steady_clock::now();
        if (next_ > now) std::this_thread::sleep_until(next_);
        else next_ = now;
    }

private:
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

// A peer's lockstep: its own line, the frame to play next, and what it played.
struct Lockstep {
    InputLog log;
    int own = 0;
    uint32_t delay = 1;
    uint32_t next = 1;  // the frame to play
    std::ostringstream played;
    uint32_t reordered = 0;  // input messages whose newest frame is older than the one before
    uint32_t newestSeen[4] = {};

    // The own input of the frames up to next + delay, then every frame that is assembled.
    void Step(bool logOwn)
    {
        while (logOwn && log.NewestFrame(own) < next + delay) {
            const uint32_t f = log.NewestFrame(own) + 1;
            log.PushHistory(InputRecord::FromWord(f, WordOf(own, f)), own);
        }
        log.Assemble();
        if (log.lastAssembled() >= next && next <= kFrames) {
            played << next;
            for (int line = 0; line < 4; ++line) {
                InputRecord r;
                log.GetInputs(&r, 1, line, false, next, 0);
                played << ' ' << r.Word();
            }
            played << '\n';
            ++next;
        }
    }
    void CountOrder(int from, const InputRecord* newestFirst)
    {
        if (newestFirst[0].frame < newestSeen[from]) ++reordered;
        newestSeen[from] = std::max(newestSeen[from], newestFirst[0].frame);
    }
};

std::string Finish(const Lockstep& l)
{
    return l.played.str() + "end " + std::to_string(l.next - 1) + " reordered " + std::to_string(l.reordered) + "\n";
}

std::string RunHost(uint32_t delay, uint16_t port, const std::string& portFile)
{
    NetSession* session = NetSession::GetInstance();
    session->Close();
    auto endpoint = std::make_unique<WinSockUDPHost>();
    endpoint->port = port;
    session->Attach(std::move(endpoint));
    if (session->Start() != 0) return "cannot open\n";
    WinSockUDP& host = *session->endpoint();
    if (!portFile.empty()) {
        std::ofstream(portFile + ".tmp") << host.sock()->LocalAddress().port << '\n';
        std::filesystem::rename(portFile + ".tmp", portFile);
    }
    Lockstep l;
    l.own = 0;
    l.delay = delay;
    bool started = false;  // both members joined once
    std::vector<int> leftLines = {3};
    uint8_t buf[NetPacketMaker::kBufferSize];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int served = 0;
    Ticker tick;
    while (std::chrono::steady_clock::now() < deadline && served < 120) {
        if (session->RecvAll() != 0) return "receive failed\n";
        while (auto p = host.sock()->PopRecvPacket()) {
            switch (NetPacketMaker::GetKind(*p)) {
            case PACKET_STYLE_LOGIN: {
                const int r = host.AddMember(*p);
                if (r == 0 || r == 1) {
                    NetMemberEntry* m = host.FindMember(p->peer);
                    m->joined = 1;
                    host.SendTo(p->peer, buf, NetPacketMaker::MakeLoginOk(buf, static_cast<uint16_t>(m->memberId)));
                }
                break;
            }
            case PACKET_STYLE_INPUT: {  // only a joined member's reach the handler
                InputRecord recs[net::kRecordsPerLine];
                const NetMemberEntry* m = host.FindMember(p->peer);
                if (m && NetPacketMaker::ReadInput(*p, nullptr, recs, net::kRecordsPerLine)) {
                    const int line = static_cast<int>(m->memberId);
                    l.CountOrder(line, recs);
                    l.log.PushBlock(recs, net::kRecordsPerLine, line, l.log.NewestFrame(0) + delay + 2);
                }
                break;
            }
            case PACKET_STYLE_DISBAND:  // a member says it leaves
                if (auto gone = host.RemoveMember(p->peer)) leftLines.push_back(static_cast<int>(gone->memberId));
                break;
            default: break;
            }
            host.ReleasePacket(p);
        }
        host.TickSilence();
        for (const NetMemberEntry& m : std::vector<NetMemberEntry>(host.members))
            if (started && m.silence >= kSilentFrames)
                if (auto gone = host.RemoveMember(m.address)) leftLines.push_back(static_cast<int>(gone->memberId));
        if (host.JoinedMembers() == 2) started = true;
        if (started) {
            // The lines without a player follow the host's own, however far they stopped behind.
            l.Step(true);
            for (int line : leftLines) l.log.FillNeutral(line, l.log.NewestFrame(0));
            l.log.Assemble();
            InputRecord all[net::kLines * net::kRecordsPerLine];
            for (int line = 0; line < net::kLines; ++line)
                l.log.GetInputs(all + line * net::kRecordsPerLine, net::kRecordsPerLine, line, false, 0, 0);
            host.SendToMembers(buf, NetPacketMaker::MakeInputAll(buf, all, net::kLines, net::kRecordsPerLine));
        }
        session->Send();
        if (l.next > kFrames) ++served;  // serve the members two seconds more: their last frames may be on the way
        tick.Wait();
    }
    std::string out = Finish(l);
    session->Close();
    return out;
}

std::string RunMember(uint32_t delay, bool leaves, const std::string& hostIp, uint16_t port, const std::string& portFile)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (port == 0 && std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(portFile);
        unsigned p = 0;
        if (in >> p) port = static_cast<uint16_t>(p);
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto hostAddr = NetAddress::Parse(std::u16string(hostIp.begin(), hostIp.end()), port);
    if (!hostAddr) return "bad host address\n";
    NetSession* session = NetSession::GetInstance();
    session->Close();
    session->Attach(std::make_unique<WinSockUDP>());
    if (session->Start() != 0) return "cannot open\n";
    WinSockUDP& ep = *session->endpoint();
    ep.AddHost(*hostAddr, {}, 0);
    Lockstep l;
    l.delay = delay;
    uint8_t buf[NetPacketMaker::kBufferSize];
    int leaving = 0;  // frames of saying goodbye
    Ticker tick;
    while (std::chrono::steady_clock::now() < deadline && l.next <= kFrames && leaving < 10) {
        if (session->RecvAll() != 0) return "receive failed\n";
        while (auto p = ep.sock()->PopRecvPacket()) {
            switch (NetPacketMaker::GetKind(*p)) {
            case PACKET_STYLE_LOGIN_OK: {
                uint16_t id = 0;
                if (NetPacketMaker::ReadLoginOk(*p, nullptr, &id) && id >= 1 && l.own == 0) {
                    l.own = id;
                    session->memberId = id;
                }
                break;
            }
            case PACKET_STYLE_INPUT_ALL: {
                InputRecord all[net::kLines * net::kRecordsPerLine];
                if (l.own && NetPacketMaker::ReadInputAll(*p, nullptr, all, net::kLines, net::kRecordsPerLine)) {
                    l.CountOrder(0, all);
                    for (int line = 0; line < net::kLines; ++line)
                        if (line != l.own) l.log.PushBlock(all + line * net::kRecordsPerLine, net::kRecordsPerLine, line);
                }
                break;
            }
            default: break;
            }
            ep.ReleasePacket(p);
        }
        if (!l.own) {
            ep.SendToMembers(buf, NetPacketMaker::MakeLogin(buf, NetPacketMaker::MakeName(u"Member", 12), 3,
                                                           PACKET_STYLE_LOGIN, net::kProtocolVersion));
        } else if (leaves && l.next > kLeaveAt) {
            ep.SendToMembers(buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_DISBAND));
            ++leaving;
        } else {
            l.Step(true);
            InputRecord recs[net::kRecordsPerLine];
            l.log.GetHistory(recs, net::kRecordsPerLine, l.own);
            ep.SendToMembers(buf, NetPacketMaker::MakeInput(buf, recs, net::kRecordsPerLine));
        }
        session->Send();
        tick.Wait();
    }
    std::string out = Finish(l);
    session->Close();
    return out;
}

// The child's part: one peer of one run, its record written where the parent asked.
TEST(NetExchange, Peer)
{
    const std::string role = Env(kRoleVar);
    if (role.empty()) GTEST_SKIP() << "run by the NetExchange tests below";
    const uint32_t delay = static_cast<uint32_t>(std::atoi(Env("HS_NET_DELAY", "4").c_str()));
    const uint16_t port = static_cast<uint16_t>(std::atoi(Env("HS_NET_PORT", "0").c_str()));
    const std::string record =
        role == "host" ? RunHost(delay, port, Env("HS_NET_PORTFILE"))
                       : RunMember(delay, role == "leaver", Env("HS_NET_HOST", "127.0.0.1"), port, Env("HS_NET_PORTFILE"));
    std::ofstream(Env("HS_NET_OUT")) << record;
}

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string s; std::getline(in, s);) lines.push_back(s);
    return lines;
}

uint32_t Reordered(const std::vector<std::string>& record)
{
    if (record.empty()) return 0;
    std::istringstream in(record.back());
    std::string end, word;
    uint32_t last = 0, n = 0;
    in >> end >> last >> word >> n;
    return n;
}

// What the parent checks of one run: the host and the member who stays played every frame, the
// three took the same inputs for every frame they played, and the leaver's line is neutral after
// it left. Returns the datagrams that arrived out of order.
uint32_t CheckRun(const TempDir& dir, uint32_t delay)
{
    SCOPED_TRACE("delay " + std::to_string(delay));
    const std::string tag = "-d" + std::to_string(delay);
    const std::vector<std::string> h = Lines(dir.file("h" + tag + ".out"));
    const std::vector<std::string> m1 = Lines(dir.file("m1" + tag + ".out"));
    const std::vector<std::string> m2 = Lines(dir.file("m2" + tag + ".out"));
    EXPECT_EQ(h.size(), kFrames + 1) << (h.empty() ? "no record" : h.back());
    EXPECT_EQ(m1.size(), kFrames + 1) << (m1.empty() ? "no record" : m1.back());
    EXPECT_GE(m2.size(), kLeaveAt + 1) << (m2.empty() ? "no record" : m2.back());
    for (size_t i = 0; i + 1 < h.size(); ++i) {
        if (i + 1 < m1.size()) { EXPECT_EQ(m1[i], h[i]) << "frame " << i + 1; }
        if (i + 1 < m2.size()) { EXPECT_EQ(m2[i], h[i]) << "frame " << i + 1; }
        std::istringstream in(h[i]);
        uint32_t frame = 0, w[4] = {};
        in >> frame >> w[0] >> w[1] >> w[2] >> w[3];
        EXPECT_EQ(frame, i + 1);
        EXPECT_EQ(w[0], WordOf(0, frame));
        EXPECT_EQ(w[3], 0u) << "the line without a player";
        // The leaver played its last frame with its own input, so the host had it by then.
        if (frame <= kLeaveAt) {
            EXPECT_EQ(w[1], WordOf(1, frame));
            EXPECT_EQ(w[2], WordOf(2, frame));
        }
        if (::testing::Test::HasFailure()) break;
    }
    // After the leaver's last frames (its input runs up to delay frames ahead, the rest is neutral).
    if (!h.empty() && h.size() == kFrames + 1) {
        std::istringstream in(h[kFrames - 1]);
        uint32_t frame = 0, w[4] = {};
        in >> frame >> w[0] >> w[1] >> w[2] >> w[3];
        EXPECT_TRUE(w[1] == 0 || w[2] == 0) << "a neutral line at the end: " << h[kFrames - 1];
    }
    return Reordered(h) + Reordered(m1) + Reordered(m2);
}

// The command that runs one peer of one run, with its record and log in dir.
std::string PeerCommand(const std::string& prefix, const std::string& name, const std::string& role, uint32_t delay,
                        const std::string& env, const TempDir& dir)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string tag = name + "-d" + std::to_string(delay);
    return prefix + "env " + kRoleVar + "=" + role + " HS_NET_DELAY=" + std::to_string(delay) + " HS_NET_OUT='" +
           dir.file(tag + ".out") + "' " + env + " '" + self + "' --gtest_filter=NetExchange.Peer > '" +
           dir.file(tag + ".log") + "' 2>&1 & ";
}

const char* RoleOf(const std::string& name) { return name == "h" ? "host" : name == "m1" ? "member" : "leaver"; }

TEST(NetExchange, ThreeProcessesOverLoopback)
{
    if (!Env(kRoleVar).empty()) GTEST_SKIP() << "inside a child";
    TempDir dir;
    std::string script;
    for (uint32_t delay : kDelays) {
        const std::string env = "HS_NET_HOST=127.0.0.1 HS_NET_PORTFILE='" + dir.file("port-d" + std::to_string(delay)) + "'";
        for (const std::string name : {"h", "m1", "m2"})
            script += PeerCommand("timeout 90 ", name, RoleOf(name), delay, env, dir);
        script += "wait; ";  // one run at a time: three sanitised processes are enough for a machine
    }
    script += "true";
    ASSERT_EQ(std::system(script.c_str()), 0) << script;
    for (uint32_t delay : kDelays) CheckRun(dir, delay);
}

TEST(NetExchange, ThreeProcessesOverTheLossyNetwork)
{
    if (!Env(kRoleVar).empty()) GTEST_SKIP() << "inside a child";
    const std::string tool = std::string(HS_SOURCE_DIR) + "/tools/lossynet";
    if (std::system(("'" + tool + "' check > /dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "the lossy test network needs root, network namespaces, nftables and vde "
                        "(tools/lossynet check says why)";
    TempDir dir;
    const std::string netDir = dir.file("net");
    std::string runs;
    for (uint32_t delay : kDelays) {
        // The three runs one after the other: each host binds the game's port.
        for (const std::string name : {"h", "m1", "m2"})
            runs += PeerCommand("timeout 90 '" + tool + "' exec " + name + " ", name, RoleOf(name), delay,
                                "HS_NET_HOST=10.251.0.1 HS_NET_PORT=10800", dir);
        runs += "wait; ";
    }
    // One locked shell makes the network, runs the peers and tears it down, so that two test
    // runs on this machine never share one network or tear down each other's.
    const std::string down = "'" + tool + "' down '" + netDir + "'";
    const std::string script = "flock -o /var/tmp/hs-lossynet.lock bash -c \"'" + tool + "' up '" + netDir + "' > '" +
                               dir.file("up.log") + "' 2>&1 || { " + down + "; exit 3; }; " + runs + "'" + tool +
                               "' stats '" + netDir + "' > '" + dir.file("stats.log") + "' 2>&1; " + down + "\"";
    const int rc = std::system(script.c_str());
    // Exit 3: the network itself could not be made (a root without its own mount namespace, for
    // one): the machine cannot host the test, which says nothing of the game's network code.
    if (rc == 3 * 256)  // std::system's status of a shell that exited with 3
        GTEST_SKIP() << "the lossy test network could not be made here: " << Lines(dir.file("up.log")).front();
    ASSERT_EQ(rc, 0) << script;
    uint32_t reordered = 0;
    for (uint32_t delay : kDelays) reordered += CheckRun(dir, delay);
    std::string stats;
    std::map<std::string, double> count;
    for (const std::string& line : Lines(dir.file("stats.log"))) {
        stats += line + "\n";
        std::istringstream in(line);
        std::string name;
        double n = 0;
        if (in >> name >> n) count[name] = n;
    }
    EXPECT_GT(reordered, 0u) << "the test network must reorder\n" << stats;
    // The network's own rates, one draw per frame: 5 % lost, 2 % copied, 12 % by the slow path.
    ASSERT_GT(count["seen"], 2000.0) << stats;
    EXPECT_NEAR(count["lost"] / count["seen"], 0.05, 0.02) << stats;
    EXPECT_NEAR(count["copied"] / count["seen"], 0.02, 0.012) << stats;
    EXPECT_NEAR(count["slowed"] / count["seen"], 0.12, 0.03) << stats;
    RecordProperty("reordered", static_cast<int>(reordered));
    std::cout << "lossy network: " << reordered << " input messages out of order\n" << stats;
}

}  // namespace
