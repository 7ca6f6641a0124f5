// The lobby scene of every role.
#include "netplay/NetLobbyScene.h"

#include <algorithm>
#include <string>

#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "netplay/NetLobbyHost.h"
#include "netplay/NetMenuNotice.h"
#include "netplay/NetModeClass.h"
#include "netplay/NetPlayArt.h"
#include "platform/DInputData.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/SoundManager.h"
#include "scenes/PortraitPackSource.h"
#include "scenes/SceneSprites.h"
#include "scenes/TeamSelectCharaGraphic.h"
#include "scenes/TitleArt.h"

// Runs a lobby flow as a scene: the flow decides what happens, while this code loads the art,
// feeds in the input, plays the sounds the flow collected and draws its state. The first Run only
// loads; each later one waits on the frame timer, makes one Pass and hands a positive result back
// as the next scene. Drawing happens only on due passes and reads the flow through a const
// reference.
NetLobbyScene::NetLobbyScene(std::unique_ptr<NetLobbyFlow> flow) : flow_(std::move(flow)), ownKeys_(NetModeClass::OwnKeys()) {}

NetLobbyScene::~NetLobbyScene() = default;

int NetLobbyScene::Load()
{
    screen_.Load(u"netlobbymenu.bmp", u"netlobbychar.bmp", true);
    flow_->Load();
    subState = 1;
    GameClock::SleepMs(200);
    TeamSelectCharaGraphic* portraits = TeamSelectCharaGraphic::GetInstance();
    // The portrait object is shared, so a source it already has is kept; it must have one before
    // its thread starts.
    if (!portraits->hasSource()) portraits->SetSource(std::make_shared<PortraitPackSource>());
    portraits->StartThread();
    GameClock::SleepMs(50);
    FrameTimer::GetInstance()->Init();
    return 0;
}

int NetLobbyScene::Run()
{
    if (subState == 0) return Load();
    const bool due = FrameTimer::GetInstance()->Wait();
    LobbyInput in;
    if (due) {
        DInputData::GetInstance()->Poll();
        TeamSelectCharaGraphic::GetInstance()->Pump();
        KeyConfigRecord* seats = GameSetting::GetInstance()->GetPlayerKeys();
        in.bits = static_cast<uint16_t>(GetPadBits(&seats[0]) | GetPadBits(&ownKeys_));
        uint8_t keys[256] = {};
        DInputData::GetInstance()->GetKeyState(keys);
        in.esc = keys[1] != 0;
    }
    // Called even when no frame is due, with empty input, so that packets are taken between
    // frames.
    const int next = flow_->Pass(due, in);
    // The member and spectator flows clear their sounds at the start of a Pass, so these are
    // played after every pass, due or not, or they would be lost.
    for (int slot : flow_->sounds().slots()) SoundManager::GetInstance()->PlaySE(slot, 0);
    if (next == NetLobbyFlow::kNetMenu && LeaveReason() >= 0) NetMenuNotice::Leave(LeaveReason());
    if (next > 0) return next;
    // A receive error has been reported by the transport; the lobby goes on (no scene has -1).
    if (due && FrameTimer::GetInstance()->IsDraw()) Draw();
    return 0;
}

void NetLobbyScene::Draw()
{
    const NetLobbyFlow& f = *flow_;
    const RuleBlock& rules = GameSetting::GetInstance()->rules;
    const auto& slots = f.slots();
    for (int k = 0; k < NetLobbyFlow::kSlots; ++k) {
        // A hidden slot counts as an empty name, and SetName runs only when the name differs from
        // the one last shown.
        const net::Name& n = slots[static_cast<size_t>(k)].anim >= 0 ? slots[static_cast<size_t>(k)].name : net::Name{};
        if (n != shownNames_[static_cast<size_t>(k)]) {
            shownNames_[static_cast<size_t>(k)] = n;
            std::u16string text(n.begin(), std::find(n.begin(), n.end(), u'\0'));
            screen_.SetName(k, text);
        }
    }
    const int t = f.fadeIn();
    scene_draw::BeginFrame(0xFF000000);
    screen_.Background(f.scroll());
    screen_.SlideIn(t);
    screen_.HighlightBar(f.cursorY());
    // The values wait for the slide-in: t = 16 gives 31 and draws nothing, t = 17 gives 69 and
    // draws them.
    if (38 * t - 577 > 38) {
        const float x = netplay_art::kLobbyValueX;
        screen_.TitleDigit(title_art::kMinus, x, 66);
        screen_.TitleDigit(rules.handicap % 10, x + 17, 66);
        // The order must match rows 3 to 7 of RowY, since flag k is drawn on row 3 + k.
        const uint8_t flags[5] = {rules.freePick, rules.allowDuplicates, rules.memberSelectTimer,
                                  rules.altMember0Params, rules.shuffleSeats};
        for (int k = 0; k < 5; ++k)
            screen_.Word(flags[k] ? title_art::kOn : title_art::kOff, x, static_cast<float>(NetLobbyHost::RowY(3 + k) + 8));
    }
    for (int k = 0; k < 3; ++k) screen_.EventColumn(k, rules);
    // The players in their slot order.
    for (int i = 0; i < NetLobbyFlow::kSlots; ++i) {
        const NetLobbyFlow::Slot& s = slots[static_cast<size_t>(i)];
        // The order can come from a received message, so it is held to the four places.
        const int place = std::clamp<int>(s.order, 0, 3);
        const float x = static_cast<float>(netplay_art::kSlotX + netplay_art::kSlotStep * place);
        if (s.anim < 0) continue;
        // A card rises 30 pixels and fades in over 20 counts: at anim 10 it is 15 pixels low with
        // alpha 127.
        const float k = std::min(s.anim, 20) / 20.0f;
        const float y = netplay_art::kSlotY + 30.0f * (1.0f - k);
        screen_.Card(x, y, s.icon, i, scene_draw::White(static_cast<int>(255 * k)));
        if (s.ready) screen_.Ready(x + 120, y + 38);
    }
    screen_.SideBar(t);
    if (f.editorOpen()) {
        const int cx = title_art::kEventColumnX + title_art::kEventColumnStep * f.editorEvent();
        const int row = f.editorRow();
        // The first five editor rows are unevenly spaced and use a table; later ones are 18 apart,
        // so row 7 is at 200.
        const int y = row < 5 ? std::array<int, 5>{36, 61, 83, 101, 119}[static_cast<size_t>(row)] : 164 + 18 * (row - 5);
        screen_.Markers(cx - 10, cx + 138, y, 0);
    } else {
        screen_.Markers(106, 400, f.cursorY() + 18, f.blink());
    }
    screen_.Question(f.startYes(), f.questionAnim());
    // The opening white falls from 255 to 5 at t = 25; without the limit the alpha would turn
    // negative from t = 26.
    if (t < 26) screen_.White(255 - 10 * t);
    screen_.White(f.fadeOut());
    scene_draw::EndFrame();
    Present();
}
