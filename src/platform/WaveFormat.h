// The PCM format of a sound: the 16 format bytes of a WAV file's "fmt " chunk (plus an extra size).
#pragma once
#include <cstdint>

struct WaveFormat {
    static constexpr uint16_t kPcm = 1;

    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;

    // What the mixer can play: PCM, 1 or 2 channels of 8 or 16 bits, a consistent block size and byte
    // rate, and a sample rate from 1000 to 192000 Hz.
    bool IsPlayable() const
    {
        if (formatTag != kPcm) return false;
        if (channels != 1 && channels != 2) return false;
        if (bitsPerSample != 8 && bitsPerSample != 16) return false;
        if (samplesPerSec < 1000 || samplesPerSec > 192000) return false;
        if (blockAlign != channels * bitsPerSample / 8) return false;
        return avgBytesPerSec == samplesPerSec * blockAlign;
    }
    bool operator==(const WaveFormat&) const = default;
};
