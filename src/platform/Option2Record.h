// The image of Option2.dat: one display option and reserved bytes kept as read (22 bytes).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

class ByteReader;
class ByteWriter;

struct Option2Record {
    static constexpr size_t kSize = 22;

    uint16_t altStagePicture = 0;  // 1 = the melee's second stage uses its alternate picture
    std::array<uint8_t, 20> reserved{};

    static Option2Record Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    // The flag is 1 or 0 (anything but 1 is off); the reserved bytes stay as read.
    void Sanitize();

    bool operator==(const Option2Record&) const = default;
};
