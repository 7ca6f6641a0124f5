// One sprite draw: the source cell in texels, the vertex colour and the texture's size.
#pragma once
#include <cstdint>

#include "platform/TexData.h"

struct SpriteDesc {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // source rectangle in texels (also the size drawn)
    uint32_t colour = 0xFFFFFFFF;                   // ARGB; modulates the texels
    uint32_t texWidth = 0, texHeight = 0;           // divisors of the texture coordinates

    // The desc of cell `index` of a texture; an index outside the table gives an empty desc.
    static SpriteDesc FromCell(const TexData& tex, uint32_t index, uint32_t colour = 0xFFFFFFFF)
    {
        SpriteDesc d;
        d.colour = colour;
        d.texWidth = tex.width;
        d.texHeight = tex.height;
        if (index < tex.rectCount && tex.rect) {
            d.x = tex.rect[index].x;
            d.y = tex.rect[index].y;
            d.w = tex.rect[index].w;
            d.h = tex.rect[index].h;
        }
        return d;
    }
};
