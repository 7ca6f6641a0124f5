// The events' display pictures: the frame, the gauge sheet (bars, digits, markers, icons, boost,
// badges, results board, time), the banner parts and the pause menu, at the cells the game reads.
#include <string>

#include "BmpWriter.h"
#include "Canvas.h"
#include "Generators.h"
#include "PackSet.h"

namespace {

constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr uint32_t kInk = 0xFF101828, kPanel = 0xFF1C2C48, kGold = 0xFFF0C860, kWhite = 0xFFFFFFFF;
constexpr uint32_t kSeatColour[5] = {0xFFE04040, 0xFF4070E0, 0xFF40C060, 0xFFE0C040, 0xFFA0A0A0};

void Add(PackSet& set, const char* name, const Canvas& c) { set.Add("image.npf", name, BmpWriter::Write(c)); }

// Text centred in a box.
void InBox(Canvas& c, int x, int y, int w, int h, std::string_view text, uint32_t colour, int scale)
{
    const int tw = Canvas::TextWidth(text, scale);
    c.Text(x + (w - tw) / 2, y + (h - 5 * scale) / 2, text, colour, scale);
}

// The frame around the playfield: see-through middle, a strip for the time at the top and the
// four player panels along the bottom.
void AddFrame(PackSet& set)
{
    Canvas c(852, 480, 24, kMagenta);
    c.FillRect(360, 0, 132, 24, kInk);
    c.Outline(360, 0, 132, 24, kGold);
    c.FillRect(0, 408, 852, 72, kInk);
    for (int i = 0; i < 4; ++i) {
        const int x = 17 + 209 * i;
        c.FillRect(x, 412, 205, 66, kPanel);
        c.Outline(x, 412, 205, 66, kSeatColour[i]);
        c.Outline(x + 1, 413, 203, 64, kGold);
    }
    c.Text(4, 470, "0", kGold, 1);  // cell 0 (the whole frame)
    Add(set, "flame.bmp", c);
}

void AddGauge(PackSet& set)
{
    Canvas c(852, 386, 24, 0xFF000000);
    // 0 and 1: the vitality bars, four rows each (top row / full rows), a colour per row.
    const uint32_t top[4] = {0xFF40E060, 0xFFE0E040, 0xFFE09030, 0xFFE04040};
    const uint32_t full[4] = {0xFF30B050, 0xFFB0B030, 0xFFB07020, 0xFFB03030};
    for (int k = 0; k < 4; ++k) {
        c.FillRect(374, 1 + 11 * k, 149, 11, top[k]);
        c.FillRect(374, 1 + 11 * k, 149, 1, 0xFFFFFFFF);
        c.FillRect(374, 46 + 11 * k, 149, 11, full[k]);
        c.FillRect(374, 46 + 11 * k, 149, 1, 0xFFE0E0E0);
    }
    // 2: small digits, rows 0-9 and the sign, columns plain / gain / loss.
    const uint32_t digitColour[3] = {kWhite, 0xFF60FF60, 0xFFFF6060};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row <= 10; ++row)
            c.Text(407 + 11 * col, 231 + 12 * row + 1, row == 10 ? "-" : std::string(1, char('0' + row)),
                   digitColour[col], 2);
    // 3: body markers, seats 1-4 and the computer.
    static const char* kMarkers[5] = {"1P", "2P", "3P", "4P", "CPU"};
    for (int row = 0; row < 5; ++row) {
        const int y = 188 + 36 * row;
        c.FillRect(482, y, 42, 24, kSeatColour[row]);
        for (int k = 0; k < 10; ++k) c.FillRect(482 + 11 + k, y + 24 + k, 20 - 2 * k, 1, kSeatColour[row]);
        InBox(c, 482, y, 42, 24, kMarkers[row], kWhite, 2);
    }
    // 4: stat icons, a column per stat, a row per seat.
    static const char* kStats[4] = {"AT", "DF", "SP", "TH"};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            const int x = 397 + 32 * col, y = 92 + 24 * row;
            c.FillRect(x + 1, y + 1, 30, 22, kSeatColour[row]);
            InBox(c, x, y, 32, 24, kStats[col], kWhite, 2);
        }
    // 5: the boost indicator, full and partial.
    for (int col = 0; col < 2; ++col) {
        const int x = 586 + 133 * col;
        c.FillRect(x + 1, 350, 131, 35, col == 0 ? 0xFFFF8020 : 0xFFC06020);
        InBox(c, x, 349, 133, 37, col == 0 ? "BOOST" : "boost", kWhite, 3);
    }
    // 6: placement badges, row 4 - placement (row 0 the winner; row 4 no placement).
    static const char* kBadges[5] = {"1ST", "2ND", "3RD", "4TH", "OUT"};
    for (int row = 0; row < 5; ++row) {
        const int y = 64 * row;
        c.FillRect(526, y + 2, 160, 60, row == 0 ? 0xFFD0A020 : 0xFF404860);
        c.Outline(526, y + 2, 160, 60, kGold);
        InBox(c, 524, y, 164, 64, kBadges[row], kWhite, 5);
    }
    // 7-10: the results board column, its confirmation strip, labels and label block.
    c.FillRect(0, 0, 180, 386, kPanel);
    c.Outline(0, 0, 180, 386, kGold);
    c.Outline(2, 2, 176, 382, kGold);
    InBox(c, 0, 30, 180, 40, "RESULT", kGold, 4);
    static const char* kStrips[5] = {"WAIT", "1P OK", "2P OK", "3P OK", "4P OK"};
    for (int row = 0; row < 5; ++row) {
        const int y = 166 + 22 * row;
        c.FillRect(180, y, 180, 22, row == 0 ? 0xFF303030 : kSeatColour[row - 1]);
        InBox(c, 180, y, 180, 22, kStrips[row], kWhite, 2);
    }
    static const char* kLabels[5] = {"PLACE", "POINTS", "X", "", "TOTAL"};
    for (int row = 0; row < 5; ++row) c.Text(184, 276 + 22 * row + 6, kLabels[row], kGold, 2);
    c.FillRect(180, 118, 180, 48, 0xFF283858);
    c.FillRect(190, 140, 160, 2, kGold);
    // 11 and 12: large digits (board) and time digits.
    for (int row = 0; row < 10; ++row) {
        const std::string d(1, char('0' + row));
        c.Text(360 + 3, 166 + 22 * row + 3, d, kWhite, 3);
        c.Text(378 + 3, 166 + 22 * row + 3, d, kWhite, 3);
    }
    // 13: the 1.5 glyph; 14: the time label; 15: the separator.
    c.Text(396 + 1, 210 + 7, "1.5", kWhite, 2);
    c.Text(396 + 2, 364 + 4, "TIME", kWhite, 2);
    c.Text(418 + 2, 210 + 3, ":", kWhite, 3);
    // 16-19: the race's own cells (bases for its badges and banners).
    for (int row = 0; row < 4; ++row) {
        c.Outline(688, 56 * row, 164, 56, kGold);
        c.Text(692, 56 * row + 4, "16-" + std::to_string(row), kWhite, 2);
    }
    c.Outline(688, 224, 164, 56, kGold);
    c.Text(692, 228, "17", kWhite, 2);
    c.Outline(688, 280, 164, 56, kGold);
    c.Text(692, 284, "18", kWhite, 2);
    Add(set, "gauge.bmp", c);
}

// Banner parts: the strips of the count-in, the two start words, the bars and their ends, the
// emblem and its twin.
void AddStateParts(PackSet& set)
{
    Canvas c(848, 768, 24, 0xFF000000);
    static const char* kStrip[4] = {"3", "2", "1", "!"};
    for (int k = 0; k < 4; ++k) {
        const int y = 192 * k;
        c.FillRect(8, y + 8, 176, 176, 0xFF203050);
        c.Outline(8, y + 8, 176, 176, kGold);
        InBox(c, 0, y, 192, 192, kStrip[k], kGold, 16);
    }
    c.FillRect(192, 256, 256, 256, 0xFF102040);
    InBox(c, 192, 256, 256, 256, "GO", 0xFFFFE080, 14);
    c.FillRect(192, 0, 256, 256, 0xFF402010);
    InBox(c, 192, 0, 256, 256, "FIGHT", 0xFFFFA040, 8);
    c.FillRect(768, 0, 80, 480, 0xFF283858);
    c.FillRect(772, 0, 4, 480, kGold);
    c.FillRect(840, 0, 4, 480, kGold);
    c.FillRect(192, 512, 16, 256, kGold);
    for (int twin = 0; twin < 2; ++twin) {
        const int y = 320 * twin;
        c.FillEllipse(448 + 160, y + 160, 150, 150, twin ? 0xFF603010 : 0xFF103060);
        c.FillEllipse(448 + 160, y + 160, 120, 120, 0xFF000000);
        c.FillRect(448 + 150, y + 20, 20, 280, kGold);
        c.FillRect(448 + 20, y + 150, 280, 20, kGold);
    }
    Add(set, "stateparts.bmp", c);
}

void AddPauseMenu(PackSet& set)
{
    Canvas c(640, 304, 24, 0xFF000000);
    c.FillRect(1, 1, 310, 58, 0xFF203050);
    InBox(c, 1, 1, 310, 58, "PAUSE", kGold, 6);
    struct Word {
        int y;
        const char* text;
        uint32_t colour;
    };
    const Word words[6] = {{141, "CONTINUE", 0xFFA0A0A0}, {161, "QUIT", 0xFFA0A0A0}, {201, "NO         YES", kWhite},
                           {61, "CONTINUE", 0xFFFFE080},  {81, "QUIT", 0xFFFFE080},   {101, "QUIT THE GAME?", kWhite}};
    // Words sit on the colour of the lines they are drawn over; the lit ones on a brighter bar.
    for (int k = 0; k < 6; ++k) {
        const Word& w = words[k];
        c.FillRect(1, w.y, 310, 18, k == 3 || k == 4 ? 0xFF405078 : 0xFF283858);
        InBox(c, 1, w.y, 310, 18, w.text, w.colour, 2);
    }
    c.FillRect(1, 121, 155, 18, 0xFF806020);
    InBox(c, 1, 121, 155, 18, "NO", kWhite, 2);
    c.FillRect(156, 121, 155, 18, 0xFF806020);
    InBox(c, 156, 121, 155, 18, "YES", kWhite, 2);
    c.FillRect(0, 221, 640, 56, kPanel);
    c.Outline(0, 221, 640, 56, kGold);
    c.FillRect(0, 281, 640, 22, 0xFF283858);
    c.FillRect(0, 281, 640, 1, kGold);
    Add(set, "pausemenu.bmp", c);
}

}  // namespace

void AddEventHudPictures(PackSet& set)
{
    AddFrame(set);
    AddGauge(set);
    AddStateParts(set);
    AddPauseMenu(set);
}
