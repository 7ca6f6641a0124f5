// The rule-set scene (scene 4): loading, the pass and its drawing.
#include "scenes/RuleSetPartClass.h"

#include "chara/CharaManager.h"
#include "chara/CharaOpen.h"
#include "frame/GameClock.h"
#include "platform/DInputData.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "platform/SoundManager.h"
#include "platform/StreamSData.h"
#include "platform/TexData.h"
#include "scenes/PauseMenu.h"
#include "scenes/SceneSprites.h"
#include "scenes/SelectArt.h"

using namespace scene_draw;

namespace {
// Shows the teams' member chips and lets the pads change the current event's round count before
// play goes on. The first Run pass loads the pictures, chips, sounds and music and then sets
// subState to kMain; later passes each poll the input, step the menu and draw one frame. Run hands
// back 2 to quit, 5 once the start row is decided and 0 otherwise. The pause menu takes
// precedence: while it is open, the rule menu only records the buttons held.
enum Picture { kBackground, kChip, kTeamMenu };
// teammenu.bmp labels this scene shows: its title and its three rows.
constexpr int kTitleLabel = 5, kRowLabel = 6;
}  // namespace

RuleSetPartClass::RuleSetPartClass()
    : pictures_(std::make_unique<TexData[]>(3)), chips_(std::make_unique<TexData[]>(20))
{
}

// music_ is a raw owning pointer, so it must be released here; it is still null if loading never
// ran, which FreeMusic accepts.
RuleSetPartClass::~RuleSetPartClass() { FreeMusic(music_); }


int RuleSetPartClass::Run()
{
    switch (subState) {
    case kLoad: Load(); return 0;
    case kMain: return Main();
    default: return 0;
    }
}

// Blocks for the whole load, including the sleeps and up to three seconds of StartMusic tries.
void RuleSetPartClass::Load()
{
    LoadPicture(pictures_[kBackground], kImagePack, u"gsbg.bmp", 0xFF000000);
    SetCells(pictures_[kBackground], {{0, 0, 640, 480}});
    LoadPicture(pictures_[kChip], kImagePack, u"charachip.bmp", 0xFFFF00FF);
    SetCells(pictures_[kChip], {{853, 0, 28, 56}});
    LoadPicture(pictures_[kTeamMenu], kImagePack, u"teammenu.bmp", 0);
    pictures_[kTeamMenu].InitRect(select_art::kRuleSetLabels);
    for (int k = 0; k < select_art::kRuleSetLabels; ++k) {
        select_art::Cell c = select_art::TeamMenuLabel(k);
        pictures_[kTeamMenu].SetRect(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                                     static_cast<float>(c.h), static_cast<uint32_t>(k));
    }
    GameSetting* gs = GameSetting::GetInstance();
    CharaManager* cm = CharaManager::GetInstance();
    // Chips are stored five to a team, so team 3's member 4 lands in slot 5 * 3 + 4 = 19, the last
    // of the 20.
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m)
            CharaOpen::GetCcTex(cm->teams[static_cast<size_t>(t)].members[m].charaId, t, &chips_[5 * t + m],
                                gs->rules.allowDuplicates != 0, -1);
    GameClock::SleepMs(50);
    music_ = OpenMusic(u"lselect.wav", 8000, gs->option.musicVolume);
    GameClock::SleepMs(100);
    SoundManager::GetInstance()->LoadSE();
    pause_ = std::make_unique<PauseMenu>();
    pause_->InitTexture();
    // The option is an offset from 10: 10 gives 0, 7 gives -900.
    SoundManager::GetInstance()->SetVolume((gs->option.effectsVolume - 10) * 300);
    RenderClass::GetInstance()->SetZWriteEnable(false);
    StartMusic(music_);
    subState = kMain;
}

int RuleSetPartClass::Main()
{
    DInputData* input = DInputData::GetInstance();
    // Polling comes first because both the key state and the pause menu's Update read the devices'
    // state of this pass.
    input->Poll();
    uint8_t keys[256] = {};
    input->GetKeyState(keys);
    // Index 1 is the Escape key in DirectInput's key table. Both quit paths leave before Draw, so
    // that pass presents no frame.
    if (keys[1]) return 2;
    if (pause_ && pause_->Update()) return 2;
    GameSetting* gs = GameSetting::GetInstance();
    RuleBlock rules = gs->rules;
    int eventIndex = gs->progress.eventIndex;
    KeyConfigRecord* seats = gs->GetPlayerKeys();
    uint16_t b = 0;
    // The four pads are merged, so whichever seat presses can work the menu.
    for (int s = 0; s < 4; ++s) b = static_cast<uint16_t>(b | GetPadBits(&seats[s]));
    menu::SoundRequests sounds;
    int next = 0;
    // Update has already run, so on the pass that closes the pause menu Step is called, comparing
    // with the buttons the previous Hold stored.
    if (pause_ && pause_->open)
        menu_.Hold(b);  // the menu's input waits while the pause menu is open
    else
        next = menu_.Step(b, rules, eventIndex, sounds);
    // Step edited a local copy; without this write the new round count would be lost after the
    // frame.
    gs->rules = rules;
    for (int slot : sounds.slots()) SoundManager::GetInstance()->PlaySE(slot, 0);
    Draw(rules, eventIndex);
    return next;
}

void RuleSetPartClass::Draw(const RuleBlock& rules, int eventIndex)
{
    BeginFrame(0xFF000000);
    // The 640-wide picture is centred on the 852-wide screen: (852 - 640) / 2 = 106.
    Cell(pictures_[kBackground], 0, 106, 0);
    Cell(pictures_[kTeamMenu], kTitleLabel, 362, 170);
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) {
            float x = 213.0f * t + 32.0f * m + 28;
            Cell(pictures_[kChip], 0, x, 60);
            Cell(chips_[5 * t + m], 0, x + 1, 61);
        }
    for (int row = 0; row < RuleSetMenu::kRows; ++row) {
        float y = 220.0f + 40.0f * row;
        Cell(pictures_[kTeamMenu], kRowLabel + row, 326, y);
        if (row == menu_.row()) RenderClass::GetInstance()->DrawRect(300, y + 4, 14, 14, 0xFFF0C860, 0);
    }
    // The rounds of the event as a row of pips.
    int rounds = eventIndex >= 0 && eventIndex < RuleBlock::kSlots ? rules.rounds[static_cast<size_t>(eventIndex)] : 0;
    // An event index outside the slots gives 0 rounds and no pips. Five rounds put pips at x 470
    // to 534 in steps of 16.
    for (int k = 0; k < rounds && k < RuleBlock::kMaxRounds; ++k)
        RenderClass::GetInstance()->DrawRect(470.0f + 16.0f * k, 225, 12, 14, 0xFFF0F0E0, 0);
    if (pause_ && pause_->open) pause_->Draw(true);
    EndFrame();
    Present();
}
