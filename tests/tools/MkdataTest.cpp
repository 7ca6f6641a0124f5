// The data builder: byte-deterministic packs whose members read back through the game's readers.
#include <gtest/gtest.h>

#include "BmpWriter.h"
#include "Canvas.h"
#include "PackSet.h"
#include "TestSupport.h"
#include "WavWriter.h"
#include "platform/PackFile.h"
#include "platform/Utf16.h"

TEST(Mkdata, TwoRunsGiveIdenticalPacks)
{
    PackSet a, b;
    BuildAllPacks(a);
    BuildAllPacks(b);
    auto ia = a.Build(), ib = b.Build();
    // Two empty results would compare equal and prove nothing.
    ASSERT_FALSE(ia.empty());
    ASSERT_EQ(ia.size(), ib.size());
    for (const auto& [name, image] : ia) {
        SCOPED_TRACE(name);
        // With equal sizes, finding each name of the first run in the second shows that both hold
        // the same names. It must stop here on a miss, since at() would throw.
        ASSERT_TRUE(ib.count(name));
        EXPECT_TRUE(image == ib.at(name));
    }
}

TEST(Mkdata, WrittenPacksReadBack)
{
    TempDir dir;
    PackSet set;
    set.Add("t.npf", "one", {1, 2, 3});
    set.Add("t.npf", "two", {4});
    ASSERT_TRUE(set.WriteTo(dir.path().string()));
    std::vector<uint8_t> buf;
    std::u16string pack = utf16::FromUtf8(dir.file("t.npf"));
    // Reading the second member shows that lookup goes by name and returns that member's own
    // length.
    EXPECT_EQ(PackReadMember(pack, u"two", buf), 1u);
    EXPECT_EQ(buf[0], 4);
}

TEST(Mkdata, BmpAndWavHeadersHaveTheirSizes)
{
    Canvas c8(5, 3, 8, 1);
    std::vector<uint8_t> bmp = BmpWriter::Write(c8);
    // 14 + 40 + 1024 palette + 3 rows of 8 bytes (5 padded to 4).
    EXPECT_EQ(bmp.size(), 14u + 40 + 1024 + 3 * 8);
    // Byte 28 is the low byte of the bit depth.
    EXPECT_EQ(bmp[28], 8);
    Canvas c24(5, 3, 24, 0xFF112233);
    bmp = BmpWriter::Write(c24);
    // No palette at 24 bits; 5 * 3 = 15 bytes a row, padded to 16.
    EXPECT_EQ(bmp.size(), 14u + 40 + 3 * 16);
    EXPECT_EQ(bmp[54], 0x33);  // blue first
    std::vector<uint8_t> wav = WavWriter::Write(WavWriter::Tone(440, 100, 22050, 2), 2, 22050);
    // 100 ms at 22050 Hz is 2205 frames, each of 2 channels of 2 bytes, behind a 44-byte header:
    // 8864 in all.
    EXPECT_EQ(wav.size(), 44u + 2205 * 2 * 2);
}
