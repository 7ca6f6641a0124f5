// Member select (scene 5): loading, the passes with the hand-over into the team records, drawing.
#include "scenes/CharaSelectClass.h"

#include <cmath>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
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
#include "scenes/EventWorld.h"
#include "scenes/PauseMenu.h"
#include "scenes/SceneSprites.h"
#include "scenes/SelectDraw.h"

using namespace select_draw;
namespace art = select_art;

namespace {
// Runs the member selection of four teams, from loading to the hand-over of the choices. The first
// pass loads pictures, music and the menu's rules, then switches subState so that later passes go
// to Main. There the pads are read, the menu state is stepped and its sounds are played before the
// picture is drawn from that state. The choices themselves live in menu_, while the drawing code
// reads them together with the team records and the game settings. The team records receive the
// result once the menu reports that it is done.
constexpr float kDegree = 3.14159265f / 180.0f;

// An event index past the last slot falls back to slot 0, so the result can index the per-slot
// rule arrays.
int Slot()
{
    int i = GameSetting::GetInstance()->progress.eventIndex;
    return i < RuleBlock::kSlots ? i : 0;
}
}  // namespace

CharaSelectClass::CharaSelectClass() = default;

CharaSelectClass::~CharaSelectClass()
{
    scene_draw::FreeMusic(music_);
}

int CharaSelectClass::Run()
{
    switch (subState) {
    case kLoad: Load(); return 0;
    case kMain: return Main();
    default: return 0;
    }
}

// pause_ is null until Load has made the menu.
bool CharaSelectClass::PauseOpen() const { return pause_ && pause_->open; }

bool CharaSelectClass::PlayBgm() { return scene_draw::StartMusic(music_, kMusicTries); }

// An order entry that is none of the three event kinds leads to scene 2.
int CharaSelectClass::EventScene()
{
    const GameSetting* gs = GameSetting::GetInstance();
    const int e = gs->progress.eventIndex < RuleBlock::kSlots ? gs->rules.eventOrder[gs->progress.eventIndex] : 0;
    return e == RuleBlock::kRace || e == RuleBlock::kTinkon || e == RuleBlock::kMelee ? e : 2;
}

void CharaSelectClass::NextPart(int* next) { *next = EventScene(); }

// Gathers the input of one pass. False means the player asked to leave: next is then 2 and pads
// keep the zeros the caller gave them.
bool CharaSelectClass::StepFrame(int* next, uint16_t pads[4])
{
    DInputData* input = DInputData::GetInstance();
    input->Poll();
    uint8_t keys[256] = {};
    input->GetKeyState(keys);
    if (keys[1]) {
        *next = 2;
        return false;
    }
    // The pause menu cannot be opened once the closing fade runs, but one that is open already is
    // still updated.
    if ((menu_.fadeOut() == 0 || PauseOpen()) && pause_ && pause_->Update()) {
        *next = 2;
        return false;
    }
    GameSetting* gs = GameSetting::GetInstance();
    KeyConfigRecord* seats = gs->GetPlayerKeys();
    // Seats without a human hold button 1 in every pass. ApplyTimeOut comes last because it works
    // on the finished words.
    for (int i = 0; i < 4; ++i) pads[i] = i < menu_.humans() ? GetPadBits(&seats[i]) : menu::kButton1;
    menu_.ApplyTimeOut(pads);
    return true;
}

void CharaSelectClass::Load()
{
    pictures_ = std::make_unique<TexData[]>(kPictureCount);
    TexData* p = pictures_.get();
    LoadPicture(p[kLoopBg], kImagePack, u"menuLoopBG.bmp", kKeyBlack, {{0, 0, art::kLoopW, art::kLoopH}});
    LoadSelectParts(p[kParts], p[kChip]);
    LoadPicture(p[kMask2], kImagePack, u"csmask2.bmp", kKeyMagenta, {{0, 0, 44, 44}});
    LoadPicture(p[kName], kImage01Pack, u"charaname.bmp", 0, {art::NamePlate(0)});
    const art::Cell* tp = art::kTeamParts;
    LoadPicture(p[kTeamParts], kImagePack, u"teamparts.bmp", 0,
                {tp[0], tp[1], tp[2], tp[3], tp[4], tp[5], tp[6], tp[7], tp[8], tp[9], tp[10], tp[11], tp[12]});
    LoadPicture(p[kMask], kImagePack, u"csmask.bmp", kKeyMagenta, {art::kMask[0], art::kMask[1], art::kMask[2], art::kMask[3]});
    LoadSelectGuides(p[kModeInfo], p[kKeyGuide]);

    GameSetting* gs = GameSetting::GetInstance();
    // rules and progress are copies. The multiplier is computed into the progress copy and written
    // back, since DrawTopBar and DrawNotice read it from the settings later.
    const RuleBlock rules = gs->rules;
    AthleticProgress progress = gs->progress;
    const int slot = Slot();
    progress.multiplier = rules.RoundMultiplier(slot, progress.round);
    // A multiplier other than 1 selects the other tune with its own loop point and is passed to
    // the menu as the bonus notice.
    const bool notice = progress.multiplier != 1.0f;
    gs->progress = progress;

    GameClock::SleepMs(50);
    music_ = new StreamSData;
    const char16_t* tune = notice ? u"lselect.wav" : u"cselect.wav";
    uint32_t offset = 0;
    uint32_t size = PackFindMember(kSoundPack, tune, offset);
    // Size 0 means the tune was not found in the pack; the stream is then left unopened and the
    // scene goes on.
    if (size != 0 && music_->Open(kSoundPack, 1, size, offset)) music_->SetLoopPoint(notice ? 12000 : 9230);
    GameClock::SleepMs(100);

    SoundManager::GetInstance()->LoadSE();
    EventWorld::Clear();
    CharaManager* cm = CharaManager::GetInstance();
    // Marks and line-ups are reset in round 0 alone, so later rounds of the same event keep what
    // the earlier ones left.
    if (progress.round == 0) {
        for (TeamRecord& t : cm->teams) {
            TeamRecord r = t;
            for (uint16_t& mark : r.memberMarks) mark = 0;
            for (int16_t& e : r.lineUp) e = -2;
            t = r;
        }
    }
    sheets_ = std::make_unique<TexData[]>(kSheets);
    // Sheets are stored by team and then member: member 3 of team 2 is sheet 5 * 2 + 3 = 13. Draw
    // and DrawStats use the same index.
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) {
            const CharaId id = cm->teams[t].members[m].charaId;
            // An id outside the roster loads nothing; its places stay empty.
            if (IsValidCharaId(id)) CharaOpen::GetCcTex(id, t, &sheets_[5 * t + m], rules.allowDuplicates != 0, -1);
        }
    pause_ = std::make_unique<PauseMenu>();
    pause_->InitTexture();
    // Setting 10 gives 0 and each step below it takes off 300, so 5 gives -1500. The cast keeps
    // the subtraction signed.
    music_->SetVolume((static_cast<int>(gs->option.musicVolume) - 10) * 300);
    SoundManager::GetInstance()->SetVolume((static_cast<int>(gs->option.effectsVolume) - 10) * 300);
    RenderClass::GetInstance()->SetZWriteEnable(false);

    MemberSelectMenu::Rules mr;
    mr.humans = gs->humanPlayers;
    mr.timerOn = rules.memberSelectTimer != 0;
    mr.eventScene = rules.eventOrder[static_cast<size_t>(slot)];
    mr.rounds = rules.rounds[static_cast<size_t>(slot)];
    mr.round = progress.round;
    // The menu needs its rules before the first Main pass, which reads its fade and steps it.
    menu_.Begin(mr, notice);
    PlayBgm();
    subState = kMain;
    FrameTimer::GetInstance()->Init();
}

// The menu merely notes which sounds are due, so this follows each Step, including the passes that
// are not drawn.
void CharaSelectClass::PlaySounds()
{
    for (int slot : menu_.sounds().slots()) SoundManager::GetInstance()->PlaySE(slot, 0);
}

// Returns 0 while the scene goes on, and otherwise the number of the scene to go to.
int CharaSelectClass::Main()
{
    if (!FrameTimer::GetInstance()->Wait()) return 0;
    int next = 0;
    TeamRecord* teams = CharaManager::GetInstance()->teams.data();
    for (;;) {
        uint16_t pads[4] = {0, 0, 0, 0};
        // A request to leave ends the scene here unless the closing fade runs. In that case the
        // pass goes on without any button pressed, and NextPart replaces next if the fade ends in
        // this pass.
        if (!StepFrame(&next, pads) && menu_.fadeOut() == 0) {
            SendFrame();
            return next;
        }
        const bool done = menu_.Step(pads, PauseOpen(), teams);
        PlaySounds();
        if (done) {
            // The choices are written to the team records before the scene is left, and this last
            // pass is not drawn.
            menu_.HandOver(teams);
            NextPart(&next);
            return next;
        }
        // While catchUp_ is set, passes repeat without drawing: the count goes 1, 2, 3, 4 and
        // leaves the loop at 5, so five steps share one picture. Both values are cleared
        // afterwards.
        if (catchUp_) {
            ++catchUpPasses_;
            if (catchUpPasses_ < 5) continue;
        }
        break;
    }
    catchUp_ = 0;
    catchUpPasses_ = 0;
    SendFrame();
    Draw();
    Present();
    return next;
}

// ---------------------------------------------------------------- drawing

void CharaSelectClass::DrawNumber3(int value, float x, float y)
{
    int d[3];
    MemberSelectMenu::Number3(value, d);
    // A negative digit marks a place to leave blank; the others keep their columns, 15 pixels
    // apart.
    for (int i = 0; i < 3; ++i)
        if (d[i] >= 0) DrawCellRow(pictures_[kParts], 5, d[i], x + 15.0f * static_cast<float>(i), y);
}

void CharaSelectClass::Draw()
{
    const TexData* p = pictures_.get();
    BeginFrame(0xFF000000);
    // Two copies of the background 480 pixels apart scroll together: at scroll 100 they lie at
    // -380 and 100, the upper one filling what the lower one leaves free.
    DrawCell(p[kLoopBg], 0, 0, static_cast<float>(menu_.scroll() - 480));
    DrawCell(p[kLoopBg], 0, 0, static_cast<float>(menu_.scroll()));
    DrawCell(p[kChip], 5, 0, 6);
    for (int t = 0; t < 4; ++t) {
        const float x0 = static_cast<float>(213 * t);
        DrawCell(p[kParts], 0, x0, 0);
        DrawCell(p[kParts], 1, x0, 0);
        DrawCell(p[kParts], 3, x0, 235);
        DrawCellRow(p[kParts], 2, t, x0, 178);
        DrawCell(p[kParts], 4, x0 + 20, 205);
    }
    // A team shows either the statistics of the member under its cursor or, in direct mode, the
    // panel with its five members. The second loop puts those panels over the neighbouring
    // columns' statistics.
    for (int t = 0; t < 4; ++t)
        if (!menu_.directMode(t)) DrawStats(t, static_cast<float>(213 * t));
    for (int t = 0; t < 4; ++t)
        if (menu_.directMode(t)) DrawMember(t, static_cast<float>(213 * t + 26), menu_.blocked(t));
    DrawTopBar();
    for (int i = 0; i < 6; ++i) DrawCell(p[kKeyGuide], i, static_cast<float>(510 + 56 * i), 0);
    DrawCell(p[kChip], 0, 0, 408);
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) {
            // The member under the cursor is raised by 9 pixels. The sheets below repeat this
            // shift so that picture and chip move together; direct mode has no raised member.
            const float d = !menu_.directMode(t) && menu_.cursor(t) == m ? -9.0f : 0.0f;
            DrawCell(p[kChip], 1 + t, static_cast<float>(213 * t + 32 * m + 28), 416 + d);
        }
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) {
            const float d = !menu_.directMode(t) && menu_.cursor(t) == m ? -9.0f : 0.0f;
            DrawCell(sheets_[5 * t + m], 0, static_cast<float>(213 * t + 32 * m + 29), 417 + d);
        }
    DrawCell(p[kModeInfo], 0, 0, 0);
    DrawCell(p[kModeInfo], 1, 0, 0);
    DrawNotice();
    for (int t = 0; t < 4; ++t) DrawMemberNames(t, static_cast<float>(213 * t + 106), 452);
    if (PauseOpen()) pause_->Draw(true);
    // The opening wash weakens by 8 a pass: at fadeIn 10 its strength is 175. The closing counter
    // may exceed 255, so it is capped for drawing.
    DrawScreenWash(255 - 8 * menu_.fadeIn());
    if (menu_.fadeOut() != 0) DrawScreenWash(menu_.fadeOut() > 255 ? 255 : menu_.fadeOut());
    EndFrame();
}

void CharaSelectClass::DrawStats(int t, float x0)
{
    const TexData* p = pictures_.get();
    const int m = menu_.cursor(t);
    const CharaParam& param = CharaManager::GetInstance()->teams[t].members[m];
    const TexData& parts = p[kParts];
    // The bar's source is cell 7, so nothing is drawn unless the picture has at least eight cells.
    if (parts.rectCount >= 8) {
        const TexRect& bar = parts.rect[7];
        for (int k = 0; k < 8; ++k) {
            const float w = MemberSelectMenu::BarWidth(param.ratings[k], menu_.moveTime(t));
            if (w <= 0.0f) continue;
            // Ratings share their bar colour in pairs: ratings 4 and 5 both take the row two steps
            // down. On the screen each still has its own line, 20 pixels apart.
            const float sy = bar.y + static_cast<float>(art::kBarRowStep * (k / 2));
            const float y = static_cast<float>(241 + 20 * k);
            DrawSource(parts, bar.x, sy, w, bar.h, x0 + 57, y);
            // A rating of 0 is drawn a second time in blend mode 2. Mode 1 is put back at once,
            // since the next bars rely on it.
            if (param.ratings[k] == 0) {
                RenderClass::GetInstance()->SetBlendMode(2);
                DrawSource(parts, bar.x, sy, w, bar.h, x0 + 57, y);
                RenderClass::GetInstance()->SetBlendMode(1);
            }
        }
    }
    DrawNumber3(param.carriedVitality, x0 + 67, 205);
    DrawCellRow(parts, 5, art::kSlashRow, x0 + 112, 205);
    DrawNumber3(param.baseVitality, x0 + 127, 205);
    const int dt = menu_.decidedTime(t);
    // The pose follows the time since the decision: 0 gives pose 1, times 1 to 3 pose 2, 4 to 6
    // pose 3, and later ones pose 4. It also picks the sheet cell and shifts the weapon.
    const int pose = dt == 0 ? 1 : dt <= 3 ? 2 : dt <= 6 ? 3 : 4;
    DrawCell(sheets_[5 * t + m], pose, x0 + 109, 195, 0xFFFFFFFF, RenderClass::kCentreX | RenderClass::kBottom);
    if (ArmsDataClass* arms = param.carriedArms) {
        // The panel's placement is the picture's alone: the weapon gets its own back after the
        // draw, so that drawing a frame or skipping it leaves the same weapon.
        const auto facing = arms->facing;
        const float x = arms->x, y = arms->y, z = arms->z, angle = arms->angle;
        const ArmsTransform transform = arms->transform;
        arms->facing = 0;
        // The weapon is placed by its grip and moves left and up with the pose: gripX 10, x0 213
        // and pose 2 give 10 + 213 + 89 - 10 = 302.
        arms->x = static_cast<float>(arms->gripX) + x0 + 89.0f - 5.0f * static_cast<float>(pose);
        arms->y = static_cast<float>(arms->gripY) + 138.0f - static_cast<float>(pose);
        arms->z = 0;
        arms->angle = 0;
        // Before the decision the weapon is held at 70 degrees; after it, pose 2 gives 78 and pose
        // 4 gives 86. The transform takes radians, hence kDegree.
        const float degrees = menu_.decided(t) ? 70.0f + 4.0f * static_cast<float>(pose) : 70.0f;
        arms->transform.angle = degrees * kDegree;
        arms->transform.pivotX = static_cast<float>(-arms->gripX);
        arms->transform.pivotY = static_cast<float>(arms->gripY);
        const float camera[3] = {0, 0, 0};
        arms->Draw(camera, 0xFFFFFFFF);
        arms->facing = facing;
        arms->x = x;
        arms->y = y;
        arms->z = z;
        arms->angle = angle;
        arms->transform = transform;
    }
    // An id outside the roster has no plate to cut from the picture.
    if (IsValidCharaId(param.charaId)) {
        art::Cell plate = art::NamePlate(param.charaId);
        DrawSource(p[kName], static_cast<float>(plate.x), static_cast<float>(plate.y), static_cast<float>(plate.w),
                   static_cast<float>(plate.h), x0 + 31, 74);
    }
}

void CharaSelectClass::DrawMember(int team, float x, bool blocked)
{
    const TexData* p = pictures_.get();
    RenderClass::GetInstance()->DrawRect(x, 90, 160, 270, 0xC0000000, 1000);
    // The places form a cross in member order: left, top, centre, bottom, right.
    const float fx[5] = {x + 12, x + 58, x + 58, x + 58, x + 104};
    const float fy[5] = {222, 175, 222, 267, 222};
    const art::Cell frame = art::FrameCell(team);
    for (int i = 0; i < 5; ++i)
        DrawSource(p[kMask2], static_cast<float>(frame.x), static_cast<float>(frame.y), 44, 44, fx[i], fy[i]);
    const TeamRecord& rec = CharaManager::GetInstance()->teams[team];
    for (int m = 0; m < 5; ++m) {
        const CharaId id = rec.members[m].charaId;
        // The frame drawn above stays visible as an empty place when the member's id is outside
        // the roster.
        if (!IsValidCharaId(id)) continue;
        const art::Cell face = art::FaceCell(id);
        DrawSource(p[kMask2], static_cast<float>(face.x), static_cast<float>(face.y), 44, 44, fx[m], fy[m]);
    }
    DrawCell(p[kMask], 0, x, 111);
    DrawCell(p[kMask], 3, x, 326);
    if (blocked) {
        RenderClass::GetInstance()->DrawRect(x + 5, 173, 150, 140, 0x80800000, 1000);
        DrawCell(p[kMask], 2, x, 205);
    }
    // Drawn last, so the decision mark lies over the faces and over the blocked shade.
    if (menu_.decided(team)) DrawCellRow(p[kMask], 1, team, x, 203);
}

void CharaSelectClass::DrawTopBar()
{
    const TexData& tp = pictures_[kTeamParts];
    const GameSetting* gs = GameSetting::GetInstance();
    const RuleBlock& rules = gs->rules;
    const AthleticProgress& progress = gs->progress;
    const int slot = Slot();
    const int event = rules.eventOrder[static_cast<size_t>(slot)];
    DrawCell(pictures_[kChip], 6, 0, 16);
    DrawCellRow(tp, 0, slot, 220, 16);
    DrawCellRow(tp, 1, art::KindRow(event), 272, 16);
    const int rounds = rules.rounds[static_cast<size_t>(slot)];
    // Row r of these digits stands for r + 1, so the zero-based round is used as it is while the
    // round count below is reduced by 1. Values past nine are shown as the ninth row.
    DrawCellRow(tp, 5, progress.round < 9 ? progress.round : 8, 354, 16);
    DrawCellRow(tp, 5, 9, 366, 16);
    if (rounds >= 1) DrawCellRow(tp, 5, rounds <= 9 ? rounds - 1 : 8, 378, 16);
    DrawCell(tp, 2, 424, 16);
    // Each event kind has two neighbouring rows, one per variant: a race uses 0 or 1, Tinkon 2 or
    // 3, the rest 4 or 5.
    const int base = event == RuleBlock::kRace ? 0 : event == RuleBlock::kTinkon ? 2 : 4;
    // A round beyond the table uses the variant of round 0, which keeps the index inside the
    // array.
    const int round = progress.round < RuleBlock::kMaxRounds ? progress.round : 0;
    const int variant = rules.roundVariant[static_cast<size_t>(slot)][static_cast<size_t>(round)] ? 1 : 0;
    DrawCellRow(tp, 4, base + variant, 424, 16);
    if (progress.multiplier != 1.0f) {
        DrawCell(tp, 11, 540, 16);
        // Comparing floats exactly works for 1.5 and 2, which have exact binary forms. Another
        // multiplier gets the label without a figure.
        if (progress.multiplier == 1.5f)
            DrawCell(tp, 12, 574, 16);
        else if (progress.multiplier == 2.0f)
            DrawCellRow(tp, 5, 1, 575, 16);
    }
    // The loops below draw the first n slots, which relies on the used slots coming before the
    // empty ones. EventOrderX needs n to place the row.
    int n = 0;
    for (int i = 0; i < 3; ++i)
        if (rules.eventOrder[static_cast<size_t>(i)] != 0) ++n;
    for (int i = 0; i < n; ++i)
        DrawCellRow(tp, 3, art::KindRow(rules.eventOrder[static_cast<size_t>(i)]), MemberSelectMenu::EventOrderX(i, n), 16);
    for (int i = 0; i < n; ++i) {
        const int r = rules.rounds[static_cast<size_t>(i)];
        if (r >= 1 && r <= 9) DrawCellRow(tp, 5, r - 1, MemberSelectMenu::EventOrderX(i, n) + 36.0f, 16);
    }
    if (rules.memberSelectTimer) {
        DrawCell(tp, 7, 275, 40);
        DrawCell(tp, 8, 385, 40);
        MemberSelectMenu::DigitPlace places[2];
        // At most two digits fit into places; the call returns how many are to be drawn.
        const int n = MemberSelectMenu::TimerDigits(menu_.timer(), places);
        for (int i = 0; i < n; ++i) DrawCellRow(tp, 6, places[i].digit, places[i].x, 40);
    }
}

void CharaSelectClass::DrawNotice()
{
    if (!menu_.bonusNotice() || menu_.fadeIn() < 30) return;
    const TexData& tp = pictures_[kTeamParts];
    const int n = menu_.bonusNoticeTime();
    float y;
    int alpha;
    // The notice slides in over ten passes, rests and slides out. The pieces meet without a jump:
    // n = 10 would give 240 and 160 by the first formula too, n = 110 gives the same by the last,
    // and n = 115 gives y 360 with alpha 80.
    if (n < 10) {
        y = 24.0f * static_cast<float>(n);
        alpha = 16 * n;
    } else if (n < 110) {
        y = 240;
        alpha = 160;
    } else {
        y = 240.0f + 24.0f * static_cast<float>(n - 110);
        alpha = 16 * (120 - n);
    }
    DrawScreenWash(alpha, 0x000000);
    const uint32_t centred = RenderClass::kCentreX | RenderClass::kCentreY;
    DrawCell(tp, 9, 426, y, 0xFFFFFFFF, centred);
    const float dx = GameSetting::GetInstance()->progress.multiplier == 2.0f ? 36.0f : 0.0f;
    // Cell 10 and its echoes wait until the sliding in is over.
    if (n < 10) return;
    DrawCell(tp, 10, 520, y, 0xFFFFFFFF, centred, dx);
    RenderClass* r = RenderClass::GetInstance();
    for (int i = 0; i < 5; ++i) {
        // Five echoes start one pass apart and last ten passes each. At n = 13, echo 0 has k = 3,
        // so scale 7 and alpha 180, while echo 3 has just begun at scale 1 and alpha 255.
        if (n < i + 10 || n >= i + 20) continue;
        const int k = n - 10 - i;
        Transform2D tr;
        tr.scaleX = tr.scaleY = 1.0f + 2.0f * static_cast<float>(k);
        // Both half-size bits are set, so the echo grows about its centre and not from its corner.
        tr.pivotFlags = 3;
        r->SetBlendMode(2);
        r->SetTexFilter(0, RenderClass::kFilterLinear);
        DrawCell(tp, 10, 520, y, WithAlpha(255 - 25 * k), centred, dx, 0, &tr);
        // Blend mode and filter are put back within the loop, as cells drawn afterwards expect
        // mode 1 and point sampling.
        r->SetBlendMode(1);
        r->SetTexFilter(0, RenderClass::kFilterPoint);
    }
}
