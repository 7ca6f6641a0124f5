// Loading a picture: a character sheet (8-bit, 1024 square, colour key) and a stage picture (24-bit,
// 852 x 480) decoded into ARGB words, as every scene's load does for each of its pictures.
#include <benchmark/benchmark.h>

#include <vector>

#include "BmpWriter.h"
#include "Canvas.h"
#include "platform/BmpDecoder.h"
#include "platform/DeviceTexture.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"

namespace {

std::vector<uint8_t> Picture(int width, int height, int bits)
{
    Canvas c(width, height, bits, bits == 8 ? 3u : 0xFF203040u);
    for (int y = 0; y < height; y += 37)
        for (int x = 0; x < width; x += 41) c.FillRect(x, y, 20, 18, bits == 8 ? static_cast<uint32_t>((x + y) & 0xFF) : 0xFFFF00FFu);
    return BmpWriter::Write(c);
}

}  // namespace

static void BM_DecodePicture(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(0));
    const std::vector<uint8_t> bytes = bits == 8 ? Picture(1024, 1024, 8) : Picture(852, 480, 24);
    DecodedImage image;
    for (auto _ : state) {
        BmpDecoder::Error e = BmpDecoder::Decode(bytes, 0xFFFF00FFu, 0, 0, image);
        if (e != BmpDecoder::Error::None) return state.SkipWithError("the picture does not decode");
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.pixels.size()) * 4);
}
BENCHMARK(BM_DecodePicture)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);

// The same pictures made into textures as a load pass makes them (TexMemOpen: decode on the pool,
// upload), each freed before the next is made; with spares held (a load) the freed storage is
// taken again. The time shown is the game thread's per picture.
static void BM_TexMemOpen(benchmark::State& state)
{
    if (!OffscreenDevice::Open(true)) return state.SkipWithError("no drawing device");
    const int bits = static_cast<int>(state.range(0));
    const bool hold = state.range(1) != 0;
    std::vector<uint8_t> bytes = bits == 8 ? Picture(1024, 1024, 8) : Picture(852, 480, 24);
    RenderClass* r = RenderClass::GetInstance();
    DeviceTexture::HoldSpares(hold);
    for (auto _ : state) {
        DeviceTexture* t = nullptr;
        if (!r->TexMemOpen(bytes.data(), static_cast<uint32_t>(bytes.size()), &t, 0xFFFF00FFu, nullptr, 0, 0))
            return state.SkipWithError("the picture does not load");
        delete t;
    }
    DeviceTexture::HoldSpares(false);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (bits == 8 ? 1024 * 1024 : 1024 * 512) * 4);
}
BENCHMARK(BM_TexMemOpen)->Args({8, 0})->Args({8, 1})->Args({24, 0})->Args({24, 1})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
