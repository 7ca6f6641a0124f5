// Character pictures: the two large sheets (figures in every cell a motion shows, facing left
// and right), the small sheet, four team palettes per sheet stem and the portraits.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "Canvas.h"
#include "Generators.h"
#include "PackSet.h"
#include "chara/CharaCells.h"
#include "chara/CharaData.h"
#include "chara/CharaId.h"
#include "chara/CharaMotion.h"
#include "chara/CharaSheetTable.h"

namespace {

// Palette indices of the figures. The team palettes change the torso shades only.
enum : uint8_t {
    kKey = 0,      // magenta: transparent
    kInk = 1,
    kWhite = 2,
    kSkin = 3,     // 3 light, 4 mid, 5 dark
    kLimb = 6,     // 6 light, 7 mid, 8 dark
    kTorso = 9,    // 9 light, 10 mid, 11 dark: the team colour
    kExtra = 12,   // 12 light, 13 mid, 14 dark: hats, hair, horns
};

uint32_t Rgb(int r, int g, int b)
{
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

uint32_t Hue(float h, float s, float v)
{
    h = std::fmod(h, 360.0f);
    const float c = v * s;
    const float x = c * (1.0f - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
    const float m = v - c;
    float r = 0, g = 0, b = 0;
    if (h < 60) r = c, g = x;
    else if (h < 120) r = x, g = c;
    else if (h < 180) g = c, b = x;
    else if (h < 240) g = x, b = c;
    else if (h < 300) r = x, b = c;
    else r = c, b = x;
    return Rgb(static_cast<int>((r + m) * 255), static_cast<int>((g + m) * 255), static_cast<int>((b + m) * 255));
}

// Each sheet stem looks different: its own hue and build.
struct Look {
    float hue;
    int torsoW, torsoH, headR, legLen, extra;
    int number;
};

Look LookOf(int stemIndex)
{
    Look l;
    l.hue = static_cast<float>((stemIndex * 139) % 360);
    l.torsoW = 11 + (stemIndex * 7) % 9;
    l.torsoH = 22 + (stemIndex * 5) % 7;
    l.headR = 9 + (stemIndex * 3) % 4;
    l.legLen = 20 + (stemIndex * 11) % 7;
    l.extra = stemIndex % 4;
    l.number = stemIndex;
    return l;
}

const uint32_t kTeamHues[4] = {0, 220, 120, 50};

// The palette of a sheet stem: its own colours (team -1) or a team's torso colour.
std::vector<uint32_t> PaletteFor(const Look& look, int team)
{
    std::vector<uint32_t> p(256, 0);
    p[kKey] = 0xFF00FF;
    p[kInk] = 0x181818;
    p[kWhite] = 0xF4F4F4;
    p[kSkin] = Hue(look.hue + 20, 0.25f, 1.0f);
    p[kSkin + 1] = Hue(look.hue + 20, 0.35f, 0.9f);
    p[kSkin + 2] = Hue(look.hue + 20, 0.45f, 0.7f);
    p[kLimb] = Hue(look.hue, 0.55f, 0.85f);
    p[kLimb + 1] = Hue(look.hue, 0.7f, 0.65f);
    p[kLimb + 2] = Hue(look.hue, 0.8f, 0.45f);
    if (team < 0) {
        p[kTorso] = Hue(look.hue, 0.3f, 0.75f);
        p[kTorso + 1] = Hue(look.hue, 0.4f, 0.55f);
        p[kTorso + 2] = Hue(look.hue, 0.5f, 0.35f);
    } else {
        const float h = static_cast<float>(kTeamHues[team]);
        p[kTorso] = Hue(h, 0.55f, 1.0f);
        p[kTorso + 1] = Hue(h, 0.85f, 0.9f);
        p[kTorso + 2] = Hue(h, 0.9f, 0.6f);
    }
    p[kExtra] = Hue(look.hue + 180, 0.5f, 0.95f);
    p[kExtra + 1] = Hue(look.hue + 180, 0.7f, 0.75f);
    p[kExtra + 2] = Hue(look.hue + 180, 0.8f, 0.5f);
    for (int i = 16; i < 256; ++i) p[i] = Hue(look.hue + static_cast<float>(i), 0.3f, 0.2f + 0.7f * (i - 16) / 240.0f);
    return p;
}

std::vector<uint8_t> PaletteMember(const std::vector<uint32_t>& p)
{
    std::vector<uint8_t> out;
    out.reserve(1024);
    for (uint32_t c : p) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c >> 16));
        out.push_back(0);
    }
    return out;
}

void ThickLine(Canvas& c, int x0, int y0, int x1, int y1, int r, uint32_t colour)
{
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + (x1 - x0) * i / steps;
        const int y = y0 + (y1 - y0) * i / steps;
        c.FillEllipse(x, y, r, r, colour);
    }
}

// How a figure stands in a cell: the arm's angle (degrees, 0 ahead, 90 down, -90 up), the legs'
// spread (positive: front foot ahead), how deep it crouches, how far it leans ahead, and a
// kick (the front leg raised ahead).
struct Pose {
    int arm, spread, crouch, lean, kick;
};

Pose PoseOf(int cell)
{
    switch (cell) {
    case 0: return {80, 2, 0, 0, 0};                  // stand
    case 1: return {-60, 4, 8, 1, 0};                 // about to jump / landing
    case 2: return {-100, 1, 4, 0, 0};                // in the air
    case 3: return {60, 6, 12, 2, 0};                 // crouch
    case 5: return {-20, 3, 6, 1, 1};                 // air kick
    case 6: return {70, -6, 0, 0, 0};                 // walk
    case 7: return {80, 0, 1, 0, 0};
    case 8: return {90, 6, 0, 0, 0};
    case 9: return {40, -4, 2, -1, 0};                // third kick: wind-up, kick, recover
    case 10: return {20, 4, 0, 1, 1};
    case 11: return {50, 2, 2, 0, 0};
    case 12: return {50, 3, 2, 0, 0};                 // punch: wind-up, strike, hold
    case 13: return {10, 5, 2, 2, 0};
    case 14: return {0, 6, 2, 3, 0};
    case 15: return {60, 3, 4, 0, 0};                 // uppercut
    case 16: return {-30, 5, 2, 2, 0};
    case 17: return {-70, 5, 0, 1, 0};
    case 18: return {60, -3, 2, -1, 0};               // kick
    case 19: return {40, 2, 0, 0, 1};
    case 20: return {30, 6, 0, 1, 1};
    case 21: return {50, -2, 2, -1, 0};
    case 22: return {30, 4, 0, 1, 1};
    case 23: return {40, 6, 2, 1, 1};
    case 24: case 25: case 26: case 27: case 28: case 29: {
        const int phase = cell - 24;                  // run
        return {phase % 2 ? 30 : 120, phase < 3 ? 9 - 4 * phase : -9 + 4 * (phase - 3), 2, 3, 0};
    }
    case 30: return {-120, 2, 2, -1, 0};              // swing: up, over, down
    case 31: return {-40, 4, 3, 1, 0};
    case 32: return {30, 6, 5, 3, 0};
    case 33: return {120, -3, 2, -3, 0};              // hit from ahead
    case 36: return {-90, 2, 0, 0, 0};                // holding overhead
    case 37: return {-110, 0, 2, -2, 0};              // heavy throw
    case 38: return {10, 6, 4, 3, 0};
    case 39: return {130, 3, 4, -3, 0};               // hit from behind
    case 43: return {-110, 3, 2, -2, 0};
    case 44: return {0, 5, 4, 3, 0};
    case 47: return {100, 1, 6, -2, 0};               // dizzy
    case 48: case 49: case 50: return {-90, cell == 49 ? 0 : (cell == 48 ? 8 : -8), 2, 2, 0};
    case 51: case 52: case 53: return {-90, cell == 52 ? 0 : (cell == 51 ? 5 : -5), 0, 0, 0};
    case 66: case 67: return {-45, 2, 0, -1, 0};      // drink
    case 68: return {-95, 0, 0, 0, 0};                // launched
    default: return {(cell * 37) % 200 - 100, (cell * 13) % 17 - 4, (cell % 5) * 2, cell % 3 - 1, cell % 4 == 0};
    }
}

// One figure facing right with its feet at (fx, fy) in the pose of a cell, s times the sprite size.
void DrawFigure(Canvas& c, const Look& look, int fx, int fy, int cell, int s)
{
    const bool lying = cell == 35 || cell == 41 || cell == 34 || cell == 40;
    const Pose pose = PoseOf(cell);
    const int crouch = pose.crouch;
    const int spread = pose.spread;
    const float armAngle = static_cast<float>(pose.arm) * 3.14159f / 180.0f;
    if (lying) {
        // Flat on the floor, head towards +x.
        const int cy = fy - look.headR * s;
        ThickLine(c, fx - (look.legLen + look.torsoH) * s, cy, fx - look.torsoH * s / 2, cy, 3 * s, kLimb + 2);
        c.FillEllipse(fx, cy, (look.torsoH + 2) * s, (look.torsoW - 2) * s, kTorso + 2);
        c.FillEllipse(fx, cy - s, look.torsoH * s, (look.torsoW - 4) * s, kTorso + 1);
        c.FillEllipse(fx + (look.torsoH + look.headR) * s, cy, look.headR * s, look.headR * s, kSkin + 1);
        c.Text(fx - 4 * s, cy - 2 * s, std::to_string(look.number), kWhite, s);
        return;
    }
    const int legLen = std::max(6, look.legLen - crouch);
    const int hipY = fy - legLen * s;
    // Back leg, then the front leg (raised straight ahead for a kick).
    ThickLine(c, fx, hipY, fx - spread * s, fy - 2 * s, 3 * s, kLimb + 2);
    c.FillRect(fx - spread * s - 4 * s, fy - 3 * s, 8 * s, 3 * s, kInk);
    if (pose.kick != 0) {
        const int toeX = fx + (legLen - 2) * s, toeY = hipY - 2 * s;
        ThickLine(c, fx, hipY, toeX, toeY, 3 * s, kLimb + 1);
        c.FillRect(toeX - s, toeY - 4 * s, 3 * s, 8 * s, kInk);
    } else {
        ThickLine(c, fx, hipY, fx + spread * s + 2 * s, fy - 2 * s, 3 * s, kLimb + 1);
        c.FillRect(fx + spread * s - 2 * s, fy - 3 * s, 8 * s, 3 * s, kInk);
    }
    const int torsoCy = hipY - look.torsoH * s / 2;
    const int lean = pose.lean;
    c.FillEllipse(fx + lean * s, torsoCy, (look.torsoW + 1) * s, (look.torsoH / 2 + 2) * s, kTorso + 2);
    c.FillEllipse(fx + lean * s, torsoCy, look.torsoW * s, (look.torsoH / 2 + 1) * s, kTorso + 1);
    c.FillEllipse(fx + lean * s + 3 * s, torsoCy - 3 * s, (look.torsoW / 2) * s, (look.torsoH / 4) * s, kTorso);
    const std::string num = std::to_string(look.number);
    c.Text(fx + lean * s - Canvas::TextWidth(num, s) / 2, torsoCy - 2 * s, num, kWhite, s);
    const int shoulderY = torsoCy - (look.torsoH / 2 - 2) * s;
    const int armLen = 18 * s;
    const int handX = fx + static_cast<int>(std::cos(armAngle) * armLen);
    const int handY = shoulderY + static_cast<int>(std::sin(armAngle) * armLen);
    ThickLine(c, fx, shoulderY, handX, handY, 3 * s, kInk);
    ThickLine(c, fx, shoulderY, handX, handY, 2 * s, kLimb);
    c.FillEllipse(handX, handY, 3 * s, 3 * s, kSkin + 1);
    const int headCy = shoulderY - look.headR * s;
    const int hx = fx + lean * s * 2;
    c.FillEllipse(hx, headCy, (look.headR + 1) * s, (look.headR + 1) * s, kInk);
    c.FillEllipse(hx, headCy, look.headR * s, look.headR * s, kSkin + 1);
    c.FillEllipse(hx + 2 * s, headCy - 2 * s, (look.headR / 2) * s, (look.headR / 2) * s, kSkin);
    c.FillEllipse(hx + (look.headR / 2 + 1) * s, headCy - s, s + 1, s + 1, kInk);  // the eye looks ahead
    switch (look.extra) {
    case 0: c.FillRect(hx - look.headR * s, headCy - (look.headR + 3) * s, 2 * look.headR * s, 4 * s, kExtra + 1); break;
    case 1: c.FillEllipse(hx - look.headR * s, headCy, 4 * s, 6 * s, kExtra + 2); break;
    case 2:
        ThickLine(c, hx - 3 * s, headCy - look.headR * s, hx - 6 * s, headCy - (look.headR + 6) * s, s, kExtra);
        ThickLine(c, hx + 3 * s, headCy - look.headR * s, hx + 6 * s, headCy - (look.headR + 6) * s, s, kExtra);
        break;
    default: break;
    }
}

// Copies a picture into a sheet rectangle, mirrored when asked, leaving key pixels out.
void Blit(Canvas& sheet, const Canvas& pic, int x0, int y0, bool mirror)
{
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const uint32_t v = pic.At(mirror ? pic.width() - 1 - x : x, y);
            if (v != kKey) sheet.Set(x0 + x, y0 + y, v);
        }
}

// The flower of character 22 on its sheets: a seed, then the closed, half-open and open flower at
// the large and the small size (the cells its flower object draws from).
void DrawFlowerCells(Canvas& sheet)
{
    // The seed: 14 x 17 at (0, 959).
    sheet.FillEllipse(7, 959 + 8, 5, 7, kExtra + 2);
    sheet.Outline(0, 959, 14, 17, kInk);
    for (int size = 0; size < 2; ++size) {
        const int top = size == 0 ? 602 : 430;
        const float k = size == 0 ? 1.0f : 0.72f;
        for (int stage = 0; stage < 3; ++stage) {
            const int x0 = 648 + 108 * stage, cx = x0 + 53, base = top + 171;
            const int stemTop = base - static_cast<int>(120 * k);
            for (int y = stemTop; y <= base; ++y) sheet.FillRect(cx - 2, y, 5, 1, kLimb + 1);
            sheet.FillEllipse(cx - 14, base - 40, 12, 5, kLimb);  // leaves
            sheet.FillEllipse(cx + 14, base - 60, 12, 5, kLimb);
            const int head = static_cast<int>((18 + 14 * stage) * k);
            const int petals = stage == 0 ? 0 : 8;
            for (int i = 0; i < petals; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(petals);
                const int px = cx + static_cast<int>(std::cos(a) * head * 0.9f);
                const int py = stemTop + static_cast<int>(std::sin(a) * head * 0.9f);
                sheet.FillEllipse(px, py, head / 2, head / 2, kExtra);
            }
            sheet.FillEllipse(cx, stemTop, head / 2 + 2, head / 2 + 2, stage == 0 ? kExtra + 1 : kSkin + 2);
            sheet.Outline(x0, top, 107, 172, kInk);
            sheet.Text(x0 + 2, top + 2, std::to_string(stage), kWhite);
        }
    }
}

// Character 2's doll: twelve 40 x 60 poses in a row at y 946 of both large sheets, outlined and
// numbered, the pose shown by the arm's angle.
void DrawDollRow(Canvas& sheet)
{
    for (int pose = 0; pose < 12; ++pose) {
        const int x = 40 * pose, y = 946;
        sheet.FillRect(x, y, 40, 60, kKey);
        sheet.FillEllipse(x + 20, y + 22, 7, 7, kSkin);
        sheet.FillRect(x + 14, y + 30, 12, 18, kExtra);
        sheet.FillRect(x + 15, y + 48, 4, 10, kLimb);
        sheet.FillRect(x + 21, y + 48, 4, 10, kLimb);
        const float a = static_cast<float>(pose) * 0.5f;
        sheet.Line(x + 20, y + 34, x + 20 + static_cast<int>(12.0f * std::cos(a)), y + 34 - static_cast<int>(12.0f * std::sin(a)),
                   kInk);
        sheet.Outline(x, y, 40, 60, kInk);
        sheet.Text(x + 3, y + 3, std::to_string(pose), kWhite, 1);
    }
}

// Character 19's companion: eight 40 x 40 poses in a row at y 880 of both large sheets (0 side,
// 1 back, 2 startled, 3..7 the specials' puffing), outlined and numbered.
void DrawCompanionRow(Canvas& sheet)
{
    for (int pose = 0; pose < 8; ++pose) {
        const int x = 40 * pose, y = 880;
        sheet.FillRect(x, y, 40, 40, kKey);
        sheet.FillEllipse(x + 20, y + 22, 11, 9, pose == 1 ? kLimb + 2 : kLimb);  // the body
        sheet.FillEllipse(x + 13, y + 30, 4, 3, kLimb + 1);                       // a fin
        if (pose != 1) {
            sheet.FillEllipse(x + 26, y + 19, 3, 3, kWhite);  // the eye
            sheet.FillEllipse(x + 27, y + 19, 1, 1, kInk);
        }
        if (pose == 2) sheet.Line(x + 8, y + 8, x + 14, y + 12, kInk);  // startled
        for (int k = 0; k < pose - 2; ++k) sheet.FillEllipse(x + 33, y + 28 - 5 * k, 2, 2, kExtra);  // puffs
        sheet.Outline(x, y, 40, 40, kInk);
        sheet.Text(x + 3, y + 3, std::to_string(pose), kWhite, 1);
    }
}

// Pictures of the special-move objects that draw from their maker's own sheets.
void DrawSheetObjects(Canvas& sheet, int charaId)
{
    if (charaId == CharaName::Fend) DrawFlowerCells(sheet);
    if (charaId == CharaName::Pemra) DrawDollRow(sheet);
    if (charaId == CharaName::Quantrel) DrawCompanionRow(sheet);
}

// The cells the character's motions show, and the cells its changes add for its moves.
std::vector<int> UsedCells(int charaId, const std::vector<CellRect>& cells)
{
    CharaData rec;
    InitCommonMotion(rec, charaId, -1);
    std::set<int> used;
    for (const MotionEntry& e : *rec.motionTable)
        for (const MotionFrame& f : e.frames) used.insert(f.cell);
    for (int c = kGridCells; c < kLargeSheetCells; ++c)
        if (cells[c].w > 0.0f) used.insert(c);
    // Standard cells first, so that the enlarged ones are drawn over their neighbours.
    std::vector<int> order(used.begin(), used.end());
    std::stable_partition(order.begin(), order.end(), [](int c) { return c < 54; });
    return order;
}

void AddLargeSheets(PackSet& set, int stemIndex, int charaId, const std::string& stem, const std::string& second,
                    const std::string& pack)
{
    const CharaSheetInfo* info = FindCharaSheetInfo(charaId);
    const Look look = LookOf(stemIndex);
    std::vector<CellRect> cells(kLargeSheetCells);
    LayLargeSheetGrid(cells.data(), kLargeSheetCells, info->cellWidth, info->cellHeight);
    ApplyCellChanges(charaId, cells.data(), kLargeSheetCells);
    const std::vector<int> used = UsedCells(charaId, cells);

    for (int side = 0; side < 2; ++side) {
        Canvas sheet(kLargeSheetSize + info->extraWidth, kLargeSheetSize + info->extraHeight, 8, kKey);
        sheet.palette() = PaletteFor(look, -1);
        for (int cell : used) {
            const CellRect& r = cells[cell];
            const int w = static_cast<int>(r.w), h = static_cast<int>(r.h);
            if (w <= 0 || h <= 0) continue;
            Canvas pic(w, h, 8, kKey);
            DrawFigure(pic, look, w / 2, h - 1, cell, 1);
            Blit(sheet, pic, static_cast<int>(r.x), static_cast<int>(r.y), side == 0);
        }
        DrawSheetObjects(sheet, charaId);
        const std::string name = stem + second + (side == 0 ? "l.bmp" : "r.bmp");
        set.Add(pack, name, BmpWriter::Write(sheet));
    }
}

void AddSmallSheet(PackSet& set, int stemIndex, int charaId, const std::string& stem)
{
    const Look look = LookOf(stemIndex);
    Canvas sheet(kSmallSheetWidth, kSmallSheetHeight, 8, kKey);
    sheet.palette() = PaletteFor(look, -1);
    CellRect cells[kSmallSheetCells];
    LaySmallSheetCells(cells, kSmallSheetCells, charaId);
    const int poses[kSmallSheetCells] = {0, 0, 6, 18, 30};
    for (int i = 0; i < kSmallSheetCells; ++i) {
        const int w = static_cast<int>(cells[i].w), h = static_cast<int>(cells[i].h);
        Canvas pic(w, h, 8, kKey);
        if (i == 0) {
            // The face: the head and shoulders, twice the size.
            DrawFigure(pic, look, w / 2, h + 40, 0, 2);
        } else {
            DrawFigure(pic, look, w / 2, h - 1, poses[i], 1);
        }
        Blit(sheet, pic, static_cast<int>(cells[i].x), static_cast<int>(cells[i].y), false);
    }
    set.Add("image.npf", stem + "_cc.bmp", BmpWriter::Write(sheet));
}

void AddPortrait(PackSet& set, const std::string& name, int stemIndex, const std::string& label)
{
    const Look look = LookOf(stemIndex);
    // The figure on the see-through key colour: the team select shows the portrait over its
    // grid and the results cut slices of it over their own backgrounds.
    Canvas pic(kPortraitWidth, kPortraitHeight, 8, kKey);
    pic.palette() = PaletteFor(look, 0);
    // The figure stands in the upper 408 rows (the window the team select shows).
    DrawFigure(pic, look, 320, 404, 0, 5);
    pic.Text(320 - Canvas::TextWidth(label, 6) / 2, 414, label, kWhite, 6);
    set.Add("cgraphic.npf", name, BmpWriter::Write(pic));
}

std::string Upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void AddCharaPictures(PackSet& set)
{
    for (int i = 0; i < kSheetStemCount; ++i) {
        const std::string stem = SheetStemAt(i);
        const int charaId = i < kCharaCount ? i : CharaName::Triskalen;
        std::string pack = LargeSheetPack(charaId, 0);
        pack = pack.substr(pack.find('\\') + 1);
        AddLargeSheets(set, i, charaId, stem, "00", pack);
        if (charaId == CharaName::Perdo) AddLargeSheets(set, i, charaId, stem, "01", "image01.npf");
        AddSmallSheet(set, i, charaId, stem);
        const Look look = LookOf(i);
        for (int team = 0; team < 4; ++team) {
            set.Add("color.npf", stem + "_color0" + std::to_string(team), PaletteMember(PaletteFor(look, team)));
        }
    }
    for (int id = 0; id < kCharaCount; ++id) {
        const std::string stem = PortraitName(id);
        AddPortrait(set, stem, id, Upper(stem.substr(0, stem.size() - 4)));
    }
    AddPortrait(set, PortraitName(kCharaCount), 45, "?");
    AddPortrait(set, PortraitName(-1), 46, "NO ENTRY");
}
