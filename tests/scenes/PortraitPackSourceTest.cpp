// The portraits read from the game's portrait pack: decoded off the drawing thread, uploaded on it.
#include <gtest/gtest.h>

#include <thread>

#include "platform/DecodedImage.h"
#include "platform/OffscreenDevice.h"
#include "platform/TexData.h"
#include "scenes/PortraitPackSource.h"

TEST(PortraitPackSource, DecodesOnAnotherThreadAndUploadsWithOneCell)
{
    ASSERT_TRUE(OffscreenDevice::Open());
    PortraitPackSource source;
    std::shared_ptr<void> first, extra;
    std::thread loader([&] {
        first = source.Decode(0);
        extra = source.Decode(45);
    });
    loader.join();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(extra, nullptr);
    auto* image = static_cast<DecodedImage*>(first.get());
    EXPECT_EQ(image->width, PortraitPackSource::kWidth);
    EXPECT_EQ(image->height, PortraitPackSource::kHeight);

    std::shared_ptr<TexData> tex = source.Upload(0, first);
    ASSERT_NE(tex, nullptr);
    ASSERT_NE(tex->texture, nullptr);
    EXPECT_GE(tex->width, 640u);
    ASSERT_EQ(tex->rectCount, 1u);
    EXPECT_EQ(tex->rect[0].w, 640.0f);
    EXPECT_EQ(tex->rect[0].h, 408.0f);
    EXPECT_EQ(source.Upload(1, nullptr), nullptr);
}
