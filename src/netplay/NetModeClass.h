// The network menu scene: hosting, joining by a typed or pasted address, the port, the input delay,
// the spectator limit and the player card.
#pragma once
#include <memory>

#include "frame/PartControlClass.h"
#include "netplay/NetModeMenu.h"
#include "netplay/NetPlayScreen.h"
#include "platform/KeyConfigRecord.h"

class NetModeClass : public PartControlClass {
public:
    NetModeClass();
    ~NetModeClass() override;
    int Run() override;

    // The menu's own keys: arrows, Enter, Esc, right Shift and right Ctrl as buttons 1-4.
    static KeyConfigRecord OwnKeys();

private:
    int Load();
    void Draw();

    std::unique_ptr<NetModeMenu> menu_;
    NetPlayScreen screen_;
    KeyConfigRecord ownKeys_;
};
