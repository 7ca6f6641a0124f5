// Small drawing steps the data builder's scene pictures share.
#include "ArtKit.h"

#include "BmpWriter.h"
#include "Canvas.h"
#include "PackSet.h"

namespace art_kit {

// Blends opaque colours and builds gradients, framed panels and fitted labels from them on a
// canvas, then hands finished canvases to a pack set as BMP bytes. Mix rounds each channel to
// nearest, so 0 and 255 at 0.5 give 128, and t must stay within 0 to 1 or a channel spills into
// its neighbour.
uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    auto ch = [&](int s) {
        float x = static_cast<float>((a >> s) & 0xFF) * (1.0f - t) + static_cast<float>((b >> s) & 0xFF) * t;
        return static_cast<uint32_t>(x + 0.5f) << s;
    };
    return 0xFF000000 | ch(16) | ch(8) | ch(0);
}

void VerticalGradient(Canvas& c, int x, int y, int w, int h, uint32_t top, uint32_t bottom)
{
    for (int j = 0; j < h; ++j)
        c.FillRect(x, y + j, w, 1, Mix(top, bottom, h > 1 ? static_cast<float>(j) / static_cast<float>(h - 1) : 0.0f));
}

void Panel(Canvas& c, int x, int y, int w, int h, uint32_t fill, uint32_t frame)
{
    c.FillRect(x, y, w, h, fill);
    c.Outline(x, y, w, h, frame);
    // The inner frame leaves a one-pixel gap of fill and is 60% of the way to the fill colour.
    if (w > 6 && h > 6) c.Outline(x + 2, y + 2, w - 4, h - 4, Mix(frame, fill, 0.6f));
}

// A 12-pixel-high cell takes scale 2 (5 * 2 + 2 = 12) but not 3. Shrinking stops at 1, so a long
// text can still overrun.
void TextIn(Canvas& c, int x, int y, int w, int h, std::string_view text, uint32_t colour, int scale)
{
    while (scale > 1 && (Canvas::TextWidth(text, scale) + 4 > w || 5 * scale + 2 > h)) --scale;
    int tx = x + (w - Canvas::TextWidth(text, scale)) / 2;
    int ty = y + (h - 5 * scale) / 2;
    c.Text(tx + 1, ty + 1, text, 0xFF080808, scale);
    c.Text(tx, ty, text, colour, scale);
}

void Plate(Canvas& c, int x, int y, int w, int h, std::string_view text, uint32_t fill, uint32_t colour, int scale)
{
    Panel(c, x, y, w, h, fill);
    TextIn(c, x, y, w, h, text, colour, scale);
}

void Add(PackSet& set, const char* pack, const char* name, const Canvas& c) { set.Add(pack, name, BmpWriter::Write(c)); }

void AddWithAlpha(PackSet& set, const char* pack, const char* name, const Canvas& c)
{
    set.Add(pack, name, BmpWriter::WriteWithAlpha(c));
}

}  // namespace art_kit
