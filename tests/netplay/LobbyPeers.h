// Peers for the lobby tests: a plain endpoint that logs in, sends what a test asks and keeps
// what it hears, standing in for another machine on the loopback network.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "net/NetPacketMaker.h"
#include "net/WinSockUDP.h"

class LobbyPeer {
public:
    // A client of a host at 127.0.0.1:port (hostSide false), or a host of its own on a free port.
    explicit LobbyPeer(uint16_t hostPort);
    LobbyPeer();
    ~LobbyPeer();

    uint16_t port();
    NetAddress loopback() { return NetAddress::Loopback(port()); }
    // A host's table entry for a peer that has logged in (a host hears members only).
    void Admit(const NetAddress& peer, uint32_t memberId, bool spectator);
    void Login(uint8_t kind, const std::u16string& name = u"Peer", uint8_t icon = 7);
    void Status(uint8_t ready, uint8_t sound);
    void Kind(uint8_t kind);
    void Payload(const uint8_t* p, int n);
    void SendTo(const NetAddress& to, const uint8_t* p, int n);
    // Reads what has come in; counts by kind, keeps the last of the kinds the tests look at.
    void Pump();

    std::map<uint8_t, int> received;
    size_t bytes = 0;
    std::optional<net::LobbyState> lastState;
    std::optional<net::LobbyStart> lastStart;
    std::optional<uint16_t> loginOk;
    NetAddress lastFrom;
    WinSockUDP* endpoint() { return ep_; }

private:
    WinSockUDP* ep_;
};

// A valid message of every kind a lobby may hear, for the stranger tables.
int AnyMessage(uint8_t kind, uint8_t* buffer);
