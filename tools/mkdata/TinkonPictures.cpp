// The Tinkon lane pictures in image.npf: "tinkionEfe00.bmp" (shadow, smoke and the lane strips) and
// "tinkionEfe01.bmp" (the lanes' fireballs, the shock ring and the flash). Neither has a colour key:
// the lights lie on black because they are drawn added; the base strip is drawn as it is.
#include <algorithm>
#include <cmath>
#include <string>

#include "BmpWriter.h"
#include "Canvas.h"
#include "Generators.h"
#include "PackSet.h"
#include "events/TinkonLanes.h"

namespace {

// The lanes' colours, lane 0..3.
constexpr uint32_t kLaneRgb[4] = {0xFF4040, 0x4060FF, 0x40E040, 0xFFD020};

uint32_t Dim(uint32_t rgb, float k)
{
    uint32_t out = 0xFF000000u;
    for (int s = 0; s < 24; s += 8) {
        const float c = static_cast<float>((rgb >> s) & 0xFF) * k;
        out |= static_cast<uint32_t>(std::clamp(c, 0.0f, 255.0f)) << s;
    }
    return out;
}

struct Box {
    int x, y, w, h;
};

Box Of(const TexRect& r)
{
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

void Glow(Canvas& c, const Box& b, uint32_t rgb)
{
    const int steps = std::max(1, std::min(b.w, b.h) / 6);
    for (int i = steps; i >= 1; --i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        c.FillEllipse(b.x + b.w / 2, b.y + b.h / 2, std::max(1, static_cast<int>(static_cast<float>(b.w / 2 - 1) * t)),
                      std::max(1, static_cast<int>(static_cast<float>(b.h / 2 - 1) * t)), Dim(rgb, 1.1f - t));
    }
}

void Number(Canvas& c, const Box& b, int n, uint32_t colour, int scale = 1)
{
    c.Text(b.x + 2, b.y + 2, std::to_string(n), colour, scale);
}

void LaneSheet(PackSet& set)
{
    const std::vector<TexRect> cells = TinkonLanes::Cells(0);
    Canvas c(455, 480, 24, 0xFF000000);
    Glow(c, Of(cells[0]), 0xFFFFFF);  // shadow
    Glow(c, Of(cells[1]), 0xFFFFFF);  // smoke
    // The base strip: dark rungs that show it scrolling.
    const Box base = Of(cells[2]);
    c.FillRect(base.x, base.y, base.w, base.h, 0xFF181828);
    for (int y = 0; y < base.h; y += 40) c.FillRect(base.x + 4, base.y + y + 16, base.w - 8, 6, 0xFF303050);
    c.Outline(base.x, base.y, base.w, base.h, 0xFF505070);
    Number(c, base, 2, 0xFF8080A0);
    // The coloured strips: a bright line with dashes, added over the base.
    for (int i = 0; i < 4; ++i) {
        const Box b = Of(cells[3 + static_cast<size_t>(i)]);
        for (int y = 0; y < b.h; y += 60) c.FillRect(b.x + 8, b.y + y, b.w - 16, 24, Dim(kLaneRgb[i], 0.55f));
        c.FillRect(b.x + b.w / 2 - 2, b.y, 4, b.h, Dim(kLaneRgb[i], 0.8f));
        Number(c, b, 3 + i, Dim(kLaneRgb[i], 1.0f));
    }
    set.Add("image.npf", TinkonLanes::kSheetNames[0], BmpWriter::Write(c));
}

void BlastSheet(PackSet& set)
{
    const std::vector<TexRect> cells = TinkonLanes::Cells(1);
    Canvas c(1022, 510, 24, 0xFF000000);
    for (int i = 0; i < 4; ++i) {
        const Box b = Of(cells[static_cast<size_t>(i)]);
        Glow(c, b, kLaneRgb[i]);
        Number(c, b, i, 0xFF808080, 3);
    }
    // The shock ring: a bright band round an empty middle.
    const Box ring = Of(cells[4]);
    const int cx = ring.x + ring.w / 2, cy = ring.y + ring.h / 2;
    for (int y = ring.y; y < ring.y + ring.h; ++y) {
        for (int x = ring.x; x < ring.x + ring.w; ++x) {
            const float d = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
            const float band = 1.0f - std::fabs(d - 110.0f) / 14.0f;
            if (band > 0.0f) c.Set(x, y, Dim(0xFFF0C0, band));
        }
    }
    Number(c, ring, 4, 0xFF808080, 3);
    Glow(c, Of(cells[5]), 0xFFFFF0);  // the flash
    Number(c, Of(cells[5]), 5, 0xFF808080, 3);
    set.Add("image.npf", TinkonLanes::kSheetNames[1], BmpWriter::Write(c));
}

}  // namespace

void AddTinkonPictures(PackSet& set)
{
    LaneSheet(set);
    BlastSheet(set);
}
