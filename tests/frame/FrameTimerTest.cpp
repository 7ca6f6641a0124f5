// The frame schedule under a fake millisecond clock: due times, sleeps, catch-up, re-anchor, wrap.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/FrameTimer.h"

namespace {

// A clock that moves only when told to, and a sleep that records what it was asked for.
struct FakeClock {
    uint32_t now = 0;
    bool sleepAdvances = false;  // a sleep moves the clock on by its length
    std::vector<uint32_t> sleeps;

    FrameTimer MakeTimer()
    {
        return FrameTimer([this] { return now; },
                          [this](uint32_t ms) {
                              sleeps.push_back(ms);
                              if (sleepAdvances) now += ms;
                          });
    }
};

// Counts frames 0..n-1 of a schedule that starts at the clock's time, without sleeping.
void CountFrames(FakeClock& clock, FrameTimer& timer, uint32_t base, int n)
{
    for (int k = 0; k < n; ++k) {
        clock.now = base + static_cast<uint32_t>(static_cast<float>(k) * FrameTimer::kPeriod) + 1;
        if (k == 0) clock.now = base;
        ASSERT_TRUE(timer.Wait()) << "frame " << k;
    }
}

}  // namespace

TEST(FrameTimer, FirstCallAfterInitIsDueAtOnce)
{
    FakeClock clock;
    clock.now = 123456;
    FrameTimer timer = clock.MakeTimer();
    timer.Init();
    EXPECT_TRUE(timer.Wait());
    EXPECT_EQ(timer.frames(), 1u);
    EXPECT_EQ(timer.baseTime(), 123456u);
    EXPECT_TRUE(timer.IsDraw());
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST(FrameTimer, DueTimeEqualToElapsedCountsAsDue)
{
    // Frame 3 is due at 3 x 16.666666f, which is exactly 50.0f.
    FakeClock clock;
    FrameTimer timer = clock.MakeTimer();
    timer.Init();
    CountFrames(clock, timer, 0, 3);
    clock.now = 49;
    EXPECT_FALSE(timer.Wait());
    clock.now = 50;
    EXPECT_TRUE(timer.Wait());
    EXPECT_EQ(timer.frames(), 4u);
}

TEST(FrameTimer, SleepsTowardTheNextFrameWithAOneMillisecondMargin)
{
    // After frame 0 at elapsed 0, frame 1 is due at 16.666666.
    struct Case {
        uint32_t elapsed;
        uint32_t sleep;
    };
    const Case cases[] = {
        {0, 15},   // 16.67 - 0 - 1
        {5, 10},   // truncated toward zero
        {10, 5},
        {14, 1},   // 1.67 truncates to 1
        {15, 1},   // 0.67 would be 0: at least 1
        {16, 1},   // -0.33 likewise
    };
    for (const Case& c : cases) {
        FakeClock clock;
        clock.now = 1000;
        FrameTimer timer = clock.MakeTimer();
        timer.Init();
        ASSERT_TRUE(timer.Wait());
        clock.now = 1000 + c.elapsed;
        EXPECT_FALSE(timer.Wait()) << "elapsed " << c.elapsed;
        ASSERT_EQ(clock.sleeps.size(), 1u);
        EXPECT_EQ(clock.sleeps[0], c.sleep) << "elapsed " << c.elapsed;
        EXPECT_EQ(timer.frames(), 1u) << "a frame that is not due is not counted";
    }
    FakeClock clock;
    FrameTimer timer = clock.MakeTimer();
    timer.Init();
    ASSERT_TRUE(timer.Wait());
    clock.now = 17;
    EXPECT_TRUE(timer.Wait());
    EXPECT_TRUE(clock.sleeps.empty());
}

namespace {

// One run of a scene's loop: Wait, and IsDraw when a frame was due. Each entry of the log is
// 'D' (drawn), 'S' (skipped) or 'w' (waited, clock moved on by the sleep).
std::string RunScene(FakeClock& clock, FrameTimer& timer, int passes, uint32_t stallAtFrame, uint32_t stallMs)
{
    std::string log;
    bool stalled = false;
    for (int i = 0; i < passes; ++i) {
        if (!stalled && timer.frames() == stallAtFrame) {
            clock.now += stallMs;
            stalled = true;
        }
        if (timer.Wait())
            log += timer.IsDraw() ? 'D' : 'S';
        else
            log += 'w';
    }
    return log;
}

}  // namespace

TEST(FrameTimer, StallCatchesUpWithoutSleepingAndNeverSkipsTwoDrawsInARow)
{
    FakeClock clock;
    clock.sleepAdvances = true;
    FrameTimer timer = clock.MakeTimer();
    timer.Init();
    std::string log = RunScene(clock, timer, 200, 3, 300);

    // Before the stall: three frames drawn, with waits between them.
    size_t firstSkip = log.find('S');
    ASSERT_NE(firstSkip, std::string::npos) << log;
    EXPECT_EQ(log.find("SS"), std::string::npos) << log;
    EXPECT_EQ(log.substr(0, firstSkip), "DwwwDwwwD") << log;  // sleeps of 15, 1 and 1 ms between frames
    // After the stall, frames follow one another without a wait until the schedule has caught up:
    // alternately skipped and drawn while two periods or more behind, then drawn.
    size_t nextWait = log.find('w', firstSkip);
    ASSERT_NE(nextWait, std::string::npos) << log;
    std::string catchUp = log.substr(firstSkip, nextWait - firstSkip);
    size_t alternating = 0;
    while (alternating + 1 < catchUp.size() && catchUp.compare(alternating, 2, "SD") == 0) alternating += 2;
    EXPECT_GE(alternating, 14u) << catchUp;
    EXPECT_EQ(catchUp.find('S', alternating), std::string::npos) << catchUp;
    // 300 ms is 18 frames behind: frames 3 to 20 are counted without a wait.
    EXPECT_EQ(catchUp.size(), 18u) << catchUp;
    // Once caught up, every frame is drawn again.
    std::string after = log.substr(nextWait);
    EXPECT_EQ(after.find('S'), std::string::npos) << after;
}

TEST(FrameTimer, DrawsEveryFrameWhileLessThanTwoPeriodsBehind)
{
    FakeClock clock;
    FrameTimer timer = clock.MakeTimer();
    timer.Init();
    ASSERT_TRUE(timer.Wait());  // frame 0 at 0
    clock.now = 17;
    ASSERT_TRUE(timer.Wait());  // frame 1; frames = 2, the frame after next is due at 50
    clock.now = 50;
    EXPECT_TRUE(timer.IsDraw()) << "50 <= 50: not behind enough to skip";
    clock.now = 51;
    ASSERT_TRUE(timer.Wait());  // frame 2; limit now 66.67
    clock.now = 67;
    EXPECT_FALSE(timer.IsDraw());
    ASSERT_TRUE(timer.Wait());  // frame 3
    EXPECT_TRUE(timer.IsDraw()) << "the second draw in a row is never skipped";
}

TEST(FrameTimer, PauseOfASecondStartsANewScheduleWithoutABurst)
{
    for (uint32_t pause : {1000u, 1500u, 60000u}) {
        FakeClock clock;
        clock.now = 5000;
        FrameTimer timer = clock.MakeTimer();
        timer.Init();
        CountFrames(clock, timer, 5000, 4);
        clock.now = 5000 + pause;
        EXPECT_TRUE(timer.Wait()) << pause;
        EXPECT_EQ(timer.baseTime(), 5000 + pause);
        EXPECT_EQ(timer.frames(), 1u);
        EXPECT_TRUE(timer.IsDraw());
        // The next frame is a full period away: no catch-up burst.
        EXPECT_FALSE(timer.Wait()) << pause;
        ASSERT_EQ(clock.sleeps.size(), 1u);
        EXPECT_EQ(clock.sleeps[0], 15u);
    }
}

TEST(FrameTimer, RunningScheduleIsReanchoredAtTheFirstDueFrameAfterOneSecond)
{
    FakeClock clock;
    clock.sleepAdvances = true;
    FrameTimer timer = clock.MakeTimer();
    timer.Init();
    uint32_t counted = 0;
    while (clock.now < 999) counted += timer.Wait() ? 1 : 0;
    EXPECT_EQ(timer.baseTime(), 0u);
    while (timer.baseTime() == 0) counted += timer.Wait() ? 1 : 0;
    // Frame 60 is due at 999.99996 ms: the first due call at 1000 ms or later starts the new schedule.
    EXPECT_GE(timer.baseTime(), 1000u);
    EXPECT_LE(timer.baseTime(), 1001u);
    EXPECT_EQ(timer.frames(), 1u);
    EXPECT_EQ(counted, 61u);
}

TEST(FrameTimer, WrapOfTheMillisecondCounterChangesNothing)
{
    auto run = [](uint32_t start) {
        FakeClock clock;
        clock.now = start;
        clock.sleepAdvances = true;
        FrameTimer timer = clock.MakeTimer();
        timer.Init();
        std::string log = RunScene(clock, timer, 400, 10, 250);
        return std::make_pair(log, clock.sleeps);
    };
    auto plain = run(0);
    for (uint32_t start : {0xFFFFFFFFu - 100u, 0xFFFFFFFFu - 5u, 0xFFFFFFFFu}) {
        auto wrapped = run(start);
        EXPECT_EQ(wrapped.first, plain.first) << start;
        EXPECT_EQ(wrapped.second, plain.second) << start;
    }
}

TEST(FrameTimer, NeverDrawSkipsEveryDrawAndLeavesTheScheduleAsItWas)
{
    FakeClock clock;
    FrameTimer timer = clock.MakeTimer();
    timer.SetNeverDraw(true);
    timer.Init();  // a new schedule keeps the setting
    std::string log;
    for (int k = 0; k < 6; ++k) {
        clock.now = static_cast<uint32_t>(17 * k);
        ASSERT_TRUE(timer.Wait()) << "frame " << k;
        log += timer.IsDraw() ? 'D' : 'S';
    }
    EXPECT_EQ(log, "SSSSSS") << "on time or not, nothing is drawn";
    EXPECT_EQ(timer.frames(), 6u);
    EXPECT_TRUE(clock.sleeps.empty());
    clock.now = 95;
    EXPECT_FALSE(timer.Wait()) << "frame 6 is due at 100 ms: the schedule still paces";
    timer.SetNeverDraw(false);
    clock.now = 101;
    ASSERT_TRUE(timer.Wait());
    EXPECT_TRUE(timer.IsDraw()) << "on time again: drawn, with no skip carried over";
}

TEST(FrameTimer, APollSliceCutsEverySleepAndTellsTheTimeLeftInTheFrame)
{
    FakeClock clock;
    clock.now = 1000;
    FrameTimer timer = clock.MakeTimer();
    timer.SetPollSlice(2);
    timer.Init();
    EXPECT_EQ(timer.pollSlice(), 2u) << "Init keeps it";
    ASSERT_TRUE(timer.Wait());
    EXPECT_FLOAT_EQ(timer.MsToNextFrame(), FrameTimer::kPeriod);
    clock.now = 1005;
    EXPECT_FLOAT_EQ(timer.MsToNextFrame(), FrameTimer::kPeriod - 5.0f);
    EXPECT_FALSE(timer.Wait());
    clock.now = 1015;
    EXPECT_FALSE(timer.Wait());  // 0.67 left: the usual single millisecond
    EXPECT_EQ(clock.sleeps, (std::vector<uint32_t>{2, 1}));
    clock.now = 1017;
    EXPECT_FLOAT_EQ(timer.MsToNextFrame(), 0.0f) << "due";
    timer.SetPollSlice(0);
    ASSERT_TRUE(timer.Wait());
    clock.now = 1018;
    EXPECT_FALSE(timer.Wait());
    EXPECT_EQ(clock.sleeps.back(), 14u) << "no slice: one sleep to a millisecond before the frame";
}
