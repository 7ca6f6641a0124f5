// A network endpoint: its socket, the member and spectator tables, logins and broadcasts.
#pragma once
#include <cstdint>
#include <memory>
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

    void Send();
    // 1 a datagram was taken (read again), 0 nothing more waiting, -1 a receive error (its box
    // is shown), -2 no socket.
    int Recv();

    // 1 sender already known, 0 added, -1 table full, -2 another protocol version or not a login.
    int AddMember(const NetPacket& login);
    int AddSpectator(const NetPacket& login);
    // Resets the sender's silence in both tables and frees the packet.
    void ReleasePacket(std::unique_ptr<NetPacket>& packet);

    void SendToMembers(const uint8_t* payload, int n);
    void SendToSpectators(const uint8_t* payload, int n);
    // A reply to one peer.
    void SendTo(const NetAddress& peer, const uint8_t* payload, int n);

    void CountMembers();
    void CountSpectators();
    void TickSilence();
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
};

// The host's endpoint: its socket is bound to the configured port and it takes messages from
// anyone (logins come from strangers; the handlers check the sender against the tables).
class WinSockUDPHost : public WinSockUDP {
public:
    bool Open(uint32_t nonBlocking) override;
    bool IsHost() const override { return true; }
};
