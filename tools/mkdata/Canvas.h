// A picture being drawn by the data builder: 32-bit ARGB pixels, or 8-bit palette indices.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

class Canvas {
public:
    // bits 8: every pixel is a palette index (the low byte of the colour arguments); 24 or 32: ARGB.
    Canvas(int width, int height, int bits = 32, uint32_t fill = 0);

    int width() const { return w_; }
    int height() const { return h_; }
    int bits() const { return bits_; }
    uint32_t At(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
    void Set(int x, int y, uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y) * w_ + x] = c;
    }

    void Fill(uint32_t c);
    void FillRect(int x, int y, int w, int h, uint32_t c);
    void Outline(int x, int y, int w, int h, uint32_t c);
    void Line(int x0, int y0, int x1, int y1, uint32_t c);
    void FillEllipse(int cx, int cy, int rx, int ry, uint32_t c);
    // Text in the 3 x 5 font, each font pixel scale x scale; returns the width drawn.
    int Text(int x, int y, std::string_view text, uint32_t c, int scale = 1);
    static int TextWidth(std::string_view text, int scale = 1);
    // A grid of cells: outline and number in each, numbered from first across then down.
    void CellGrid(int x0, int y0, int cellW, int cellH, int cols, int rows, uint32_t outline, uint32_t number,
                  int first = 0);

    // The 256-entry palette of an 8-bit canvas, as 0x00RRGGBB.
    std::vector<uint32_t>& palette() { return palette_; }
    const std::vector<uint32_t>& palette() const { return palette_; }

private:
    int w_, h_, bits_;
    std::vector<uint32_t> px_;
    std::vector<uint32_t> palette_;
};
