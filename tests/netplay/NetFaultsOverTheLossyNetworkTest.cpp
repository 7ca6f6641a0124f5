// A host, three remote players and two spectators, each in a network namespace of its own on the
// lossy test network (tools/lossynet: 5 % lost, 2 % copied, reordering, 40 +- 10 ms on every link),
// play a networked scene with the real lockstep to its end, with and without the stranger on the
// same bridge: every peer's stream of step hashes must be the same; from its own address the
// stranger changes nothing (the streams equal those of a run without it); spoofing it neither
// freezes the scene nor makes the peers disagree. A remote player killed mid-scene is reported to
// the others within the stated silence and they go back to the lobby; a spectator killed is
// dropped and nothing else changes. The run prints its figures. Root only (skipped elsewhere).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "frame/FrameTimer.h"
#include "net/NetMessages.h"
#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "netplay/NetRig.h"
#include "netplay/NetSetupReply.h"
#include "netplay/ScriptedNetScene.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kRoleVar = "HS_NETFAULT_ROLE";
constexpr int kScene = 106;  // the race's host id: the event family, delay kept by spectators too
constexpr uint32_t kDefaultDelay = 6;
// The input delay of the runs (HS_NETFAULT_DELAY changes it for a run of figures).
uint32_t Delay();
constexpr size_t kSteps = 900;         // 15 s at 60 frames a second
constexpr size_t kMemberDiesAt = 450;  // mid-scene
constexpr size_t kWatchDiesAt = 150;   // leaves the host more than its spectator silence to drop it
constexpr auto kChildLimit = std::chrono::seconds(80);
const char* const kHostIp = "10.251.0.1";
const std::vector<std::string> kMembers = {"m1", "m2", "m3"};
const std::vector<std::string> kWatchers = {"s1", "s2"};

uint32_t Delay()
{
    const char* v = std::getenv("HS_NETFAULT_DELAY");
    const int d = v ? std::atoi(v) : 0;
    return d >= 1 && d <= 8 ? static_cast<uint32_t>(d) : kDefaultDelay;
}

int64_t NowUs() { return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count(); }

// ---------------------------------------------------------------- a peer (child process)

struct Peer {
    std::string dir, name;
    size_t dieAt = 0;  // steps after which it is killed (0: never)
    std::string file(const std::string& n) const { return dir + "/" + n; }
    bool Done(const std::string& n) const
    {
        return std::filesystem::exists(file(n + ".out")) || std::filesystem::exists(file(n + ".dying"));
    }
};

const std::vector<std::string>& AllPeers()
{
    static const std::vector<std::string> all = {"h", "m1", "m2", "m3", "s1", "s2"};
    return all;
}

uint64_t BytesToMembers()
{
    uint64_t n = 0;
    for (const auto& t : NetSession::GetInstance()->endpoint()->sock()->trafficByPeer())
        if (t.peer.ip >= 0x0AFB0002u && t.peer.ip <= 0x0AFB0004u) n += t.bytes;
    return n;
}

// The figures of one peer's scene and its hashes, with the time of each step.
std::string Record(const std::string& result, ScriptedNetScene& scene, const std::vector<int64_t>& stepTimes,
                   const WinSockUDPSocket::Traffic& atStart, const WinSockUDPSocket::Traffic& atEnd, int64_t startUs,
                   int64_t endUs, uint64_t membersAtStart)
{
    std::ostringstream out;
    out << result << "\n";
    const NetLockstep::StallFigures& f = scene.net().stallFigures();
    out << "stall " << f.passes << ' ' << f.stalledPasses << ' ' << f.waits << ' ' << f.worstWait << ' ' << f.MedianWait()
        << "\n";
    out << "traffic " << atEnd.sentDatagrams - atStart.sentDatagrams << ' ' << atEnd.sentBytes - atStart.sentBytes << ' '
        << atEnd.receivedDatagrams - atStart.receivedDatagrams << ' ' << atEnd.receivedBytes - atStart.receivedBytes << ' '
        << endUs - startUs << "\n";
    // What went to the remote players (their ports are the game's, the spectators' too, so
    // they are told apart by address: 10.251.0.2 to .4).
    out << "members " << BytesToMembers() - membersAtStart << "\n";
    for (size_t i = 0; i < scene.hashes().size(); ++i) out << "hash " << scene.hashes()[i] << ' ' << stepTimes[i] << "\n";
    return out.str();
}

// Runs the scene to kSteps (or until it leaves), writes the record, then serves the others until
// each has written its own. A peer told to die is killed at its step, with no word to anyone.
void RunScene(ScriptedNetScene& scene, const Peer& me)
{
    const auto deadline = Clock::now() + kChildLimit;
    std::vector<int64_t> stepTimes;
    WinSockUDPSocket::Traffic atStart{}, atEnd{};
    int64_t startUs = 0, endUs = 0;
    uint64_t membersAtStart = 0;
    bool written = false;
    uint32_t ticksSinceStep = 0;
    // Paced as the game is: the frame timer's frames, and between them passes a millisecond
    // apart that take what came.
    FrameTimer* timer = FrameTimer::GetInstance();
    timer->Init();
    while (Clock::now() < deadline) {
        if (!timer->Wait()) {
            scene.Poll();
            continue;
        }
        const ScriptedNetScene::Pass p = scene.RunPass();
        if (!Env("HS_NETFAULT_TRACE").empty()) {
            static std::ofstream trace(Env("HS_NETFAULT_TRACE") + "/" + me.name + ".trace");
            const InputLog& lg = scene.net().log();
            trace << NowUs() / 1000 << ' ' << scene.net().simFrame() << ' ' << lg.lastAssembled() << ' ' << lg.NewestFrame(0) << ' '
                  << lg.NewestFrame(1) << ' ' << lg.NewestFrame(2) << ' ' << lg.NewestFrame(3) << ' ' << scene.net().ownNewestFrame()
                  << ' ' << int(scene.net().stalled()) << "\n";
        }
        ticksSinceStep = p == ScriptedNetScene::Pass::Stepped ? 0 : ticksSinceStep + 1;
        while (stepTimes.size() < scene.hashes().size()) {
            if (stepTimes.empty()) {
                atStart = WinSockUDPSocket::traffic();
                membersAtStart = BytesToMembers();
                startUs = NowUs();
            }
            stepTimes.push_back(NowUs());
        }
        if (me.dieAt != 0 && scene.hashes().size() >= me.dieAt) {
            WriteAtomically(me.file(me.name + ".dying"), "dying\n");
            std::raise(SIGKILL);
        }
        if (!written && (p == ScriptedNetScene::Pass::Left || p == ScriptedNetScene::Pass::Failed)) {
            const std::string why = "left " + std::to_string(scene.net().exitScene()) + " after " + std::to_string(ticksSinceStep);
            WriteAtomically(me.file(me.name + ".out"),
                            Record(why, scene, stepTimes, atStart, WinSockUDPSocket::traffic(), startUs, NowUs(), membersAtStart));
            return;
        }
        if (!written && scene.hashes().size() >= kSteps) {
            atEnd = WinSockUDPSocket::traffic();
            endUs = NowUs();
            WriteAtomically(me.file(me.name + ".out"), Record("ok", scene, stepTimes, atStart, atEnd, startUs, endUs, membersAtStart));
            written = true;
        }
        if (written && std::all_of(AllPeers().begin(), AllPeers().end(), [&](const std::string& n) { return me.Done(n); }))
            return;
    }
    if (!written) WriteAtomically(me.file(me.name + ".out"), "short " + std::to_string(scene.hashes().size()) + "\n");
}

NetAddress HostAddress()
{
    return *NetAddress::Parse(u"10.251.0.1", net::kDefaultPort);
}

// A remote player's or spectator's endpoint bound to the game's port in its own namespace, so that
// the stranger knows where it lives (on a real network it would read the port off the wire).
WinSockUDP* OpenGuest()
{
    NetSession* session = NetSession::GetInstance();
    session->Close();
    EXPECT_TRUE(session->Attach(std::make_unique<WinSockUDP>()));
    EXPECT_EQ(session->Start(), 0);
    WinSockUDP* ep = session->endpoint();
    EXPECT_TRUE(ep->sock()->BindTo(NetAddress{0, net::kDefaultPort}));
    ep->AddHost(HostAddress(), {}, 0);
    return ep;
}

void RunHost(const Peer& me)
{
    net_rig::SetUpSettings(Delay(), 4);
    NetSession* session = NetSession::GetInstance();
    session->Close();
    auto host = std::make_unique<WinSockUDPHost>();
    host->port = net::kDefaultPort;
    ASSERT_TRUE(session->Attach(std::move(host)));
    ASSERT_EQ(session->Start(), 0);
    session->memberId = 0;
    WinSockUDP* ep = session->endpoint();
    // A lobby in brief: three members log in, then the start goes out until all have acknowledged.
    net_rig::BriefLobbyHost(3, Delay(), Clock::now() + kChildLimit);
    WriteAtomically(me.file("started"), "started\n");
    NetLockstep::Options o;
    o.role = NetLockstep::Role::Host;
    o.hostScene = kScene;
    o.everySecondSend = Env("HS_NETFAULT_EVERY_TICK").empty();
    ScriptedNetScene scene(o);
    scene.net().SetSetupBuilder([] { return NetSetupReply::Build(kScene, true); });
    RunScene(scene, me);
    std::string watchers;
    for (const NetMemberEntry& s : ep->spectators) watchers += s.address.ToString() + "\n";
    WriteAtomically(me.file("h.spectators"), watchers);
    // Back in the lobby after a member was lost: the others hear its state, which is no scene message.
    for (int i = 0; i < 900 && !std::all_of(AllPeers().begin(), AllPeers().end(), [&](const std::string& n) { return me.Done(n); });
         ++i) {
        uint8_t buf[NetPacketMaker::kBufferSize] = {};
        ep->SendToMembers(buf, NetPacketMaker::MakeLobbyState(buf, net::LobbyState{}));
        session->Send();
        session->RecvAll();
        while (auto p = ep->sock()->PopRecvPacket()) ep->ReleasePacket(p);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

void RunMember(const Peer& me)
{
    net_rig::SetUpSettings(Delay(), 4);
    WinSockUDP* ep = OpenGuest();
    NetSession* session = NetSession::GetInstance();
    net_rig::BriefLobbyMember(Clock::now() + kChildLimit);
    // The start's acknowledgement goes on a few frames: one may be lost.
    for (int i = 0; i < 10; ++i) {
        uint8_t buf[NetPacketMaker::kBufferSize] = {};
        ep->SendToMembers(buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_START_ACK));
        session->Send();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    session->RecvAll();
    while (auto p = ep->sock()->PopRecvPacket()) ep->ReleasePacket(p);
    NetLockstep::Options o;
    o.role = NetLockstep::Role::Client;
    o.hostScene = kScene;
    ScriptedNetScene scene(o);
    RunScene(scene, me);
}

void RunWatch(const Peer& me)
{
    net_rig::SetUpSettings(Delay(), 4);
    WinSockUDP* ep = OpenGuest();
    NetSession* session = NetSession::GetInstance();
    const auto deadline = Clock::now() + kChildLimit;
    // The junction in brief: log in once the host's scene runs, then ask for its set-up.
    while (Clock::now() < deadline && !std::filesystem::exists(me.file("started")))
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    bool loggedIn = false, setUp = false;
    while (Clock::now() < deadline && !setUp) {
        session->RecvAll();
        while (auto p = ep->sock()->PopRecvPacket()) {
            uint16_t id = 0;
            net::Setup s;
            if (NetPacketMaker::ReadLoginOk(*p, nullptr, &id) && id == 0) {
                loggedIn = true;
            } else if (loggedIn && NetPacketMaker::ReadSetup(*p, nullptr, &s) && s.sceneId == static_cast<uint32_t>(kScene)) {
                GameSetting* gs = GameSetting::GetInstance();
                gs->progress.seed = s.seed;
                gs->progress.prevSeed = s.seed;
                gs->progress.inputDelay = s.inputDelay;
                gs->humanPlayers = s.players;
                for (int i = 0; i < 4; ++i) gs->seatOrder[i] = static_cast<uint16_t>(s.seatOrder[i]);
                setUp = true;
            }
            ep->ReleasePacket(p);
        }
        uint8_t buf[NetPacketMaker::kBufferSize] = {};
        if (!loggedIn)
            ep->SendToMembers(buf, NetPacketMaker::MakeLogin(buf, NetPacketMaker::MakeName(u"W", 12), 1,
                                                             PACKET_STYLE_LOGIN_WATCH, net::kProtocolVersion));
        else if (!setUp)
            ep->SendToMembers(buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_SETUP_REQUEST));
        session->Send();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    NetLockstep::Options o;
    o.role = NetLockstep::Role::Watch;
    o.hostScene = kScene;
    o.watchUsesDelay = true;
    o.watchSeedsAtStart = true;
    ScriptedNetScene scene(o);
    RunScene(scene, me);
}

TEST(NetFaultsPeer, Peer)
{
    const std::string role = Env(kRoleVar);
    if (role.empty()) GTEST_SKIP() << "run by NetFaultsOverTheLossyNetwork below";
    ErrorRecorder quiet;  // a peer that leaves reports it; its record says so
    Peer me{Env("HS_NETFAULT_DIR"), Env("HS_NETFAULT_NAME"),
            static_cast<size_t>(std::atoi(Env("HS_NETFAULT_DIE_AT", "0").c_str()))};
    if (role == "host") RunHost(me);
    else if (role == "watch") RunWatch(me);
    else RunMember(me);
    net_rig::CloseSession();
}

// ---------------------------------------------------------------- the runs and what they show

struct PeerRecord {
    std::string result;
    uint32_t passes = 0, stalled = 0, waits = 0, worstWait = 0, medianWait = 0;
    uint64_t sentDatagrams = 0, sentBytes = 0, receivedDatagrams = 0, receivedBytes = 0, microseconds = 0;
    uint64_t bytesToMembers = 0;  // the host: what went to the remote players
    std::vector<uint64_t> hashes;
    std::vector<int64_t> times;
};

PeerRecord ReadRecord(const std::string& path)
{
    PeerRecord r;
    std::istringstream in(ReadAll(path));
    std::getline(in, r.result);
    for (std::string line; std::getline(in, line);) {
        std::istringstream l(line);
        std::string tag;
        l >> tag;
        if (tag == "stall") l >> r.passes >> r.stalled >> r.waits >> r.worstWait >> r.medianWait;
        else if (tag == "traffic")
            l >> r.sentDatagrams >> r.sentBytes >> r.receivedDatagrams >> r.receivedBytes >> r.microseconds;
        else if (tag == "members") l >> r.bytesToMembers;
        else if (tag == "hash") {
            uint64_t h = 0;
            int64_t t = 0;
            l >> h >> t;
            r.hashes.push_back(h);
            r.times.push_back(t);
        }
    }
    return r;
}

struct RunSpec {
    std::string name;
    enum class Stranger { None, OwnAddress, Spoofing } stranger = Stranger::None;
    std::string dies;  // the peer killed mid-scene, if any
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// The shell lines of one run: the stranger (once the host's scene starts), the six peers, the
// wait, the network's counters.
std::string RunScript(const RunSpec& run, const std::string& tool, const std::string& dir)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string stranger = (std::filesystem::path(self).parent_path() / "hs_stranger").string();
    std::string s = "mkdir -p " + Quote(dir) + "; pids=; ";
    for (const std::string& n : AllPeers()) {
        const std::string role = n == "h" ? "host" : n[0] == 'm' ? "member" : "watch";
        size_t dieAt = 0;
        if (n == run.dies) dieAt = n[0] == 's' ? kWatchDiesAt : kMemberDiesAt;
        s += "timeout -k 10 100 " + Quote(tool) + " exec " + n + " env " + kRoleVar + "=" + role + " HS_NETFAULT_NAME=" + n +
             " HS_NETFAULT_DIR=" + Quote(dir) + " HS_NETFAULT_DIE_AT=" + std::to_string(dieAt) + " " + Quote(self) +
             " --gtest_filter=NetFaultsPeer.Peer > " + Quote(dir + "/" + n + ".log") + " 2>&1 & pids=\"$pids $!\"; ";
    }
    if (run.stranger != RunSpec::Stranger::None) {
        std::string args = " --host 10.251.0.1:10800 --port 10800 --seconds 100 --seed 58";
        for (const std::string& n : kMembers) args += " --member $(" + Quote(tool) + " addr " + n + "):10800";
        for (const std::string& n : kWatchers) args += " --spectator $(" + Quote(tool) + " addr " + n + "):10800";
        if (run.stranger == RunSpec::Stranger::OwnAddress) args += " --own-only";
        s += "for i in $(seq 600); do [ -e " + Quote(dir + "/started") + " ] && break; sleep 0.05; done; ";
        s += "timeout -k 10 110 " + Quote(tool) + " exec x " + Quote(stranger) + args + " --stop " + Quote(dir + "/stop") +
             " --report " + Quote(dir + "/stranger.report") + " > " + Quote(dir + "/stranger.log") + " 2>&1 & sp=$!; ";
    }
    s += "wait $pids; touch " + Quote(dir + "/stop") + "; ";
    if (run.stranger != RunSpec::Stranger::None) s += "wait $sp; ";
    s += Quote(tool) + " stats > " + Quote(dir + "/net.stats") + " 2>&1; ";
    return s;
}

std::map<std::string, double> ReadStats(const std::string& path)
{
    std::map<std::string, double> c;
    std::istringstream in(ReadAll(path));
    std::string name;
    double n = 0;
    while (in >> name >> n) c[name] = n;
    return c;
}

class Runs {
public:
    static void Play()
    {
        tool_ = std::string(HS_SOURCE_DIR) + "/tools/lossynet";
        if (std::system((Quote(tool_) + " check > /dev/null 2>&1").c_str()) != 0) {
            skip_ = "the lossy test network needs root, network namespaces, nftables and vde (tools/lossynet check says why)";
            return;
        }
        dir_ = std::make_unique<TempDir>();
        const std::string netDir = dir_->file("net");
        // One locked shell makes the network, plays the runs one after the other and tears it
        // down, so that two test runs on this machine never share one network.
        const std::string down = Quote(tool_) + " down " + Quote(netDir);
        std::string script = Quote(tool_) + " up " + Quote(netDir) + " > " + Quote(dir_->file("up.log")) + " 2>&1 || { " +
                             down + "; exit 3; }\n";
        const std::string only = Env("HS_NETFAULT_ONLY");  // one run, when trying things out
        for (const RunSpec& r : List())
            if (only.empty() || only == r.name) script += RunScript(r, tool_, dir_->file(r.name)) + "\n";
        script += down + "\n";
        const std::string path = dir_->file("runs.sh");
        std::ofstream(path) << script;
        const int rc = std::system(("flock -o /var/tmp/hs-lossynet.lock bash " + Quote(path) + " 2> " + Quote(dir_->file("runs.err"))).c_str());
        // Exit 3: the network itself could not be made (a root without its own mount namespace,
        // for one): the machine cannot host the test, which says nothing of the game's code.
        if (rc == 3 * 256) skip_ = "the lossy test network could not be made here: " + ReadAll(dir_->file("up.log"));
        else if (rc != 0) failed_ = "the runs' script failed: " + std::to_string(rc) + "\n" + script;
    }
    static const std::vector<RunSpec>& List()
    {
        static const std::vector<RunSpec> runs = {
            {"plain", RunSpec::Stranger::None, ""},
            {"stranger-own", RunSpec::Stranger::OwnAddress, "s2"},
            {"stranger-spoofing", RunSpec::Stranger::Spoofing, ""},
            {"member-killed", RunSpec::Stranger::Spoofing, "m2"},
        };
        return runs;
    }
    static PeerRecord Of(const std::string& run, const std::string& peer)
    {
        return ReadRecord(dir_->file(run + "/" + peer + ".out"));
    }
    static std::string tool_, skip_, failed_;
    static std::unique_ptr<TempDir> dir_;
};
std::string Runs::tool_, Runs::skip_, Runs::failed_;
std::unique_ptr<TempDir> Runs::dir_;

PeerRecord Of(const std::string& run, const std::string& peer) { return Runs::Of(run, peer); }
std::string RunFile(const std::string& name) { return Runs::dir_->file(name); }

void ExpectFullAndEqual(const std::string& run, const std::vector<std::string>& peers, const PeerRecord& reference,
                        const std::function<PeerRecord(const std::string&)>& of)
{
    for (const std::string& n : peers) {
        SCOPED_TRACE(run + " " + n);
        const PeerRecord r = of(n);
        EXPECT_EQ(r.result, "ok");
        ASSERT_GE(r.hashes.size(), kSteps);
        ASSERT_GE(reference.hashes.size(), kSteps);
        EXPECT_TRUE(std::equal(reference.hashes.begin(), reference.hashes.begin() + kSteps, r.hashes.begin()))
            << "a step that differs: "
            << std::mismatch(reference.hashes.begin(), reference.hashes.begin() + kSteps, r.hashes.begin()).first -
                   reference.hashes.begin();
    }
}

void CheckPlainRunAndFigures()
{
    SCOPED_TRACE("without the stranger");
    const PeerRecord host = Of("plain", "h");
    ExpectFullAndEqual("plain", AllPeers(), host, [](const std::string& n) { return Of("plain", n); });
    // The figures: traffic and stalls of every player over the scene, the spectators' delay
    // behind the host, the network's own counts, and the wall time against 60 frames a second.
    std::ostringstream fig;
    const double local = static_cast<double>(kSteps - 1) / 60.0;
    fig << "networked scene of " << kSteps << " steps, input delay " << Delay() << ", host and three remote players, two spectators\n";
    for (const std::string& n : AllPeers()) {
        const PeerRecord r = Of("plain", n);
        const double secs = static_cast<double>(r.microseconds) / 1e6;
        if (secs <= 0) continue;
        const double share = r.passes ? 100.0 * r.stalled / r.passes : 0.0;
        fig << n << ": sent " << r.sentDatagrams << " datagrams, " << r.sentBytes / secs / 1000.0 << " kB/s ("
            << (r.sentBytes + 28 * r.sentDatagrams) / secs / 1000.0 << " kB/s with IP and UDP headers); received "
            << r.receivedDatagrams << "; passes " << r.passes << ", stalled " << r.stalled << " (" << share
            << " %), waits " << r.waits << ", worst " << r.worstWait << ", median " << r.medianWait << "\n";
        if (n[0] != 's') {
            // The share of stalled frames is a figure only: through the host, a member's input
            // reaches the others in two crossings of the network and the host's relay, which at
            // 40 +- 10 ms a crossing with a slow path for one datagram in eight is close to the
            // input delay of 6 frames, so late inputs stop the players now and then (each wait
            // lasts until the input is there).
            // A host with three members sends kind 2 to each on every second tick; a member kind
            // 1 every tick: within about 25 kB/s and under 8 kB/s. The host's answers to the
            // spectators come on top.
            const double rate = (n == "h" ? r.bytesToMembers : r.sentBytes) / secs;
            EXPECT_LT(rate, n == "h" ? 25000.0 : 8000.0) << n;
            if (n == "h") fig << "h to its three members: " << rate / 1000.0 << " kB/s\n";
        }
    }
    for (const std::string& n : kWatchers) {
        const PeerRecord w = Of("plain", n);
        std::vector<double> lag;
        for (size_t i = 0; i < std::min(w.times.size(), host.times.size()); ++i)
            lag.push_back(static_cast<double>(w.times[i] - host.times[i]) / 1000.0);
        if (lag.empty()) continue;
        std::sort(lag.begin(), lag.end());
        fig << n << " behind the host: median " << lag[lag.size() / 2] << " ms (" << lag[lag.size() / 2] / 16.667
            << " frames), worst " << lag.back() << " ms\n";
    }
    if (host.times.size() >= kSteps)
        fig << "wall time " << static_cast<double>(host.times[kSteps - 1] - host.times[0]) / 1e6 << " s against "
            << local << " s at 60 frames a second\n";
    const auto net = ReadStats(RunFile("plain/net.stats"));
    if (net.count("seen") && net.at("seen") > 0) {
        fig << "network: " << net.at("seen") << " frames, lost " << net.at("lost") << " (" << 100 * net.at("lost") / net.at("seen")
            << " %), copied " << net.at("copied") << " (" << 100 * net.at("copied") / net.at("seen") << " %), slowed "
            << net.at("slowed") << "\n";
        EXPECT_NEAR(net.at("lost") / net.at("seen"), 0.05, 0.02);
        EXPECT_NEAR(net.at("copied") / net.at("seen"), 0.02, 0.012);
    }
    std::cout << fig.str();
    ::testing::Test::RecordProperty("figures", fig.str());
}

void CheckStrangerFromItsOwnAddress()
{
    SCOPED_TRACE("the stranger from its own address, a spectator killed");
    // And a spectator killed early is dropped by the host; everyone else plays as without it.
    const PeerRecord plain = Of("plain", "h");
    ExpectFullAndEqual("stranger-own", {"h", "m1", "m2", "m3", "s1"}, plain,
                       [](const std::string& n) { return Of("stranger-own", n); });
    const std::string report = ReadAll(RunFile("stranger-own/stranger.report"));
    EXPECT_NE(report.find("stranger sent own total"), std::string::npos) << report;
    EXPECT_EQ(report.find("as host"), std::string::npos);
    std::cout << report;
    const std::string watchers = ReadAll(RunFile("stranger-own/h.spectators"));
    EXPECT_NE(watchers.find("10.251.0.5:10800"), std::string::npos) << watchers;
    EXPECT_EQ(watchers.find("10.251.0.6:10800"), std::string::npos) << "the killed spectator is dropped\n" << watchers;
}

void CheckSpoofingStranger()
{
    SCOPED_TRACE("the stranger spoofing");
    const PeerRecord host = Of("stranger-spoofing", "h");
    ExpectFullAndEqual("stranger-spoofing", AllPeers(), host, [](const std::string& n) { return Of("stranger-spoofing", n); });
    const std::string report = ReadAll(RunFile("stranger-spoofing/stranger.report"));
    EXPECT_NE(report.find("stranger sent as host total"), std::string::npos) << report;
    EXPECT_NE(report.find("stranger sent as member total"), std::string::npos) << report;
    std::cout << report;
}

void CheckKilledMember()
{
    SCOPED_TRACE("a member killed");
    const PeerRecord host = Of("member-killed", "h");
    EXPECT_TRUE(std::filesystem::exists(RunFile("member-killed/m2.dying")));
    for (const auto& [n, exit] : {std::pair{std::string("h"), NetLockstep::kHostLobby}, std::pair{std::string("m1"), NetLockstep::kClientLobby},
                                  std::pair{std::string("m3"), NetLockstep::kClientLobby}}) {
        SCOPED_TRACE(n);
        const PeerRecord r = Of("member-killed", n);
        const std::string prefix = "left " + std::to_string(exit) + " after ";
        ASSERT_EQ(r.result.rfind(prefix, 0), 0u) << r.result;
        // Ticks since its last step: the stated silence, and the stall before the silence began.
        EXPECT_LE(std::atoi(r.result.c_str() + prefix.size()), static_cast<int>(NetLockstep::kRunSilenceTicks + 60));
        // Up to the kill every machine stepped alike.
        ASSERT_GE(r.hashes.size(), kMemberDiesAt - 10);
        ASSERT_GE(host.hashes.size(), kMemberDiesAt - 10);
        EXPECT_TRUE(std::equal(r.hashes.begin(), r.hashes.begin() + (kMemberDiesAt - 10), host.hashes.begin()));
    }
}

// The four runs share one network and run once; each part of the check says which run it reads.
TEST(NetFaultsOverTheLossyNetwork, PlainWithTheStrangerAndWithPeersKilled)
{
    if (!Env(kRoleVar).empty()) GTEST_SKIP() << "inside a child";
    Runs::Play();
    if (!Runs::skip_.empty()) GTEST_SKIP() << Runs::skip_;
    ASSERT_TRUE(Runs::failed_.empty()) << Runs::failed_;
    CheckPlainRunAndFigures();
    CheckStrangerFromItsOwnAddress();
    CheckSpoofingStranger();
    CheckKilledMember();
    Runs::dir_.reset();
}

}  // namespace
