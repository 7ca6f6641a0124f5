// Member select of a networked tournament (host 22, remote player 23, spectator 59): each human
// team's member is chosen by its seat's player through the lockstep; computer teams confirm at once.
#pragma once
#include <array>
#include <cstdint>

#include "netplay/NetLockstep.h"
#include "netplay/NetMemberNames.h"
#include "scenes/CharaSelectClass.h"

class NetCharaSelectClass : public CharaSelectClass {
public:
    static constexpr int kWaitMembers = 100;
    NetCharaSelectClass() : NetCharaSelectClass(NetLockstep::Role::Host) {}

    int Run() override;
    void SendFrame() override;
    bool PlayBgm() override { return true; }  // the music starts after the first run frame
    void NextPart(int* next) override;
    bool StepFrame(int* next, uint16_t pads[4]) override;
    void DrawMemberNames(int team, float x, float y) override { names_.Draw(team, x, y); }
    virtual void Receive();
    virtual int WaitMembers();

    // The words of a step from the seats' records: a computer seat, or every seat once the time is
    // up, presses button 1.
    static void StepWords(const std::array<uint16_t, 4>& records, int humans, bool timedOut, uint16_t pads[4]);

    NetLockstep& net() { return net_; }

protected:
    explicit NetCharaSelectClass(NetLockstep::Role role);
    void NetLoad();
    int NetMain();

    NetLockstep net_;
    NetMemberNames names_;
    uint8_t bgmPending_ = 1;
};

class NetCharaSelectClient : public NetCharaSelectClass {
public:
    NetCharaSelectClient() : NetCharaSelectClass(NetLockstep::Role::Client) {}
};

class NetCharaSelectClientWatch : public NetCharaSelectClass {
public:
    NetCharaSelectClientWatch() : NetCharaSelectClass(NetLockstep::Role::Watch) {}
    void Receive() override;
};
