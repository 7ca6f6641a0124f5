// The portraits read from the game's portrait pack: decoded off the drawing thread, uploaded on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "chara/CharaSheetTable.h"
#include "platform/DecodedImage.h"
#include "platform/DeviceTexture.h"
#include "platform/PackFile.h"
#include "platform/PageBlock.h"
#include "platform/RenderClass.h"
#include "platform/Utf16.h"
#include "platform/OffscreenDevice.h"
#include "platform/TexData.h"
#include "scenes/PortraitPackSource.h"

// Checks the two halves of loading a portrait: Decode runs on a second thread and hands back an
// untyped shared pointer, and Upload turns that into a texture on the thread that opened the
// device. One test checks the sizes and the single cell, the other compares texels with a whole
// decode and follows the page count.
TEST(PortraitPackSource, DecodesOnAnotherThreadAndUploadsWithOneCell)
{
    ASSERT_TRUE(OffscreenDevice::Open());
    PortraitPackSource source;
    std::shared_ptr<void> first, extra;
    std::thread loader([&] {
        first = source.Decode(0);
        extra = source.Decode(45);
    });
    // The join must come before first and extra are read, since the loader writes both by
    // reference.
    loader.join();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(extra, nullptr);
    auto* read = static_cast<ReadPortrait*>(first.get());
    EXPECT_GT(read->size, 0u);
    EXPECT_EQ(read->member()[0], 'B');  // the member as the pack holds it

    std::shared_ptr<TexData> tex = source.Upload(0, first);
    ASSERT_NE(tex, nullptr);
    ASSERT_NE(tex->texture, nullptr);
    // The texture may be wider than the picture; the cell below gives the picture's own 640 x 408.
    EXPECT_GE(tex->width, 640u);
    ASSERT_EQ(tex->rectCount, 1u);
    EXPECT_EQ(tex->rect[0].w, 640.0f);
    EXPECT_EQ(tex->rect[0].h, 408.0f);
    // With no read portrait to upload, the result is null.
    EXPECT_EQ(source.Upload(1, nullptr), nullptr);
}

TEST(PortraitPackSource, TheTexelsAreThoseOfThePictureDecodedWholeAndThePagesGoWithTheRead)
{
    ASSERT_TRUE(OffscreenDevice::Open());
    PortraitPackSource source;
    for (int index : {0, 17, 44, 45}) {
        SCOPED_TRACE(index);
        // Taken afresh for each portrait, so the counts below are relative to whatever blocks
        // already live.
        const int64_t blocks = PageBlock::LiveBlocks();
        std::shared_ptr<void> picture;
        std::thread([&] { picture = source.Decode(index); }).join();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(PageBlock::LiveBlocks(), blocks + 1) << "the member's bytes sit in pages of their own";

        // The same member decoded whole, as a picture loaded on the drawing thread would be.
        std::vector<uint8_t> bytes;
        const uint32_t size = PackReadMember(utf16::FromUtf8(kPortraitPack), utf16::FromUtf8(PortraitName(index)), bytes);
        ASSERT_GT(size, 0u);
        DecodedImage expected;
        // Uses the source's own colour key and size, so both decodes should give equal pixels.
        ASSERT_TRUE(RenderClass::DecodeTex(bytes.data(), size, PortraitPackSource::kColourKey,
                                           PortraitPackSource::kWidth, PortraitPackSource::kHeight, expected));

        std::shared_ptr<TexData> tex = source.Upload(index, picture);
        ASSERT_NE(tex, nullptr);
        ASSERT_NE(tex->texture, nullptr);
        const DecodedImage got = tex->texture->Read();
        ASSERT_EQ(got.width, expected.width);
        ASSERT_EQ(got.height, expected.height);
        EXPECT_TRUE(got.pixels == expected.pixels);
        // A single texel with alpha below 255 makes the expected value false.
        EXPECT_EQ(tex->texture->opaque(), std::all_of(expected.pixels.begin(), expected.pixels.end(),
                                                      [](uint32_t c) { return (c >> 24) == 0xFF; }));
        EXPECT_EQ(PageBlock::LiveBlocks(), blocks + 1) << "kept until the loader's slot lets it go";
        // The texture is still held here, so the falling count shows that it does not keep the
        // pages alive.
        picture.reset();
        EXPECT_EQ(PageBlock::LiveBlocks(), blocks) << "freeing the read portrait gives its pages back";
    }
}
