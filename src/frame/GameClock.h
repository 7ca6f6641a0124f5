// The millisecond clock and sleep that pace the game: a wrapping u32 count and sleeps of at least 1 ms.
#pragma once
#include <cstdint>

class GameClock {
public:
    using NowFn = uint32_t (*)();
    using SleepFn = void (*)(uint32_t ms);

    // Milliseconds since an arbitrary start, wrapping after about 49.7 days; any thread.
    static uint32_t NowMs();
    // Sleeps the calling thread for ms milliseconds (at least 1); any thread.
    static void SleepMs(uint32_t ms);

    // Tests replace the clock and the sleep; null restores the real one.
    static void SetForTest(NowFn now, SleepFn sleep);
};
