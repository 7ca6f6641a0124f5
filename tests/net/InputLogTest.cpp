// The lockstep input log: pushes, assembly and reads by line and by seat.
#include <gtest/gtest.h>

#include "net/InputLog.h"

namespace {

InputRecord Rec(uint32_t frame, uint16_t word = 0) { return InputRecord::FromWord(frame, word); }

void Fill(InputLog& log, int line, uint32_t from, uint32_t to)
{
    for (uint32_t f = from; f <= to; ++f) ASSERT_TRUE(log.PushHistory(Rec(f, static_cast<uint16_t>(f + 16 * line)), line));
}

TEST(InputLog, PushTakesOnlyTheNextFrame)
{
    InputLog log;
    EXPECT_FALSE(log.PushHistory(Rec(2), 0));
    EXPECT_FALSE(log.PushHistory(Rec(0), 0));
    for (int line = 0; line < 4; ++line) EXPECT_TRUE(log.PushHistory(Rec(1), line));
    EXPECT_FALSE(log.PushHistory(Rec(1), 4));
    EXPECT_FALSE(log.PushHistory(Rec(1), -1));

    InputLog l2;
    Fill(l2, 0, 1, 5);
    // Ten records of a message, oldest first: only the new ones that follow without a gap.
    const bool taken[] = {false, false, false, true, true};
    for (uint32_t f = 3, i = 0; f <= 7; ++f, ++i) EXPECT_EQ(l2.PushHistory(Rec(f), 0), taken[i]) << f;
    EXPECT_EQ(l2.NewestFrame(0), 7u);
    InputRecord h[15];
    l2.GetHistory(h, 15, 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(h[i].frame, 7u - static_cast<uint32_t>(i));
    EXPECT_EQ(h[7].frame, 0u);
}

TEST(InputLog, HistoryKeepsTheNewestFifteen)
{
    InputLog log;
    Fill(log, 2, 1, 20);
    InputRecord h[15];
    log.GetHistory(h, 40, 2);  // capped at 15
    EXPECT_EQ(h[0].frame, 20u);
    EXPECT_EQ(h[14].frame, 6u);
}

TEST(InputLog, AssembleStopsAtTheSlowestLine)
{
    InputLog log;
    for (int line = 0; line < 3; ++line) Fill(log, line, 1, 8);
    Fill(log, 3, 1, 6);
    log.Assemble();
    EXPECT_EQ(log.lastAssembled(), 6u);
    Fill(log, 3, 7, 9);
    log.Assemble();
    EXPECT_EQ(log.lastAssembled(), 8u);
}

TEST(InputLog, AssembleNeverTakesAnotherFramesRecord)
{
    // Line 0 runs 16 frames ahead before the others arrive: frame 1 has left its history, so
    // nothing can be assembled from it.
    InputLog log;
    Fill(log, 0, 1, 16);
    for (int line = 1; line < 4; ++line) Fill(log, line, 1, 3);
    log.Assemble();
    EXPECT_EQ(log.lastAssembled(), 0u);
}

TEST(InputLog, ReadsNewestFirstByFrameAndBySeat)
{
    InputLog log;
    for (int line = 0; line < 4; ++line) Fill(log, line, 1, 4);
    log.Assemble();
    InputRecord out[10];
    ASSERT_TRUE(log.GetInputs(out, 10, 1, false, 0, 0));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[i].frame, 4u - static_cast<uint32_t>(i));
        EXPECT_EQ(out[i].Word(), static_cast<uint16_t>((4 - i + 16) & 0x1FF));
    }
    for (int i = 4; i < 10; ++i) EXPECT_EQ(out[i], InputRecord{});

    // Frame 7 with delay 0 while 4 frames are assembled: nothing, everything cleared.
    for (auto& r : out) r = Rec(99, 1);
    EXPECT_FALSE(log.GetInputs(out, 10, 0, false, 7, 0));
    for (auto& r : out) EXPECT_EQ(r, InputRecord{});
    // Frame 6 with delay 3 reads frame 3 and older.
    ASSERT_TRUE(log.GetInputs(out, 2, 0, false, 6, 3));
    EXPECT_EQ(out[0].frame, 3u);
    EXPECT_EQ(out[1].frame, 2u);
    EXPECT_FALSE(log.GetInputs(out, 1, 0, false, 3, 3));  // frame 0 is no frame

    // Seat order 2, 0, 3, 1: seat 0 reads line 2.
    log.SetSeatMap({2, 0, 3, 1});
    ASSERT_TRUE(log.GetInputs(out, 1, 0, true, 0, 0));
    EXPECT_EQ(out[0].Word(), static_cast<uint16_t>(4 + 32));
    EXPECT_FALSE(log.GetInputs(out, 1, 4, true, 0, 0));
    EXPECT_FALSE(log.GetInputs(out, 1, 4, false, 0, 0));
    log.SetSeatMap({7, 0, 3, 1});
    EXPECT_FALSE(log.GetInputs(out, 1, 0, true, 0, 0));
}

TEST(InputRecord, WordMappingIgnoresBitsAboveNine)
{
    InputRecord r = InputRecord::FromWord(5, 0xFFFF);
    EXPECT_EQ(r.directions, 0x0F);
    EXPECT_EQ(r.buttons, 0x1F);
    EXPECT_EQ(r.Word(), 0x1FF);
    EXPECT_EQ(InputRecord::FromWord(1, 0x0105).Word(), 0x0105);  // up, left, pause
}

}  // namespace
