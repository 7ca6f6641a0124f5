// The software mixer behind the sound device: its buffers, mixed into 44.1 kHz 16-bit stereo.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/SoundBuffer.h"
#include "platform/WaveFormat.h"

class SoundMixer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    SoundMixer() = default;
    ~SoundMixer() = default;  // every buffer must be gone first
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // A silent, stopped buffer of that many bytes; null when the format cannot be played or the size
    // holds less than one frame.
    std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, uint32_t bytes);
    // Mixes every playing buffer into frames interleaved stereo frames, advancing them.
    void Render(int16_t* out, int frames);
    // Linear gain of an attenuation in hundredths of a decibel: 10^(a/2000), 0 at -10000 or below.
    static float GainOf(int32_t attenuation);

private:
    friend class SoundBuffer;
    std::mutex mutex_;
    std::vector<SoundBuffer*> buffers_;
    std::vector<float> acc_;
};
