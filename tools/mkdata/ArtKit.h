// Small drawing steps the data builder's scene pictures share: gradients, panels, labels in cells.
#pragma once
#include <cstdint>
#include <string_view>

class Canvas;
class PackSet;

namespace art_kit {

constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr uint32_t kGold = 0xFFF0C860, kCream = 0xFFFFF4DC, kInk = 0xFF141A2C;
// The team colours: red, blue, yellow, green.
constexpr uint32_t kTeam[4] = {0xFFD83838, 0xFF3868D8, 0xFFE8C828, 0xFF38A848};

uint32_t Mix(uint32_t a, uint32_t b, float t);
void VerticalGradient(Canvas& c, int x, int y, int w, int h, uint32_t top, uint32_t bottom);
// Dark fill with a thin gold frame.
void Panel(Canvas& c, int x, int y, int w, int h, uint32_t fill, uint32_t frame = kGold);
// Text centred in a rectangle, with a dark shadow; the scale shrinks until the text fits.
void TextIn(Canvas& c, int x, int y, int w, int h, std::string_view text, uint32_t colour, int scale);
// A labelled plate filling a rectangle.
void Plate(Canvas& c, int x, int y, int w, int h, std::string_view text, uint32_t fill, uint32_t colour, int scale);
void Add(PackSet& set, const char* pack, const char* name, const Canvas& c);
// A 32-bit canvas written with its alpha.
void AddWithAlpha(PackSet& set, const char* pack, const char* name, const Canvas& c);

}  // namespace art_kit
