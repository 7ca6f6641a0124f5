// The between-events screen of a networked tournament (host 20, remote player 21, spectator 57):
// the local screen, stepped by the lockstep; any seat's button 1 shortens the announcement alike.
#include "netplay/NetInterAthleticClass.h"

#include "netplay/NetSceneFrame.h"
#include "netplay/NetSetupReply.h"
#include "scenes/MenuInput.h"

namespace {

NetLockstep::Options Options(NetLockstep::Role role)
{
    NetLockstep::Options o;
    o.role = role;
    o.hostScene = net_scene::SceneId(net_scene::Family::BetweenEvents, NetLockstep::Role::Host);
    o.seatMapFromOrder = false;
    o.renewSeeds = false;
    return o;
}

}  // namespace

NetInterAthleticClass::NetInterAthleticClass(NetLockstep::Role role) : net_(Options(role))
{
    net_.SetSetupBuilder([] { return NetSetupReply::Build(20, false); });
}

void NetInterAthleticClass::SendFrame() { net_.SendFrame(); }

bool NetInterAthleticClass::StepFrame(int* /*next*/)
{
    std::array<uint16_t, 4> words{};
    net_.SetClosing(timeline_.fadeOut() != 0);
    if (!net_.Step(net_scene::OwnPadWord(), words)) return false;
    // Fading out, the passes run whether a step comes or not: no seat is read then.
    if (net_.role() == NetLockstep::Role::Watch || net_.closing()) return true;
    uint16_t b = 0;
    for (uint16_t w : words)
        if (w & menu::kButton1) b = menu::kButton1;
    timeline_.NetInput(b);
    return true;
}

void NetInterAthleticClass::NextPart(int* next)
{
    int local = 0;
    timeline_.NextPart(&local);
    if (local != 0) *next = net_scene::NextScene(net_scene::Family::MemberSelect, net_.role());
}

void NetInterAthleticClass::Load()
{
    InterAthleticClass::Load();
    net_.Load();
    subState = kWaitMembers;
}

int NetInterAthleticClass::Main()
{
    if (int r = net_scene::OpenPass(net_, [this] { Receive(); })) return r;
    return InterAthleticClass::Main();
}

int NetInterAthleticClass::WaitMembers()
{
    return net_scene::WaitPass(net_, *this, [this] { Receive(); }, [this] { subState = kMain; });
}

void NetInterAthleticClass::Receive() { net_.Receive(); }

void NetInterAthleticClientWatch::Receive()
{
    NetInterAthleticClass::Receive();
    if (net_.TakeCatchUp()) catchUp_ = 1;
    if (net_.mismatch()) timeline_.BeginFade();
}
