// The transport over real loopback sockets: splitting, refusing malformed datagrams, the sender
// check, logins, silence, failed sends and the session.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "net/NetPacketMaker.h"
#include "net/NetSendFaults.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "platform/UdpSocket.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Puts the big-endian total in front of a payload. The total counts its own four bytes, so a
// single kind byte gives 0, 0, 0, 5. Nothing is checked here, which lets the tests frame unknown
// kinds and wrong lengths.
Bytes Frame(const Bytes& payload)
{
    const uint32_t total = static_cast<uint32_t>(payload.size() + 4);
    Bytes b = {static_cast<uint8_t>(total >> 24), static_cast<uint8_t>(total >> 16),
               static_cast<uint8_t>(total >> 8), static_cast<uint8_t>(total)};
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

Bytes Concat(const Bytes& a, const Bytes& b)
{
    Bytes c = a;
    c.insert(c.end(), b.begin(), b.end());
    return c;
}

// Returns the login from its kind byte on, without the length in front. Callers that go through a
// raw socket must add Frame(); LoginFrom() leaves that to the NetPacket constructor.
Bytes LoginPayload(uint8_t kind, uint16_t version = net::kProtocolVersion, uint8_t icon = 7)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    int n = NetPacketMaker::MakeLogin(buf, NetPacketMaker::MakeName(u"Peer", 12), icon, kind, version);
    return Bytes(buf, buf + n);
}

// Declared ahead of its definition because the tests in between need it. The default arguments
// belong here and must not be repeated at the definition.
NetPacket LoginFrom(NetAddress from, uint8_t kind = PACKET_STYLE_LOGIN, uint16_t version = net::kProtocolVersion);

Bytes InputPayload(uint32_t newest)
{
    InputRecord recs[10];
    // Frames count down from newest, so 9 gives 9 to 0. A smaller start wraps around in unsigned
    // arithmetic: 5 reaches 0 and goes on at 0xFFFFFFFF.
    for (int i = 0; i < 10; ++i) recs[i] = InputRecord::FromWord(newest - static_cast<uint32_t>(i), 3);
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    int n = NetPacketMaker::MakeInput(buf, recs, 10);
    return Bytes(buf, buf + n);
}

// A raw sender on 127.0.0.1 that puts any bytes on the wire.
class RawPeer {
public:
    // Port 0 lets the system choose a free port, which address() then reports. Non-blocking mode
    // matters to the receive loops below: they rely on RecvFrom returning at once so that they can
    // watch their deadline. The checks are EXPECT because gtest's ASSERT macros can't be used in a
    // constructor.
    RawPeer()
    {
        EXPECT_TRUE(sock_.Create(65536, 65536));
        EXPECT_TRUE(sock_.Bind(NetAddress::Loopback(0)));
        EXPECT_TRUE(sock_.SetNonBlocking(true));
    }
    // Sends the bytes exactly as given, with no length added, so malformed datagrams reach the
    // receiver unchanged.
    void Send(const Bytes& b, NetAddress to) { EXPECT_EQ(sock_.SendTo(b.data(), b.size(), to), UdpSocket::SendResult::Sent); }
    NetAddress address() const { return sock_.LocalAddress(); }
    UdpSocket& sock() { return sock_; }

private:
    UdpSocket sock_;
};

// Reads until `want` datagrams were taken (or a second has gone).
int Pump(WinSockUDP& ep, int want)
{
    int taken = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (taken < want && std::chrono::steady_clock::now() < end) {
        // 1 means a datagram was read, even if it was then dropped as malformed or its messages
        // were refused; 0 means none is waiting. Any other result ends the loop and is returned in
        // place of the count.
        int r = ep.Recv();
        if (r == 1) ++taken;
        else if (r == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else return r;
    }
    // After the deadline this is less than want, so callers compare the result with the number
    // they sent.
    return taken;
}

// Gives each test its own open host and a raw peer that starts as a stranger: it is in neither
// table until the test adds it. Packets accepted by the host wait in its socket's queue until the
// test pops them.
class Transport : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_.port = 0;  // any free port
        ASSERT_TRUE(host_.Startup());
        ASSERT_TRUE(host_.Open(1));
        // The port was chosen by the system, so it has to be read back from the open socket;
        // host_.port can't be used as the target.
        hostAddr_ = NetAddress::Loopback(host_.sock()->LocalAddress().port);
    }
    WinSockUDPHost host_;
    NetAddress hostAddr_;
    RawPeer peer_;
    ErrorRecorder errors_;
};

TEST_F(Transport, ADatagramOfTwoMessagesGivesTwoPacketsInOrder)
{
    ASSERT_EQ(host_.AddMember(LoginFrom(peer_.address())), 0);
    // AddMember leaves an entry unjoined, and input and scene-ready messages are refused until
    // this is set.
    host_.FindMember(peer_.address())->joined = 1;
    peer_.Send(Concat(Frame(InputPayload(9)), Frame({PACKET_STYLE_SCENE_READY})), hostAddr_);
    // Pump counts datagrams, not messages, so two messages in one datagram still give 1.
    ASSERT_EQ(Pump(host_, 1), 1);
    auto a = host_.sock()->PopRecvPacket();
    auto b = host_.sock()->PopRecvPacket();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(host_.sock()->PopRecvPacket(), nullptr);
    EXPECT_EQ(NetPacketMaker::GetKind(*a), PACKET_STYLE_INPUT);
    EXPECT_EQ(NetPacketMaker::GetKind(*b), PACKET_STYLE_SCENE_READY);
    EXPECT_EQ(a->peer, peer_.address());
    EXPECT_EQ(b->peer, peer_.address());
    EXPECT_EQ(host_.Recv(), 0);
}

TEST_F(Transport, TheTrafficCountsEveryDatagramThatLeftOrArrivedWithItsBytes)
{
    // The counters belong to the class and are shared by all sockets in the process, so the test
    // compares differences and not totals.
    const WinSockUDPSocket::Traffic before = WinSockUDPSocket::traffic();
    // Two datagrams in, one of them malformed (read, then dropped): both are counted as read.
    const Bytes good = Concat(Frame(InputPayload(9)), Frame({PACKET_STYLE_SCENE_READY}));
    // Declares a total of 3, less than the four bytes of the length itself.
    const Bytes bad = {0, 0, 0, 3, 1, 2, 3};
    peer_.Send(good, hostAddr_);
    peer_.Send(bad, hostAddr_);
    ASSERT_EQ(Pump(host_, 2), 2);
    // Two messages out, one datagram each; a send fault's dropped datagram is not counted.
    const Bytes input = InputPayload(12);
    host_.SendTo(peer_.address(), input.data(), static_cast<int>(input.size()));
    host_.SendTo(peer_.address(), input.data(), 1);
    // Set after two messages were queued, yet it hits the third of the four kind 1 datagrams,
    // since all of them leave in the Send() below.
    ASSERT_TRUE(NetSendFaults::AddFromText("drop 1 3"));
    host_.SendTo(peer_.address(), input.data(), static_cast<int>(input.size()));
    host_.SendTo(peer_.address(), input.data(), static_cast<int>(input.size()));
    host_.Send();
    // Faults are process-wide and would carry over into the tests that follow.
    NetSendFaults::Clear();
    const WinSockUDPSocket::Traffic after = WinSockUDPSocket::traffic();
    EXPECT_EQ(after.receivedDatagrams - before.receivedDatagrams, 2u);
    EXPECT_EQ(after.receivedBytes - before.receivedBytes, good.size() + bad.size());
    EXPECT_EQ(after.sentDatagrams - before.sentDatagrams, 3u);
    // The input payload has 61 bytes, so the two full datagrams have 65 each and the one-byte
    // message has 5, together 135. The dropped third datagram adds nothing.
    EXPECT_EQ(after.sentBytes - before.sentBytes, 2 * (input.size() + NetPacket::kHeader) + 1 + NetPacket::kHeader);
}

TEST_F(Transport, MalformedDatagramsAreDroppedWholeAndChangeNothing)
{
    const Bytes good = Frame(LoginPayload(PACKET_STYLE_LOGIN));  // taken from anyone
    Bytes lengthZero = {0, 0, 0, 0, 1};
    Bytes lengthFour = {0, 0, 0, 4, 1};
    Bytes cut = Frame(InputPayload(5));
    cut[3] = 0x88;  // declares 5000 in a datagram of 65 bytes
    cut[2] = 0x13;
    // The declared 2049 equals the datagram's real size, so unlike the cut message this one is not
    // refused for missing bytes.
    Bytes over(2049, 0);
    over[2] = 0x08;
    over[3] = 0x01;  // declares 2049
    over[4] = PACKET_STYLE_SETUP;
    // 600 payload bytes are the kind and 599 bytes of data, and the frame length is correct. Only
    // the length required for the kind is broken.
    Bytes setupShort = Frame(Bytes(600, 0));
    setupShort[4] = PACKET_STYLE_SETUP;
    Bytes login = LoginPayload(PACKET_STYLE_LOGIN);
    // Index 25 of the payload is the icon: one kind byte and 24 name bytes come first.
    login[25] = 200;  // icon past the roster
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"three bytes", {0, 0, 0}},
        {"declared length 0", lengthZero},
        {"declared length 4", lengthFour},
        {"cut message", cut},
        {"declared 2049", over},
        {"a good message and three stray bytes", Concat(good, {1, 2, 3})},
        {"a good message and a cut one", Concat(good, cut)},
        {"unknown kind 8", Frame({8})},
        {"kind 0", Frame({0})},
        {"kind 19", Frame({19})},
        {"an empty kind with data", Frame({PACKET_STYLE_DISBAND, 0})},
        {"setup of 599 bytes", setupShort},
        {"login with icon 200", Frame(login)},
        {"empty datagram", {}},
    };
    for (const auto& [what, bytes] : cases) {
        // The count runs on through all cases, so each one checks for a rise of exactly one.
        const uint32_t before = host_.sock()->droppedDatagrams();
        if (bytes.empty()) {
            // An empty vector may have a null data pointer, so the zero-length datagram is sent
            // from the address of a real byte.
            uint8_t none = 0;
            peer_.sock().SendTo(&none, 0, hostAddr_);
        } else {
            peer_.Send(bytes, hostAddr_);
        }
        EXPECT_EQ(Pump(host_, 1), 1) << what;
        // With a good message in front of the bad part the queue must still be empty: one fault
        // discards the whole datagram.
        EXPECT_EQ(host_.sock()->recvQueueSize(), 0u) << what;
        EXPECT_EQ(host_.sock()->droppedDatagrams(), before + 1) << what;
        EXPECT_TRUE(host_.members.empty()) << what;
        // Nothing is carried over: the next good datagram arrives whole.
        peer_.Send(good, hostAddr_);
        ASSERT_EQ(Pump(host_, 1), 1) << what;
        auto p = host_.sock()->PopRecvPacket();
        ASSERT_TRUE(p) << what;
        // The packet keeps the four length bytes in front, so its data equals the complete frame
        // that was sent.
        EXPECT_EQ(p->data, good) << what;
    }
    EXPECT_TRUE(errors_.texts.empty()) << "no box for a stranger's bytes";
}

Bytes StatusPayload()
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    int n = NetPacketMaker::MakeMemberStatus(buf, {1, 1});
    return Bytes(buf, buf + n);
}

TEST_F(Transport, PlayerKindsAreTakenOnlyFromJoinedMembers)
{
    const std::vector<std::pair<const char*, Bytes>> kinds = {
        {"input", InputPayload(9)},        {"disband", {PACKET_STYLE_DISBAND}},
        {"start ack", {PACKET_STYLE_START_ACK}}, {"scene ready", {PACKET_STYLE_SCENE_READY}},
        {"member status", StatusPayload()},
    };
    // Sends one message and tells whether it reached the queue. The datagram is read either way,
    // so Pump gives 1 even for a refused message. The second pop checks that nothing else is left,
    // and the next call starts with an empty queue.
    auto arrives = [&](const Bytes& payload) {
        peer_.Send(Frame(payload), hostAddr_);
        EXPECT_EQ(Pump(host_, 1), 1);
        const bool got = host_.sock()->PopRecvPacket() != nullptr;
        EXPECT_EQ(host_.sock()->PopRecvPacket(), nullptr);
        return got;
    };
    for (const auto& [what, payload] : kinds) EXPECT_FALSE(arrives(payload)) << what << " from a stranger";
    // A message refused for its sender is counted per message, apart from the count of malformed
    // datagrams: five kinds give five here.
    EXPECT_EQ(host_.sock()->droppedMessages(), kinds.size());
    // A login is taken from anyone; an entry that is not yet joined is still no player.
    EXPECT_TRUE(arrives(LoginPayload(PACKET_STYLE_LOGIN)));
    // The login that arrived above only passed through the queue. The entry is made by this call,
    // and it starts unjoined.
    ASSERT_EQ(host_.AddMember(LoginFrom(peer_.address())), 0);
    for (const auto& [what, payload] : kinds) EXPECT_FALSE(arrives(payload)) << what << " before joining";
    host_.FindMember(peer_.address())->joined = 1;
    for (const auto& [what, payload] : kinds) EXPECT_TRUE(arrives(payload)) << what << " from a joined member";
    // A spectator is no player.
    RawPeer watcher;
    ASSERT_EQ(host_.AddSpectator(LoginFrom(watcher.address(), PACKET_STYLE_LOGIN_WATCH)), 0);
    // Even a joined spectator entry doesn't open the player kinds: they are looked up among the
    // members.
    host_.FindSpectator(watcher.address())->joined = 1;
    watcher.Send(Frame({PACKET_STYLE_SCENE_READY}), hostAddr_);
    EXPECT_EQ(Pump(host_, 1), 1);
    EXPECT_EQ(host_.sock()->PopRecvPacket(), nullptr);
}

TEST_F(Transport, RequestsAreTakenFromSpectatorsOnceAFrame)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    // The constructor arguments are evaluated before any byte is copied, so buf is already filled
    // when the range is read.
    const Bytes sync(buf, buf + NetPacketMaker::MakeWatchSync(buf, {40, 18}));
    const Bytes request = {PACKET_STYLE_SETUP_REQUEST};
    // Reads the given number of datagrams, then empties the queue and returns how many messages
    // got through. Draining it keeps one step's packets out of the next count.
    auto taken = [&](int datagrams) {
        int n = 0;
        EXPECT_EQ(Pump(host_, datagrams), datagrams);
        while (host_.sock()->PopRecvPacket()) ++n;
        return n;
    };
    peer_.Send(Frame(request), hostAddr_);
    peer_.Send(Frame(sync), hostAddr_);
    EXPECT_EQ(taken(2), 0) << "a stranger's requests";
    ASSERT_EQ(host_.AddMember(LoginFrom(peer_.address())), 0);
    host_.FindMember(peer_.address())->joined = 1;
    peer_.Send(Frame(request), hostAddr_);
    EXPECT_EQ(taken(1), 0) << "a member's";
    // The same address is now in both tables; it is the spectator entry that lets the requests
    // through.
    ASSERT_EQ(host_.AddSpectator(LoginFrom(peer_.address(), PACKET_STYLE_LOGIN_WATCH)), 0);
    // Starts a new frame and with it a new allowance of one request per kind and spectator.
    // Without another call the second request of a kind is dropped, as the steps below show.
    host_.BeginReceivePass();
    for (int i = 0; i < 5; ++i) peer_.Send(Frame(request), hostAddr_);
    for (int i = 0; i < 5; ++i) peer_.Send(Frame(sync), hostAddr_);
    // Ten datagrams are read but two messages remain: the first setup request and the first watch
    // sync.
    EXPECT_EQ(taken(10), 2) << "one of each kind in a frame";
    peer_.Send(Frame(request), hostAddr_);
    EXPECT_EQ(taken(1), 0) << "the same frame";
    host_.BeginReceivePass();
    peer_.Send(Frame(request), hostAddr_);
    EXPECT_EQ(taken(1), 1) << "the next frame";
}

TEST_F(Transport, ADatagramCarriesAtMostEightMessages)
{
    for (size_t count : {size_t{8}, size_t{9}, size_t{4096}}) {
        Bytes d;
        for (size_t i = 0; i < count; ++i) d = Concat(d, Frame({PACKET_STYLE_LOGIN_CLOSED}));
        const uint32_t before = host_.sock()->droppedDatagrams();
        peer_.Send(d, hostAddr_);
        EXPECT_EQ(Pump(host_, 1), 1) << count;
        // Nine messages are refused as a whole; the first eight are not kept. At five bytes each,
        // even the 4096 take 20480 bytes, which still fit into one datagram.
        EXPECT_EQ(host_.sock()->recvQueueSize(), count <= 8 ? count : 0u) << count;
        EXPECT_EQ(host_.sock()->droppedDatagrams(), before + (count <= 8 ? 0u : 1u)) << count;
        // Eight messages may still be waiting, and they would spoil the queue size expected for
        // the next count.
        host_.sock()->ClearRecvQueue();
    }
}

TEST(NetLogins, SilentSpectatorsLeaveAndGetNoMoreTraffic)
{
    WinSockUDPHost host;
    host.port = 0;
    ASSERT_TRUE(host.Open(1));
    const NetAddress s1{0x7F000001, 6001}, s2{0x7F000001, 6002};
    ASSERT_EQ(host.AddSpectator(LoginFrom(s1, PACKET_STYLE_LOGIN_WATCH)), 0);
    ASSERT_EQ(host.AddSpectator(LoginFrom(s2, PACKET_STYLE_LOGIN_WATCH)), 0);
    // Starts at 1 and so ticks one time less than the limit, which leaves both spectators a single
    // tick from removal.
    for (uint32_t i = 1; i < WinSockUDP::kSilenceLimit; ++i) host.TickSilence();
    EXPECT_EQ(host.spectatorCount, 2);
    EXPECT_EQ(host.spectators[0].silence, WinSockUDP::kSilenceLimit - 1);
    auto p = std::make_unique<NetPacket>(nullptr, 0);
    p->peer = s2;
    // Handing a packet back sets the silence of its sender to 0. The packet can be empty, since
    // its peer address is what counts here.
    host.ReleasePacket(p);  // s2 spoke just now
    host.TickSilence();
    ASSERT_EQ(host.spectators.size(), 1u);
    EXPECT_EQ(host.spectators[0].address, s2);
    EXPECT_EQ(host.spectatorCount, 1);
    uint8_t sceneMismatch = PACKET_STYLE_SCENE_MISMATCH;
    host.SendToSpectators(&sceneMismatch, 1);
    // The next tick took s1 to the limit and erased it, while s2 went from 0 to 1. One queued
    // message therefore means that s2 alone is still served.
    EXPECT_EQ(host.sock()->sendQueueSize(), 1u);
}

TEST_F(Transport, ADatagramOfThreeSetUpMessagesIsSplitWhole)
{
    // The longest kind, three times in one datagram of 2079 bytes.
    Bytes setup;
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    net::Setup s;
    int n = NetPacketMaker::MakeSetup(buf, s);
    ASSERT_EQ(n, 689);
    setup.assign(buf, buf + n);
    peer_.Send(Concat(Concat(Frame(setup), Frame(setup)), Frame(setup)), hostAddr_);
    ASSERT_EQ(Pump(host_, 1), 1);
    EXPECT_EQ(host_.sock()->recvQueueSize(), 3u);
}

TEST_F(Transport, AClientHearsOnlyTheHost)
{
    WinSockUDP client;
    ASSERT_TRUE(client.Open(1));
    // Before the menu appends the host's entry a client takes nothing at all.
    const Bytes msg = Frame({PACKET_STYLE_SCENE_MISMATCH});
    client.Send();
    // The client's port is known after its first send: send it one message to learn it.
    client.SendTo(hostAddr_, std::vector<uint8_t>{PACKET_STYLE_LOGIN_CLOSED}.data(), 1);  // any kind a stranger may send
    client.Send();
    ASSERT_EQ(Pump(host_, 1), 1);
    auto ready = host_.sock()->PopRecvPacket();
    ASSERT_TRUE(ready);
    // The client never bound a port itself, so the host takes its address from the sender of the
    // message that arrived.
    const NetAddress clientAddr = ready->peer;

    peer_.Send(msg, clientAddr);
    // The datagram is read and counted by Pump, but its message must not reach the queue.
    EXPECT_EQ(Pump(client, 1), 1);
    EXPECT_EQ(client.sock()->recvQueueSize(), 0u);

    // From here on the client has one address it listens to. The stranger's message below is still
    // refused, and the same bytes from the host are taken.
    client.AddHost(hostAddr_, {}, 0);
    peer_.Send(msg, clientAddr);  // a stranger
    EXPECT_EQ(Pump(client, 1), 1);
    EXPECT_EQ(client.sock()->recvQueueSize(), 0u);
    // SendTo puts the length in front itself, so the four bytes that Frame() added are skipped and
    // just the kind byte is passed.
    host_.SendTo(clientAddr, msg.data() + 4, 1);
    host_.Send();
    EXPECT_EQ(Pump(client, 1), 1);
    auto p = client.sock()->PopRecvPacket();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->peer, hostAddr_);
}

NetPacket LoginFrom(NetAddress from, uint8_t kind, uint16_t version)
{
    Bytes b = LoginPayload(kind, version);
    // Makes the packet in memory with a sender of the caller's choice, so the login tests can use
    // addresses that no socket has.
    NetPacket p(b.data(), b.size());
    p.peer = from;
    return p;
}

TEST(NetLogins, MemberIdsLimitsAndVersions)
{
    WinSockUDPHost host;
    // d shares its port with a but not its IP, so the host must compare both parts to see a
    // stranger.
    const NetAddress a{0x7F000001, 5001}, b{0x7F000001, 5002}, c{0x7F000001, 5003}, d{0x7F000002, 5001};
    EXPECT_EQ(host.AddMember(LoginFrom(a)), 0);
    EXPECT_EQ(host.AddMember(LoginFrom(b)), 0);
    EXPECT_EQ(host.AddMember(LoginFrom(c)), 0);
    ASSERT_EQ(host.members.size(), 3u);
    EXPECT_EQ(host.members[0].memberId, 1u);
    EXPECT_EQ(host.members[2].memberId, 3u);
    EXPECT_EQ(host.members[0].name[0], u'P');
    EXPECT_EQ(host.members[0].icon, 7);
    EXPECT_EQ(host.memberCount, 3);
    // Full: a stranger is turned away; a member whose reply was lost is still answered.
    EXPECT_EQ(host.AddMember(LoginFrom(d)), -1);
    EXPECT_EQ(host.AddMember(LoginFrom(c)), 1);
    // Ids 1 and 3 present: the next login gets 2.
    host.members.erase(host.members.begin() + 1);
    // The erase above went around RemoveMember, so the count has to be brought up to date by hand
    // before the next login.
    host.CountMembers();
    EXPECT_EQ(host.AddMember(LoginFrom(d)), 0);
    // A new entry goes to the end whatever its id, so the ids here stand in the order 1, 3, 2 and
    // an index can't be derived from an id.
    EXPECT_EQ(host.members.back().memberId, 2u);
    // Same address, other port is another peer; another version is refused.
    WinSockUDPHost h2;
    EXPECT_EQ(h2.AddMember(LoginFrom(a, PACKET_STYLE_LOGIN, 21009)), -2);
    EXPECT_TRUE(h2.members.empty());
}

TEST(NetLogins, SpectatorLimit)
{
    // Three logins per limit: with 0 all are turned away with -1, with 2 the third one is.
    for (int limit : {0, 2}) {
        WinSockUDPHost host;
        host.maxSpectators = limit;
        int admitted = 0;
        for (uint16_t port = 6000; port < 6003; ++port) {
            int r = host.AddSpectator(LoginFrom({0x7F000001, port}, PACKET_STYLE_LOGIN_WATCH));
            if (r == 0) ++admitted;
            else EXPECT_EQ(r, -1);
        }
        EXPECT_EQ(admitted, limit);
        // Spectators carry id 0, while member ids start at 1.
        for (const auto& s : host.spectators) EXPECT_EQ(s.memberId, 0u);
    }
}

TEST(NetLogins, SilenceCapsAndEveryMessageResetsIt)
{
    WinSockUDPHost host;
    const NetAddress a{0x7F000001, 5001};
    host.AddMember(LoginFrom(a));
    for (int i = 0; i < 20005; ++i) host.TickSilence();
    // 20005 ticks stop at 20000, so a long silence can't grow without end.
    EXPECT_EQ(host.members[0].silence, 20000u);
    EXPECT_TRUE(WinSockUDP::IsSilent(host.members[0]));  // the lobby drops it; the transport keeps it
    // Added after the ticks, because a spectator would have been removed on reaching the silence
    // limit while a member stays.
    host.AddSpectator(LoginFrom(a, PACKET_STYLE_LOGIN_WATCH));
    host.spectators[0].silence = 12;
    auto p = std::make_unique<NetPacket>(nullptr, 0);
    p->peer = a;
    host.ReleasePacket(p);
    // ReleasePacket takes the pointer by reference and leaves it empty, so the packet must not be
    // used after the call.
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(host.members[0].silence, 0u);
    // One address may be in both tables, and a message from it resets the silence in each.
    EXPECT_EQ(host.spectators[0].silence, 0u);
}

TEST(NetLogins, RemovalErasesRecountsAndFreesTheId)
{
    WinSockUDPHost host;
    const NetAddress a{0x7F000001, 5001}, b{0x7F000001, 5002}, c{0x7F000001, 5003};
    for (const NetAddress& x : {a, b, c}) ASSERT_EQ(host.AddMember(LoginFrom(x)), 0);
    for (NetMemberEntry& m : host.members) m.joined = 1;
    ASSERT_EQ(host.AddSpectator(LoginFrom(a, PACKET_STYLE_LOGIN_WATCH)), 0);
    EXPECT_EQ(host.JoinedMembers(), 3);
    EXPECT_TRUE(host.IsJoinedMemberId(2));

    // Returns a copy of the erased entry, so the caller can still read its id. The copy comes back
    // with joined at 0 although it was 1 in the table.
    std::optional<NetMemberEntry> gone = host.RemoveMember(b);
    ASSERT_TRUE(gone.has_value());
    EXPECT_EQ(gone->memberId, 2u);
    EXPECT_EQ(gone->joined, 0);
    EXPECT_EQ(host.members.size(), 2u);
    EXPECT_EQ(host.memberCount, 2);
    EXPECT_EQ(host.JoinedMembers(), 2);
    EXPECT_FALSE(host.IsJoinedMemberId(2));
    EXPECT_EQ(host.FindMember(b), nullptr);
    EXPECT_FALSE(host.RemoveMember(b).has_value());  // gone already
    // The table is no longer full and the freed id is given again.
    EXPECT_EQ(host.AddMember(LoginFrom(b)), 0);
    EXPECT_EQ(host.members.back().memberId, 2u);
    // The address was joined before, but a new login starts over and has to join again.
    EXPECT_EQ(host.members.back().joined, 0);

    // The spectator entry of the same address is a table of its own.
    EXPECT_NE(host.FindSpectator(a), nullptr);
    gone = host.RemoveSpectator(a);
    ASSERT_TRUE(gone.has_value());
    EXPECT_EQ(host.spectatorCount, 0);
    EXPECT_TRUE(host.spectators.empty());
    EXPECT_NE(host.FindMember(a), nullptr);
    // 0 is the id of spectators, and it must not count as a joined member.
    EXPECT_FALSE(host.IsJoinedMemberId(0));
}

// The kinds of the datagrams a raw peer reads, in arrival order: until `want` came (or a second
// went by), and then whatever else comes within a tenth of a second.
std::vector<uint8_t> KindsArriving(RawPeer& peer, size_t want)
{
    std::vector<uint8_t> kinds;
    uint8_t buf[2048];
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    bool extra = false;
    while (std::chrono::steady_clock::now() < end) {
        size_t size = 0;
        NetAddress from;
        // A datagram needs the four length bytes and at least one more before buf[4], the kind,
        // may be read.
        if (peer.sock().RecvFrom(buf, sizeof buf, &size, &from) == UdpSocket::RecvResult::Got && size > 4)
            kinds.push_back(buf[4]);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The extra tenth of a second lets a surplus datagram show up as a longer list. The flag
        // makes sure the deadline is moved once; otherwise each pass would push it back and the
        // loop would not end.
        if (kinds.size() >= want && !extra) {
            extra = true;
            end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        }
    }
    return kinds;
}

TEST(NetSendFaultsTest, DropDuplicateAndDelayTheNthDatagramOfAKind)
{
    struct Case {
        const char* faults;
        std::vector<uint8_t> arriving;  // what leaves as 11, 12, 11, 12, 11 and, a flush later, 18
    };
    // A delayed datagram leaves after the next one sent. In "delay 12 2, drop 11 3" the first
    // three go out, the second 12 is held, the third 11 is dropped, and the next flush sends 18
    // and then the held 12.
    const std::vector<Case> cases = {
        {"", {11, 12, 11, 12, 11, 18}},
        {"drop 11 2", {11, 12, 12, 11, 18}},
        {"dup 12 1", {11, 12, 12, 11, 12, 11, 18}},
        {"delay 11 1", {12, 11, 11, 12, 11, 18}},
        {"delay 12 2, drop 11 3", {11, 12, 11, 18, 12}},
        {"delay 11 3", {11, 12, 11, 12, 18, 11}},  // nothing after it in its flush: it waits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        // Clearing also starts the count of datagrams per kind again, so that the numbers in each
        // case count from its own first datagram.
        NetSendFaults::Clear();
        if (*c.faults) { ASSERT_TRUE(NetSendFaults::AddFromText(c.faults)); }
        WinSockUDP ep;
        ASSERT_TRUE(ep.Open(1));
        RawPeer peer;
        // SendTo has to keep its own copy of the byte, since kind has moved on or is gone by the
        // time Send() runs.
        for (uint8_t kind : {11, 12, 11, 12, 11}) ep.SendTo(peer.address(), &kind, 1);
        ep.Send();
        uint8_t last = 18;
        ep.SendTo(peer.address(), &last, 1);
        ep.Send();
        EXPECT_EQ(KindsArriving(peer, c.arriving.size()), c.arriving);
    }
    NetSendFaults::Clear();
}

TEST(NetSendFaultsTest, TextThatDoesNotReadAddsNothing)
{
    NetSendFaults::Clear();
    for (const char* bad : {"drop", "drop 11", "drop 0 1", "drop 11 0", "lose 11 1", "drop 11 1 2", "drop 256 1",
                            "drop x 1", "drop 11 1, dup"}) {
        // The text is taken whole or not at all: in "drop 11 1, dup" the first part is valid, yet
        // no fault may remain. Kinds run from 1 to 255, and the count starts at 1.
        EXPECT_FALSE(NetSendFaults::AddFromText(bad)) << bad;
        EXPECT_FALSE(NetSendFaults::Any()) << bad;
    }
    EXPECT_TRUE(NetSendFaults::AddFromText("dup 2 30"));
    EXPECT_EQ(NetSendFaults::Decide(2), NetSendFaults::Action::None);
    // The call above was the first and these are 28 more, so the next one is the 30th, where the
    // fault applies.
    for (int i = 2; i < 30; ++i) NetSendFaults::Decide(2);
    EXPECT_EQ(NetSendFaults::Decide(2), NetSendFaults::Action::Duplicate);
    EXPECT_EQ(NetSendFaults::Decide(2), NetSendFaults::Action::None);  // once
    NetSendFaults::Clear();
    EXPECT_FALSE(NetSendFaults::Any());
}

TEST(NetEndpoint, OpenRecvAndABoundPort)
{
    WinSockUDP client;
    // -2 is the answer as long as there is no socket; once it is open, an idle Recv gives 0.
    EXPECT_EQ(client.Recv(), -2);
    ASSERT_TRUE(client.Open(1));
    EXPECT_FALSE(client.Open(1));
    EXPECT_EQ(client.Recv(), 0);

    WinSockUDPHost first;
    first.port = 0;
    ASSERT_TRUE(first.Open(1));
    WinSockUDPHost second;
    second.port = first.sock()->LocalAddress().port;
    EXPECT_FALSE(second.Open(1));  // the port is taken
    // A failed Open leaves no half-made socket behind, so Recv reports the same -2 as before any
    // Open.
    EXPECT_EQ(second.sock(), nullptr);
    EXPECT_EQ(second.Recv(), -2);
}

TEST(NetEndpoint, AFailedSendIsDroppedAndTheQueueGoesOn)
{
    ErrorRecorder errors;
    WinSockUDPHost host;
    host.port = 0;
    ASSERT_TRUE(host.Open(1));
    RawPeer peer;
    uint8_t ready = PACKET_STYLE_SCENE_READY;
    host.SendTo({0xFFFFFFFFu, 10800}, &ready, 1);  // broadcast without permission: refused
    // Queued behind the one that fails, so its arrival shows that Send() goes on after an error.
    host.SendTo(peer.address(), &ready, 1);
    host.Send();
    EXPECT_EQ(host.sock()->sendQueueSize(), 0u);
    EXPECT_EQ(host.sock()->droppedSends(), 1u);
    uint8_t buf[64];
    size_t size = 0;
    NetAddress from;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    UdpSocket::RecvResult r;
    // The assignment runs before the deadline is tested, so r is set even if the loop body is
    // never entered.
    while ((r = peer.sock().RecvFrom(buf, sizeof buf, &size, &from)) == UdpSocket::RecvResult::Nothing &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(r, UdpSocket::RecvResult::Got);
    // Four length bytes and the kind byte.
    EXPECT_EQ(size, 5u);

    // A queue nobody drains stops growing at its bound.
    for (size_t i = 0; i < WinSockUDPSocket::kMaxSendQueue + 10; ++i) host.SendTo(peer.address(), &ready, 1);
    // No Send() runs in between, so the last ten messages are left out and the queue stays at its
    // limit.
    EXPECT_EQ(host.sock()->sendQueueSize(), WinSockUDPSocket::kMaxSendQueue);
    EXPECT_TRUE(errors.texts.empty());
}

TEST(NetSessionTest, AttachStartRecvAllAndClose)
{
    NetSession* s = NetSession::GetInstance();
    // The session is one object for the whole process, so the test first puts it into the empty
    // state it expects.
    s->Close();
    EXPECT_EQ(s->RecvAll(), -2);
    auto host = std::make_unique<WinSockUDPHost>();
    host->port = 0;
    // Attach takes ownership, so this plain pointer is how the test still reaches the host. It is
    // valid until Close().
    WinSockUDP* raw = host.get();
    ASSERT_TRUE(s->Attach(std::move(host)));
    EXPECT_FALSE(s->Attach(std::make_unique<WinSockUDP>()));
    EXPECT_FALSE(s->Attach(nullptr));
    EXPECT_EQ(s->endpoint(), raw);
    ASSERT_EQ(s->Start(), 0);
    EXPECT_EQ(s->Start(), -2);  // a socket exists already

    const NetAddress to = NetAddress::Loopback(raw->sock()->LocalAddress().port);
    RawPeer peer;
    for (int i = 0; i < 3; ++i) peer.Send(Frame(LoginPayload(PACKET_STYLE_LOGIN_WATCH)), to);
    // RecvAll takes what is already there and doesn't wait, so the datagrams need a moment to
    // arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(s->RecvAll(), 0);
    EXPECT_EQ(raw->sock()->recvQueueSize(), 3u);

    // Each RecvAll is a frame of its own: a spectator's request is taken once in each.
    raw->sock()->ClearRecvQueue();
    ASSERT_EQ(raw->AddSpectator(LoginFrom(peer.address(), PACKET_STYLE_LOGIN_WATCH)), 0);
    for (int frame = 0; frame < 2; ++frame) {
        for (int i = 0; i < 3; ++i) peer.Send(Frame({PACKET_STYLE_SETUP_REQUEST}), to);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(s->RecvAll(), 0);
    }
    // The queue is not emptied between the two frames: one request of three was kept in each,
    // which adds up to 2.
    EXPECT_EQ(raw->sock()->recvQueueSize(), 2u);

    s->memberId = 2;
    s->names[1] = NetPacketMaker::MakeName(u"X", 12);
    s->Close();
    EXPECT_EQ(s->endpoint(), nullptr);
    // Close() also resets the id and the names, so nothing of the old session shows in the next
    // one.
    EXPECT_EQ(s->memberId, 0);
    EXPECT_EQ(s->names[1][0], 0);
    s->Close();  // closing an empty session is harmless
    EXPECT_EQ(s->RecvAll(), -2);
}

TEST(NetAddressTest, StrictDottedDecimal)
{
    const std::pair<const char16_t*, bool> cases[] = {
        {u"127.0.0.1", true}, {u"10.251.0.3", true}, {u"255.255.255.255", true},
        {u"256.0.0.1", false}, {u"1.2.3", false}, {u"1.2.3.4.5", false}, {u"1..3.4", false},
        {u"0x7f.0.0.1", false}, {u"1.2.3.4 ", false}, {u"", false}, {u"0001.2.3.4", false}};
    for (const auto& [text, ok] : cases) EXPECT_EQ(NetAddress::Parse(text, 1).has_value(), ok);
    EXPECT_EQ(NetAddress::Parse(u"010.0.0.1", 5)->ip, 0x0A000001u);  // decimal, not octal
    EXPECT_EQ(NetAddress::Parse(u"127.0.0.1", 80)->ToString(), "127.0.0.1:80");
}

}  // namespace
