// Team select (scene 3): loading, the frame with its selection, portraits and fades, and drawing.
#include "scenes/TeamSelectClass.h"

#include <cmath>

#include "chara/CharaManager.h"
#include "chara/CharaOpen.h"
#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "platform/DInputData.h"
#include "platform/GameSetting.h"
#include "platform/PackFile.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "platform/SoundManager.h"
#include "platform/StreamSData.h"
#include "platform/TexData.h"
#include "platform/Transform2D.h"
#include "scenes/PauseMenu.h"
#include "scenes/SceneSprites.h"
#include "scenes/SelectDraw.h"
#include "scenes/TeamSelectCharaGraphic.h"

using namespace select_draw;
namespace art = select_art;

namespace {
// Runs team select as a small state machine: the first Run call loads pictures, music and rules,
// and later calls go to Main until it returns a scene number other than 0. A pass of Main reads
// the pads through the overridable hooks, feeds them to picker_, which holds the cursor and the
// picks, then moves the portraits, fades and background. Drawing comes afterwards and reads that
// same state without changing it. finishTimer_ and fadeOut_ carry the scene from the last pick to
// its end. Load must have succeeded before Main, since drawing uses pictures_ and sheets_
// unchecked.
constexpr int kGridX = 543, kGridY = 62, kCellW = 54, kCellH = 36;
constexpr float kDegree = 3.14159265f / 180.0f;
}  // namespace

TeamSelectClass::TeamSelectClass() = default;

TeamSelectClass::~TeamSelectClass()
{
    scene_draw::FreeMusic(music_);
    TeamSelectCharaGraphic::GetInstance()->ClearAnimations();
}

// Returns 0 to stay in the scene. In kNoMusic it does nothing more, so the scene idles after the
// quit request made by Load.
int TeamSelectClass::Run()
{
    switch (subState) {
    case kLoad: Load(); return 0;
    case kMain: return Main();
    default: return 0;
    }
}

bool TeamSelectClass::PauseOpen() const { return pause_ && pause_->open; }

bool TeamSelectClass::PlayBgm() { return scene_draw::StartMusic(music_, kMusicTries); }

// The test comes before the step: fadeOut_ starts at 1 and grows by 25 a call, so the eleventh
// call leaves 276 and the twelfth asks for scene 12. At 0 no fade is running and nothing changes.
void TeamSelectClass::NextPart(int* next)
{
    if (fadeOut_ >= 255) *next = 12;
    if (fadeOut_ != 0 && fadeOut_ < 512) fadeOut_ += 25;
}

// Returns false with *next set to 2 when the scene is to be left at once, by key 1 or from the
// pause menu.
bool TeamSelectClass::StepFrame(int* next)
{
    DInputData* input = DInputData::GetInstance();
    input->Poll();
    uint8_t keys[256] = {};
    input->GetKeyState(keys);
    if (keys[1]) {
        *next = 2;
        return false;
    }
    // During the fade-out a closed pause menu gets no update and so cannot open, while one already
    // open still runs.
    if (fadeOut_ != 0 && !PauseOpen()) return true;
    if (pause_ && pause_->Update()) {
        *next = 2;
        return false;
    }
    return true;
}

// The cursor belongs to the seat of the team now picking, but undo belongs to the seat that made
// the last pick, so a player can take a pick back after the turn has passed on. With two humans,
// team 1 uses seat 1 and team 3 uses seat 0. Before the first pick undoBits keeps the caller's
// value.
bool TeamSelectClass::GetSeatInput(uint16_t* cursorBits, uint16_t* undoBits)
{
    KeyConfigRecord* seats = GameSetting::GetInstance()->GetPlayerKeys();
    const int h = picker_.humans();
    *cursorBits = GetPadBits(&seats[SeatOf(picker_.team(), h)]);
    if (picker_.pickCount() != 0) *undoBits = GetPadBits(&seats[SeatOf(picker_.lastPickTeam(), h)]);
    return true;
}

void TeamSelectClass::Load()
{
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();

    pictures_ = std::make_unique<TexData[]>(kPictureCount);
    TexData* p = pictures_.get();
    LoadPicture(p[kLoopBg], kImagePack, u"menuLoopBG.bmp", 0, {{0, 0, art::kLoopW, art::kLoopH}});
    LoadSelectParts(p[kParts], p[kChip]);
    // The order of the cells is the index used for drawing: 0 to 3 are the team panels, 4 is the
    // frame of a grid cell.
    LoadPicture(p[kTsChip], kImagePack, u"tschip.bmp", kKeyMagenta,
                {art::TeamPanel(0), art::TeamPanel(1), art::TeamPanel(2), art::TeamPanel(3), art::kCellFrame});
    LoadPicture(p[kName], kImage01Pack, u"charaname.bmp", 0, {art::NamePlate(0)});
    LoadPicture(p[kTeamMenu], kImagePack, u"teammenu.bmp", 0,
                {art::TeamMenuLabel(0), art::TeamMenuLabel(1), art::TeamMenuLabel(2), art::TeamMenuLabel(3),
                 art::TeamMenuLabel(4)});
    LoadPicture(p[kParts2], kImagePack, u"csparts2.bmp", 0, {art::kParts2[0], art::kParts2[1], art::kParts2[2]});
    LoadSelectGuides(p[kModeInfo], p[kKeyGuide]);

    sheets_ = std::make_unique<TexData[]>(kSheets);
    // DrawGrid indexes these sheets by grid cell and DrawTeams by character id, so the two
    // numberings must stay the same.
    for (int id = 0; id < kSheets; ++id) CharaOpen::GetCcTex(id, 0, &sheets_[id], false, -1);

    GameClock::SleepMs(50);
    uint32_t offset = 0;
    uint32_t size = PackFindMember(kSoundPack, u"teamselect01.wav", offset);
    // Without the music member loading stops here, with music_ and pause_ still null and the
    // picker not begun, so the state must not become kMain.
    if (size == 0) {
        RequestQuit();
        subState = kNoMusic;
        return;
    }
    GameClock::SleepMs(50);
    music_ = new StreamSData;
    if (music_->Open(kSoundPack, 1, size, offset)) music_->SetLoopPoint(9587);
    GameClock::SleepMs(100);

    GameSetting* gs = GameSetting::GetInstance();
    SoundManager::GetInstance()->LoadSE();
    // An option value of 10 gives 0 and each step below it takes off 300, so 7 gives -900.
    music_->SetVolume((static_cast<int>(gs->option.musicVolume) - 10) * 300);
    SoundManager::GetInstance()->SetVolume((static_cast<int>(gs->option.effectsVolume) - 10) * 300);

    TeamPicker::Rules rules;
    rules.freePick = gs->rules.freePick != 0;
    rules.allowDuplicates = gs->rules.allowDuplicates != 0;
    rules.humans = gs->humanPlayers;
    // The picker must have its rules and teams before AddPortrait below, which asks it whether a
    // cell can be picked.
    picker_.Begin(rules, cm->teams.data());
    pause_ = std::make_unique<PauseMenu>();
    pause_->InitTexture();

    AddPortrait(0);
    PlayBgm();
    subState = kMain;
    FrameTimer::GetInstance()->Init();
}

// Adds the flying-in portrait of a cell. The special cell, while it can be picked, gets two nodes:
// its own portrait held to alpha 128, then an extra picture after it. The nodes are handed to the
// portrait list and not kept here.
void TeamSelectClass::AddPortrait(int cell)
{
    TeamSelectCharaGraphic* g = TeamSelectCharaGraphic::GetInstance();
    auto* node = new PortraitAnim;
    node->cell = static_cast<int16_t>(cell);
    node->texture = g->GetTex(cell);
    const bool special = cell == TeamPicker::kSpecialCell && picker_.Pickable(cell);
    if (special) node->targetAlpha = 128;
    g->AddFlyIn(node);
    if (!special) return;
    auto* extra = new PortraitAnim;
    extra->cell = static_cast<int16_t>(cell);
    extra->texture = g->GetExtraTex(0);
    g->AddFlyIn(extra);
}

// Called only right after picker_.Step, so requests left from an earlier pass are not played again
// once the picker is closed.
void TeamSelectClass::PlaySounds()
{
    for (int slot : picker_.sounds().slots()) SoundManager::GetInstance()->PlaySE(slot, 0);
}

// Main calls this when a next scene is set after NextPart; its early returns skip it. The handicap
// is applied last, after any alternate ratings are written to the same team records.
void TeamSelectClass::EndActions()
{
    TeamSelectCharaGraphic::GetInstance()->Release();
    GameSetting* gs = GameSetting::GetInstance();
    TeamRecord* teams = CharaManager::GetInstance()->teams.data();
    if (gs->rules.altMember0Params) TeamPicker::SetMemberStats(teams);
    TeamPicker::ApplyHandicap(teams, gs->rules.handicap, picker_.humans());
}

// Does nothing until the frame timer grants a frame. The loop normally runs once; with catchUp_
// set it runs up to five update passes before a single draw, passes 1 to 4 going round again and
// the fifth falling through.
int TeamSelectClass::Main()
{
    if (!FrameTimer::GetInstance()->Wait()) return 0;
    TeamSelectCharaGraphic* g = TeamSelectCharaGraphic::GetInstance();
    g->Pump();
    int next = 0;
    for (;;) {
        // Once the fade-out has begun a false result no longer returns here; a scene number
        // already set is then acted on after NextPart.
        if (!StepFrame(&next) && fadeOut_ == 0) {
            SendFrame();
            return next;
        }
        uint16_t cursorBits = 0, undoBits = 0;
        if (!GetSeatInput(&cursorBits, &undoBits) && fadeOut_ == 0) {
            SendFrame();
            return next;
        }
        // An open pause menu stops the picks, the cursor's spin and the finish timer, but the
        // background and portraits below keep moving.
        if (PauseOpen()) {
            picker_.HoldInput();
        } else {
            TeamPicker::FrameEvents ev;
            if (!picker_.closed()) {
                ev = picker_.Step(cursorBits, undoBits);
                PlaySounds();
            }
            spin_ = (spin_ + 4) % 360;
            // The portraits present are marked before a new one is added, so the newcomer is not
            // sent away with them.
            if (ev.specialPick)
                for (const auto& node : g->flyIn()) node->leaving = 1;
            if (ev.moved) AddPortrait(picker_.cursorCell());
            if (picker_.allPicked()) {
                picker_.Close();
                // The timer is tested before it is raised, so with all picks made the fade starts
                // on the 31st pass, when it reads 30.
                if (finishTimer_ >= kFinishFrames && fadeOut_ == 0) fadeOut_ = 1;
                ++finishTimer_;
            }
        }
        NextPart(&next);
        if (next != 0) {
            EndActions();
            return next;
        }
        picker_.TickPreview();
        if (fadeIn_ < 60) ++fadeIn_;
        scroll_ = scroll_ <= 0 ? 479 : scroll_ - 1;
        g->UpdateFlyOut();
        g->UpdateFlyIn(picker_.cursorCell());
        if (catchUp_) {
            ++catchUpPasses_;
            if (catchUpPasses_ < 5) continue;
        }
        catchUp_ = 0;
        catchUpPasses_ = 0;
        break;
    }
    SendFrame();
    // The update has already run, so a frame that is not to be drawn loses only its picture.
    if (!FrameTimer::GetInstance()->IsDraw()) return next;
    Draw();
    Present();
    return next;
}

// ---------------------------------------------------------------- drawing

void TeamSelectClass::Draw()
{
    const TexData* p = pictures_.get();
    const GameSetting* gs = GameSetting::GetInstance();
    const int team = picker_.team();
    BeginFrame(0xFF000000);
    // Two copies 480 apart close the gap while scrolling: at scroll_ 100 they start at -380 and
    // 100.
    DrawCell(p[kLoopBg], 0, 0, static_cast<float>(scroll_ - 480));
    DrawCell(p[kLoopBg], 0, 0, static_cast<float>(scroll_));
    DrawCell(p[kTsChip], team, 0, 0);
    DrawCell(p[kChip], 5, 0, 0);
    DrawCell(p[kParts], 6, 16, 7);
    DrawCell(p[kTeamMenu], team < picker_.humans() ? team : 4, 222, 8);
    for (int i = 0; i < 6; ++i) DrawCell(p[kKeyGuide], i, static_cast<float>(510 + 56 * i), 11);
    DrawCell(p[kModeInfo], 0, 0, 42);
    // The rule's text is chosen by an offset of one row step, or two with free pick.
    DrawCell(p[kModeInfo], 1, 0, 42, 0xFFFFFFFF, 0, 0, static_cast<float>(art::kModeRowStep * (gs->rules.freePick ? 2 : 1)));
    DrawGrid();
    TeamSelectCharaGraphic* g = TeamSelectCharaGraphic::GetInstance();
    g->DrawFlyOut();
    g->DrawFlyIn();
    DrawPreview();
    DrawTeams();
    for (int t = 0; t < 4; ++t) DrawMemberNames(t, static_cast<float>(213 * t + 106), 452);
    if (PauseOpen()) pause_->Draw(true);
    // The wash goes from 247 at fadeIn_ 1 to 7 at 31, and its value is negative from 32 on.
    DrawScreenWash(255 - 8 * fadeIn_);
    // fadeOut_ runs past 255, up to 276 before the scene ends, so it is capped here.
    if (fadeOut_ != 0) DrawScreenWash(fadeOut_ > 255 ? 255 : fadeOut_);
    EndFrame();
}

void TeamSelectClass::DrawGrid()
{
    const TexData* p = pictures_.get();
    const bool duplicates = picker_.rules().allowDuplicates;
    for (int cell = 0; cell < TeamPicker::kCells; ++cell) {
        // Five cells make a row: cell 7 is column 2, row 1, at x 651 and y 98.
        const float x = static_cast<float>(kGridX + kCellW * (cell % 5));
        const float y = static_cast<float>(kGridY + kCellH * (cell / 5));
        DrawCell(p[kTsChip], 4, x, y, 0x80FFFFFF);
        const TexData& sheet = sheets_[cell];
        if (sheet.rectCount > 1 && sheet.rect) {
            // The standing pose, shrunk to the chip.
            const TexRect& pose = sheet.rect[1];
            // Scaled to 34 pixels high whatever the pose's size, so a 68 pixel pose is halved; x
            // is then centred on the 54 pixel cell.
            const float scale = 34.0f / pose.h;
            Transform2D tr;
            tr.scaleX = tr.scaleY = scale;
            uint32_t colour = picker_.Pickable(cell) ? 0xFFFFFFFF : 0xFF606060;
            DrawSource(sheet, pose.x, pose.y, pose.w, pose.h, x + 27.0f - pose.w * scale * 0.5f, y + 1, colour, 0, &tr);
        }
        uint8_t owner = picker_.owner(cell);
        // The tint marks a single owner, so it is left out when teams may share a character.
        // Owners of 4 and above mean no team.
        if (!duplicates && owner < 4) DrawCell(p[kTsChip], 4, x, y, art::kTeamColour[owner]);
    }
    const uint32_t teamColour = art::kTeamColour[picker_.team() & 3];
    if (picker_.closed()) return;
    const float cy = static_cast<float>(kGridY + kCellH * picker_.row());
    const float cx = static_cast<float>(kGridX + kCellW * picker_.column());
    // The cursors are drawn adding light, so their black inside leaves the chips seen.
    RenderClass::GetInstance()->SetBlendMode(2);
    if (picker_.rules().freePick)
        DrawCell(p[kParts2], 2, cx, cy, teamColour);
    else
        DrawCell(p[kParts2], 0, kGridX - 1, cy - 2, teamColour);
    Transform2D tr;
    tr.angle = static_cast<float>(spin_) * kDegree;
    tr.pivotFlags = 3;
    DrawCell(p[kParts2], 1, cx + kCellW / 2, cy + kCellH / 2, 0x80FFFFFF, RenderClass::kCentreX | RenderClass::kCentreY,
             0, 0, &tr);
    // Back to the normal blend, or whatever is drawn next would add light too.
    RenderClass::GetInstance()->SetBlendMode(1);
}

void TeamSelectClass::DrawPreview()
{
    const TexData* p = pictures_.get();
    const GameSetting* gs = GameSetting::GetInstance();
    const int cell = picker_.cursorCell();
    CharaParam param;
    SetCharaParam(param, cell, -1, picker_.PreviewAlternate(gs->rules.altMember0Params != 0) ? 1 : 0);
    if (!IsValidCharaId(param.charaId)) return;
    art::Cell plate = art::NamePlate(param.charaId);
    DrawSource(p[kName], static_cast<float>(plate.x), static_cast<float>(plate.y), static_cast<float>(plate.w),
               static_cast<float>(plate.h), 40, 192);
    DrawCell(p[kParts], 3, 0, 235);
    // A quarter sine wave eases the bars out: 0 at timer 0, about 0.71 at 15 and full at 30.
    const float grow = std::sin(90.0f * kDegree * static_cast<float>(picker_.previewTimer()) * (1.0f / 30.0f));
    const TexData& parts = p[kParts];
    if (parts.rectCount < 8) return;
    const TexRect& bar = parts.rect[7];
    for (int k = 0; k < 8; ++k) {
        const int rating = param.ratings[k];
        float w = grow * 138.0f;
        // A lower rating gives a longer bar: 0 keeps all 138 pixels, 2 leaves 92 and 6 leaves
        // none. Halfway, at timer 15, rating 2 shows about 52.
        if (rating >= 1) w -= 23.0f * static_cast<float>(rating);
        if (w <= 0.0f) continue;  // a bar still growing past its reduction is not seen yet
        const float sy = bar.y + static_cast<float>(art::kBarRowStep * (k / 2));
        const float y = static_cast<float>(241 + 20 * k);
        DrawSource(parts, bar.x, sy, w, bar.h, 57, y);
        // The best rating is drawn a second time adding light, which makes it brighter.
        if (rating == 0) {
            RenderClass::GetInstance()->SetBlendMode(2);
            DrawSource(parts, bar.x, sy, w, bar.h, 57, y);
            RenderClass::GetInstance()->SetBlendMode(1);
        }
    }
}

void TeamSelectClass::DrawTeams()
{
    const TexData* p = pictures_.get();
    DrawCell(p[kChip], 0, 0, 408);
    const TeamRecord* teams = CharaManager::GetInstance()->teams.data();
    RenderClass* r = RenderClass::GetInstance();
    if (!picker_.closed()) r->DrawRect(static_cast<float>(213 * picker_.team()), 406, 213, 3, art::kTeamColour[picker_.team() & 3], 1000);
    for (int t = 0; t < 4; ++t) {
        for (int m = 0; m < 5; ++m) {
            // Teams are 213 apart and members 32: team 1, member 2 stands at x 305.
            const float x = static_cast<float>(213 * t + 32 * m + 28);
            DrawCell(p[kChip], 1 + t, x, 416);
            const CharaId id = teams[t].members[m].charaId;
            // The check also guards the index into sheets_ for places not yet filled.
            if (IsValidCharaId(id)) DrawCell(sheets_[id], 0, x + 1, 417);
        }
    }
}
