// A picture being drawn by the data builder.
#include "Canvas.h"

#include <cstdlib>
#include <string>

#include "PixelFont.h"

// Holds a picture as one 32-bit value per pixel whatever its depth, and draws shapes, text and
// numbered grids into it. The shapes plot through Set, and text is built from filled squares, one
// per font dot. An 8-bit canvas stores palette indices and starts with a grey ramp, so index 200
// is 0xC8C8C8.
Canvas::Canvas(int width, int height, int bits, uint32_t fill)
    : w_(width), h_(height), bits_(bits), px_(static_cast<size_t>(width) * height, fill)
{
    if (bits == 8) {
        palette_.resize(256);
        for (int i = 0; i < 256; ++i) palette_[i] = static_cast<uint32_t>(i * 0x010101);
    }
}

void Canvas::Fill(uint32_t c) { std::fill(px_.begin(), px_.end(), c); }

void Canvas::FillRect(int x, int y, int w, int h, uint32_t c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Canvas::Outline(int x, int y, int w, int h, uint32_t c)
{
    // Without this an outline of height 0 would still plot rows y and y - 1.
    if (w <= 0 || h <= 0) return;
    for (int i = x; i < x + w; ++i) {
        Set(i, y, c);
        Set(i, y + h - 1, c);
    }
    for (int j = y; j < y + h; ++j) {
        Set(x, j, c);
        Set(x + w - 1, j, c);
    }
}

void Canvas::Line(int x0, int y0, int x1, int y1, uint32_t c)
{
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use this one value, taken before either step, so x and y can move together.
        // From (0, 0) to (3, 1) the points are (0, 0), (1, 0), (2, 1), (3, 1).
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void Canvas::FillEllipse(int cx, int cy, int rx, int ry, uint32_t c)
{
    if (rx <= 0 || ry <= 0) return;
    // The ellipse equation is multiplied out to avoid division. It needs 64 bits: radii of 300
    // already give 8,100,000,000.
    for (int j = -ry; j <= ry; ++j)
        for (int i = -rx; i <= rx; ++i)
            if (static_cast<long long>(i) * i * ry * ry + static_cast<long long>(j) * j * rx * rx <=
                static_cast<long long>(rx) * rx * ry * ry)
                Set(cx + i, cy + j, c);
}

int Canvas::TextWidth(std::string_view text, int scale)
{
    // The gap after the last glyph is not counted, so centred text sits evenly.
    return text.empty() ? 0 : static_cast<int>(text.size()) * (PixelFont::kWidth + 1) * scale - scale;
}

int Canvas::Text(int x, int y, std::string_view text, uint32_t c, int scale)
{
    int cx = x;
    for (char ch : text) {
        // Each byte is one glyph row, with bit 2 as the leftmost dot.
        const uint8_t* rows = PixelFont::Glyph(ch);
        for (int r = 0; r < PixelFont::kHeight; ++r)
            for (int b = 0; b < PixelFont::kWidth; ++b)
                if (rows[r] & (4 >> b)) FillRect(cx + b * scale, y + r * scale, scale, scale, c);
        cx += (PixelFont::kWidth + 1) * scale;
    }
    return TextWidth(text, scale);
}

void Canvas::CellGrid(int x0, int y0, int cellW, int cellH, int cols, int rows, uint32_t outline, uint32_t number,
                      int first)
{
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < cols; ++col) {
            int x = x0 + col * cellW, y = y0 + r * cellH;
            Outline(x, y, cellW, cellH, outline);
            // Numbers run along the rows: with first 10 and 4 columns, row 2, column 1 is 19.
            std::string n = std::to_string(first + r * cols + col);
            int scale = cellW >= 48 && cellH >= 24 ? 2 : 1;
            // A number too big for its cell is left out; the outline stays.
            if (TextWidth(n, scale) + 2 <= cellW && PixelFont::kHeight * scale + 2 <= cellH)
                Text(x + 2, y + 2, n, number, scale);
        }
}
