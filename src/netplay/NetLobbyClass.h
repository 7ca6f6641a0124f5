// The host's lobby scene.
#pragma once
#include <memory>

#include "netplay/NetLobbyHost.h"
#include "netplay/NetLobbyScene.h"
#include "platform/GameSetting.h"

// Runs the shared lobby scene with a host flow built on the global game settings.
class NetLobbyClass : public NetLobbyScene {
public:
    NetLobbyClass() : NetLobbyScene(std::make_unique<NetLobbyHost>(*GameSetting::GetInstance())) {}
};
