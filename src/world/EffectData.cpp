// The effect base: delay and ageing, the shared update steps, and the draw of one effect.
#include "world/EffectData.h"

#include "platform/RenderClass.h"
#include "platform/SoundManager.h"
#include "platform/SpriteDesc.h"
#include "world/EffectSet.h"

// Holds the shared steps that effect kinds call from their own Update, and the draw that reads the
// state they leave: age drives the fades and the sound, animClock picks the cell. This base
// version lets a delay of 2 pass two calls and starts ageing on the third.
bool EffectData::Update()
{
    int16_t d = delay;
    delay = static_cast<int16_t>(d - 1);
    if (d > 0) return true;
    ++age;
    ++animClock;
    return true;
}

std::array<float, 2>* EffectData::SetDrawSize(float w, float h)
{
    // Points into the effect itself, so the result lives only as long as the effect.
    drawSize = &drawSizeStore_;
    (*drawSize)[0] = w;
    (*drawSize)[1] = h;
    return drawSize;
}

void EffectData::AlphaFade()
{
    if (!(static_cast<int16_t>(age) > fadeStart)) return;
    uint32_t span = static_cast<uint32_t>(life - fadeStart);
    if (span == 0) return;
    // Whole-number division drops the remainder: a depth of 255 over 100 frames steps by 2,
    // leaving alpha at 57 on frame 99; a span longer than fadeDepth never fades.
    uint32_t step = fadeDepth / span;
    uint16_t v = static_cast<uint16_t>(step * static_cast<uint32_t>(static_cast<int16_t>(age) - fadeStart));
    uint32_t alpha = static_cast<uint8_t>(255 - v);
    color = (alpha << 24) | (color & 0x00FFFFFFu);
}

void EffectData::ColourFade()
{
    if (!(static_cast<int16_t>(age) > fadeStart)) return;
    int span = life - fadeStart;
    if (span == 0) return;
    int v = 255 / span * (static_cast<int16_t>(age) - fadeStart);
    uint32_t c = static_cast<uint8_t>(255 - v);
    color = 0xFF000000u | (c * 0x010101u);
}

void EffectData::Sound() const
{
    // age is unsigned, so the default seFrame of -1 never matches.
    if (static_cast<int>(age) == seFrame) SoundManager::GetInstance()->PlaySE(seSlot, 0);
}

void EffectData::Draw(const EffectSet* table, int tableCount, float cameraX, float cameraY, float depth) const
{
    if (setTable) {
        table = setTable;
        tableCount = setTableCount;
    }
    if (!table || setIndex < 0 || setIndex >= tableCount) return;
    const EffectSet& set = table[setIndex];
    const TexRect* cell = set.CellAt(animIndex, animClock);
    if (!cell || !set.tex || !set.tex->texture) return;
    SpriteDesc d;
    d.x = cell->x;
    d.y = cell->y;
    d.w = drawSize ? (*drawSize)[0] : cell->w;
    d.h = drawSize ? (*drawSize)[1] : cell->h;
    d.colour = color;
    d.texWidth = set.tex->width;
    d.texHeight = set.tex->height;
    RenderClass* r = RenderClass::GetInstance();
    r->SetBlendMode(blend);
    r->SetTexFilter(0, RenderClass::kFilterLinear);
    uint32_t mode = drawFlags | (mirror ? RenderClass::kMirrorX : 0u);
    // Depth pos[2] adds to the screen's y as well as pos[1].
    r->DrawSprite(&d, set.tex->texture, pos[0] - cameraX + 8.0f, pos[1] + pos[2] - cameraY + 24.0f, depth, xform,
                  mode);
    // Blend and filter are renderer state, so they are set back for later sprites.
    r->SetBlendMode(1);
    r->SetTexFilter(0, RenderClass::kFilterPoint);
}
