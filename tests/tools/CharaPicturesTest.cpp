// The character pictures the data builder writes: every sheet, palette and portrait the
// loaders ask for, at the sizes and colour depth they expect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/CharaId.h"
#include "chara/CharaSheetTable.h"
#include "platform/ByteReader.h"
#include "platform/PackFile.h"
#include "platform/Utf16.h"

namespace {

struct BmpHead {
    int32_t width = 0, height = 0;
    uint16_t bits = 0;
};

// Loads the whole member and picks three fields out of its headers. Anything shorter than 54 bytes
// (14 of file header, 40 of info header) fails with head untouched; the BM signature is tested
// last, so head may be filled although the result is false.
bool ReadHead(const char* pack, const std::string& member, BmpHead& head)
{
    std::vector<uint8_t> buf;
    if (PackReadMember(utf16::FromUtf8(pack), utf16::FromUtf8(member), buf) < 54) return false;
    ByteReader r(buf.data(), buf.size());
    // 14 bytes of file header and the 4-byte size of the info header come before the width.
    r.Skip(18);
    head.width = r.I32();
    head.height = r.I32();
    // The plane count lies between the height and the bit depth.
    r.Skip(2);
    head.bits = r.U16();
    return buf[0] == 'B' && buf[1] == 'M';
}

}  // namespace

TEST(CharaPictures, EverySheetAndPaletteOfEveryStem)
{
    for (int id = 0; id < kCharaCount; ++id) {
        const int members[3] = {-1, 0, 1};
        for (int member : members) {
            // Members 0 and 1 are asked for only with Triskalen; every other id is checked once,
            // with member -1.
            if (member != -1 && id != CharaName::Triskalen) continue;
            for (int scene : {6, 8}) {
                for (bool right : {false, true}) {
                    const std::string name = LargeSheetName(id, member, scene, right);
                    SCOPED_TRACE(name);
                    BmpHead h;
                    ASSERT_TRUE(ReadHead(LargeSheetPack(id, scene), name, h));
                    EXPECT_EQ(h.width, 1024 + FindCharaSheetInfo(id)->extraWidth);
                    EXPECT_EQ(h.height, 1024 + FindCharaSheetInfo(id)->extraHeight);
                    EXPECT_EQ(h.bits, 8);
                }
            }
            BmpHead h;
            ASSERT_TRUE(ReadHead(kImagePack, SmallSheetName(id, member), h)) << id;
            EXPECT_EQ(h.width, 128);
            EXPECT_EQ(h.height, 512);
            for (int p = 0; p < 4; ++p) {
                std::vector<uint8_t> buf;
                const std::string name = PaletteName(id, member, p);
                // 256 entries of 4 bytes each.
                EXPECT_EQ(PackReadMember(utf16::FromUtf8(kColourPack), utf16::FromUtf8(name), buf),
                          1024u)
                    << name;
            }
        }
    }
    // This bound is a literal, so it does not follow kCharaCount when that changes.
    for (int id = 0; id <= 46; ++id) {
        BmpHead h;
        ASSERT_TRUE(ReadHead(kPortraitPack, PortraitName(id), h)) << id;
        EXPECT_EQ(h.width, 640);
        EXPECT_EQ(h.height, 480);
    }
}

TEST(CharaPictures, TeamPalettesDifferInTheTorsoOnly)
{
    std::vector<uint8_t> pal[4];
    // The full 1024 bytes are asserted because the comparison below indexes up to 255 * 4 + 3 =
    // 1023.
    for (int p = 0; p < 4; ++p)
        ASSERT_EQ(PackReadMember(utf16::FromUtf8(kColourPack),
                                 utf16::FromUtf8(PaletteName(CharaName::Dolwen, -1, p)), pal[p]),
                  1024u);
    int differing = 0;
    for (int i = 0; i < 256; ++i) {
        bool same = true;
        for (int p = 1; p < 4; ++p)
            for (int k = 0; k < 4; ++k) same = same && pal[p][i * 4 + k] == pal[0][i * 4 + k];
        // An entry counts once, however many of its bytes or palettes differ from palette 0.
        if (!same) ++differing;
    }
    EXPECT_EQ(differing, 3);
    // Entry 0 is the transparent magenta, stored blue, green, red, reserved.
    EXPECT_EQ(pal[0][0], 0xFF);
    EXPECT_EQ(pal[0][1], 0x00);
    EXPECT_EQ(pal[0][2], 0xFF);
    EXPECT_EQ(pal[0][3], 0x00);
}

namespace {

// The palette index at (x, y) of an 8-bit picture (rows stored bottom-up), -1 outside.
int PixelAt(const std::vector<uint8_t>& bmp, int x, int y)
{
    ByteReader r(bmp.data(), bmp.size());
    // Offset 10 holds the start of the pixel data, which lies behind the palette.
    r.Skip(10);
    const uint32_t offset = r.U32();
    r.Skip(4);
    // The declarators are evaluated left to right, so the width is read before the height, as the
    // header stores them.
    const int32_t w = r.I32(), h = r.I32();
    // A negative height, which marks a top-down bitmap, also ends here: y >= h then holds for
    // every y from 0 up.
    if (x < 0 || y < 0 || x >= w || y >= h) return -1;
    // Rows are padded to a multiple of 4 bytes: a width of 1024 stays 1024, 1025 becomes 1028.
    const size_t stride = (static_cast<size_t>(w) + 3) & ~size_t{3};
    // Row y = 0 of the picture is the last one stored, h - 1 strides in.
    const size_t at = offset + stride * static_cast<size_t>(h - 1 - y) + static_cast<size_t>(x);
    return at < bmp.size() ? bmp[at] : -1;
}

}  // namespace

TEST(CharaPictures, TheFlowerCellsOfCharacter22AreDrawnOnBothSheets)
{
    struct Cell {
        int x, y, w, h;
    };
    // The seed, then the three bloom stages of the small and the large flower.
    const Cell cells[] = {{0, 959, 14, 17},    {648, 430, 107, 172}, {756, 430, 107, 172}, {864, 430, 107, 172},
                          {648, 602, 107, 172}, {756, 602, 107, 172}, {864, 602, 107, 172}};
    for (bool right : {false, true}) {
        const std::string name = LargeSheetName(CharaName::Fend, -1, 8, right);
        std::vector<uint8_t> bmp;
        // PixelAt reads the headers without checking the length, so the size must be established
        // first.
        ASSERT_GT(PackReadMember(utf16::FromUtf8(LargeSheetPack(CharaName::Fend, 8)), utf16::FromUtf8(name), bmp),
                  54u);
        for (const Cell& c : cells) {
            SCOPED_TRACE(c.x);
            SCOPED_TRACE(c.y);
            int drawn = 0;
            // Index 0, the transparent entry, and the -1 of a pixel outside both count as not
            // drawn.
            for (int y = c.y; y < c.y + c.h; ++y)
                for (int x = c.x; x < c.x + c.w; ++x) drawn += PixelAt(bmp, x, y) > 0 ? 1 : 0;
            // More than a twentieth of the cell must be drawn: for the seed 14 * 17 / 20 = 11, so
            // at least 12 pixels.
            EXPECT_GT(drawn, c.w * c.h / 20);
            // The outline marks the cell's edge.
            EXPECT_GT(PixelAt(bmp, c.x, c.y), 0);
            // The far corner is inclusive: for the seed, (0 + 14 - 1, 959 + 17 - 1) = (13, 975).
            EXPECT_GT(PixelAt(bmp, c.x + c.w - 1, c.y + c.h - 1), 0);
        }
    }
}
