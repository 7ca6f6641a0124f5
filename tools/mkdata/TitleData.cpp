// The title's pictures: backdrop, logo, menu parts, set-up and options panels, prologue strip and
// captions (the title tune and voices come with the other sounds).
#include <algorithm>
#include <cmath>
#include <string>

#include "BmpWriter.h"
#include "Canvas.h"
#include "Generators.h"
#include "PackSet.h"
#include "scenes/TitleArt.h"

namespace {

using title_art::Cell;

// Draws the title-side bitmaps in code and files each in a pack: an Add function fills one or more
// canvases with shapes and text, and AddPicture encodes a canvas as a BMP under a pack and member
// name. AddTitleData runs the Add functions in turn; they share the set and this palette, and none
// reads what another drew. Drawing is painter's order, so later calls cover earlier ones.
// Positions that come from title_art cells must be changed there, while the literal ones belong to
// the picture being drawn.
constexpr uint32_t kKey = 0xFF000000;  // the black that the title's overlays load as transparent
constexpr uint32_t kGold = 0xFFF0C860, kCream = 0xFFFFF4DC, kInk = 0xFF101828, kRed = 0xFFC83C3C;

// Blends each colour channel from a (t = 0) to b (t = 1) and forces the top byte to FF. Keep t
// within 0..1: beyond it a channel can leave its byte and spill into its neighbour.
uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    auto ch = [&](int s) {
        float x = static_cast<float>((a >> s) & 0xFF) * (1.0f - t) + static_cast<float>((b >> s) & 0xFF) * t;
        // Adding 0.5 rounds to the nearest value: red 0xF0 and 0x1A at t = 0.5 give 133, or 0x85.
        return static_cast<uint32_t>(x + 0.5f) << s;
    };
    return 0xFF000000 | ch(16) | ch(8) | ch(0);
}

void VerticalGradient(Canvas& c, int x, int y, int w, int h, uint32_t top, uint32_t bottom)
{
    // Dividing by h - 1 makes the last row exactly the bottom colour; a single row takes the top
    // colour instead of dividing by zero.
    for (int j = 0; j < h; ++j) c.FillRect(x, y + j, w, 1, Mix(top, bottom, h > 1 ? float(j) / float(h - 1) : 0));
}

// Text with a dark drop shadow, left-aligned at x or centred on cx.
void Label(Canvas& c, int x, int y, std::string_view text, uint32_t colour, int scale)
{
    // The shadow goes first so that the text covers it, and it moves with the scale: 2 pixels at
    // scale 2, 6 at scale 10. Its near-black differs from kKey, so it stays visible on the
    // transparent pictures.
    c.Text(x + scale / 2 + 1, y + scale / 2 + 1, text, 0xFF080808, scale);
    c.Text(x, y, text, colour, scale);
}
void Centred(Canvas& c, int cx, int y, std::string_view text, uint32_t colour, int scale)
{
    Label(c, cx - Canvas::TextWidth(text, scale) / 2, y, text, colour, scale);
}
// Text centred inside a cell, vertically too.
void InCell(Canvas& c, const Cell& cell, std::string_view text, uint32_t colour, int scale)
{
    // Text is 5 * scale pixels high, so a 30-pixel cell at scale 3 leaves (30 - 15) / 2 = 7 rows
    // above it. Text taller than the cell starts above the cell and runs into its neighbour.
    int y = cell.y + (cell.h - 5 * scale) / 2;
    Centred(c, cell.x + cell.w / 2, y, text, colour, scale);
}

// A panel: dark fill with a thin gold frame.
void Panel(Canvas& c, int x, int y, int w, int h, uint32_t fill)
{
    c.FillRect(x, y, w, h, fill);
    c.Outline(x, y, w, h, kGold);
    c.Outline(x + 2, y + 2, w - 4, h - 4, Mix(kGold, fill, 0.6f));
}

void AddPicture(PackSet& set, const char* pack, const char* name, const Canvas& c)
{
    set.Add(pack, name, BmpWriter::Write(c));
}

// A stadium skyline at dusk: the title backdrop and the prologue's scenes share it.
void Skyline(Canvas& c, int y0, int h, uint32_t sky, uint32_t horizon, int seed)
{
    VerticalGradient(c, 0, y0, c.width(), h, sky, horizon);
    for (int i = 0; i < 40; ++i) {
        // Fixed strides scatter the stars the same way on every run, and the seed shifts the
        // pattern. With seed 1 and 480 lines, star 1 lands on (128, 60). Keeping them in the upper
        // half leaves them clear of the hills.
        int sx = (i * 97 + seed * 31) % c.width(), sy = y0 + (i * 53 + seed * 7) % (h / 2);
        c.Set(sx, sy, 0xFFFFFFE0);
    }
    int ground = y0 + h * 3 / 4;
    for (int x = 0; x < c.width(); ++x) {
        // The two waves add up to at most 28 pixels either way. Only the larger one moves with the
        // seed; the small ripple is the same in every scene.
        int hill = static_cast<int>(18.0 * std::sin((x + seed * 40) * 0.012) + 10.0 * std::sin(x * 0.031));
        c.FillRect(x, ground - 20 + hill, 1, y0 + h - (ground - 20 + hill), Mix(horizon, 0xFF101820, 0.75f));
    }
    // The lawn starts 20 below ground, while the lowest hill top is 8 below it, so no sky shows
    // between them. With 480 lines, ground is 360 and the lawn begins at 380.
    c.FillRect(0, ground + 20, c.width(), y0 + h - ground - 20, 0xFF1C3A24);
}

void AddBackdrop(PackSet& set)
{
    Canvas c(852, 480, 24, 0xFF000000);
    Skyline(c, 0, 480, 0xFF1A1F4A, 0xFFE07840, 1);
    // The stadium: a wide bowl with lights.
    c.FillEllipse(426, 330, 330, 60, 0xFF2A2438);
    // Spans 96 to 756, the same width as the ellipse above, and so extends its widest row straight
    // down as a wall. The green field has to follow, or this block would hide its lower half.
    c.FillRect(96, 330, 660, 80, 0xFF2A2438);
    c.FillEllipse(426, 332, 300, 44, 0xFF3C7A3C);
    for (int k = 0; k < 6; ++k) {
        int x = 150 + k * 110;
        c.FillRect(x, 210, 4, 120, 0xFF3A3448);
        // The lamp is 28 wide on a mast 4 wide, so starting 12 to the left centres it.
        c.FillRect(x - 12, 200, 28, 12, 0xFFFFF0B0);
    }
    // Pennants in the team colours.
    const uint32_t team[4] = {0xFFD03030, 0xFF3060D0, 0xFFE0C020, 0xFF30A040};
    for (int k = 0; k < 16; ++k) {
        int x = 60 + k * 50;
        // Rows shrink from 14 pixels to 1, which makes a triangle with its upright edge against
        // the pole.
        for (int j = 0; j < 14; ++j) c.FillRect(x, 180 + j, 14 - j, 1, team[k % 4]);
        c.FillRect(x - 1, 180, 1, 40, 0xFF605868);
    }
    // Right-aligned 12 pixels from the edge. The text is given twice, to measure and to draw, so
    // both must change together.
    Label(c, 852 - 12 - Canvas::TextWidth("VER 1.10", 2), 462, "VER 1.10", 0xFFB0B8A0, 2);
    Label(c, 12, 462, "THE HALVENSTROME TEAM", 0xFFB0B8A0, 2);
    AddPicture(set, "image.npf", "title.bmp", c);
}

void AddLogo(PackSet& set)
{
    Canvas c(640, 320, 24, kKey);
    // The panel spans 40 to 600, hence the centre at 320 for the text lines. Everything outside it
    // keeps the key colour and is transparent.
    Panel(c, 40, 70, 560, 170, 0xFF1C1430);
    c.FillRect(44, 74, 552, 4, kRed);
    c.FillRect(44, 232, 552, 4, kRed);
    Centred(c, 320, 100, "HALVENSTROME", kGold, 10);
    Centred(c, 320, 170, "PARTY SPORTS TOURNAMENT", kCream, 4);
    Centred(c, 320, 206, "RACE - TINKON - MELEE", Mix(kCream, 0xFF806040, 0.4f), 3);
    AddPicture(set, "image.npf", "titlelogo.bmp", c);
}

void AddTitleParts(PackSet& set)
{
    Canvas c(title_art::kPartsWidth, title_art::kPartsHeight, 24, kKey);
    InCell(c, title_art::kLogoParts[1], "THE HALVENSTROME", kCream, 2);
    InCell(c, title_art::kLogoParts[2], "DEVELOPMENT TEAM", kCream, 2);
    const Cell& big = title_art::kLogoParts[0];
    c.Outline(big.x + 20, big.y + 4, big.w - 40, big.h - 8, kGold);
    InCell(c, big, "PRESENTS", kGold, 4);
    for (int k = 0; k < 5; ++k) InCell(c, title_art::MenuEntry(k), title_art::kMenuEntries[k], kCream, 3);
    // Each digit has a cell of its own, so that a number can be put together from cells.
    for (int d = 0; d < 10; ++d) InCell(c, title_art::Digit(d), std::string(1, char('0' + d)), kCream, 3);
    {
        // The minus sign stands against the right of its cell, so that with the digit drawn 17 to
        // its right it reads as one signed number ("-2") and not as a dash before it.
        const Cell m = title_art::Digit(title_art::kMinus);
        // 15 is the text height at scale 3, which gives the sign the same vertical centring that
        // InCell gives.
        Label(c, m.x + m.w - 10, m.y + (m.h - 15) / 2, "-", kCream, 3);
    }
    InCell(c, title_art::Digit(title_art::kColon), ":", kCream, 3);
    for (int w = 0; w < title_art::kWordCount; ++w)
        InCell(c, title_art::Word(w), title_art::kWords[w], w == title_art::kOff ? 0xFFA0A0B0 : kCream, 3);
    InCell(c, title_art::kGuide, "ENTER OK  ESC BACK", kCream, 2);
    // Markers: a right-pointing and a left-pointing gold arrow.
    for (int side = 0; side < 2; ++side) {
        const Cell& m = side == 0 ? title_art::kMarkerLeft : title_art::kMarkerRight;
        for (int j = 0; j < 21; ++j) {
            // Row lengths run 1 to 11 at row 10 and back to 1 at row 20. The first marker keeps
            // its left edge fixed and so points right; the second keeps its right edge fixed and
            // points left.
            int len = j <= 10 ? j + 1 : 21 - j;
            int x = side == 0 ? m.x + 4 : m.x + m.w - 4 - len;
            c.FillRect(x, m.y + 3 + j, len, 1, j == 10 ? kCream : kGold);
        }
    }
    AddPicture(set, "image01.npf", "titleparts.bmp", c);
    // The network menu and the lobby read the same picture from the other pack.
    AddPicture(set, "image.npf", "titleparts.bmp", c);
}

void AddMenuPieces(PackSet& set)
{
    Canvas window(852, 240, 24, kKey);
    // The panel runs from 256 to 596, centred on 426, the middle of the 852-pixel width, as are
    // the heading and the rule below it.
    Panel(window, 256, 16, 340, 192, 0xFF141024);
    Centred(window, 426, 26, "MAIN MENU", kGold, 2);
    window.FillRect(300, 40, 252, 1, Mix(kGold, 0xFF141024, 0.5f));
    AddPicture(set, "image.npf", "titlemenuwindow.bmp", window);

    Canvas light(852, 480, 24, 0xFF000000);
    for (int j = 0; j < 480; ++j)
        for (int i = 0; i < 852; ++i) {
            float dx = (i - 426) / 420.0f, dy = (j - 180) / 260.0f;
            // Falls from 1 at the centre (426, 180) to 0 on an ellipse with half-axes 420 and 260,
            // and is negative outside.
            float d = 1.0f - (dx * dx + dy * dy);
            // Squaring softens the edge, but it would also turn negative values positive and light
            // the corners again, so those pixels are left black. The factor 0.8 caps the glow
            // below the full colour.
            if (d > 0) light.Set(i, j, Mix(0xFF000000, 0xFFFFC070, d * d * 0.8f));
        }
    AddPicture(set, "image.npf", "titlelight.bmp", light);

    Canvas bar(852, 40, 24, kKey);
    for (int i = 270; i < 582; ++i) {
        // Rises from 0 at the left end, 270, to 1 at 426 and falls again to the right, so t stays
        // within the range Mix needs.
        float t = 1.0f - std::fabs((i - 426) / 156.0f);
        bar.FillRect(i, 6, 1, 28, Mix(0xFF201830, 0xFFB04830, t));
    }
    bar.FillRect(270, 6, 312, 1, kGold);
    bar.FillRect(270, 33, 312, 1, kGold);
    AddPicture(set, "image.npf", "titlemenubase.bmp", bar);

    // A paper screen: wooden frame and lattice; the paper between is see-through.
    Canvas pane(213, 480, 24, kKey);
    const uint32_t wood = 0xFF5A3A22, woodLight = 0xFF7A5434;
    pane.FillRect(0, 0, 213, 10, wood);
    pane.FillRect(0, 470, 213, 10, wood);
    pane.FillRect(0, 0, 8, 480, wood);
    pane.FillRect(205, 0, 8, 480, wood);
    // Multiples of 71 and 80 divide the 213 by 480 pane into three by six openings; the minus 2
    // centres each 4-pixel lath on its line. Four panes side by side make 852 pixels.
    for (int k = 1; k < 3; ++k) pane.FillRect(k * 71 - 2, 0, 4, 480, woodLight);
    for (int k = 1; k < 6; ++k) pane.FillRect(0, k * 80 - 2, 213, 4, woodLight);
    AddPicture(set, "image.npf", "fusumapane.bmp", pane);

    Canvas side(255, 480, 24, kKey);
    const Cell& strip = title_art::kSideBar[0];
    VerticalGradient(side, strip.x, strip.y, strip.w, strip.h, 0xFF301828, 0xFF101020);
    // Measured from strip.w alone, so it sits at the strip's right edge as long as the strip
    // starts at x 0.
    side.FillRect(strip.w - 4, 0, 2, 480, kGold);
    const Cell& badge = title_art::kSideBar[1];
    Panel(side, badge.x, badge.y + 2, badge.w, badge.h - 2, 0xFF241830);
    InCell(side, badge, "HS", kGold, 6);
    for (int h = 0; h < 3; ++h) {
        const Cell& cell = title_art::kSideBar[2 + h];
        std::string_view word = title_art::kHeadings[h];
        // Writes the heading downward, a letter at a time: 20 pixels of text at scale 4 plus a gap
        // of 4. The third letter starts at cell.y + 52.
        for (size_t i = 0; i < word.size(); ++i)
            Label(side, cell.x + 9, cell.y + 4 + static_cast<int>(i) * 24, word.substr(i, 1), kCream, 4);
    }
    AddPicture(set, "image.npf", "titlesideber.bmp", side);
}

// The background of a sub-screen: diagonal bands that tile across 852 pixels.
Canvas SubScreenBackground(uint32_t dark, uint32_t light)
{
    Canvas c(852, 480, 24, dark);
    // The bands join at the sides because 852 is 12 times 71. Their blend grows from 0.35 at the
    // top to nearly 0.60 at the bottom, so they stand out more toward the foot.
    for (int j = 0; j < 480; ++j)
        for (int i = 0; i < 852; ++i)
            if (((i + j) % 71) < 30) c.Set(i, j, Mix(dark, light, 0.35f + 0.25f * float(j) / 480.0f));
    return c;
}

void AddSetupPictures(PackSet& set)
{
    AddPicture(set, "image.npf", "gamesetbg.bmp", SubScreenBackground(0xFF2A1020, 0xFF802838));
    AddPicture(set, "image.npf", "netvsbg.bmp", SubScreenBackground(0xFF101C30, 0xFF285090));
    AddPicture(set, "image.npf", "optionbg.bmp", SubScreenBackground(0xFF10281C, 0xFF2C7850));
    AddPicture(set, "image.npf", "gallerybg.bmp", SubScreenBackground(0xFF282410, 0xFF786C28));

    Canvas start(852, 100, 24, kKey);
    Panel(start, 104, 28, 740, 48, 0xFF3A1420);
    Centred(start, 474, 45, "START THE TOURNAMENT", kGold, 3);
    AddPicture(set, "image.npf", "gamesetstartber.bmp", start);

    // The highlight is drawn added over the labels: a glow that fades toward its right end.
    Canvas base(836, 36, 24, kKey);
    // The fade ends at 584, where (584 - 84) / 500 reaches 1. The clamp holds the end colour from
    // there on, since a larger t would push Mix below zero.
    for (int i = 84; i < 820; ++i)
        base.FillRect(i, 4, 1, 28, Mix(0xFF602018, 0xFF080404, std::min(1.0f, float(i - 84) / 500.0f)));
    base.FillRect(84, 4, 400, 1, 0xFF806020);
    base.FillRect(84, 31, 400, 1, 0xFF806020);
    AddPicture(set, "image.npf", "gamesetmenubase.bmp", base);

    // The list: one label per row, at the row's text line.
    Canvas menu(426, 480, 24, kKey);
    Panel(menu, 100, 2, 314, 320, 0xFF1A1228);
    // Tops of the rows; the text starts 11 lower.
    static constexpr int rowY[14] = {8, 36, 58, 80, 108, 130, 152, 174, 196, 224, 246, 268, 296, 412};
    for (int r = 0; r < 13; ++r) {
        uint32_t colour = r == 0 || r == 9 ? kGold : kCream;
        Label(menu, title_art::kSetupLabelX, rowY[r] + 11, title_art::kSetupLabels[r], colour, 2);
    }
    // Row 9's gold label starts at 224 + 11 = 235, so this rule separates it from the rows above.
    menu.FillRect(108, 230, 298, 1, Mix(kGold, 0xFF1A1228, 0.5f));
    // These two lines use the text lines of rows 10 and 11 (246 + 11 and 268 + 11); move them
    // along with rowY.
    Label(menu, title_art::kSetupLabelX + 16, 257, "BUTTON 1: EDIT", 0xFF9890A8, 2);
    Label(menu, title_art::kSetupLabelX + 16, 279, "RACE TINKON MELEE", 0xFF9890A8, 2);
    AddPicture(set, "image.npf", "gamesetmenuber.bmp", menu);

    Canvas chara(320, 480, 24, kKey);
    VerticalGradient(chara, 100, 334, 212, 62, 0xFF2A1830, 0xFF180C18);
    chara.Outline(100, 334, 212, 62, Mix(kGold, 0xFF180C18, 0.5f));
    Centred(chara, 206, 346, "FOUR TEAMS", kCream, 2);
    Centred(chara, 206, 362, "THREE EVENTS", kCream, 2);
    Centred(chara, 206, 378, "ONE CROWN", kGold, 2);
    AddPicture(set, "image.npf", "gamesetchar.bmp", chara);

    Canvas parts(title_art::kSetupPartsWidth, title_art::kSetupPartsHeight, 24, kKey);
    const Cell& frame = title_art::kSetupParts[0];
    Panel(parts, frame.x, frame.y, frame.w, frame.h, 0xFF1A1228);
    // Takes the text's centre as a screen row. Subtracting kEventColumnY turns it into a row of
    // this picture, and 5 is half the text height at scale 2. frame.y is not added.
    auto rowText = [&](int screenY, std::string_view t) {
        Label(parts, frame.x + 8, screenY - title_art::kEventColumnY - 5, t, kCream, 2);
    };
    rowText(36, "EVENT");
    rowText(83, "ROUNDS");
    rowText(101, "BONUS");
    rowText(119, "TIME");
    Label(parts, frame.x + 8, 142 - title_art::kEventColumnY - 4, "COURSES", kGold, 2);
    // One character holds the number, which works up to nine rounds. The rows are 18 apart, from
    // 164 to 308.
    for (int r = 0; r < 9; ++r) rowText(164 + 18 * r, std::string("ROUND ") + char('1' + r));
    InCell(parts, title_art::kSetupParts[1], "NO LIMIT", kCream, 2);
    for (int v = 0; v < 3; ++v) {
        const Cell& m = title_art::kSetupParts[2 + v];
        parts.FillRect(m.x, m.y, m.w, m.h, v == 0 ? 0xFF2C5C9C : v == 1 ? 0xFF9C5C2C : 0xFF5C9C2C);
        InCell(parts, m, std::string(1, char('A' + v)), kCream, 2);
    }
    const Cell& empty = title_art::kSetupParts[5];
    parts.Outline(empty.x + 4, empty.y + 6, empty.w - 8, 4, 0xFF606070);
    AddPicture(set, "image.npf", "gamesetparts.bmp", parts);
}

void AddOptionPictures(PackSet& set)
{
    Canvas menu(852, 480, 24, kKey);
    Panel(menu, 100, 22, 460, 100, 0xFF122018);
    Panel(menu, 100, 392, 460, 36, 0xFF122018);
    // The first four rows fall in the upper panel, and the last, with text at 411, in the separate
    // panel at 392.
    static constexpr int rowY[5] = {30, 52, 74, 96, 400};
    for (int r = 0; r < 5; ++r)
        Label(menu, title_art::kOptionLabelX, rowY[r] + 11, title_art::kOptionLabels[r], kCream, 2);
    Panel(menu, 100, title_art::kKeyTableTop - 8, 740, 262, 0xFF122018);
    Label(menu, title_art::kKeyBackX - 20, title_art::kKeyTableTop, "BACK", kGold, 2);
    for (int p = 0; p < 4; ++p)
        Centred(menu, title_art::KeyColumnX(p), title_art::kKeyTableTop, std::string(1, char('1' + p)) + "P", kGold, 2);
    for (int t = 0; t < 10; ++t) {
        int y = title_art::KeyRowY(t);
        // y is close to the row's middle: the stripe covers y - 10 to y + 11 and the text begins
        // at y - 4. Stripes go on even rows and before the label, which they would otherwise
        // cover.
        if (t % 2 == 0) menu.FillRect(104, y - 10, 732, 22, 0xFF18281E);
        Label(menu, title_art::kOptionLabelX, y - 4, title_art::kKeyRowLabels[t], kCream, 2);
    }
    AddPicture(set, "image01.npf", "optionmenuber.bmp", menu);

    Canvas chara(852, 480, 24, kKey);
    // Starts at 580, to the right of the upper menu panel's end at 560, so the two do not collide
    // when both pictures are laid over one screen.
    Panel(chara, 580, 22, 260, 92, 0xFF122018);
    Label(chara, 594, 32, "UP DOWN: CHOOSE", kCream, 2);
    Label(chara, 594, 52, "LEFT RIGHT: CHANGE", kCream, 2);
    Label(chara, 594, 72, "ENTER: BIND KEYS", kCream, 2);
    Label(chara, 594, 92, "ESC: STOP BINDING", kCream, 2);
    AddPicture(set, "image01.npf", "optionchar.bmp", chara);
}

void AddPrologue(PackSet& set)
{
    // The window onto the strip: gold rules above and below, the lower one over the captions, which
    // stand centred on y 404 from 367 down, with a dark sill between them.
    Canvas frame(852, 480, 24, kKey);
    // The opening between the rules is rows 81 to 360, 280 lines in the key colour, through which
    // the strip shows.
    frame.FillRect(0, 76, 852, 4, kGold);
    frame.FillRect(0, 80, 852, 1, 0xFF806030);
    frame.FillRect(0, 361, 852, 1, 0xFF806030);
    frame.FillRect(0, 362, 852, 4, kGold);
    frame.FillRect(0, 366, 852, 38, 0xFF0C0A12);
    AddPicture(set, "image.npf", "op00.bmp", frame);

    // Eight scenes of 328 lines, 24 apart, the first at the bottom of the strip.
    Canvas strip(852, 2944, 24, 0xFF000000);
    static const char* titles[8] = {"HALVENSTROME", "THE GATHERING", "THE CHAMPIONS", "THE RACE",
                                    "TINKON",       "THE MELEE",     "THE CROWN",     "THE TOURNAMENT"};
    const uint32_t skies[8] = {0xFF101030, 0xFF203060, 0xFF402050, 0xFF306090,
                               0xFF503020, 0xFF401818, 0xFF504010, 0xFF182838};
    for (int k = 0; k < 8; ++k) {
        // A step of 352 is a scene of 328 plus the gap of 24. Scene 0 covers 2540 to 2867 and
        // scene 7 starts at 76, which leaves 76 black lines at both ends of the 2944. Changing the
        // height or gap means changing all of these.
        int top = 2540 - 352 * k;
        Canvas scene(852, 328, 24, 0xFF000000);
        Skyline(scene, 0, 328, skies[k], Mix(skies[k], 0xFFF0A060, 0.7f), k + 2);
        // The opening scene has no figures. In the others the feet end at 284, below the lawn's
        // edge at 246 + 20 = 266, so the four stand on the grass.
        for (int f = 0; f < 4 && k > 0; ++f) {
            int x = 220 + f * 140;
            const uint32_t team[4] = {0xFFD03030, 0xFF3060D0, 0xFFE0C020, 0xFF30A040};
            scene.FillEllipse(x, 200, 14, 14, 0xFFE8C8A0);
            scene.FillRect(x - 14, 216, 28, 44, team[f]);
            scene.FillRect(x - 12, 260, 8, 24, 0xFF202020);
            scene.FillRect(x + 4, 260, 8, 24, 0xFF202020);
        }
        Centred(scene, 426, 24, titles[k], kCream, 4);
        // The scene is drawn in its own coordinates and then copied to its place; rows between
        // scenes are never written and stay black.
        for (int j = 0; j < 328; ++j)
            for (int i = 0; i < 852; ++i) strip.Set(i, top + j, scene.At(i, j));
    }
    AddPicture(set, "image.npf", "op01.bmp", strip);

    Canvas captions(399, 533, 24, 0xFF000000);
    for (int k = 0; k < 7; ++k) {
        Cell cell = title_art::Caption(k);
        captions.FillRect(cell.x, cell.y, cell.w, cell.h, 0xFF140C18);
        captions.Outline(cell.x, cell.y, cell.w, cell.h, Mix(kGold, 0xFF140C18, 0.4f));
        // Each caption has two lines of 15-pixel text, 28 apart, both centred in the cell.
        Centred(captions, cell.x + cell.w / 2, cell.y + 14, title_art::kCaptions[k][0], kCream, 3);
        Centred(captions, cell.x + cell.w / 2, cell.y + 42, title_art::kCaptions[k][1], kCream, 3);
    }
    AddPicture(set, "image.npf", "op02.bmp", captions);
}

}  // namespace

// Adds the pictures to the set in memory and writes no file itself. Call it once per set, as a
// second call would add the same names again.
void AddTitleData(PackSet& set)
{
    AddBackdrop(set);
    AddLogo(set);
    AddTitleParts(set);
    AddMenuPieces(set);
    AddSetupPictures(set);
    AddOptionPictures(set);
    AddPrologue(set);
}
