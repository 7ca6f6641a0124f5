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
    for (int line = 0; line < 4; ++line) Fill(log, line, 1, 5);
    log.Assemble();  // five frames assembled: a line may run to frame 20
    Fill(log, 2, 6, 20);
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
    // Line 0 tries to run 16 frames ahead before the others arrive: it stops at 15, so frame 1
    // never leaves its history, and every assembled record is the record of its own frame.
    InputLog log;
    Fill(log, 0, 1, 15);
    EXPECT_FALSE(log.PushHistory(Rec(16), 0));
    for (int line = 1; line < 4; ++line) Fill(log, line, 1, 3);
    log.Assemble();
    EXPECT_EQ(log.lastAssembled(), 3u);
    InputRecord out[3];
    ASSERT_TRUE(log.GetInputs(out, 3, 0, false, 0, 0));
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(out[i], Rec(3 - i, static_cast<uint16_t>(3 - i)));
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

TEST(InputLog, ALineRunsAtMostItsHistoryPastTheAssembledFrame)
{
    // Thirty frames pushed into one line (forged or a peer gone wild) while the others are at
    // frame 0: the line stops at 15, so frame 1 is still in its history and the game goes on
    // once the other lines arrive.
    InputLog log;
    int taken = 0;
    for (uint32_t f = 1; f <= 30; ++f) taken += log.PushHistory(Rec(f, 5), 1) ? 1 : 0;
    EXPECT_EQ(taken, 15);
    EXPECT_EQ(log.NewestFrame(1), 15u);
    for (int line : {0, 2, 3}) Fill(log, line, 1, 4);
    log.Assemble();
    EXPECT_EQ(log.lastAssembled(), 4u);
    // Four frames assembled: the line may now run to frame 19 and no further.
    for (uint32_t f = 16; f <= 30; ++f) log.PushHistory(Rec(f, 5), 1);
    EXPECT_EQ(log.NewestFrame(1), 19u);
}

TEST(InputLog, ABlockIsPushedOldestFirstUpToALimit)
{
    InputLog log;
    Fill(log, 2, 1, 3);
    // Ten records newest first, frames 12 down to 3: 4..12 follow the line, but the host takes
    // nothing past its own input frame + delay + 2 (here 9).
    InputRecord block[10];
    for (int i = 0; i < 10; ++i) block[i] = Rec(12 - static_cast<uint32_t>(i), 1);
    EXPECT_EQ(log.PushBlock(block, 10, 2, 9), 6);
    EXPECT_EQ(log.NewestFrame(2), 9u);
    EXPECT_EQ(log.PushBlock(block, 10, 2), 3);  // no limit: the rest
    EXPECT_EQ(log.NewestFrame(2), 12u);
    // Records of frame 0 (a short history) are never taken; a bad line takes nothing.
    InputRecord shortBlock[10] = {Rec(14), Rec(13)};
    EXPECT_EQ(log.PushBlock(shortBlock, 10, 2), 2);
    EXPECT_EQ(log.PushBlock(block, 10, 4), 0);
}

TEST(InputLog, NeutralFillCarriesALeftMembersLineToAFrame)
{
    // The member of line 1 left at frame 3 while the others went on to frame 10: one neutral
    // record of the input frame cannot follow its line, the fill up to that frame can.
    InputLog log;
    for (int line : {0, 2, 3}) Fill(log, line, 1, 10);
    Fill(log, 1, 1, 3);
    EXPECT_FALSE(log.PushHistory(Rec(10), 1));
    EXPECT_EQ(log.FillNeutral(1, 10), 7);
    EXPECT_EQ(log.FillNeutral(1, 10), 0);  // already there
    log.Assemble();
    EXPECT_EQ(log.lastAssembled(), 10u);
    InputRecord out[10];
    ASSERT_TRUE(log.GetInputs(out, 10, 1, false, 0, 0));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out[i], Rec(10 - static_cast<uint32_t>(i))) << i;
    EXPECT_EQ(out[7].Word(), static_cast<uint16_t>(3 + 16));
    // The fill keeps the history's limit too.
    EXPECT_EQ(log.FillNeutral(0, 40), 15);
    EXPECT_EQ(log.NewestFrame(0), 25u);
    EXPECT_EQ(log.FillNeutral(5, 40), 0);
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
