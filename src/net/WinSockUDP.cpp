// A network endpoint: its socket, the member and spectator tables, logins and broadcasts.
#include "net/WinSockUDP.h"

#include <algorithm>
#include <string>

#include "net/NetPacketMaker.h"
#include "platform/ErrorReport.h"

// Moves payloads between one socket and two tables of peers, members and spectators, both searched
// by address. MakeSocket must succeed first: until then Recv gives -2 and SendTo drops its
// payload. Incoming datagrams are filtered by Recv's sender address and by Admits. AddMember and
// AddSpectator enter a login's sender in a table, and ReleasePacket resets the silence that
// TickSilence raises. Outgoing payloads wait in the socket's queue until Send flushes it. The
// stored counts, which limit new logins, are recomputed after each successful login and each
// removal.
WinSockUDP::~WinSockUDP() = default;

bool WinSockUDP::Startup()
{
    // The sockets need no library start-up here; the mark only records that it was done.
    needStartup = 0;
    return true;
}

// The socket is built in a local and moved into sock_ only after every step has succeeded, so a
// failed attempt leaves sock_ null and another may follow.
bool WinSockUDP::MakeSocket(uint32_t nonBlocking, bool bind)
{
    if (sock_) return false;
    auto s = std::make_unique<WinSockUDPSocket>(port);
    if (!s->Create()) return false;
    // A host whose port cannot be bound keeps no half-open socket: it has none at all, so every
    // later receive says so (-2) instead of reading a closed descriptor.
    if (bind && !s->Bind()) return false;
    if (!s->SetNonBlocking(nonBlocking != 0)) return false;
    sock_ = std::move(s);
    return true;
}

bool WinSockUDP::Open(uint32_t nonBlocking) { return MakeSocket(nonBlocking, false); }

bool WinSockUDPHost::Open(uint32_t nonBlocking) { return MakeSocket(nonBlocking, true); }

void WinSockUDP::Send()
{
    if (sock_) sock_->SendQueue();
}

int WinSockUDP::Recv()
{
    if (!sock_) return -2;
    // A client hears only the host; with no host entry yet it takes nothing.
    static const NetAddress nobody{0, 0};
    // Stays null for a host, which judges senders in Admits instead.
    const NetAddress* onlyFrom = nullptr;
    if (!IsHost()) onlyFrom = members.empty() ? &nobody : &members.front().address;
    // Goes through the virtual Admits, so a host endpoint applies its own rules while the queue is
    // read.
    const WinSockUDPSocket::Admit admit = [this](const NetAddress& from, uint8_t kind) { return Admits(from, kind); };
    int r = sock_->RecvQueue(onlyFrom, &admit);
    if (r == -1) {
        std::u16string text = u"WinSockエラー：";
        for (char c : std::to_string(sock_->lastError())) text.push_back(static_cast<char16_t>(c));
        ErrorReport::Show(text);
    }
    return r;
}

bool WinSockUDP::Admits(const NetAddress&, uint8_t) { return true; }

bool WinSockUDPHost::Admits(const NetAddress& from, uint8_t kind)
{
    switch (kind) {
    case PACKET_STYLE_INPUT:
    case PACKET_STYLE_DISBAND:
    case PACKET_STYLE_START_ACK:
    case PACKET_STYLE_SCENE_READY:
    case PACKET_STYLE_MEMBER_STATUS: {
        const NetMemberEntry* m = FindMember(from);
        // Being in the table is not enough; the entry must also be marked joined.
        return m && m->joined;
    }
    case PACKET_STYLE_WATCH_SYNC:
    case PACKET_STYLE_SETUP_REQUEST: {
        if (!FindSpectator(from)) return false;
        // Sender and kind form the key together, so one spectator may have one request of each
        // kind taken per pass. BeginReceivePass has to empty the list, or a repeated request would
        // be refused from then on.
        const std::pair<NetAddress, uint8_t> request{from, kind};
        if (std::find(requestsThisPass_.begin(), requestsThisPass_.end(), request) != requestsThisPass_.end())
            return false;
        requestsThisPass_.push_back(request);
        return true;
    }
    default: return true;
    }
}

int WinSockUDP::AddPeer(const NetPacket& login, std::vector<NetMemberEntry>& table, int32_t limit,
                        int32_t count, bool member)
{
    // A known sender is answered first: its earlier reply may have been lost, and a full table
    // must not turn its repeated login away for ever.
    for (const NetMemberEntry& e : table)
        if (e.address == login.peer) return 1;
    // Tested before the login is read, so a full table answers -1 even to a malformed one. With
    // limit 3 and count 3, a known sender has already received 1 above.
    if (limit <= count) return -1;
    net::Login l;
    if (!NetPacketMaker::ReadLogin(login, nullptr, &l) || l.version != net::kProtocolVersion) return -2;
    NetMemberEntry e;
    e.address = login.peer;
    e.inUse = 1;
    e.name = l.name;
    e.icon = l.icon;
    if (member) {
        // Picks the lowest free id from 1 up: with 1 and 3 taken, the newcomer gets 2. Zero is
        // never given out, which lets IsJoinedMemberId treat it as nobody.
        uint32_t id = 1;
        while (std::any_of(table.begin(), table.end(), [id](const NetMemberEntry& m) { return m.memberId == id; }))
            ++id;
        e.memberId = id;
    }
    table.push_back(e);
    return 0;
}

int WinSockUDP::AddMember(const NetPacket& login)
{
    int r = AddPeer(login, members, maxMembers, memberCount, true);
    // Only a result of 0 changes the table, so the other results need no recount.
    if (r == 0) CountMembers();
    return r;
}

int WinSockUDP::AddSpectator(const NetPacket& login)
{
    int r = AddPeer(login, spectators, maxSpectators, spectatorCount, false);
    if (r == 0) CountSpectators();
    return r;
}

void WinSockUDP::ReleasePacket(std::unique_ptr<NetPacket>& packet)
{
    if (!packet) return;
    // Both tables are searched because one address may stand in each, and this must happen before
    // the packet holding that address is deleted.
    if (NetMemberEntry* m = FindMember(packet->peer)) m->silence = 0;
    if (NetMemberEntry* s = FindSpectator(packet->peer)) s->silence = 0;
    NetPacket::Delete(packet);
}

void WinSockUDP::SendTo(const NetAddress& peer, const uint8_t* payload, int n)
{
    // The test for n <= 0 comes before the cast, which would turn a negative length into a huge
    // one. A payload that does not fit together with the header is dropped silently.
    if (!sock_ || n <= 0 || static_cast<size_t>(n) + NetPacket::kHeader > NetPacket::kMaxTotal) return;
    // Each recipient needs a packet of its own, since the queue takes ownership and the peer
    // address differs.
    auto p = std::make_unique<NetPacket>(payload, static_cast<size_t>(n));
    p->peer = peer;
    sock_->PushSendPacket(std::move(p));
}

void WinSockUDP::SendToMembers(const uint8_t* payload, int n)
{
    for (const NetMemberEntry& e : members) SendTo(e.address, payload, n);
}

void WinSockUDP::SendToSpectators(const uint8_t* payload, int n)
{
    for (const NetMemberEntry& e : spectators) SendTo(e.address, payload, n);
}

namespace {

std::optional<NetMemberEntry> Remove(std::vector<NetMemberEntry>& table, const NetAddress& a)
{
    auto it = std::find_if(table.begin(), table.end(), [&a](const NetMemberEntry& e) { return e.address == a; });
    if (it == table.end()) return std::nullopt;
    // Copied before the erase, which destroys the table's entry; joined is cleared on the copy
    // handed back.
    NetMemberEntry gone = *it;
    gone.joined = 0;
    table.erase(it);
    return gone;
}

}  // namespace

std::optional<NetMemberEntry> WinSockUDP::RemoveMember(const NetAddress& a)
{
    std::optional<NetMemberEntry> gone = Remove(members, a);
    CountMembers();
    return gone;
}

std::optional<NetMemberEntry> WinSockUDP::RemoveSpectator(const NetAddress& a)
{
    std::optional<NetMemberEntry> gone = Remove(spectators, a);
    CountSpectators();
    return gone;
}

int WinSockUDP::JoinedMembers() const
{
    // Bounds the search by both sizes: with maxMembers 3, a table of five is searched for its
    // first three entries and a table of two to its end.
    const size_t n = std::min<size_t>(members.size(), static_cast<size_t>(maxMembers));
    return static_cast<int>(std::count_if(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(n),
                                          [](const NetMemberEntry& e) { return e.joined != 0; }));
}

bool WinSockUDP::IsJoinedMemberId(uint32_t memberId) const
{
    // Searches the whole table, unlike JoinedMembers, which stops at maxMembers.
    return memberId != 0 && std::any_of(members.begin(), members.end(), [memberId](const NetMemberEntry& e) {
               return e.joined != 0 && e.memberId == memberId;
           });
}

void WinSockUDP::CountMembers()
{
    memberCount = static_cast<int32_t>(
        std::count_if(members.begin(), members.end(), [](const NetMemberEntry& e) { return e.inUse == 1; }));
}

void WinSockUDP::CountSpectators()
{
    spectatorCount = static_cast<int32_t>(
        std::count_if(spectators.begin(), spectators.end(), [](const NetMemberEntry& e) { return e.inUse == 1; }));
}

void WinSockUDP::TickSilence()
{
    for (NetMemberEntry& e : members) e.silence = std::min(e.silence + 1, kMaxSilence);
    for (NetMemberEntry& e : spectators) e.silence = std::min(e.silence + 1, kMaxSilence);
    // Addresses are collected first because RemoveSpectator erases from the vector being walked. A
    // spectator at 599 reaches 600 in this call and is removed at once; silent members stay in
    // their table here.
    std::vector<NetAddress> gone;
    for (const NetMemberEntry& e : spectators)
        if (IsSilent(e)) gone.push_back(e.address);
    for (const NetAddress& a : gone) RemoveSpectator(a);
}

// The result points into the vector, so it must not be kept across an addition or removal.
NetMemberEntry* WinSockUDP::FindMember(const NetAddress& a)
{
    for (NetMemberEntry& e : members)
        if (e.address == a) return &e;
    return nullptr;
}

NetMemberEntry* WinSockUDP::FindSpectator(const NetAddress& a)
{
    for (NetMemberEntry& e : spectators)
        if (e.address == a) return &e;
    return nullptr;
}

// Recv takes the first member entry as the host, so this must be called while the table is empty.
// It does not look for duplicates or update memberCount.
void WinSockUDP::AddHost(const NetAddress& host, const net::Name& name, uint8_t icon)
{
    NetMemberEntry e;
    e.address = host;
    e.name = name;
    e.icon = icon;
    members.push_back(e);
}
