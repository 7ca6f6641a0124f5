// Writes PCM sound as a RIFF/WAVE file image, and makes the placeholder tones.
#pragma once
#include <cstdint>
#include <vector>

class WavWriter {
public:
    // 16-bit PCM; samples interleaved by channel.
    static std::vector<uint8_t> Write(const std::vector<int16_t>& samples, int channels, int rate);
    // A tone of freq Hz for ms milliseconds with a short fade in and out; amplitude 0..32767.
    static std::vector<int16_t> Tone(double freq, int ms, int rate, int channels, int amplitude = 8000);
    // Notes one after another (Hz, 0 for a rest), each ms long: a short tune for music placeholders.
    static std::vector<int16_t> Tune(const std::vector<double>& notes, int noteMs, int rate, int channels,
                                     int amplitude = 6000);
};
