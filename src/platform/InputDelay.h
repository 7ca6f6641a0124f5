// The range of the network input delay, shared by the menu, NetMode.dat and the lobby's start.
#pragma once
#include <cstdint>

// Frames between a pad's input and the frame that uses it. Every place that sets or receives a
// delay holds it to 1..8: an input message carries ten records, and the lockstep lets a line run
// the delay plus two frames ahead, so above 8 a gap left by a burst of loss can fall outside every
// message and the game never assembles again.
struct InputDelay {
    static constexpr uint32_t kMin = 1;
    static constexpr uint32_t kMax = 8;
    static constexpr uint32_t kDefault = 5;

    static constexpr bool IsValid(uint32_t frames) { return frames >= kMin && frames <= kMax; }
    // A stored or typed value brought into range.
    static constexpr uint32_t Clamp(uint32_t frames)
    {
        return frames < kMin ? kMin : frames > kMax ? kMax : frames;
    }
    // One step up (+1) or down (-1) with wrap-around, as the menu edits it.
    static constexpr uint32_t Step(uint32_t frames, int direction)
    {
        const uint32_t d = Clamp(frames);
        if (direction > 0) return d == kMax ? kMin : d + 1;
        if (direction < 0) return d == kMin ? kMax : d - 1;
        return d;
    }
};
