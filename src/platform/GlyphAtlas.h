// Shared pages for small textures (glyphs): many small pictures in one device texture, so that a
// line of text draws as one run instead of one draw per character. Slots are reused once freed.
#pragma once
#include <cstdint>

class GlyphAtlas {
public:
    static constexpr uint32_t kPageSize = 1024;
    static constexpr uint32_t kSlotSize = 48;  // one texel of transparent border on every side
    static constexpr uint32_t kMaxSide = kSlotSize - 2;

    struct Slot {
        int32_t id = -1;       // -1: none
        unsigned page = 0;     // the page's device texture
        uint32_t x = 0, y = 0;  // the picture's top-left texel in the page
        void* context = nullptr;  // the device it belongs to
    };

    // A slot for a picture of up to kMaxSide x kMaxSide texels (drawing thread); id -1 when the
    // picture is larger or no page can be made.
    static Slot Allocate(uint32_t width, uint32_t height);
    // Makes the device's first page now if it has none (drawing thread), so that the first text
    // of a scene does not pay for it; false off the drawing thread or when no page can be made.
    static bool MakeFirstPage();
    // Gives the slot back (any thread).
    static void Free(const Slot& slot);
    // Slots in use, over every page (tests).
    static uint32_t SlotsInUse();
    // Pages made for the current device (tests).
    static uint32_t Pages();
};
