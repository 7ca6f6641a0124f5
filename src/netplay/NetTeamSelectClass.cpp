// Team select of a networked tournament (host 18, remote player 19, spectator 56): the first scene
// after the lobby; each human team's cursor follows its seat's player through the lockstep.
#include "netplay/NetTeamSelectClass.h"

#include "netplay/NetSceneFrame.h"
#include "netplay/NetSetupReply.h"
#include "platform/GameSetting.h"
#include "scenes/PauseMenu.h"
#include "scenes/SceneSprites.h"

namespace {

NetLockstep::Options Options(NetLockstep::Role role)
{
    NetLockstep::Options o;
    o.role = role;
    o.hostScene = net_scene::SceneId(net_scene::Family::TeamSelect, NetLockstep::Role::Host);
    o.answerLobbyStart = true;
    return o;
}

}  // namespace

NetTeamSelectClass::NetTeamSelectClass(NetLockstep::Role role) : net_(Options(role))
{
    net_.SetSetupBuilder([] { return NetSetupReply::Build(18, false); });
}

int NetTeamSelectClass::Run()
{
    switch (subState) {
    case kLoad: Load(); return 0;
    case kMain: return Main();
    case kWaitMembers: return WaitMembers();
    default: return 0;
    }
}

void NetTeamSelectClass::Load()
{
    TeamSelectClass::Load();
    if (subState != kMain) return;  // the scene could not load its music: the program ends
    if (pause_) pause_->lock = PauseMenu::kLocked;
    // The first scene after the lobby starts the tournament afresh.
    GameSetting* gs = GameSetting::GetInstance();
    AthleticProgress progress = gs->progress;
    progress.seatOfMember = {0, 1, 2, 3};
    progress.eventIndex = 0;
    progress.round = 0;
    progress.teamTotal = {0, 0, 0, 0};
    gs->progress = progress;
    net_.Load();
    names_.Make();
    subState = kWaitMembers;
}

int NetTeamSelectClass::Main()
{
    if (int r = net_scene::OpenPass(net_, [this] { Receive(); })) return r;
    const int r = TeamSelectClass::Main();
    if (r != 0) return r;
    if (bgmPending_) {
        scene_draw::StartMusic(music_, kMusicTries);
        bgmPending_ = 0;
    }
    return 0;
}

int NetTeamSelectClass::WaitMembers()
{
    return net_scene::WaitPass(net_, *this, [this] { Receive(); }, [this] { subState = kMain; });
}

void NetTeamSelectClass::SendFrame() { net_.SendFrame(); }

void NetTeamSelectClass::NextPart(int* next)
{
    if (fadeOut_ >= 255) *next = net_scene::NextScene(net_scene::Family::BetweenEvents, net_.role());
    if (fadeOut_ != 0 && fadeOut_ < 512) fadeOut_ += 25;
}

bool NetTeamSelectClass::StepFrame(int* /*next*/)
{
    net_.SetClosing(fadeOut_ != 0);
    const bool stepped = net_.Step(net_scene::OwnPadWord(), words_);
    // Fading out, the passes run whether a step comes or not: no seat is read then.
    if (net_.closing()) words_ = {0, 0, 0, 0};
    return stepped;
}

bool NetTeamSelectClass::GetSeatInput(uint16_t* cursorBits, uint16_t* undoBits)
{
    // The words of the step StepFrame just took (every seat's record of frame simFrame - 1).
    const int h = picker_.humans();
    *cursorBits = words_[static_cast<size_t>(SeatOf(picker_.team(), h))];
    if (picker_.pickCount() != 0) *undoBits = words_[static_cast<size_t>(SeatOf(picker_.lastPickTeam(), h))];
    return true;
}

void NetTeamSelectClass::Receive() { net_.Receive(); }

void NetTeamSelectClientWatch::Receive()
{
    NetTeamSelectClass::Receive();
    if (net_.TakeCatchUp()) catchUp_ = 1;
    // The host has moved on: fade out now. The fade-in counts only the passes that stepped, and a
    // spectator that came in just before the host left gets no step of the scene again: a fade
    // that waited on the fade-in would never begin, and it would sit here until the host counts
    // as silent.
    if (net_.mismatch() && fadeOut_ == 0) fadeOut_ = 1;
}
