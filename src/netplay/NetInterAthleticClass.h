// The between-events screen of a networked tournament (host 20, remote player 21, spectator 57):
// the local screen, stepped by the lockstep; any seat's button 1 shortens the announcement alike.
#pragma once
#include <cstdint>

#include "netplay/NetLockstep.h"
#include "scenes/InterAthleticClass.h"

class NetInterAthleticClass : public InterAthleticClass {
public:
    NetInterAthleticClass() : NetInterAthleticClass(NetLockstep::Role::Host) {}

    void SendFrame() override;
    bool StepFrame(int* next) override;
    void NextPart(int* next) override;
    void Load() override;
    int Main() override;
    int WaitMembers() override;
    virtual void Receive();

    NetLockstep& net() { return net_; }

protected:
    explicit NetInterAthleticClass(NetLockstep::Role role);
    NetLockstep net_;
};

class NetInterAthleticClient : public NetInterAthleticClass {
public:
    NetInterAthleticClient() : NetInterAthleticClass(NetLockstep::Role::Client) {}
};

// Reads no inputs (its announcement runs whole) and fades out as soon as the host has moved on.
class NetInterAthleticClientWatch : public NetInterAthleticClass {
public:
    NetInterAthleticClientWatch() : NetInterAthleticClass(NetLockstep::Role::Watch) {}
    void Receive() override;
};
