// WAV members into sound buffers: the reader's chunk walk and every failure of loading.
#include <gtest/gtest.h>

#include <functional>

#include "SoundTestSupport.h"
#include "TestSupport.h"
#include "platform/DSWaveOpenClass.h"
#include "platform/SoundDataClass.h"

using namespace soundtest;

namespace {

// Builds WAV images in memory, writes them into temporary files as members between foreign bytes,
// and loads them through the sound buffer class or directly through the WAV reader. A layout is
// described by WavLayout, changed by a small lambda in With, turned into bytes by Wav and placed
// by WriteMember, whose path, size and offset are then handed to Open or ReadData. ErrorRecorder
// gathers the texts reported on the way, so a failure is checked by its exact messages and their
// order. The last two tests drive volume and transport on a loaded buffer and also check that
// these calls are harmless before loading.
std::vector<uint8_t> Ramp(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
    return v;
}

const std::u16string kFormatFailed = u"WAVEFORMATEX設定失敗。::SetSoundData(4)";
const std::u16string kNoData = u"ファイルオープンエラー。::SetSoundData(3)";
const std::u16string kBufferFailed = u"サウンドバッファ作成失敗。(SoundData)";
const std::u16string kGetFailed = u"取得エラー。::SetSoundData(1)";

struct LoadCase {
    const char* name;
    WavLayout layout;
    std::vector<uint8_t> after;  // bytes of the file after the member
    uint32_t bufferBytes;        // 0: the load fails
    std::vector<std::u16string> messages;
};

// Starts from 400 bytes of data, which is 100 frames of the default 16-bit stereo. The change runs
// last, so it can also clear or replace that data.
WavLayout With(std::function<void(WavLayout&)> change)
{
    WavLayout s;
    s.data = Ramp(400);
    change(s);
    return s;
}

}  // namespace

TEST(SoundData, LoadsOrRejectsEveryKindOfMember)
{
    // A well-formed data chunk that lies directly behind the member in the file. A chunk walk that
    // ignored the member's size would find it and load 64 bytes where the case expects the no-data
    // message.
    const std::vector<uint8_t> dataChunkAfter = ChunkBytes("data", Ramp(64));
    const std::vector<LoadCase> cases = {
        {"plain", With([](WavLayout&) {}), {}, 400, {}},
        {"LIST chunk before data", With([](WavLayout& s) { s.beforeData = ChunkBytes("LIST", Ramp(26)); }), {}, 400, {}},
        {"fmt of 18 bytes", With([](WavLayout& s) { s.fmtSize = 18; }), {}, 400, {}},
        {"8-bit mono 11025 Hz", With([](WavLayout& s) { s.format = Pcm(1, 11025, 8); }), {}, 400, {}},
        {"data size past the member is cut", With([](WavLayout& s) { s.statedDataSize = 100000; }), {}, 400, {}},
        {"not RIFF", With([](WavLayout& s) { s.format.formatTag = 1; }), {}, 0, {kFormatFailed}},
        {"fmt shorter than 16", With([](WavLayout& s) { s.fmtSize = 12; }), {}, 0, {kFormatFailed}},
        {"no data in the member, data after it", With([](WavLayout& s) { s.withData = false; }), dataChunkAfter, 0,
         {kNoData}},
        {"chunk larger than the member",
         With([](WavLayout& s) {
             // The header claims 5000 bytes over a body of 8, while the whole member has 12 + 24 +
             // 16 + 408 = 460 bytes. Skipping the chunk therefore leaves the member, and the
             // member's own data chunk behind it is not reached.
             ByteWriter w;
             Chunk(w, "LIST", Ramp(8), 5000);
             s.beforeData = w.bytes();
         }),
         dataChunkAfter, 0, {kNoData}},
        {"empty data", With([](WavLayout& s) { s.data.clear(); }), {}, 0, {kNoData}},
        {"24-bit samples", With([](WavLayout& s) { s.format = Pcm(2, 44100, 24); }), {}, 0, {kBufferFailed, kGetFailed}},
        {"float samples", With([](WavLayout& s) { s.format.formatTag = 3; }), {}, 0, {kBufferFailed, kGetFailed}},
        {"six channels", With([](WavLayout& s) { s.format = Pcm(6, 44100, 16); }), {}, 0, {kBufferFailed, kGetFailed}},
        {"byte rate not rate x block", With([](WavLayout& s) { s.format.avgBytesPerSec = 1000; }), {}, 0,
         {kBufferFailed, kGetFailed}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ErrorRecorder errors;
        std::vector<uint8_t> image = Wav(c.layout);
        // Wav always writes the RIFF tag, so it is spoilt in the finished image. The case is
        // picked by its name: renaming it in the table alone would leave the image valid.
        if (std::string(c.name) == "not RIFF") image[0] = 'X';
        Member m = WriteMember(dir, "pack.npf", image, c.after);
        SoundDataClass s;
        // A bufferBytes of 0 marks a failing case, so Open's result and HasBuffer must both agree
        // with it.
        EXPECT_EQ(s.Open(m.path.c_str(), 0, m.size, m.offset), c.bufferBytes != 0);
        EXPECT_EQ(errors.texts, c.messages);
        ASSERT_EQ(s.HasBuffer(), c.bufferBytes != 0);
        if (s.HasBuffer()) {
            EXPECT_EQ(s.buffer()->size(), c.bufferBytes);
            EXPECT_EQ(*s.format(), c.layout.format);
        }
    }
}

TEST(SoundData, MissingFileEmptyMemberAndSecondOpenAreReported)
{
    TempDir dir;
    ErrorRecorder errors;
    SoundDataClass missing;
    std::u16string nowhere = utf16::FromUtf8(dir.file("nothing.npf"));
    EXPECT_FALSE(missing.Open(nowhere.c_str(), 0, 100, 0));
    Member m = WriteMember(dir, "p.npf", Wav(With([](WavLayout&) {})));
    SoundDataClass empty;
    // The member exists at this offset, but a size of 0 leaves no header to read; it is reported
    // with the same text as the missing file.
    EXPECT_FALSE(empty.Open(m.path.c_str(), 0, 0, m.offset));
    EXPECT_EQ(errors.texts, (std::vector<std::u16string>{kFormatFailed, kFormatFailed}));

    errors.texts.clear();
    SoundDataClass s;
    ASSERT_TRUE(s.Open(m.path.c_str(), 0, m.size, m.offset));
    // Kept to show that the refused second Open leaves the loaded buffer and its path in place.
    SoundBuffer* first = s.buffer();
    EXPECT_FALSE(s.Open(u"elsewhere.npf", 0, 10, 20));
    EXPECT_EQ(errors.texts, std::vector<std::u16string>{u"取得エラー。::SetSoundData(0)"});
    EXPECT_EQ(s.buffer(), first);
    EXPECT_EQ(s.path(), m.path);
}

TEST(SoundData, ReaderDeliversTheDataChunkFromAnOffset)
{
    TempDir dir;
    // The extra chunk moves the data away from its usual place, so the reader has to walk to it.
    // Offsets in the cases count from the first data byte, not from the member.
    WavLayout layout = With([](WavLayout& s) { s.beforeData = ChunkBytes("LIST", Ramp(10)); });
    Member m = WriteMember(dir, "p.npf", Wav(layout));
    DSWaveOpenClass r;
    WaveFormat f;
    std::vector<uint8_t> out;
    struct Case {
        uint32_t count, offset, expect;
    };
    // A count of 0 asks for everything, and a count past the end is cut: 50 bytes from 390 give
    // 10. The last offset guards against wrapping: the data starts at file position 37 + 62 = 99,
    // and 0xFFFFFFF0 + 99 in 32 bits would be 83, a valid place in the file.
    for (Case c : {Case{0, 0, 400}, Case{100000, 0, 400}, Case{50, 0, 50}, Case{50, 390, 10}, Case{1000, 120, 280},
                   Case{10, 400, 0}, Case{10, 0xFFFFFFF0u, 0}}) {
        SCOPED_TRACE(testing::Message() << c.count << " from " << c.offset);
        EXPECT_EQ(r.ReadData(m.path, out, f, c.count, m.size, m.offset, c.offset, nullptr), c.expect);
        ASSERT_EQ(out.size(), c.expect);
        for (uint32_t i = 0; i < c.expect; ++i) ASSERT_EQ(out[i], layout.data[c.offset + i]);
    }
    // The last read delivered nothing, yet the reader still knows the full size of the chunk.
    EXPECT_EQ(r.dataSize(), 400u);
    EXPECT_EQ(r.ProbeDataSize(m.path, m.size, m.offset), 400u);
}

TEST(SoundData, VolumeClampsAndFollowsTheSettingRule)
{
    struct Case {
        int32_t in, out;
    };
    // Anything at or below -3000 becomes full silence, -10000, and anything above 0 becomes 0;
    // -2999 is the lowest value that passes unchanged.
    for (Case c : {Case{-3000, -10000}, Case{-2999, -2999}, Case{300, 0}, Case{0, 0}, Case{-1, -1},
                   Case{-10000, -10000}, Case{-20000, -10000}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(SoundDataClass::ClampVolume(c.in), c.out);
    }
    // Settings 5 and 10 lie 1500 apart, or 300 a step. On that line setting 0 is -3000, the first
    // value the clamp turns into silence.
    EXPECT_EQ(SoundDataClass::VolumeOfSetting(5), -1500);
    EXPECT_EQ(SoundDataClass::ClampVolume(SoundDataClass::VolumeOfSetting(0)), -10000);
    EXPECT_EQ(SoundDataClass::VolumeOfSetting(10), 0);

    TempDir dir;
    Member m = WriteMember(dir, "p.npf", Wav(With([](WavLayout&) {})));
    SoundDataClass s;
    EXPECT_TRUE(s.SetVolume(-500));  // no buffer yet: nothing to set
    ASSERT_TRUE(s.Open(m.path.c_str(), 0, m.size, m.offset));
    EXPECT_TRUE(s.SetVolume(-3000));
    EXPECT_EQ(s.buffer()->GetVolume(), -10000);
    EXPECT_TRUE(s.SetVolume(-1500));
    EXPECT_EQ(s.buffer()->GetVolume(), -1500);
}

TEST(SoundData, StopRewindsPauseKeepsThePosition)
{
    TempDir dir;
    Member m = WriteMember(dir, "p.npf", Wav(With([](WavLayout& s) { s.data = Ramp(4000); })));
    SoundDataClass s;
    ASSERT_TRUE(s.Open(m.path.c_str(), 0, m.size, m.offset));
    SoundBuffer* b = s.buffer();
    // Byte 400 is frame 100 of 1000. The exact check after Pause needs the mixer to stand still
    // meanwhile, since one rendered frame would move the cursor.
    ASSERT_TRUE(b->SetCurrentPosition(400));
    EXPECT_TRUE(s.Play(0, 0));
    EXPECT_TRUE(b->IsPlaying());
    s.Pause(0);
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(b->GetCurrentPosition(), 400u);
    s.Play(1, 0);
    s.Stop();
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(b->GetCurrentPosition(), 0u);

    SoundDataClass never;  // no buffer: every control does nothing
    EXPECT_TRUE(never.Play(0, 0));
    never.Stop();
    never.Pause(0);
}
