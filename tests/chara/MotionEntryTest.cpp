// Frame lookup by motion timer: first pass, looping, signed timer, bad tables.
#include <gtest/gtest.h>

#include <vector>

#include "chara/CharaStatus.h"
#include "chara/MotionEntry.h"

namespace {

MotionEntry MakeMotion(std::vector<uint16_t> durations, int16_t loop)
{
    MotionEntry e;
    e.loopFrame = loop;
    for (size_t i = 0; i < durations.size(); ++i) {
        MotionFrame f;
        f.duration = durations[i];
        f.cell = static_cast<int16_t>(10 + i);
        e.frames.push_back(f);
    }
    return e;
}

}  // namespace

TEST(MotionFrameLookup, FramesByTimer)
{
    struct Case {
        std::vector<uint16_t> durations;
        int16_t loop;
        uint16_t timer;
        int frame;
    } cases[] = {
        {{1, 1}, 0, 0, 0},
        {{1, 1}, 0, 1, 1},
        // Count 3, loop 1, durations 2: 0..1 frame 0, 2..3 frame 1, 4..5 frame 2, then 1, 2.
        {{2, 2, 2}, 1, 0, 0}, {{2, 2, 2}, 1, 1, 0}, {{2, 2, 2}, 1, 2, 1}, {{2, 2, 2}, 1, 3, 1},
        {{2, 2, 2}, 1, 4, 2}, {{2, 2, 2}, 1, 5, 2}, {{2, 2, 2}, 1, 6, 1}, {{2, 2, 2}, 1, 7, 1},
        {{2, 2, 2}, 1, 8, 2}, {{2, 2, 2}, 1, 9, 2}, {{2, 2, 2}, 1, 10, 1},
        // The timer reads as signed 16 bits.
        {{2, 2, 2}, 1, 32767, 1}, {{2, 2, 2}, 1, 32768, 0}, {{2, 2, 2}, 1, 65535, 0},
        // A held pose.
        {{4, 1000}, 1, 30000, 1},
        // One frame loops on itself.
        {{3}, 0, 29999, 0},
        // Zero-length cycles end after one pass instead of spinning.
        {{5, 0, 0}, 1, 9, 1},
        {{0}, 0, 100, 0},
        // A loop frame past the end is read as 0.
        {{1, 1}, 9, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        EXPECT_EQ(FindMotionFrameIndex(MakeMotion(c.durations, c.loop), c.timer), c.frame);
    }
}

TEST(MotionFrameLookup, CopiesTheFrameOfTheStatusMotion)
{
    MotionTable table;
    table[7] = MakeMotion({2, 2, 2}, 1);
    table[7].frames[2].boxLeft = -12;
    table[7].frames[2].spriteOffsetY = 3.5f;

    CharaStatus s;
    s.motion = 7;
    s.motionTimer = 5;
    MotionFrame f;
    ASSERT_TRUE(GetMotionFrame(f, s, &table));
    EXPECT_EQ(f.cell, 12);
    EXPECT_EQ(f.boxLeft, -12);
    EXPECT_EQ(f.spriteOffsetY, 3.5f);

    // Empty motions, motions out of range and a missing table give a zero frame.
    for (int16_t motion : {int16_t(0), int16_t(54), int16_t(55), int16_t(-1), int16_t(300)}) {
        s.motion = motion;
        f.cell = 99;
        EXPECT_FALSE(GetMotionFrame(f, s, &table));
        EXPECT_EQ(f.cell, 0);
    }
    s.motion = 7;
    EXPECT_FALSE(GetMotionFrame(f, s, nullptr));
}
