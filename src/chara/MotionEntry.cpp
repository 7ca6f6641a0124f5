// Frame lookup of a motion by its timer.
#include "chara/MotionEntry.h"

#include "chara/CharaStatus.h"

// Turns a motion timer into a frame by taking durations off it in order until it falls below zero,
// then copies that frame for a status. With durations 4, 6, 5 and loop frame 1, timer 12 leaves 8,
// 2, -3 and gives frame 2; timer 16 passes the end and gives frame 1.
int FindMotionFrameIndex(const MotionEntry& entry, uint16_t motionTimer)
{
    const int count = entry.FrameCount();
    if (count <= 0) return -1;
    // A loop frame outside the motion counts as 0, which keeps every index below within the
    // frames.
    const int loop = (entry.loopFrame >= 0 && entry.loopFrame < count) ? entry.loopFrame : 0;

    int t = static_cast<int>(static_cast<int16_t>(motionTimer)) - entry.frames[0].duration;
    if (t < 0) return 0;

    // A cycle of zero-length frames would never use the timer up: stop after one pass.
    int cycleLength = 0;
    for (int k = loop; k < count; ++k) cycleLength += entry.frames[k].duration;

    int i = 0;
    bool wrapped = false;
    while (t >= 0) {
        ++i;
        if (i >= count) {
            if (wrapped && cycleLength == 0) return loop;
            wrapped = true;
            i = loop;
        }
        t -= entry.frames[i].duration;
    }
    return i;
}

bool GetMotionFrame(MotionFrame& out, const CharaStatus& status, const MotionTable* table)
{
    // Cleared before the tests, so a failing return never leaves the caller's previous frame in
    // place.
    out = MotionFrame{};
    if (table == nullptr || status.motion < 0 || status.motion >= kMotionCount) return false;
    const MotionEntry& entry = (*table)[status.motion];
    int i = FindMotionFrameIndex(entry, status.motionTimer);
    if (i < 0) return false;
    out = entry.frames[i];
    return true;
}
