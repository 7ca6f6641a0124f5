// The sound-effect bank: its slot table, loading from the generated packs, playing by slot.
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "platform/DSWaveOpenClass.h"
#include "platform/DSoundData.h"
#include "platform/PackFile.h"
#include "platform/SoundManager.h"
#include "platform/StreamSData.h"

// Checks the bank that maps slot numbers to pack members, first as a bare name table and then with
// the sounds loaded. Effects and voices are two separate sets, each loaded once by its own call; a
// second load is refused, and voices can be loaded again after a release. The tests read the
// generated packs by paths relative to the working directory, so those must exist there. The last
// test takes the music members from their pack and compares their length with the loop points used
// for them.
TEST(SoundBank, SlotTable)
{
    struct Case {
        int slot;
        const char16_t* member;
    };
    // The rows include first and last slots of name groups and both sides of the valid range. A
    // member's number does not simply follow its slot: slot 64 is selquode01, but selquode02 and
    // selquode03 come only at 72 and 73, after other groups and the empty slot 71.
    for (Case c : {Case{0, u"sys00.wav"}, Case{2, u"sys02.wav"}, Case{13, u"jamp00.wav"}, Case{21, u"coursegoal.wav"},
                   Case{26, u"tamasi01.wav"}, Case{27, u"tavra00.wav"}, Case{31, u"dolwen03.wav"},
                   Case{37, u"orvisca02.wav"}, Case{38, u"kessa00.wav"}, Case{41, u"pomelt00.wav"},
                   Case{42, u"lorquenta00.wav"}, Case{48, u"lorquenta06.wav"}, Case{49, u"pirena00.wav"},
                   Case{55, u"druvesk00.wav"}, Case{60, u"helwy01.wav"}, Case{64, u"selquode01.wav"},
                   Case{66, u"corlap00.wav"}, Case{70, u"ghelvane00.wav"}, Case{71, u""},
                   Case{72, u"selquode02.wav"}, Case{73, u"selquode03.wav"}, Case{74, u"dentra00.wav"},
                   Case{75, u""}, Case{-1, u""}}) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(SoundManager::EffectMember(c.slot), c.member);
    }
    std::set<std::u16string> names;
    for (int i = 0; i < SoundManager::kEffectSlots; ++i)
        if (!SoundManager::EffectMember(i).empty()) names.insert(SoundManager::EffectMember(i));
    // 75 slots less the empty one give 74, and since a set drops repeats, no two slots may share a
    // member.
    EXPECT_EQ(names.size(), 74u);
    // Voice indexes start at 0 but the file numbers at 1, so index 47 is file 48 and index 48 is
    // already out of range.
    EXPECT_EQ(SoundManager::VoiceMember(0), u"quillmoor_1.wav");
    EXPECT_EQ(SoundManager::VoiceMember(47), u"quillmoor_48.wav");
    EXPECT_EQ(SoundManager::VoiceMember(48), u"");
}

TEST(SoundBank, NothingHappensBeforeLoadingOrOutOfRange)
{
    // The calls without a result pass simply by returning: with nothing loaded they must not reach
    // for a sound object.
    SoundManager bank;
    EXPECT_FALSE(bank.PlaySE(6, 0));
    bank.StopSE(6);
    bank.PlayVoice(0, 0);
    bank.SetVolume(-1500);
    bank.ReleaseVoice();
    EXPECT_EQ(bank.Effect(0), nullptr);
    EXPECT_EQ(bank.effectCount(), 0);
}

TEST(SoundBank, LoadsEverySlotFromTheGeneratedPacks)
{
    ErrorRecorder errors;
    SoundManager bank;
    ASSERT_TRUE(bank.LoadSE());
    EXPECT_FALSE(bank.LoadSE());
    // The count includes slot 71, which has an object without a buffer; that keeps slot numbers
    // and positions equal.
    EXPECT_EQ(bank.effectCount(), 75);
    for (int i = 0; i < SoundManager::kEffectSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bank.Effect(i)->HasBuffer(), i != 71);
    }
    EXPECT_TRUE(errors.texts.empty());
    // Slot 71 is in range but silent, while 75 and -1 lie just outside. All three answer false in
    // the same way.
    EXPECT_FALSE(bank.PlaySE(71, 0));
    EXPECT_FALSE(bank.PlaySE(75, 0));
    EXPECT_FALSE(bank.PlaySE(-1, 0));
    bank.StopSE(75);

    // Every slot sounds different.
    std::set<std::vector<uint8_t>> tones;
    for (int i = 0; i < SoundManager::kEffectSlots; ++i) {
        // The slot has no member name, so reading it would end the test at the assertion below.
        if (i == 71) continue;
        std::vector<uint8_t> bytes;
        ASSERT_GT(PackReadMember(SoundManager::kEffectPack, SoundManager::EffectMember(i), bytes), 0u);
        tones.insert(bytes);
    }
    EXPECT_EQ(tones.size(), 74u);

    // The bank's volume goes through the same clamp as a single sound: -3000 arrives at the
    // buffers as -10000, and -1500 arrives unchanged.
    bank.SetVolume(-3000);
    for (int i : {0, 6, 74}) EXPECT_EQ(bank.Effect(i)->buffer()->GetVolume(), -10000);
    bank.SetVolume(-1500);
    for (int i : {0, 6, 74}) EXPECT_EQ(bank.Effect(i)->buffer()->GetVolume(), -1500);
}

TEST(SoundBank, PlayingASlotAgainRestartsIt)
{
    // The cursor is moved by hand here. An open device would pull from the same mixer and could
    // move it between PlaySE and the check for 0.
    if (DSoundData::GetInstance()->IsOpen()) GTEST_SKIP() << "a sound device is open in this process";
    SoundManager bank;
    ASSERT_TRUE(bank.LoadSE());
    SoundBuffer* b = bank.Effect(6)->buffer();
    ASSERT_TRUE(bank.PlaySE(6, 0));
    // Render counts stereo frames, so 1000 frames need 2000 samples.
    std::vector<int16_t> out(2000);
    DSoundData::GetInstance()->mixer().Render(out.data(), 1000);
    // A clip played once that ended within these 1000 frames, about 23 ms at 44.1 kHz, would be
    // back at 0 and fail here.
    EXPECT_GT(b->GetCurrentPosition(), 0u);
    ASSERT_TRUE(bank.PlaySE(6, 0));
    EXPECT_EQ(b->GetCurrentPosition(), 0u);
    EXPECT_TRUE(b->IsPlaying());
    bank.StopSE(6);
    EXPECT_FALSE(b->IsPlaying());
}

TEST(SoundBank, VoicesLoadReleaseAndLoadAgain)
{
    ErrorRecorder errors;
    SoundManager bank;
    ASSERT_TRUE(bank.LoadVoice());
    EXPECT_FALSE(bank.LoadVoice());
    EXPECT_EQ(bank.voiceCount(), 48u);
    for (int i = 0; i < SoundManager::kVoiceClips; ++i) EXPECT_TRUE(bank.Voice(i)->HasBuffer()) << i;
    bank.PlayVoice(47, 0);
    EXPECT_TRUE(bank.Voice(47)->buffer()->IsPlaying());
    bank.PlayVoice(48, 0);
    // Voice 47 was started just before, so the release also has to cope with a started clip.
    // Afterwards the count is 0, which is what lets LoadVoice succeed again.
    bank.ReleaseVoice();
    EXPECT_EQ(bank.voiceCount(), 0u);
    EXPECT_EQ(bank.Voice(0), nullptr);
    ASSERT_TRUE(bank.LoadVoice());
    EXPECT_EQ(bank.voiceCount(), 48u);
    EXPECT_TRUE(errors.texts.empty());
}

TEST(SoundBank, MusicMembersAreLongerThanTheirLoopPoints)
{
    struct Case {
        const char16_t* member;
        uint32_t loopMs;
    };
    // A loopMs of 0 means the piece starts over from its first byte, so only the two-second
    // minimum remains to be met.
    for (Case c : {Case{u"title.wav", 12573}, Case{u"teamselect01.wav", 9587}, Case{u"lselect.wav", 12000},
                   Case{u"cselect.wav", 9230}, Case{u"ed_eplo.wav", 27096}, Case{u"result.wav", 0},
                   Case{u"fanfare01.wav", 10000}, Case{u"ed.wav", 0}, Case{u"dairan01.wav", 27700},
                   Case{u"dairan02.wav", 13793}, Case{u"dairan03.wav", 7500}, Case{u"dairan04.wav", 14400},
                   Case{u"fanfare.wav", 29669}, Case{u"tinkon100.wav", 62222}, Case{u"tinkon101.wav", 3900},
                   Case{u"tinkon102.wav", 0}, Case{u"tinkon200.wav", 11368}, Case{u"tinkon201.wav", 12000},
                   Case{u"race00.wav", 9116}, Case{u"race01.wav", 6300}, Case{u"race02.wav", 20098}}) {
        SCOPED_TRACE(std::string(c.member, c.member + std::char_traits<char16_t>::length(c.member)));
        uint32_t offset = 0;
        const uint32_t size = PackFindMember(u"data\\Sound.npf", c.member, offset);
        ASSERT_GT(size, 0u);
        DSWaveOpenClass r;
        WaveFormat f;
        // The format comes first because its byte rate turns milliseconds into bytes. At 176400
        // bytes per second a loop point of 12000 ms is byte 2116800, and the data must then be
        // longer than 2116800 + 352800 = 2469600 bytes.
        ASSERT_TRUE(r.ReadFormat(u"data\\Sound.npf", f, nullptr, size, offset));
        EXPECT_TRUE(f.IsPlayable());
        const uint32_t data = r.ProbeDataSize(u"data\\Sound.npf", size, offset);
        // At least two seconds of music after the restart offset.
        EXPECT_GT(data, StreamSData::RestartOffset(StreamSData::LoopPointBytes(c.loopMs, f.avgBytesPerSec)) +
                            2 * f.avgBytesPerSec);
    }
    std::vector<uint8_t> koto;
    EXPECT_GT(PackReadMember(u"data\\se.npf", u"koto.wav", koto), 0u);
}
