// A spectator's lobby scene.
#pragma once
#include <memory>

#include "netplay/NetLobbyScene.h"
#include "netplay/NetLobbyWatch.h"
#include "platform/GameSetting.h"

class NetLobbyClientWatch : public NetLobbyScene {
public:
    NetLobbyClientWatch() : NetLobbyScene(std::make_unique<NetLobbyWatch>(*GameSetting::GetInstance())) {}

protected:
    // The flow is the spectator's lobby made above.
    int LeaveReason() const override { return static_cast<const NetLobbyWatch&>(flow()).leaveReason(); }
};
