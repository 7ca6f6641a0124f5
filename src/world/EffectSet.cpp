// Effect sets: frame choice over an animation's durations, and checked cell lookup.
#include "world/EffectSet.h"

// Turns an animation index and a clock into a picture cell: CellAt checks the index, ChooseFrame
// picks the frame, Cell checks the cell, and a miss on the way gives null.
void EffectSet::Release()
{
    tex.reset();
    anims.clear();
}

int EffectSet::ChooseFrame(const EffectAnim& anim, uint16_t clock)
{
    int count = anim.FrameCount();
    if (count <= 0) return -1;
    uint32_t total = 0;
    for (const EffectFrame& f : anim.frames) total += f.duration;
    // With all durations 0 the loop below could never bring t under zero.
    if (total == 0) return 0;
    // Durations 4, 4 at clock 9: t is 5, then 1 at frame 1, then -3 back at frame 0.
    int t = static_cast<int16_t>(static_cast<uint16_t>(clock - anim.frames[0].duration));
    int i = 0;
    while (t >= 0) {
        ++i;
        if (i == count) i = 0;
        t -= anim.frames[static_cast<size_t>(i)].duration;
    }
    return i;
}

const TexRect* EffectSet::Cell(int i) const
{
    if (!tex || !tex->rect || i < 0 || static_cast<uint32_t>(i) >= tex->rectCount) return nullptr;
    const TexRect& r = tex->rect[i];
    if (r.w == 0.0f || r.h == 0.0f) return nullptr;
    return &r;
}

const TexRect* EffectSet::CellAt(int anim, uint16_t clock) const
{
    if (anim < 0 || static_cast<size_t>(anim) >= anims.size()) return nullptr;
    const EffectAnim& a = anims[static_cast<size_t>(anim)];
    int frame = ChooseFrame(a, clock);
    if (frame < 0) return nullptr;
    return Cell(a.frames[static_cast<size_t>(frame)].cell);
}
