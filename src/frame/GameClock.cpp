// The millisecond clock over the steady clock, and sleeps over the standard thread library.
#include "frame/GameClock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<GameClock::NowFn> g_now{nullptr};
std::atomic<GameClock::SleepFn> g_sleep{nullptr};
}  // namespace

uint32_t GameClock::NowMs()
{
    // The pointer is loaded once into f, so a change from another thread cannot turn it null
    // between the test and the call.
    if (NowFn f = g_now.load()) return f();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Keeps the low 32 bits, so the count wraps; unsigned differences such as FrameTimer's stay
    // right across the wrap.
    return static_cast<uint32_t>(static_cast<uint64_t>(ms.count()));
}

void GameClock::SleepMs(uint32_t ms)
{
    if (SleepFn f = g_sleep.load()) {
        f(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms < 1 ? 1 : ms));
}

void GameClock::SetForTest(NowFn now, SleepFn sleep)
{
    g_now.store(now);
    g_sleep.store(sleep);
}
