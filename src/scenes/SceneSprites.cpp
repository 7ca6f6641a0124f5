// Drawing and music helpers shared by the menu and results scenes.
#include "scenes/SceneSprites.h"

#include <algorithm>
#include <vector>

#include "frame/GameClock.h"
#include "platform/PackFile.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/SpriteDesc.h"
#include "platform/StreamSData.h"
#include "platform/TT_Data.h"
#include "platform/DeviceTexture.h"
#include "platform/TexData.h"
#include "platform/Transform2D.h"

namespace scene_draw {

// Turns pack pictures into cell sprites on the screen and runs music streams from opening to
// release. A picture is loaded, given its cell table, and then drawn through Cell, which looks up
// the rectangle and passes it to Sprite. Drawing belongs between BeginFrame and EndFrame, which
// set the blend mode and the screen target for it. A stream from OpenMusic belongs to the caller,
// who starts it with StartMusic and gives it back to FreeMusic.
bool LoadPicture(TexData& tex, const char16_t* pack, const char16_t* name, uint32_t key)
{
    if (!RenderClass::GetInstance()->TexPackOpen(pack, name, &tex.texture, key, 0, 0)) return false;
    return tex.GetSize();
}

void SetCells(TexData& tex, std::initializer_list<Rect> cells)
{
    tex.InitRect(static_cast<uint32_t>(cells.size()));
    uint32_t i = 0;
    for (const Rect& c : cells) tex.SetRect(c.x, c.y, c.w, c.h, i++);
}

// Clamping before the shift keeps a fade that overshoots solid: 300 becomes 255, while an
// unclamped 256 would shift out to alpha 0.
uint32_t White(int alpha) { return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0xFFFFFF; }

uint32_t Grey(int level, int alpha)
{
    uint32_t g = static_cast<uint32_t>(std::clamp(level, 0, 255));
    return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | (g << 16) | (g << 8) | g;
}

void Sprite(const TexData& tex, float sx, float sy, float sw, float sh, float x, float y, uint32_t colour,
            uint32_t mode, const Transform2D* tr, float z)
{
    // A picture that failed to load has no texture, so its sprites are skipped and the rest of the
    // scene still draws.
    if (!tex.texture || sw <= 0.0f || sh <= 0.0f) return;
    SpriteDesc d;
    d.x = sx;
    d.y = sy;
    d.w = sw;
    d.h = sh;
    d.colour = colour;
    d.texWidth = tex.width;
    d.texHeight = tex.height;
    RenderClass::GetInstance()->DrawSprite(&d, tex.texture, x, y, z, tr, mode);
}

// The pointer leads into the picture's own table, so it must not be kept once the table is laid
// again.
const TexRect* CellRect(const TexData& tex, int cell)
{
    if (cell < 0 || !tex.rect || static_cast<uint32_t>(cell) >= tex.rectCount) return nullptr;
    return &tex.rect[cell];
}

// Only the cell index is checked; row and dx must stay inside the picture. A cell at y 220 with
// height 22 and row 1 reads from y 242.
void Cell(const TexData& tex, int cell, float x, float y, uint32_t colour, uint32_t mode, int row, float dx,
          const Transform2D* tr, float z)
{
    const TexRect* c = CellRect(tex, cell);
    if (!c) return;
    Sprite(tex, c->x + dx, c->y + c->h * static_cast<float>(row), c->w, c->h, x, y, colour, mode, tr, z);
}

// Each shadow is drawn before its glyph so that the glyph covers it. Nodes without a drawable
// texture still advance the pen by half their width. The filter is left at point sampling,
// whatever it was before.
void HalfSizeText(const TT_Data* head, float x, float y)
{
    if (!head) return;
    RenderClass* r = RenderClass::GetInstance();
    r->SetTexFilter(0, RenderClass::kFilterLinear);
    Transform2D tr;
    tr.scaleX = 0.5f;
    tr.scaleY = 0.5f;
    float cx = x;
    for (const TT_Data* n = head; n; n = n->next) {
        if (n->kind == 0 && n->texture) {
            SpriteDesc d;
            d.w = static_cast<float>(n->texture->width());
            d.h = static_cast<float>(n->texture->height());
            d.texWidth = n->texture->width();
            d.texHeight = n->texture->height();
            d.colour = 0x80000000;
            r->DrawSprite(&d, n->texture, cx + 1, y + 1, 0, &tr, 0);
            d.colour = 0xFFFFFFFF;
            r->DrawSprite(&d, n->texture, cx, y, 0, &tr, 0);
        }
        cx += n->width * 0.5f;
    }
    r->SetTexFilter(0, RenderClass::kFilterPoint);
}

void WhiteScreen(int alpha, float z)
{
    if (alpha <= 0) return;
    RenderClass::GetInstance()->DrawRect(0, 0, kScreenW, kScreenH, White(alpha), z);
}

// The clear must follow ScreenTarget's Begin so that it falls on the screen target and not on the
// one just reset.
void BeginFrame(uint32_t clearColour)
{
    RenderClass* r = RenderClass::GetInstance();
    r->ResetRenderTarget();
    ScreenTarget::GetInstance()->Begin();
    r->Clear(3, clearColour, 1.0f);
    r->SetBlendMode(1);
}

void EndFrame()
{
    RenderClass::GetInstance()->SetBlendMode(0);
    ScreenTarget::GetInstance()->End();
}

StreamSData* OpenMusic(const char16_t* member, uint32_t loopMs, int musicVolume)
{
    uint32_t offset = 0;
    uint32_t size = PackFindMember(kSoundPack, member, offset);
    // A size of 0 means the member was not found.
    if (size == 0) return nullptr;
    auto* s = new StreamSData;
    if (!s->Open(kSoundPack, 1, size, offset)) {
        delete s;
        return nullptr;
    }
    if (loopMs != 0) s->SetLoopPoint(loopMs);
    s->SetVolume((musicVolume - 10) * 300);
    return s;
}

// With the defaults a refusing stream blocks the caller for 30 * 100 ms, three seconds, since the
// pause also follows the last try.
bool StartMusic(StreamSData* stream, int tries, uint32_t pauseMs)
{
    if (!stream) return false;
    for (int i = 0; i < tries; ++i) {
        if (stream->Play(1, 0)) return true;
        GameClock::SleepMs(pauseMs);
    }
    return false;
}

// The stream must not be deleted while a refill is using it, hence the wait. The caller's pointer
// is cleared, so a second call does nothing.
void FreeMusic(StreamSData*& stream)
{
    if (!stream) return;
    while (stream->filling.load()) GameClock::SleepMs(20);
    stream->Stop();
    delete stream;
    stream = nullptr;
}

}  // namespace scene_draw
