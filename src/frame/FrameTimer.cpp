// The frame schedule: frame k is due k periods after the base time, re-anchored about once a second.
#include "frame/FrameTimer.h"

#include <utility>

#include "frame/GameClock.h"

FrameTimer::FrameTimer() : FrameTimer([] { return GameClock::NowMs(); }, [](uint32_t ms) { GameClock::SleepMs(ms); })
{
}

FrameTimer::FrameTimer(Clock clock, Sleeper sleep) : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

void FrameTimer::Init()
{
    baseTime_ = clock_();
    period_ = kPeriod;
    frames_ = 0;
    maxSkip_ = 1;
    skipped_ = 0;
}

bool FrameTimer::Wait()
{
    uint32_t now = clock_();
    uint32_t elapsed = now - baseTime_;  // unsigned: the counter's wrap changes nothing
    float due = static_cast<float>(frames_) * period_;
    float elapsedF = static_cast<float>(elapsed);
    if (due <= elapsedF) {
        if (elapsed >= 1000) {
            // A second or more since the schedule began: start a new one, no burst of catch-up frames.
            baseTime_ = now;
            frames_ = 0;
        }
        ++frames_;
        return true;
    }
    int32_t rest = static_cast<int32_t>(due - elapsedF - 1.0f);  // truncates toward zero
    if (pollSlice_ != 0 && rest > static_cast<int32_t>(pollSlice_)) rest = static_cast<int32_t>(pollSlice_);
    sleep_(static_cast<uint32_t>(rest < 1 ? 1 : rest));
    return false;
}

float FrameTimer::MsToNextFrame() const
{
    const float due = static_cast<float>(frames_) * period_;
    const float elapsed = static_cast<float>(clock_() - baseTime_);
    return due > elapsed ? due - elapsed : 0.0f;
}

bool FrameTimer::IsDraw()
{
    if (neverDraw_) return false;
    uint32_t elapsed = clock_() - baseTime_;
    float limit = static_cast<float>(frames_ + 1) * period_;  // due time of the frame after the next
    if (limit >= static_cast<float>(elapsed)) {
        skipped_ = 0;
        return true;
    }
    if (skipped_ >= maxSkip_) {
        skipped_ = 0;
        return true;
    }
    ++skipped_;
    return false;
}
