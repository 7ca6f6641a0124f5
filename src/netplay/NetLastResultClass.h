// The final results of a networked tournament (host 26, remote player 27, spectator 86): the local
// show, whose confirms travel through the lockstep; the players go back to their lobby after it, a
// spectator to the network menu.
#pragma once
#include <array>
#include <cstdint>

#include "netplay/NetLockstep.h"
#include "netplay/NetMemberNames.h"
#include "scenes/LastResultClass.h"

class NetLastResultClass : public LastResultClass {
public:
    NetLastResultClass() : NetLastResultClass(NetLockstep::Role::Host) {}

    int Run() override;
    void SendFrame() override;
    void NextPart(int* id) override;
    bool StepFrame(int* id, std::array<uint16_t, 4>& words) override;
    void DrawMemberNames(int seat, float x, float y) override { names_.Draw(seat, x, y); }
    int WaitMembers() override;
    virtual void Receive();

    NetLockstep& net() { return net_; }
    uint16_t watchCounter() const { return watchCounter_; }

protected:
    explicit NetLastResultClass(NetLockstep::Role role);
    void NetLoad();

    NetLockstep net_;
    NetMemberNames names_;
    uint16_t watchCounter_ = 0;  // spectators: the close after the host has left, 2 a call
};

class NetLastResultClient : public NetLastResultClass {
public:
    NetLastResultClient() : NetLastResultClass(NetLockstep::Role::Client) {}
};

// Reads no inputs, so its show waits at the winner screen until the host has left the scene.
class NetLastResultClientWatch : public NetLastResultClass {
public:
    NetLastResultClientWatch() : NetLastResultClass(NetLockstep::Role::Watch) {}
    void Receive() override;
};
