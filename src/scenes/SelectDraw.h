// Drawing and loading pieces the select screens share: pictures from the packs with their cells,
// sprites of a cell (or of a source moved by whole rows), the white fades, the frame begin and end.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "scenes/SelectArt.h"

class TexData;
struct Transform2D;

namespace select_draw {

constexpr const char16_t* kImagePack = u"data\\image.npf";
constexpr const char16_t* kImage01Pack = u"data\\image01.npf";
constexpr const char16_t* kSoundPack = u"data\\Sound.npf";
constexpr const char16_t* kSePack = u"data\\se.npf";
constexpr const char16_t* kStagePicturePack = u"data\\sgra.npf";
constexpr uint32_t kKeyBlack = 0xFF000000, kKeyMagenta = 0xFFFF00FF, kKeyWhite = 0xFFFFFFFF;

// Reads a picture member into a texture (pixels of the key colour become transparent) and lays its
// cells. False when it could not be read or made; the cells are laid either way.
bool LoadPicture(TexData& tex, const char16_t* pack, const char16_t* name, uint32_t key,
                 std::initializer_list<select_art::Cell> cells);
// The pictures both select screens show, with their cells: the frame parts and the character chips.
void LoadSelectParts(TexData& parts, TexData& chip);
// And their bottom strip: the mode notice and the key guide.
void LoadSelectGuides(TexData& modeInfo, TexData& keyGuide);

// A source rectangle of a texture at (x, y); nothing without a texture or with an empty rectangle.
void DrawSource(const TexData& tex, float sx, float sy, float sw, float sh, float x, float y,
                uint32_t colour = 0xFFFFFFFF, uint32_t mode = 0, const Transform2D* tr = nullptr);
// Cell `cell` with its source moved by (dx, dy) texels: the row n of a column of cells is dy = n x h.
void DrawCell(const TexData& tex, int cell, float x, float y, uint32_t colour = 0xFFFFFFFF, uint32_t mode = 0,
              float dx = 0.0f, float dy = 0.0f, const Transform2D* tr = nullptr);
// Row `row` of a cell: its source moved down by row x the cell's height.
void DrawCellRow(const TexData& tex, int cell, int row, float x, float y, uint32_t colour = 0xFFFFFFFF,
                 uint32_t mode = 0);
// A rectangle over the whole screen in white (or a colour) with that alpha, nothing at 0 or below.
void DrawScreenWash(int alpha, uint32_t rgb = 0xFFFFFF);
// Begins a frame into the screen target cleared to a colour, blend mode 1.
void BeginFrame(uint32_t clearColour);
// Blend mode 0, back to the back buffer.
void EndFrame();

inline uint32_t WithAlpha(int alpha, uint32_t rgb = 0xFFFFFF)
{
    uint32_t a = static_cast<uint32_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    return (a << 24) | (rgb & 0xFFFFFF);
}

}  // namespace select_draw
