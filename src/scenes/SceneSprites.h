// Drawing and music helpers shared by the menu and results scenes: pictures from packs with their
// cells, cell sprites, white fades, and music streams started with a bounded number of tries.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "platform/TexData.h"

class StreamSData;
class TT_Data;
struct Transform2D;

namespace scene_draw {

struct Rect {
    float x, y, w, h;
};

constexpr int kScreenW = 852, kScreenH = 480;
constexpr const char16_t* kImagePack = u"data\\image.npf";
constexpr const char16_t* kImage01Pack = u"data\\image01.npf";
constexpr const char16_t* kSoundPack = u"data\\Sound.npf";

// Reads a picture member into the texture (key: the ARGB that becomes transparent, 0 none);
// false after the loader's own message.
bool LoadPicture(TexData& tex, const char16_t* pack, const char16_t* name, uint32_t key);
// Lays a cell table.
void SetCells(TexData& tex, std::initializer_list<Rect> cells);

// ARGB white with the alpha held between 0 and 255; Grey the same with a grey level.
uint32_t White(int alpha);
uint32_t Grey(int level, int alpha = 255);

// A sprite of any source rectangle; nothing without a texture.
void Sprite(const TexData& tex, float sx, float sy, float sw, float sh, float x, float y, uint32_t colour = 0xFFFFFFFF,
            uint32_t mode = 0, const Transform2D* tr = nullptr, float z = 0.0f);
// Cell `cell` moved down by `row` cell heights (a strip of rows) and right by dx texels.
void Cell(const TexData& tex, int cell, float x, float y, uint32_t colour = 0xFFFFFFFF, uint32_t mode = 0,
          int row = 0, float dx = 0.0f, const Transform2D* tr = nullptr, float z = 0.0f);
// The cell's rectangle, or null when the table lacks it.
const TexRect* CellRect(const TexData& tex, int cell);
// A glyph-text list at half size from its left edge x, with a one-pixel dark shadow, smoothed.
void HalfSizeText(const TT_Data* head, float x, float y);
// A rectangle over the whole screen in white with that alpha; nothing at alpha 0 or below.
void WhiteScreen(int alpha, float z = 0.0f);

// Frame begin and end of a scene's draw: clear, into the screen target, and out again with Present
// done by the caller.
void BeginFrame(uint32_t clearColour);
void EndFrame();

// Opens a music member of the sound pack as a stream (loopMs 0: no loop point); null when it
// cannot be found or opened.
StreamSData* OpenMusic(const char16_t* member, uint32_t loopMs, int musicVolume);
// Asks the stream for looping play up to `tries` times with a pause between; a stream that never
// accepts is given up so that no scene waits for ever.
bool StartMusic(StreamSData* stream, int tries = 30, uint32_t pauseMs = 100);
// Waits while the stream is refilling, stops and deletes it; null is ignored.
void FreeMusic(StreamSData*& stream);

}  // namespace scene_draw
