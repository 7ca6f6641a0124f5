// Cost of one device block of the mixer with many effects and a stream playing at other rates.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/SoundMixer.h"

namespace {

WaveFormat Format(uint16_t channels, uint32_t rate)
{
    WaveFormat f;
    f.formatTag = WaveFormat::kPcm;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = 16;
    // Bytes per frame, 2 for each 16-bit sample; set before avgBytesPerSec, which multiplies it by
    // the rate: stereo at 44100 gives 4 and 176400.
    f.blockAlign = static_cast<uint16_t>(channels * 2);
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
}

void MixBlock(benchmark::State& state)
{
    SoundMixer mixer;
    // Owns the voices for the whole timed loop; declared after the mixer, so they are destroyed
    // before it.
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
    const int voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        // Even voices are stereo and odd ones mono, so a run with one voice has only the 44100
        // format. The 88200 bytes last half a second in stereo, two seconds in mono.
        auto b = mixer.CreateBuffer(i % 2 ? Format(1, 22050) : Format(2, 44100), 88200);
        std::vector<uint8_t> noise(88200);
        for (size_t k = 0; k < noise.size(); ++k) noise[k] = static_cast<uint8_t>(k * 31 + i);
        b->Write(0, noise.data(), static_cast<uint32_t>(noise.size()));
        b->SetVolume(-600);
        b->Play(true);
        buffers.push_back(std::move(b));
    }
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}

}  // namespace

BENCHMARK(MixBlock)->Arg(1)->Arg(8)->Arg(24);
