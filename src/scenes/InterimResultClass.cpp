// The interim results (scene 10): loading, the pass, the drawing.
#include "scenes/InterimResultClass.h"

#include <algorithm>

#include "chara/CharaManager.h"
#include "chara/CharaOpen.h"
#include "frame/FrameTimer.h"
#include "platform/DInputData.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "platform/TexData.h"
#include "scenes/EventWorld.h"
#include "scenes/ResultNumber.h"
#include "scenes/ResultsArt.h"
#include "scenes/SceneSprites.h"
#include "scenes/SelectArt.h"

using namespace scene_draw;

namespace {
// Shows the team totals after an event and decides when to go on. Load clears the event's
// leftovers, loads the sheets and the twenty member chips and starts flow_; from then on Main does
// the work of each frame. A pass reads the seats into flow_, asks it for the next scene and then
// advances it, in that order. Draw takes its numbers, bars and fades from flow_ and its event
// labels from rules_ and progress_. These enumerators index sheets_, so their count has to stay
// within kSheets.
enum Sheet { kLoopBg, kScoreBar, kChip, kTeamParts, kModeInfo };

Rect R(const select_art::Cell& c)
{
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w), static_cast<float>(c.h)};
}
}  // namespace

InterimResultClass::InterimResultClass()
    : sheets_(std::make_unique<TexData[]>(kSheets)), chips_(std::make_unique<TexData[]>(kChips))
{
}

InterimResultClass::~InterimResultClass() = default;

int InterimResultClass::Run()
{
    switch (subState) {
    case kLoad: Load(); return 0;
    case kMain: return Main();
    case kWaitMembers: return WaitMembers();
    default: return 0;
    }
}

void InterimResultClass::Load()
{
    EventWorld::Clear();  // the event's bodies, objects and counters: nothing of it is needed now
    GameSetting* gs = GameSetting::GetInstance();
    // Working copies: NextPart and Draw read these, and Main takes them afresh at the start of
    // each pass.
    progress_ = gs->progress;
    rules_ = gs->rules;
    LoadPicture(sheets_[kLoopBg], kImagePack, u"menuLoopBG.bmp", 0xFF000000);
    SetCells(sheets_[kLoopBg], {{0, 0, 852, 480}});
    LoadPicture(sheets_[kScoreBar], kImagePack, u"scoreber.bmp", 0xFFFF00FF);
    results_art::SetCells(sheets_[kScoreBar], results_art::kScoreBar, 10);
    LoadPicture(sheets_[kChip], kImagePack, u"charachip.bmp", 0xFFFF00FF);
    {
        const select_art::Cell* k = select_art::kChip;
        SetCells(sheets_[kChip], {R(k[0]), R(k[1]), R(k[2]), R(k[3]), R(k[4]), R(k[5]), R(k[6])});
    }
    LoadPicture(sheets_[kTeamParts], kImagePack, u"teamparts.bmp", 0);
    // Draw addresses these cells by their place in the list, such as 2 for the digits, 4 for the
    // seat marks and 5 for the leader, so a change of order has to be made there too.
    SetCells(sheets_[kTeamParts], {R(select_art::kTeamParts[0]), R(select_art::kResultName), R(select_art::kResultDigit),
                                   R(select_art::kResultHead), R(select_art::kResultSeat), R(select_art::kResultLeader)});
    LoadPicture(sheets_[kModeInfo], kImagePack, u"modeInfoParts.bmp", 0);
    // eventIndex already points at the coming event here, so an empty entry means that the event
    // just finished was the last.
    bool more = rules_.EventAt(progress_.eventIndex) != RuleBlock::kNoEvent;
    const float labelY = static_cast<float>(more ? select_art::kModeInterimMoreY : select_art::kModeInterimLastY);
    SetCells(sheets_[kModeInfo], {{0, 0, 230, 68}, {0, labelY, 230, 68}});
    CharaManager* cm = CharaManager::GetInstance();
    // Chips lie team by team, five to a team: member 3 of team 2 is chip 13. Draw uses the same
    // formula.
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m)
            CharaOpen::GetCcTex(cm->teams[static_cast<size_t>(t)].members[m].charaId, t, &chips_[5 * t + m],
                                rules_.allowDuplicates != 0, -1);
    // Begin only marks the computer's seats. The rest of the timeline starts from its field
    // initialisers, so flow_ must be fresh at this point.
    flow_.Begin(gs->humanPlayers);
    RenderClass::GetInstance()->SetZWriteEnable(false);
    subState = kMain;
}

void InterimResultClass::NextPart(int* id, uint32_t /*firstWords*/)
{
    int next = flow_.NextPart(rules_.EventAt(progress_.eventIndex));
    // Zero leaves id alone, so the 2 that StepFrame stored for Esc lasts unless the close has
    // already faded in.
    if (next != 0) *id = next;
}

bool InterimResultClass::StepFrame(int* id, std::array<uint16_t, 4>& words)
{
    DInputData* input = DInputData::GetInstance();
    input->Poll();
    uint8_t keys[256] = {};
    input->GetKeyState(keys);
    if (keys[1]) {
        *id = 2;
        return false;
    }
    KeyConfigRecord* seats = GameSetting::GetInstance()->GetPlayerKeys();
    std::array<uint16_t, 4> pads{};
    for (size_t s = 0; s < 4; ++s) pads[s] = GetPadBits(&seats[s]);
    flow_.Input(pads, words);
    return true;
}

int InterimResultClass::Main()
{
    if (!FrameTimer::GetInstance()->Wait()) return 0;
    int id = 0;
    do {
        GameSetting* gs = GameSetting::GetInstance();
        rules_ = gs->rules;
        progress_ = gs->progress;
        std::array<uint16_t, 4> words{};
        // Without a running close, Esc ends the call before the timeline moves or a picture is
        // drawn. With one, the pass is still completed.
        if (!StepFrame(&id, words) && flow_.closeFade() == 0) {
            SendFrame();
            return id;
        }
        // Seat 0 goes in the low half and seat 1 in the high half: words 0x0010 and 0x0002 make
        // 0x00020010.
        NextPart(&id, static_cast<uint32_t>(words[0]) | (static_cast<uint32_t>(words[1]) << 16));
        flow_.Pass(progress_.teamTotal, rules_.EventAt(progress_.eventIndex));
        // The fifth pass clears the flag and so ends the loop; catching up further takes a new
        // setting of catchUp_. The passes before it are not drawn.
        if (catchUp_ && ++catchUpPasses_ >= 5) catchUp_ = 0;
    } while (catchUp_);
    catchUpPasses_ = 0;
    SendFrame();
    Draw();
    return id;
}

void InterimResultClass::Draw()
{
    RenderClass* r = RenderClass::GetInstance();
    BeginFrame(0xFF000000);
    const TexData* s = sheets_.get();
    float scroll = static_cast<float>(flow_.scrollY());
    // Two copies, 480 apart, cover the screen at any scroll from 0 to 479. At 479 they start at -1
    // and 479.
    Cell(s[kLoopBg], 0, 0, scroll - 480);
    Cell(s[kLoopBg], 0, 0, scroll);
    Cell(s[kChip], 5, 0, 6);
    for (int t = 0; t < 4; ++t) Cell(s[kScoreBar], 0, 213.0f * t, 0);
    for (int t = 0; t < 4; ++t) Cell(s[kScoreBar], 1, 213.0f * t, 0);
    for (int t = 0; t < 4; ++t) Cell(s[kTeamParts], 3, 213.0f * t, 80);
    Cell(s[kChip], 6, 0, 16);
    Cell(s[kChip], 0, 0, 408);
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) Cell(s[kChip], 1 + t, 213.0f * t + 32.0f * m + 28, 416);
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) Cell(chips_[5 * t + m], 0, 213.0f * t + 32.0f * m + 29, 417);
    int top = InterimResultFlow::Top(progress_.teamTotal);
    for (int t = 0; t < 4; ++t) {
        int v = flow_.Shown(progress_.teamTotal[static_cast<size_t>(t)]);
        int h = InterimResultFlow::BarHeight(v, top);
        float x = 213.0f * t;
        if (const TexRect* bar = CellRect(s[kScoreBar], 2 + t)) {
            // The bar is cut from the top of its cell and drawn that much lower, so its foot stays
            // at 395. With h at 113, 113 rows are skipped and 128 are drawn from y 267. At h 0 a
            // stub of 15 rows remains.
            float cut = static_cast<float>(InterimResultFlow::kBarMax - h);
            Sprite(s[kScoreBar], bar->x, bar->y + cut, bar->w, static_cast<float>(h + 15), x, 380.0f - h);
        }
        Cell(s[kScoreBar], 6 + t, x, 352.0f - h);
        ResultNumber n = ResultNumber::Of(v);
        for (int i = 0; i < n.count; ++i)
            Cell(s[kTeamParts], 2, x + 65 + 16.0f * n.places[i].k, 80, 0xFFFFFFFF, 0, n.places[i].digit);
    }
    // While events remain, the heading names the one just finished, at eventIndex - 1, and index 0
    // has none. After the last event it names the leader, which is -1 until the count has ended.
    if (rules_.EventAt(progress_.eventIndex) != RuleBlock::kNoEvent) {
        if (progress_.eventIndex >= 1) {
            Cell(s[kTeamParts], 0, 310, 16, 0xFFFFFFFF, 0, progress_.eventIndex - 1);
            Cell(s[kTeamParts], 1, 383, 16, 0xFFFFFFFF, 0,
                 select_art::KindRow(rules_.EventAt(progress_.eventIndex - 1)));
        }
    } else if (flow_.leadingTeam() >= 0) {
        Cell(s[kTeamParts], 5, 371, 16, 0xFFFFFFFF, 0, flow_.leadingTeam());
    }
    // Row 0 is the unconfirmed mark and rows 1 to 4 belong to the seats. Computer seats show
    // theirs from the first frame.
    for (int seat = 0; seat < 4; ++seat)
        Cell(s[kTeamParts], 4, 213.0f * seat - 2, 388, 0xFFFFFFFF, 0, flow_.confirmed(seat) ? seat + 1 : 0, 0, nullptr,
             1000);
    Cell(s[kModeInfo], 0, 0, 0);
    Cell(s[kModeInfo], 1, 0, 0);
    for (int seat = 0; seat < 4; ++seat) DrawMemberNames(seat, 213.0f * seat + 106, 452);
    // White thins by 25 a pass: 230 on the first drawn frame, 5 after the tenth pass.
    WhiteScreen(255 - flow_.openTimer(), 1000);
    if (flow_.closeFade() != 0) WhiteScreen(std::min(flow_.closeFade(), 255), 1000);
    r->SetBlendMode(0);
    EndFrame();
    Present();
}
