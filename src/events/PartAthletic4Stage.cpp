// The melee's own stage pictures for variants 1 and 2: the fading pictures of variant 1, and the
// slanted columns and drifting wrapped overlays of variant 2.
#include <algorithm>

#include "events/PartAthletic4.h"
#include "platform/RenderClass.h"
#include "platform/SpriteDesc.h"
#include "platform/TexData.h"

namespace {

// Loads, animates and draws the extra stage pictures of variants 1 and 2; other variants have none
// and draw nothing. LoadStage fills stageTex in a fixed order, and DrawStage picks entries by that
// order. UpdateStage moves the shared counters once per simulation step, and DrawStage turns them
// into alpha, brightness and texture offsets. The reduced setting loads a single picture, so
// loading and drawing must agree on it.
constexpr const char16_t* kPack = u"data\\sgra.npf";
constexpr uint32_t kMagenta = 0xFFFF00FF;

// A false result stops no caller; the draw code tests each texture before it uses it.
bool LoadInto(TexData& tex, const char16_t* name, uint32_t key, uint32_t width = 0, uint32_t height = 0)
{
    if (!RenderClass::GetInstance()->TexPackOpen(kPack, name, &tex.texture, key, width, height)) return false;
    return tex.GetSize();
}

void OneCell(TexData& tex, float w, float h)
{
    tex.InitRect(1);
    tex.SetRect(0, 0, w, h, 0);
}

// The order is relied on by DrawStage: cell 0 is the middle piece, cell 1 the left side and cell 2
// the right side.
void ObjectCells(TexData& tex)
{
    tex.InitRect(3);
    tex.SetRect(203, 0, 446, 384, 0);
    tex.SetRect(35, 80, 169, 217, 1);
    tex.SetRect(648, 80, 169, 217, 2);
}

// The clamp lets a counter run past both ends: -30 gives alpha 0 and 290 gives 255, which holds
// the picture fully hidden or fully shown for a while.
uint32_t Alpha(int a) { return (static_cast<uint32_t>(std::clamp(a, 0, 255)) << 24) | 0xFFFFFF; }

}  // namespace

// Needs reducedPictures to be set already. The old array is dropped first, and stageTexCount must
// always match the new one because DrawPicture checks its index against it.
void PartAthletic4::LoadStage(uint16_t variant)
{
    stageTex.reset();
    stageTexCount = 0;
    if (variant == 1) {
        if (reducedPictures) {
            stageTexCount = 1;
            stageTex = std::make_unique<TexData[]>(1);
            LoadInto(stageTex[0], u"KakutouStageObj01-0.bmp", 0);
            OneCell(stageTex[0], 852, 384);
            return;
        }
        // Entries 0 to 2 are the back pictures, one for each phase, 3 is the fixed one and 4 to 6
        // go with 0 to 2. DrawStage finds them as stagePhase, 3 and 4 + stagePhase.
        static constexpr const char16_t* kNames[7] = {
            u"KakutouStage01-1.bmp",    u"KakutouStage01-2.bmp",    u"KakutouStage01-3.bmp",   u"KakutouStageObj01-0.bmp",
            u"KakutouStageObj01-1.bmp", u"KakutouStageObj01-2.bmp", u"KakutouStageObj01-3.bmp"};
        stageTexCount = 7;
        stageTex = std::make_unique<TexData[]>(7);
        for (int i = 0; i < 7; ++i) {
            LoadInto(stageTex[i], kNames[i], 0);
            OneCell(stageTex[i], 852, 384);
        }
    } else if (variant == 2) {
        stageTexCount = reducedPictures ? 1 : 4;
        stageTex = std::make_unique<TexData[]>(static_cast<size_t>(stageTexCount));
        LoadInto(stageTex[0], u"KakutouStageObj02-0.bmp", kMagenta);
        ObjectCells(stageTex[0]);
        if (reducedPictures) return;
        LoadInto(stageTex[1], u"KakutouStageObj02-1.bmp", kMagenta);
        OneCell(stageTex[1], 852, 384);
        // Drawn with wrapped addressing: the textures must be exactly their cell's size.
        LoadInto(stageTex[2], u"KakutouStageObj02-2.bmp", kMagenta, 426, 240);
        OneCell(stageTex[2], 426, 240);
        LoadInto(stageTex[3], u"KakutouStageObj02-3.bmp", kMagenta, 426, 240);
        OneCell(stageTex[3], 426, 240);
    }
}

void PartAthletic4::UpdateStage()
{
    if (stageVariant == 1) {
        if (stageDir == 0) {
            ++stageFade;
            if (stageFade > 290) {
                stageFade = 290;
                stageDir = 1;
            }
        } else if (stageDir == 1) {
            --stageFade;
            // The phase changes only once the counter has passed below -30, when the alpha has
            // long been 0, so the swap of pictures is not seen. Phases run 0, 1, 2 and then 0
            // again.
            if (stageFade < -30) {
                ++stagePhase;
                stageDir = 0;
                stageFade = -30;
                if (stagePhase > 2) stagePhase = 0;
            }
        }
    } else if (stageVariant == 2) {
        // Swings between 0 and 256, which DrawStage turns into a brightness from 128 to 255.
        if (stageDir == 0) {
            ++stageFade;
            if (stageFade >= 257) {
                stageFade = 256;
                stageDir = 1;
            }
        } else if (stageDir == 1) {
            --stageFade;
            if (stageFade < 0) {
                stageFade = 0;
                stageDir = 0;
            }
        }
        ++stagePhase;
        // At 1704 the shift of overlay i is 426 * i, a whole number of texture widths, so going
        // back to 0 shows no jump. The limit of 960 does the same for the height: 240 * i.
        if (stagePhase > 1704) stagePhase = 0;
        ++stageScroll;
        if (stageScroll > 960) stageScroll = 0;
    }
}

void PartAthletic4::DrawPicture(int entry, int cell, float x, float y, float depth, uint32_t colour) const
{
    // Covers a stage without pictures, an index past the loaded ones and a picture without a
    // texture; each draws nothing.
    if (!stageTex || entry < 0 || entry >= stageTexCount) return;
    const TexData& tex = stageTex[static_cast<size_t>(entry)];
    if (!tex.texture) return;
    SpriteDesc d = SpriteDesc::FromCell(tex, static_cast<uint32_t>(cell), colour);
    RenderClass::GetInstance()->DrawSprite(&d, tex.texture, x, y, depth, nullptr, 0);
}

void PartAthletic4::DrawStage(int layer)
{
    if (!stageTex) return;
    RenderClass* r = RenderClass::GetInstance();
    if (stageVariant == 1) {
        if (layer != 0) return;
        if (reducedPictures) {
            DrawPicture(0, 0, 0, 24, 128, 0xFFFFFFFF);
            return;
        }
        const uint32_t a = Alpha(stageFade);
        // Drawn in this order so that the fixed picture covers the fading back one and the second
        // fading picture, at the same depth of 128, lies over both.
        DrawPicture(stagePhase, 0, 0, 24, 0, a);
        DrawPicture(3, 0, 0, 24, 128, 0xFFFFFFFF);
        DrawPicture(4 + stagePhase, 0, 0, 24, 128, a);
        return;
    }
    if (stageVariant != 2) return;
    if (layer == 0) {
        if (reducedPictures) return;
        // A fade of 100 gives 178. At 256 the sum is 256, which would spill into the next colour
        // byte, so it is held at 255.
        const uint32_t c = static_cast<uint32_t>(std::min(128 + stageFade / 2, 255));
        r->SetBlendMode(2);
        r->SetTexFilter(0, RenderClass::kFilterLinear);
        DrawPicture(1, 0, 0, 24, 0, 0xFF000000u | (c << 16) | (c << 8) | c);
        r->SetTexFilter(0, RenderClass::kFilterPoint);
        r->SetBlendMode(1);
    } else if (layer == 1) {
        DrawPicture(0, 0, 203, 24, 297, 0xFFFFFFFF);
        const TexData& tex = stageTex[0];
        if (!tex.texture || tex.rectCount < 3) return;
        // The two side objects as one-texel columns, each at its own depth: they slant into the
        // picture, so a body at depth z is hidden only by the columns nearer than it.
        for (int side = 1; side <= 2; ++side) {
            const TexRect& c = tex.rect[side];
            const int n = static_cast<int>(c.w);
            for (int i = 0; i < n; ++i) {
                SpriteDesc d = SpriteDesc::FromCell(tex, static_cast<uint32_t>(side));
                d.x = c.x + static_cast<float>(i);
                d.w = 1;
                const float x = (side == 1 ? 35.0f : 648.0f) + static_cast<float>(i);
                // The two sides mirror each other: over 169 columns the left runs from 128 up to
                // 296 and the right from 296 down to 128, so both meet the middle piece, drawn at
                // 297, with their deepest values.
                const float depth = side == 1 ? 128.0f + static_cast<float>(i) : 296.0f - static_cast<float>(i);
                r->DrawSprite(&d, tex.texture, x, 104, depth, nullptr, 0);
            }
        }
    } else if (layer == 2) {
        if (reducedPictures) return;
        r->SetTexAddress(0, RenderClass::kAddressWrap);
        r->SetTexFilter(0, RenderClass::kFilterLinear);
        for (int entry = 2; entry <= 3; ++entry) {
            const TexData& tex = stageTex[static_cast<size_t>(entry)];
            if (!tex.texture) continue;
            for (int i = 1; i <= 4; ++i) {
                SpriteDesc d = SpriteDesc::FromCell(tex, 0, 0x40FFFFFF);
                // Four copies of each overlay move at a quarter, half, three quarters and the full
                // speed, set 50 texels apart. At phase 100, copy 2 is shifted by 50 + 50 = 100 and
                // copy 4 by 100 + 150 = 250. The right half moves the opposite way.
                const int shift = stagePhase * i / 4 + (i - 1) * 50;
                d.x += static_cast<float>(entry == 2 ? shift : -shift);
                d.y += static_cast<float>(stageScroll * i / 4);
                // Reads 480 rows from a texture of 240, so the picture repeats once downwards;
                // this works only with wrapped addressing.
                d.h *= 2.0f;
                r->DrawSprite(&d, tex.texture, entry == 2 ? 0.0f : 426.0f, 24, 0, nullptr, 0);
            }
        }
        // The renderer is shared, so the filter and addressing are put back for the sprites drawn
        // after this layer.
        r->SetTexFilter(0, RenderClass::kFilterPoint);
        r->SetTexAddress(0, RenderClass::kAddressClamp);
    }
}
