// A remote player's lobby scene.
#pragma once
#include <memory>

#include "netplay/NetLobbyMember.h"
#include "netplay/NetLobbyScene.h"
#include "platform/GameSetting.h"

class NetLobbyClient : public NetLobbyScene {
public:
    NetLobbyClient() : NetLobbyScene(std::make_unique<NetLobbyMember>(*GameSetting::GetInstance())) {}

protected:
    // The flow is the member's lobby made above (a pointer kept by a member function called in
    // the base's initialiser would be reset by this class's own initialisers).
    int LeaveReason() const override { return static_cast<const NetLobbyMember&>(flow()).leaveReason(); }
};
