// A remote player's lobby without drawing: the mirror of the host's lobby, the own ready mark,
// leaving, and the start that it acknowledges.
#pragma once
#include <cstdint>
#include <optional>

#include "net/NetMessages.h"
#include "netplay/NetLobbyFlow.h"

class NetLobbyMember : public NetLobbyFlow {
public:
    using NetLobbyFlow::NetLobbyFlow;
    int Pass(bool due, const LobbyInput& in) override;

    bool ownReady() const { return ownReady_ != 0; }
    // The reason the lobby sent the player back to the network menu (a message line of that
    // menu), -1 for none.
    int leaveReason() const { return leaveReason_; }

    // Message lines of the network menu that a lobby can leave behind.
    static constexpr int kHostSilent = 8, kHostClosed = 9;

protected:
    void InitMember() override { ownReady_ = 0; }
    // Whether a message comes from the host's address and port (the only peer a lobby hears).
    bool FromHost(const NetPacket& p) const;
    // Handles the received messages, then the time-out: kinds 9 and 14 for both roles.
    void Receive();
    virtual void OnStart(const NetPacket& p);
    virtual bool Spectating() const { return false; }
    // The host silent for the limit: back to the network menu at once.
    bool HostSilent() const;

    uint8_t ownReady_ = 0;
    uint8_t ownSound_ = 0;
    int leaveReason_ = -1;
    // Anyone can send from the host's address, but the host says everything again every frame:
    // a start, a state or a closing is taken once it came twice in a row with no other lobby
    // message between, the same (the state compared without its one-frame sounds).
    std::optional<net::LobbyStart> lastStart_;
    std::optional<net::LobbyState> lastState_;
    int disbands_ = 0;
};
