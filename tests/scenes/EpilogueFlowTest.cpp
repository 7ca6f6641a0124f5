// The epilogue's reading: presses, paragraphs, picture cross-fades and the way back to the title.
#include <gtest/gtest.h>

#include <vector>

#include "platform/PadBits.h"
#include "scenes/EpilogueFlow.h"

namespace {
// Frames with the pads given; the first non-zero next scene, or 0.
int Frames(EpilogueFlow& f, int frames, uint16_t pads = 0)
{
    for (int i = 0; i < frames; ++i) {
        int next = f.Step(pads).next;
        if (next) return next;
    }
    return 0;
}
// One press: down for a frame, up for a frame.
void Press(EpilogueFlow& f)
{
    f.Step(pad::kButton1);
    f.Step(0);
}
}  // namespace

TEST(EpilogueFlow, ThereAre75LinesIn30Paragraphs)
{
    int sum = 0;
    for (int n : EpilogueFlow::kLinesPer) sum += n;
    EXPECT_EQ(sum, EpilogueFlow::kLines);
}

TEST(EpilogueFlow, PressesBefore240AreIgnoredAndTheFirstLineComesByItself)
{
    EpilogueFlow f;
    int musicAt = -1;
    for (int i = 0; i < 240; ++i) {
        if (f.Step(i % 2 ? pad::kButton1 : 0).playMusic) musicAt = i;
        if (i < 239) {
            EXPECT_EQ(f.LinesShown(), 0) << i;
        }
    }
    EXPECT_EQ(musicAt, 120);
    EXPECT_EQ(f.paragraph(), 0);
    EXPECT_EQ(f.LinesShown(), 1);
    EXPECT_EQ(f.linesShownBefore(), 0);
    EXPECT_EQ(f.OpeningWhite(), 15);  // t 240: 495 - 480
}

TEST(EpilogueFlow, APressThatEndsAParagraphShowsTheNextOnesFirstLine)
{
    EpilogueFlow f;
    Frames(f, 240);
    Press(f);  // paragraph 0 has one line: on to paragraph 1
    EXPECT_EQ(f.paragraph(), 1);
    EXPECT_EQ(f.firstLine(), 1);
    EXPECT_EQ(f.LinesShown(), 1);
    Press(f);
    EXPECT_EQ(f.paragraph(), 2);
    Press(f);  // paragraph 2 has four lines
    EXPECT_EQ(f.paragraph(), 2);
    EXPECT_EQ(f.LinesShown(), 2);
    EXPECT_EQ(f.NewestLineAlpha(), 17);  // counted in the frame it appeared and the next
}

TEST(EpilogueFlow, HoldingButton4RunsALineAFrameButWaitsForEveryCrossFade)
{
    EpilogueFlow f;
    Frames(f, 240);
    int frames = 0;
    int pictureChanges = 0;
    int lastPicture = 0;
    std::vector<int> turnedAt;
    while (f.paragraph() < EpilogueFlow::kParagraphs && frames < 2000) {
        f.Step(pad::kButton4);
        ++frames;
        if (f.picture() != lastPicture) {
            ++pictureChanges;
            lastPicture = f.picture();
            turnedAt.push_back(f.paragraph());
        }
    }
    EXPECT_EQ(pictureChanges, 6);
    EXPECT_EQ(turnedAt, (std::vector<int>{6, 14, 20, 22, 23, 24})) << "entering these paragraphs turns the picture";
    EXPECT_EQ(f.picture(), 6);
    // 75 lines a frame each, plus a wait of 61 frames after each of the six changes.
    EXPECT_EQ(frames, 75 + 6 * 61);
}

TEST(EpilogueFlow, FromTheLastPressTheTitleComes241Plus181FramesLater)
{
    EpilogueFlow f;
    Frames(f, 240);
    while (f.paragraph() < EpilogueFlow::kParagraphs) f.Step(pad::kButton4);
    // That frame was the last press; no more input.
    int frames = 0;
    int next = 0;
    while (next == 0 && frames < 1000) {
        next = f.Step(0).next;
        ++frames;
    }
    EXPECT_EQ(next, 2);
    EXPECT_EQ(frames, 241 + 181);
}

TEST(EpilogueFlow, TheEndFadesAndTheCaption)
{
    EpilogueFlow f;
    Frames(f, 240);
    while (f.paragraph() < EpilogueFlow::kParagraphs) f.Step(pad::kButton4);
    Frames(f, 89);  // end counter 90
    EXPECT_EQ(f.EndWhite(), 255);
    EXPECT_LT(f.CaptionAlpha(), 0);
    Frames(f, 91);  // 181
    EXPECT_EQ(f.CaptionAlpha(), 4);
    Frames(f, 60);  // 241: the next frame starts the exit fade
    EXPECT_EQ(f.exitFade(), -1);
    Frames(f, 1);
    EXPECT_EQ(f.exitFade(), 1);
    EXPECT_EQ(EpilogueFlow::MusicVolume(10, 50), -3000);
    EXPECT_EQ(EpilogueFlow::MusicVolume(8, 0), -600);
}
