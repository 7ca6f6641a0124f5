// The lobby's three roles over loopback: logins, the rules mirror, ready marks, the start with its
// acknowledgements, leaving, silence, and strangers that must change nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "LobbyPeers.h"
#include "TestSupport.h"
#include "net/NetSession.h"
#include "netplay/NetLobbyClient.h"
#include "netplay/NetLobbyClientWatch.h"
#include "netplay/NetLobbyHost.h"
#include "netplay/NetLobbyMember.h"
#include "netplay/NetLobbyWatch.h"
#include "netplay/NetMenuNotice.h"
#include "netplay/NetRig.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"

namespace {

using menu::kButton1, menu::kButton2, menu::kDown, menu::kLeft, menu::kRight, menu::kUp;

// The wait is in real time: it lets datagrams just sent over loopback reach the receiving socket
// before the pass that should read them.
void Breathe() { std::this_thread::sleep_for(std::chrono::microseconds(300)); }

// The host's lobby on this process's session, on a free port.
class HostLobby : public ::testing::Test {
protected:
    // NetSession is one object for the whole process, so whatever an earlier test left open is
    // closed before a new host endpoint is attached.
    void SetUp() override
    {
        NetSession* s = NetSession::GetInstance();
        s->Close();
        ASSERT_TRUE(s->Attach(std::make_unique<WinSockUDPHost>()));
        // Port 0 asks the system for any free port, so it must be set before Start binds the
        // socket. The real number is known only afterwards, which is why port is read back from
        // the socket.
        s->endpoint()->port = 0;
        ASSERT_EQ(s->Start(), 0);
        port = s->endpoint()->sock()->LocalAddress().port;
        gs.netMode = NetModeRecord::Defaults();
        gs.rules = RuleBlock::Defaults();
        lobby = std::make_unique<NetLobbyHost>(gs);
        lobby->Load();
        Frames(30);
    }
    // The fixture's members are still alive here: the session closes first, and the lobby is
    // destroyed after it.
    void TearDown() override { NetSession::GetInstance()->Close(); }
    // Frames with the keys held, each followed by a frame without; the last result that is not 0.
    int Press(uint16_t bits, int times = 1)
    {
        int r = 0;
        for (int i = 0; i < times; ++i) {
            int a = Frame(bits);
            // The empty frame releases the keys, so that the next turn of the loop is a new press
            // and not the same one held on.
            int b = Frame(0);
            if (a) r = a;
            if (b) r = b;
        }
        return r;
    }
    // One pass of the lobby with the given keys. The wait comes first, so what a peer sent before
    // the call can be read in this pass.
    int Frame(uint16_t bits, bool esc = false)
    {
        Breathe();
        LobbyInput in;
        in.bits = bits;
        in.esc = esc;
        return lobby->Pass(true, in);
    }
    // Stops at the first result that is not 0, so a lobby that has finished is not run again and
    // its result is not overwritten.
    int Frames(int n)
    {
        int r = 0;
        for (int i = 0; i < n && r == 0; ++i) r = Frame(0);
        return r;
    }
    // Moves down only and relies on the cursor wrapping from the last row to row 0. The limit of
    // 20 presses ends the loop even for a row the cursor skips.
    void ToRow(int row)
    {
        for (int i = 0; i < 20 && lobby->cursorRow() != row; ++i) Press(kDown);
    }
    // A member that has logged in and is heard every frame.
    void Join(LobbyPeer& m)
    {
        // The order within a round matters: the login goes out, the host's frame reads and answers
        // it, and the pump collects the answer. The login is repeated because a datagram may be
        // lost or come a frame late.
        for (int i = 0; i < 50 && !m.loginOk; ++i) {
            m.Login(PACKET_STYLE_LOGIN);
            Frame(0);
            m.Pump();
        }
        ASSERT_TRUE(m.loginOk.has_value());
    }

    // Declared before the lobby, which works on this very object: members are destroyed in reverse
    // order, so the settings outlive it.
    GameSetting gs;
    uint16_t port = 0;
    std::unique_ptr<NetLobbyHost> lobby;
};

// Up from the top row wraps to 13, then passes over 12, 10 and 9 on the way to 11, 8 and 7. Down
// takes the same stops back and wraps from 13 to 0.
TEST_F(HostLobby, CursorSkipsTheRowsNeverSelected)
{
    struct Step {
        uint16_t key;
        int row;
        int16_t y;
    };
    // Each step starts where the one before it left the cursor, so the order of the table is part
    // of the test.
    const Step steps[] = {{kUp, 13, 412}, {kUp, 11, 274}, {kUp, 8, 202},  {kUp, 7, 174},
                          {kDown, 8, 202}, {kDown, 11, 274}, {kDown, 13, 412}, {kDown, 0, 8}};
    for (const Step& s : steps) {
        Press(s.key);
        EXPECT_EQ(lobby->cursorRow(), s.row);
        EXPECT_EQ(lobby->cursorTargetY(), s.y);
    }
}

TEST_F(HostLobby, ListRowsEditTheRulesAndDefaultsAreTheNetworkOnes)
{
    ToRow(2);
    Press(kRight);
    EXPECT_EQ(gs.rules.handicap, 1);
    // Two steps left from 1: the first gives 0, the second wraps round to 5.
    Press(kLeft, 2);
    EXPECT_EQ(gs.rules.handicap, 5);
    // The pointers are in the order of the rows on the screen, 3 to 7, because the loop moves down
    // one row for each flag.
    uint8_t* flags[5] = {&gs.rules.freePick, &gs.rules.allowDuplicates, &gs.rules.memberSelectTimer,
                         &gs.rules.altMember0Params, &gs.rules.shuffleSeats};
    for (int k = 0; k < 5; ++k) {
        Press(kDown);
        const uint8_t before = *flags[k];
        // Left on a flag row flips it whatever it was: the expected value comes from the value
        // before the press, so the test does not depend on the defaults.
        Press(kLeft);
        EXPECT_EQ(*flags[k], before ? 0 : 1) << "row " << 3 + k;
    }
    // Two values are moved away from the defaults first: the player count must be put back, while
    // the variant in the fourth entry must survive, as checked below.
    gs.humanPlayers = 3;
    gs.rules.roundVariant[3][0] = 2;
    ToRow(NetLobbyHost::kDefaultsRow);
    Press(kButton1);
    EXPECT_EQ(gs.humanPlayers, 1);
    EXPECT_EQ(gs.cpuPlayers, 3);
    // The copy takes along the fields that SetNetworkDefaults leaves alone, so the comparison
    // turns only on the fields it sets: applying the defaults a second time must change nothing.
    RuleBlock want = gs.rules;
    uint16_t h = 0, c = 0;
    NetLobbyHost::SetNetworkDefaults(want, h, c);
    EXPECT_EQ(gs.rules, want);
    EXPECT_EQ(gs.rules.freePick, 1);
    EXPECT_EQ(gs.rules.eventOrder, (std::array<uint16_t, 4>{6, 7, 8, 0}));
    EXPECT_EQ(gs.rules.rounds, (std::array<uint16_t, 4>{2, 2, 4, 0}));
    EXPECT_EQ(gs.rules.timeLimit, (std::array<uint16_t, 4>{60, 90, 300, 0}));
    EXPECT_EQ(gs.rules.roundVariant[2], (std::array<uint16_t, 9>{1, 2, 0, 0, 1, 2, 0, 0, 1}));
    EXPECT_EQ(gs.rules.roundVariant[3][0], 2);
    EXPECT_EQ(gs.rules.handicap + gs.rules.allowDuplicates + gs.rules.shuffleSeats, 0);
}

TEST_F(HostLobby, TheEventEditorIsTheSetUpScreensAndItsStateIsMirrored)
{
    ToRow(NetLobbyHost::kEditRow);
    Press(kButton1);
    EXPECT_TRUE(lobby->editorOpen());
    Press(kDown, 2);  // rounds
    Press(kRight);
    // SetUp loaded the same defaults, so one press to the right must show as exactly one round
    // more in the first entry.
    EXPECT_EQ(gs.rules.rounds[0], RuleBlock::Defaults().rounds[0] + 1);
    net::LobbyState m = lobby->Mirror();
    EXPECT_EQ(m.editorOpen, 1);
    EXPECT_EQ(m.editorRow, 2);
    Press(kButton2);
    EXPECT_FALSE(lobby->editorOpen());
    m = lobby->Mirror();
    // The row was 2 a moment ago. Once the editor is closed the mirror reports 0 for all three
    // fields, not the last position.
    EXPECT_EQ(m.editorOpen + m.editorRow + m.editorEvent, 0);
}

// With nobody else present the host's own mark is enough for allReady, and the question opens at
// once with Yes chosen. A second press of button 1 confirms it.
TEST_F(HostLobby, AloneTheHostStartsWithOnePlayerAndWaitsForNoOne)
{
    ToRow(NetLobbyHost::kReadyRow);
    EXPECT_FALSE(lobby->allReady());
    Press(kButton1);
    EXPECT_TRUE(lobby->hostReady());
    EXPECT_TRUE(lobby->allReady());
    EXPECT_GE(lobby->questionAnim(), 0);
    EXPECT_TRUE(lobby->startYes());
    // Esc while ready: nothing.
    Frame(0, true);
    Frame(0, false);
    EXPECT_EQ(lobby->fadeOut(), 0);
    // Read before the confirming press: the start must seed the generator with this value, which
    // the end of the test checks.
    const uint16_t seed = gs.progress.prevSeed;
    int r = Press(kButton1);
    // The press may already have brought the result, in which case no further frame is run.
    for (int i = 0; i < 30 && r == 0; ++i) r = Frame(0);
    EXPECT_EQ(r, NetLobbyFlow::kHostTeamSelect);
    EXPECT_EQ(gs.humanPlayers, 1);
    EXPECT_EQ(gs.cpuPlayers, 3);
    // The state is saved before the generator is seeded again. The two are equal only if the start
    // used this seed and nothing has drawn a number since.
    const uint32_t after = GameRandom::State();
    GameRandom::Seed(seed);
    EXPECT_EQ(GameRandom::State(), after);
}

TEST_F(HostLobby, NoInTheQuestionWithdrawsOnlyTheHostsMark)
{
    ToRow(NetLobbyHost::kReadyRow);
    Press(kButton1);
    // Right moves the choice from Yes to No, so the next button 1 takes the host's mark away and
    // does not start the fade.
    Press(kRight);
    EXPECT_FALSE(lobby->startYes());
    Press(kButton1);
    EXPECT_FALSE(lobby->hostReady());
    EXPECT_EQ(lobby->slots()[0].ready, 0);
    EXPECT_EQ(lobby->fadeOut(), 0);
    // Button 2 withdraws and announces a cancel.
    Press(kButton1);
    // A single frame, not Press, so the mirror is read straight after the pass that saw button 2,
    // with no release frame between.
    Frame(kButton2);
    EXPECT_EQ(lobby->Mirror().slotSound[0], 255);
    EXPECT_FALSE(lobby->hostReady());
}

// Walks through the whole handshake: login, seat in the mirrored state, both ready marks, the
// host's confirmation, the repeated start and at last the acknowledgement that lets the host go
// on.
TEST_F(HostLobby, AMemberJoinsMarksReadyAndTheStartWaitsForItsAcknowledgement)
{
    LobbyPeer m(port);
    Join(m);
    // The host itself is 0, so the first member to log in gets id 1 and appears in slot 1 of the
    // state.
    EXPECT_EQ(*m.loginOk, 1);
    Frame(0);
    m.Pump();
    ASSERT_TRUE(m.lastState.has_value());
    EXPECT_EQ(m.lastState->slotPresent, (std::array<uint8_t, 4>{1, 1, 0, 0}));
    EXPECT_EQ(m.lastState->slotName[1], NetPacketMaker::MakeName(u"Peer", 24));
    EXPECT_EQ(m.lastState->slotIcon[1], 7);
    EXPECT_EQ(lobby->presentCount(), 2);

    ToRow(NetLobbyHost::kReadyRow);
    Press(kButton1);
    EXPECT_FALSE(lobby->allReady());  // the member is not ready
    // The first argument is the ready mark. The host is marked already, so this one status
    // completes allReady.
    m.Status(1, 1);
    Frame(0);
    EXPECT_TRUE(lobby->allReady());
    m.Status(0, 255);  // ready and then not: the question goes
    Frame(0);
    EXPECT_FALSE(lobby->allReady());
    m.Status(1, 1);
    Frame(0);
    ASSERT_TRUE(lobby->allReady());
    Press(kButton1);
    // The start goes out every frame and the host stays until it is acknowledged.
    int r = 0;
    for (int i = 0; i < 40; ++i) {
        r = Frame(0);
        // The status keeps the member from counting as silent during the wait. It also shows that
        // an ordinary message from the member does not stand in for the acknowledgement.
        m.Status(1, 0);
        ASSERT_EQ(r, 0);
    }
    m.Pump();
    // Forty frames were run after the confirmation. Asking for 30 starts leaves room for a few
    // that are late or lost.
    EXPECT_GE(m.received[PACKET_STYLE_LOBBY_START], 30);
    ASSERT_TRUE(m.lastStart.has_value());
    // The number of players is in the low byte, so the rest is masked off before comparing.
    EXPECT_EQ(m.lastStart->players & 0xFF, 2u);
    EXPECT_EQ(m.lastStart->inputDelay, gs.progress.inputDelay);
    EXPECT_EQ(m.lastStart->seed, gs.progress.prevSeed);
    EXPECT_EQ(m.lastStart->seatOrder, (std::array<int32_t, 4>{0, 1, 2, 3}));
    m.Kind(PACKET_STYLE_START_ACK);
    for (int i = 0; i < 10 && r == 0; ++i) r = Frame(0);
    EXPECT_EQ(r, NetLobbyFlow::kHostTeamSelect);
    EXPECT_EQ(gs.humanPlayers, 2);
    EXPECT_EQ(NetSession::GetInstance()->names[1], NetPacketMaker::MakeName(u"Peer", 24));
}

// Ids are not closed up when a member leaves: with 0 and 2 present, the second seat must go to id
// 2, not to the empty id 1.
TEST_F(HostLobby, SeatsGoToThePlayersPresentWhenIdsHaveAHole)
{
    LobbyPeer a(port), b(port);
    Join(a);
    Join(b);
    EXPECT_EQ(*b.loginOk, 2);
    // From a member this message frees its own seat only; the lobby itself stays open.
    a.Kind(PACKET_STYLE_DISBAND);  // member 1 leaves: member 2 stays
    Frame(0);
    EXPECT_EQ(lobby->presentCount(), 2);
    ToRow(NetLobbyHost::kReadyRow);
    Press(kButton1);
    b.Status(1, 0);
    Frame(0);
    Press(kButton1);
    // Sent after the confirming press, when the start is already under way. Frames then stops at
    // the scene's result.
    b.Kind(PACKET_STYLE_START_ACK);
    int r = Frames(30);
    EXPECT_EQ(r, NetLobbyFlow::kHostTeamSelect);
    EXPECT_EQ(gs.humanPlayers, 2);
    EXPECT_EQ(gs.seatOrder[0], 0);
    EXPECT_EQ(gs.seatOrder[1], 2);
}

TEST_F(HostLobby, ASilentMemberStopsBeingSentToAndLeavesWithItsMark)
{
    LobbyPeer m(port);
    Join(m);
    m.Status(1, 0);
    Frame(0);
    EXPECT_EQ(lobby->slots()[1].ready, 1);
    // States already on their way are read and their counts dropped, so that the count below
    // covers only the time of silence.
    m.Pump();
    m.received.clear();
    // Silent now: a few more states, then nothing, and after the limit the seat is free.
    for (uint32_t i = 0; i < NetLobbyFlow::kSilenceLimit && lobby->presentCount() == 2; ++i) Frame(0);
    m.Pump();
    // Two limits are at work: after kQuietLimit the host stops sending to the silent member, and
    // only after the longer kSilenceLimit does it give up the seat.
    EXPECT_LE(m.received[PACKET_STYLE_LOBBY_STATE], static_cast<int>(NetLobbyFlow::kQuietLimit));
    EXPECT_EQ(lobby->presentCount(), 1);
    EXPECT_EQ(lobby->slots()[1].ready, 0);
    // An anim of -1 means that the slot's card is not shown.
    EXPECT_EQ(lobby->slots()[1].anim, -1);
    EXPECT_TRUE(NetSession::GetInstance()->endpoint()->members.empty());
    // Alone again, the host may start.
    ToRow(NetLobbyHost::kReadyRow);
    Press(kButton1);
    EXPECT_TRUE(lobby->allReady());
}

// A peer that logs in once and is never heard again gets a bounded answer, however long the lobby
// stays open. Nothing is read from its socket until the 700 frames are over, so the counts cover
// them all.
TEST_F(HostLobby, AForgedLoginEarnsAFewSmallRepliesNotAStream)
{
    LobbyPeer m(port);
    m.Login(PACKET_STYLE_LOGIN);
    for (int i = 0; i < 700; ++i) Frame(0);
    m.Pump();
    // One reply to the login and the lobby states of the first passes only.
    EXPECT_EQ(m.received[PACKET_STYLE_LOGIN_OK], 1);
    EXPECT_LE(m.received[PACKET_STYLE_LOBBY_STATE], static_cast<int>(NetLobbyFlow::kQuietLimit));
    // The bound is on bytes as well as on messages: 40 * 340 = 13,600 bytes for everything sent
    // over 700 frames.
    EXPECT_LT(m.bytes, 40u * 340u);
    // Likewise a spectator's.
    LobbyPeer w(port);
    w.Login(PACKET_STYLE_LOGIN_WATCH);
    for (int i = 0; i < 700; ++i) Frame(0);
    w.Pump();
    EXPECT_LE(w.received[PACKET_STYLE_LOBBY_STATE], static_cast<int>(NetLobbyFlow::kQuietLimit));
    // The endpoint has dropped the spectator too, so nothing more will be sent to it.
    EXPECT_TRUE(NetSession::GetInstance()->endpoint()->spectators.empty());
}

TEST_F(HostLobby, ASpectatorThatKeepsLoggingInIsKeptAndAsksForTheSetUp)
{
    LobbyPeer w(port);
    for (int i = 0; i < 700; ++i) {
        // The repeated login is the spectator's sign of life: 70 of them over the 700 frames.
        if (i % 10 == 0) w.Login(PACKET_STYLE_LOGIN_WATCH);
        Frame(0);
        // Read on every frame, since several hundred states left waiting could overflow the
        // socket's receive buffer and be lost to the count.
        w.Pump();
    }
    w.Pump();
    ASSERT_TRUE(w.loginOk.has_value());
    // Spectators are all given id 0 because they hold no seat; members count from 1.
    EXPECT_EQ(*w.loginOk, 0);
    EXPECT_GT(w.received[PACKET_STYLE_LOBBY_STATE], 600);
    // Seventy logins from the same address must make one entry, not seventy.
    EXPECT_EQ(NetSession::GetInstance()->endpoint()->spectators.size(), 1u);
    EXPECT_EQ(lobby->presentCount(), 1);  // spectators take no seat
    w.Kind(PACKET_STYLE_SETUP_REQUEST);
    Frame(0);
    w.Pump();
    EXPECT_EQ(w.received[PACKET_STYLE_SETUP], 1);
}

// The two late logins arrive while the host is fading out. The would-be member is told that the
// lobby is closed, the spectator gets no answer, and the member already inside is told of the
// closing.
TEST_F(HostLobby, EscClosesTheLobbyAndLaterLoginsAreTurnedAway)
{
    LobbyPeer m(port);
    Join(m);
    Frame(0, true);
    LobbyPeer late(port), lateWatch(port);
    late.Login(PACKET_STYLE_LOGIN);
    lateWatch.Login(PACKET_STYLE_LOGIN_WATCH);
    int r = 0;
    for (int i = 0; i < 30 && r == 0; ++i) r = Frame(0);
    EXPECT_EQ(r, NetLobbyFlow::kNetMenu);
    // The endpoint is gone by the time the result is returned, so the lobby has closed the session
    // itself.
    EXPECT_EQ(NetSession::GetInstance()->endpoint(), nullptr);
    m.Pump();
    late.Pump();
    lateWatch.Pump();
    EXPECT_GT(m.received[PACKET_STYLE_DISBAND], 0);
    EXPECT_EQ(late.received[PACKET_STYLE_LOGIN_CLOSED], 1);
    EXPECT_EQ(lateWatch.received.size(), 0u);
}

// Kinds a stranger sends to the host: none may touch a seat or earn a reply.
class HostStranger : public HostLobby, public ::testing::WithParamInterface<uint8_t> {};

// The seated, ready member is there so that there is something to disturb: a message taken for the
// member's would clear its mark, free its seat or count as its acknowledgement.
TEST_P(HostStranger, ChangesNothing)
{
    LobbyPeer m(port);
    Join(m);
    m.Status(1, 0);
    Frame(0);
    LobbyPeer stranger(port);
    // The snapshot is taken before the stranger sends, and compared after the one frame that reads
    // its message.
    const net::LobbyState before = lobby->Mirror();
    const RuleBlock rules = gs.rules;
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    stranger.Payload(buf, AnyMessage(GetParam(), buf));
    Frame(0);
    stranger.Pump();
    EXPECT_EQ(stranger.received.size(), 0u);
    net::LobbyState after = lobby->Mirror();
    // The sound field is left out of the comparison by copying the old one over, because it tells
    // of passing events and not of the lobby's lasting state.
    after.slotSound = before.slotSound;
    EXPECT_EQ(after, before);
    EXPECT_EQ(gs.rules, rules);
    EXPECT_EQ(lobby->presentCount(), 2);
    // Checked apart from the mirror: a stranger's PACKET_STYLE_START_ACK must not count as that of
    // the member in seat 1.
    EXPECT_EQ(lobby->slots()[1].ack, 0);
}

// The two login kinds are not in the list, since a login from an unknown address is meant to be
// answered. The kind's number makes each test name unique, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Kinds, HostStranger,
                         ::testing::Values(PACKET_STYLE_INPUT, PACKET_STYLE_INPUT_ALL, PACKET_STYLE_WATCH_SYNC,
                                           PACKET_STYLE_LOGIN_OK, PACKET_STYLE_LOGIN_CLOSED, PACKET_STYLE_DISBAND,
                                           PACKET_STYLE_START_ACK, PACKET_STYLE_SCENE_READY, PACKET_STYLE_SCENE_START,
                                           PACKET_STYLE_LOBBY_START, PACKET_STYLE_LOBBY_STATE,
                                           PACKET_STYLE_MEMBER_STATUS, PACKET_STYLE_SETUP,
                                           PACKET_STYLE_SETUP_REQUEST, PACKET_STYLE_SCENE_MISMATCH),
                         [](const auto& info) { return "Kind" + std::to_string(info.param); });

// A member's or spectator's lobby on this process's session, with a host of the test's own.
class GuestLobby : public ::testing::Test {
protected:
    // Not SetUp, because each test chooses the role. It must be called first: it builds the lobby,
    // learns the guest's address and makes the test's host accept it.
    void Open(bool spectator)
    {
        NetSession* s = NetSession::GetInstance();
        s->Close();
        ASSERT_TRUE(s->Attach(std::make_unique<WinSockUDP>()));
        ASSERT_EQ(s->Start(), 0);
        s->endpoint()->AddHost(host.loopback(), {}, 0);
        // The id a real login would have brought: 1 for the first member, 0 for a spectator.
        s->memberId = spectator ? 0 : 1;
        gs.netMode = NetModeRecord::Defaults();
        gs.rules = RuleBlock::Defaults();
        if (spectator)
            lobby = std::make_unique<NetLobbyWatch>(gs);
        else
            lobby = std::make_unique<NetLobbyMember>(gs);
        lobby->Load();
        // Where the guest sends from, once it has sent (a spectator only logs in again now and then).
        int i = 0;
        for (; i < 30 && s->endpoint()->sock()->LocalAddress().port == 0; ++i) Frame(0);
        self = NetAddress::Loopback(s->endpoint()->sock()->LocalAddress().port);
        ASSERT_NE(self.port, 0);
        // Only possible now that the guest's port is known, since the host is told whom to admit
        // by address.
        host.Admit(self, spectator ? 0 : 1, spectator);
        // Goes on with the same counter, so the opening takes 30 frames in all: if the port was
        // known after 3, 27 more follow.
        for (; i < 30; ++i) Frame(0);
    }
    void TearDown() override { NetSession::GetInstance()->Close(); }
    // The state goes out after the wait and just before the pass, so it may be read only by the
    // next pass. With hostTalks off, the guest hears only what the test sends by hand.
    int Frame(uint16_t bits, bool esc = false)
    {
        Breathe();
        LobbyInput in;
        in.bits = bits;
        in.esc = esc;
        // The host keeps talking, as a host does, unless the test has silenced it.
        if (hostTalks) SendState();
        return lobby->Pass(true, in);
    }
    // Sends the state member as it stands at that moment: a test changes its fields and then runs
    // frames to bring the change across.
    void SendState()
    {
        uint8_t buf[NetPacketMaker::kBufferSize] = {};
        host.SendTo(self, buf, NetPacketMaker::MakeLobbyState(buf, state));
    }
    // Sent from the host's own socket, so to the guest it comes from the right address, unlike
    // what a stranger sends.
    void FromHost(uint8_t kind)
    {
        uint8_t buf[NetPacketMaker::kBufferSize] = {};
        host.SendTo(self, buf, AnyMessage(kind, buf));
    }

    LobbyPeer host;
    GameSetting gs;
    std::unique_ptr<NetLobbyFlow> lobby;
    NetAddress self;
    net::LobbyState state;
    bool hostTalks = true;
};

// Changes are followed by two frames because the guest takes a state only after it has come twice
// running.
TEST_F(GuestLobby, AMemberMirrorsTheHostsRulesAndSeats)
{
    Open(false);
    state.rules.handicap = 3;
    state.rules.rounds[0] = 5;
    state.slotPresent = {1, 1, 0, 0};
    state.slotName[0] = NetPacketMaker::MakeName(u"Host", 24);
    state.slotName[1] = NetPacketMaker::MakeName(u"Me", 24);
    state.slotIcon[1] = 9;
    state.slotReady = {1, 0, 0, 0};
    state.cursorRow = 13;
    state.cursorTargetY = 412;
    Frame(0);
    Frame(0);
    EXPECT_EQ(gs.rules.handicap, 3);
    EXPECT_EQ(gs.rules.rounds[0], 5);
    EXPECT_EQ(lobby->slots()[1].present, 1);
    EXPECT_EQ(lobby->slots()[1].icon, 9);
    EXPECT_EQ(lobby->slots()[1].name, state.slotName[1]);
    EXPECT_GE(lobby->slots()[1].anim, 0);
    EXPECT_EQ(lobby->cursorRow(), 13);
    EXPECT_EQ(lobby->cursorTargetY(), 412);
    state.slotPresent = {1, 0, 0, 0};
    Frame(0);
    Frame(0);  // taken once it came twice
    EXPECT_EQ(lobby->slots()[1].anim, -1);
}

// Shown or hidden is told by anim, and being present is separate: with the cursor on row 0 or 8
// the host's card has anim -1, on row 13 it is 0 or more.
TEST_F(GuestLobby, TheHostsOwnCardShowsAsOnTheHostOnlyWhileItsCursorIsOnTheReadyRow)
{
    Open(false);
    state.slotPresent = {1, 1, 0, 0};
    state.slotName[0] = NetPacketMaker::MakeName(u"Host", 24);
    state.slotName[1] = NetPacketMaker::MakeName(u"Me", 24);
    state.cursorRow = 0;
    Frame(0);
    Frame(0);
    EXPECT_EQ(lobby->slots()[0].anim, -1) << "the host's screen hides it on every other row";
    EXPECT_GE(lobby->slots()[1].anim, 0);
    state.cursorRow = 13;
    Frame(0);
    Frame(0);
    EXPECT_GE(lobby->slots()[0].anim, 0);
    EXPECT_EQ(lobby->slots()[0].present, 1);
    state.cursorRow = 8;
    Frame(0);
    Frame(0);  // taken once it came twice
    EXPECT_EQ(lobby->slots()[0].anim, -1);
    EXPECT_EQ(lobby->slots()[0].present, 1) << "hidden, still present";
}

// The stranger on the path can send from the host's address; the host says everything again every
// frame, so a start, a state or a closing it said once, between the host's own frames, is not taken.
TEST_F(GuestLobby, WhatTheHostSaidOnceBetweenItsFramesIsNotTaken)
{
    Open(false);
    state.rules.handicap = 2;
    Frame(0);
    Frame(0);
    ASSERT_EQ(gs.rules.handicap, 2);
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    // Equal to the true state but for the handicap, so a 4 in the rules could only have come from
    // this copy.
    net::LobbyState forged = state;
    forged.rules.handicap = 4;
    net::LobbyStart start;
    start.inputDelay = 3;
    start.players = 2;
    int r = 0;
    for (int i = 0; i < 30 && r == 0; ++i) {
        // The three kinds take turns, and Frame sends the true state after each one. Each kind
        // goes out ten times in 30 frames but never twice running, so none may be taken.
        if (i % 3 == 0) host.SendTo(self, buf, NetPacketMaker::MakeLobbyState(buf, forged));
        if (i % 3 == 1) host.SendTo(self, buf, NetPacketMaker::MakeLobbyStart(buf, start));
        if (i % 3 == 2) FromHost(PACKET_STYLE_DISBAND);
        r = Frame(0);
    }
    EXPECT_EQ(r, 0) << "neither started nor closed";
    EXPECT_EQ(gs.rules.handicap, 2);
    EXPECT_NE(gs.progress.inputDelay, 3u);
}

TEST_F(GuestLobby, AMemberSendsItsReadyMarkAndEveryStartIsAcknowledged)
{
    Open(false);
    host.Pump();
    Frame(kButton1);
    Frame(0);
    host.Pump();
    // The member's status says ready.
    EXPECT_GT(host.received[PACKET_STYLE_MEMBER_STATUS], 0);
    EXPECT_TRUE(static_cast<NetLobbyMember&>(*lobby).ownReady());
    net::LobbyStart start;
    start.inputDelay = 4;
    start.seed = 4321;
    start.players = 2;
    start.seatOrder = {1, 0, 2, 3};
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    int r = 0;
    // During its fade the host sends the start on every frame in place of its state.
    hostTalks = false;
    // Acting on a start needs it twice in a row, but acknowledging it does not: all three, the
    // first included, must be answered.
    for (int i = 0; i < 3; ++i) {
        host.SendTo(self, buf, NetPacketMaker::MakeLobbyStart(buf, start));
        r = Frame(0);
    }
    host.Pump();
    EXPECT_EQ(host.received[PACKET_STYLE_START_ACK], 3);
    // Saved before the remaining frames and before the generator is seeded again below. It must
    // equal the state that the seed 4321 of the start gives.
    const uint32_t seeded = GameRandom::State();
    for (int i = 0; i < 20 && r == 0; ++i) r = Frame(0);
    EXPECT_EQ(r, NetLobbyFlow::kMemberTeamSelect);
    EXPECT_EQ(gs.humanPlayers, 2);
    // The seats left over go to the computer: 4 - 2 = 2.
    EXPECT_EQ(gs.cpuPlayers, 2);
    EXPECT_EQ(gs.seatOrder, (std::array<uint16_t, 4>{1, 0, 2, 3}));
    EXPECT_EQ(gs.progress.inputDelay, 4u);
    GameRandom::Seed(4321);
    EXPECT_EQ(GameRandom::State(), seeded);
}

TEST_F(GuestLobby, TheHostsClosingSendsTheMemberBackWithTheSessionClosed)
{
    Open(false);
    // The host's closing, on the frames of its fade (no state between them).
    hostTalks = false;
    // Two closings with no state between them are what the guest needs to believe them; the loop
    // below then lets the fade run out.
    FromHost(PACKET_STYLE_DISBAND);
    FromHost(PACKET_STYLE_DISBAND);
    int r = 0;
    for (int i = 0; i < 20 && r == 0; ++i) r = Frame(0);
    EXPECT_EQ(r, NetLobbyFlow::kNetMenu);
    EXPECT_EQ(static_cast<NetLobbyMember&>(*lobby).leaveReason(), NetLobbyMember::kHostClosed);
    EXPECT_EQ(NetSession::GetInstance()->endpoint(), nullptr);
}

TEST_F(GuestLobby, TheHostsSilenceSendsTheMemberBack)
{
    Open(false);
    hostTalks = false;
    int r = 0, frames = 0;
    // The count includes the frame that returns the result. The limit of 700 ends the test if the
    // silence is never noticed.
    for (; frames < 700 && r == 0; ++frames) r = Frame(0);
    EXPECT_EQ(r, NetLobbyFlow::kNetMenu);
    // Every pass and every frame count: the limit in passes is reached in half as many frames.
    EXPECT_GE(frames, static_cast<int>(NetLobbyFlow::kSilenceLimit / 2) - 2);
    EXPECT_LE(frames, static_cast<int>(NetLobbyFlow::kSilenceLimit / 2) + 2);
    EXPECT_EQ(static_cast<NetLobbyMember&>(*lobby).leaveReason(), NetLobbyMember::kHostSilent);
}

TEST_F(GuestLobby, AMemberLeavesWithEscOnlyWhileTheHostIsNotReady)
{
    Open(false);
    state.slotReady = {1, 0, 0, 0};
    // The state with the host's mark goes out here and once more at the start of the Esc frame, so
    // it has come twice before that pass.
    Frame(0);
    Frame(0, true);
    Frame(0);
    EXPECT_EQ(lobby->fadeOut(), 0);
    // With the mark gone the same key must now work, which shows that the host's mark alone held
    // the member back.
    state.slotReady = {0, 0, 0, 0};
    Frame(0);
    Frame(0, true);
    int r = 0;
    for (int i = 0; i < 20 && r == 0; ++i) r = Frame(0);
    EXPECT_EQ(r, NetLobbyFlow::kNetMenu);
    host.Pump();
    // A member that leaves says so, so the host can free its seat without waiting for the silence
    // limit.
    EXPECT_GT(host.received[PACKET_STYLE_DISBAND], 0);
    EXPECT_EQ(NetSession::GetInstance()->endpoint(), nullptr);
}

TEST_F(GuestLobby, ASpectatorGoesToTheJunctionOnTheStartWithoutAnswering)
{
    Open(true);
    host.Pump();
    // Kept to show that the start changes the player count only for those who play, not for a
    // spectator.
    const uint16_t humans = gs.humanPlayers;
    // The host's start, twice in a row as it sends it every frame until it fades out.
    FromHost(PACKET_STYLE_LOBBY_START);
    FromHost(PACKET_STYLE_LOBBY_START);
    int r = 0;
    for (int i = 0; i < 20 && r == 0; ++i) r = Frame(0);
    EXPECT_EQ(r, NetLobbyFlow::kJunction);
    host.Pump();
    EXPECT_EQ(host.received[PACKET_STYLE_START_ACK], 0);
    EXPECT_EQ(host.received[PACKET_STYLE_MEMBER_STATUS], 0);
    EXPECT_GT(host.received[PACKET_STYLE_LOGIN_WATCH], 0);  // its keep-alive
    EXPECT_EQ(gs.humanPlayers, humans);
}

TEST_F(GuestLobby, ASpectatorLeavesWithEscAtAnyTime)
{
    Open(true);
    Frame(0, true);
    int r = 0;
    for (int i = 0; i < 20 && r == 0; ++i) r = Frame(0);
    EXPECT_EQ(r, NetLobbyFlow::kNetMenu);
    host.Pump();
    // A spectator holds no seat, so it goes without a word; the host drops it once its logins
    // stop.
    EXPECT_EQ(host.received[PACKET_STYLE_DISBAND], 0);
}

// Kinds a stranger sends to a member or a spectator: none may change its lobby.
struct GuestCase {
    bool spectator;
    uint8_t kind;
};
class GuestStranger : public GuestLobby, public ::testing::WithParamInterface<GuestCase> {};

// The true host goes on sending throughout, so the guest has no reason of its own to leave:
// whatever changes must come from the stranger's messages.
TEST_P(GuestStranger, ChangesNothing)
{
    Open(GetParam().spectator);
    Frame(0);
    LobbyPeer stranger;
    const RuleBlock rules = gs.rules;
    const auto seats = gs.seatOrder;
    const uint16_t humans = gs.humanPlayers;
    const uint32_t rand = GameRandom::State();
    // A copy, not a reference, or the comparison at the end would set the slots against
    // themselves.
    const auto slots = lobby->slots();
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    int r = 0;
    for (int i = 0; i < 5 && r == 0; ++i) {
        stranger.SendTo(self, buf, AnyMessage(GetParam().kind, buf));
        r = Frame(0);
    }
    // A closing or a start shows as a result only after the fade, so further frames are run to
    // bring a wrongly taken one to light.
    for (int i = 0; i < 15 && r == 0; ++i) r = Frame(0);
    stranger.Pump();
    EXPECT_EQ(r, 0);
    EXPECT_EQ(lobby->fadeOut(), 0);
    EXPECT_EQ(stranger.received.size(), 0u);
    EXPECT_EQ(gs.rules, rules);
    EXPECT_EQ(gs.seatOrder, seats);
    EXPECT_EQ(gs.humanPlayers, humans);
    EXPECT_EQ(GameRandom::State(), rand);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lobby->slots()[i].present, slots[i].present);
        EXPECT_EQ(lobby->slots()[i].name, slots[i].name);
    }
    ASSERT_NE(NetSession::GetInstance()->endpoint(), nullptr);
}

// Two roles by nine kinds make 18 cases. These are kinds that mean something when a host sends
// them.
std::vector<GuestCase> GuestCases()
{
    std::vector<GuestCase> v;
    for (bool s : {false, true})
        for (uint8_t k : {PACKET_STYLE_INPUT_ALL, PACKET_STYLE_LOGIN_OK, PACKET_STYLE_LOGIN_CLOSED, PACKET_STYLE_DISBAND,
                          PACKET_STYLE_SCENE_START, PACKET_STYLE_LOBBY_START, PACKET_STYLE_LOBBY_STATE,
                          PACKET_STYLE_SETUP, PACKET_STYLE_SCENE_MISMATCH})
            v.push_back({s, k});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Kinds, GuestStranger, ::testing::ValuesIn(GuestCases()), [](const auto& info) {
    // The role is part of the name, because the same kind occurs once for each role and gtest
    // needs names that differ.
    return std::string(info.param.spectator ? "Spectator" : "Member") + "Kind" + std::to_string(info.param.kind);
});

}  // namespace

// The remote player's and the spectator's lobby scenes (17 and 53) hand the network menu the
// reason their lobby left for it: here the host closes the lobby.
TEST(GuestLobbyScene, TheReasonForLeavingReachesTheNetworkMenu)
{
    ASSERT_TRUE(OffscreenDevice::Open());
    ErrorRecorder errors;
    net_rig::UseFakeClock(true);
    for (const bool spectator : {false, true}) {
        SCOPED_TRACE(spectator ? "spectator" : "member");
        LobbyPeer host;
        NetSession* s = NetSession::GetInstance();
        s->Close();
        ASSERT_TRUE(s->Attach(std::make_unique<WinSockUDP>()));
        ASSERT_EQ(s->Start(), 0);
        s->endpoint()->AddHost(host.loopback(), {}, 0);
        s->memberId = spectator ? 0 : 1;
        // The scenes are built without a settings argument, so the shared GameSetting is prepared
        // here in place of a local one.
        GameSetting* gs = GameSetting::GetInstance();
        gs->netMode = NetModeRecord::Defaults();
        gs->rules = RuleBlock::Defaults();
        // Empties the notice, so that a reason left by the round before cannot pass for this
        // scene's.
        NetMenuNotice::Take();
        std::unique_ptr<PartControlClass> scene;
        if (spectator)
            scene = std::make_unique<NetLobbyClientWatch>();
        else
            scene = std::make_unique<NetLobbyClient>();
        int r = 0;
        bool closed = false;
        for (int pass = 0; pass < 600 && r == 0; ++pass) {
            r = scene->Run();
            // Fetched anew on each pass: the scene closes the session when it leaves, and the
            // endpoint is then null.
            WinSockUDP* ep = s->endpoint();
            const uint16_t from = ep && ep->sock() ? ep->sock()->LocalAddress().port : 0;
            // The closing can be sent only once the guest's port is known. The 40 passes give the
            // scene time to open first, and the closed flag keeps the closing from being sent
            // again.
            if (!closed && pass >= 40 && from != 0) {
                // The host's closing, on two frames as it says it on every frame of its fade.
                uint8_t buf[NetPacketMaker::kBufferSize] = {};
                for (int i = 0; i < 2; ++i) host.SendTo(NetAddress::Loopback(from), buf, AnyMessage(PACKET_STYLE_DISBAND, buf));
                closed = true;
            }
        }
        EXPECT_TRUE(closed) << "the guest never sent";
        EXPECT_EQ(r, NetLobbyFlow::kNetMenu);
        EXPECT_EQ(NetMenuNotice::Take(), NetLobbyMember::kHostClosed);
        // The scene is destroyed before the session is closed and the next role attaches its own
        // endpoint.
        scene.reset();
        s->Close();
    }
    net_rig::UseFakeClock(false);
}
