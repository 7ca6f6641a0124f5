// The melee's own stage pictures: the three fading scenes and their object picture of stage 1, and
// the objects, glow and two drifting overlays of stage 2 (which must be exactly 426 x 240).
#include <cmath>
#include <string>

#include "BmpWriter.h"
#include "Canvas.h"
#include "Generators.h"
#include "PackSet.h"

namespace {

constexpr uint32_t kMagenta = 0xFFFF00FF;

uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    auto ch = [&](int s) {
        float x = static_cast<float>((a >> s) & 0xFF) * (1.0f - t) + static_cast<float>((b >> s) & 0xFF) * t;
        return static_cast<uint32_t>(x + 0.5f) << s;
    };
    return 0xFF000000 | ch(16) | ch(8) | ch(0);
}

void Gradient(Canvas& c, int y0, int h, uint32_t top, uint32_t bottom)
{
    for (int j = 0; j < h; ++j) c.FillRect(0, y0 + j, c.width(), 1, Mix(top, bottom, h > 1 ? float(j) / float(h - 1) : 0.0f));
}

void Add(PackSet& set, const std::string& name, const Canvas& c) { set.Add("sgra.npf", name, BmpWriter::Write(c)); }

// Stage 1: an open-air ring under three skies (day, dusk, night), each a whole picture.
void Sky(Canvas& c, uint32_t top, uint32_t bottom, uint32_t sun, int sunX, int sunY)
{
    Gradient(c, 0, 200, top, bottom);
    c.FillEllipse(sunX, sunY, 26, 26, sun);
    for (int x = 0; x < 852; x += 4) {
        const int hill = 150 + static_cast<int>(14.0 * std::sin(x * 0.013) + 8.0 * std::sin(x * 0.041));
        c.FillRect(x, hill, 4, 200 - hill, Mix(bottom, 0xFF102018, 0.6f));
    }
}

void Ring(Canvas& c, uint32_t floor, uint32_t rope)
{
    c.FillRect(0, 200, 852, 184, floor);
    for (int k = 0; k < 6; ++k) c.FillRect(0, 200 + 30 * k, 852, 1, Mix(floor, 0xFF000000, 0.25f));
    for (int x = 60; x < 852; x += 120) c.FillRect(x, 120, 8, 100, 0xFF604020);
    c.FillRect(0, 150, 852, 3, rope);
    c.FillRect(0, 180, 852, 3, rope);
}

void AddStageOne(PackSet& set)
{
    struct Look {
        uint32_t top, bottom, sun, floor;
        int sunX, sunY;
        const char* label;
    };
    const Look looks[3] = {{0xFF4080E0, 0xFFA8D0F0, 0xFFFFF0A0, 0xFF909060, 620, 60, "1"},
                           {0xFF503070, 0xFFE08040, 0xFFFF8040, 0xFF806040, 200, 120, "2"},
                           {0xFF080820, 0xFF203060, 0xFFE0E0F0, 0xFF404860, 420, 50, "3"}};
    for (int k = 0; k < 3; ++k) {
        const Look& l = looks[k];
        Canvas bg(852, 384, 24, 0xFF000000);
        Gradient(bg, 0, 384, l.top, l.bottom);
        bg.Text(8, 8, std::string("01-") + l.label, 0xFFFFFFFF, 2);
        Add(set, "KakutouStage01-" + std::string(l.label) + ".bmp", bg);
        Canvas obj(852, 384, 24, 0xFF000000);
        Sky(obj, l.top, l.bottom, l.sun, l.sunX, l.sunY);
        Ring(obj, l.floor, 0xFFE0E0E0);
        obj.Text(8, 8, std::string("OBJ01-") + l.label, 0xFFFFFFFF, 2);
        Add(set, "KakutouStageObj01-" + std::string(l.label) + ".bmp", obj);
    }
    Canvas base(852, 384, 24, 0xFF000000);
    Sky(base, 0xFF3070C0, 0xFF90C0E0, 0xFFFFF0C0, 420, 70);
    Ring(base, 0xFF808058, 0xFFE0E0E0);
    base.Text(8, 8, "OBJ01-0", 0xFFFFFFFF, 2);
    Add(set, "KakutouStageObj01-0.bmp", base);
}

// Stage 2: a hall with a gate in the middle and two slanted pillars at the sides, a glow that
// brightens and dims over it, and two veils of light that drift across.
void AddStageTwo(PackSet& set)
{
    Canvas obj(852, 384, 24, kMagenta);
    // Cell 0 (203, 0, 446, 384): the gate.
    obj.FillRect(203, 0, 446, 60, 0xFF504038);
    obj.FillRect(223, 60, 40, 150, 0xFF685848);
    obj.FillRect(589, 60, 40, 150, 0xFF685848);
    obj.Outline(203, 0, 446, 60, 0xFFC0A060);
    obj.Text(215, 20, "OBJ02-0 CELL 0", 0xFFFFFFFF, 2);
    // Cells 1 (35, 80, 169, 217) and 2 (648, 80, 169, 217): the side pillars, leaning inwards.
    for (int i = 0; i < 169; ++i) {
        const int lean = i / 3;
        obj.FillRect(35 + i, 80 + 60 - lean, 1, 150 + lean, Mix(0xFF705040, 0xFF403028, float(i) / 168.0f));
        obj.FillRect(648 + i, 80 + 4 + lean, 1, 150 + 56 - lean, Mix(0xFF403028, 0xFF705040, float(i) / 168.0f));
    }
    obj.Text(40, 84, "1", 0xFFFFFFFF, 3);
    obj.Text(800, 84, "2", 0xFFFFFFFF, 3);
    Add(set, "KakutouStageObj02-0.bmp", obj);

    Canvas glow(852, 384, 24, kMagenta);
    for (int k = 0; k < 5; ++k) glow.FillEllipse(426, 120, 380 - 60 * k, 90 - 14 * k, Mix(0xFF201008, 0xFF806030, k / 4.0f));
    Add(set, "KakutouStageObj02-1.bmp", glow);

    for (int side = 2; side <= 3; ++side) {
        Canvas veil(426, 240, 24, kMagenta);
        for (int y = 0; y < 240; y += 24)
            for (int x = (y / 24) % 2 * 30; x < 426; x += 60) veil.FillEllipse(x + 10, y + 12, 18, 6, 0xFFE0D0FF);
        veil.Outline(0, 0, 426, 240, 0xFF8080C0);
        veil.Text(4, 4, "OBJ02-" + std::to_string(side), 0xFFFFFFFF, 2);
        Add(set, "KakutouStageObj02-" + std::to_string(side) + ".bmp", veil);
    }
}

}  // namespace

void AddMeleeStagePictures(PackSet& set)
{
    AddStageOne(set);
    AddStageTwo(set);
}
