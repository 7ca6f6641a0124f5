// The image of Option.dat: display, volumes and the title's hidden-sequence record (284 bytes).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

class ByteReader;
class ByteWriter;

struct OptionRecord {
    static constexpr size_t kSize = 284;
    static constexpr size_t kVersionTextSize = 256;

    float formatVersion = 1.1f;
    std::array<char, kVersionTextSize> versionText{};  // NUL-terminated, the rest 0
    uint16_t fullScreen = 0;       // 1 = start in full screen
    uint16_t musicVolume = 5;      // 0..10
    uint16_t effectsVolume = 5;    // 0..10
    uint16_t padding0 = 0;
    uint32_t voiceCount = 0;       // hidden sequences completed over all visits, at most 999999999
    uint16_t voiceQuarters = 0;    // steps of an unfinished sequence carried over, 0..3
    uint16_t padding1 = 0;
    uint32_t voiceBest = 0;        // most sequences completed in one visit
    uint16_t voiceBestQuarters = 0;
    uint16_t reserved = 0;

    static OptionRecord Defaults();
    static OptionRecord Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    // Values out of range are brought into it; the version text is terminated.
    void Sanitize();

    bool operator==(const OptionRecord&) const = default;
};
