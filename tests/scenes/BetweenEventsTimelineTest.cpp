// The between-events screen's timeline: the koto cue, the end by itself, the skip window, and the
// cover and labels at their frames.
#include <gtest/gtest.h>

#include "scenes/BetweenEventsTimeline.h"

namespace {
// Runs passes with a button 1 press in one of them; the pass that returned member select.
struct Passes {
    BetweenEventsTimeline t;
    int kotoPass = 0, kotoCount = 0, fadePass = 0;
    int Until(int pressPass)
    {
        for (int pass = 1; pass < 1000; ++pass) {
            t.Input(pass == pressPass ? 16 : 0);
            int next = 0;
            if (t.Step(&next)) {
                kotoPass = pass;
                ++kotoCount;
            }
            if (t.fadeOut() != 0 && fadePass == 0) fadePass = pass;
            if (next == 5) return pass;
        }
        return -1;
    }
};
}  // namespace

TEST(BetweenEventsTimeline, WithoutInputItEndsInPass372AndTheKotoPlaysOnceInPass66)
{
    Passes r;
    EXPECT_EQ(r.Until(0), 372);
    EXPECT_EQ(r.kotoPass, 66);
    EXPECT_EQ(r.kotoCount, 1);
    EXPECT_EQ(r.fadePass, 361);
}

TEST(BetweenEventsTimeline, ButtonOneSkipsOnlyOnceTheCoverHasBegunToOpen)
{
    struct Case {
        int press, end;
    };
    for (Case c : {Case{66, 372}, Case{67, 78}, Case{200, 211}, Case{360, 371}, Case{361, 372}}) {
        Passes r;
        EXPECT_EQ(r.Until(c.press), c.end) << c.press;
        EXPECT_EQ(r.kotoCount, 1) << c.press;
    }
    // A held button is one press.
    BetweenEventsTimeline t;
    int next = 0;
    for (int pass = 1; pass <= 70; ++pass) {
        t.Input(16);
        t.Step(&next);
    }
    EXPECT_EQ(t.fadeOut(), 0);
}

TEST(BetweenEventsTimeline, TheCoverOpensAndTheLabelsFlyInOnTheirFrames)
{
    EXPECT_EQ(BetweenEventsTimeline::Opening(60), 0);
    EXPECT_EQ(BetweenEventsTimeline::Opening(61), 2);
    EXPECT_EQ(BetweenEventsTimeline::Opening(90), 60);
    EXPECT_EQ(BetweenEventsTimeline::Opening(300), 60);
    EXPECT_FLOAT_EQ(BetweenEventsTimeline::PictureY(61), 60.5f);
    EXPECT_FLOAT_EQ(BetweenEventsTimeline::PictureY(284), 172.0f);
    EXPECT_FLOAT_EQ(BetweenEventsTimeline::PictureY(340), 172.0f);
    EXPECT_NEAR(BetweenEventsTimeline::HeadingX(90), 150.0f, 0.01f);
    EXPECT_NEAR(BetweenEventsTimeline::HeadingX(100), 145.0f, 0.01f);
    EXPECT_NEAR(BetweenEventsTimeline::LabelShift(90), 225.0f, 0.01f);
    EXPECT_NEAR(BetweenEventsTimeline::LabelShift(61), -453.6f, 0.01f);
    EXPECT_EQ(BetweenEventsTimeline::FadeInAlpha(63), 3);
    EXPECT_LE(BetweenEventsTimeline::FadeInAlpha(64), 0);
}
