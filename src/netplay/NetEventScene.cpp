// The three athletic events of a networked tournament (race 106/206/80, Tinkon 107/207/82, melee
// 108/208/84): the local event with its bodies fed by the lockstep's words, one scene per role.
#include "netplay/NetEventScene.h"

#include "chara/CharaManager.h"
#include "netplay/NetSetupReply.h"
#include "platform/GameSetting.h"
#include "scenes/PauseMenu.h"

namespace {

NetLockstep::Options Options(NetLockstep::Role role, net_scene::Family family)
{
    NetLockstep::Options o;
    o.role = role;
    o.hostScene = net_scene::SceneId(family, NetLockstep::Role::Host);
    o.everySecondSend = true;
    o.watchUsesDelay = true;
    o.watchSeedsAtStart = true;
    return o;
}

int Lobby(NetLockstep::Role role)
{
    switch (role) {
    case NetLockstep::Role::Host: return NetLockstep::kHostLobby;
    case NetLockstep::Role::Client: return NetLockstep::kClientLobby;
    case NetLockstep::Role::Watch: return NetLockstep::kNetMenu;
    }
    return NetLockstep::kNetMenu;
}

}  // namespace

template <class Local>
NetEventScene<Local>::NetEventScene(NetLockstep::Role role, net_scene::Family family)
    : net_(Options(role, family)), family_(family)
{
    const int id = net_scene::SceneId(family, NetLockstep::Role::Host);
    net_.SetSetupBuilder([id] { return NetSetupReply::Build(id, true); });
}

template <class Local>
int NetEventScene<Local>::Run()
{
    const int state = this->subStateValue();
    if (state == PartAthleticBase::kLoad) {
        const int r = Local::Run();
        // Rules that do not fit the event send everyone back to the lobby, not to the title.
        if (r != 0) return Lobby(net_.role());
        NetLoad();
        return 0;
    }
    if (state == PartAthleticBase::kWaitMembers) return WaitMembers();
    if (int r = net_scene::OpenPass(net_, [this] { Receive(); })) return r;
    return Local::Run();
}

template <class Local>
void NetEventScene<Local>::NetLoad()
{
    if (PauseMenu* p = this->pause()) p->lock = PauseMenu::kLocked;
    CharaManager::GetInstance()->inputMode = 1;
    net_.Load();
    names_.Make();
    this->SetSubState(PartAthleticBase::kWaitMembers);
}

template <class Local>
int NetEventScene<Local>::WaitMembers()
{
    return net_scene::WaitPass(net_, *this, [this] { Receive(); },
                               [this] { this->SetSubState(PartAthleticBase::kReady); });
}

template <class Local>
void NetEventScene<Local>::SendFrame()
{
    net_.SendFrame();
}

template <class Local>
bool NetEventScene<Local>::StepFrame(int& /*next*/, std::array<uint16_t, 4>& padWords)
{
    std::array<uint16_t, 4> words{};
    net_.SetClosing(this->fadeLevel != 0);
    if (!net_.Step(net_scene::OwnPadWord(), words)) return false;
    // The round's end is decided: the fade's passes run on every machine whether their steps come
    // or not, so no machine feeds the human seats now and every machine runs the same passes.
    if (net_.closing()) return true;
    const uint16_t humans = GameSetting::GetInstance()->humanPlayers;
    for (size_t s = 0; s < 4 && s < humans; ++s) padWords[s] = static_cast<uint16_t>(padWords[s] | words[s]);
    return true;
}

template <class Local>
int NetEventScene<Local>::NetNext(int localNext, NetLockstep::Role role)
{
    if (role == NetLockstep::Role::Watch) return net_scene::kWatchJunction;
    switch (localNext) {
    case PartAthleticBase::kMemberSelect: return net_scene::SceneId(net_scene::Family::MemberSelect, role);
    case PartAthleticBase::kInterimResults: return net_scene::SceneId(net_scene::Family::InterimResults, role);
    case PartAthleticBase::kFinalResults: return net_scene::SceneId(net_scene::Family::FinalResults, role);
    default: return Lobby(role);
    }
}

template <class Local>
void NetEventScene<Local>::NextPart(int& next)
{
    if (net_.role() == NetLockstep::Role::Watch) {
        // A spectator's progress comes with the next set-up; it changes nothing here.
        next = net_scene::kWatchJunction;
        return;
    }
    int local = 0;
    Local::NextPart(local);
    next = NetNext(local, net_.role());
}

template <class Local>
void NetEventScene<Local>::Receive()
{
    net_.Receive();
    if (net_.role() != NetLockstep::Role::Watch) return;
    if (net_.TakeCatchUp()) this->catchUp = 1;
    if (net_.mismatch() && this->fadeLevel == 0 && this->shownFrames >= 30) this->fadeLevel = 1;
}

template class NetEventScene<PartAthletic1>;
template class NetEventScene<PartAthletic3>;
template class NetEventScene<PartAthletic4>;
