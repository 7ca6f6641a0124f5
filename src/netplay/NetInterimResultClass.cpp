// The interim results of a networked tournament (host 24, remote player 25, spectator 61): the
// local standings, whose confirms and closing travel through the lockstep.
#include "netplay/NetInterimResultClass.h"

#include "netplay/NetSceneFrame.h"
#include "netplay/NetSetupReply.h"
#include "platform/GameSetting.h"

namespace {

// Runs the interim standings in three sub-states: load, wait for the members, then the main
// passes. During those passes the lockstep supplies the seats' words, which drive the local flow,
// and the scene the flow picks is translated into the networked one for this machine's role. A
// spectator also closes when the lockstep reports a mismatch.
constexpr int kHostId = 24;

NetLockstep::Options Options(NetLockstep::Role role)
{
    NetLockstep::Options o;
    o.role = role;
    o.hostScene = kHostId;
    o.watchUsesDelay = true;
    return o;
}

}  // namespace

NetInterimResultClass::NetInterimResultClass(NetLockstep::Role role) : net_(Options(role))
{
    net_.SetSetupBuilder([] { return NetSetupReply::Build(kHostId, true); });
}

int NetInterimResultClass::Run()
{
    switch (subState) {
    case kLoad: NetLoad(); return 0;
    // A nonzero result from OpenPass ends the scene's pass at once, and Main does not run.
    case kMain:
        if (int r = net_scene::OpenPass(net_, [this] { Receive(); })) return r;
        return Main();
    case kWaitMembers: return WaitMembers();
    default: return 0;
    }
}

void NetInterimResultClass::NetLoad()
{
    Load();  // marks the computer seats confirmed
    net_.Load();
    names_.Make();
    subState = kWaitMembers;
}

int NetInterimResultClass::WaitMembers()
{
    return net_scene::WaitPass(net_, *this, [this] { Receive(); }, [this] { subState = kMain; });
}

void NetInterimResultClass::SendFrame() { net_.SendFrame(); }

// Seats past the human count get zero whatever their record holds: with 2 humans, {1, 2, 4, 8}
// becomes {1, 2, 0, 0}.
std::array<uint16_t, 4> NetInterimResultClass::SeatWords(const std::array<uint16_t, 4>& records, int humans)
{
    std::array<uint16_t, 4> w{};
    for (int s = 0; s < 4; ++s)
        if (s < humans) w[static_cast<size_t>(s)] = records[static_cast<size_t>(s)];
    return w;
}

bool NetInterimResultClass::StepFrame(int* /*id*/, std::array<uint16_t, 4>& words)
{
    // Esc is not read: a networked tournament is left in the lobby.
    std::array<uint16_t, 4> records{};
    // Set before Step, so the lockstep knows of the closing when it is asked for this step.
    net_.SetClosing(flow_.closeFade() != 0);
    if (!net_.Step(net_scene::OwnPadWord(), records)) return false;
    // Closing, the passes run whether a step comes or not: no seat is read then.
    if (net_.closing()) return true;
    const std::array<uint16_t, 4> seats = SeatWords(records, GameSetting::GetInstance()->humanPlayers);
    std::array<uint16_t, 4> fed{};
    flow_.Input(seats, fed);
    // Any human seat can act through the first word: seats {1, 4, 0, 0} add 5 to it, and bits
    // already set there stay.
    words[0] = static_cast<uint16_t>(words[0] | seats[0] | seats[1] | seats[2] | seats[3]);
    return true;
}

// Zero means no scene is chosen yet and is tested before the role, so a spectator does not leave
// early. 12 becomes 20 on the host and 21 on the remote player; any other value leads to the
// role's lobby.
int NetInterimResultClass::NetNext(int localNext, NetLockstep::Role role)
{
    if (localNext == 0) return 0;
    if (role == NetLockstep::Role::Watch) return net_scene::kWatchJunction;
    if (localNext == 12) return net_scene::SceneId(net_scene::Family::BetweenEvents, role);
    return role == NetLockstep::Role::Host ? NetLockstep::kHostLobby : NetLockstep::kClientLobby;
}

void NetInterimResultClass::NextPart(int* id, uint32_t /*firstWords*/)
{
    const int next = NetNext(flow_.NextPart(rules_.EventAt(progress_.eventIndex)), net_.role());
    // The caller's id is left untouched until a scene is chosen.
    if (next != 0) *id = next;
    if (net_.role() == NetLockstep::Role::Watch) flow_.HastenClose();
}

void NetInterimResultClass::Receive() { net_.Receive(); }

void NetInterimResultClientWatch::Receive()
{
    NetInterimResultClass::Receive();
    if (net_.TakeCatchUp()) catchUp_ = 1;
    // Once closing, StepFrame returns true even without a step, so the spectator's close does not
    // depend on a host that has moved on.
    if (net_.mismatch()) flow_.BeginCloseOnceOpen();
}
