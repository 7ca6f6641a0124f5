// The lobby scene of every role: loading, the pass through the role's lobby, sounds and drawing of
// the lobby state (the same picture on every machine, drawn from the state alone).
#pragma once
#include <array>
#include <memory>

#include "frame/PartControlClass.h"
#include "net/NetMessages.h"
#include "netplay/NetLobbyFlow.h"
#include "netplay/NetPlayScreen.h"
#include "platform/KeyConfigRecord.h"

class NetLobbyScene : public PartControlClass {
public:
    explicit NetLobbyScene(std::unique_ptr<NetLobbyFlow> flow);
    ~NetLobbyScene() override;
    int Run() override;
    // The lobby as it stands (a driver's scripted player looks at it before it presses).
    const NetLobbyFlow& flow() const { return *flow_; }

protected:
    // The reason this role goes back to the network menu, -1 for none.
    virtual int LeaveReason() const { return -1; }

private:
    int Load();
    void Draw();

    std::unique_ptr<NetLobbyFlow> flow_;
    NetPlayScreen screen_;
    KeyConfigRecord ownKeys_;
    std::array<net::Name, 4> shownNames_{};
};
