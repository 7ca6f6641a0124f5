// The interim results of a networked tournament (host 24, remote player 25, spectator 61): the
// local standings, whose confirms and closing travel through the lockstep.
#pragma once
#include <array>
#include <cstdint>

#include "netplay/NetLockstep.h"
#include "netplay/NetMemberNames.h"
#include "scenes/InterimResultClass.h"

class NetInterimResultClass : public InterimResultClass {
public:
    NetInterimResultClass() : NetInterimResultClass(NetLockstep::Role::Host) {}

    int Run() override;
    void SendFrame() override;
    void NextPart(int* id, uint32_t firstWords) override;
    bool StepFrame(int* id, std::array<uint16_t, 4>& words) override;
    void DrawMemberNames(int seat, float x, float y) override { names_.Draw(seat, x, y); }
    int WaitMembers() override;
    virtual void Receive();

    // The seats' words of a step from their records: the human seats' own, the computer seats'
    // nothing.
    static std::array<uint16_t, 4> SeatWords(const std::array<uint16_t, 4>& records, int humans);
    // Where the screen leads once closed, by role: the between-events screen, or the lobby when
    // the rules hold no event at the current index.
    static int NetNext(int localNext, NetLockstep::Role role);

    NetLockstep& net() { return net_; }

protected:
    explicit NetInterimResultClass(NetLockstep::Role role);
    void NetLoad();

    NetLockstep net_;
    NetMemberNames names_;
};

class NetInterimResultClient : public NetInterimResultClass {
public:
    NetInterimResultClient() : NetInterimResultClass(NetLockstep::Role::Client) {}
};

// Replays the players' confirms; it closes at twice the pace, and as soon as the host has left.
class NetInterimResultClientWatch : public NetInterimResultClass {
public:
    NetInterimResultClientWatch() : NetInterimResultClass(NetLockstep::Role::Watch) {}
    void Receive() override;
};
