// Three processes play a lockstep input exchange, a host and two members, over loopback and over
// the lossy test network: every peer must assemble the same inputs for every frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "net/InputLog.h"
#include "net/NetPacketMaker.h"
#include "net/WinSockUDP.h"

namespace {

constexpr uint32_t kFrames = 300;
constexpr uint32_t kDelay = 3;
constexpr const char* kRoleVar = "HS_NET_ROLE";

// The pad word a line logs for a frame: a different, known pattern per line; line 3 has no
// player and logs nothing.
uint16_t WordOf(int line, uint32_t frame)
{
    if (line == 3) return 0;
    return static_cast<uint16_t>((frame * 7u + static_cast<uint32_t>(line) * 13u) & 0x1FF);
}

std::string Env(const char* name, const char* fallback = "")
{
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

// What a peer saw: "ok" with a digest of every assembled record, or what went wrong.
std::string Verdict(const InputLog& log)
{
    if (log.lastAssembled() < kFrames) return "short " + std::to_string(log.lastAssembled());
    uint64_t h = 1469598103934665603ull;
    for (int line = 0; line < 4; ++line) {
        InputRecord r;
        for (uint32_t f = 1; f <= kFrames; ++f) {
            if (!log.GetInputs(&r, 1, line, false, f, 0)) return "missing frame " + std::to_string(f);
            if (r.frame != f || r.Word() != WordOf(line, f))
                return "wrong input at line " + std::to_string(line) + " frame " + std::to_string(f);
            h = (h ^ r.Word() ^ (uint64_t{f} << 16)) * 1099511628211ull;
        }
    }
    return "ok " + std::to_string(h);
}

// Pushes a block of records (newest first) oldest first, as every handler does.
void PushBlock(InputLog& log, const InputRecord* block, int line)
{
    for (int i = net::kRecordsPerLine - 1; i >= 0; --i)
        if (block[i].frame != 0) log.PushHistory(block[i], line);
}

std::string RunHost(uint16_t port, const std::string& portFile)
{
    WinSockUDPHost host;
    host.port = port;
    if (!host.Open(1)) return "cannot open";
    if (!portFile.empty()) std::ofstream(portFile + ".tmp") << host.sock()->LocalAddress().port << '\n';
    if (!portFile.empty()) std::filesystem::rename(portFile + ".tmp", portFile);
    InputLog log;
    uint8_t buf[NetPacketMaker::kBufferSize];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::chrono::steady_clock::time_point doneAt{};
    while (std::chrono::steady_clock::now() < deadline) {
        for (int i = 0; i < 256 && host.Recv() == 1; ++i) {}
        while (auto p = host.sock()->PopRecvPacket()) {
            switch (NetPacketMaker::GetKind(*p)) {
            case PACKET_STYLE_LOGIN: {
                int r = host.AddMember(*p);
                if (r == 0 || r == 1) {
                    NetMemberEntry* m = host.FindMember(p->peer);
                    m->joined = 1;
                    int n = NetPacketMaker::MakeLoginOk(buf, static_cast<uint16_t>(m->memberId));
                    host.SendTo(p->peer, buf, n);
                }
                break;
            }
            case PACKET_STYLE_INPUT: {
                NetMemberEntry* m = host.FindMember(p->peer);  // only a known member's line
                InputRecord recs[net::kRecordsPerLine];
                if (m && m->joined && NetPacketMaker::ReadInput(*p, nullptr, recs, net::kRecordsPerLine))
                    PushBlock(log, recs, static_cast<int>(m->memberId));
                break;
            }
            default: break;
            }
            host.ReleasePacket(p);
        }
        int joined = 0;
        for (const NetMemberEntry& m : host.members) joined += m.joined;
        if (joined == 2) {
            // The host's own line and the empty line 3 run at most delay + 1 frames ahead.
            while (log.NewestFrame(0) < log.lastAssembled() + kDelay + 1 && log.NewestFrame(0) < kFrames + kDelay + 1) {
                const uint32_t f = log.NewestFrame(0) + 1;
                log.PushHistory(InputRecord::FromWord(f, WordOf(0, f)), 0);
                log.PushHistory(InputRecord::FromWord(f, 0), 3);
            }
            log.Assemble();
            InputRecord all[net::kLines * net::kRecordsPerLine];
            for (int line = 0; line < net::kLines; ++line)
                log.GetInputs(all + line * net::kRecordsPerLine, net::kRecordsPerLine, line, false, 0, 0);
            int n = NetPacketMaker::MakeInputAll(buf, all, net::kLines, net::kRecordsPerLine);
            host.SendToMembers(buf, n);
        }
        host.Send();
        if (log.lastAssembled() >= kFrames && doneAt == std::chrono::steady_clock::time_point{})
            doneAt = std::chrono::steady_clock::now();
        // Go on serving the members for a while: their last frames may still be on the way.
        if (doneAt != std::chrono::steady_clock::time_point{} &&
            std::chrono::steady_clock::now() - doneAt > std::chrono::seconds(3))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Verdict(log);
}

std::string RunMember(const std::string& hostIp, uint16_t port, const std::string& portFile)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (port == 0 && std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(portFile);
        unsigned p = 0;
        if (in >> p) port = static_cast<uint16_t>(p);
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto host = NetAddress::Parse(std::u16string(hostIp.begin(), hostIp.end()), port);
    if (!host) return "bad host address";
    WinSockUDP ep;
    if (!ep.Open(1)) return "cannot open";
    ep.AddHost(*host, {}, 0);
    InputLog log;
    uint16_t memberId = 0;
    uint8_t buf[NetPacketMaker::kBufferSize];
    while (std::chrono::steady_clock::now() < deadline && log.lastAssembled() < kFrames) {
        for (int i = 0; i < 256 && ep.Recv() == 1; ++i) {}
        while (auto p = ep.sock()->PopRecvPacket()) {
            switch (NetPacketMaker::GetKind(*p)) {
            case PACKET_STYLE_LOGIN_OK: {
                uint16_t id = 0;
                if (NetPacketMaker::ReadLoginOk(*p, nullptr, &id) && id >= 1) memberId = id;
                break;
            }
            case PACKET_STYLE_INPUT_ALL: {
                InputRecord all[net::kLines * net::kRecordsPerLine];
                if (memberId && NetPacketMaker::ReadInputAll(*p, nullptr, all, net::kLines, net::kRecordsPerLine))
                    for (int line = 0; line < net::kLines; ++line)
                        if (line != memberId) PushBlock(log, all + line * net::kRecordsPerLine, line);
                break;
            }
            default: break;
            }
            ep.ReleasePacket(p);
        }
        if (!memberId) {
            int n = NetPacketMaker::MakeLogin(buf, NetPacketMaker::MakeName(u"Member", 12), 3, PACKET_STYLE_LOGIN,
                                              net::kProtocolVersion);
            ep.SendToMembers(buf, n);
        } else {
            while (log.NewestFrame(memberId) < log.lastAssembled() + kDelay + 1) {
                const uint32_t f = log.NewestFrame(memberId) + 1;
                log.PushHistory(InputRecord::FromWord(f, WordOf(memberId, f)), memberId);
            }
            log.Assemble();
            InputRecord recs[net::kRecordsPerLine];
            log.GetHistory(recs, net::kRecordsPerLine, memberId);
            int n = NetPacketMaker::MakeInput(buf, recs, net::kRecordsPerLine);
            ep.SendToMembers(buf, n);
        }
        ep.Send();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Verdict(log);
}

// The child's part: one peer, its verdict written where the parent asked.
TEST(NetExchange, Peer)
{
    const std::string role = Env(kRoleVar);
    if (role.empty()) GTEST_SKIP() << "run by the NetExchange tests below";
    const uint16_t port = static_cast<uint16_t>(std::atoi(Env("HS_NET_PORT", "0").c_str()));
    const std::string verdict = role == "host" ? RunHost(port, Env("HS_NET_PORTFILE"))
                                               : RunMember(Env("HS_NET_HOST", "127.0.0.1"), port, Env("HS_NET_PORTFILE"));
    std::ofstream(Env("HS_NET_OUT")) << verdict << '\n';
}

std::string ReadLine(const std::string& path)
{
    std::ifstream in(path);
    std::string s;
    std::getline(in, s);
    return s;
}

// Runs host and two members at once on this machine.
void RunThree(const std::string& hostIp, const std::string& portEnv, const TempDir& dir)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string script;
    const char* names[] = {"h", "m1", "m2"};
    for (const char* n : names) {
        const std::string role = std::string(n) == "h" ? "host" : "member";
        script += std::string("timeout 90 env ") + kRoleVar + "=" + role + " HS_NET_OUT='" + dir.file(std::string(n) + ".out") +
                  "' HS_NET_HOST=" + hostIp + " " + portEnv + " '" + self +
                  "' --gtest_filter=NetExchange.Peer > '" + dir.file(std::string(n) + ".log") + "' 2>&1 & ";
    }
    script += "wait";
    ASSERT_EQ(std::system(script.c_str()), 0) << script;
    const std::string h = ReadLine(dir.file("h.out"));
    EXPECT_EQ(h.rfind("ok ", 0), 0u) << "host: " << h;
    EXPECT_EQ(ReadLine(dir.file("m1.out")), h);
    EXPECT_EQ(ReadLine(dir.file("m2.out")), h);
}

TEST(NetExchange, ThreeProcessesOverLoopback)
{
    if (!Env(kRoleVar).empty()) GTEST_SKIP() << "inside a child";
    TempDir dir;
    RunThree("127.0.0.1", "HS_NET_PORTFILE='" + dir.file("port") + "'", dir);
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
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string peers;
    for (const char* n : {"h", "m1", "m2"}) {
        const std::string role = std::string(n) == "h" ? "host" : "member";
        // Each peer ends by itself within its deadline; the outer limit keeps a broken one from
        // holding the network (and its lock) any longer.
        peers += "timeout 90 '" + tool + "' exec " + n + " env " + kRoleVar + "=" + role + " HS_NET_OUT='" +
                 dir.file(std::string(n) + ".out") + "' HS_NET_HOST=10.251.0.1 HS_NET_PORT=10800 '" + self +
                 "' --gtest_filter=NetExchange.Peer > '" + dir.file(std::string(n) + ".log") + "' 2>&1 & ";
    }
    // One locked shell makes the network, runs the peers and tears it down, so that two test
    // runs on this machine never share one network or tear down each other's.
    const std::string down = "'" + tool + "' down '" + netDir + "'";
    const std::string script = "flock -o /var/tmp/hs-lossynet.lock bash -c \"'" + tool + "' up '" + netDir + "' > '" +
                               dir.file("up.log") + "' 2>&1 || { " + down + "; exit 3; }; " + peers + "wait; " +
                               down + "\"";
    const int rc = std::system(script.c_str());
    // Exit 3: the network itself could not be made (a root without its own mount namespace, for
    // one): the machine cannot host the test, which says nothing of the game's network code.
    if (rc == 3 * 256)  // std::system's status of a shell that exited with 3
        GTEST_SKIP() << "the lossy test network could not be made here: " << ReadLine(dir.file("up.log"));
    ASSERT_EQ(rc, 0) << script << "\n" << ReadLine(dir.file("up.log"));
    const std::string h = ReadLine(dir.file("h.out"));
    EXPECT_EQ(h.rfind("ok ", 0), 0u) << "host: " << h;
    EXPECT_EQ(ReadLine(dir.file("m1.out")), h);
    EXPECT_EQ(ReadLine(dir.file("m2.out")), h);
}

}  // namespace
