// Peers for the lobby tests.
#include "LobbyPeers.h"

#include <gtest/gtest.h>

// Wraps a real endpoint so that a test can play the other side of a lobby by hand. The two
// constructors open it as a client or as a host, and the sending methods build a message in a
// local buffer and pass it to Payload, which queues and flushes it. Nothing is read in the
// background: a test has to call Pump before it looks at the counters and last values.
LobbyPeer::LobbyPeer(uint16_t hostPort) : ep_(new WinSockUDP)
{
    EXPECT_TRUE(ep_->Open(1));
    ep_->AddHost(NetAddress::Loopback(hostPort), {}, 0);
}

LobbyPeer::LobbyPeer() : ep_(new WinSockUDPHost)
{
    // Port 0 lets the system choose a free one; port() reads the choice back.
    ep_->port = 0;
    EXPECT_TRUE(ep_->Open(1));
}

LobbyPeer::~LobbyPeer() { delete ep_; }

// Asks the socket and not ep_->port, which the host constructor sets to 0.
uint16_t LobbyPeer::port() { return ep_->sock()->LocalAddress().port; }

void LobbyPeer::Payload(const uint8_t* p, int n)
{
    ep_->SendToMembers(p, n);
    // Queueing and flushing are separate calls on the endpoint, so each sending method here ends
    // with the flush.
    ep_->Send();
}

void LobbyPeer::SendTo(const NetAddress& to, const uint8_t* p, int n)
{
    ep_->SendTo(to, p, n);
    ep_->Send();
}

// Appends without searching the list, so admitting the same address twice leaves two entries.
void LobbyPeer::Admit(const NetAddress& peer, uint32_t memberId, bool spectator)
{
    NetMemberEntry e;
    e.address = peer;
    e.inUse = 1;
    e.joined = 1;
    e.memberId = memberId;
    (spectator ? ep_->spectators : ep_->members).push_back(e);
    // The counts are kept apart from the lists and have to be taken again after an entry is added.
    ep_->CountMembers();
    ep_->CountSpectators();
}

void LobbyPeer::Login(uint8_t kind, const std::u16string& name, uint8_t icon)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    // The maker returns the message's length, so Payload sends the filled part of the buffer and
    // not all of it.
    Payload(buf, NetPacketMaker::MakeLogin(buf, NetPacketMaker::MakeName(name, 12), icon, kind, net::kProtocolVersion));
}

void LobbyPeer::Status(uint8_t ready, uint8_t sound)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    net::MemberStatus m;
    m.ready = ready;
    m.sound = sound;
    Payload(buf, NetPacketMaker::MakeMemberStatus(buf, m));
}

void LobbyPeer::Kind(uint8_t kind)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    Payload(buf, NetPacketMaker::MakeKind(buf, kind));
}

void LobbyPeer::Pump()
{
    // Empties the socket first, so that one call handles everything that has arrived by then.
    while (ep_->Recv() == 1) {}
    while (auto p = ep_->sock()->PopRecvPacket()) {
        const uint8_t k = NetPacketMaker::GetKind(*p);
        // Counted before it is parsed: a message that fails to read still shows in received, while
        // the last values stay as they were.
        ++received[k];
        bytes += p->TotalLength();
        lastFrom = p->peer;
        if (k == PACKET_STYLE_LOBBY_STATE) {
            net::LobbyState m;
            if (NetPacketMaker::ReadLobbyState(*p, nullptr, &m)) lastState = m;
        } else if (k == PACKET_STYLE_LOBBY_START) {
            net::LobbyStart m;
            if (NetPacketMaker::ReadLobbyStart(*p, nullptr, &m)) lastStart = m;
        } else if (k == PACKET_STYLE_LOGIN_OK) {
            uint16_t id = 0;
            if (NetPacketMaker::ReadLoginOk(*p, nullptr, &id)) loginOk = id;
        }
        // Released last, since the branches above still read from the packet.
        ep_->ReleasePacket(p);
    }
}

// Returns the length written to b, which needs room for the longest kind.
int AnyMessage(uint8_t kind, uint8_t* b)
{
    switch (kind) {
    case PACKET_STYLE_INPUT: {
        InputRecord r[net::kRecordsPerLine] = {};
        return NetPacketMaker::MakeInput(b, r, net::kRecordsPerLine);
    }
    case PACKET_STYLE_INPUT_ALL: {
        InputRecord r[net::kLines * net::kRecordsPerLine] = {};
        return NetPacketMaker::MakeInputAll(b, r, net::kLines, net::kRecordsPerLine);
    }
    case PACKET_STYLE_WATCH_SYNC: {
        net::WatchSync w;
        w.sceneId = 18;
        return NetPacketMaker::MakeWatchSync(b, w);
    }
    case PACKET_STYLE_LOGIN:
    case PACKET_STYLE_LOGIN_WATCH:
        // The kind is passed through, so players and spectators log in with the same name and
        // icon.
        return NetPacketMaker::MakeLogin(b, NetPacketMaker::MakeName(u"Stranger", 12), 3, kind, net::kProtocolVersion);
    case PACKET_STYLE_LOGIN_OK: return NetPacketMaker::MakeLoginOk(b, 2);
    case PACKET_STYLE_SCENE_START: return NetPacketMaker::MakeSceneStart(b, 1234);
    case PACKET_STYLE_LOBBY_START: {
        net::LobbyStart m;
        m.inputDelay = 3;
        m.seed = 99;
        m.players = 4;
        // Differs from the plain order 0, 1, 2, 3, so a lobby that took this start over would show
        // it in its seats.
        m.seatOrder = {3, 2, 1, 0};
        return NetPacketMaker::MakeLobbyStart(b, m);
    }
    case PACKET_STYLE_LOBBY_STATE: {
        net::LobbyState m;
        m.rules.handicap = 5;
        m.rules.freePick = 0;
        m.slotPresent = {1, 1, 1, 1};
        m.slotReady = {1, 1, 1, 1};
        m.slotName[2] = NetPacketMaker::MakeName(u"Ghost", 24);
        return NetPacketMaker::MakeLobbyState(b, m);
    }
    case PACKET_STYLE_MEMBER_STATUS: {
        net::MemberStatus m;
        m.ready = 1;
        m.sound = 1;
        return NetPacketMaker::MakeMemberStatus(b, m);
    }
    case PACKET_STYLE_SETUP: {
        net::Setup s;
        s.rules.handicap = 5;
        return NetPacketMaker::MakeSetup(b, s);
    }
    default: return NetPacketMaker::MakeKind(b, kind);
    }
}
