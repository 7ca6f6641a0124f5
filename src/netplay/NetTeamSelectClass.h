// Team select of a networked tournament (host 18, remote player 19, spectator 56): the first scene
// after the lobby; each human team's cursor follows its seat's player through the lockstep.
#pragma once
#include <array>
#include <cstdint>

#include "netplay/NetLockstep.h"
#include "netplay/NetMemberNames.h"
#include "scenes/TeamSelectClass.h"

class NetTeamSelectClass : public TeamSelectClass {
public:
    static constexpr int kWaitMembers = 100;
    NetTeamSelectClass() : NetTeamSelectClass(NetLockstep::Role::Host) {}

    int Run() override;
    void SendFrame() override;
    bool PlayBgm() override { return true; }  // the music starts after the first run frame
    void NextPart(int* next) override;
    bool StepFrame(int* next) override;
    bool GetSeatInput(uint16_t* cursorBits, uint16_t* undoBits) override;
    void DrawMemberNames(int team, float x, float y) override { names_.Draw(team, x, y); }
    void Load() override;
    int Main() override;
    virtual void Receive();
    virtual int WaitMembers();

    NetLockstep& net() { return net_; }

protected:
    explicit NetTeamSelectClass(NetLockstep::Role role);

    NetLockstep net_;
    NetMemberNames names_;
    std::array<uint16_t, 4> words_{};  // the seats' words of the last step
    uint8_t bgmPending_ = 1;
};

class NetTeamSelectClient : public NetTeamSelectClass {
public:
    NetTeamSelectClient() : NetTeamSelectClass(NetLockstep::Role::Client) {}
};

class NetTeamSelectClientWatch : public NetTeamSelectClass {
public:
    NetTeamSelectClientWatch() : NetTeamSelectClass(NetLockstep::Role::Watch) {}
    void Receive() override;
};
