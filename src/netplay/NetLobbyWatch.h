// A spectator's lobby without drawing: the mirror of the host's lobby; the start leads to the
// spectator junction.
#pragma once
#include "netplay/NetLobbyMember.h"

class NetLobbyWatch : public NetLobbyMember {
public:
    // Frames between the spectator's repeated logins, which keep the host sending to it.
    static constexpr int kKeepAliveFrames = 10;

    using NetLobbyMember::NetLobbyMember;
    int Pass(bool due, const LobbyInput& in) override;

protected:
    void OnStart(const NetPacket& p) override;
    bool Spectating() const override { return true; }

private:
    int keepAlive_ = 0;
};
