// Pictures whose textures are made when first needed: the same texture as one made at once, from
// bytes the caller let go or from a pack member mapped in place; made at the first draw, read or
// fill, or oldest first in a shown frame's spare time; never made by a draw that is dropped, and
// safely let go when freed (on any thread) or when the device is gone before they were made.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BmpWriter.h"
#include "Canvas.h"
#include "TestSupport.h"
#include "platform/D3DDeviceData.h"
#include "platform/DeviceTexture.h"
#include "platform/OffscreenDevice.h"
#include "platform/PackFile.h"
#include "platform/PackWriter.h"
#include "platform/RenderClass.h"
#include "platform/SpriteDesc.h"
#include "platform/Utf16.h"

namespace {

constexpr uint32_t kKey = 0xFFFF00FF;

// A picture of w x h in `bits` bits a texel with texels that differ from their neighbours, the
// colour key in one corner and (32 bits) some partial alpha.
std::vector<uint8_t> Picture(int w, int h, int bits, bool partialAlpha = false)
{
    Canvas c(w, h, bits, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = bits == 8 ? static_cast<uint32_t>((x * 7 + y * 3) % 251 + 1)
                                   : 0xFF000000u | (static_cast<uint32_t>((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFFu);
            if (partialAlpha && (x + y) % 5 == 0) v = (v & 0xFFFFFF) | 0x80000000u;
            c.Set(x, y, v);
        }
    if (bits != 8) c.Set(0, 0, kKey);
    return partialAlpha ? BmpWriter::WriteWithAlpha(c) : BmpWriter::Write(c);
}

// A palette of 256 RGBA entries, each opaque and different.
std::vector<uint8_t> Palette()
{
    std::vector<uint8_t> p(1024);
    for (int i = 0; i < 256; ++i) {
        p[4 * i] = static_cast<uint8_t>(i);
        p[4 * i + 1] = static_cast<uint8_t>(255 - i);
        p[4 * i + 2] = static_cast<uint8_t>(i * 3);
        p[4 * i + 3] = 0xFF;
    }
    return p;
}

// What a texture shows: its sizes, opacity and every texel.
struct Seen {
    uint32_t width = 0, height = 0, storedWidth = 0, storedHeight = 0;
    bool rect = false, opaque = false, binary = false;
    std::vector<uint32_t> texels;
    bool operator==(const Seen&) const = default;
};

Seen Look(DeviceTexture* t)
{
    Seen s;
    s.width = t->width();
    s.height = t->height();
    s.rect = t->rect();
    s.storedWidth = t->storedWidth();
    s.storedHeight = t->storedHeight();
    s.opaque = t->opaque();
    s.binary = t->binaryAlpha();
    s.texels = t->Read().pixels;
    return s;
}

// How the picture is handed over.
enum class Way { Pointer, Vector, Pack, SurfacePointer, SurfaceVector, SurfaceMapped };

struct Case {
    const char* name;
    int width, height, bits;
    bool partialAlpha;
    uint32_t asWidth, asHeight;  // 0: the picture's size rounded up
    Way way;
};

class LateTextures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        r = RenderClass::GetInstance();
        DeviceTexture::MakeLate(1e9);  // nothing of other tests left waiting
    }
    void TearDown() override
    {
        for (DeviceTexture* t : owned) delete t;
        DeviceTexture::SetMakeLate(true);
        r->SetDiscardDraws(false);
    }
    // A pack on disk holding `bytes` as "pic.bmp".
    std::u16string Pack(const std::vector<uint8_t>& bytes)
    {
        PackWriter w;
        w.Add("pic.bmp", bytes);
        const std::string path = dir.file("p" + std::to_string(packs++) + ".npf");
        WriteFileBytes(path, w.Build());
        return utf16::FromUtf8(path);
    }
    DeviceTexture* Open(const Case& c, const std::vector<uint8_t>& picture)
    {
        DeviceTexture* t = nullptr;
        std::vector<uint8_t> bytes = picture;
        const std::vector<uint8_t> palette = Palette();
        bool ok = false;
        switch (c.way) {
        case Way::Pointer:
            ok = r->TexMemOpen(bytes.data(), static_cast<uint32_t>(bytes.size()), &t, kKey, nullptr, c.asWidth,
                               c.asHeight);
            bytes.assign(bytes.size(), 0xAB);  // the caller's bytes change once it is done
            break;
        case Way::Vector: ok = r->TexMemOpen(std::move(bytes), &t, kKey, c.asWidth, c.asHeight); break;
        case Way::Pack: ok = r->TexPackOpen(Pack(picture), u"pic.bmp", &t, kKey, c.asWidth, c.asHeight); break;
        case Way::SurfacePointer:
            ok = r->CreateTexSurfaceMem(c.asWidth, c.asHeight, bytes.data(), static_cast<uint32_t>(bytes.size()), &t,
                                        kKey, palette.data());
            bytes.assign(bytes.size(), 0xAB);
            break;
        case Way::SurfaceVector:
            ok = r->CreateTexSurfaceMem(c.asWidth, c.asHeight, std::move(bytes), &t, kKey, palette.data());
            break;
        case Way::SurfaceMapped: {
            std::unique_ptr<MappedBytes> mapped;
            EXPECT_GT(PackMapMember(Pack(picture), u"pic.bmp", mapped), 0u);
            EXPECT_NE(mapped, nullptr) << "a large member of a pack on disk is mapped";
            ok = r->CreateTexSurfaceMem(c.asWidth, c.asHeight, std::move(mapped), &t, kKey, palette.data());
            break;
        }
        }
        EXPECT_TRUE(ok);
        if (t) owned.push_back(t);
        return t;
    }
    RenderClass* r = nullptr;
    TempDir dir;
    int packs = 0;
    std::vector<DeviceTexture*> owned;
};

class LateTextureCases : public LateTextures, public ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(LateTextureCases, AreTheSameTextureAsOnesMadeAtOnce)
{
    const Case& c = GetParam();
    const std::vector<uint8_t> picture = Picture(c.width, c.height, c.bits, c.partialAlpha);
    DeviceTexture::SetMakeLate(false);
    DeviceTexture* now = Open(c, picture);
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(now->late());
    const Seen expected = Look(now);

    DeviceTexture::SetMakeLate(true);
    const uint64_t live = DeviceTexture::LiveBytes();
    DeviceTexture* later = Open(c, picture);
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->late());
    EXPECT_EQ(DeviceTexture::LiveBytes(), live) << "no storage before it is made";
    // Its sizes are known before it is made.
    EXPECT_EQ(later->width(), expected.width);
    EXPECT_EQ(later->height(), expected.height);
    EXPECT_EQ(later->rect(), expected.rect);
    EXPECT_TRUE(later->late());
    EXPECT_EQ(Look(later), expected);
    EXPECT_FALSE(later->late());
    EXPECT_EQ(DeviceTexture::LiveBytes(), live + 4ull * expected.storedWidth * expected.storedHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, LateTextureCases,
    ::testing::Values(Case{"KeyedSheetPaddedFromPointer", 100, 60, 24, false, 0, 0, Way::Pointer},
                      Case{"EightBitFromVector", 300, 200, 8, false, 0, 0, Way::Vector},
                      Case{"AlphaFromVector", 64, 64, 32, true, 0, 0, Way::Vector},
                      Case{"OwnSizeFromVector", 90, 70, 24, false, 640, 480, Way::Vector},
                      Case{"StageFromMappedPack", 852, 480, 24, false, 0, 0, Way::Pack},
                      Case{"SmallMemberFromPackRead", 20, 10, 24, false, 0, 0, Way::Pack},
                      Case{"AlphaFromMappedPack", 200, 120, 32, true, 0, 0, Way::Pack},
                      Case{"RecolouredSheetFromPointer", 120, 100, 8, false, 128, 128, Way::SurfacePointer},
                      Case{"RecolouredSheetFromVector", 300, 256, 8, false, 512, 256, Way::SurfaceVector},
                      Case{"RecolouredSheetMapped", 500, 300, 8, false, 512, 512, Way::SurfaceMapped}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(LateTextures, PaddedStorageAndWholeMakingKeepTheirTexels)
{
    // With the stored part only (the pixel tests' setting), and turned whole before it is made.
    const Case c{"", 100, 60, 24, false, 0, 0, Way::Vector};
    const std::vector<uint8_t> picture = Picture(c.width, c.height, c.bits);
    DeviceTexture::SetPaddedStorage(true);
    DeviceTexture::SetMakeLate(false);
    DeviceTexture* now = Open(c, picture);
    DeviceTexture::SetMakeLate(true);
    DeviceTexture* later = Open(c, picture);
    DeviceTexture* whole = Open(c, picture);
    DeviceTexture::SetPaddedStorage(false);
    ASSERT_TRUE(now && later && whole);
    ASSERT_TRUE(now->rect());
    EXPECT_TRUE(later->rect());
    EXPECT_EQ(Look(later), Look(now));
    ASSERT_TRUE(whole->MakeWhole());
    EXPECT_FALSE(whole->late());
    EXPECT_FALSE(whole->rect());
    EXPECT_EQ(whole->storedWidth(), 128u);
    ASSERT_TRUE(now->MakeWhole());
    EXPECT_EQ(Look(whole), Look(now));
}

TEST_F(LateTextures, AreMadeAtFirstUseOrOldestFirstInAShownFramesSpareTime)
{
    const std::vector<uint8_t> picture = Picture(64, 32, 24);
    auto open = [&] {
        DeviceTexture* t = nullptr;
        EXPECT_TRUE(r->TexMemOpen(picture.data(), static_cast<uint32_t>(picture.size()), &t, kKey, nullptr, 0, 0));
        owned.push_back(t);
        return t;
    };
    DeviceTexture* t[5];
    for (DeviceTexture*& x : t) x = open();
    EXPECT_EQ(DeviceTexture::lateCount(), 5u);

    // A dropped draw (nothing is shown) makes nothing; a kept one makes its texture at once.
    SpriteDesc d;
    d.w = 64;
    d.h = 32;
    d.texWidth = 64;
    d.texHeight = 32;
    r->SetDiscardDraws(true);
    r->DrawSprite(&d, t[3], 0, 0, 0.5f, nullptr, 0);
    EXPECT_TRUE(t[3]->late());
    r->SetDiscardDraws(false);
    r->DrawSprite(&d, t[3], 0, 0, 0.5f, nullptr, 0);
    EXPECT_FALSE(t[3]->late());
    EXPECT_NE(t[3]->name(), 0u);
    EXPECT_EQ(DeviceTexture::lateCount(), 4u);

    // A texture freed before it is made leaves the queue; the spare time takes the oldest first,
    // at least one a frame however short the time.
    delete t[1];
    owned.erase(owned.begin() + 1);
    EXPECT_EQ(DeviceTexture::lateCount(), 3u);
    EXPECT_EQ(DeviceTexture::MakeLate(0.0), 2u);
    EXPECT_FALSE(t[0]->late());
    EXPECT_TRUE(t[2]->late());
    EXPECT_TRUE(t[4]->late());
    // A shown frame makes the oldest at least, and a few frames the rest.
    D3DDeviceData::GetInstance()->Present();
    EXPECT_FALSE(t[2]->late());
    for (int i = 0; i < 10 && DeviceTexture::lateCount() > 0; ++i) D3DDeviceData::GetInstance()->Present();
    EXPECT_FALSE(t[4]->late());
    EXPECT_EQ(DeviceTexture::MakeLate(1.0), 0u);
    // Each holds the picture whatever made it.
    DeviceTexture::SetMakeLate(false);
    DeviceTexture* now = open();
    const Seen expected = Look(now);
    for (DeviceTexture* x : {t[0], t[2], t[3], t[4]}) EXPECT_EQ(Look(x), expected);
}

TEST_F(LateTextures, OffTheDrawingThreadNothingIsMadeAndFreeingLetsThemGo)
{
    const std::vector<uint8_t> picture = Picture(64, 32, 24);
    DeviceTexture* a = nullptr;
    DeviceTexture* b = nullptr;
    ASSERT_TRUE(r->TexMemOpen(picture.data(), static_cast<uint32_t>(picture.size()), &a, kKey, nullptr, 0, 0));
    ASSERT_TRUE(r->TexMemOpen(picture.data(), static_cast<uint32_t>(picture.size()), &b, kKey, nullptr, 0, 0));
    owned.push_back(a);
    std::thread([&] {
        // Another thread can neither make one nor spend a frame's time on them...
        EXPECT_FALSE(a->Make());
        EXPECT_EQ(a->name(), 0u);
        EXPECT_EQ(DeviceTexture::MakeLate(1.0), 2u);
        // ...but it may free one, which leaves the queue.
        delete b;
    }).join();
    EXPECT_TRUE(a->late());
    EXPECT_EQ(DeviceTexture::lateCount(), 1u);
    // On the drawing thread, asking for its device texture makes it.
    EXPECT_NE(a->name(), 0u);
    EXPECT_FALSE(a->late());
    EXPECT_EQ(DeviceTexture::lateCount(), 0u);
}

TEST_F(LateTextures, TexturesWaitingWhenTheirDeviceGoesAreLetGoUnmade)
{
    // A load cut short by the device going away: what waits forgets its picture and is never made
    // on a device that is gone; freeing it afterwards is safe.
    const std::vector<uint8_t> picture = Picture(64, 32, 24);
    DeviceTexture* t = nullptr;
    ASSERT_TRUE(r->TexMemOpen(picture.data(), static_cast<uint32_t>(picture.size()), &t, kKey, nullptr, 0, 0));
    ASSERT_TRUE(t->late());
    t->Forget();
    EXPECT_FALSE(t->late());
    EXPECT_EQ(DeviceTexture::lateCount(), 0u);
    EXPECT_FALSE(t->Make());
    EXPECT_EQ(t->name(), 0u);
    EXPECT_EQ(DeviceTexture::MakeLate(1.0), 0u);
    delete t;
}

TEST_F(LateTextures, RefusalsAreSaidAtOnceAsBefore)
{
    ErrorRecorder errors;
    const std::vector<uint8_t> picture = Picture(64, 32, 24);
    std::vector<uint8_t> broken(picture.begin(), picture.begin() + 40);
    DeviceTexture* t = reinterpret_cast<DeviceTexture*>(1);
    EXPECT_FALSE(r->TexMemOpen(std::move(broken), &t, kKey, 0, 0));
    EXPECT_EQ(t, nullptr);
    // Larger than the device takes: refused now, not when first drawn.
    EXPECT_FALSE(r->TexMemOpen(std::vector<uint8_t>(picture), &t, kKey, 16384, 64));
    EXPECT_EQ(t, nullptr);
    // A missing member says the reader's message only.
    EXPECT_FALSE(r->TexPackOpen(Pack(picture), u"none.bmp", &t, kKey, 0, 0));
    EXPECT_EQ(errors.texts, (std::vector<std::u16string>{u"テクスチャ読み込み失敗(メモリ）::TexMemOpen",
                                                         u"テクスチャ読み込み失敗(メモリ）::TexMemOpen",
                                                         u"ファイルが異常です。"}));
    EXPECT_EQ(DeviceTexture::lateCount(), 0u);
}
