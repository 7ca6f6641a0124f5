// The network session: the one point of access to network play, owning the current endpoint.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "net/NetMessages.h"
#include "net/WinSockUDP.h"
#include "platform/Singleton.h"

class NetSession : public Singleton<NetSession> {
public:
    // Datagrams one RecvAll reads at the most, so that a flood cannot hold the game thread.
    static constexpr int kMaxDatagramsPerPass = 1024;

    // Takes the endpoint; false (taking nothing) when one is attached already or it is null.
    bool Attach(std::unique_ptr<WinSockUDP> endpoint);
    // Gives the endpoint back to the caller, leaving none attached (a simulation of several
    // machines in one process hands each its own in turn).
    std::unique_ptr<WinSockUDP> Detach() { return std::move(endpoint_); }
    // 0 started, -1 the sockets cannot be started, -2 the socket cannot be opened (or bound).
    int32_t Start();
    // Reads every waiting datagram: 0, or -1 a receive error (its box shown), -2 no socket.
    int32_t RecvAll();
    void Send();
    void Close();

    WinSockUDP* endpoint() { return endpoint_.get(); }
    uint16_t memberId = 0;
    std::array<net::Name, 4> names{};
    // The host: the start its lobby sent last (none while the lobby is open). The scene the start
    // led to gives it again to a player whose lobby has not taken it yet.
    std::optional<net::LobbyStart> lobbyStart;
    // The host scene a spectator entered last, and that visit's seed: a set-up naming both is of
    // the visit it has just left (the host still closing it), not one to watch again. Scene 0
    // (a new session) is none.
    uint32_t watchedScene = 0;
    uint16_t watchedSeed = 0;

private:
    friend class Singleton<NetSession>;
    NetSession() = default;
    std::unique_ptr<WinSockUDP> endpoint_;
};
