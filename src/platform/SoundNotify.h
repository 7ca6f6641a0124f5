// A small set of auto-reset events that the mixer signals and a refill thread waits on.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

class SoundNotify {
public:
    static constexpr int kMaxEvents = 8;

    // Signals event i (0..7); a signalled event stays set until a wait takes it.
    void Signal(int i)
    {
        if (i < 0 || i >= kMaxEvents) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pending_ |= 1u << i;
        }
        cv_.notify_all();
    }
    // Waits without time-out for any event; takes and returns the lowest one that is set.
    int WaitAny()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return pending_ != 0; });
        return TakeLocked();
    }
    // The lowest event that is set, taken, or -1 when none is.
    int Poll()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return pending_ ? TakeLocked() : -1;
    }
    // Clears every event.
    void Reset()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = 0;
    }

private:
    int TakeLocked()
    {
        int i = 0;
        while (!(pending_ & (1u << i))) ++i;
        pending_ &= ~(1u << i);
        return i;
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    uint32_t pending_ = 0;
};
