// Storage of freed textures kept for the next texture of its size: a few MB as a rule, every freed
// texture while spares are held (a load), never raising the most storage held, and let go down to
// the few MB when the hold ends. Texels written into kept storage are the new picture's alone.
#include <gtest/gtest.h>

#include <vector>

#include "platform/DeviceTexture.h"
#include "platform/OffscreenDevice.h"

namespace {

constexpr uint64_t kSheet = 4ull * 1024 * 1024;  // a 1024 x 1024 texture
constexpr uint64_t kUsualSpares = 5ull << 20;

class TextureSpares : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OffscreenDevice::Open()); }
    void TearDown() override
    {
        for (DeviceTexture* t : made) delete t;
        DeviceTexture::HoldSpares(false);
    }
    // A texture filled a band at a time with `texel` everywhere.
    DeviceTexture* Make(uint32_t w, uint32_t h, uint32_t texel)
    {
        DeviceTexture* t = DeviceTexture::Create(w, h, [w, texel](uint32_t, uint32_t count, uint32_t* out) {
            std::fill_n(out, static_cast<size_t>(count) * w, texel);
        });
        EXPECT_NE(t, nullptr);
        return t;
    }
    std::vector<DeviceTexture*> made;
};

}  // namespace

TEST_F(TextureSpares, HeldSparesAreTakenByTexturesOfTheirSizeWithTheNewTexelsOnly)
{
    DeviceTexture::HoldSpares(true);
    EXPECT_TRUE(DeviceTexture::sparesHeld());
    DeviceTexture* first[3];
    for (DeviceTexture*& t : first) t = Make(1024, 1024, 0xFF112233u);
    const unsigned names[3] = {first[0]->name(), first[1]->name(), first[2]->name()};
    const uint64_t live = DeviceTexture::LiveBytes();
    for (DeviceTexture* t : first) delete t;
    // All three kept (more than the usual few MB): the storage stays counted.
    EXPECT_EQ(DeviceTexture::LiveBytes(), live);

    // Filled from rows, from a whole picture, and made blank: each takes a kept one, the oldest
    // first, and holds only its own texels.
    made.push_back(Make(1024, 1024, 0x80FF0000u));
    std::vector<uint32_t> picture(1024 * 1024, 0xFF00FF00u);
    picture[5] = 0x01020304u;
    made.push_back(DeviceTexture::Create(1024, 1024, picture.data()));
    made.push_back(DeviceTexture::Create(1024, 1024, nullptr));
    ASSERT_NE(made[1], nullptr);
    ASSERT_NE(made[2], nullptr);
    EXPECT_EQ(made[0]->name(), names[0]);
    EXPECT_EQ(made[1]->name(), names[1]);
    EXPECT_EQ(made[2]->name(), names[2]);
    EXPECT_EQ(DeviceTexture::LiveBytes(), live);
    const DecodedImage a = made[0]->Read(), b = made[1]->Read(), c = made[2]->Read();
    EXPECT_EQ(a.pixels, std::vector<uint32_t>(1024 * 1024, 0x80FF0000u));
    EXPECT_EQ(b.pixels, picture);
    EXPECT_EQ(c.pixels, std::vector<uint32_t>(1024 * 1024, 0u));
    EXPECT_FALSE(made[0]->opaque());
    EXPECT_FALSE(made[1]->opaque());
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = 0xFF000000u | static_cast<uint32_t>(i);
    DeviceTexture* opaque = DeviceTexture::Create(1024, 1024, picture.data());
    made.push_back(opaque);
    EXPECT_TRUE(opaque->opaque());
    EXPECT_EQ(opaque->Read().pixels, picture);
}

TEST_F(TextureSpares, TexturesOfOtherSizesLetHeldSparesGoRatherThanRaiseTheMostHeld)
{
    DeviceTexture::HoldSpares(true);
    for (int i = 0; i < 4; ++i) made.push_back(Make(1024, 1024, 0xFF445566u));
    const uint64_t most = DeviceTexture::MostBytes();
    EXPECT_GE(most, DeviceTexture::LiveBytes());
    for (DeviceTexture* t : made) delete t;
    made.clear();
    const uint64_t held = DeviceTexture::LiveBytes();
    // Other sizes, as much storage as the spares, find no spare: the kept ones go as far as the
    // new storage needs.
    for (int i = 0; i < 2; ++i) made.push_back(Make(2048, 512, 0xFF778899u));
    for (int i = 0; i < 8; ++i) made.push_back(Make(512, 512, 0xFF778899u));
    EXPECT_EQ(DeviceTexture::MostBytes(), most);
    EXPECT_LE(DeviceTexture::LiveBytes(), most);
    EXPECT_LE(DeviceTexture::LiveBytes(), held + kUsualSpares) << "the spares were let go, not kept on top";
    for (DeviceTexture* t : made) EXPECT_EQ(t->Read().at(3, 3), 0xFF778899u);
}

TEST_F(TextureSpares, OnlyTheUsualFewMegabytesAreKeptOutsideAHoldAndWhenItEnds)
{
    DeviceTexture::HoldSpares(false);
    EXPECT_FALSE(DeviceTexture::sparesHeld());
    for (int i = 0; i < 3; ++i) made.push_back(Make(1024, 1024, 0xFF010101u));
    uint64_t live = DeviceTexture::LiveBytes();
    for (DeviceTexture* t : made) delete t;
    made.clear();
    EXPECT_LE(DeviceTexture::LiveBytes() + 3 * kSheet, live + kUsualSpares);

    DeviceTexture::HoldSpares(true);
    for (int i = 0; i < 3; ++i) made.push_back(Make(1024, 1024, 0xFF010101u));
    live = DeviceTexture::LiveBytes();
    for (DeviceTexture* t : made) delete t;
    made.clear();
    EXPECT_EQ(DeviceTexture::LiveBytes(), live);
    DeviceTexture::HoldSpares(false);
    EXPECT_LE(DeviceTexture::LiveBytes() + 3 * kSheet, live + kUsualSpares);
}
