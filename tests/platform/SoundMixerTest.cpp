// The mixer rendered directly: exact copies, volume, looping, single plays, pitch and notifications.
#include <gtest/gtest.h>

#include <cmath>

#include "SoundTestSupport.h"
#include "platform/SoundMixer.h"
#include "platform/SoundNotify.h"

using namespace soundtest;

namespace {

// Renders a mixer into plain sample arrays without a device and compares the result with computed
// samples. Buffer creates and fills a sound, Play marks it as running, and Render advances its
// cursor by the rendered time while adding it to the output. Positions are in bytes of the sound's
// own format, whereas Render counts stereo output frames. Notifications go to a sink that is
// polled between renders. The tests declare the mixer before its buffers, so the buffers are
// destroyed first.
std::vector<int16_t> Render(SoundMixer& m, int frames)
{
    // The filler value shows that Render writes silence too: a frame it left alone would read
    // 12345 instead of 0.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
    m.Render(out.data(), frames);
    return out;
}

// Stereo frames whose left and right samples differ everywhere: l = 100 * (i + 1), r = -l.
std::vector<int16_t> Distinct(int frames)
{
    std::vector<int16_t> s;
    // Samples stay in the 16-bit range up to 327 frames, where the value is 32700.
    for (int i = 0; i < frames; ++i) {
        s.push_back(static_cast<int16_t>(100 * (i + 1)));
        s.push_back(static_cast<int16_t>(-100 * (i + 1)));
    }
    return s;
}

std::unique_ptr<SoundBuffer> Buffer(SoundMixer& m, const WaveFormat& f, const std::vector<uint8_t>& bytes)
{
    auto b = m.CreateBuffer(f, static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(b);
    // A helper that returns a value cannot use ASSERT, so a failed creation is recorded above and
    // the null pointer is passed on.
    if (b) {
        EXPECT_TRUE(b->Write(0, bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    return b;
}

}  // namespace

TEST(SoundMixer, FullVolumeCopiesAndAttenuationScales)
{
    SoundMixer m;
    const std::vector<int16_t> src = Distinct(64);
    auto b = Buffer(m, Pcm(2, 44100, 16), Pcm16(src));
    struct Case {
        int32_t attenuation;
        double gain;
    };
    // Attenuation is in hundredths of a decibel, so the gain is 10^(a / 2000): -600 gives 10^-0.3
    // = 0.5011872. At the lower limit of -10000 the gain is taken as 0.
    for (Case c : {Case{0, 1.0}, Case{-600, 0.5011872}, Case{-2000, 0.1}, Case{-1500, 0.1778279},
                   Case{-10000, 0.0}}) {
        SCOPED_TRACE(c.attenuation);
        ASSERT_TRUE(b->SetVolume(c.attenuation));
        ASSERT_TRUE(b->SetCurrentPosition(0));
        b->Play(false);
        std::vector<int16_t> out = Render(m, 64);
        // Rounding to the nearest sample is off by at most 0.5; a mixer that cut the fraction off
        // could be off by almost 1 and would fail.
        for (size_t i = 0; i < src.size(); ++i) ASSERT_NEAR(out[i], src[i] * c.gain, 0.51) << i;
    }
    EXPECT_FALSE(b->SetVolume(1));
    EXPECT_FALSE(b->SetVolume(-10001));
    // The two refused values leave the volume of the last case in place.
    EXPECT_EQ(b->GetVolume(), -10000);
    EXPECT_FLOAT_EQ(SoundMixer::GainOf(-20000), 0.0f);
}

TEST(SoundMixer, LoopingRepeatsAndSinglePlaysEndAtTheStart)
{
    SoundMixer m;
    const std::vector<int16_t> src = Distinct(10);
    auto b = Buffer(m, Pcm(2, 44100, 16), Pcm16(src));
    SoundNotify sink;
    ASSERT_TRUE(b->SetNotificationPositions({{SoundBuffer::kStopOffset, 2}}, &sink));

    b->Play(true);
    std::vector<int16_t> out = Render(m, 25);
    for (int f = 0; f < 25; ++f) {
        ASSERT_EQ(out[2 * f], src[2 * (f % 10)]) << f;
        ASSERT_EQ(out[2 * f + 1], src[2 * (f % 10) + 1]) << f;
    }
    // 25 frames over a loop of 10 are two full rounds and 5 frames, at 4 bytes each. Wrapping is
    // not a stop, so the sink has nothing to tell.
    EXPECT_EQ(b->GetCurrentPosition(), 5u * 4);
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_EQ(sink.Poll(), -1);

    // Played once from frame 5: five frames, then silence; the cursor is back at 0 and the stop is told.
    b->Play(false);
    out = Render(m, 8);
    for (int f = 0; f < 8; ++f) ASSERT_EQ(out[2 * f], f < 5 ? src[2 * (f + 5)] : 0) << f;
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(b->GetCurrentPosition(), 0u);
    EXPECT_EQ(sink.Poll(), 2);
    EXPECT_EQ(sink.Poll(), -1);
}

TEST(SoundMixer, BuffersSumAndClip)
{
    SoundMixer m;
    auto a = Buffer(m, Pcm(1, 44100, 16), Pcm16({30000, -30000, 1000}));
    auto b = Buffer(m, Pcm(1, 44100, 16), Pcm16({30000, -30000, 2000}));
    a->Play(false);
    b->Play(false);
    std::vector<int16_t> out = Render(m, 4);
    // The sum is clipped, not wrapped: 30000 + 30000 = 60000 becomes 32767, and its negative
    // becomes -32768. The fourth frame lies past both sounds and is silent.
    EXPECT_EQ(out, (std::vector<int16_t>{32767, 32767, -32768, -32768, 3000, 3000, 0, 0}));
}

TEST(SoundMixer, EightBitMonoGoesToBothSides)
{
    SoundMixer m;
    auto b = Buffer(m, Pcm(1, 44100, 8), {0x80, 0xFF, 0x00, 0xC0});
    b->Play(false);
    // 8-bit samples are unsigned with silence at 0x80, scaled by 256: 0xFF gives (255 - 128) * 256
    // = 32512 and 0xC0 gives 64 * 256 = 16384.
    EXPECT_EQ(Render(m, 4), (std::vector<int16_t>{0, 0, 32512, 32512, -32768, -32768, 16384, 16384}));
}

TEST(SoundMixer, AnyRatePlaysAtItsPitch)
{
    // One second of a 441 Hz sine at each rate, rendered at 44.1 kHz: 882 zero crossings per side.
    for (uint32_t rate : {8000u, 11025u, 22050u, 32000u, 44100u, 48000u}) {
        SCOPED_TRACE(rate);
        SoundMixer m;
        std::vector<int16_t> s;
        // Two seconds are made for one second of rendering, so the sound cannot end early. The
        // phase of 0.3 keeps samples away from exact zeros, whose sign would be left to rounding
        // at 44100 Hz.
        for (uint32_t i = 0; i < rate * 2; ++i)
            s.push_back(static_cast<int16_t>(std::lround(10000.0 * std::sin(2.0 * 3.14159265358979 * 441.0 * i / rate + 0.3))));
        auto b = Buffer(m, Pcm(1, rate, 16), Pcm16(s));
        b->Play(false);
        std::vector<int16_t> out = Render(m, 44100);
        int crossings = 0;
        for (size_t f = 1; f < 44100; ++f)
            if ((out[2 * f - 2] < 0) != (out[2 * f] < 0)) ++crossings;
        EXPECT_NEAR(crossings, 882, 2);
        // A mono 16-bit frame has 2 bytes, so half the position is the number of source frames
        // used, which after one second equals the rate.
        EXPECT_NEAR(static_cast<double>(b->GetCurrentPosition()) / 2, rate, 1.0);
    }
}

TEST(SoundMixer, NotificationsFollowTheCursor)
{
    SoundMixer m;
    auto b = m.CreateBuffer(Pcm(2, 44100, 16), 400);  // 100 frames
    ASSERT_TRUE(b);
    SoundNotify sink;
    // Offset 400 is the first byte past the end and can never be reached by the cursor.
    EXPECT_FALSE(b->SetNotificationPositions({{400, 0}}, &sink));
    ASSERT_TRUE(b->SetNotificationPositions({{0, 0}, {200, 1}, {SoundBuffer::kStopOffset, 2}}, &sink));
    b->Play(true);
    EXPECT_EQ(sink.Poll(), 0);  // starting at 0 enters frame 0
    // Byte 200 is frame 50. After 49 frames nothing is due; the next frame brings the cursor
    // there.
    Render(m, 49);
    EXPECT_EQ(sink.Poll(), -1);
    Render(m, 1);
    EXPECT_EQ(sink.Poll(), 1);
    Render(m, 50);
    EXPECT_EQ(sink.Poll(), 0);  // wrapped
    Render(m, 20);
    b->Stop();
    EXPECT_EQ(sink.Poll(), 2);
    b->Stop();  // a stopped buffer tells nothing more
    EXPECT_EQ(sink.Poll(), -1);
    // The buffer's own Stop keeps the cursor, unlike SoundDataClass::Stop, which goes back to 0.
    EXPECT_EQ(b->GetCurrentPosition(), 20u * 4);
}

TEST(SoundMixer, RejectsWhatItCannotPlay)
{
    SoundMixer m;
    EXPECT_FALSE(m.CreateBuffer(Pcm(2, 44100, 24), 600));
    // Three bytes are less than one 4-byte frame.
    EXPECT_FALSE(m.CreateBuffer(Pcm(2, 44100, 16), 3));
    EXPECT_FALSE(m.CreateBuffer(Pcm(1, 500, 16), 100));
    auto b = m.CreateBuffer(Pcm(2, 44100, 16), 8);
    ASSERT_TRUE(b);
    uint8_t bytes[9] = {};
    // A write must fit as a whole: 9 bytes into 8 are refused rather than cut, and 4 bytes at
    // offset 4 end exactly at the end.
    EXPECT_FALSE(b->Write(0, bytes, 9));
    EXPECT_FALSE(b->Write(8, bytes, 1));
    EXPECT_TRUE(b->Write(4, bytes, 4));
    EXPECT_FALSE(b->SetCurrentPosition(8));
}

TEST(SoundMixer, ALoopingBufferInterpolatesIntoItsFirstFrame)
{
    // Two mono frames at 22050 Hz, mixed at 44100: every second output frame lies half-way between
    // two frames; after the last frame a looping buffer goes half-way back to its first.
    SoundMixer m;
    auto b = Buffer(m, Pcm(1, 22050, 16), Pcm16({0, 1000}));
    b->Play(true);
    // The source moves half a frame per output frame, so 8 output frames run through the two-frame
    // loop twice. Left samples sit at the even indexes, so out[6] is output frame 3, at source
    // position 1.5.
    std::vector<int16_t> out = Render(m, 8);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 500);
    EXPECT_EQ(out[4], 1000);
    EXPECT_EQ(out[6], 500) << "half-way back to frame 0";
    EXPECT_EQ(out[8], 0);
}
