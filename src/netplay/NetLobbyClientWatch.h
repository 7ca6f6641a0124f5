// A spectator's lobby scene.
#pragma once
#include <memory>

#include "netplay/NetLobbyScene.h"
#include "netplay/NetLobbyWatch.h"
#include "platform/GameSetting.h"

class NetLobbyClientWatch : public NetLobbyScene {
public:
    NetLobbyClientWatch() : NetLobbyScene(MakeFlow()) {}

protected:
    int LeaveReason() const override { return watch_->leaveReason(); }

private:
    std::unique_ptr<NetLobbyFlow> MakeFlow()
    {
        auto m = std::make_unique<NetLobbyWatch>(*GameSetting::GetInstance());
        watch_ = m.get();
        return m;
    }
    NetLobbyWatch* watch_ = nullptr;
};
