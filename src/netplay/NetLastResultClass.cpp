// The final results of a networked tournament (host 26, remote player 27, spectator 86): the local
// show, whose confirms travel through the lockstep; the players go back to their lobby after it, a
// spectator to the network menu.
#include "netplay/NetLastResultClass.h"

#include "chara/CharaManager.h"
#include "netplay/NetSceneFrame.h"
#include "netplay/NetSetupReply.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"

namespace {

constexpr int kHostId = 26;
constexpr uint16_t kWatchLeaves = 255;

NetLockstep::Options Options(NetLockstep::Role role)
{
    NetLockstep::Options o;
    o.role = role;
    o.hostScene = kHostId;
    return o;
}

}  // namespace

NetLastResultClass::NetLastResultClass(NetLockstep::Role role) : net_(Options(role))
{
    net_.SetSetupBuilder([] { return NetSetupReply::Build(kHostId, true); });
}

int NetLastResultClass::Run()
{
    switch (subState) {
    case kLoad: NetLoad(); return 0;
    case kOpening:
    case kReveal:
    case kWinner:
        if (int r = net_scene::OpenPass(net_, [this] { Receive(); })) return r;
        return LastResultClass::Run();
    case kWaitMembers: return WaitMembers();
    default: return 0;
    }
}

void NetLastResultClass::NetLoad()
{
    Load();
    net_.Load();
    names_.Make();
    CharaManager::GetInstance()->inputMode = 1;
    subState = kWaitMembers;
}

int NetLastResultClass::WaitMembers()
{
    return net_scene::WaitPass(net_, *this, [this] { Receive(); }, [this] { subState = kOpening; });
}

void NetLastResultClass::SendFrame() { net_.SendFrame(); }

bool NetLastResultClass::StepFrame(int* /*id*/, std::array<uint16_t, 4>& words)
{
    std::array<uint16_t, 4> records{};
    net_.SetClosing(show_.fadeOut() != -1);
    if (!net_.Step(net_scene::OwnPadWord(), records)) return false;
    if (net_.simFrame() == 1) {
        // The load placed the light shafts from whatever the generator held before the scene's
        // seed (a spectator's from the seed itself): every machine places them again from the
        // seed at its first step, so that the show's later draws agree.
        GameRandom::Seed(GameSetting::GetInstance()->progress.prevSeed);
        show_.PlaceShafts();
    }
    // A spectator reads no inputs: its seats are confirmed by no press. Fading out, the passes
    // run whether a step comes or not: no seat is read then.
    if (net_.role() == NetLockstep::Role::Watch || net_.closing()) return true;
    const uint16_t humans = GameSetting::GetInstance()->humanPlayers;
    for (size_t s = 0; s < 4 && s < humans; ++s) words[s] = static_cast<uint16_t>(words[s] | records[s]);
    return true;
}

void NetLastResultClass::NextPart(int* id)
{
    switch (net_.role()) {
    case NetLockstep::Role::Host:
        if (show_.NextPart() != 0) *id = NetLockstep::kHostLobby;
        break;
    case NetLockstep::Role::Client:
        if (show_.NextPart() != 0) *id = NetLockstep::kClientLobby;
        break;
    case NetLockstep::Role::Watch:
        if (watchCounter_ >= kWatchLeaves) *id = NetLockstep::kNetMenu;
        if (watchCounter_ >= 1 && watchCounter_ <= 511) watchCounter_ = static_cast<uint16_t>(watchCounter_ + 2);
        break;
    }
}

void NetLastResultClass::Receive() { net_.Receive(); }

void NetLastResultClientWatch::Receive()
{
    // Kind 2 sets no catch-up here: the final results take one step a tick.
    NetLastResultClass::Receive();
    net_.TakeCatchUp();
    if (net_.mismatch() && watchCounter_ == 0) {
        watchCounter_ = 1;
        show_.StartClosingFade(1);
    }
}
