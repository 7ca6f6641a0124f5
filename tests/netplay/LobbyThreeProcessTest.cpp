// Three processes meet in the lobby over loopback, each from its own network menu with scripted
// keys: a host, a player and a spectator. The host changes a rule that both others must see, all
// mark ready, and the start reaches everyone although the first start datagram to each is lost.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "net/NetSendFaults.h"
#include "net/NetSession.h"
#include "netplay/NetLobbyHost.h"
#include "netplay/NetLobbyMember.h"
#include "netplay/NetLobbyWatch.h"
#include "netplay/NetModeMenu.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/UdpSocket.h"

namespace {

using Clock = std::chrono::steady_clock;
using menu::kButton1, menu::kButton4, menu::kDown, menu::kRight;
// Runs one test binary in two parts, told apart by this variable. Without it,
// MeetChangeARuleAndStart launches the binary three more times, once per role; with it, only Peer
// does any work and plays that role through RunHost or RunGuest. The children share a file through
// which the host tells its port, and each writes a one-line verdict to a file of its own. The
// parent waits for all three and compares the verdicts, so the wording of those lines is part of
// the test.
constexpr const char* kRoleVar = "HS_LOBBY_ROLE";

// A variable that is set but empty gives the empty string, not the fallback.
std::string Env(const char* name, const char* fallback = "")
{
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

void Tick() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

// Presses given one at a time, each followed by a frame without keys.
class Keys {
public:
    void Press(uint16_t bits, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            queue_.push_back(bits);
            // The empty frame keeps repeated presses of one key apart: Press(kDown, 2) queues
            // down, 0, down, 0.
            queue_.push_back(0);
        }
    }
    uint16_t Next()
    {
        // A finished script reads as no keys, so the loops can go on stepping while they wait for
        // the network.
        if (queue_.empty()) return 0;
        uint16_t b = queue_.front();
        queue_.pop_front();
        return b;
    }
    bool empty() const { return queue_.empty(); }

private:
    std::deque<uint16_t> queue_;
};

// From the network menu into a lobby: the scene the menu hands over to, 0 when it never does.
int MenuToLobby(GameSetting& gs, bool host, bool spectator, Clock::time_point deadline)
{
    NetModeMenu menu(gs);
    menu.readClipboard = [] { return std::optional<std::u16string>(u"127.0.0.1"); };
    menu.Load();
    Keys keys;
    // Thirty frames without keys pass before the script starts, the same span the lobbies get
    // through their fadeIn() checks.
    for (int i = 0; i < 30; ++i) menu.Step(0);
    if (host) {
        keys.Press(kButton1);
    } else {
        keys.Press(kDown);
        // This one press is all that sets a spectator's script apart from a player's.
        if (spectator) keys.Press(kButton4);
        keys.Press(kButton1);  // the pasted address
        keys.Press(kButton1);  // log in
    }
    while (Clock::now() < deadline) {
        // Receiving comes before the step, so a reply is acted on in the same pass.
        menu.Receive();
        if (int r = menu.Step(keys.Next())) return r;
        Tick();
    }
    // The parent sends stderr to the role's log file, where this shows how far the login came.
    std::fprintf(stderr, "menu state %d connect %d message %d\n", menu.state(), menu.connectState(),
                 static_cast<int>(menu.shownMessage()));
    return 0;
}

std::string RunHost(const std::string& portFile, Clock::time_point deadline)
{
    GameSetting gs;
    gs.netMode = NetModeRecord::Defaults();
    gs.rules = RuleBlock::Defaults();
    gs.netMode.maxSpectators = 2;
    {
        // The probe lives only in this block, so its port is free again before the menu opens it.
        UdpSocket probe;
        if (!probe.Create(4096, 4096) || !probe.Bind(NetAddress{0, 0})) return "no free port";
        gs.netMode.port = probe.LocalAddress().port;
    }
    if (MenuToLobby(gs, true, false, deadline) != 16) return "menu did not host";
    // Written only after the menu has begun to host, since guests wait for this file before they
    // log in. The temporary stream closes at the end of the statement, which puts the number on
    // disk.
    std::ofstream(portFile) << gs.netMode.port << '\n';
    // The first start datagram to the player and the first to the spectator are lost.
    NetSendFaults::Clear();
    NetSendFaults::AddFromText("drop 13 1, drop 13 2");

    NetLobbyHost lobby(gs);
    lobby.Load();
    Keys keys;
    int phase = 0;
    while (Clock::now() < deadline) {
        WinSockUDP* ep = NetSession::GetInstance()->endpoint();
        // The next condition is looked at only when the earlier keys have been played, so cursor
        // moves of two phases never mix.
        if (keys.empty()) {
            if (phase == 0 && lobby.fadeIn() >= 30 && lobby.presentCount() == 2 && ep && ep->spectatorCount == 1) {
                keys.Press(kDown, 2);
                keys.Press(kRight);  // handicap 1
                phase = 1;
            } else if (phase == 1 && lobby.slots()[1].ready) {
                keys.Press(kDown, 8);  // row 2 to row 13
                keys.Press(kButton1);  // ready
                phase = 2;
            } else if (phase == 2 && lobby.allReady()) {
                keys.Press(kButton1);  // yes
                phase = 3;
            }
        }
        LobbyInput in;
        in.bits = keys.Next();
        const int r = lobby.Pass(true, in);
        if (r == NetLobbyFlow::kHostTeamSelect) {
            // The random number stands for the generator's state: it matches the player's only if
            // both use the same seed and have drawn equally often.
            return "scene=18 handicap=" + std::to_string(gs.rules.handicap) + " players=" +
                   std::to_string(gs.humanPlayers) + " rand=" + std::to_string(GameRandom::Next());
        }
        if (r != 0) return "host left with " + std::to_string(r);
        Tick();
    }
    // The phase tells which wait was not met: 0 for the guests' arrival, 1 for the player's ready
    // mark, 2 for everyone's, 3 for the start.
    return "host timed out in phase " + std::to_string(phase);
}

std::string RunGuest(bool spectator, const std::string& portFile, Clock::time_point deadline)
{
    GameSetting gs;
    gs.netMode = NetModeRecord::Defaults();
    unsigned port = 0;
    while (port == 0 && Clock::now() < deadline) {
        std::ifstream in(portFile);
        // A missing or still empty file leaves port at 0, and the file is opened anew on the next
        // round.
        if (!(in >> port)) Tick();
    }
    gs.netMode.port = static_cast<uint16_t>(port);
    const int via = MenuToLobby(gs, false, spectator, deadline);
    if (via != (spectator ? 50 : 17)) return "menu gave " + std::to_string(via);
    // The spectator junction hands a spectator to its lobby while the host is in the lobby.
    std::unique_ptr<NetLobbyFlow> lobby;
    if (spectator)
        lobby = std::make_unique<NetLobbyWatch>(gs);
    else
        lobby = std::make_unique<NetLobbyMember>(gs);
    lobby->Load();
    bool pressed = false;
    while (Clock::now() < deadline) {
        LobbyInput in;
        // A player marks ready once it has seen the host's rule change.
        if (!spectator && !pressed && gs.rules.handicap == 1 && lobby->fadeIn() >= 30) {
            in.bits = kButton1;
            // Limits the press to a single pass, as the condition above stays true afterwards.
            pressed = true;
        }
        const int r = lobby->Pass(true, in);
        if (r == (spectator ? NetLobbyFlow::kJunction : NetLobbyFlow::kMemberTeamSelect)) {
            std::string v = "scene=" + std::to_string(r) + " handicap=" + std::to_string(gs.rules.handicap);
            // A spectator's verdict stops after the handicap, and the parent expects exactly that.
            if (!spectator)
                v += " players=" + std::to_string(gs.humanPlayers) + " rand=" + std::to_string(GameRandom::Next());
            return v;
        }
        if (r != 0) return "left with " + std::to_string(r);
        Tick();
    }
    return "timed out";
}

TEST(LobbyThree, Peer)
{
    const std::string role = Env(kRoleVar);
    if (role.empty()) GTEST_SKIP() << "run by LobbyThree.MeetChangeARuleAndStart";
    // 45 seconds by default, below the 60 after which the parent's script kills a child, so a role
    // that hangs can still write its verdict.
    const auto deadline = Clock::now() + std::chrono::seconds(std::atoi(Env("HS_LOBBY_SECONDS", "45").c_str()));
    const std::string portFile = Env("HS_LOBBY_PORTFILE");
    std::string verdict = role == "host" ? RunHost(portFile, deadline)
                                         : RunGuest(role == "spectator", portFile, deadline);
    NetSession::GetInstance()->Close();
    std::ofstream(Env("HS_LOBBY_OUT")) << verdict << '\n';
}

std::string ReadLine(const std::string& path)
{
    // A missing file gives an empty line, which then fails the comparison in the parent.
    std::ifstream in(path);
    std::string s;
    std::getline(in, s);
    return s;
}

TEST(LobbyThree, MeetChangeARuleAndStart)
{
    if (!Env(kRoleVar).empty()) GTEST_SKIP() << "inside a child";
    TempDir dir;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string script;
    for (const char* role : {"host", "player", "spectator"}) {
        // Each command ends in an ampersand, so the three roles run at the same time; one after
        // another they would never meet.
        script += std::string("timeout 60 env ") + kRoleVar + "=" + role + " HS_LOBBY_OUT='" + dir.file(std::string(role) + ".out") +
                  "' HS_LOBBY_PORTFILE='" + dir.file("port") + "' '" + self +
                  "' --gtest_filter=LobbyThree.Peer > '" + dir.file(std::string(role) + ".log") + "' 2>&1 & ";
    }
    script += "wait";
    // A plain wait returns 0 whatever the children returned, so this checks only that the shell
    // ran. The verdict files decide the rest.
    ASSERT_EQ(std::system(script.c_str()), 0) << script;
    const std::string host = ReadLine(dir.file("host.out"));
    const std::string player = ReadLine(dir.file("player.out"));
    const std::string spectator = ReadLine(dir.file("spectator.out"));
    // Only the start is compared, because the random number is not known beforehand. It asserts,
    // so the substr below has its eight characters.
    ASSERT_EQ(host.rfind("scene=18 handicap=1 players=2 rand=", 0), 0u) << host;
    // Dropping the eight characters of "scene=18" leaves the handicap, players and random number,
    // which the player must match exactly.
    EXPECT_EQ(player, "scene=19" + host.substr(8)) << "player: " << player << "\nhost: " << host;
    EXPECT_EQ(spectator, "scene=50 handicap=1");
}

}  // namespace
