// One player's controller assignment: the 14-byte record of Key.dat and of the settings record.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

class ByteReader;
class ByteWriter;

struct KeyConfigRecord {
    static constexpr size_t kSize = 14;
    static constexpr int kCodeCount = 9;  // up, down, left, right, buttons 1-5
    static constexpr uint8_t kUnbound = 0xFF;
    // Joystick codes besides the button indices 0..31.
    static constexpr uint8_t kAxisYMin = 100;
    static constexpr uint8_t kAxisYMax = 101;
    static constexpr uint8_t kAxisXMin = 102;
    static constexpr uint8_t kAxisXMax = 103;

    uint8_t device = 0;    // 0 keyboard, any other value a joystick
    uint8_t reserved = 0;
    int16_t joystick = 0;  // index among the joysticks found at start-up
    std::array<uint8_t, kCodeCount> codes{};
    uint8_t reserved2 = 0;

    bool IsJoystick() const { return device != 0; }

    // Player i's default: joystick i when one was found for it, else the arrow keys and Z X C V B.
    static KeyConfigRecord Default(int player, int joystickCount);

    // Field by field, little-endian; a short image reads as not ok() on the reader.
    static KeyConfigRecord Read(ByteReader& in);
    void Write(ByteWriter& out) const;

    bool operator==(const KeyConfigRecord&) const = default;
};
