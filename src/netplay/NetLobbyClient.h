// A remote player's lobby scene.
#pragma once
#include <memory>

#include "netplay/NetLobbyMember.h"
#include "netplay/NetLobbyScene.h"
#include "platform/GameSetting.h"

class NetLobbyClient : public NetLobbyScene {
public:
    NetLobbyClient() : NetLobbyScene(MakeFlow()) {}

protected:
    int LeaveReason() const override { return member_->leaveReason(); }

private:
    std::unique_ptr<NetLobbyFlow> MakeFlow()
    {
        auto m = std::make_unique<NetLobbyMember>(*GameSetting::GetInstance());
        member_ = m.get();
        return m;
    }
    NetLobbyMember* member_ = nullptr;
};
