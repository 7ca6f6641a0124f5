// The effect pictures: the shared "effect.bmp" and "effect02.bmp" (lights on black, drawn added), and
// every character's "<name>_ef.bmp" sheet (shapes on the magenta key). Each cell holds a shape centred
// on the point its effects turn about, and its number.
#include <algorithm>
#include <cmath>
#include <string>

#include "BmpWriter.h"
#include "Canvas.h"
#include "Generators.h"
#include "PackSet.h"
#include "chara/CharaId.h"
#include "world/CharaEffectSheet.h"
#include "world/EffectManager.h"

namespace {

// Multiplies red, green and blue by k, caps each at 255 and forces the alpha to opaque. For
// 0xFFE080 and k = 0.1 the channels become 25, 22 and 12, giving 0xFF19160C.
uint32_t Scale(uint32_t rgb, float k)
{
    uint32_t out = 0xFF000000u;
    for (int s = 0; s < 24; s += 8) {
        float c = static_cast<float>((rgb >> s) & 0xFF) * k;
        out |= static_cast<uint32_t>(std::clamp(c, 0.0f, 255.0f)) << s;
    }
    return out;
}

// A glow: rings from dim at the edge to bright in the middle.
void Glow(Canvas& c, const TexRect& r, uint32_t rgb)
{
    int x = static_cast<int>(r.x), y = static_cast<int>(r.y), w = static_cast<int>(r.w), h = static_cast<int>(r.h);
    int cx = x + w / 2, cy = y + h / 2;
    int steps = std::max(1, std::min(w, h) / 4);
    // Largest ring first, as each smaller, brighter ellipse paints over the middle of the last;
    // the other order would leave only the dim outer one. A 64 x 64 cell gets 16 rings, with
    // factors from 0.1 at the edge to about 1.04 in the middle, which Scale caps.
    for (int i = steps; i >= 1; --i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        int rx = std::max(1, static_cast<int>(static_cast<float>(w / 2 - 1) * t));
        int ry = std::max(1, static_cast<int>(static_cast<float>(h / 2 - 1) * t));
        c.FillEllipse(cx, cy, rx, ry, Scale(rgb, 1.1f - t));
    }
}

void Number(Canvas& c, const TexRect& r, int n, uint32_t colour)
{
    std::string label = std::to_string(n);
    int w = static_cast<int>(r.w), h = static_cast<int>(r.h);
    // A label that would not fit is left out, so that it cannot spill into the next cell; 7 rows
    // are the font's 5 plus a pixel above and below.
    if (Canvas::TextWidth(label) + 2 <= w && h >= 7) c.Text(static_cast<int>(r.x) + 1, static_cast<int>(r.y) + 1, label, colour);
}

int Extent(const std::vector<TexRect>& cells, bool across)
{
    // Starting at 1 keeps the canvas at least one pixel wide and high when the list is empty.
    float e = 1.0f;
    for (const TexRect& r : cells) e = std::max(e, across ? r.x + r.w : r.y + r.h);
    return static_cast<int>(std::ceil(e));
}

void SharedSet(PackSet& set, int s, int w, int h)
{
    static const uint32_t kHues[] = {0xFFE080, 0x80C0FF, 0xFF9050, 0xC0FF90, 0xFF80E0, 0xFFFFFF};
    Canvas c(w, h, 24, 0xFF000000);
    std::vector<TexRect> cells = EffectManager::SharedCells(s);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Four cells in a row share a hue: cells 0-3 take the first, 4-7 the second, and cell 24
        // starts over.
        Glow(c, cells[i], kHues[(i / 4) % 6]);
        Number(c, cells[i], static_cast<int>(i), 0xFF606060);
    }
    set.Add("image.npf", EffectManager::kSharedNames[s], BmpWriter::Write(c));
}

void CharaSheet(PackSet& set, const CharaEffectSheetDef& def, int id)
{
    int w = Extent(def.cells, true), h = Extent(def.cells, false);
    Canvas c(w, h, 8, 0);
    auto& p = c.palette();
    p[0] = 0xFF00FF;  // the key
    p[1] = 0x202020;
    p[2] = 0xFFFFFF;
    for (int i = 0; i < 16; ++i) {
        // As 3 and 16 have no common factor, the sixteen entries get sixteen different hues; id
        // only shifts where they start.
        float hue = static_cast<float>((id * 7 + i * 3) % 16) / 16.0f;
        auto ch = [&](float off) {
            float v = 0.5f + 0.5f * std::cos(6.2831853f * (hue + off));
            return static_cast<uint32_t>(60.0f + 195.0f * v);
        };
        // Each channel is at least 60, so no shape colour can equal the key, whose green is 0.
        p[16 + i] = (ch(0.0f) << 16) | (ch(0.33f) << 8) | ch(0.67f);
    }
    for (size_t i = 0; i < def.cells.size(); ++i) {
        const TexRect& r = def.cells[i];
        // Skipped cells still use up their index, so the numbers drawn match positions in
        // def.cells.
        if (r.w < 1.0f || r.h < 1.0f) continue;
        int x = static_cast<int>(r.x), y = static_cast<int>(r.y), cw = static_cast<int>(r.w), ch = static_cast<int>(r.h);
        c.FillEllipse(x + cw / 2, y + ch / 2, std::max(1, cw / 2 - 1), std::max(1, ch / 2 - 1), 16 + i % 16);
        c.Outline(x, y, cw, ch, 1);
        Number(c, r, static_cast<int>(i), 2);
    }
    set.Add(def.pack == std::u16string_view(u"data\\image01.npf") ? "image01.npf" : "image.npf", def.name,
            BmpWriter::Write(c));
}

}  // namespace

void AddEffectPictures(PackSet& set)
{
    // These sizes are fixed, not measured with Extent, so a larger cell layout needs them changed
    // too.
    SharedSet(set, 0, 1024, 512);
    SharedSet(set, 1, 512, 512);
    for (int id = 0; id < kCharaCount; ++id) {
        for (int sheet = 0; sheet < 2; ++sheet) {
            CharaEffectSheetDef def;
            if (CharaEffectSheet::Find(static_cast<uint32_t>(id), sheet, def)) CharaSheet(set, def, id);
        }
    }
}
