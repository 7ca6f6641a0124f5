// A frame's drawing on the game thread: 1000 textured sprites in mixed blend modes and 200 glyphs
// drawn into the screen target, then the copy to the back buffer. The time shown is the game
// thread's per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/D3DDeviceData.h"
#include "platform/DeviceTexture.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/TT_Data.h"
#include "platform/TextTexture.h"

static void BM_SpriteAndTextFrame(benchmark::State& state)
{
    if (!OffscreenDevice::Open(true)) {
        state.SkipWithError("no drawing device");
        return;
    }
    RenderClass* r = RenderClass::GetInstance();
    ScreenTarget* target = ScreenTarget::GetInstance();
    target->Create(852, 480);
    std::vector<uint32_t> sheet(256 * 256);
    for (size_t i = 0; i < sheet.size(); ++i) sheet[i] = (i % 7 == 0) ? 0 : 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    DeviceTexture* tex = DeviceTexture::Create(256, 256, sheet.data());
    TextTexture text;
    text.SetFont(36, u"MS ゴシック");
    std::u16string line;
    for (int i = 0; i < 200; ++i) line.push_back(static_cast<char16_t>(i % 2 ? u'A' + i % 26 : 0x3042 + i % 80));
    TT_Data* glyphs = text.MakeText(line, TextTexture::kGrey17, nullptr);
    if (!tex || !glyphs) {
        state.SkipWithError("no textures");
        return;
    }
    const uint32_t modes[] = {1, 1, 1, 2, 1, 6, 1, 3};
    Transform2D turn;
    turn.Init();
    turn.angle = 0.3f;
    turn.pivotFlags = 3;
    const uint64_t drawsBefore = r->deviceDraws(), clearsBefore = r->deviceClears();
    for (auto _ : state) {
        r->ResetRenderTarget();
        D3DDeviceData::GetInstance()->Clear(3, 0xFF000000, 1.0f);
        target->Begin();
        D3DDeviceData::GetInstance()->Clear(3, 0xFF203040, 1.0f);
        for (int i = 0; i < state.range(0); ++i) {
            r->SetBlendMode(modes[(i / 25) % 8]);
            SpriteDesc d{static_cast<float>((i % 8) * 32), static_cast<float>((i / 8 % 8) * 32), 32, 32, 0xFFFFFFFF, 256, 256};
            r->DrawSprite(&d, tex, static_cast<float>(i * 37 % 820), static_cast<float>(i * 53 % 450),
                          static_cast<float>(i % 1000), i % 5 == 0 ? &turn : nullptr, i % 3 == 0 ? 8 : 0);
        }
        r->SetBlendMode(1);
        int n = 0;
        for (const TT_Data* g = glyphs; g && n < state.range(1); g = g->next, ++n) {
            SpriteDesc d{0, 0, g->width, g->height, 0xFFFFFFFF, g->texture->width(), g->texture->height()};
            r->DrawSprite(&d, g->texture, static_cast<float>(n % 40 * 20), static_cast<float>(n / 40 * 40), 900, nullptr, 0);
        }
        r->SetBlendMode(0);
        target->End();
        D3DDeviceData::GetInstance()->EndScene();
        // Wait for the device, so that the time is the whole frame's.
        benchmark::DoNotOptimize(r->ReadPixels(0, 0, 1, 1));
    }
    // The device's draw calls (and whole copies) and clears a frame.
    state.counters["draws"] = benchmark::Counter(static_cast<double>(r->deviceDraws() - drawsBefore),
                                                 benchmark::Counter::kAvgIterations);
    state.counters["clears"] = benchmark::Counter(static_cast<double>(r->deviceClears() - clearsBefore),
                                                  benchmark::Counter::kAvgIterations);
    delete glyphs;
    delete tex;
}
// The whole frame, then its parts alone.
BENCHMARK(BM_SpriteAndTextFrame)->Args({1000, 200})->Args({1000, 0})->Args({0, 200})->Args({0, 0})->Unit(benchmark::kMillisecond);
