// Picture decoding from memory: formats, row order, sizing, colour keys, the palette swap and every
// header check; and the cell table of TexData.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BmpWriter.h"
#include "Canvas.h"
#include "platform/BmpDecoder.h"
#include "platform/ByteWriter.h"
#include "platform/TexData.h"

namespace {

// A BMP written field by field: bits per pixel, width, height (negative = rows from the top), the
// colour table and the rows as they lie in the file.
std::vector<uint8_t> MakeBmp(uint16_t bits, int32_t w, int32_t h, const std::vector<uint32_t>& table,
                             const std::vector<std::vector<uint8_t>>& fileRows)
{
    ByteWriter b;
    // The pixels start after the 14-byte file header, the 40-byte info header and four bytes per
    // colour: 54 with no table, 70 with four colours, 1078 with 256.
    uint32_t off = 14 + 40 + 4 * static_cast<uint32_t>(table.size());
    b.U8('B');
    b.U8('M');
    // The file size field stays 0, and so does the image size further down. The pictures still
    // have to decode, so the decoder must measure the buffer itself.
    b.U32(0);
    b.U32(0);
    b.U32(off);
    // The info header starts here, at byte 14. Its fields fall at 18 for the width, 22 for the
    // height, 26 for the planes, 28 for the bit count, 30 for the compression and 46 for the
    // colour count; the tests below patch them by these offsets.
    b.U32(40);
    b.I32(w);
    b.I32(h);
    b.U16(1);
    b.U16(bits);
    b.U32(0);
    b.U32(0);
    b.U32(0);
    b.U32(0);
    b.U32(static_cast<uint32_t>(table.size()));
    b.U32(0);
    // A colour 0x00RRGGBB written low byte first lies in the file as blue, green, red, 0, the
    // order a BMP table has.
    for (uint32_t c : table) b.U32(c);
    for (const auto& row : fileRows) {
        b.Bytes(row);
        // Rows are padded to a multiple of four bytes: a row of 6 gets 2 more, and the outer
        // remainder turns the 4 that a row of 8 would get into 0.
        b.Zeros((4 - row.size() % 4) % 4);
    }
    return b.bytes();
}

}  // namespace

TEST(BmpDecoder, RowOrderAndFormats)
{
    // Two rows of two pixels: red green / blue white, in each format and both row orders.
    const uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF;
    // The bytes run blue, green, red, so 00 00 FF is red.
    std::vector<uint8_t> rgbTop = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00};
    std::vector<uint8_t> rgbBottom = {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF};
    // The fourth byte is 0x7F rather than 0xFF, so a decoder that took it for alpha would miss the
    // opaque colours expected below.
    std::vector<uint8_t> argbTop = {0x00, 0x00, 0xFF, 0x7F, 0x00, 0xFF, 0x00, 0x7F};
    std::vector<uint8_t> argbBottom = {0xFF, 0x00, 0x00, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F};
    std::vector<uint32_t> table = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    // In the packed formats the leftmost pixel sits in the highest bits: 0x23 holds index 2 and
    // then 3, and 0x40 is binary 01000000, index 0 and then 1. The bottom-up rows are listed
    // bottom row first, the top-down ones as they are seen.
    struct Case {
        const char* name;
        std::vector<uint8_t> bmp;
    } cases[] = {
        {"24 bottom-up", MakeBmp(24, 2, 2, {}, {rgbBottom, rgbTop})},
        {"24 top-down", MakeBmp(24, 2, -2, {}, {rgbTop, rgbBottom})},
        {"32 bottom-up, opaque", MakeBmp(32, 2, 2, {}, {argbBottom, argbTop})},
        {"8 bottom-up", MakeBmp(8, 2, 2, table, {{2, 3}, {0, 1}})},
        {"8 top-down", MakeBmp(8, 2, -2, table, {{0, 1}, {2, 3}})},
        {"4 bottom-up", MakeBmp(4, 2, 2, table, {{0x23}, {0x01}})},
        {"1 bottom-up", MakeBmp(1, 2, 2, {0x00FF0000, 0x0000FF00}, {{0x40}, {0x40}})},
    };
    for (const Case& c : cases) {
        DecodedImage img;
        // Sizes of 0 round up to powers of two, which leaves 2 by 2 as it is, so there is no
        // padding to allow for.
        ASSERT_EQ(BmpDecoder::Decode(c.bmp, 0, 0, 0, img), BmpDecoder::Error::None) << c.name;
        ASSERT_EQ(img.width, 2u);
        ASSERT_EQ(img.height, 2u);
        EXPECT_EQ(img.at(0, 0), red) << c.name;
        EXPECT_EQ(img.at(1, 0), green) << c.name;
        // One bit offers only two colours, so that picture has red and green in both rows and no
        // blue or white to look for.
        if (std::string(c.name).starts_with("1 ")) {
            EXPECT_EQ(img.at(0, 1), red) << c.name;
            EXPECT_EQ(img.at(1, 1), green) << c.name;
        } else {
            EXPECT_EQ(img.at(0, 1), blue) << c.name;
            EXPECT_EQ(img.at(1, 1), white) << c.name;
        }
    }
}

TEST(BmpDecoder, SizesKeysAndPadding)
{
    // Five pixels of three bytes make 15 bytes, so the rows of this picture carry a padding byte;
    // three rows and five columns also both need rounding up.
    Canvas pic(5, 3, 24, 0xFF102030);
    pic.Set(0, 0, 0xFFFF00FF);
    pic.Set(4, 2, 0xFF000000);
    std::vector<uint8_t> bmp = BmpWriter::Write(pic);

    DecodedImage img;
    // Size 0: rounded up to powers of two, the picture at the top-left, the rest transparent.
    ASSERT_EQ(BmpDecoder::Decode(bmp, 0xFFFF00FF, 0, 0, img), BmpDecoder::Error::None);
    // 5 rounds up to 8 and 3 to 4. Column 5 and row 3 are therefore the first that lie outside the
    // picture.
    EXPECT_EQ(img.width, 8u);
    EXPECT_EQ(img.height, 4u);
    EXPECT_EQ(img.at(0, 0), 0u) << "magenta key";
    EXPECT_EQ(img.at(1, 0), 0xFF102030u);
    EXPECT_EQ(img.at(4, 2), 0xFF000000u) << "black is not the key here";
    EXPECT_EQ(img.at(5, 0), 0u);
    EXPECT_EQ(img.at(0, 3), 0u);

    // Decodes into the same image again: the magenta pixel cleared a moment ago must return now
    // that black is the key.
    ASSERT_EQ(BmpDecoder::Decode(bmp, 0xFF000000, 0, 0, img), BmpDecoder::Error::None);
    EXPECT_EQ(img.at(0, 0), 0xFFFF00FFu);
    EXPECT_EQ(img.at(4, 2), 0u) << "black key";

    // An explicit size is taken as it is, with no scaling; a smaller one cuts the picture.
    ASSERT_EQ(BmpDecoder::Decode(bmp, 0, 640, 480, img), BmpDecoder::Error::None);
    EXPECT_EQ(img.width, 640u);
    EXPECT_EQ(img.height, 480u);
    // The corner pixel keeps its place in the larger image, so nothing was scaled. It also stays
    // opaque black, since a key of 0 does not take black away.
    EXPECT_EQ(img.at(4, 2), 0xFF000000u);
    EXPECT_EQ(img.at(5, 2), 0u);
    ASSERT_EQ(BmpDecoder::Decode(bmp, 0, 2, 2, img), BmpDecoder::Error::None);
    EXPECT_EQ(img.pixels.size(), 4u);

    // 0 gives 1 rather than an empty side, and a size that is already a power of two stays.
    EXPECT_EQ(BmpDecoder::RoundUpPow2(0), 1u);
    EXPECT_EQ(BmpDecoder::RoundUpPow2(852), 1024u);
    EXPECT_EQ(BmpDecoder::RoundUpPow2(512), 512u);
}

// A decode into a buffer that held another picture, and one band of rows at a time into a buffer
// of leftovers, write every texel: the picture's as decoded, the padding transparent black.
TEST(BmpDecoder, ReusedBuffersAndBandsClearOnlyAndAllThePadding)
{
    // In an 8-bit canvas the values are palette indices: 2 everywhere and 7 in the last corner.
    Canvas pic(5, 3, 8, 2);
    pic.Set(4, 2, 7);
    const std::vector<uint8_t> bmp = BmpWriter::Write(pic);
    DecodedImage whole;
    ASSERT_EQ(BmpDecoder::Decode(bmp, 0, 8, 4, whole), BmpDecoder::Error::None);

    DecodedImage reused;
    // 200 leftovers against the 8 * 4 = 32 texels needed: the buffer must also end up at the right
    // length to equal the reference.
    reused.pixels.assign(200, 0xDEADBEEFu);
    ASSERT_EQ(BmpDecoder::Decode(bmp, 0, 8, 4, reused), BmpDecoder::Error::None);
    EXPECT_EQ(reused.pixels, whole.pixels);
    EXPECT_EQ(reused.at(5, 0), 0u);
    EXPECT_EQ(reused.at(0, 3), 0u);
    // Guards against the opposite mistake, clearing texels that belong to the picture.
    EXPECT_NE(reused.at(4, 2), 0u);

    BmpDecoder::Picture p;
    // Open checks the headers and settles the size without writing texels; DecodeRows then fills
    // any run of rows from the result.
    ASSERT_EQ(BmpDecoder::Open(bmp, 0, 8, 4, p), BmpDecoder::Error::None);
    EXPECT_EQ(p.width, 8u);
    EXPECT_EQ(p.height, 4u);
    // With four rows, bands of 3 leave a short last band, and it holds nothing but the padding
    // row. Bands of 1 give every row its own call.
    for (uint32_t band : {1u, 3u}) {
        std::vector<uint32_t> rows(static_cast<size_t>(p.width) * p.height, 0xDEADBEEFu);
        for (uint32_t y = 0; y < p.height; y += band) {
            // Filled with leftovers anew for each band, so a texel DecodeRows skips shows up as
            // 0xDEADBEEF in the comparison.
            std::vector<uint32_t> scratch(static_cast<size_t>(band) * p.width, 0xDEADBEEFu);
            // For bands of 3 the second turn starts at row 3 and takes min(3, 4 - 3) = 1 row,
            // which keeps the request inside the picture.
            const uint32_t n = std::min(band, p.height - y);
            BmpDecoder::DecodeRows(p, y, n, scratch.data(), p.width);
            std::copy_n(scratch.begin(), static_cast<size_t>(n) * p.width, rows.begin() + static_cast<ptrdiff_t>(y) * p.width);
        }
        EXPECT_EQ(rows, whole.pixels) << "bands of " << band;
    }
}

TEST(BmpDecoder, RejectsBrokenHeaders)
{
    Canvas pic(4, 4, 8, 0);
    const std::vector<uint8_t> good = BmpWriter::Write(pic);
    // Copies the good picture and overwrites a field low byte first: with(28, 40, 2) writes 28 00
    // in hexadecimal at the bit count. One field changes per copy, so the error belongs to the
    // check being tested.
    auto with = [&](size_t at, uint32_t value, int bytes) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return b;
    };
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    // The extreme values aim at the arithmetic. A height of 0x40000000 with four-byte rows makes
    // 0x100000000 bytes, which is 0 in 32 bits, and 0x80000000 is the one negative height whose
    // sign cannot be turned in 32 bits. An offset of 0xFFFFFF00 would wrap likewise if a length
    // were added to it.
    struct Case {
        const char* name;
        std::vector<uint8_t> bmp;
        BmpDecoder::Error want;
    } cases[] = {
        {"size 0", {}, BmpDecoder::Error::TruncatedHeader},
        {"truncated header", cut(30), BmpDecoder::Error::TruncatedHeader},
        {"not BM", with(0, 'X', 1), BmpDecoder::Error::NotBmp},
        {"bit count 40", with(28, 40, 2), BmpDecoder::Error::BadBitCount},
        {"bit count 16", with(28, 16, 2), BmpDecoder::Error::BadBitCount},
        {"compressed", with(30, 1, 4), BmpDecoder::Error::Compressed},
        {"info header past the end", with(14, 0x7FFFFFF0, 4), BmpDecoder::Error::BadInfoHeader},
        {"info header too small", with(14, 12, 4), BmpDecoder::Error::BadInfoHeader},
        {"width 0", with(18, 0, 4), BmpDecoder::Error::BadInfoHeader},
        {"negative width", with(18, 0xFFFFFFFF, 4), BmpDecoder::Error::BadInfoHeader},
        {"height 0", with(22, 0, 4), BmpDecoder::Error::BadInfoHeader},
        {"huge height", with(22, 0x40000000, 4), BmpDecoder::Error::BadInfoHeader},
        {"most negative height", with(22, 0x80000000, 4), BmpDecoder::Error::BadInfoHeader},
        {"planes 2", with(26, 2, 2), BmpDecoder::Error::BadInfoHeader},
        {"palette past the end", cut(14 + 40 + 500), BmpDecoder::Error::PaletteOutside},
        {"more colours than 8 bits hold", with(46, 257, 4), BmpDecoder::Error::PaletteOutside},
        {"palette over the pixels", with(10, 14 + 40 + 100, 4), BmpDecoder::Error::PaletteOutside},
        {"pixels past the end", cut(good.size() - 1), BmpDecoder::Error::PixelsOutside},
        {"pixel offset past the end", with(10, 0xFFFFFF00, 4), BmpDecoder::Error::PixelsOutside},
    };
    for (const Case& c : cases) {
        DecodedImage img;
        EXPECT_EQ(BmpDecoder::Decode(c.bmp, 0, 0, 0, img), c.want) << c.name;
    }
}

TEST(BmpDecoder, PaletteSwapWritesBgrAndRefusesOtherPictures)
{
    Canvas pic(2, 1, 8, 0);
    pic.Set(1, 0, 1);
    std::vector<uint8_t> bmp = BmpWriter::Write(pic);
    uint8_t palette[1024] = {};
    // Entries are four bytes each, so entry 1 starts at byte 4.
    palette[4] = 0x11;  // entry 1: red, green, blue, alpha
    palette[5] = 0x22;
    palette[6] = 0x33;
    palette[7] = 0x44;
    ASSERT_EQ(BmpDecoder::ReplacePalette(bmp, palette), BmpDecoder::PaletteError::None);
    // The table starts at 14 + 40 = 54. Red and blue change places because the file stores blue
    // first; green and the fourth byte keep theirs.
    EXPECT_EQ(bmp[54 + 4], 0x33);
    EXPECT_EQ(bmp[54 + 5], 0x22);
    EXPECT_EQ(bmp[54 + 6], 0x11);
    EXPECT_EQ(bmp[54 + 7], 0x44);
    DecodedImage img;
    ASSERT_EQ(BmpDecoder::Decode(bmp, 0, 0, 0, img), BmpDecoder::Error::None);
    // The 0x44 stored as the fourth byte does not reach the pixel: indexed pictures decode opaque.
    EXPECT_EQ(img.at(1, 0), 0xFF112233u);

    Canvas rgb(2, 1, 24, 0xFF808080);
    std::vector<uint8_t> truecolour = BmpWriter::Write(rgb);
    const std::vector<uint8_t> before = truecolour;
    EXPECT_EQ(BmpDecoder::ReplacePalette(truecolour, palette), BmpDecoder::PaletteError::NotIndexed);
    EXPECT_EQ(truecolour, before);

    // An info-header size that puts the table past the end is refused, the bytes untouched.
    std::vector<uint8_t> shifted = BmpWriter::Write(pic);
    // Turns the info header size from 40 into 0x1000 = 4096, so the table would begin at byte
    // 4110, beyond this small picture.
    shifted[14] = 0x00;
    shifted[15] = 0x10;
    const std::vector<uint8_t> shiftedBefore = shifted;
    EXPECT_EQ(BmpDecoder::ReplacePalette(shifted, palette), BmpDecoder::PaletteError::TableOutside);
    EXPECT_EQ(shifted, shiftedBefore);
    // Too short to hold both headers, so the bit count cannot be read; the answer is the same as
    // for a picture without a palette.
    std::vector<uint8_t> tiny(20, 0);
    EXPECT_EQ(BmpDecoder::ReplacePalette(tiny, palette), BmpDecoder::PaletteError::NotIndexed);
}

TEST(BmpDecoder, PaletteSwapLeavesDamagedPicturesAlone)
{
    uint8_t palette[1024];
    // One value throughout, which appears nowhere in the tables below, so even a partly written
    // palette would change the bytes compared.
    for (int i = 0; i < 1024; ++i) palette[i] = 0xAB;
    const std::vector<uint32_t> table16(16, 0x00102030);
    const std::vector<uint32_t> table256(256, 0x00102030);
    // Big enough that a table written regardless would land on the pixels, not past the end.
    std::vector<std::vector<uint8_t>> rows(32, std::vector<uint8_t>(64));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < 64; ++x) rows[y][x] = static_cast<uint8_t>(y * 64 + x);
    // 54 bytes of headers, 1024 of table and 2048 of pixels. With 16 colours the pixels begin at
    // 118 instead, and a full table of 1024 bytes would run on to 1078, over 960 bytes of them.
    const std::vector<uint8_t> good = MakeBmp(8, 64, 32, table256, rows);
    // Takes the picture by value and returns the patched copy, so the good one can serve several
    // cases. It writes four bytes each time and so suits only 32-bit fields.
    auto with = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    // A colour count of 0 means the full 256 in an 8-bit BMP, so the 16-entry picture then claims
    // a table up to 1078 while its pixels start at 118. That is why it is refused as TableOutside,
    // and with its true count as NotIndexed.
    struct Case {
        const char* name;
        std::vector<uint8_t> bmp;
        BmpDecoder::PaletteError want;
    } cases[] = {
        {"a 16-entry table", MakeBmp(8, 64, 32, table16, rows), BmpDecoder::PaletteError::NotIndexed},
        {"a 16-entry table, colour count 0", with(MakeBmp(8, 64, 32, table16, rows), 46, 0),
         BmpDecoder::PaletteError::TableOutside},
        {"info header size 0", with(good, 14, 0), BmpDecoder::PaletteError::TableOutside},
        {"info header size 12", with(good, 14, 12), BmpDecoder::PaletteError::TableOutside},
        {"pixels inside the table", with(good, 10, 14 + 40 + 1000), BmpDecoder::PaletteError::TableOutside},
        {"table cut short", std::vector<uint8_t>(good.begin(), good.begin() + 14 + 40 + 1000),
         BmpDecoder::PaletteError::TableOutside},
    };
    // The cases are not const because ReplacePalette works on the buffer in place.
    for (Case& c : cases) {
        const std::vector<uint8_t> before = c.bmp;
        EXPECT_EQ(BmpDecoder::ReplacePalette(c.bmp, palette), c.want) << c.name;
        EXPECT_EQ(c.bmp, before) << c.name << ": the bytes are left as they were";
    }
    std::vector<uint8_t> ok = good;
    ASSERT_EQ(BmpDecoder::ReplacePalette(ok, palette), BmpDecoder::PaletteError::None);
    // Compares from byte 1078 to the end: the new palette has to fill the table exactly and stop
    // before the first pixel.
    EXPECT_TRUE(std::equal(ok.begin() + 14 + 40 + 1024, ok.end(), good.begin() + 14 + 40 + 1024))
        << "the pixels are untouched";
}

TEST(TexData, CellTableBounds)
{
    TexData tex;
    EXPECT_FALSE(tex.SetRect(0, 0, 1, 1, 0)) << "no table";
    EXPECT_TRUE(tex.InitRect(3));
    EXPECT_TRUE(tex.InitRect(2)) << "a second table replaces the first";
    EXPECT_EQ(tex.rectCount, 2u);
    EXPECT_TRUE(tex.SetRect(1, 2, 3, 4, 1));
    // With two cells the last index is 1.
    EXPECT_FALSE(tex.SetRect(9, 9, 9, 9, 2)) << "index equal to the count";
    // Adding 1 to this index gives 0 in 32 bits, so a bounds check written as index + 1 <= count
    // would let it through.
    EXPECT_FALSE(tex.SetRect(9, 9, 9, 9, 0xFFFFFFFFu)) << "the largest index";
    EXPECT_EQ(tex.rect[1].x, 1.0f);
    EXPECT_EQ(tex.rect[1].h, 4.0f);
    // Cell 0 was not set after the second InitRect, so a new table must start out zeroed.
    EXPECT_EQ(tex.rect[0].w, 0.0f);
    tex.Release();
    EXPECT_EQ(tex.rectCount, 0u);
    EXPECT_EQ(tex.rect, nullptr);
    // Arrays of records free their tables when they go.
    TexData* many = new TexData[3];
    // Only one of the three records gets a table, so the destructors run both with and without
    // one. A leak would be seen by a leak checker, not by a check here.
    many[2].InitRect(5);
    delete[] many;
}

TEST(BmpDecoder, ThirtyTwoBitsKeepTheirAlphaOnlyUnderAnAlphaMask)
{
    Canvas pic(3, 2, 32, 0x00000000);
    pic.Set(0, 0, 0xFFFF0000);
    pic.Set(1, 0, 0x80FFFFFF);
    pic.Set(2, 1, 0x40102030);
    // The same canvas is written in two layouts, with an alpha mask here and as plain 32-bit
    // further down, so that the header alone decides what the fourth byte means.
    const std::vector<uint8_t> withMask = BmpWriter::WriteWithAlpha(pic);
    DecodedImage img;
    ASSERT_EQ(BmpDecoder::Decode(withMask, 0, 0, 0, img), BmpDecoder::Error::None);
    EXPECT_EQ(img.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(img.at(1, 0), 0x80FFFFFFu);
    // This pixel was not set, and under the mask its alpha of 0 is kept.
    EXPECT_EQ(img.at(2, 0), 0u);
    EXPECT_EQ(img.at(2, 1), 0x40102030u);
    // A colour key still takes its opaque colour away.
    ASSERT_EQ(BmpDecoder::Decode(withMask, 0xFFFF0000, 0, 0, img), BmpDecoder::Error::None);
    EXPECT_EQ(img.at(0, 0), 0u);

    // The plain 32-bit layout's fourth byte is no alpha: opaque.
    ASSERT_EQ(BmpDecoder::Decode(BmpWriter::Write(pic), 0, 0, 0, img), BmpDecoder::Error::None);
    EXPECT_EQ(img.at(1, 0), 0xFFFFFFFFu);
    // The same unset pixel without a mask: its fourth byte of 0 is ignored and it comes out as
    // opaque black instead of transparent.
    EXPECT_EQ(img.at(2, 0), 0xFF000000u);

    auto with = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> b = withMask;
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        return b;
    };
    // The masks follow the first 40 bytes of the info header: red at 54, green at 58, blue at 62,
    // alpha at 66. Cutting at 60 therefore ends inside the green one. Masks in another order are
    // refused as an unsupported compression rather than decoded with swapped colours.
    struct Case {
        const char* name;
        std::vector<uint8_t> bmp;
        BmpDecoder::Error want;
    } cases[] = {
        {"other red mask", with(54, 0x000000FF), BmpDecoder::Error::Compressed},
        {"no alpha mask", with(66, 0), BmpDecoder::Error::Compressed},
        {"bit fields in a 40-byte header", with(14, 40), BmpDecoder::Error::Compressed},
        {"header longer than the member", with(14, 0x10000), BmpDecoder::Error::BadInfoHeader},
        {"masks cut off", std::vector<uint8_t>(withMask.begin(), withMask.begin() + 60),
         BmpDecoder::Error::BadInfoHeader},
    };
    for (const Case& c : cases) EXPECT_EQ(BmpDecoder::Decode(c.bmp, 0, 0, 0, img), c.want) << c.name;
}
