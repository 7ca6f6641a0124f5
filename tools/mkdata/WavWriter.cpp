// Writes PCM sound as a RIFF/WAVE file image.
#include "WavWriter.h"

#include <cmath>

#include "platform/ByteWriter.h"

// Makes 16-bit sound in memory: Tune joins Tone's faded sine notes and silent rests, and Write
// puts a 44-byte header before such samples. None of them keeps state. Write must be given the
// channels and rate the samples were made with, or they play at the wrong speed.
std::vector<uint8_t> WavWriter::Write(const std::vector<int16_t>& samples, int channels, int rate)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    ByteWriter w;
    w.U8('R'); w.U8('I'); w.U8('F'); w.U8('F');
    // 36 is the header after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // chunk's head.
    w.U32(36 + dataBytes);
    w.U8('W'); w.U8('A'); w.U8('V'); w.U8('E');
    w.U8('f'); w.U8('m'); w.U8('t'); w.U8(' ');
    w.U32(16);
    w.U16(1);
    w.U16(static_cast<uint16_t>(channels));
    w.U32(static_cast<uint32_t>(rate));
    w.U32(static_cast<uint32_t>(rate * channels * 2));
    w.U16(static_cast<uint16_t>(channels * 2));
    w.U16(16);
    w.U8('d'); w.U8('a'); w.U8('t'); w.U8('a');
    w.U32(dataBytes);
    for (int16_t s : samples) w.I16(s);
    return std::move(w.bytes());
}

std::vector<int16_t> WavWriter::Tone(double freq, int ms, int rate, int channels, int amplitude)
{
    // Multiplied in 64 bits because 44100 * 60000 would overflow an int.
    const int n = static_cast<int>(static_cast<long long>(rate) * ms / 1000);
    const int fade = rate / 200;  // 5 ms
    std::vector<int16_t> out;
    out.reserve(static_cast<size_t>(n) * channels);
    const double kPi = 3.14159265358979323846;
    for (int i = 0; i < n; ++i) {
        double env = 1.0;
        // Starting from zero avoids a click; at 22050 Hz the ramp takes 110 samples.
        if (i < fade) env = static_cast<double>(i) / fade;
        if (n - i < fade) env = static_cast<double>(n - i) / fade;
        // A sum of integer-rounded samples keeps the output the same on every machine.
        double v = std::sin(2.0 * kPi * freq * i / rate) * amplitude * env;
        int16_t s = static_cast<int16_t>(std::lround(v));
        for (int c = 0; c < channels; ++c) out.push_back(s);
    }
    return out;
}

std::vector<int16_t> WavWriter::Tune(const std::vector<double>& notes, int noteMs, int rate, int channels,
                                     int amplitude)
{
    std::vector<int16_t> out;
    for (double f : notes) {
        // A rest lasts as many samples as a note, which keeps the beat.
        std::vector<int16_t> t = f > 0 ? Tone(f, noteMs, rate, channels, amplitude)
                                       : std::vector<int16_t>(static_cast<size_t>(rate) * noteMs / 1000 * channels, 0);
        out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}
