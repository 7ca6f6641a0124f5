// The full-screen size: the desktop's, captured once at start-up.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/Singleton.h"

class DisplayModeData : public Singleton<DisplayModeData> {
public:
    // Full-screen size = the desktop size of the display the window is on, known = 1. Main thread,
    // after the video system is up. False (nothing known) when the desktop cannot be asked.
    bool SetFullScreenSize();
    // The same with a size the caller already has.
    void SetFullScreenSize(int32_t width, int32_t height);

    bool known() const { return fullScreenKnown.load() != 0; }

    std::atomic<uint8_t> fullScreenKnown{0};
    std::atomic<int32_t> fullScreenWidth{0};
    std::atomic<int32_t> fullScreenHeight{0};

private:
    friend class Singleton<DisplayModeData>;
    DisplayModeData() = default;
};
