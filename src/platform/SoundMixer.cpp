// The software mixer: sums the playing buffers in float and clips to 16 bits.
#include "platform/SoundMixer.h"

#include <algorithm>
#include <cmath>

// Buffers enter a raw pointer list here, and Render sums them in a float accumulator; one mutex
// guards both.
std::unique_ptr<SoundBuffer> SoundMixer::CreateBuffer(const WaveFormat& format, uint32_t bytes)
{
    if (!format.IsPlayable() || bytes < format.blockAlign) return nullptr;
    std::unique_ptr<SoundBuffer> b(new SoundBuffer(*this, format, bytes));
    std::lock_guard<std::mutex> lock(mutex_);
    buffers_.push_back(b.get());
    return b;
}

void SoundMixer::Render(int16_t* out, int frames)
{
    if (frames <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t n = static_cast<size_t>(frames) * kChannels;
    if (acc_.size() < n) acc_.resize(n);
    std::fill(acc_.begin(), acc_.begin() + static_cast<long>(n), 0.0f);
    for (SoundBuffer* b : buffers_) b->MixLocked(acc_.data(), frames);
    // The sum is clipped only here, so loud buffers can cancel out first. Half a step away from
    // zero offsets the truncating cast: 2.6 becomes 3.1 and stores 3, -2.6 stores -3.
    for (size_t i = 0; i < n; ++i) {
        float v = acc_[i];
        v = v >= 0.0f ? v + 0.5f : v - 0.5f;
        if (v > 32767.0f) v = 32767.0f;
        if (v < -32768.0f) v = -32768.0f;
        out[i] = static_cast<int16_t>(v);
    }
}

float SoundMixer::GainOf(int32_t attenuation)
{
    if (attenuation <= -10000) return 0.0f;
    if (attenuation >= 0) return 1.0f;
    // An attenuation of -2000 gives 10^-1, a gain of 0.1.
    return std::pow(10.0f, static_cast<float>(attenuation) / 2000.0f);
}
