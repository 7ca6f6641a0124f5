// Drawing and loading pieces the select screens share.
#include "scenes/SelectDraw.h"

#include <vector>

#include "platform/PackFile.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/SpriteDesc.h"
#include "platform/TexData.h"
#include "platform/Transform2D.h"

namespace select_draw {

// A true result needs both the open and GetSize to succeed. The old contents are released first,
// so one TexData can be loaded again with another picture.
bool LoadPicture(TexData& tex, const char16_t* pack, const char16_t* name, uint32_t key,
                 std::initializer_list<select_art::Cell> cells)
{
    tex.Release();
    bool ok = false;
    if (RenderClass::GetInstance()->TexPackOpen(pack, name, &tex.texture, key, 0, 0))
        ok = tex.GetSize();
    // The rectangle table is sized before any cell is set. A cell's number is its position in the
    // list, so reordering the list changes what DrawCell picks.
    tex.InitRect(static_cast<uint32_t>(cells.size()));
    uint32_t i = 0;
    for (const select_art::Cell& c : cells)
        tex.SetRect(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                    static_cast<float>(c.h), i++);
    return ok;
}

void LoadSelectParts(TexData& parts, TexData& chip)
{
    namespace art = select_art;
    LoadPicture(parts, kImagePack, u"csparts.bmp", 0,
                {art::kParts[0], art::kParts[1], art::kParts[2], art::kParts[3], art::kParts[4], art::kParts[5],
                 art::kParts[6], art::kParts[7]});
    LoadPicture(chip, kImagePack, u"charachip.bmp", kKeyMagenta,
                {art::kChip[0], art::kChip[1], art::kChip[2], art::kChip[3], art::kChip[4], art::kChip[5],
                 art::kChip[6]});
}

void LoadSelectGuides(TexData& modeInfo, TexData& keyGuide)
{
    namespace art = select_art;
    LoadPicture(modeInfo, kImagePack, u"modeInfoParts.bmp", 0, {art::kMode[0], art::kMode[1]});
    LoadPicture(keyGuide, kImagePack, u"keyGuideChar.bmp", 0,
                {art::kGuide[0], art::kGuide[1], art::kGuide[2], art::kGuide[3], art::kGuide[4], art::kGuide[5]});
}

void DrawSource(const TexData& tex, float sx, float sy, float sw, float sh, float x, float y, uint32_t colour,
                uint32_t mode, const Transform2D* tr)
{
    // A negative width or height counts as empty too.
    if (!tex.texture || sw <= 0.0f || sh <= 0.0f) return;
    SpriteDesc d;
    d.x = sx;
    d.y = sy;
    d.w = sw;
    d.h = sh;
    d.colour = colour;
    d.texWidth = tex.width;
    d.texHeight = tex.height;
    RenderClass::GetInstance()->DrawSprite(&d, tex.texture, x, y, 0.0f, tr, mode);
}

void DrawCell(const TexData& tex, int cell, float x, float y, uint32_t colour, uint32_t mode, float dx, float dy,
              const Transform2D* tr)
{
    // The sign is tested before the cast to unsigned, then the number is checked against the cells
    // laid by LoadPicture.
    if (cell < 0 || static_cast<uint32_t>(cell) >= tex.rectCount || !tex.rect) return;
    const TexRect& c = tex.rect[cell];
    DrawSource(tex, c.x + dx, c.y + dy, c.w, c.h, x, y, colour, mode, tr);
}

void DrawCellRow(const TexData& tex, int cell, int row, float x, float y, uint32_t colour, uint32_t mode)
{
    // DrawCell makes this same check, but the cell's height is read here before that call. Row 3
    // of a cell 17 high moves the source down by 51.
    if (cell < 0 || static_cast<uint32_t>(cell) >= tex.rectCount || !tex.rect) return;
    DrawCell(tex, cell, x, y, colour, mode, 0.0f, static_cast<float>(row) * tex.rect[cell].h);
}

void DrawScreenWash(int alpha, uint32_t rgb)
{
    if (alpha <= 0) return;
    // WithAlpha caps the alpha at 255, so a caller's fade may run past it and stay opaque.
    RenderClass::GetInstance()->DrawRect(0, 0, 852, 480, WithAlpha(alpha, rgb), 1000.0f);
}

void BeginFrame(uint32_t clearColour)
{
    RenderClass* r = RenderClass::GetInstance();
    // Both surfaces are cleared: the first clear comes before Begin switches to the screen target,
    // the second after it.
    r->ResetRenderTarget();
    r->Clear(3, clearColour, 1.0f);
    ScreenTarget::GetInstance()->Begin();
    r->Clear(3, clearColour, 1.0f);
    r->SetBlendMode(1);
}

void EndFrame()
{
    // Undoes the blend mode 1 set by BeginFrame, so the two calls belong in pairs around the
    // drawing.
    RenderClass::GetInstance()->SetBlendMode(0);
    ScreenTarget::GetInstance()->End();
}

}  // namespace select_draw
