// The pictures of team select, member select and the between-events screen: the scrolling
// background, panels, chips, name plates, digits, labels, the cross panel and the event cover.
#include <cctype>
#include <cmath>
#include <string>

#include "BmpWriter.h"
#include "Canvas.h"
#include "Generators.h"
#include "PackSet.h"
#include "chara/CharaId.h"
#include "chara/CharaSheetTable.h"
#include "scenes/SelectArt.h"

namespace {

using select_art::Cell;

constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr uint32_t kGold = 0xFFF0C860, kCream = 0xFFFFF4DC, kNavy = 0xFF141C34, kSlate = 0xFF243050;
constexpr uint32_t kShadow = 0xFF080808, kGrey = 0xFF9098A8;

uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    auto ch = [&](int s) {
        float x = static_cast<float>((a >> s) & 0xFF) * (1.0f - t) + static_cast<float>((b >> s) & 0xFF) * t;
        return static_cast<uint32_t>(x + 0.5f) << s;
    };
    return 0xFF000000 | ch(16) | ch(8) | ch(0);
}

void Label(Canvas& c, int x, int y, std::string_view text, uint32_t colour, int scale)
{
    c.Text(x + 1, y + 1, text, kShadow, scale);
    c.Text(x, y, text, colour, scale);
}

// Text centred in a rectangle, both ways.
void InBox(Canvas& c, int x, int y, int w, int h, std::string_view text, uint32_t colour, int scale)
{
    Label(c, x + (w - Canvas::TextWidth(text, scale)) / 2, y + (h - 5 * scale) / 2, text, colour, scale);
}
void InCell(Canvas& c, const Cell& cell, std::string_view text, uint32_t colour, int scale)
{
    InBox(c, cell.x, cell.y, cell.w, cell.h, text, colour, scale);
}
// Text right-aligned in a rectangle, centred vertically.
void RightInBox(Canvas& c, int x, int y, int w, int h, std::string_view text, uint32_t colour, int scale)
{
    Label(c, x + w - 4 - Canvas::TextWidth(text, scale), y + (h - 5 * scale) / 2, text, colour, scale);
}

void Panel(Canvas& c, int x, int y, int w, int h, uint32_t fill, uint32_t frame = kGold)
{
    c.FillRect(x, y, w, h, fill);
    c.Outline(x, y, w, h, frame);
    c.Outline(x + 2, y + 2, w - 4, h - 4, Mix(frame, fill, 0.6f));
}

void Add(PackSet& set, const char* pack, const char* name, const Canvas& c) { set.Add(pack, name, BmpWriter::Write(c)); }

std::string Upper(std::string s)
{
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

std::string CharaLabel(int id)
{
    std::string stem = PortraitName(id);
    return Upper(stem.substr(0, stem.size() - 4));
}

const char* kKindNames[3] = {"RACE", "TINKON", "MELEE"};   // by kind index 0 race, 1 Tinkon, 2 melee
const char* kKindByRow[3] = {"MELEE", "RACE", "TINKON"};   // the rows of teamparts cells 1 and 3
const char* kOrdinals[4] = {"1ST", "2ND", "3RD", "4TH"};

// The scrolling background: diagonal bands whose pattern repeats every 480 rows and 852 columns.
void AddLoopBackground(PackSet& set)
{
    Canvas c(select_art::kLoopW, select_art::kLoopH, 24, 0xFF101828);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            int band = ((x + y) / 40) % 2;
            uint32_t base = band ? 0xFF18223C : 0xFF121A30;
            if ((y % 60) == 0 || (x % 71) == 0) base = Mix(base, 0xFF405080, 0.35f);
            c.Set(x, y, base);
        }
    Add(set, "image.npf", "menuLoopBG.bmp", c);
}

void AddParts(PackSet& set)
{
    using select_art::kParts;
    Canvas c(select_art::kPartsW, select_art::kPartsH, 24, 0xFF202020);
    // 0: the plain panel back; 1: the member column panel drawn over it.
    Panel(c, kParts[0].x, kParts[0].y, kParts[0].w, kParts[0].h, 0xFF101420, kGrey);
    Panel(c, kParts[1].x, kParts[1].y, kParts[1].w, kParts[1].h, kNavy);
    c.FillRect(kParts[1].x + 6, 110, kParts[1].w - 12, 2, Mix(kGold, kNavy, 0.5f));
    // 2: a band per team.
    for (int t = 0; t < 4; ++t) {
        int y = kParts[2].y + select_art::kPartsTeamRowStep * t;
        Panel(c, kParts[2].x, y, kParts[2].w, select_art::kPartsTeamRowStep, Mix(select_art::kTeamColour[t], kNavy, 0.35f));
        // The member's feet stand on the band's upper 17 rows and the vitality plate covers it from
        // row 27 on: the name of the team has the rows between.
        InBox(c, kParts[2].x, y + 17, kParts[2].w, 10, "TEAM " + std::to_string(t + 1), kCream, 2);
    }
    // 3: the ratings piece, with the names of the eight ratings beside the bars.
    Panel(c, kParts[3].x, kParts[3].y, kParts[3].w, kParts[3].h, kSlate);
    const char* ratings[8] = {"ATK", "PRS", "WPN", "THR", "RUN", "JMP", "DEF", "REC"};
    for (int k = 0; k < 8; ++k) {
        int y = kParts[3].y + 6 + 20 * k;
        Label(c, kParts[3].x + 8, y + 1, ratings[k], kCream, 2);
        c.FillRect(kParts[3].x + 56, y, 140, 13, 0xFF0C1020);
    }
    // 4: the vitality label; 6: team select's heading.
    Panel(c, kParts[4].x, kParts[4].y, kParts[4].w, kParts[4].h, kSlate);
    Label(c, kParts[4].x + 6, kParts[4].y + 8, "VIT", kGold, 2);
    Panel(c, kParts[6].x, kParts[6].y, kParts[6].w, kParts[6].h, 0xFF301828);
    InCell(c, kParts[6], "TEAM SELECT", kGold, 3);
    // 5: digits 0-9 and the slash, one per 27-pixel row.
    for (int d = 0; d <= select_art::kSlashRow; ++d) {
        Cell cell{kParts[5].x, kParts[5].y + select_art::kDigitStep * d, kParts[5].w, kParts[5].h};
        c.FillRect(cell.x, cell.y, cell.w, cell.h, kSlate);
        InCell(c, cell, d == select_art::kSlashRow ? "/" : std::string(1, char('0' + d)), kCream, 3);
    }
    // 7: four rows of bar colours.
    const uint32_t bars[4] = {0xFFE05040, 0xFFE0A030, 0xFF40B0E0, 0xFF60D060};
    for (int r = 0; r < 4; ++r) {
        int y = kParts[7].y + select_art::kBarRowStep * r;
        for (int i = 0; i < kParts[7].w; ++i)
            c.FillRect(kParts[7].x + i, y, 1, kParts[7].h, Mix(Mix(bars[r], 0xFF000000, 0.35f), bars[r], float(i) / kParts[7].w));
        c.FillRect(kParts[7].x, y, kParts[7].w, 2, Mix(bars[r], 0xFFFFFFFF, 0.5f));
    }
    Add(set, "image.npf", "csparts.bmp", c);
}

void AddChips(PackSet& set)
{
    using select_art::kChip;
    Canvas c(select_art::kChipW, select_art::kChipH, 24, kMagenta);
    // 0: the bottom strip, one block per team.
    for (int t = 0; t < 4; ++t) {
        Panel(c, 213 * t, kChip[0].y, 213, kChip[0].h, Mix(select_art::kTeamColour[t], kNavy, 0.7f),
              select_art::kTeamColour[t]);
    }
    // 1-4: the member frames in the team colours.
    for (int t = 0; t < 4; ++t) {
        const Cell& f = kChip[1 + t];
        c.FillRect(f.x, f.y, f.w, f.h, select_art::kTeamColour[t]);
        c.FillRect(f.x + 1, f.y + 1, f.w - 2, f.h - 2, 0xFF101420);
        c.Outline(f.x + 1, f.y + 1, f.w - 2, f.h - 2, Mix(select_art::kTeamColour[t], 0xFFFFFFFF, 0.4f));
    }
    // 5: the top bar; 6: the thin bar under it.
    for (int y = 0; y < kChip[5].h; ++y) c.FillRect(0, kChip[5].y + y, kChip[5].w, 1, Mix(0xFF2A2040, 0xFF100C1C, y / 40.0f));
    c.FillRect(0, kChip[5].y + kChip[5].h - 2, kChip[5].w, 2, kGold);
    c.FillRect(0, kChip[6].y, kChip[6].w, kChip[6].h, 0xFF181428);
    c.FillRect(0, kChip[6].y + kChip[6].h - 1, kChip[6].w, 1, Mix(kGold, 0xFF181428, 0.5f));
    // The race loads one cell at (0, 56, 28, 56) and draws nothing from it: it runs across the thin
    // bar and the strip's left margin, which every select screen shows, so it gets no picture of its own.
    Add(set, "image.npf", "charachip.bmp", c);
}

void AddTeamSelectChips(PackSet& set)
{
    Canvas c(select_art::kTsChipW, select_art::kTsChipH, 24, kMagenta);
    for (int t = 0; t < 4; ++t) {
        Cell p = select_art::TeamPanel(t);
        uint32_t fill = Mix(select_art::kTeamColour[t], 0xFF0C0C18, 0.72f);
        Panel(c, p.x, p.y, p.w, p.h, fill, select_art::kTeamColour[t]);
        for (int k = 0; k < 12; ++k) c.FillRect(p.x + 8, p.y + 120 + 24 * k, p.w - 16, 1, Mix(fill, 0xFFFFFFFF, 0.08f));
        Label(c, p.x + 14, p.y + 380, "TEAM " + std::to_string(t + 1), select_art::kTeamColour[t], 3);
    }
    const Cell& f = select_art::kCellFrame;
    c.Outline(f.x, f.y, f.w, f.h, 0xFFFFFFFF);
    c.Outline(f.x + 1, f.y + 1, f.w - 2, f.h - 2, 0xFFFFFFFF);
    Add(set, "image.npf", "tschip.bmp", c);
}

void AddNamePlates(PackSet& set)
{
    Canvas c(select_art::kNameW, select_art::kNameH, 24, 0xFF202020);
    for (int id = 0; id < kCharaCount; ++id) {
        Cell p = select_art::NamePlate(id);
        Panel(c, p.x, p.y, p.w, p.h, kSlate);
        std::string name = CharaLabel(id);
        int scale = Canvas::TextWidth(name, 3) <= p.w - 8 ? 3 : 2;
        InCell(c, p, name, kCream, scale);
    }
    Add(set, "image01.npf", "charaname.bmp", c);
}

void AddTeamMenu(PackSet& set)
{
    Canvas c(select_art::kTeamMenuW, select_art::kTeamMenuH, 24, 0xFF202020);
    const char* labels[select_art::kTeamMenuLabels] = {"PLAYER 1", "PLAYER 2", "PLAYER 3", "PLAYER 4", "COMPUTER"};
    for (int k = 0; k < select_art::kTeamMenuLabels; ++k) {
        Cell l = select_art::TeamMenuLabel(k);
        uint32_t colour = k < 4 ? select_art::kTeamColour[k] : kGrey;
        Panel(c, l.x, l.y, l.w, l.h, Mix(colour, 0xFF0C0C18, 0.6f), colour);
        InCell(c, l, labels[k], kCream, 2);
    }
    for (int k = select_art::kTeamMenuLabels; k < select_art::kRuleSetLabels; ++k) {
        Cell l = select_art::TeamMenuLabel(k);
        Panel(c, l.x, l.y, l.w, l.h, 0xFF1C2038, kGold);
        InCell(c, l, select_art::kRuleSetTexts[k - select_art::kTeamMenuLabels], kCream, 2);
    }
    Add(set, "image.npf", "teammenu.bmp", c);
}

void AddParts2(PackSet& set)
{
    using select_art::kParts2;
    Canvas c(select_art::kParts2W, select_art::kParts2H, 24, 0xFF000000);
    // White cursors: the scene tints them with the picking team's colour.
    for (int k = 0; k < 3; ++k) {
        c.Outline(kParts2[0].x + k, kParts2[0].y + k, kParts2[0].w - 2 * k, kParts2[0].h - 2 * k, 0xFFFFFFFF);
        c.Outline(kParts2[2].x + k, kParts2[2].y + k, kParts2[2].w - 2 * k, kParts2[2].h - 2 * k, 0xFFFFFFFF);
    }
    // The spinning mark: a four-pointed star.
    const Cell& m = kParts2[1];
    int cx = m.x + m.w / 2, cy = m.y + m.h / 2;
    for (int k = 0; k < 4; ++k) {
        float a = k * 1.5707963f;
        for (int r = 0; r < 25; ++r) {
            int half = (25 - r) / 6;
            int px = cx + static_cast<int>(std::cos(a) * r), py = cy + static_cast<int>(std::sin(a) * r);
            c.FillRect(px - half, py - half, 2 * half + 1, 2 * half + 1, 0xFF806040);
        }
    }
    Add(set, "image.npf", "csparts2.bmp", c);
}

void AddModeInfo(PackSet& set)
{
    using select_art::kModeRowStep;
    Canvas c(select_art::kModeW, select_art::kModeH, 24, 0xFF202020);
    // A box: its heading and one or two lines under it.
    auto box = [&](int y, std::string_view head, std::string_view line1, std::string_view line2) {
        Panel(c, 0, y, select_art::kModeW, kModeRowStep, 0xFF201830);
        Label(c, 10, y + 8, head, kGold, 2);
        if (line2.empty()) {
            InBox(c, 0, y + 20, select_art::kModeW, 40, line1, kCream, 2);
        } else {
            InBox(c, 0, y + 22, select_art::kModeW, 18, line1, kCream, 2);
            InBox(c, 0, y + 42, select_art::kModeW, 18, line2, kCream, 2);
        }
    };
    // The plate under every box.
    Panel(c, 0, 0, select_art::kModeW, kModeRowStep, 0xFF201830);
    box(select_art::kMode[1].y, "MODE", "CHOOSE YOUR MEMBER", "");
    box(select_art::kModeInterimMoreY, "RESULTS", "INTERIM RESULTS", "");
    box(select_art::kModeInterimLastY, "RESULTS", "FINAL STANDINGS", "");
    box(select_art::ModeTeamSelectY(false, false), "MODE", "ROW PICK: A WHOLE ROW", "");
    box(select_art::ModeTeamSelectY(true, false), "MODE", "FREE PICK: ONE BY ONE", "");
    box(select_art::ModeTeamSelectY(false, true), "YOU PICK FOR THE CPU", "Z: A ROW  V: RANDOM", "HOLD V: ALL AT RANDOM");
    box(select_art::ModeTeamSelectY(true, true), "YOU PICK FOR THE CPU", "Z: ONE  V: RANDOM", "HOLD V: ALL AT RANDOM");
    Add(set, "image.npf", "modeInfoParts.bmp", c);
}

void AddKeyGuide(PackSet& set)
{
    Canvas c(select_art::kGuideW, select_art::kGuideH, 24, 0xFF181428);
    for (int i = 0; i < 6; ++i) {
        const Cell& g = select_art::kGuide[i];
        c.Outline(g.x, g.y, g.w, g.h, Mix(kGold, 0xFF181428, 0.4f));
        int scale = Canvas::TextWidth(select_art::kGuideText[i], 1) <= g.w - 4 ? 1 : 1;
        InCell(c, g, select_art::kGuideText[i], kCream, scale);
    }
    Add(set, "image.npf", "keyGuideChar.bmp", c);
}

// A small face for the cross panel: a disc in a colour of the character with its number.
void AddCrossPictures(PackSet& set)
{
    Canvas m2(select_art::kMask2W, select_art::kMask2H, 24, kMagenta);
    for (int t = 0; t < 4; ++t) {
        Cell f = select_art::FrameCell(t);
        for (int k = 0; k < 3; ++k) m2.Outline(f.x + k, f.y + k, f.w - 2 * k, f.h - 2 * k, select_art::kTeamColour[t]);
    }
    for (int id = 0; id < kCharaCount; ++id) {
        Cell f = select_art::FaceCell(id);
        uint32_t colour = Mix(0xFF000000 | static_cast<uint32_t>((id * 0x3A5F17) & 0xFFFFFF), 0xFF808080, 0.3f);
        m2.FillEllipse(f.x + 22, f.y + 22, 17, 17, colour);
        m2.FillEllipse(f.x + 22, f.y + 18, 8, 8, 0xFFF0D0B0);
        InBox(m2, f.x, f.y + 26, f.w, 14, std::to_string(id), kCream, 1);
    }
    Add(set, "image.npf", "csmask2.bmp", m2);

    using select_art::kMask;
    Canvas m(select_art::kMaskW, select_art::kMaskH, 24, kMagenta);
    Panel(m, kMask[0].x, kMask[0].y, kMask[0].w, kMask[0].h, 0xFF201830);
    InCell(m, kMask[0], "CROSS SELECT", kGold, 2);
    for (int t = 0; t < 4; ++t) {
        int y = kMask[1].y + select_art::kMaskTeamRowStep * t;
        m.FillRect(kMask[1].x, y + 25, kMask[1].w, 30, Mix(select_art::kTeamColour[t], 0xFF000000, 0.3f));
        InBox(m, kMask[1].x, y + 25, kMask[1].w, 30, "DECIDED", kCream, 3);
    }
    m.FillRect(kMask[2].x, kMask[2].y + 20, kMask[2].w, 30, 0xFF601010);
    InBox(m, kMask[2].x, kMask[2].y + 20, kMask[2].w, 30, "ONE WAY ONLY", kCream, 2);
    Panel(m, kMask[3].x, kMask[3].y, kMask[3].w, kMask[3].h, 0xFF201830);
    InCell(m, kMask[3], "HOLD A DIRECTION", kCream, 1);
    Add(set, "image.npf", "csmask.bmp", m);
}

void AddTeamParts(PackSet& set)
{
    using select_art::kTeamParts;
    constexpr int kRow = select_art::kTeamPartsRow;
    Canvas c(select_art::kTeamPartsW, select_art::kTeamPartsH, 24, 0xFF181428);
    auto rows = [&](const Cell& cell, int n, auto text, uint32_t colour, int scale) {
        for (int r = 0; r < n; ++r) {
            Cell row{cell.x, cell.y + cell.h * r, cell.w, cell.h};
            c.FillRect(row.x, row.y, row.w, row.h, 0xFF181428);
            InCell(c, row, text(r), colour, scale);
        }
    };
    rows(kTeamParts[0], 4, [](int r) { return std::string(kOrdinals[r]); }, kGold, 2);
    // Cell 1: the event's name, left in its cell (the round is drawn over its right part).
    for (int r = 0; r < 3; ++r) {
        const Cell& k = kTeamParts[1];
        c.FillRect(k.x, k.y + k.h * r, k.w, k.h, 0xFF181428);
        Label(c, k.x + 4, k.y + k.h * r + 6, kKindByRow[r], kCream, 2);
    }
    Panel(c, kTeamParts[2].x, kTeamParts[2].y, kTeamParts[2].w, kTeamParts[2].h, 0xFF241C3C);
    // Cell 3: the event order's short names, left of the rounds digit drawn 36 pixels in.
    const char* shortNames[3] = {"MEL", "RACE", "TIN"};
    for (int r = 0; r < 3; ++r) {
        const Cell& k = kTeamParts[3];
        c.FillRect(k.x, k.y + k.h * r, k.w, k.h, 0xFF181428);
        Label(c, k.x + 3, k.y + k.h * r + 6, shortNames[r], kGrey, 2);
    }
    const char* variants[6] = {"COURSE A", "COURSE B", "STAGE A", "STAGE B", "STAGE A", "STAGE B"};
    rows(kTeamParts[4], 6, [&](int r) { return std::string(variants[r]); }, kCream, 2);
    rows(kTeamParts[5], 10, [](int r) { return r < 9 ? std::to_string(r + 1) : std::string("/"); }, kCream, 2);
    rows(kTeamParts[6], 10, [](int r) { return std::to_string(r); }, kCream, 2);
    InCell(c, kTeamParts[7], "TIME LEFT", kGold, 2);
    InCell(c, kTeamParts[8], "SEC", kGold, 2);
    InCell(c, kTeamParts[9], "BONUS ROUND", kGold, 3);
    // 10: the multiplier label x1.5 with x2 36 pixels to its right.
    InCell(c, kTeamParts[10], "X1.5", 0xFFFFD040, 2);
    InBox(c, kTeamParts[10].x + 36, kTeamParts[10].y, 36, kTeamParts[10].h, "X2", 0xFFFFD040, 2);
    InCell(c, kTeamParts[11], "POINTS X", kGold, 2);
    InCell(c, kTeamParts[12], ".5", kCream, 2);
    // The interim results' pieces.
    rows(select_art::kResultName, 3, [](int r) { return std::string(kKindByRow[r]); }, kCream, 2);
    rows(select_art::kResultDigit, 10, [](int r) { return std::to_string(r); }, kCream, 3);
    Panel(c, select_art::kResultHead.x, select_art::kResultHead.y, select_art::kResultHead.w, select_art::kResultHead.h, 0xFF241C3C);
    // The total's four digits stand on columns 65 to 132 of the head: its words go either side.
    {
        const Cell& h = select_art::kResultHead;
        InBox(c, h.x, h.y, 65, h.h, "TOTAL", kCream, 2);
        InBox(c, h.x + 133, h.y, h.w - 133, h.h, "PTS", kCream, 2);
    }
    rows(select_art::kResultSeat, 5, [](int r) { return r == 0 ? std::string("WAITING") : "PLAYER " + std::to_string(r) + " OK"; }, kCream, 2);
    rows(select_art::kResultLeader, 4, [](int r) { return "TEAM " + std::to_string(r + 1); }, select_art::kTeamColour[0], 2);
    (void)kRow;
    Add(set, "image.npf", "teamparts.bmp", c);
}

void AddLetterItem(PackSet& set)
{
    using select_art::kLetter;
    Canvas c(select_art::kLetterW, select_art::kLetterH, 24, kMagenta);
    // The cover: rows 0-479, the lower half right under the upper one.
    for (int y = 0; y < 480; ++y) {
        float t = std::fabs(y - 240) / 240.0f;
        c.FillRect(0, y, 852, 1, Mix(0xFF8C2020, 0xFF401010, t));
    }
    for (int k = 0; k < 12; ++k) c.FillRect(0, 20 + 40 * k, 852, 2, 0xFFB04030);
    // Titles away from the middle, where the cover parts.
    Label(c, 426 - Canvas::TextWidth("HALVENSTROME", 8) / 2, 40, "HALVENSTROME", kGold, 8);
    Label(c, 426 - Canvas::TextWidth("TOURNAMENT", 6) / 2, 400, "TOURNAMENT", kGold, 6);
    // Edge lines, each with its twin 8 rows lower.
    for (int k = 0; k < 2; ++k) {
        c.FillRect(kLetter[1].x, kLetter[1].y + 8 * k, kLetter[1].w, kLetter[1].h - 1, kGold);
        c.FillRect(kLetter[2].x, kLetter[2].y + 8 * k, kLetter[2].w, kLetter[2].h - 1, kCream);
    }
    // Ordinals, one row per event index.
    for (int r = 0; r < 3; ++r) {
        Cell o{kLetter[3].x, kLetter[3].y + select_art::kLetterRow * r, kLetter[3].w, kLetter[3].h};
        RightInBox(c, o.x, o.y, o.w, o.h, std::string(kOrdinals[r]) + " EVENT", kCream, 3);
    }
    Cell head = kLetter[4];
    InCell(c, head, "NEXT EVENT", kCream, 3);
    for (int r = 0; r < 3; ++r) {
        int w = select_art::kEventNameWidth[r];
        int x = kLetter[5].x + kLetter[5].w - w;
        int y = kLetter[5].y + select_art::kLetterRow * r;
        c.FillRect(x, y, w, kLetter[5].h, kMagenta);
        InBox(c, x, y, w, kLetter[5].h, kKindNames[r], kGold, 4);
    }
    Add(set, "image.npf", "letteritem.bmp", c);
}

}  // namespace

void AddSelectData(PackSet& set)
{
    AddLoopBackground(set);
    AddParts(set);
    AddChips(set);
    AddTeamSelectChips(set);
    AddNamePlates(set);
    AddTeamMenu(set);
    AddParts2(set);
    AddModeInfo(set);
    AddKeyGuide(set);
    AddCrossPictures(set);
    AddTeamParts(set);
    AddLetterItem(set);
}
