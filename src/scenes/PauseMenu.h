// The small modal menu of the events and the select scenes: continue or quit, quit confirmed.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "scenes/MenuInput.h"

class TexData;

class PauseMenu {
public:
    static constexpr uint16_t kLocked = 0xFFFF;  // lock value that switches the menu off
    static constexpr int kCellCount = 10;

    PauseMenu();
    ~PauseMenu();
    PauseMenu(const PauseMenu&) = delete;
    PauseMenu& operator=(const PauseMenu&) = delete;

    // Loads "pausemenu.bmp" with its ten cells; false when it could not (the menu then works
    // and draws only its dimming).
    bool InitTexture();
    // Once per scene frame, after the input devices were polled: reads the four seats' pads and
    // runs Step. True when the player confirmed quit.
    bool Update();
    // The menu's logic for this frame's pad words of seats 0..3; plays its sound effects.
    bool Step(const uint16_t bits[4]);
    // Dims the screen (all of it for the select scenes, above the panels for the events) and
    // draws the open menu.
    void Draw(bool fullScreen) const;

    // The sound-effect slots the last Step played, in order.
    const menu::SoundRequests& sounds() const { return sounds_; }

    uint16_t lock = 0;          // kLocked: Update reads nothing and never reports quit
    uint16_t cursor = 0;        // 0 continue, 1 quit
    uint8_t confirmCursor = 0;  // 0 the left choice (stay), 1 the right choice (quit)
    uint8_t confirming = 0;     // the confirmation page is shown
    uint8_t open = 0;           // the menu is shown: scenes stop their own input and play
    uint16_t ownerSeat = 0;     // the seat that opened the menu; only its pad drives it
    std::array<uint16_t, 4> prevBits{};

private:
    void Play(int slot);
    void DrawCell(int cell, float x, float y, float sourceShift = 0.0f) const;

    std::unique_ptr<TexData> picture_;
    menu::SoundRequests sounds_;
};
