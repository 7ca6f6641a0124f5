// A network endpoint: its socket, the member and spectator tables, logins and broadcasts.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "net/NetMemberEntry.h"
#include "net/NetPacket.h"
#include "net/WinSockUDPSocket.h"

// A remote player's or spectator's endpoint: it sends from an unbound socket to the host, keeps
// the host as the only entry of its member table and takes messages from the host alone.
class WinSockUDP {
public:
    static constexpr uint32_t kMaxSilence = 20000;

    WinSockUDP() = default;
    virtual ~WinSockUDP();
    WinSockUDP(const WinSockUDP&) = delete;
    WinSockUDP& operator=(const WinSockUDP&) = delete;

    bool Startup();
    // Makes the socket (non-blocking when asked); false when one exists already or it fails.
    virtual bool Open(uint32_t nonBlocking);
    virtual bool IsHost() const { return false; }

    // Flushes the send queue to the socket (a simulated network takes the queue instead).
    virtual void Send();
    // 1 a datagram was taken (read again), 0 nothing more waiting, -1 a receive error (its box
    // is shown), -2 no socket.
    int Recv();
    // Starts one frame's receiving (NetSession::RecvAll calls it): the requests answered once a
    // frame may be taken again.
    void BeginReceivePass() { requestsThisPass_.clear(); }
    // Whether a received message is taken, by its sender and kind (the host's sender rules;
    // a client has heard only the host already).
    virtual bool Admits(const NetAddress& from, uint8_t kind);

    // 1 sender already known, 0 added, -1 table full, -2 another protocol version or not a login.
    int AddMember(const NetPacket& login);
    int AddSpectator(const NetPacket& login);
    // Resets the sender's silence in both tables and frees the packet.
    void ReleasePacket(std::unique_ptr<NetPacket>& packet);

    void SendToMembers(const uint8_t* payload, int n);
    void SendToSpectators(const uint8_t* payload, int n);
    // A reply to one peer.
    void SendTo(const NetAddress& peer, const uint8_t* payload, int n);

    // Takes a peer out of its table and recounts it, the one way entries leave: the lobby's
    // time-out and disband, a member who left a scene, a silent spectator. Gives the removed
    // entry (with `joined` cleared), or nothing when the address has none.
    std::optional<NetMemberEntry> RemoveMember(const NetAddress& a);
    std::optional<NetMemberEntry> RemoveSpectator(const NetAddress& a);
    // The members taking part: joined entries among the first three of the member table.
    int JoinedMembers() const;
    // Whether a joined member entry carries this member id (1..3).
    bool IsJoinedMemberId(uint32_t memberId) const;

    void CountMembers();
    void CountSpectators();
    // Frames of silence after which a peer counts as gone: the lobby drops such members, and
    // TickSilence drops such spectators itself.
    static constexpr uint32_t kSilenceLimit = 600;
    // One frame more of silence for every member and spectator (capped at kMaxSilence);
    // spectators that reach kSilenceLimit are removed.
    void TickSilence();
    static bool IsSilent(const NetMemberEntry& e) { return e.silence >= kSilenceLimit; }
    void ClearMembers() { members.clear(); }

    NetMemberEntry* FindMember(const NetAddress& a);
    NetMemberEntry* FindSpectator(const NetAddress& a);
    // The host's entry of a client's member table (the network menu appends it).
    void AddHost(const NetAddress& host, const net::Name& name, uint8_t icon);

    WinSockUDPSocket* sock() { return sock_.get(); }

    std::vector<NetMemberEntry> members;
    std::vector<NetMemberEntry> spectators;
    uint16_t port = 0;
    int32_t maxMembers = 3;
    int32_t maxSpectators = 16;
    int32_t memberCount = 0;
    int32_t spectatorCount = 0;
    uint8_t needStartup = 1;

protected:
    bool MakeSocket(uint32_t nonBlocking, bool bind);
    int AddPeer(const NetPacket& login, std::vector<NetMemberEntry>& table, int32_t limit,
                int32_t count, bool member);

    std::unique_ptr<WinSockUDPSocket> sock_;
    // Senders whose once-a-frame requests (kinds 3 and 17) were taken in this receive pass.
    std::vector<std::pair<NetAddress, uint8_t>> requestsThisPass_;
};

// The host's endpoint: its socket is bound to the configured port. Logins come from anyone;
// what a player sends in the lobby and the scenes (kinds 1, 9, 10, 11, 15) is taken only from a
// joined member, and the requests that cost a reply (kinds 3 and 17) only from an entry of the
// spectator table and once per sender a frame, so that a forged sender gets nothing for them.
class WinSockUDPHost : public WinSockUDP {
public:
    bool Open(uint32_t nonBlocking) override;
    bool IsHost() const override { return true; }
    bool Admits(const NetAddress& from, uint8_t kind) override;
};
