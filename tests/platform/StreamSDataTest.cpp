// Music streams: the fill as a pure function, a stream refilled through the mixer, failures, the device.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "SoundTestSupport.h"
#include "platform/DSoundData.h"
#include "platform/PackFile.h"
#include "platform/StreamSData.h"

using namespace soundtest;
using Read = StreamSData::FillRead;

namespace {

// Waits (up to a generous bound, never a timing claim) until the condition holds.
bool WaitFor(const std::function<bool()>& done)
{
    // Each round sleeps at least one millisecond, so the wait lasts 20 seconds or more before it
    // gives up.
    for (int i = 0; i < 20000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more look after the last sleep, so a condition met during it still counts.
    return done();
}

// 16-bit stereo data whose every 16-bit word is different.
std::vector<uint8_t> Words(uint32_t bytes)
{
    std::vector<uint8_t> d(bytes);
    for (uint32_t i = 0; i + 1 < bytes; i += 2) {
        // The factor is odd, so the products modulo 65536 differ for 65536 words in a row; the
        // pattern repeats only after 131072 bytes.
        uint16_t w = static_cast<uint16_t>((i / 2) * 7919u);
        d[i] = static_cast<uint8_t>(w);
        d[i + 1] = static_cast<uint8_t>(w >> 8);
    }
    return d;
}

// The byte stream the player must hear: the data, then from the restart offset again and again.
std::vector<uint8_t> Expected(const std::vector<uint8_t>& data, uint32_t restart, size_t bytes)
{
    std::vector<uint8_t> out;
    size_t pos = 0;
    // Goes byte by byte and shares no arithmetic with PlanFill, so the two can check each other.
    // The data must not be empty and restart must lie inside it.
    while (out.size() < bytes) {
        out.push_back(data[pos]);
        if (++pos == data.size()) pos = restart;
    }
    return out;
}

}  // namespace

TEST(StreamFill, PlansEveryReadOfAFill)
{
    struct Case {
        const char* name;
        uint32_t dataSize, loopPoint, readPos, bytes;
        std::vector<Read> reads;
        uint32_t after;
        bool looped;
    };
    // 12573 * 176.4 = 2217877.2 is cut to 2217877, from which the restart offset is 2217884. 12000
    // ms give a whole 2116800, which stays as it is.
    const uint32_t lp12573 = StreamSData::LoopPointBytes(12573, 176400);
    const uint32_t lp12000 = StreamSData::LoopPointBytes(12000, 176400);
    const uint32_t d12573 = lp12573 + 300000, d12000 = lp12000 + 200000;
    // The numbers are data size, loop point, read position and fill size; a read is a position and
    // a length. With 100 bytes of data and a loop point of 40, a fill of 250 takes 100, then 60
    // twice, then 30, and stops at 40 + 30 = 70. A fill that ends exactly at the end already moves
    // the position to the restart and counts as looped.
    const std::vector<Case> cases = {
        {"inside the data", 1000, 0, 100, 300, {{100, 300}}, 400, false},
        {"no loop point: the end inside the fill restarts at 0", 1000, 0, 900, 300, {{900, 100}, {0, 200}}, 200, true},
        {"a fill ending exactly at the end loops", 1000, 0, 700, 300, {{700, 300}}, 0, true},
        {"12573 ms: 7 bytes after the loop point", d12573, lp12573, d12573 - 100, 88200,
         {{d12573 - 100, 100}, {2217884, 88100}}, 2217884 + 88100, true},
        {"12000 ms exactly at the end: the loop point itself", d12000, lp12000, d12000 - 88200, 88200,
         {{d12000 - 88200, 88200}}, 2116800, true},
        {"data shorter than a fill", 100, 40, 0, 250, {{0, 100}, {40, 60}, {40, 60}, {40, 30}}, 70, true},
        {"loop point past the end starts over", 1000, 5000, 900, 300, {{900, 100}, {0, 200}}, 200, true},
        {"restart past the end starts over", 1000, 995, 900, 300, {{900, 100}, {0, 200}}, 200, true},
        {"a position at the end goes to the restart first", 1000, 10, 1000, 5, {{10, 5}}, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamSData::FillPlan p = StreamSData::PlanFill(c.dataSize, c.loopPoint, c.readPos, c.bytes);
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(p.reads, c.reads);
        EXPECT_EQ(p.readPos, c.after);
        EXPECT_EQ(p.looped, c.looped);
    }
    // With no data no read could make progress, so the plan is refused instead of looping for
    // ever.
    EXPECT_FALSE(StreamSData::PlanFill(0, 0, 0, 100).ok);
}

TEST(StreamFill, LoopPointsInBytes)
{
    struct Case {
        uint32_t ms, perSecond, bytes, restart;
    };
    // The restart column is the byte count plus its own last decimal digit: 2217877 + 7 = 2217884,
    // 176576 + 6 = 176582, and a count ending in 0 stays. The result is always even, so a 16-bit
    // sample is never split.
    for (Case c : {Case{12573, 176400, 2217877, 2217884}, Case{12000, 176400, 2116800, 2116800},
                   Case{1001, 176400, 176576, 176582}, Case{12573, 22050, 277234, 277238}, Case{0, 176400, 0, 0},
                   // 32077 x 176.4 is 5658382.8 exactly; the single-precision 0.001 lifts it past the byte
                   // only when the product is formed in double precision (in float it stays 5658382).
                   Case{32077, 176400, 5658383, 5658386},
                   Case{0xFFFFFFFFu, 176400, 0xFFFFFFFFu, 0}}) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(StreamSData::LoopPointBytes(c.ms, c.perSecond), c.bytes);
        // The last row only tests the conversion: its product does not fit in 32 bits and stops at
        // the largest value instead of wrapping to a small loop point.
        if (c.bytes != 0xFFFFFFFFu) {
            EXPECT_EQ(StreamSData::RestartOffset(c.bytes), c.restart);
        }
    }
}

class StreamPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These tests turn the mixer by hand: no device may pull from it at the same time.
        if (DSoundData::GetInstance()->IsOpen()) GTEST_SKIP() << "a sound device is open in this process";
    }
    // Returns a stream whose first fill is done. The loop point is set after Open because
    // converting it needs the format. WriteMember puts 16 bytes of 0xEE behind the member, so a
    // read past its end would be heard as foreign data. The file name is the same for each call,
    // so a test must finish with one stream before it opens the next.
    std::unique_ptr<StreamSData> Open(const std::vector<uint8_t>& data, uint32_t loopMs,
                                      const WaveFormat& format = Pcm(2, 44100, 16))
    {
        WavLayout layout;
        layout.format = format;
        layout.beforeData = ChunkBytes("LIST", std::vector<uint8_t>(22, 1));
        layout.data = data;
        Member m = WriteMember(dir, "music.npf", Wav(layout));
        auto s = std::make_unique<StreamSData>();
        EXPECT_TRUE(s->Open(m.path.c_str(), 1, m.size, m.offset));
        if (loopMs) {
            EXPECT_TRUE(s->SetLoopPoint(loopMs));
        }
        EXPECT_TRUE(WaitFor([&] { return s->prepared.load() != 0; }));
        return s;
    }
    // Plays half by half, letting the refill thread catch up at every notification.
    std::vector<uint8_t> Hear(StreamSData& s, int halves)
    {
        SoundMixer& mixer = DSoundData::GetInstance()->mixer();
        // Four bytes per frame hold only for 16-bit stereo, and at 44100 Hz the mixer copies such
        // frames unchanged. The heard bytes can therefore be compared with the file's; other
        // formats must not be passed here.
        const int frames = static_cast<int>(s.halfSize() / 4);
        std::vector<uint8_t> heard;
        for (int h = 0; h < halves; ++h) {
            // The first fill made half 0; starting filled half 1; each half heard since, one more.
            const uint32_t want = fillsAtStart + 1 + static_cast<uint32_t>(h);
            // Without this wait the render could run into a half that the refill thread has not
            // replaced yet, and old music would be heard.
            EXPECT_TRUE(WaitFor([&] { return s.fillCount() >= want; })) << "half " << h;
            std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
            mixer.Render(out.data(), frames);
            for (int16_t v : out) {
                // The low byte goes first, as in the WAV data.
                heard.push_back(static_cast<uint8_t>(v));
                heard.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
            }
        }
        return heard;
    }
    TempDir dir;
    ErrorRecorder errors;
    // The fill count just before Play. The count goes on over the stream's life, so a test that
    // starts playing again must read it anew.
    uint32_t fillsAtStart = 1;
};

TEST_F(StreamPlay, LoopsAtItsPointThroughTheBuffer)
{
    struct Case {
        const char* name;
        uint32_t dataBytes, loopMs, restart;
    };
    // The first ends exactly at the end of a fill; the second restarts 6 bytes after its loop point.
    for (Case c : {Case{"end on a fill boundary", 4 * 88200, 500, 88200}, Case{"end inside a fill", 300000, 1001, 176582},
                   Case{"no loop point", 200000, 0, 0}}) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> data = Words(c.dataBytes);
        std::unique_ptr<StreamSData> s = Open(data, c.loopMs);
        ASSERT_EQ(s->halfSize(), 88200u);
        fillsAtStart = s->fillCount();
        ASSERT_TRUE(s->Play(1, 0));
        // A stream that is already playing refuses a second start.
        EXPECT_FALSE(s->Play(1, 0));
        // 14 halves are 1234800 bytes, enough for the data of each row to pass its end several
        // times.
        std::vector<uint8_t> heard = Hear(*s, 14);
        std::vector<uint8_t> want = Expected(data, c.restart, heard.size());
        ASSERT_EQ(heard.size(), want.size());
        size_t firstDiff = 0;
        while (firstDiff < heard.size() && heard[firstDiff] == want[firstDiff]) ++firstDiff;
        EXPECT_EQ(firstDiff, heard.size()) << "streams differ from byte " << firstDiff;
        s->Stop();
        EXPECT_FALSE(s->playing.load());
        // The refill thread reads the music file, which the next round writes again, so it has to
        // be idle first.
        EXPECT_TRUE(WaitFor([&] { return s->filling.load() == 0; }));
    }
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(StreamPlay, TheBufferHoldsTwoWholeHalves)
{
    struct Case {
        WaveFormat format;
        uint32_t half;
    };
    // A half is half a second of data with the fraction cut off: 11025 / 2 gives 5512. The buffer
    // is then 11024 bytes, one short of a second, because both halves must be equal.
    for (Case c : {Case{Pcm(2, 44100, 16), 88200}, Case{Pcm(1, 11025, 8), 5512}, Case{Pcm(1, 22050, 16), 22050}}) {
        SCOPED_TRACE(c.format.avgBytesPerSec);
        std::unique_ptr<StreamSData> s = Open(Words(30000), 0, c.format);
        EXPECT_EQ(s->halfSize(), c.half);
        EXPECT_EQ(s->buffer()->size(), 2 * c.half);
    }
}

TEST_F(StreamPlay, PauseWithRewindStartsTheMusicAgain)
{
    // Three halves use 264600 bytes, so without the rewind the second hearing would start far from
    // byte 0. Its four halves, 352800 bytes, still end before the data does, which keeps looping
    // out of this test.
    const std::vector<uint8_t> data = Words(400000);
    std::unique_ptr<StreamSData> s = Open(data, 0);
    const uint32_t before = s->fillCount();
    s->Pause(1);  // not playing: nothing happens, no new thread fills
    // Gives a fill started by mistake the time to show up in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(s->fillCount(), before);

    fillsAtStart = s->fillCount();
    ASSERT_TRUE(s->Play(1, 0));
    Hear(*s, 3);
    s->Pause(1);
    EXPECT_FALSE(s->playing.load());
    // The rewind prepares the first half again in the background. The fill count is read only
    // after that; taken earlier, it would miss this fill and Hear would wait for too few.
    ASSERT_TRUE(WaitFor([&] { return s->prepared.load() != 0; }));
    fillsAtStart = s->fillCount();
    ASSERT_TRUE(s->Play(1, 0));
    std::vector<uint8_t> heard = Hear(*s, 4);
    EXPECT_TRUE(heard == Expected(data, 0, heard.size()));
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(StreamPlay, FailuresAreReportedAndNeverKeepTheOwnerWaiting)
{
    StreamSData unopened;
    EXPECT_FALSE(unopened.SetLoopPoint(1000));  // no format yet

    WavLayout bad;
    bad.format.formatTag = 3;
    bad.data = Words(1000);
    Member m = WriteMember(dir, "bad.npf", Wav(bad));
    StreamSData s;
    // The reader accepts the float format, but no buffer can be made for it, so the failure comes
    // from the last step of opening.
    EXPECT_FALSE(s.Open(m.path.c_str(), 1, m.size, m.offset));
    EXPECT_TRUE(s.Play(1, 0));  // nothing will ever play: the owner's retry loop ends at once
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(errors.texts.back(), u"取得エラー。::SetSoundData(1)");

    errors.texts.clear();
    std::unique_ptr<StreamSData> ok = Open(Words(176400), 0);
    EXPECT_FALSE(ok->SetLoopPoint(1000));  // exactly at the end of one second of data
    EXPECT_EQ(errors.texts, std::vector<std::u16string>{u"ループ位置がデータの外です。::SetLoopPoint(0)"});
    // A refused loop point changes nothing: the stream still restarts at byte 0.
    EXPECT_EQ(ok->loopPoint(), 0u);
    // 999 ms give byte 176223 and a restart at 176226, still inside the 176400 bytes.
    EXPECT_TRUE(ok->SetLoopPoint(999));

    // Opening a prepared stream again is refused; the stream still plays.
    errors.texts.clear();
    // The null path must not matter, because the refusal comes before the file is touched; only
    // the one message is expected.
    EXPECT_FALSE(ok->Open(nullptr, 1, 100, 0));
    EXPECT_EQ(errors.texts, std::vector<std::u16string>{u"取得エラー。::SetSoundData(0)"});
    // A refused call does not mark the stream as failed, which would make Play answer true without
    // any sound.
    EXPECT_FALSE(ok->failed());
    EXPECT_TRUE(ok->Play(1, 0));
    EXPECT_TRUE(ok->playing.load());
}

TEST_F(StreamPlay, ADeletedStreamEndsItsThreadWhetherItPlayedOrNot)
{
    for (bool play : {false, true}) {
        std::unique_ptr<StreamSData> s = Open(Words(200000), 0);
        if (play) {
            ASSERT_TRUE(s->Play(1, 0));
        }
        // Handed on to another owner, as between scenes, then stopped and deleted there.
        std::unique_ptr<StreamSData> next = std::move(s);
        // Nothing renders the mixer here, so no half is used up and no further refill is asked
        // for. The flag therefore falls to 0 even for the playing stream.
        EXPECT_TRUE(WaitFor([&] { return next->filling.load() == 0; }));
        next->Stop();
        // Deleting the stream has to end its thread by itself; the test would hang or crash here
        // if it did not.
        next.reset();
    }
}

TEST(StreamDevice, TitleMusicPlaysOnTheDevice)
{
    ErrorRecorder errors;
    // Opens the device of the whole process and leaves it open, so tests that turn the shared
    // mixer by hand are skipped if they run after this one.
    ASSERT_TRUE(DSoundData::GetInstance()->InitDSound(nullptr));
    ASSERT_TRUE(DSoundData::GetInstance()->IsOpen());
    uint32_t offset = 0;
    const uint32_t size = PackFindMember(u"data\\Sound.npf", u"title.wav", offset);
    ASSERT_GT(size, 0u);
    StreamSData s;
    ASSERT_TRUE(s.Open(u"data\\Sound.npf", 1, size, offset));
    ASSERT_TRUE(s.SetLoopPoint(12573));
    s.SetVolume(-1500);
    // Play answers false until the first fill is ready, so it is tried again until it starts.
    ASSERT_TRUE(WaitFor([&] { return s.Play(1, 0); }));
    // Two fills belong to the start, so a count of 4 needs the device itself to have played on
    // through two more notifications.
    EXPECT_TRUE(WaitFor([&] { return s.fillCount() >= 4; }));
    while (s.filling.load()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    s.Stop();
    EXPECT_TRUE(errors.texts.empty());
}
