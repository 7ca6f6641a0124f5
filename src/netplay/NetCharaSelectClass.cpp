// Member select of a networked tournament (host 22, remote player 23, spectator 59): each human
// team's member is chosen by its seat's player through the lockstep; computer teams confirm at once.
#include "netplay/NetCharaSelectClass.h"

#include "netplay/NetSceneFrame.h"
#include "netplay/NetSetupReply.h"
#include "platform/GameSetting.h"
#include "scenes/MenuInput.h"
#include "scenes/PauseMenu.h"
#include "scenes/SceneSprites.h"

namespace {

NetLockstep::Options Options(NetLockstep::Role role)
{
    NetLockstep::Options o;
    o.role = role;
    o.hostScene = net_scene::SceneId(net_scene::Family::MemberSelect, NetLockstep::Role::Host);
    return o;
}

}  // namespace

NetCharaSelectClass::NetCharaSelectClass(NetLockstep::Role role) : net_(Options(role))
{
    net_.SetSetupBuilder([] { return NetSetupReply::Build(22, true); });
}

int NetCharaSelectClass::Run()
{
    switch (subState) {
    case kLoad: NetLoad(); return 0;
    case kMain: return NetMain();
    case kWaitMembers: return WaitMembers();
    default: return 0;
    }
}

void NetCharaSelectClass::NetLoad()
{
    Load();
    if (pause_) pause_->lock = PauseMenu::kLocked;
    net_.Load();
    names_.Make();
    subState = kWaitMembers;
}

int NetCharaSelectClass::NetMain()
{
    if (int r = net_scene::OpenPass(net_, [this] { Receive(); })) return r;
    const int r = Main();
    if (r != 0) return r;
    if (bgmPending_) {
        scene_draw::StartMusic(music_, kMusicTries);
        bgmPending_ = 0;
    }
    return 0;
}

int NetCharaSelectClass::WaitMembers()
{
    return net_scene::WaitPass(net_, *this, [this] { Receive(); }, [this] { subState = kMain; });
}

void NetCharaSelectClass::SendFrame() { net_.SendFrame(); }

void NetCharaSelectClass::NextPart(int* next)
{
    const int e = EventScene();  // 6, 7, 8, or the title for an entry that names no event
    if (net_.role() == NetLockstep::Role::Watch) {
        *next = net_scene::kWatchJunction;
        return;
    }
    const GameSetting* gs = GameSetting::GetInstance();
    const bool fits = gs->rules.AcceptsProgress(gs->progress.eventIndex, gs->progress.round);
    if (e < RuleBlock::kRace || e > RuleBlock::kMelee || !fits) {
        // The rules name no event here, or the round lies past the event's: back to the lobby
        // rather than into a scene that has no such round.
        *next = net_.role() == NetLockstep::Role::Host ? NetLockstep::kHostLobby : NetLockstep::kClientLobby;
        return;
    }
    *next = (net_.role() == NetLockstep::Role::Host ? 100 : 200) + e;
}

void NetCharaSelectClass::StepWords(const std::array<uint16_t, 4>& records, int humans, bool timedOut, uint16_t pads[4])
{
    for (int s = 0; s < 4; ++s) pads[s] = (s < humans && !timedOut) ? records[s] : menu::kButton1;
}

bool NetCharaSelectClass::StepFrame(int* /*next*/, uint16_t pads[4])
{
    std::array<uint16_t, 4> words{};
    net_.SetClosing(menu_.fadeOut() != 0);
    if (!net_.Step(net_scene::OwnPadWord(), words)) return false;
    // Fading out, the passes run whether a step comes or not: no seat is read then.
    if (net_.closing()) return true;
    const GameSetting* gs = GameSetting::GetInstance();
    StepWords(words, gs->humanPlayers, gs->rules.memberSelectTimer && menu_.timer() <= 0, pads);
    return true;
}

void NetCharaSelectClass::Receive() { net_.Receive(); }

void NetCharaSelectClientWatch::Receive()
{
    NetCharaSelectClass::Receive();
    if (net_.TakeCatchUp()) catchUp_ = 1;
    // The host has moved on: fade out now. However few steps this machine took (it may have come
    // in just before the host left), none of the scene comes again, so a fade-in that waits on
    // steps would never end and the spectator would sit here until the host counts as silent.
    if (net_.mismatch()) menu_.BeginFadeOut();
}
