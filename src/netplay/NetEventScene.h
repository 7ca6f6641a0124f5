// The three athletic events of a networked tournament (race 106/206/80, Tinkon 107/207/82, melee
// 108/208/84): the local event with its bodies fed by the lockstep's words, one scene per role.
#pragma once
#include <array>
#include <cstdint>

#include "events/PartAthletic1.h"
#include "events/PartAthletic3.h"
#include "events/PartAthletic4.h"
#include "netplay/NetLockstep.h"
#include "netplay/NetMemberNames.h"
#include "netplay/NetSceneFrame.h"

// What every networked event adds to its local event.
template <class Local>
class NetEventScene : public Local {
public:
    int Run() override;
    void SendFrame() override;
    void NextPart(int& next) override;
    bool StepFrame(int& next, std::array<uint16_t, 4>& padWords) override;
    void DrawMemberNames(int seat, float x, float y) override { names_.Draw(seat, x, y); }
    int WaitMembers() override;
    virtual void Receive();

    NetLockstep& net() { return net_; }
    // The networked id for what the local event chose after a round (member select, the interim
    // or final results); the lobby for anything else.
    static int NetNext(int localNext, NetLockstep::Role role);

protected:
    NetEventScene(NetLockstep::Role role, net_scene::Family family);
    void NetLoad();

    NetLockstep net_;
    NetMemberNames names_;
    net_scene::Family family_;
};

class NetPartAthletic1 : public NetEventScene<PartAthletic1> {
public:
    NetPartAthletic1() : NetPartAthletic1(NetLockstep::Role::Host) {}

protected:
    explicit NetPartAthletic1(NetLockstep::Role role) : NetEventScene(role, net_scene::Family::Race) {}
};
class NetPartAthletic1Client : public NetPartAthletic1 {
public:
    NetPartAthletic1Client() : NetPartAthletic1(NetLockstep::Role::Client) {}
};
class NetPartAthletic1ClientWatch : public NetPartAthletic1 {
public:
    NetPartAthletic1ClientWatch() : NetPartAthletic1(NetLockstep::Role::Watch) {}
};

class NetPartAthletic3 : public NetEventScene<PartAthletic3> {
public:
    NetPartAthletic3() : NetPartAthletic3(NetLockstep::Role::Host) {}

protected:
    explicit NetPartAthletic3(NetLockstep::Role role) : NetEventScene(role, net_scene::Family::Tinkon) {}
};
class NetPartAthletic3Client : public NetPartAthletic3 {
public:
    NetPartAthletic3Client() : NetPartAthletic3(NetLockstep::Role::Client) {}
};
class NetPartAthletic3ClientWatch : public NetPartAthletic3 {
public:
    NetPartAthletic3ClientWatch() : NetPartAthletic3(NetLockstep::Role::Watch) {}
};

class NetPartAthletic4 : public NetEventScene<PartAthletic4> {
public:
    NetPartAthletic4() : NetPartAthletic4(NetLockstep::Role::Host) {}

protected:
    explicit NetPartAthletic4(NetLockstep::Role role) : NetEventScene(role, net_scene::Family::Melee) {}
};
class NetPartAthletic4Client : public NetPartAthletic4 {
public:
    NetPartAthletic4Client() : NetPartAthletic4(NetLockstep::Role::Client) {}
};
class NetPartAthletic4ClientWatch : public NetPartAthletic4 {
public:
    NetPartAthletic4ClientWatch() : NetPartAthletic4(NetLockstep::Role::Watch) {}
};
