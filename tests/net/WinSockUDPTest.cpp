// The transport over real loopback sockets: splitting, refusing malformed datagrams, the sender
// check, logins, silence, failed sends and the session.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "platform/UdpSocket.h"

namespace {

using Bytes = std::vector<uint8_t>;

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

Bytes LoginPayload(uint8_t kind, uint16_t version = net::kProtocolVersion, uint8_t icon = 7)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    int n = NetPacketMaker::MakeLogin(buf, NetPacketMaker::MakeName(u"Peer", 12), icon, kind, version);
    return Bytes(buf, buf + n);
}

Bytes InputPayload(uint32_t newest)
{
    InputRecord recs[10];
    for (int i = 0; i < 10; ++i) recs[i] = InputRecord::FromWord(newest - static_cast<uint32_t>(i), 3);
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    int n = NetPacketMaker::MakeInput(buf, recs, 10);
    return Bytes(buf, buf + n);
}

// A raw sender on 127.0.0.1 that puts any bytes on the wire.
class RawPeer {
public:
    RawPeer()
    {
        EXPECT_TRUE(sock_.Create(65536, 65536));
        EXPECT_TRUE(sock_.Bind(NetAddress::Loopback(0)));
        EXPECT_TRUE(sock_.SetNonBlocking(true));
    }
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
        int r = ep.Recv();
        if (r == 1) ++taken;
        else if (r == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else return r;
    }
    return taken;
}

class Transport : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_.port = 0;  // any free port
        ASSERT_TRUE(host_.Startup());
        ASSERT_TRUE(host_.Open(1));
        hostAddr_ = NetAddress::Loopback(host_.sock()->LocalAddress().port);
    }
    WinSockUDPHost host_;
    NetAddress hostAddr_;
    RawPeer peer_;
    ErrorRecorder errors_;
};

TEST_F(Transport, ADatagramOfTwoMessagesGivesTwoPacketsInOrder)
{
    peer_.Send(Concat(Frame(InputPayload(9)), Frame({PACKET_STYLE_SCENE_READY})), hostAddr_);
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

TEST_F(Transport, MalformedDatagramsAreDroppedWholeAndChangeNothing)
{
    const Bytes good = Frame(InputPayload(5));
    Bytes lengthZero = {0, 0, 0, 0, 1};
    Bytes lengthFour = {0, 0, 0, 4, 1};
    Bytes cut = Frame(InputPayload(5));
    cut[3] = 0x88;  // declares 5000 in a datagram of 65 bytes
    cut[2] = 0x13;
    Bytes over(2049, 0);
    over[2] = 0x08;
    over[3] = 0x01;  // declares 2049
    over[4] = PACKET_STYLE_SETUP;
    Bytes setupShort = Frame(Bytes(600, 0));
    setupShort[4] = PACKET_STYLE_SETUP;
    Bytes login = LoginPayload(PACKET_STYLE_LOGIN);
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
        const uint32_t before = host_.sock()->droppedDatagrams();
        if (bytes.empty()) {
            uint8_t none = 0;
            peer_.sock().SendTo(&none, 0, hostAddr_);
        } else {
            peer_.Send(bytes, hostAddr_);
        }
        EXPECT_EQ(Pump(host_, 1), 1) << what;
        EXPECT_EQ(host_.sock()->recvQueueSize(), 0u) << what;
        EXPECT_EQ(host_.sock()->droppedDatagrams(), before + 1) << what;
        EXPECT_TRUE(host_.members.empty()) << what;
        // Nothing is carried over: the next good datagram arrives whole.
        peer_.Send(good, hostAddr_);
        ASSERT_EQ(Pump(host_, 1), 1) << what;
        auto p = host_.sock()->PopRecvPacket();
        ASSERT_TRUE(p) << what;
        EXPECT_EQ(p->data, good) << what;
    }
    EXPECT_TRUE(errors_.texts.empty()) << "no box for a stranger's bytes";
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
    client.SendTo(hostAddr_, std::vector<uint8_t>{PACKET_STYLE_SCENE_READY}.data(), 1);
    client.Send();
    ASSERT_EQ(Pump(host_, 1), 1);
    auto ready = host_.sock()->PopRecvPacket();
    ASSERT_TRUE(ready);
    const NetAddress clientAddr = ready->peer;

    peer_.Send(msg, clientAddr);
    EXPECT_EQ(Pump(client, 1), 1);
    EXPECT_EQ(client.sock()->recvQueueSize(), 0u);

    client.AddHost(hostAddr_, {}, 0);
    peer_.Send(msg, clientAddr);  // a stranger
    EXPECT_EQ(Pump(client, 1), 1);
    EXPECT_EQ(client.sock()->recvQueueSize(), 0u);
    host_.SendTo(clientAddr, msg.data() + 4, 1);
    host_.Send();
    EXPECT_EQ(Pump(client, 1), 1);
    auto p = client.sock()->PopRecvPacket();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->peer, hostAddr_);
}

NetPacket LoginFrom(NetAddress from, uint8_t kind = PACKET_STYLE_LOGIN, uint16_t version = net::kProtocolVersion)
{
    Bytes b = LoginPayload(kind, version);
    NetPacket p(b.data(), b.size());
    p.peer = from;
    return p;
}

TEST(NetLogins, MemberIdsLimitsAndVersions)
{
    WinSockUDPHost host;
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
    host.CountMembers();
    EXPECT_EQ(host.AddMember(LoginFrom(d)), 0);
    EXPECT_EQ(host.members.back().memberId, 2u);
    // Same address, other port is another peer; another version is refused.
    WinSockUDPHost h2;
    EXPECT_EQ(h2.AddMember(LoginFrom(a, PACKET_STYLE_LOGIN, 21009)), -2);
    EXPECT_TRUE(h2.members.empty());
}

TEST(NetLogins, SpectatorLimit)
{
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
        for (const auto& s : host.spectators) EXPECT_EQ(s.memberId, 0u);
    }
}

TEST(NetLogins, SilenceCapsAndEveryMessageResetsIt)
{
    WinSockUDPHost host;
    const NetAddress a{0x7F000001, 5001};
    host.AddMember(LoginFrom(a));
    host.AddSpectator(LoginFrom(a, PACKET_STYLE_LOGIN_WATCH));
    for (int i = 0; i < 20005; ++i) host.TickSilence();
    EXPECT_EQ(host.members[0].silence, 20000u);
    host.spectators[0].silence = 12;
    auto p = std::make_unique<NetPacket>(nullptr, 0);
    p->peer = a;
    host.ReleasePacket(p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(host.members[0].silence, 0u);
    EXPECT_EQ(host.spectators[0].silence, 0u);
}

TEST(NetEndpoint, OpenRecvAndABoundPort)
{
    WinSockUDP client;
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
    host.SendTo(peer.address(), &ready, 1);
    host.Send();
    EXPECT_EQ(host.sock()->sendQueueSize(), 0u);
    EXPECT_EQ(host.sock()->droppedSends(), 1u);
    uint8_t buf[64];
    size_t size = 0;
    NetAddress from;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    UdpSocket::RecvResult r;
    while ((r = peer.sock().RecvFrom(buf, sizeof buf, &size, &from)) == UdpSocket::RecvResult::Nothing &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(r, UdpSocket::RecvResult::Got);
    EXPECT_EQ(size, 5u);

    // A queue nobody drains stops growing at its bound.
    for (size_t i = 0; i < WinSockUDPSocket::kMaxSendQueue + 10; ++i) host.SendTo(peer.address(), &ready, 1);
    EXPECT_EQ(host.sock()->sendQueueSize(), WinSockUDPSocket::kMaxSendQueue);
    EXPECT_TRUE(errors.texts.empty());
}

TEST(NetSessionTest, AttachStartRecvAllAndClose)
{
    NetSession* s = NetSession::GetInstance();
    s->Close();
    EXPECT_EQ(s->RecvAll(), -2);
    auto host = std::make_unique<WinSockUDPHost>();
    host->port = 0;
    WinSockUDP* raw = host.get();
    ASSERT_TRUE(s->Attach(std::move(host)));
    EXPECT_FALSE(s->Attach(std::make_unique<WinSockUDP>()));
    EXPECT_FALSE(s->Attach(nullptr));
    EXPECT_EQ(s->endpoint(), raw);
    ASSERT_EQ(s->Start(), 0);
    EXPECT_EQ(s->Start(), -2);  // a socket exists already

    const NetAddress to = NetAddress::Loopback(raw->sock()->LocalAddress().port);
    RawPeer peer;
    for (int i = 0; i < 3; ++i) peer.Send(Frame({PACKET_STYLE_SETUP_REQUEST}), to);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(s->RecvAll(), 0);
    EXPECT_EQ(raw->sock()->recvQueueSize(), 3u);

    s->memberId = 2;
    s->names[1] = NetPacketMaker::MakeName(u"X", 12);
    s->Close();
    EXPECT_EQ(s->endpoint(), nullptr);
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
