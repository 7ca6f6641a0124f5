// A motion (frames and the frame it loops back to), a body's table of 55, and the frame lookup.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "chara/MotionFrame.h"

struct CharaStatus;

struct MotionEntry {
    int16_t loopFrame = 0;            // frame to continue with after the last one
    std::vector<MotionFrame> frames;  // the frame count is frames.size()

    int16_t FrameCount() const { return static_cast<int16_t>(frames.size()); }
    void Clear()
    {
        loopFrame = 0;
        frames.clear();
    }
};

constexpr int kMotionCount = 55;      // 0..43 common, 44..53 the character's own, 54 empty
constexpr int kCommonMotionCount = 44;
using MotionTable = std::array<MotionEntry, kMotionCount>;

// Index of the frame shown at a motion timer: frames play once in order, then cycle from the
// loop frame to the end. The timer reads as signed 16 bits, so 32768 and above give frame 0.
// A motion out of range or without frames gives -1.
int FindMotionFrameIndex(const MotionEntry& entry, uint16_t motionTimer);

// Copies the current frame of the status's motion at its timer. A missing table, a motion
// out of range or an empty motion give an all-zero frame and false.
bool GetMotionFrame(MotionFrame& out, const CharaStatus& status, const MotionTable* table);
