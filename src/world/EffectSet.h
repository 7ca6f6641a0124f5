// A picture with its cells and animations, drawn by the effects: the shared sets and the character sheets.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/TexData.h"

// One animation frame: a cell of the set's picture shown for a number of frames (10000 = held).
struct EffectFrame {
    uint16_t cell = 0;
    uint16_t duration = 0;
};

// One animation; without frames it is never drawn.
struct EffectAnim {
    std::vector<EffectFrame> frames;
    int16_t FrameCount() const { return static_cast<int16_t>(frames.size()); }
};

class EffectSet {
public:
    EffectSet() = default;
    EffectSet(const EffectSet&) = delete;
    EffectSet& operator=(const EffectSet&) = delete;

    // Frees the picture, its cells and the animations.
    void Release();

    // The frame of the animation shown at the clock: frame k while the clock lies in
    // [d0 + ... + d(k-1), d0 + ... + dk - 1], repeating after the total; the clock read as a signed
    // 16-bit count after the first frame's duration is taken off (so 0xFFFF shows frame 0). An
    // animation whose durations add up to 0 shows its first frame.
    static int ChooseFrame(const EffectAnim& anim, uint16_t clock);

    // The cell an animation shows at the clock, or null when the set lacks the animation, the
    // animation has no frames, or the cell is missing or was never set.
    const TexRect* CellAt(int anim, uint16_t clock) const;
    // Cell i of the picture, or null when missing or never set (zero size).
    const TexRect* Cell(int i) const;

    std::unique_ptr<TexData> tex;
    std::vector<EffectAnim> anims;
};
