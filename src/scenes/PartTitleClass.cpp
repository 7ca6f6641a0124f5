// The title scene: intro, hidden voice input, prologue, main menu with its curtain, and the game
// set-up and options screens that open from it.
#include "scenes/PartTitleClass.h"

#include <algorithm>
#include <string>

#include "chara/CharaManager.h"
#include "chara/CharaSheetCache.h"
#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "platform/DInputData.h"
#include "platform/DeviceTexture.h"
#include "platform/ErrorReport.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/PackFile.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/SoundManager.h"
#include "platform/StreamSData.h"
#include "platform/TT_Data.h"
#include "platform/TexData.h"
#include "platform/TextTexture.h"
#include "platform/Utf16.h"
#include "scenes/KeyNameTable.h"
#include "scenes/PortraitPackSource.h"
#include "scenes/SceneSprites.h"
#include "scenes/TeamSelectCharaGraphic.h"
#include "scenes/TitleArt.h"

namespace {

// Runs the title as a state machine: Run picks one handler from subState, and the handler does one
// frame or, for the first state, the loading. After loading, a frame waits for the timer, polls
// input, steps a menu object, plays the sounds it asks for, then draws its state between BeginDraw
// and EndDraw. The menu objects hold the rules and counters, while this code moves settings
// between them and GameSetting. Handlers return 0 to stay on the title and another number to go to
// another scene.
constexpr const char16_t* kImagePack = u"data\\image.npf";
constexpr const char16_t* kImage01Pack = u"data\\image01.npf";
constexpr const char16_t* kSoundPack = u"data\\Sound.npf";
constexpr uint32_t kTransparentBlack = 0xFF000000;
constexpr int kScreenW = 852, kScreenH = 480;

// Interface pictures by index.
enum Interface {
    // The order must match kInterfacePictures, since LoadPictures fills each index from the entry
    // at the same place.
    kBackdrop, kLogo, kParts, kMenuWindow, kLight, kMenuBar, kPane, kSideBar, kStartBar, kSetupBar,
    kSetupMenu, kSetupChara, kSetupParts, kOptionMenu, kOptionChara
};

struct PictureSpec {
    const char16_t* pack;
    const char16_t* name;
    uint32_t key;
};
// Overlays load with black as the see-through colour so the backgrounds show between their panels.
constexpr PictureSpec kInterfacePictures[PartTitleClass::kInterfaceCount] = {
    {kImagePack, u"title.bmp", kTransparentBlack},
    {kImagePack, u"titlelogo.bmp", kTransparentBlack},
    {kImage01Pack, u"titleparts.bmp", kTransparentBlack},
    {kImagePack, u"titlemenuwindow.bmp", kTransparentBlack},
    {kImagePack, u"titlelight.bmp", 0},
    {kImagePack, u"titlemenubase.bmp", kTransparentBlack},
    {kImagePack, u"fusumapane.bmp", kTransparentBlack},
    {kImagePack, u"titlesideber.bmp", kTransparentBlack},
    {kImagePack, u"gamesetstartber.bmp", kTransparentBlack},
    {kImagePack, u"gamesetmenubase.bmp", kTransparentBlack},
    {kImagePack, u"gamesetmenuber.bmp", kTransparentBlack},
    {kImagePack, u"gamesetchar.bmp", kTransparentBlack},
    {kImagePack, u"gamesetparts.bmp", kTransparentBlack},
    {kImage01Pack, u"optionmenuber.bmp", kTransparentBlack},
    {kImage01Pack, u"optionchar.bmp", kTransparentBlack},
};
// Indexed by the chosen menu row in DrawCurtain and by fixed numbers in the sub-screens (0 set-up,
// 2 options), so the order matters.
constexpr const char16_t* kBackgroundNames[PartTitleClass::kBackgroundCount] = {
    u"gamesetbg.bmp", u"netvsbg.bmp", u"optionbg.bmp", u"gallerybg.bmp"};
constexpr const char16_t* kPrologueNames[PartTitleClass::kPrologueCount] = {u"op00.bmp", u"op01.bmp", u"op02.bmp"};

// LoadPictures ignores a false result. A picture without a texture is skipped later by Sprite, so
// the title still runs with one missing.
bool LoadPicture(TexData& tex, const char16_t* pack, const char16_t* name, uint32_t key)
{
    if (!RenderClass::GetInstance()->TexPackOpen(pack, name, &tex.texture, key, 0, 0)) return false;
    return tex.GetSize();
}

void SetCell(TexData& tex, int index, const title_art::Cell& c)
{
    tex.SetRect(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                static_cast<float>(c.h), static_cast<uint32_t>(index));
}

void SetCells(TexData& tex, std::initializer_list<title_art::Cell> cells)
{
    // The table is sized before SetCell writes into it, and cells get their index from their place
    // in the list.
    tex.InitRect(static_cast<uint32_t>(cells.size()));
    int i = 0;
    for (const title_art::Cell& c : cells) SetCell(tex, i++, c);
}

// Puts the clamped alpha over white, so counters may overshoot: 276 gives 0xFFFFFFFF and -5 gives
// 0x00FFFFFF.
uint32_t Alpha(int a) { return (static_cast<uint32_t>(std::clamp(a, 0, 255)) << 24) | 0xFFFFFF; }

std::u16string Number(int n) { return utf16::FromUtf8(std::to_string(n)); }

}  // namespace

KeyConfigRecord PartTitleClass::OwnKeys()
{
    KeyConfigRecord r;
    // A fixed set beside the seats' own keys, so the menus stay usable whatever the players bind.
    // Codes 28 and 1 are the two that OptionsMenu keeps for Enter and Esc.
    r.codes = {200, 208, 203, 205, 28, 1, 54, 157, KeyConfigRecord::kUnbound};
    return r;
}

PartTitleClass::PartTitleClass() : ownKeys_(OwnKeys()) {}

PartTitleClass::~PartTitleClass()
{
    // The texts are raw pointers owned by this scene, so they must be freed by hand.
    for (int p = 0; p < 4; ++p) FreeKeyTexts(p);
    font_.reset();
    scene_draw::FreeMusic(music_);
}

int PartTitleClass::Run()
{
    switch (subState) {
    case kLoad: return Load();
    case kIntro: return Intro();
    case kPrologue: return Prologue();
    case kMainMenu: return MainMenu();
    case kGameSetup: return GameSetup();
    case kKeyConfig: return KeyConfig();
    default: return 0;
    }
}

// ---------------------------------------------------------------- loading

int PartTitleClass::Load()
{
    // No tournament goes on (one left from the pause menu ends here too).
    CharaSheetCache::GetInstance()->Empty();
    ScreenTarget::GetInstance()->Create(kScreenW, kScreenH);
    LoadPictures();

    GameSetting* gs = GameSetting::GetInstance();
    gs->AssignPads(false);
    for (int p = 0; p < 4; ++p) MakeKeyTexts(p);

    GameClock::SleepMs(50);
    // The stream object has to exist before ApplyVolumes below, which skips the music when there
    // is none.
    music_ = new StreamSData;
    uint32_t offset = 0;
    uint32_t size = PackFindMember(kSoundPack, u"title.wav", offset);
    if (size != 0 && music_->Open(kSoundPack, 1, size, offset)) music_->SetLoopPoint(12573);
    GameClock::SleepMs(100);

    SoundManager::GetInstance()->LoadSE();
    SoundManager::GetInstance()->LoadVoice();

    const OptionRecord& opt = gs->option;
    ApplyVolumes(opt.musicVolume, opt.effectsVolume);
    loadStats_ = {opt.voiceCount, opt.voiceQuarters, opt.voiceBest, opt.voiceBestQuarters};
    // Kept apart from the option record as the value at load time, and passed to UpdateStats when
    // the intro ends.
    loadQuarters_ = opt.voiceQuarters;

    gs->progress = AthleticProgress::Fresh();
    RenderClass::GetInstance()->SetZWriteEnable(false);
    CharaManager::GetInstance()->inputMode = 0;
    GameRandom::Seed(GameClock::NowMs());

    // Back from the network menu, or back here because the scene chosen is not there: the menu.
    if (prevId == 15 || prevId == 2) {
        subState = kMainMenu;
        StartMusic();
    } else {
        subState = kIntro;
    }
    GameClock::SleepMs(200);
    TeamSelectCharaGraphic* portraits = TeamSelectCharaGraphic::GetInstance();
    // The source is set once and before the thread starts. A later visit to the title finds it in
    // place and keeps it.
    if (!portraits->hasSource()) portraits->SetSource(std::make_shared<PortraitPackSource>());
    portraits->StartThread();
    GameClock::SleepMs(50);
    // Comes after all the loading and pauses, just before the first BeginFrame waits on this
    // timer.
    FrameTimer::GetInstance()->Init();
    return 0;
}

void PartTitleClass::LoadPictures()
{
    interface_ = std::make_unique<TexData[]>(kInterfaceCount);
    backgrounds_ = std::make_unique<TexData[]>(kBackgroundCount);
    prologue_ = std::make_unique<TexData[]>(kPrologueCount);
    for (int i = 0; i < kInterfaceCount; ++i) {
        const PictureSpec& p = kInterfacePictures[i];
        LoadPicture(interface_[i], p.pack, p.name, p.key);
    }
    SetCells(interface_[kBackdrop], {{0, 0, 852, 480}});
    SetCells(interface_[kLogo], {{0, 0, 640, 320}});
    TexData& parts = interface_[kParts];
    // Cells 0 to 2 are the logo parts, 3 to 7 the menu entries, 8 and 9 the left and right
    // markers. The drawing code uses these numbers directly. DrawDigit and DrawWord take their
    // rectangles from title_art instead of from cells 10 and 11.
    parts.InitRect(15);
    for (int i = 0; i < 3; ++i) SetCell(parts, i, title_art::kLogoParts[i]);
    for (int k = 0; k < 5; ++k) SetCell(parts, 3 + k, title_art::MenuEntry(k));
    SetCell(parts, 8, title_art::kMarkerLeft);
    SetCell(parts, 9, title_art::kMarkerRight);
    SetCell(parts, 10, title_art::Word(0));
    SetCell(parts, 11, title_art::Digit(0));
    SetCell(parts, 12, title_art::kGuide);
    SetCell(parts, 13, {118, 92, 81, 20});
    SetCell(parts, 14, {118, 113, 81, 20});
    SetCells(interface_[kMenuWindow], {{0, 0, 852, 240}});
    SetCells(interface_[kLight], {{0, 0, 852, 480}});
    SetCells(interface_[kMenuBar], {{0, 0, 852, 40}});
    SetCells(interface_[kPane], {{0, 0, 213, 480}});
    // Cell 0 is the bar itself, cell 1 a piece that slides in from the left, and 2 + r the piece
    // for background r, as DrawSideBar reads them.
    interface_[kSideBar].InitRect(5);
    for (int i = 0; i < 5; ++i) SetCell(interface_[kSideBar], i, title_art::kSideBar[i]);
    SetCells(interface_[kStartBar], {{0, 0, 852, 100}});
    SetCells(interface_[kSetupBar], {{0, 0, 836, 36}});
    SetCells(interface_[kSetupMenu], {{92, 0, 334, 480}});
    SetCells(interface_[kSetupChara], {{92, 0, 228, 480}});
    interface_[kSetupParts].InitRect(6);
    for (int i = 0; i < 6; ++i) SetCell(interface_[kSetupParts], i, title_art::kSetupParts[i]);
    SetCells(interface_[kOptionMenu], {{92, 0, 760, 480}});
    SetCells(interface_[kOptionChara], {{92, 0, 760, 480}});
    for (int i = 0; i < kBackgroundCount; ++i) {
        LoadPicture(backgrounds_[i], kImagePack, kBackgroundNames[i], 0);
        SetCells(backgrounds_[i], {{0, 0, 852, 480}});
    }
    LoadPicture(prologue_[0], kImagePack, kPrologueNames[0], kTransparentBlack);
    SetCells(prologue_[0], {{0, 0, 852, 480}});
    LoadPicture(prologue_[1], kImagePack, kPrologueNames[1], 0);
    // One tall strip, of which DrawPrologueFrame shows a window 328 high.
    SetCells(prologue_[1], {{0, 0, 852, 2944}});
    LoadPicture(prologue_[2], kImagePack, kPrologueNames[2], 0);
    prologue_[2].InitRect(7);
    for (int k = 0; k < 7; ++k) SetCell(prologue_[2], k, title_art::Caption(k));
}

// ---------------------------------------------------------------- shared frame pieces

bool PartTitleClass::BeginFrame()
{
    // On false the callers return at once, so input, counters and drawing all stand still together
    // until a frame is due.
    if (!FrameTimer::GetInstance()->Wait()) return false;
    DInputData::GetInstance()->Poll();
    // The title shows no portrait: they wait, read but not yet textures, for team select.
    TeamSelectCharaGraphic::GetInstance()->FinishDeferredRelease();
    return true;
}

// All four seats are merged, so any player can work the screens that use this. The intro and the
// prologue read just these bits, without the title's own keys.
uint16_t PartTitleClass::PlayerPads() const
{
    KeyConfigRecord* seats = GameSetting::GetInstance()->GetPlayerKeys();
    uint16_t b = 0;
    for (int i = 0; i < 4; ++i) b = static_cast<uint16_t>(b | GetPadBits(&seats[i]));
    return b;
}

uint16_t PartTitleClass::MenuBits() const
{
    // Adds the title's own keys to the seats' bits, for the main menu and the game set-up.
    return static_cast<uint16_t>(PlayerPads() | GetPadBits(&ownKeys_));
}

bool PartTitleClass::EscQuits()
{
    // The old state must be read before NoteEsc overwrites it. Quitting needs a new press, so an
    // Esc held since an earlier frame does nothing.
    const uint8_t before = escHeld_;
    NoteEsc();
    const bool quit = escHeld_ != 0 && before == 0;
    if (quit) Quit();
    return quit;
}

void PartTitleClass::NoteEsc()
{
    uint8_t keys[256] = {};
    DInputData::GetInstance()->GetKeyState(keys);
    // The set-up and options screens call this without quitting. An Esc still down on return to
    // the main menu is then already noted and doesn't end the game.
    escHeld_ = keys[1] != 0 ? 1 : 0;
}

void PartTitleClass::Quit() { RequestQuit(); }

void PartTitleClass::StartMusic()
{
    // Each way into the main menu calls this, so music that already plays is left alone. After a
    // failed start the flag stays false and the next call tries again.
    if (musicStarted_ || !music_) return;
    musicStarted_ = scene_draw::StartMusic(music_, kMusicTries);
}

void PartTitleClass::PlaySounds(const menu::SoundRequests& sounds)
{
    for (int slot : sounds.slots()) SoundManager::GetInstance()->PlaySE(slot, 0);
}

void PartTitleClass::ApplyVolumes(uint16_t music, uint16_t effects)
{
    // Volume 10 gives 0, 5 gives -1500 and 0 gives -3000.
    if (music_) music_->SetVolume((static_cast<int>(music) - 10) * 300);
    SoundManager::GetInstance()->SetVolume((static_cast<int>(effects) - 10) * 300);
}

// ---------------------------------------------------------------- intro and prologue

int PartTitleClass::Intro()
{
    if (!BeginFrame()) return 0;
    uint16_t pads = PlayerPads();
    if (EscQuits()) return 0;
    TitleIntro::Result r = intro_.Step(pads);
    // A negative number means that no voice is due on this frame.
    if (intro_.voiceToPlay() >= 0) SoundManager::GetInstance()->PlayVoice(intro_.voiceToPlay(), 0);
    DrawIntroFrame(intro_.counter());
    if (r == TitleIntro::Result::ToMainMenu) {
        GameSetting* gs = GameSetting::GetInstance();
        VoiceStats s{gs->option.voiceCount, gs->option.voiceQuarters, gs->option.voiceBest,
                     gs->option.voiceBestQuarters};
        // The statistics are worked out in a local copy, then written back field by field and
        // saved. This happens on the way to the main menu; the way to the prologue leaves them as
        // they are.
        TitleIntro::UpdateStats(s, intro_.progress(), intro_.voicesPlayed(), loadQuarters_);
        gs->option.voiceCount = s.count;
        gs->option.voiceQuarters = s.quarters;
        gs->option.voiceBest = s.best;
        gs->option.voiceBestQuarters = s.bestQuarters;
        gs->SaveOption();
        GameClock::SleepMs(50);
        subState = kMainMenu;
        StartMusic();
    } else if (r == TitleIntro::Result::ToPrologue) {
        subState = kPrologue;
        StartMusic();
    }
    return 0;
}

int PartTitleClass::Prologue()
{
    if (!BeginFrame()) return 0;
    uint16_t pads = PlayerPads();
    bool end = prologue2_.Step(pads);
    if (EscQuits()) return 0;
    DrawPrologueFrame();
    // The last frame is still drawn before the state changes, so there is no gap on the screen.
    if (end) {
        subState = kMainMenu;
        StartMusic();
    }
    return 0;
}

// ---------------------------------------------------------------- main menu

int PartTitleClass::MainMenu()
{
    if (!BeginFrame()) return 0;
    if (EscQuits()) return 0;
    uint16_t bits = MenuBits();
    TitleMainMenu::Result r = menu_.Step(bits);
    PlaySounds(menu_.sounds());
    if (r == TitleMainMenu::Result::Quit) {
        Quit();
        return 0;
    }
    if (r == TitleMainMenu::Result::Chosen) {
        // Voices are played in the intro, and no way leads back there from here without loading
        // again.
        SoundManager::GetInstance()->ReleaseVoice();
        switch (menu_.chosenRow()) {
        case TitleMainMenu::kGameSetup:
            subState = kGameSetup;
            // Passes on the buttons still down, so the press that chose this row doesn't also act
            // in the new screen.
            setup_.Enter(menu_.prevBits());
            return 0;
        case TitleMainMenu::kOptions:
            subState = kKeyConfig;
            options_.Enter(menu_.prevBits());
            return 0;
        // Every other chosen row goes to the network menu. Load knows the way back by the same
        // number, 15, in prevId, and then skips the intro.
        default:
            subState = kNetworkMenu;
            return 15;
        }
    }
    DrawMainMenuFrame();
    return 0;
}

void PartTitleClass::BackToMainMenu()
{
    menu_.Reopen();
    subState = kMainMenu;
}

// ---------------------------------------------------------------- game set-up

int PartTitleClass::GameSetup()
{
    if (!BeginFrame()) return 0;
    NoteEsc();
    GameSetting* gs = GameSetting::GetInstance();
    // Step edits this copy, and it is written back whatever the result, so changes also survive
    // going back to the main menu.
    RuleBlock rules = gs->rules;
    GameSetupMenu::Result r = setup_.Step(MenuBits(), rules, gs->humanPlayers, gs->cpuPlayers);
    gs->rules = rules;
    PlaySounds(setup_.sounds());
    if (r == GameSetupMenu::Result::StartTournament) {
        SoundManager::GetInstance()->ReleaseVoice();
        // The seats are dealt here, at the start of the tournament, because the shuffle switch can
        // change until then.
        gs->AssignPads(gs->rules.shuffleSeats != 0);
        return 3;
    }
    if (r == GameSetupMenu::Result::BackToMainMenu) {
        // Set before the menu reopens, so that the button that closed this screen counts as held
        // there.
        menu_.setPrevBits(setup_.prevBits());
        BackToMainMenu();
        return 0;
    }
    DrawGameSetupFrame();
    return 0;
}

// ---------------------------------------------------------------- options and keys

int PartTitleClass::KeyConfig()
{
    if (!BeginFrame()) return 0;
    NoteEsc();
    GameSetting* gs = GameSetting::GetInstance();
    KeyConfigRecord* seats = gs->GetPlayerKeys();
    OptionsFrameInput in;
    // Unlike the other menus this one reads player 1's pad alone, plus the title's own keys.
    in.bits = static_cast<uint16_t>(GetPadBits(&seats[0]) | GetPadBits(&ownKeys_));
    in.input = &DInputData::GetInstance()->snapshot();
    OptionValues v{gs->option.effectsVolume, gs->option.musicVolume, gs->option2.altStagePicture};
    KeyConfigRecord edit[4] = {seats[0], seats[1], seats[2], seats[3]};
    OptionsMenu::Result r = options_.Step(in, v, edit);
    // The edited seats must be stored before any text is made, because MakeKeyText reads the
    // records from GameSetting and not from this copy.
    for (int p = 0; p < 4; ++p) seats[p] = edit[p];
    if (options_.volumeChanged()) {
        gs->option.effectsVolume = v.effectsVolume;
        gs->option.musicVolume = v.musicVolume;
        // A change is heard at once, while the option file is written when the screen is left.
        ApplyVolumes(v.musicVolume, v.effectsVolume);
    }
    if (options_.option2Changed()) {
        Option2Record o2 = gs->option2;
        o2.altStagePicture = v.altStagePicture;
        gs->SetOption2(&o2);
    }
    // A set bit p remakes all ten texts of player p, after a capture starts or is cancelled, or
    // for everyone when the page opens or defaults are restored. A single captured code comes
    // through texts() below.
    for (int p = 0; p < 4; ++p)
        if (options_.fullTexts() & (1u << p)) MakeKeyTexts(p);
    for (const OptionsMenu::TextRequest& t : options_.texts()) MakeKeyText(t.player, t.text, t.failCode);
    PlaySounds(options_.sounds());
    if (r == OptionsMenu::Result::Leave) {
        LeaveOptions();
        return 0;
    }
    DrawOptionsFrame();
    return 0;
}

void PartTitleClass::LeaveOptions()
{
    // Saving happens once, on leaving, so stepping through volumes or keys doesn't write the files
    // each time.
    OptionsMenu::SaveSettings(*GameSetting::GetInstance());
    menu_.setPrevBits(options_.prevBits());
    BackToMainMenu();
}

// ---------------------------------------------------------------- key-name texts

void PartTitleClass::FreeKeyTexts(int player)
{
    // Taken by reference, so the array entry itself becomes null and can't be freed twice or
    // drawn.
    for (TT_Data*& t : keyTexts_[player]) {
        delete t;
        t = nullptr;
    }
}

bool PartTitleClass::MakeKeyText(int player, int text, int failCode)
{
    const KeyConfigRecord& rec = GameSetting::GetInstance()->GetPlayerKeys()[player];
    std::u16string label;
    if (text == 0) {
        // Joysticks count from 0 in the record and from 1 on the screen, and buttons below do the
        // same: code 0 shows as 1.
        label = rec.IsJoystick() ? Number(rec.joystick + 1) : u"Key";
    } else {
        uint8_t code = rec.codes[static_cast<size_t>(text - 1)];
        // An unbound code leaves the label empty. That counts as success, with a null text that
        // DrawKeyText skips.
        if (code == KeyConfigRecord::kUnbound) {
            label.clear();
        } else if (!rec.IsJoystick()) {
            label = std::u16string(KeyNameTable::Name(code));
        } else if (code >= KeyConfigRecord::kAxisYMin && code <= KeyConfigRecord::kAxisXMax) {
            static constexpr const char16_t* arrows[4] = {u"↑", u"↓", u"←", u"→"};
            // Relies on the four axis codes following one another in the order of the arrows: Y
            // least, Y most, X least, X most.
            label = arrows[code - KeyConfigRecord::kAxisYMin];
        } else {
            label = Number(code + 1);
        }
    }
    // The old text goes before the empty-label return, so a cleared binding also disappears from
    // the screen.
    delete keyTexts_[player][text];
    keyTexts_[player][text] = nullptr;
    if (label.empty()) return true;
    // The font is made on the first label that needs it and then kept for later ones.
    if (!font_) {
        font_ = std::make_unique<TextTexture>();
        font_->SetFont(36, u"MS ゴシック");
    }
    keyTexts_[player][text] = font_->MakeText(label, TextTexture::kGrey17, nullptr);
    if (!keyTexts_[player][text]) {
        // Codes 0 and 1 each show their message. MakeKeyTexts passes -1 to keep this quiet, since
        // it reports for the whole player.
        if (failCode == 0) ErrorReport::Show(u"テキストテクスチャ取得失敗。(0)");
        if (failCode == 1) ErrorReport::Show(u"テキストテクスチャ取得失敗。(1)");
        return false;
    }
    return true;
}

void PartTitleClass::MakeKeyTexts(int player)
{
    const KeyConfigRecord& rec = GameSetting::GetInstance()->GetPlayerKeys()[player];
    FreeKeyTexts(player);
    bool ok = MakeKeyText(player, 0, -1);
    // For a keyboard player the first failure among texts 1 to 4 ends the loop and is reported
    // once. For a joystick those failures are passed over, as are failures of texts 5 to 9 for
    // both.
    for (int t = 1; t <= 4 && ok; ++t)
        if (!MakeKeyText(player, t, -1) && !rec.IsJoystick()) ok = false;
    if (!ok) {
        ErrorReport::Show(u"テキストテクスチャ取得失敗。(0)");
        return;
    }
    for (int t = 5; t < kTextsPerPlayer; ++t) MakeKeyText(player, t, -1);
}

// ---------------------------------------------------------------- drawing

namespace {

// One textured quad of a source rectangle; mode bits as the renderer takes them.
void Sprite(TexData& tex, float l, float t, float w, float h, float x, float y, uint32_t colour, uint32_t mode,
            Transform2D* tr = nullptr)
{
    // Lets a picture that failed to load simply stay undrawn.
    if (!tex.texture) return;
    SpriteDesc d;
    d.x = l;
    d.y = t;
    d.w = w;
    d.h = h;
    d.colour = colour;
    d.texWidth = tex.width;
    d.texHeight = tex.height;
    RenderClass::GetInstance()->DrawSprite(&d, tex.texture, x, y, 0.0f, tr, mode);
}

const TexRect* CellOf(const TexData& tex, int cell)
{
    // Null for an index out of range or a picture without cells, which the callers take as nothing
    // to draw.
    if (cell < 0 || static_cast<uint32_t>(cell) >= tex.rectCount || !tex.rect) return nullptr;
    return &tex.rect[cell];
}

}  // namespace

void PartTitleClass::BeginDraw(uint32_t clearColour)
{
    RenderClass* r = RenderClass::GetInstance();
    r->ResetRenderTarget();
    ScreenTarget::GetInstance()->Begin();
    r->Clear(3, clearColour, 1.0f);
    // Mode 1 is the state each frame starts from. Code that switches to mode 2 must set 1 again,
    // or what is drawn after it changes too.
    r->SetBlendMode(1);
}

void PartTitleClass::EndDraw()
{
    // Closes what BeginDraw opened. The screen target has to end before the frame is presented.
    ScreenTarget::GetInstance()->End();
    Present();
}

void PartTitleClass::DrawCell(TexData& tex, int cell, float x, float y, uint32_t colour, uint32_t mode, float scale)
{
    const TexRect* c = CellOf(tex, cell);
    if (!c) return;
    // At normal size the sprite goes out without a transform. Any other scale is applied equally
    // in both directions.
    if (scale == 1.0f) {
        Sprite(tex, c->x, c->y, c->w, c->h, x, y, colour, mode);
        return;
    }
    Transform2D tr;
    tr.scaleX = scale;
    tr.scaleY = scale;
    tr.pivotFlags = 3;
    Sprite(tex, c->x, c->y, c->w, c->h, x, y, colour, mode, &tr);
}

void PartTitleClass::DrawCellPart(TexData& tex, int cell, float sx, float sy, float sw, float sh, float x, float y,
                                  uint32_t colour)
{
    const TexRect* c = CellOf(tex, cell);
    // sx and sy count from the cell's own corner. The part isn't cut to the cell, so callers must
    // keep it inside.
    if (!c || sw <= 0 || sh <= 0) return;
    Sprite(tex, c->x + sx, c->y + sy, sw, sh, x, y, colour, 0);
}

void PartTitleClass::DrawWhite(int alpha)
{
    if (alpha <= 0) return;
    // The cap is needed because the leave counters reach 276, which would spill out of the alpha
    // byte.
    uint32_t colour = (static_cast<uint32_t>(std::min(alpha, 255)) << 24) | 0xFFFFFF;
    RenderClass::GetInstance()->DrawRect(0, 0, kScreenW, kScreenH, colour, 0);
}

void PartTitleClass::DrawIntroFrame(int t)
{
    BeginDraw(0xFF000000);
    // Later parts cover earlier ones, so part 0 ends up in front.
    for (int part : {1, 2, 0}) {
        TitleIntro::LogoPart p = TitleIntro::Logo(part, t);
        if (p.shown) DrawCell(interface_[kParts], part, 326, p.y, Alpha(p.alpha));
    }
    EndDraw();
}

void PartTitleClass::DrawPrologueFrame()
{
    int t = prologue2_.counter();
    int a = TitlePrologue::PictureAlpha(t);
    BeginDraw(0xFF000000);
    if (t < 200) {
        static constexpr float ys[3] = {248, 180, 203};
        // The logo fades out by exactly as much as the picture fades in, until frame 200.
        for (int part = 0; part < 3; ++part) DrawCell(interface_[kParts], part, 326, ys[part], Alpha(255 - a));
    }
    // The window covers y 76 to 404, and the two bars below fill the 76 rows left above and
    // beneath it. Scrolling moves the source, not the place on the screen.
    DrawCellPart(prologue_[1], 0, 0, TitlePrologue::kStripTop + prologue2_.scroll(), 852, 328, 0, 76, Alpha(a));
    DrawCell(prologue_[0], 0, 0, 0, Alpha(a));
    RenderClass* r = RenderClass::GetInstance();
    // The alpha is shifted without a clamp, so PictureAlpha has to stay within 0 to 255.
    r->DrawRect(0, 0, 852, 76, static_cast<uint32_t>(a) << 24, 0);
    r->DrawRect(0, 404, 852, 76, static_cast<uint32_t>(a) << 24, 0);
    if (prologue2_.caption() >= 0)
        DrawCell(prologue_[2], prologue2_.caption(), 426, 404 - 37, Alpha(prologue2_.captionAlpha()), 1);
    DrawWhite(TitlePrologue::WhiteAlpha(t));
    EndDraw();
}

void PartTitleClass::DrawMarkers(int leftX, int rightX, int y, int flash, bool additiveFlash)
{
    RenderClass* r = RenderClass::GetInstance();
    // The markers grow while they fade: a flash of 100 gives scale 1.6 and alpha 155, and from 255
    // on they can't be seen.
    float scale = 1.0f + 0.006f * static_cast<float>(flash);
    if (flash > 0 && additiveFlash) r->SetBlendMode(2);
    float fy = static_cast<float>(y);
    DrawCell(interface_[kParts], 8, static_cast<float>(leftX), fy, Alpha(255 - flash), 3, scale);
    DrawCell(interface_[kParts], 9, static_cast<float>(rightX), fy, Alpha(255 - flash), 3, scale);
    // Reset even when the flash was off, so callers can count on mode 1 afterwards.
    r->SetBlendMode(1);
}

void PartTitleClass::DrawMainMenuFrame()
{
    RenderClass* r = RenderClass::GetInstance();
    BeginDraw(0xFF000000);
    DrawCell(interface_[kBackdrop], 0, 0, 0);
    r->SetBlendMode(2);
    r->SetTexFilter(0, RenderClass::kFilterLinear);
    DrawCell(interface_[kLight], 0, 0, 0, Alpha(static_cast<int>(menu_.pulse() * 0.5f)));
    r->SetTexFilter(0, RenderClass::kFilterPoint);
    r->SetBlendMode(1);
    DrawCell(interface_[kLogo], 0, 106, 0);
    DrawCell(interface_[kMenuWindow], 0, 0, 240);
    DrawCell(interface_[kMenuBar], 0, 0, menu_.highlightY());
    // Entry 3 is left out and its line stays empty. The fourth row is therefore entry 4 at y 411,
    // with its marker 10 lower at 421, as in lineY.
    for (int k : {0, 1, 2, 4}) DrawCell(interface_[kParts], 3 + k, 376, static_cast<float>(299 + 28 * k));
    static constexpr int lineY[4] = {309, 337, 365, 421};
    int row = menu_.decided() ? menu_.chosenRow() : menu_.row();
    DrawMarkers(360, 492, lineY[row], menu_.decided(), true);
    // White fades from 255 at frame 0 to 3 at frame 84.
    DrawWhite(menu_.frameCounter() < 85 ? 3 * (85 - menu_.frameCounter()) : 0);
    // Drawn last, so the curtain closes over the whole menu.
    if (menu_.decided()) DrawCurtain(menu_.chosenRow(), menu_.sinceChoice());
    EndDraw();
}

void PartTitleClass::DrawCurtain(int row, int f)
{
    for (int k = 0; k < 4; ++k) {
        float x = static_cast<float>(TitleMainMenu::CurtainPanelX(f, k));
        // Each panel carries its own 213-wide strip of the next screen's background. Four of them
        // make up the full 852, so the picture joins when the panels stand side by side.
        DrawCellPart(backgrounds_[row], 0, 213.0f * k, 0, 213, 480, x, 0);
        DrawCell(interface_[kPane], 0, x, 0);
    }
    int side = TitleMainMenu::CurtainSideBarX(f);
    if (side > -100) DrawCell(interface_[kSideBar], 0, static_cast<float>(side), 0);
}

void PartTitleClass::DrawPanelBackground(int r, int scroll)
{
    DrawCell(backgrounds_[r], 0, static_cast<float>(scroll), 0);
    // The second copy fills the gap on the left: at scroll 100 the pictures lie at 100 and -748,
    // which covers the whole width.
    DrawCell(backgrounds_[r], 0, static_cast<float>(scroll - 852), 0);
    for (int k = 0; k < 4; ++k) DrawCell(interface_[kPane], 0, 213.0f * k, 0);
}

void PartTitleClass::DrawSideBar(int r, int t)
{
    DrawCell(interface_[kSideBar], 0, 0, 0);
    // This piece drops from -252 and rests at 10 from frame 44. The next one slides from -92 and
    // rests at 0 from frame 23.
    DrawCell(interface_[kSideBar], 2 + r, 20, static_cast<float>(std::min(6 * t - 252, 10)));
    DrawCell(interface_[kSideBar], 1, static_cast<float>(std::min(4 * t - 92, 0)), 296);
}

void PartTitleClass::DrawSlideIn(TexData& tex, float x, int speed, int t)
{
    const TexRect* c = CellOf(tex, 0);
    if (!c) return;
    float width = c->w;
    // Acts as if a sheet 852 wide came in from the right. With width 334 and speed 38 the first 14
    // columns show at frame 14, and the whole picture from frame 23.
    float shown = std::min(static_cast<float>(speed * t) - (852.0f - width), width);
    if (shown <= 0) return;
    // The picture stays in place and is uncovered from its right edge leftwards.
    DrawCellPart(tex, 0, width - shown, 0, shown, c->h, x + width - shown, 0);
}

void PartTitleClass::DrawDigit(int d, float x, float y, uint32_t colour)
{
    // Takes the rectangle straight from title_art, so signs such as kMinus and kColon work as
    // digits too.
    title_art::Cell c = title_art::Digit(d);
    Sprite(interface_[kParts], static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
           static_cast<float>(c.h), x, y, colour, 0);
}

void PartTitleClass::DrawWord(int word, float x, float y, uint32_t colour)
{
    title_art::Cell c = title_art::Word(word);
    Sprite(interface_[kParts], static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
           static_cast<float>(c.h), x, y, colour, 0);
}

void PartTitleClass::DrawKeyText(int player, int text, float x, float y)
{
    TT_Data* head = keyTexts_[player][text];
    if (!head) return;
    float width = 0;
    for (TT_Data* n = head; n; n = n->next) width += n->width;
    // x is the middle of the text. At half size the text is width / 2 wide, so it starts a quarter
    // of the full width to the left: 25 for a width of 100. The width is summed over all linked
    // pieces.
    scene_draw::HalfSizeText(head, x - width * 0.25f, y);
}

void PartTitleClass::DrawGameSetupFrame()
{
    const GameSetupMenu& m = setup_;
    const GameSetting* gs = GameSetting::GetInstance();
    int t = m.entryCounter();
    BeginDraw(0xFF000000);
    DrawPanelBackground(0, m.scroll());
    DrawSlideIn(interface_[kSetupChara], 92, 38, t);
    DrawSlideIn(interface_[kSetupMenu], 92, 38, t);
    RenderClass::GetInstance()->SetBlendMode(2);
    DrawCell(interface_[kSetupBar], 0, 16, m.highlightY());
    RenderClass::GetInstance()->SetBlendMode(1);
    int vx = std::min(38 * t - 577, title_art::kSetupValueX);
    // The values appear at frame 17, where 38 * 17 - 577 = 69, and move right with the panel until
    // they reach kSetupValueX.
    if (38 * t - 577 > 38) {
        float x = static_cast<float>(vx);
        DrawDigit(gs->humanPlayers % 10, x, 44);
        DrawDigit(gs->cpuPlayers % 10, x, 66);
        DrawDigit(title_art::kMinus, x, 88);
        DrawDigit(gs->rules.handicap % 10, x + 17, 88);
        // The order is that of the rows on the screen, 22 apart from y 116.
        const uint8_t flags[5] = {gs->rules.freePick, gs->rules.allowDuplicates, gs->rules.memberSelectTimer,
                                  gs->rules.altMember0Params, gs->rules.shuffleSeats};
        for (int k = 0; k < 5; ++k)
            DrawWord(flags[k] ? title_art::kOn : title_art::kOff, x, static_cast<float>(116 + 22 * k));
    }
    for (int k = 0; k < 3; ++k) DrawEventColumn(k, gs->rules);
    DrawSideBar(0, t);
    DrawCell(interface_[kStartBar], 0, 0, 380);
    if (m.detailMode()) {
        int cx = title_art::kEventColumnX + title_art::kEventColumnStep * m.column();
        DrawMarkers(cx - 10, cx + 138, GameSetupMenu::DetailRowY(m.detailRow()), m.decideFlash(), false);
    } else {
        DrawMarkers(106, 400, GameSetupMenu::RowY(m.row()) + 18, m.decideFlash(), false);
    }
    // One white layer serves both ways out, and the larger counter decides how strong it is.
    DrawWhite(std::max(m.startCounter(), m.leaveCounter()));
    EndDraw();
}

void PartTitleClass::DrawEventColumn(int k, const RuleBlock& rules)
{
    float x0 = static_cast<float>(title_art::kEventColumnX + title_art::kEventColumnStep * k);
    bool empty = rules.eventOrder[k] == RuleBlock::kNoEvent;
    // Grey tints the whole column when no event is set, and its values are still drawn.
    uint32_t frameColour = empty ? 0xFF808080 : 0xFFFFFFFF;
    TexData& parts = interface_[kSetupParts];
    DrawCell(parts, 0, x0, static_cast<float>(title_art::kEventColumnY), frameColour);
    float vx = x0 + 84;
    DrawDigit(k + 1, vx, 26);
    int word = rules.eventOrder[k] == RuleBlock::kRace     ? title_art::kRace
               : rules.eventOrder[k] == RuleBlock::kTinkon ? title_art::kTinkon
               : rules.eventOrder[k] == RuleBlock::kMelee  ? title_art::kMelee
                                                           : title_art::kNoEvent;
    DrawWord(word, x0 + 14, 51, frameColour);
    DrawDigit(rules.rounds[k] % 10, vx, 73, frameColour);
    DrawWord(rules.bonusRound[k] ? title_art::kOn : title_art::kOff, x0 + 42, 91, frameColour);
    int seconds = rules.timeLimit[k];
    // A limit of 0 has its own picture in place of the time.
    if (seconds == 0) {
        DrawCell(parts, 1, x0 + 40, 109, frameColour);
    } else {
        DrawDigit((seconds / 60) % 10, x0 + 62, 109, frameColour);
        DrawDigit(title_art::kColon, x0 + 76, 109, frameColour);
        DrawDigit((seconds % 60) / 10, x0 + 90, 109, frameColour);
        // The last digit is drawn as a fixed 0, so limits need to be multiples of ten seconds: 90
        // gives 1:30.
        DrawDigit(0, x0 + 106, 109, frameColour);
    }
    // There are nine places. Rounds in use show their variant, with 2 and above sharing cell 4,
    // and the rest show cell 5.
    for (int r = 0; r < 9; ++r) {
        float y = static_cast<float>(164 + 18 * r - 8);
        if (r < rules.rounds[k])
            DrawCell(parts, 2 + std::min<int>(rules.roundVariant[k][r], 2), x0 + 92, y, frameColour);
        else
            DrawCell(parts, 5, x0 + 92, y, frameColour);
    }
}

void PartTitleClass::DrawOptionsFrame()
{
    const OptionsMenu& m = options_;
    const GameSetting* gs = GameSetting::GetInstance();
    int t = m.entryCounter();
    BeginDraw(0xFF000000);
    DrawPanelBackground(2, m.scroll());
    DrawSlideIn(interface_[kOptionChara], 92, 38, t);
    DrawSlideIn(interface_[kOptionMenu], 92, 38, t);
    RenderClass::GetInstance()->SetBlendMode(2);
    DrawCell(interface_[kSetupBar], 0, 16, m.highlightY());
    RenderClass::GetInstance()->SetBlendMode(1);
    // The values appear at frame 17, straight at their final place.
    if (38 * t - 577 > 38) {
        float x = static_cast<float>(title_art::kOptionValueX);
        int e = gs->option.effectsVolume, mu = gs->option.musicVolume;
        // The tens are drawn for 10 alone, the highest volume. Smaller values leave that place
        // blank and keep their digit at x + 17.
        if (e >= 10) DrawDigit(1, x, 38);
        DrawDigit(e % 10, x + 17, 38);
        if (mu >= 10) DrawDigit(1, x, 60);
        DrawDigit(mu % 10, x + 17, 60);
        DrawWord(gs->option2.altStagePicture ? title_art::kSecond : title_art::kNormal, x, 82);
    }
    if (m.keyPage()) {
        for (int p = 0; p < 4; ++p)
            for (int text = 0; text < kTextsPerPlayer; ++text)
                DrawKeyText(p, text, static_cast<float>(title_art::KeyColumnX(p)),
                            static_cast<float>(title_art::KeyRowY(text) - 9));
        int col = m.column();
        int mx = col == 0 ? title_art::kKeyBackX : title_art::KeyColumnX(col - 1);
        // Step s points at the row of text s, the code being captured. With no capture running the
        // markers wait at the top of the table.
        int my = m.captureStep() ? title_art::KeyRowY(m.captureStep()) : title_art::kKeyTableTop + 5;
        DrawMarkers(mx - 52, mx + 52, my, 0, false);
    } else {
        DrawMarkers(106, 560, OptionsMenu::RowY(m.row()) + 18, m.decideFlash(), false);
    }
    DrawSideBar(2, t);
    // Follows the same counter that makes Step return Leave, so the screen is fully white when the
    // menu changes.
    DrawWhite(m.leaveCounter());
    EndDraw();
}
