// The state of the keyboard and joysticks as one poll saw it: what the pad bits are read from.
#pragma once
#include <array>
#include <cstdint>

// One joystick's state in the layout the game has always read (80 bytes): six axes, two
// sliders, four point-of-view hats and 32 button bytes (0x80 = down).
struct JoyState {
    static constexpr int32_t kAxisMin = -32768;
    static constexpr int32_t kAxisMax = 32768;
    static constexpr uint32_t kPovCentred = 0xFFFFFFFFu;

    int32_t lX = 0, lY = 0, lZ = 0;
    int32_t lRx = 0, lRy = 0, lRz = 0;
    int32_t rglSlider[2] = {0, 0};
    uint32_t rgdwPOV[4] = {kPovCentred, kPovCentred, kPovCentred, kPovCentred};
    uint8_t rgbButtons[32] = {};

    // The device reports -32768..32767; the game's range ends at +32768, where a direction counts.
    static int32_t AxisFromDevice(int16_t v) { return v == 32767 ? kAxisMax : v; }
};
static_assert(sizeof(JoyState) == 80);

struct InputSnapshot {
    static constexpr int kMaxJoysticks = 8;
    std::array<uint8_t, 256> keys{};  // by DirectInput key code, non-zero = down
    std::array<JoyState, kMaxJoysticks> joys{};
    int joyCount = 0;
};
