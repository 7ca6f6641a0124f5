// The race's own pictures: the course sheets, the goal and start lines with the runner rings, the
// lightning, the character chip, and the map-object pictures of the course sections.
#include <cmath>
#include <string>

#include "BmpWriter.h"
#include "Canvas.h"
#include "Generators.h"
#include "PackSet.h"
#include "events/RaceSections.h"

namespace {

constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// A cell drawn as a filled box with an outline and its number.
void Cell(Canvas& c, int x, int y, int w, int h, uint32_t fill, uint32_t ink, int number)
{
    c.FillRect(x, y, w, h, fill);
    c.Outline(x, y, w, h, ink);
    if (w >= 8 && h >= 8) c.Text(x + 2, y + 2, std::to_string(number), ink);
}

// A ring (or a half of one) centred in the cell, for additive drawing on black.
void Ring(Canvas& c, int x, int y, int w, int h, int thickness, uint32_t colour, int half)
{
    const float cx = x + w / 2.0f, cy = y + h / 2.0f;
    const float r = std::min(w, h) / 2.0f - 2.0f;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const float dx = px + 0.5f - cx, dy = py + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > r || d < r - thickness) continue;
            if (half == 1 && dy < 0) continue;
            if (half == 2 && dy >= 0) continue;
            c.Set(px, py, colour);
        }
}

// The goal line (cell 0) and the count-in start line (cell 1): checks that scroll down the course,
// and the two halves of the runner ring.
Canvas RaceParts()
{
    Canvas c(256, 480, 24, kBlack);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool check = ((x / 16) + (y / 16)) % 2 == 0;
            c.Set(x, y, check ? 0xFFF0F0F0 : 0xFF303030);
            c.Set(64 + x, y, check ? 0xFFF04040 : 0xFF401010);
        }
    c.Outline(0, 0, 64, 480, 0xFF8080FF);
    c.Outline(64, 0, 64, 480, 0xFFFF8080);
    c.Text(4, 4, "GOAL 0", 0xFF80FF80);
    c.Text(68, 4, "START 1", 0xFF80FF80);
    Ring(c, 128, 0, 128, 128, 10, 0xFF60C0FF, 2);
    Ring(c, 128, 128, 128, 128, 10, 0xFFFFC060, 1);
    c.Text(132, 4, "2", 0xFF606060);
    c.Text(132, 132, "3", 0xFF606060);
    return c;
}

// The lightning: four bolt frames of the full height and three flashes, for additive drawing.
Canvas Thunder()
{
    Canvas c(604, 480, 24, kBlack);
    for (int k = 0; k < 4; ++k) {
        int x = 62;
        for (int y = 0; y < 480; y += 24) {
            int nx = 62 + ((y / 24 + k) % 2 == 0 ? 1 : -1) * (10 + 8 * k);
            c.Line(124 * k + x, y, 124 * k + nx, y + 24, 0xFFFFFFA0);
            c.Line(124 * k + x + 1, y, 124 * k + nx + 1, y + 24, 0xFFC0C0FF);
            c.Line(124 * k + x - 1, y, 124 * k + nx - 1, y + 24, 0xFF8080FF);
            x = nx;
        }
        c.Text(124 * k + 4, 4, std::to_string(k), 0xFF404080);
    }
    for (int k = 0; k < 3; ++k) {
        c.FillEllipse(496 + 54, 86 * k + 43, 50 - 8 * k, 36 - 6 * k, 0xFFA0A0FF);
        c.FillEllipse(496 + 54, 86 * k + 43, 30 - 6 * k, 20 - 4 * k, 0xFFFFFFE0);
        c.Text(498, 86 * k + 2, std::to_string(4 + k), 0xFF404080);
    }
    return c;
}

// The cells both course sheets share: the splash ring, the wake ring, a drop and three props.
void CourseCommon(Canvas& c)
{
    Ring(c, 2, 2, 124, 124, 8, 0xFFB0D8FF, 0);
    Ring(c, 130, 2, 124, 124, 6, 0xFF80B0E0, 0);
    c.FillEllipse(258 + 56, 2 + 55, 20, 26, 0xFF6090D0);
    c.FillEllipse(258 + 56, 2 + 50, 10, 14, 0xFFC0E0FF);
    Cell(c, 0, 208, 64, 48, 0xFF806040, 0xFF302010, 3);   // a crate
    Cell(c, 64, 176, 90, 26, 0xFF707070, 0xFF202020, 4);  // a plank
    Cell(c, 155, 177, 71, 16, 0xFF905030, 0xFF301808, 5); // a low kerb
}

Canvas CoursePlain()
{
    Canvas c(370, 256, 24, kBlack);
    CourseCommon(c);
    return c;
}

Canvas CourseVariant()
{
    Canvas c(384, 479, 24, kBlack);
    CourseCommon(c);
    // The trap frames: a hatch opening wider from 4 to 8.
    for (int k = 0; k < 5; ++k) {
        const int x = 65 + 64 * k, y = 193;
        Cell(c, x, y, 62, 62, 0xFF505860, 0xFF202428, 4 + k);
        c.FillRect(x + 31 - 6 * k, y + 8, 12 * k, 46, 0xFF101010);
    }
    // The burst, the conveyor floor, the lift floor.
    c.FillEllipse(64 + 48, 256 + 48, 44, 44, 0xFFE08020);
    c.FillEllipse(64 + 48, 256 + 48, 24, 24, 0xFFFFE060);
    Cell(c, 0, 192, 64, 64, 0xFF484848, 0xFF181818, 10);
    for (int x = 0; x < 64; x += 16) c.FillRect(x + 4, 200, 6, 48, 0xFF909090);
    Cell(c, 0, 128, 64, 64, 0xFF585040, 0xFF181818, 11);
    for (int y = 0; y < 64; y += 16) c.FillRect(6, 128 + y + 4, 52, 5, 0xFFA09070);
    // The sparkle rings and the pillar pieces (drawn additively).
    Ring(c, 1, 353, 126, 126, 6, 0xFFFFF080, 0);
    Ring(c, 129, 353, 126, 126, 6, 0xFF80FFF0, 0);
    c.FillRect(160 + 24, 256, 48, 96, 0xFF4060C0);
    c.FillRect(256 + 24, 256, 48, 96, 0xFF6080E0);
    c.FillEllipse(256 + 48, 256 + 80, 40, 14, 0xFFA0C0FF);
    // A post, the column foot, a gear, the hub and three spare cells.
    Cell(c, 257, 353, 98, 114, 0xFF806850, 0xFF281810, 16);
    Cell(c, 0, 256, 64, 96, 0xFF606070, 0xFF202028, 17);
    c.FillEllipse(320 + 32, 128 + 32, 30, 30, 0xFF909098);
    for (int k = 0; k < 8; ++k) {
        const float a = k * 0.785398f;
        c.FillEllipse(352 + static_cast<int>(std::lround(24 * std::cos(a))),
                      160 + static_cast<int>(std::lround(24 * std::sin(a))), 5, 5, 0xFF505058);
    }
    c.FillEllipse(352, 160, 8, 8, 0xFF303038);
    for (int k = 0; k < 4; ++k) {
        const int x = 64 + 64 * k;
        c.FillEllipse(x + 32, 128 + 32, 12, 12, 0xFF707078);
        c.Outline(x, 128, 64, 64, 0xFF202020);
        c.Text(x + 2, 130, std::to_string(19 + k), 0xFFC0C0C0);
    }
    for (int y = 1; y < 62; ++y) c.FillRect(373, y, 10, 1, (y / 8) % 2 ? 0xFF8080A0 : 0xFF404050);
    return c;
}

// A section's map-object picture: every cell a panel with its outline, number and the name; what
// lies outside the cells is the colour key (magenta on the plain course, black on the variant).
Canvas MapPicture(const RaceMapPicture& m, uint32_t variant)
{
    int w = 1, h = 1;
    for (int i = 0; i < m.cells; ++i) {
        w = std::max(w, static_cast<int>(m.cell[i].x + m.cell[i].w));
        h = std::max(h, static_cast<int>(m.cell[i].y + m.cell[i].h));
    }
    const uint32_t key = variant ? kBlack : kMagenta;
    Canvas c(w, h, 24, key);
    const uint32_t fill = variant ? 0xFF586878 : 0xFF6A5A40;
    for (int i = 0; i < m.cells; ++i) {
        const int x = static_cast<int>(m.cell[i].x), y = static_cast<int>(m.cell[i].y);
        const int cw = static_cast<int>(m.cell[i].w), ch = static_cast<int>(m.cell[i].h);
        if (cw <= 4 || ch <= 4) {
            c.FillRect(x, y, cw, ch, 0xFFC0C0C0);
            continue;
        }
        if (cw >= 600) {
            // A wide overlay: a row of posts with a rail, leaving the course between them seen.
            for (int px = 0; px < cw; px += 160) c.FillRect(x + px, y + ch - 120, 14, 120, fill);
            c.FillRect(x, y + ch - 124, cw, 8, fill);
        } else {
            c.FillRect(x, y, cw, ch, fill);
        }
        c.Outline(x, y, cw, ch, kWhite & 0xFFE0E0E0);
        c.Text(x + 3, y + 3, std::to_string(i) + " " + std::string(m.name), 0xFFF0F0F0);
    }
    return c;
}

}  // namespace

void AddRacePictures(PackSet& set)
{
    set.Add("image.npf", "raceparts.bmp", BmpWriter::Write(RaceParts()));
    set.Add("image.npf", "thunder.bmp", BmpWriter::Write(Thunder()));
    set.Add("image.npf", "raceparts2-1.bmp", BmpWriter::Write(CoursePlain()));
    set.Add("image.npf", "raceparts2-2.bmp", BmpWriter::Write(CourseVariant()));
    // charachip.bmp, shared with the select screens, is drawn with their pictures (the race's chip
    // is its cell at 0, 56).
    for (uint32_t variant = 0; variant < 2; ++variant)
        for (int16_t s = 0; s < RaceSections::kSections; ++s) {
            const RaceMapPicture& m = RaceSections::MapPicture(s, variant);
            if (m.name != nullptr) set.Add("sgra.npf", m.name, BmpWriter::Write(MapPicture(m, variant)));
        }
}
