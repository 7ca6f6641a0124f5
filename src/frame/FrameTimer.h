// Paces the scenes at 60 frames per second and tells them when to skip a draw to catch up.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/Singleton.h"

class FrameTimer : public Singleton<FrameTimer> {
public:
    using Clock = std::function<uint32_t()>;
    using Sleeper = std::function<void(uint32_t ms)>;

    // The game's own millisecond clock and sleep.
    FrameTimer();
    // A clock and a sleep of the caller's (tests drive a fake clock).
    FrameTimer(Clock clock, Sleeper sleep);

    // Starts a new schedule now: the next Wait is due at once.
    void Init();
    // True when a frame is due (and counts it); otherwise sleeps toward the next one and says false.
    bool Wait();
    // After a Wait that said true: whether this frame is drawn (false skips the draw to catch up).
    bool IsDraw();
    // Runs that want the simulation alone (the tournament driver without drawing): every IsDraw
    // says false, so the scenes skip their draws as they do when catching up. Init keeps it.
    void SetNeverDraw(bool on) { neverDraw_ = on; }
    bool neverDraw() const { return neverDraw_; }

    // A networked scene polls its socket between frames: no sleep of Wait lasts longer than this
    // many milliseconds (0, the default, sleeps up to the next frame in one go). Init keeps it.
    void SetPollSlice(uint32_t ms) { pollSlice_ = ms; }
    uint32_t pollSlice() const { return pollSlice_; }
    // After a Wait that said true: milliseconds left until the next frame is due (0 when it is).
    float MsToNextFrame() const;
    // The timer's own sleep (the fake one in tests).
    void Sleep(uint32_t ms) { sleep_(ms); }

    uint32_t frames() const { return frames_; }
    uint32_t baseTime() const { return baseTime_; }

    static constexpr float kPeriod = 16.666666f;

private:
    Clock clock_;
    Sleeper sleep_;
    float period_ = kPeriod;   // milliseconds per frame
    int32_t maxSkip_ = 1;      // the most draws skipped in a row
    int32_t skipped_ = 0;      // draws skipped since the last draw
    uint32_t baseTime_ = 0;    // clock value at which the schedule starts
    uint32_t frames_ = 0;      // frames counted since the base time
    bool neverDraw_ = false;
    uint32_t pollSlice_ = 0;
};
