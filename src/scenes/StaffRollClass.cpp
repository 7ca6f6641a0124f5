// The staff roll (scene 13): loading, the pass and the layers.
#include "scenes/StaffRollClass.h"

#include <algorithm>

#include "chara/CharaManager.h"
#include "chara/CharaOpen.h"
#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "platform/DInputData.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "platform/StreamSData.h"
#include "platform/TexData.h"
#include "scenes/ResultNumber.h"
#include "scenes/ResultsArt.h"
#include "scenes/SceneSprites.h"

using namespace scene_draw;

namespace {
// Five columns of 170.4 fill the 852 screen width, one per team member.
constexpr float kColumnW = 170.4f;
// Indexed by team. Each section lasts 1152 frames and starts on the frame where the one before
// ends.
constexpr int kSectionStart[4] = {1182, 2334, 3486, 4638};
constexpr int kSectionEnd[4] = {2334, 3486, 4638, 5790};
// Equal to the last section's end, so the finale slides in during the 30 frames in which the last
// team's strips slide out.
constexpr int kFinale = 5790;
// Draw adds 106 to x, so 230 is drawn at 336. The start and end go to SlideAt, which keeps a piece
// up to 60 frames past its end.
struct CaptionSpec {
    float x;
    int start, end, cell;
};
constexpr CaptionSpec kCaptions[8] = {{230, 1182, 5790, 2},  {172, 1182, 2334, 4}, {172, 2334, 3486, 5},
                                      {172, 3486, 4638, 6},  {172, 4638, 5790, 7}, {236, 5790, 6276, 3},
                                      {-92, 5790, 6276, 12}, {590, 5790, 6276, 13}};
// The row picks a line of cell 1, 90 texels apart. The first title ends at 1698 and can show until
// 1758, so it is gone before the second starts at 1788.
struct TitleSpec {
    int start, end, row;
};
constexpr TitleSpec kTitles[9] = {{1212, 1698, 0}, {1788, 2274, 1}, {2364, 2850, 2}, {2940, 3426, 3}, {3516, 4002, 4},
                                  {4092, 4578, 5}, {4668, 5154, 6}, {5244, 5730, 7}, {5820, 6276, 8}};
constexpr float kColumnRuleX[4] = {169.4f, 339.4f, 510.2f, 680.6f};
// These hug the two dark bands that Draw fills: 14 to 40 and 365 to 453. Each rule is 2 high and
// lies just outside its band, so the numbers must change together.
constexpr float kBandRuleY[4] = {12, 40, 363, 453};

// Nothing is masked here, so each channel must already lie in 0 to 255; a larger or negative one
// would spill into its neighbours. BackdropAt clamps its fades for this reason.
uint32_t Argb(RollColour c)
{
    return 0xFF000000u | (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) |
           static_cast<uint32_t>(c.b);
}
}  // namespace

// Sheet 0 is the backdrop, 1 the parts with captions, titles and digits, 2 the extra plate.
StaffRollClass::StaffRollClass()
    : sheets_(std::make_unique<TexData[]>(3)), portraits_(std::make_unique<TexData[]>(20))
{
}

StaffRollClass::~StaffRollClass() { FreeMusic(music_); }

// Loading takes one call and drawing starts with the next. A result other than 0 is the scene
// number that Step chose; a substate without a case does nothing.
int StaffRollClass::Run()
{
    switch (subState) {
    case kLoad: Load(); return 0;
    case kMain: return Main();
    default: return 0;
    }
}

// Roles and ending are worked out once here and stay fixed for the whole roll. The strips and the
// finale still read the teams from CharaManager on each frame, so those must stay unchanged while
// the roll runs.
void StaffRollClass::Load()
{
    GameSetting* gs = GameSetting::GetInstance();
    rules_ = gs->rules;
    progress_ = gs->progress;
    LoadPicture(sheets_[0], kImagePack, u"srloopbg.bmp", 0);
    SetCells(sheets_[0], {{0, 0, 852, 480}});
    LoadPicture(sheets_[1], kImagePack, u"srparts.bmp", 0);
    results_art::SetCells(sheets_[1], results_art::kStaffRollParts, 14);
    LoadPicture(sheets_[2], kImage01Pack, u"edparts.bmp", 0xFFFF00FF);
    results_art::SetCells(sheets_[2], &results_art::kExtraPlate, 1);
    CharaManager* cm = CharaManager::GetInstance();
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m)
            CharaOpen::GetPortraitTex(cm->teams[static_cast<size_t>(t)].members[m].charaId, 1, &portraits_[5 * t + m]);
    // PickRoles and ToEpilogue take exactly four teams, so the first four are copied into an array
    // of that size.
    std::array<TeamRecord, 4> teams;
    std::copy(cm->teams.begin(), cm->teams.begin() + 4, teams.begin());
    roles_ = StaffRollPlan::PickRoles(teams);
    // Must come before the extra plate, whose choice takes this result as an input.
    toEpilogue_ = StaffRollPlan::ToEpilogue(teams, rules_, progress_, gs->humanPlayers);
    extraPlate_ = StaffRollPlan::ExtraPlate(StaffRollPlan::FeaturedTeam(progress_.teamTotal), gs->humanPlayers,
                                            toEpilogue_);
    GameClock::SleepMs(10);
    music_ = OpenMusic(u"ed.wav", 0, gs->option.musicVolume);
    GameClock::SleepMs(200);
    subState = kMain;
}

int StaffRollClass::Main()
{
    // Without a due frame nothing is polled, stepped or drawn, so the plan's counters advance with
    // the timer and not with the calls to Run.
    if (!FrameTimer::GetInstance()->Wait()) return 0;
    DInputData* input = DInputData::GetInstance();
    input->Poll();
    uint8_t keys[256] = {};
    input->GetKeyState(keys);
    KeyConfigRecord* seats = GameSetting::GetInstance()->GetPlayerKeys();
    uint16_t w = 0;
    // The four seats are merged, so a button held on any of them counts.
    for (int s = 0; s < 4; ++s) w = static_cast<uint16_t>(w | GetPadBits(&seats[s]));
    StaffRollPlan::Pass p = plan_.Step(w, keys[1] != 0, toEpilogue_);
    // The stop is handled before the return below, and a pass that leaves the scene draws nothing.
    // Step can ask for the stop on many passes in a row.
    if (p.stopMusic && music_) music_->Stop();
    if (p.next != 0) return p.next;
    if (p.playMusic) StartMusic(music_, 300, 10);
    Draw();
    Present();
    return 0;
}

// The source x equals the screen x, so a column drawn over the full picture shows the same part of
// it and differs only in tint and scroll. The three rectangles work on what is already there, so
// their order matters. Blend mode and texture addressing are set back at the end for the next
// drawing.
void StaffRollClass::DrawBackdrop(float x, float y, float w, float h, RollColour lift)
{
    RenderClass* r = RenderClass::GetInstance();
    r->SetTexAddress(0, 1);
    Sprite(sheets_[0], x, 0, w, h, x, y);
    r->SetBlendMode(5);
    r->DrawRect(x, y, w, h, 0xFFFFFFFF, 0);
    r->SetBlendMode(6);
    r->DrawRect(x, y, w, h, Argb(lift), 0);
    r->SetBlendMode(5);
    r->DrawRect(x, y, w, h, 0xFFFFFFFF, 0);
    r->SetBlendMode(1);
    r->SetTexAddress(0, 3);
}

// SlideAt gives the visible slice of the cell; its srcTop is added to the row's offset in the
// sheet and its y to the window's top. Row 2 starts 180 texels below row 0.
void StaffRollClass::DrawSlide(int cell, int row, float x, float windowTop, uint32_t mode, int start, int end,
                               float speed)
{
    const TexRect* c = CellRect(sheets_[1], cell);
    if (!c) return;
    StaffRollPlan::Slide s = StaffRollPlan::SlideAt(plan_.rollFrame(), start, end, speed, c->h);
    if (!s.drawn) return;
    Sprite(sheets_[1], c->x, c->y + 90.0f * static_cast<float>(row) + s.srcTop, c->w, s.height, x, windowTop + s.y,
           0xFFFFFFFF, mode, nullptr, 1);
}

// Portraits are stored team by team, so team 2, member 3 is slot 13, the order in which Load
// filled them.
void StaffRollClass::DrawPortraitColumn(int team, int member, float srcX, float srcW, float x, float y)
{
    Sprite(portraits_[5 * team + member], srcX, 0, srcW, 480, x, y, 0xFFFFFFFF, 0, nullptr, 1);
}

// StripY decides whether the strip is on screen and how high it stands; everything below hangs on
// that one y, so portrait, rules and digits move together.
void StaffRollClass::DrawMemberStrip(int team, int member, int start, int end, bool fromBelow)
{
    float y = 0;
    if (!StaffRollPlan::StripY(plan_.rollFrame(), start, end, fromBelow, y)) return;
    float x = kColumnW * static_cast<float>(member);
    CharaManager* cm = CharaManager::GetInstance();
    const TeamRecord& rec = cm->teams[static_cast<size_t>(team)];
    DrawPortraitColumn(team, member, StaffRollPlan::PortraitOffset(rec.members[member].charaId), kColumnW, x, y);
    RenderClass* r = RenderClass::GetInstance();
    // The two rules sit just outside the 480 high strip. At rest they are at -2 and 480, off the
    // screen, and they show only while the strip slides.
    r->DrawRect(x, y - 2, kColumnW, 2, 0xFF000000, 1);
    r->DrawRect(x, y + 480, kColumnW, 2, 0xFF000000, 1);
    Cell(sheets_[1], 10, x + 42, y + 48, 0xFFFFFFFF, 0, 0, 0, nullptr, 1);
    Cell(sheets_[1], 9, x + 124, y + 51, 0xFFFFFFFF, 0, 0, 0, nullptr, 1);
    ResultNumber n = ResultNumber::Of(rec.memberPoints[member]);
    // Places are 15 apart on screen and the digits 17 apart in the sheet: a 6 reads 102 texels
    // down.
    for (int i = 0; i < n.count; ++i)
        Cell(sheets_[1], 8, x + 62 + 15.0f * n.places[i].k, y + 51, 0xFFFFFFFF, 0, 0, 17.0f * n.places[i].digit,
             nullptr, 1);
}

// Has a start but no end: once in place, the three portraits are drawn on each later frame, under
// the fades.
void StaffRollClass::DrawFinale(int start)
{
    const int f = plan_.rollFrame();
    if (f <= start) return;
    CharaManager* cm = CharaManager::GetInstance();
    auto offset = [&](const StaffRollPlan::Member& who) {
        return StaffRollPlan::PortraitOffset(cm->teams[static_cast<size_t>(who.team)].members[who.member].charaId);
    };
    const StaffRollPlan::Member& b = roles_.best;
    if (f < start + 30) {
        float d = static_cast<float>(f - start);
        // At 15 frames yA is -240 and yB is 240; at 30 both reach 0. Neighbouring columns use
        // opposite signs and so close in from above and below.
        float yA = 16.0f * d - 480.0f, yB = 480.0f - 16.0f * d;
        DrawPortraitColumn(roles_.runner.team, roles_.runner.member, offset(roles_.runner), kColumnW, 0, yB);
        // The best member's portrait is cut into three slices, each source x 170.4 further on,
        // which join into one picture when the slide ends.
        DrawPortraitColumn(b.team, b.member, 64.4f, kColumnW, 170.4f, yA);
        DrawPortraitColumn(b.team, b.member, 234.8f, kColumnW, 340.8f, yB);
        DrawPortraitColumn(b.team, b.member, 405.2f, kColumnW, 511.2f, yA);
        DrawPortraitColumn(roles_.lowest.team, roles_.lowest.member, offset(roles_.lowest), kColumnW, 681.6f, yB);
        RenderClass* r = RenderClass::GetInstance();
        const float ys[5] = {yB, yA, yB, yA, yB};
        for (int k = 0; k < 5; ++k) {
            r->DrawRect(kColumnW * k, ys[k] - 2, kColumnW, 2, 0xFF000000, 1);
            r->DrawRect(kColumnW * k, ys[k] + 480, kColumnW, 2, 0xFF000000, 1);
        }
        return;
    }
    DrawPortraitColumn(roles_.runner.team, roles_.runner.member, offset(roles_.runner), kColumnW, 0, 0);
    // The three slices as one piece: 511.2 is three columns.
    DrawPortraitColumn(b.team, b.member, 64.4f, 511.2f, 170.4f, 0);
    DrawPortraitColumn(roles_.lowest.team, roles_.lowest.member, offset(roles_.lowest), kColumnW, 681.6f, 0);
}

// Layers go from back to front, so the order of the calls decides what covers what.
void StaffRollClass::Draw()
{
    const int f = plan_.rollFrame();
    RenderClass* r = RenderClass::GetInstance();
    BeginFrame(0xFF000000);
    r->SetZWriteEnable(false);
    float y1 = -static_cast<float>(plan_.scrollA() % 480);
    float y2 = -static_cast<float>(plan_.scrollB() % 480);
    StaffRollPlan::Backdrop bd = StaffRollPlan::BackdropAt(f, roles_);
    // Two copies, 480 apart, keep the screen filled: a scroll of 580 puts them at -100 and 380.
    DrawBackdrop(0, y1, 852, 480, bd.full);
    DrawBackdrop(0, y1 + 480, 852, 480, bd.full);
    // The second and fourth columns use the other scroll, so they move against the rest.
    if (bd.middle)
        for (float x : {170.4f, 511.2f}) {
            DrawBackdrop(x, y2, kColumnW, 480, bd.mid);
            DrawBackdrop(x, y2 + 480, kColumnW, 480, bd.mid);
        }
    if (bd.sides) {
        DrawBackdrop(0, y1, kColumnW, 480, bd.left);
        DrawBackdrop(0, y1 + 480, kColumnW, 480, bd.left);
        DrawBackdrop(681.6f, y1, kColumnW, 480, bd.right);
        DrawBackdrop(681.6f, y1 + 480, kColumnW, 480, bd.right);
    }
    int plate = StaffRollPlan::OpeningPlateAlpha(f);
    if (plate > 0) Cell(sheets_[1], 0, 426, 196, White(plate), 1, 0, 0, nullptr, 1);
    // All 20 strips are tried on each frame and StripY drops those out of their time. Even columns
    // come from below, odd ones from above.
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) DrawMemberStrip(t, m, kSectionStart[t], kSectionEnd[t], m % 2 == 0);
    DrawFinale(kFinale);
    for (int k = 0; k < 4; ++k) {
        float y = 0;
        if (StaffRollPlan::ColumnRuleY(f, k, y)) r->DrawRect(kColumnRuleX[k], y, 2, 480, 0xFF000000, 0);
    }
    int band = StaffRollPlan::BandAlpha(f);
    if (band > 0) {
        uint32_t c = static_cast<uint32_t>(band) << 24;
        r->DrawRect(0, 14, 852, 26, c, 0);
        r->DrawRect(0, 365, 852, 88, c, 0);
    }
    for (int k = 0; k < 4; ++k) {
        float x = 0;
        if (StaffRollPlan::BandRuleX(f, k, x)) r->DrawRect(x, kBandRuleY[k], 852, 2, 0xFF000000, 0);
    }
    for (const CaptionSpec& c : kCaptions)
        DrawSlide(c.cell, 0, c.x + 106, 14, 0, c.start, c.end, StaffRollPlan::kCaptionSpeed);
    for (const TitleSpec& t : kTitles) DrawSlide(1, t.row, 426, 365, 1, t.start, t.end, StaffRollPlan::kTitleSpeed);
    WhiteScreen(StaffRollPlan::FlashAlpha(f), 1);
    // The white covers all the layers so far. The closing plates are drawn after it, or they would
    // vanish beneath it.
    WhiteScreen(StaffRollPlan::ClosingFadeAlpha(f), 1);
    int closing = StaffRollPlan::ClosingPlateAlpha(f, plan_.endCounter());
    if (closing > 0) {
        Cell(sheets_[1], 11, 426, 196, White(closing), 1, 0, 0, nullptr, 1);
        if (extraPlate_) Cell(sheets_[2], 0, 426, 302, White(closing), 1, 0, 0, nullptr, 1);
    }
    EndFrame();
}
