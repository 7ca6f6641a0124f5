// The pack readers: lookups, whole and chunked reads, and every failure of the table.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TestSupport.h"
#include "platform/ByteWriter.h"
#include "platform/PackFile.h"
#include "platform/PackWriter.h"
#include "platform/Utf16.h"

namespace {

// Checks reading members out of a pack by writing small packs into a temporary folder and asking
// for members by name. A pack is a 16-bit count, then 72-byte entries of a 64-byte name, a 32-bit
// offset and a 32-bit size, then the data. The fixture supplies the folder, the path conversion
// and a record of reported errors. Some packs come from PackWriter, others are laid out byte by
// byte so that they can hold repeated names or damage. An image set in memory for a path is read
// in place of the file until it is cleared, so the tests pair the two calls.
std::vector<uint8_t> Bytes(std::initializer_list<int> v)
{
    std::vector<uint8_t> out;
    for (int b : v) out.push_back(static_cast<uint8_t>(b));
    return out;
}

class PackFileTest : public ::testing::Test {
protected:
    std::u16string Path(const std::string& name) { return utf16::FromUtf8(dir.file(name)); }
    std::u16string Make(const std::string& name, const std::vector<uint8_t>& image)
    {
        WriteFileBytes(dir.file(name), image);
        return Path(name);
    }
    // Callers rely on these sizes: 120001 bytes in chunks of 50000 end in a short chunk of 20001,
    // and the offset of "other" is the sum of what lies before it.
    std::u16string MakeGood()
    {
        PackWriter w;
        w.Add("Item.bmp", Bytes({1, 2, 3, 4, 5}));
        w.Add("big.bin", std::vector<uint8_t>(120001, 7));
        w.Add("other", Bytes({9}));
        return Make("good.npf", w.Build());
    }
    TempDir dir;
    // Texts pile up over a whole test, so a test that expects one message from one call clears the
    // list first.
    ErrorRecorder errors;
};

TEST_F(PackFileTest, ReadsFindsAndChunksMembers)
{
    std::u16string pack = MakeGood();
    std::vector<uint8_t> buf;
    EXPECT_EQ(PackReadMember(pack, u"Item.bmp", buf), 5u);
    EXPECT_EQ(buf, Bytes({1, 2, 3, 4, 5}));
    EXPECT_EQ(PackReadMemberChunked(pack, u"big.bin", buf, 50000), 120001u);
    EXPECT_EQ(buf, std::vector<uint8_t>(120001, 7));
    uint32_t offset = 0;
    EXPECT_EQ(PackFindMember(pack, u"other", offset), 1u);
    // The count, three entries and the two earlier members come first: 2 + 216 + 5 + 120001 =
    // 120224, counted from the start of the pack.
    EXPECT_EQ(offset, 2u + 3 * 72 + 5 + 120001);
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(PackFileTest, BackslashPathsMapToFolders)
{
    PackWriter w;
    w.Add("a", Bytes({42}));
    WriteFileBytes(dir.file("sub/x.npf"), w.Build());
    std::vector<uint8_t> buf;
    // The backslashes are put in by hand, because the file was written under a forward-slash path
    // and the reader has to turn one into the other.
    std::u16string path = utf16::FromUtf8(dir.path().string()) + u"\\sub\\x.npf";
    EXPECT_EQ(PackReadMember(path, u"a", buf), 1u);
}

TEST_F(PackFileTest, FirstOfTwoEqualNamesWins)
{
    ByteWriter w;
    w.I16(2);
    // Two entries end at byte 2 + 144 = 146, where the first member's single byte lies; the
    // second's is at 147. The bytes differ, 11 and 22, so the value read tells which entry was
    // used.
    w.FixedString("dup", 64); w.U32(2 + 144); w.U32(1);
    w.FixedString("dup", 64); w.U32(2 + 145); w.U32(1);
    w.U8(11); w.U8(22);
    std::u16string pack = Make("dup.npf", w.bytes());
    std::vector<uint8_t> buf;
    ASSERT_EQ(PackReadMember(pack, u"dup", buf), 1u);
    EXPECT_EQ(buf[0], 11);
}

struct FailureCase {
    const char* what;
    std::vector<uint8_t> image;  // empty: the pack is missing
    std::u16string member;
    // Expected from both PackReadMember and PackFindMember; the chunked reader numbers some of its
    // messages differently.
    std::u16string wholeMessage;
    std::u16string chunkedMessage;
};

// Builds a pack of one entry named "m" whose offset and size need not agree with the data that
// follows. The data starts at 2 + 72 = 74, so offset 74 with size 11 over 10 bytes claims byte 84
// of an image that ends at 83.
std::vector<uint8_t> OneEntry(uint32_t offset, uint32_t size, size_t dataBytes)
{
    ByteWriter w;
    w.I16(1);
    w.FixedString("m", 64);
    w.U32(offset);
    w.U32(size);
    w.Zeros(dataBytes);
    return w.bytes();
}

TEST_F(PackFileTest, FailuresReportTheirMessageAndReturnZero)
{
    std::vector<uint8_t> truncatedEntry = OneEntry(74, 1, 1);
    // Forty bytes keep the count but only 38 of the name's 64, so the table ends inside its first
    // entry.
    truncatedEntry.resize(40);
    ByteWriter zero;
    zero.I16(0);
    ByteWriter negative;
    negative.I16(-3);
    // A count of zero or below gives the same message as a name that is not there. The 64-letter
    // name fails although the pack is sound, since the field has no room for its terminator.
    // Offset 0xFFFFFFF0 plus size 0x20 would wrap to 16 in 32 bits and seem to fit, so this case
    // demands a bounds check that does not wrap.
    const FailureCase cases[] = {
        {"missing pack", {}, u"m", u"パックファイルオープン失敗。", u"パックファイルオープン失敗(3)。"},
        {"short count", Bytes({1}), u"m", u"パックファイル数が不正です。", u"パックファイル数が不正です(3)。"},
        {"truncated entry", truncatedEntry, u"m", u"パックファイルが壊れています。", u"パックファイルが壊れています(3)。"},
        {"long name", OneEntry(74, 1, 1), std::u16string(64, u'a'), u"パックファイルが壊れています。(2)",
         u"パックファイルが壊れています。(4)"},
        {"case mismatch", OneEntry(74, 1, 1), u"M", u"ファイルが異常です。", u"ファイルが異常です。"},
        {"zero count", zero.bytes(), u"m", u"ファイルが異常です。", u"ファイルが異常です。"},
        {"negative count", negative.bytes(), u"m", u"ファイルが異常です。", u"ファイルが異常です。"},
        {"member one byte past the end", OneEntry(74, 11, 10), u"m", u"パックファイルが壊れています(1)。",
         u"パックファイルが壊れています(4)。"},
        {"member past the end", OneEntry(74, 100, 10), u"m", u"パックファイルが壊れています(1)。",
         u"パックファイルが壊れています(4)。"},
        {"offset past the end", OneEntry(0xFFFFFFF0u, 0x20, 1), u"m", u"パックファイルが壊れています(1)。",
         u"パックファイルが壊れています(4)。"},
    };
    int n = 0;
    // Each damaged pack on disk, then the same bytes served from memory in place of a pack file.
    for (const bool memory : {false, true})
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(memory ? "in memory" : "on disk");
        std::u16string pack;
        if (c.image.empty()) {
            pack = Path("absent.npf");
        } else if (memory) {
            pack = Path("memory.npf");
            PackSetMemoryImage(pack, c.image);
        } else {
            pack = Make("f" + std::to_string(n++) + ".npf", c.image);
        }
        // Starts with a byte in it, so that finding it empty afterwards shows the failed read
        // cleared it.
        std::vector<uint8_t> buf{1};
        errors.texts.clear();
        EXPECT_EQ(PackReadMember(pack, c.member, buf), 0u);
        EXPECT_TRUE(buf.empty());
        // One failure must give exactly one message; the check also guards the index on the next
        // line.
        ASSERT_EQ(errors.texts.size(), 1u);
        EXPECT_EQ(errors.texts[0], c.wholeMessage);

        errors.texts.clear();
        EXPECT_EQ(PackReadMemberChunked(pack, c.member, buf, 50000), 0u);
        ASSERT_EQ(errors.texts.size(), 1u);
        EXPECT_EQ(errors.texts[0], c.chunkedMessage);

        errors.texts.clear();
        // An arbitrary marker: a failed lookup must leave the caller's offset untouched.
        uint32_t offset = 12345;
        EXPECT_EQ(PackFindMember(pack, c.member, offset), 0u);
        EXPECT_EQ(offset, 12345u);
        ASSERT_EQ(errors.texts.size(), 1u);
        EXPECT_EQ(errors.texts[0], c.wholeMessage);
        // The in-memory cases share one path, so the image is dropped before the next case;
        // on-disk paths have none set.
        PackClearMemoryImage(pack);
    }
}

TEST_F(PackFileTest, AMemoryImageStandsInForThePackFile)
{
    PackWriter w;
    w.Add("a", Bytes({1, 2, 3}));
    w.Add("b", std::vector<uint8_t>(70000, 5));
    const std::u16string pack = MakeGood();  // on disk: other members
    PackSetMemoryImage(pack, w.Build());
    std::vector<uint8_t> buf;
    EXPECT_EQ(PackReadMember(pack, u"a", buf), 3u);
    EXPECT_EQ(buf, Bytes({1, 2, 3}));
    EXPECT_EQ(PackReadMemberChunked(pack, u"b", buf, 50000), 70000u);
    EXPECT_EQ(buf, std::vector<uint8_t>(70000, 5));
    // The image replaces the file completely: a name missing from it is not looked up on disk.
    // This expected failure leaves a message behind.
    EXPECT_EQ(PackReadMember(pack, u"Item.bmp", buf), 0u) << "the file on disk is not read";
    PackClearMemoryImage(pack);
    EXPECT_EQ(PackReadMember(pack, u"Item.bmp", buf), 5u);
    // An empty image reads as an empty file.
    PackSetMemoryImage(pack, {});
    errors.texts.clear();
    EXPECT_EQ(PackReadMember(pack, u"a", buf), 0u);
    EXPECT_EQ(errors.texts, std::vector<std::u16string>{u"パックファイル数が不正です。"});
    PackClearMemoryImage(pack);
}

TEST_F(PackFileTest, NameOfSixtyThreeBytesIsFound)
{
    std::string name(63, 'n');
    PackWriter w;
    ASSERT_TRUE(w.Add(name, Bytes({5})));
    // The name field is 64 bytes with its terminator, so 63 is the longest name. The refused
    // member must not spoil the pack built afterwards.
    EXPECT_FALSE(w.Add(std::string(64, 'n'), Bytes({5})));
    std::u16string pack = Make("long.npf", w.Build());
    std::vector<uint8_t> buf;
    EXPECT_EQ(PackReadMember(pack, utf16::FromUtf8(name), buf), 1u);
}

}  // namespace

// Large members come whole and exact, at offsets that fall anywhere in a page, from the file and from
// a memory image alike, over whatever the buffer held before; sizes on both sides of the point where
// reading gives way to copying from a mapping.
TEST_F(PackFileTest, LargeMembersReadExactlyAtAnyOffsetFromFileAndImage)
{
    auto pattern = [](size_t n, uint32_t seed) {
        std::vector<uint8_t> v(n);
        // The first term repeats every 256 bytes, so i >> 9 is added to make data from another
        // page differ: with seed 4, byte 0 is 28 and byte 4096 is 36.
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 31 + seed * 7 + (i >> 9)) & 0xFF);
        return v;
    };
    // Six entries put the first member at 2 + 432 = 434; its three bytes move the next to 437, so
    // the large ones do not start on page boundaries.
    const std::pair<const char*, std::vector<uint8_t>> members[] = {
        {"odd", pattern(3, 1)},          {"just below", pattern(65535, 2)}, {"just at", pattern(65536, 3)},
        {"big", pattern(200001, 4)},     {"page", pattern(4096 * 20, 5)},   {"last", pattern(70001, 6)},
    };
    PackWriter w;
    for (const auto& [name, bytes] : members) w.Add(name, bytes);
    const std::vector<uint8_t> image = w.Build();
    const std::u16string pack = Make("large.npf", image);
    for (bool fromImage : {false, true}) {
        if (fromImage) PackSetMemoryImage(pack, image);
        for (const auto& [name, bytes] : members) {
            std::vector<uint8_t> buf(300000, 0xEE);  // leftovers, longer than any member
            EXPECT_EQ(PackReadMember(pack, utf16::FromUtf8(name), buf), bytes.size()) << name;
            EXPECT_EQ(buf, bytes) << name << (fromImage ? " (image)" : " (file)");
        }
        if (fromImage) PackClearMemoryImage(pack);
    }
    // A member that runs past the end of a cut pack is refused as before, and the buffer is empty.
    const std::vector<uint8_t> cut(image.begin(), image.end() - 100);
    const std::u16string cutPack = Make("cut.npf", cut);
    std::vector<uint8_t> buf(10, 1);
    EXPECT_EQ(PackReadMember(cutPack, u"last", buf), 0u);
    EXPECT_TRUE(buf.empty());
    // The list was not cleared before, so this also shows that the reads above reported nothing.
    EXPECT_EQ(errors.texts, std::vector<std::u16string>{u"パックファイルが壊れています(1)。"});
}
