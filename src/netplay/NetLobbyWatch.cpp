// A spectator's lobby without drawing.
#include "netplay/NetLobbyWatch.h"

#include <algorithm>

#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "netplay/NetSceneFrame.h"
#include "platform/GameSetting.h"

void NetLobbyWatch::OnStart(const NetPacket&)
{
    if (fadeOut_ != 0) return;
    nextScene_ = kJunction;
    fadeOut_ = 1;
}

int NetLobbyWatch::Pass(bool due, const LobbyInput& in)
{
    sounds_.Clear();
    int result = RecvAll() ? 0 : -1;
    Receive();
    if (!due) return result;

    if (EscPressed(in)) {
        if (fadeOut_ == 0) fadeOut_ = 1;
        nextScene_ = kNetMenu;
        closeOnExit_ = 1;
    }
    Edges(in);
    Counters();
    if (fadeOut_ >= 255) {
        result = nextScene_;
        Finish();
        return result;
    }
    Animate();
    if (WinSockUDP* ep = Endpoint()) ep->TickSilence();
    if (HostSilent()) {
        leaveReason_ = kHostSilent;
        return kNetMenu;
    }
    // The spectator's only word: its login again now and then, so that the host knows it is
    // still there (the host stops sending to peers it no longer hears).
    if (fadeOut_ == 0 && ++keepAlive_ >= kKeepAliveFrames) {
        keepAlive_ = 0;
        uint8_t buf[NetPacketMaker::kBufferSize] = {};
        Send(buf, net_scene::MakeWatchLogin(buf, settings_.netMode), false);
        NetSession::GetInstance()->Send();
    }
    return result;
}
