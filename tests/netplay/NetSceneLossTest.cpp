// Four processes (a host, two remote players and a spectator) run a networked scene over loopback
// while one start datagram (the first kind 11, 12, 1 or 2) is dropped, sent twice or held back
// past the next one: every peer must step through the same states. And a member that falls
// silent ends the scene for the others within the stated time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "netplay/NetRig.h"
#include "netplay/NetSetupReply.h"
#include "netplay/ScriptedNetScene.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/UdpSocket.h"

namespace {

using Clock = std::chrono::steady_clock;
// The parent test starts this same executable again with the variable set to a role. Peer runs
// only when it is set, and the parent tests skip themselves then, so a child never starts children
// of its own.
constexpr const char* kRoleVar = "HS_NETSCENE_ROLE";
constexpr int kScene = 20;
constexpr uint32_t kDelay = 3;
// A full verdict is the line "ok" and one hash for each step, 151 lines in all.
constexpr size_t kSteps = 150;
constexpr auto kTick = std::chrono::milliseconds(16);  // a frame
constexpr auto kChildLimit = std::chrono::seconds(45);

// Polls until the file exists and holds a number; a missing or empty file simply fails the
// extraction. The port files are written with WriteAtomically, since half a number would read as a
// valid but wrong port.
std::optional<uint16_t> WaitForPort(const std::string& path, Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        std::ifstream in(path);
        unsigned p = 0;
        if (in >> p) return static_cast<uint16_t>(p);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- the peers (child processes)

struct Child {
    // All peers share dir, and name is the role. The files called after a role are its .role
    // (takes part in this run), .port (where to connect) and .out (its verdict).
    std::string dir, name;
    std::string file(const std::string& n) const { return dir + "/" + n; }
};

// Runs the scene until it has made kSteps steps, writes the verdict, then goes on serving the
// others until every peer has written its own (or the time is up). A member told to fall silent
// stops after that many steps.
void RunScene(ScriptedNetScene& scene, const Child& me, size_t silentAfter = 0)
{
    const auto deadline = Clock::now() + kChildLimit;
    bool written = false;
    uint32_t ticksSinceStep = 0;
    while (Clock::now() < deadline) {
        const ScriptedNetScene::Pass p = scene.RunPass();
        // Counts the passes since the last step, about 16 ms each. The silence test reads this
        // number from the "left" verdict to judge how long the peer waited.
        ticksSinceStep = p == ScriptedNetScene::Pass::Stepped ? 0 : ticksSinceStep + 1;
        if (p == ScriptedNetScene::Pass::Left || p == ScriptedNetScene::Pass::Failed) {
            WriteAtomically(me.file(me.name + ".out"), "left " + std::to_string(scene.net().exitScene()) + " after " +
                                                           std::to_string(ticksSinceStep) + "\n");
            return;
        }
        // The peer just stops, with nothing sent from here to say so. With a limit of 40 this
        // comes well before kSteps, so such a member never writes an "ok" verdict. 0 turns the
        // check off.
        if (silentAfter != 0 && scene.hashes().size() >= silentAfter) {
            WriteAtomically(me.file(me.name + ".out"), "silent\n");
            return;
        }
        // Writes exactly kSteps hashes even if the scene has made more, so that the verdicts of
        // all peers can be compared line by line.
        if (!written && scene.hashes().size() >= kSteps) {
            std::string text = "ok\n";
            for (size_t i = 0; i < kSteps; ++i) text += std::to_string(scene.hashes()[i]) + "\n";
            WriteAtomically(me.file(me.name + ".out"), text);
            written = true;
        }
        // A peer that is done keeps running passes, because the others still need its messages to
        // finish their own steps. Only roles with a .role file are waited for: in a run without
        // the spectator there is no watch.role, so its missing verdict holds nobody up.
        if (written) {
            bool all = true;
            for (const char* n : {"host", "m1", "m2", "watch"})
                all = all && (std::filesystem::exists(me.file(std::string(n) + ".out")) ||
                              !std::filesystem::exists(me.file(std::string(n) + ".role")));
            if (all) return;
        }
        std::this_thread::sleep_for(kTick);
    }
    if (!written) WriteAtomically(me.file(me.name + ".out"), "short " + std::to_string(scene.hashes().size()) + "\n");
}

void SendKind(uint8_t kind)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    NetSession::GetInstance()->endpoint()->SendToMembers(buf, NetPacketMaker::MakeKind(buf, kind));
}

void RunHost(const Child& me)
{
    net_rig::SetUpSettings(kDelay, 3);
    net_rig::OpenHost();
    NetSession* session = NetSession::GetInstance();
    WinSockUDP* ep = session->endpoint();
    // OpenHost takes a free port, so the number is known only now. The relay forwards nothing
    // until it has read this file, and the spectator waits for it too.
    WriteAtomically(me.file("host.port"), std::to_string(ep->sock()->LocalAddress().port) + "\n");
    // A lobby in brief: members log in, then the start goes out until both have acknowledged it.
    net_rig::BriefLobbyHost(2, kDelay, Clock::now() + kChildLimit);
    NetLockstep::Options o;
    o.role = NetLockstep::Role::Host;
    o.hostScene = kScene;
    ScriptedNetScene scene(o);
    // Answers the spectator's set-up request, which can come while the scene is running, so the
    // builder has to be in place before the first pass.
    scene.net().SetSetupBuilder([] { return NetSetupReply::Build(kScene, true); });
    RunScene(scene, me);
    if (scene.net().exitScene() == NetLockstep::kHostLobby) {
        // Back in the lobby: the members hear its state, which is no scene message.
        for (int i = 0; i < 600; ++i) {
            uint8_t buf[NetPacketMaker::kBufferSize] = {};
            ep->SendToMembers(buf, NetPacketMaker::MakeLobbyState(buf, net::LobbyState{}));
            session->Send();
            session->RecvAll();
            while (auto p = ep->sock()->PopRecvPacket()) ep->ReleasePacket(p);
            // Only m1 is waited for, as m2 is the one that fell silent. The 600 rounds of 16 ms
            // bound the wait to roughly ten seconds.
            if (std::filesystem::exists(me.file("m1.out"))) break;
            std::this_thread::sleep_for(kTick);
        }
    }
}

void RunMember(const Child& me, size_t silentAfter)
{
    const auto deadline = Clock::now() + kChildLimit;
    // The parent fills this file with the port of the relay's socket, so what the member takes for
    // its host is the relay. A failed ASSERT returns from this function only; the child then
    // writes no verdict.
    const std::optional<uint16_t> port = WaitForPort(me.file(me.name + ".port"), deadline);
    ASSERT_TRUE(port);
    net_rig::SetUpSettings(kDelay, 3);
    NetSession* session = NetSession::GetInstance();
    session->Close();
    ASSERT_TRUE(session->Attach(std::make_unique<WinSockUDP>()));
    ASSERT_EQ(session->Start(), 0);
    WinSockUDP* ep = session->endpoint();
    ep->AddHost(NetAddress::Loopback(*port), {}, 0);
    net_rig::BriefLobbyMember(deadline);
    NetLockstep::Options o;
    o.role = NetLockstep::Role::Client;
    o.hostScene = kScene;
    ScriptedNetScene scene(o);
    RunScene(scene, me, silentAfter);
}

void RunWatch(const Child& me)
{
    const auto deadline = Clock::now() + kChildLimit;
    // The spectator reads the host's own port and talks to it directly, past the relay. The faults
    // therefore touch only the traffic of member 1.
    const std::optional<uint16_t> port = WaitForPort(me.file("host.port"), deadline);
    ASSERT_TRUE(port);
    net_rig::SetUpSettings(kDelay, 3);
    NetSession* session = NetSession::GetInstance();
    session->Close();
    ASSERT_TRUE(session->Attach(std::make_unique<WinSockUDP>()));
    ASSERT_EQ(session->Start(), 0);
    WinSockUDP* ep = session->endpoint();
    ep->AddHost(NetAddress::Loopback(*port), {}, 0);
    // The junction in brief: log in while the host's scene runs, then ask for its set-up.
    bool loggedIn = false, setUp = false;
    while (Clock::now() < deadline && !setUp) {
        session->RecvAll();
        while (auto p = ep->sock()->PopRecvPacket()) {
            uint16_t id = 0;
            net::Setup s;
            if (NetPacketMaker::ReadLoginOk(*p, nullptr, &id) && id == 0) {
                loggedIn = true;
            } else if (NetPacketMaker::ReadSetup(*p, nullptr, &s) && s.sceneId == static_cast<uint32_t>(kScene)) {
                GameSetting* gs = GameSetting::GetInstance();
                // The spectator must start from the host's seed, delay, player count and seats, or
                // its states would differ from the first steps on. The random generator and the
                // stored seed are both set from the one message.
                GameRandom::Seed(s.seed);
                gs->progress.seed = s.seed;
                gs->progress.inputDelay = s.inputDelay;
                gs->humanPlayers = s.players;
                for (int i = 0; i < 4; ++i) gs->seatOrder[i] = static_cast<uint16_t>(s.seatOrder[i]);
                setUp = true;
            }
            // Every packet popped from the socket is handed back to the endpoint, whether or not
            // it was understood.
            ep->ReleasePacket(p);
        }
        uint8_t buf[NetPacketMaker::kBufferSize] = {};
        // Two phases, each repeated every tick until its answer arrives: first the login, then the
        // set-up request. A lost message or answer costs only another round.
        if (!loggedIn)
            ep->SendToMembers(buf, NetPacketMaker::MakeLogin(buf, NetPacketMaker::MakeName(u"W", 12), 1,
                                                             PACKET_STYLE_LOGIN_WATCH, net::kProtocolVersion));
        else if (!setUp)
            SendKind(PACKET_STYLE_SETUP_REQUEST);
        session->Send();
        std::this_thread::sleep_for(kTick);
    }
    NetLockstep::Options o;
    o.role = NetLockstep::Role::Watch;
    o.hostScene = kScene;
    ScriptedNetScene scene(o);
    RunScene(scene, me);
}

// The body of each child process, picked by the test filter that RunPeers passes. In an ordinary
// run the role is empty and it skips. Both m1 and m2 end up in RunMember, but only m2 is given a
// step limit; m1 falls back to 0.
TEST(NetSceneLoss, Peer)
{
    const std::string role = Env(kRoleVar);
    if (role.empty()) GTEST_SKIP() << "run by the NetSceneLoss tests below";
    ErrorRecorder quiet;  // a peer that leaves reports it; the verdict file says so
    Child me{Env("HS_NETSCENE_DIR"), role};
    if (role == "host") RunHost(me);
    else if (role == "watch") RunWatch(me);
    else RunMember(me, static_cast<size_t>(std::atoi(Env("HS_NETSCENE_SILENT_AFTER", "0").c_str())));
    net_rig::CloseSession();
}

// ---------------------------------------------------------------- the relay between members and host

enum class Fault { None, Drop, Duplicate, Delay };

// The kind is compared with the fifth byte of a datagram. With Fault::None a match changes
// nothing, so the kind and direction of such a case do not matter.
struct FaultCase {
    const char* name;
    uint8_t kind;
    bool fromMember;  // member 1 to the host, else the host to member 1
    Fault fault;
};

// Stands between each remote player and the host, one pair of sockets per member, and does one
// fault to the first datagram of one kind in one direction.
class Relay {
public:
    explicit Relay(const FaultCase& c) : case_(c)
    {
        // Port 0 lets the system choose, so runs do not collide over fixed numbers. The sockets
        // must not block, because Move reads until nothing is waiting and one thread serves all
        // four.
        for (Leg& l : legs_) {
            for (UdpSocket* s : {&l.toMember, &l.toHost}) {
                EXPECT_TRUE(s->Create(1 << 16, 1 << 16));
                EXPECT_TRUE(s->Bind(NetAddress::Loopback(0)));
                EXPECT_TRUE(s->SetNonBlocking(true));
            }
        }
    }
    uint16_t memberPort(int m) const { return legs_[static_cast<size_t>(m)].toMember.LocalAddress().port; }
    void SetHost(NetAddress host) { host_ = host; }
    // Moves everything waiting; true when anything moved.
    bool Pump()
    {
        bool moved = false;
        for (int m = 0; m < 2; ++m) {
            Leg& l = legs_[static_cast<size_t>(m)];
            // Member to host: the sender's address is stored as this leg's member, which is how
            // the relay learns where replies go. The next call carries the other direction to that
            // address. Only leg 0, member 1, can have the fault.
            moved |= Move(l.toMember, l.toHost, nullptr, &l.member, m == 0 && case_.fromMember, l);
            moved |= Move(l.toHost, l.toMember, &l.member, nullptr, m == 0 && !case_.fromMember, l);
        }
        return moved;
    }
    bool faultDone() const { return done_; }

private:
    struct Leg {
        // Each member has its own socket towards the host, so the host sees two different sender
        // ports and can tell the members apart.
        UdpSocket toMember, toHost;
        NetAddress member;
        std::vector<uint8_t> held;
    };

    // A null `to` means the host, and a non-null `from` receives the sender's address. At most 256
    // datagrams go through in one call, so a busy direction cannot keep the others waiting.
    bool Move(UdpSocket& in, UdpSocket& out, const NetAddress* to, NetAddress* from, bool faultLeg, Leg& leg)
    {
        bool moved = false;
        for (int i = 0; i < 256; ++i) {
            uint8_t buf[4096];
            size_t size = 0;
            NetAddress sender;
            if (in.RecvFrom(buf, sizeof buf, &size, &sender) != UdpSocket::RecvResult::Got) break;
            moved = true;
            if (from) *from = sender;
            const NetAddress dest = to ? *to : host_;
            // The member has not sent anything yet, so there is no address to forward to and the
            // datagram is dropped.
            if (to && to->port == 0) continue;
            // The size test comes first because a datagram of four bytes or fewer has no byte 4 to
            // look at.
            const bool match = faultLeg && size > 4 && buf[4] == case_.kind;
            // done_ is set at the first match, so one datagram is hurt in the whole run. Drop goes
            // no further, Duplicate sends one copy here and the other at the normal send below,
            // and Delay keeps the bytes in the leg.
            if (match && !done_) {
                done_ = true;
                if (case_.fault == Fault::Drop) continue;
                if (case_.fault == Fault::Duplicate) out.SendTo(buf, size, dest);
                if (case_.fault == Fault::Delay) {
                    leg.held.assign(buf, buf + size);
                    continue;
                }
            }
            out.SendTo(buf, size, dest);
            // With datagrams 1, 2 and 3 of the chosen kind, 1 is held, 2 is sent, then 1 follows
            // it, and 3 passes as usual: the order on the wire is 2, 1, 3. Other kinds are not
            // held up in between.
            if (match && !leg.held.empty() && done_ && case_.fault == Fault::Delay) {
                // The held datagram leaves after the next one of its kind.
                out.SendTo(leg.held.data(), leg.held.size(), dest);
                leg.held.clear();
            }
        }
        return moved;
    }

    FaultCase case_;
    std::array<Leg, 2> legs_;
    NetAddress host_;
    bool done_ = false;
};

// The newline at the end of a verdict makes no extra empty line, so "ok" and 150 hashes give 151
// entries.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Runs the four peers through the relay; the verdict files of each, by name.
std::map<std::string, std::string> RunPeers(const FaultCase& c, const TempDir& dir, bool withWatch,
                                            const std::string& silentAfter = "0")
{
    Relay relay(c);
    // The relay's sockets are bound by its constructor, so the members' port files can be written
    // before any child starts.
    for (int m = 0; m < 2; ++m)
        WriteAtomically(dir.file("m" + std::to_string(m + 1) + ".port"), std::to_string(relay.memberPort(m)) + "\n");
    std::vector<std::string> names = {"host", "m1", "m2"};
    if (withWatch) names.push_back("watch");
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (const std::string& n : names) {
        // Marks the role as taking part. RunScene looks for these files to know whose verdicts to
        // wait for.
        std::ofstream(dir.file(n + ".role")) << n;
        std::vector<std::string> env = {std::string(kRoleVar) + "=" + n, "HS_NETSCENE_DIR=" + dir.path().string()};
        if (n == "m2") env.push_back("HS_NETSCENE_SILENT_AFTER=" + silentAfter);
        children.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{"--gtest_filter=NetSceneLoss.Peer"}, env));
        EXPECT_TRUE(children.back()->started()) << n;
    }
    const auto deadline = Clock::now() + kChildLimit + std::chrono::seconds(10);
    bool hostKnown = false;
    while (Clock::now() < deadline) {
        // Until the host's port is known nothing is pumped, and what the members send meanwhile
        // waits in the relay's socket buffers.
        if (!hostKnown) {
            std::ifstream in(dir.file("host.port"));
            unsigned p = 0;
            if (in >> p) {
                relay.SetHost(NetAddress::Loopback(static_cast<uint16_t>(p)));
                hostKnown = true;
            }
        }
        if (hostKnown) relay.Pump();
        bool all = true;
        // Poll stands on the left of && so that it is called for every child each round, even
        // after one was found still running.
        for (auto& child : children) all = child->Poll() && all;
        if (all) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto& child : children) child->Kill();  // any still running past the deadline
    std::map<std::string, std::string> out;
    for (const std::string& n : names) out[n] = ReadAll(dir.file(n + ".out"));
    // If the chosen datagram never came by, the run was an ordinary one and equal states would
    // prove nothing about the fault.
    if (c.fault != Fault::None) {
        EXPECT_TRUE(relay.faultDone()) << "the datagram to hurt never passed";
    }
    return out;
}

// GoogleTest finds this by the type's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class NetSceneLossTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(NetSceneLossTest, EveryPeerStepsThroughTheSameStates)
{
    if (!Env(kRoleVar).empty()) GTEST_SKIP() << "inside a child";
    TempDir dir;
    const auto out = RunPeers(GetParam(), dir, true);
    const std::vector<std::string> host = Lines(out.at("host"));
    // The host is checked by itself first: if it stopped short, comparing the others with it could
    // succeed on equal but useless verdicts.
    ASSERT_EQ(host.size(), kSteps + 1) << "host: " << out.at("host");
    ASSERT_EQ(host.front(), "ok");
    for (const char* n : {"m1", "m2", "watch"}) EXPECT_EQ(Lines(out.at(n)), host) << n << ": " << out.at(n).substr(0, 40);
}

// Ready and a member's input travel from member 1 to the host; the scene start and the inputs of
// all travel back. NoFault is the baseline that shows the four peers agree when nothing is hurt.
const FaultCase kFaultCases[] = {
    {"NoFault", 0, true, Fault::None},
    {"ReadyDropped", PACKET_STYLE_SCENE_READY, true, Fault::Drop},
    {"ReadyDuplicated", PACKET_STYLE_SCENE_READY, true, Fault::Duplicate},
    {"ReadyDelayed", PACKET_STYLE_SCENE_READY, true, Fault::Delay},
    {"SeedDropped", PACKET_STYLE_SCENE_START, false, Fault::Drop},
    {"SeedDuplicated", PACKET_STYLE_SCENE_START, false, Fault::Duplicate},
    {"SeedDelayed", PACKET_STYLE_SCENE_START, false, Fault::Delay},
    {"FirstInputDropped", PACKET_STYLE_INPUT, true, Fault::Drop},
    {"FirstInputDuplicated", PACKET_STYLE_INPUT, true, Fault::Duplicate},
    {"FirstInputDelayed", PACKET_STYLE_INPUT, true, Fault::Delay},
    {"FirstInputsOfAllDropped", PACKET_STYLE_INPUT_ALL, false, Fault::Drop},
    {"FirstInputsOfAllDuplicated", PACKET_STYLE_INPUT_ALL, false, Fault::Duplicate},
    {"FirstInputsOfAllDelayed", PACKET_STYLE_INPUT_ALL, false, Fault::Delay},
};

INSTANTIATE_TEST_SUITE_P(StartDatagrams, NetSceneLossTest, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& i) { return std::string(i.param.name); });

TEST(NetSceneSilence, AMemberThatFallsSilentEndsTheSceneForTheOthersInTime)
{
    if (!Env(kRoleVar).empty()) GTEST_SKIP() << "inside a child";
    TempDir dir;
    // m2 stops after 40 steps. The spectator is left out and the relay hurts nothing, so the
    // silence is the only disturbance.
    const auto out = RunPeers({"Silent", 0, true, Fault::None}, dir, false, "40");
    EXPECT_EQ(out.at("m2"), "silent\n");
    // Each counts the ticks since its last step: at most the stated silence, and a little for the
    // stall before the silence began to count.
    for (const auto& [name, exit] : {std::pair{"host", NetLockstep::kHostLobby}, std::pair{"m1", NetLockstep::kClientLobby}}) {
        const std::string prefix = "left " + std::to_string(exit) + " after ";
        const std::string v = out.at(name);
        // The verdict must begin with the exit expected for that role, the host's lobby or the
        // client's. That also rules out "ok" and "short", and lets the tick count be read from
        // right behind the prefix.
        ASSERT_EQ(v.rfind(prefix, 0), 0u) << name << ": " << v;
        const int ticks = std::atoi(v.c_str() + prefix.size());
        EXPECT_LE(ticks, static_cast<int>(NetLockstep::kRunSilenceTicks * 2 + 20)) << name;
    }
}

}  // namespace
