// The renderer drawn headless into the screen target and read back: blend modes, depth ties and
// writes, the alpha test, culling and mirroring, addressing, 1:1 point sampling, colour operations,
// the copy to the back buffer, and text drawn in white.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "BmpWriter.h"
#include "Canvas.h"
#include "platform/D3DDeviceData.h"
#include "platform/DeviceTexture.h"
#include "platform/DisplayModeData.h"
#include "platform/GameSetting.h"
#include "platform/GlyphAtlas.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/TT_Data.h"
#include "platform/TexData.h"
#include "platform/TextTexture.h"
#include "TestSupport.h"

namespace {

class RenderPixel : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(OffscreenDevice::Open()); }

    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        r = RenderClass::GetInstance();
        r->SetBlendMode(1);
        r->SetTexFilter(0, RenderClass::kFilterPoint);
        r->SetTexAddress(0, RenderClass::kAddressClamp);
        r->SetColorOp(0, RenderClass::kOpModulate);
        r->SetCullMode(RenderClass::kCullCCW);
        r->SetZWriteEnable(true);
        ScreenTarget::GetInstance()->Create(852, 480);
        ASSERT_NE(ScreenTarget::GetInstance()->target(), nullptr);
        ScreenTarget::GetInstance()->Begin();
        ASSERT_EQ(r->targetWidth(), 852u);
        Clear(kBackground);
    }
    void TearDown() override
    {
        r->ResetRenderTarget();
        for (DeviceTexture* t : owned) delete t;
    }

    void Clear(uint32_t colour)
    {
        D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, colour, 1.0f);
    }
    uint32_t At(int x, int y) { return r->ReadPixels(x, y, 1, 1).at(0); }
    DeviceTexture* Tex(uint32_t w, uint32_t h, std::vector<uint32_t> texels)
    {
        DeviceTexture* t = DeviceTexture::Create(w, h, texels.data());
        owned.push_back(t);
        return t;
    }
    void Sprite(DeviceTexture* t, float x, float y, float z, uint32_t mode = 0, const Transform2D* tr = nullptr,
                float w = 0, float h = 0, uint32_t colour = 0xFFFFFFFF)
    {
        SpriteDesc d;
        d.w = w ? w : static_cast<float>(t->width());
        d.h = h ? h : static_cast<float>(t->height());
        d.texWidth = t->width();
        d.texHeight = t->height();
        d.colour = colour;
        r->DrawSprite(&d, t, x, y, z, tr, mode);
    }

    static constexpr uint32_t kBackground = 0x80406080;
    RenderClass* r = nullptr;
    std::vector<DeviceTexture*> owned;
};

int Channel(uint32_t c, int i) { return static_cast<int>((c >> (8 * i)) & 0xFF); }

// Each channel (alpha included) within one step of the expected value.
::testing::AssertionResult Near(uint32_t got, uint32_t want)
{
    for (int i = 0; i < 4; ++i)
        if (std::abs(Channel(got, i) - Channel(want, i)) > 1)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << got << " want 0x" << want;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(RenderPixel, BlendModesOverAKnownBackground)
{
    const uint32_t src = 0x80C02040;
    // Expected with factors acting on every channel, alpha included: out = s*fs + d*fd.
    auto blend = [](uint32_t s, uint32_t d, int mode) {
        uint32_t out = 0;
        const float sa = Channel(s, 3) / 255.0f;
        for (int i = 0; i < 4; ++i) {
            float sc = Channel(s, i) / 255.0f, dc = Channel(d, i) / 255.0f;
            float fs = 0, fd = 0;
            switch (mode) {
            case 0: fs = 1; fd = 0; break;
            case 1: fs = sa; fd = 1 - sa; break;
            case 2: fs = sa; fd = 1; break;
            case 3: fs = 1; fd = 1 - sa; break;
            case 4: fs = 0; fd = 1 - sc; break;
            case 5: fs = 1 - dc; fd = 0; break;
            case 6: fs = 0; fd = sc; break;
            }
            float v = std::clamp(sc * fs + dc * fd, 0.0f, 1.0f);
            out |= static_cast<uint32_t>(std::lround(v * 255.0f)) << (8 * i);
        }
        return out;
    };
    for (int mode = 0; mode <= 7; ++mode) {
        int x = 10 + 10 * mode;
        r->SetBlendMode(1);
        r->SetBlendMode(mode == 7 ? 6 : 0);  // 7 keeps what was set before it (here 6)
        r->SetBlendMode(mode);
        r->DrawRect(static_cast<float>(x), 10, 4, 4, src, 500);
        EXPECT_TRUE(Near(At(x + 1, 11), blend(src, kBackground, mode == 7 ? 6 : mode))) << "mode " << mode;
    }
    r->SetBlendMode(1);
}

TEST_F(RenderPixel, DepthTiesGoToTheLaterDrawAndWritesCanBeOff)
{
    r->SetBlendMode(0);
    r->DrawRect(10, 10, 4, 4, 0xFFFF0000, 500);
    r->DrawRect(10, 10, 4, 4, 0xFF0000FF, 500);
    EXPECT_EQ(At(11, 11), 0xFF0000FFu) << "equal depth: the later draw wins";
    r->DrawRect(10, 10, 4, 4, 0xFF00FF00, 400);
    EXPECT_EQ(At(11, 11), 0xFF0000FFu) << "a smaller depth is farther";
    r->DrawRect(10, 10, 4, 4, 0xFFFFFF00, 600);
    EXPECT_EQ(At(11, 11), 0xFFFFFF00u);

    r->SetZWriteEnable(false);
    r->DrawRect(30, 10, 4, 4, 0xFFFF0000, 800);
    r->SetZWriteEnable(true);
    r->DrawRect(30, 10, 4, 4, 0xFF0000FF, 100);
    EXPECT_EQ(At(31, 11), 0xFF0000FFu) << "a draw without depth writes hides nothing";
    // A clear still resets depth while writes are off.
    r->SetZWriteEnable(false);
    Clear(kBackground);
    r->SetZWriteEnable(true);
    r->DrawRect(30, 10, 4, 4, 0xFF00FF00, 1);
    EXPECT_EQ(At(31, 11), 0xFF00FF00u);
    r->SetBlendMode(1);
}

TEST_F(RenderPixel, AlphaZeroTexelsNeitherDrawNorWriteDepth)
{
    for (uint32_t mode : {0u, 5u, 6u}) {
        Clear(kBackground);
        r->SetBlendMode(mode);
        DeviceTexture* t = Tex(2, 1, {0x00FFFFFF, 0xFF808080});
        Sprite(t, 10, 10, 900);
        EXPECT_EQ(At(10, 10), kBackground) << "mode " << mode;
        EXPECT_NE(At(11, 10), kBackground) << "mode " << mode;
        r->SetBlendMode(0);
        r->DrawRect(10, 10, 2, 1, 0xFF00FF00, 100);
        EXPECT_EQ(At(10, 10), 0xFF00FF00u) << "mode " << mode;
        EXPECT_NE(At(11, 10), 0xFF00FF00u) << "mode " << mode;
    }
    // A colour alpha of 0 discards the whole sprite.
    Clear(kBackground);
    r->SetBlendMode(0);
    r->DrawRect(10, 10, 2, 2, 0x00FF0000, 500);
    EXPECT_EQ(At(10, 10), kBackground);
    r->SetBlendMode(1);
}

// Opaque drawing of opaque pictures goes without the alpha test, and draws exactly as with it; a
// transparent texel, a transparent vertex colour or a border read outside the picture still
// discards, draw by draw within one frame.
TEST_F(RenderPixel, OpaqueDrawsDiscardOnlyWhatTheAlphaTestWould)
{
    r->SetBlendMode(0);
    DeviceTexture* solid = Tex(2, 2, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0});
    DeviceTexture* holed = Tex(2, 1, {0x00FFFFFF, 0xFF808080});
    EXPECT_TRUE(solid->opaque());
    EXPECT_FALSE(holed->opaque());
    Sprite(solid, 10, 10, 900);
    Sprite(holed, 20, 10, 900);
    Sprite(solid, 30, 10, 900, 0, nullptr, 0, 0, 0x00FFFFFF);  // transparent colour
    Sprite(solid, 40, 10, 900, 0, nullptr, 0, 0, 0x01FFFFFF);  // the faintest that passes
    r->SetTexAddress(0, RenderClass::kAddressBorder);
    Sprite(solid, 50, 10, 900, 0, nullptr, 4, 2);  // the right half reads the border
    r->SetTexAddress(0, RenderClass::kAddressClamp);
    r->DrawRect(60, 10, 2, 2, 0xFF00FF00, 900);
    r->DrawRect(70, 10, 2, 2, 0x00FF0000, 900);
    EXPECT_EQ(At(10, 10), 0xFF102030u);
    EXPECT_EQ(At(11, 11), 0xFFA0B0C0u);
    EXPECT_EQ(At(20, 10), kBackground);
    EXPECT_EQ(At(21, 10), 0xFF808080u);
    EXPECT_EQ(At(30, 10), kBackground);
    EXPECT_EQ(At(40, 10), 0x01102030u);
    EXPECT_EQ(At(51, 11), 0xFFA0B0C0u);
    EXPECT_EQ(At(52, 10), kBackground);
    EXPECT_EQ(At(53, 11), kBackground);
    EXPECT_EQ(At(60, 10), 0xFF00FF00u);
    EXPECT_EQ(At(70, 10), kBackground);
    // A discarded fragment writes no depth either: a far draw behind shows through.
    Sprite(solid, 30, 10, 100);
    EXPECT_EQ(At(30, 10), 0xFF102030u);
    // A picture filled again with a transparent texel is no longer opaque.
    DecodedImage again;
    again.width = again.height = 2;
    again.pixels = {0xFF000000, 0x00000000, 0xFF000000, 0xFF000000};
    ASSERT_TRUE(solid->Fill(again));
    EXPECT_FALSE(solid->opaque());
    Clear(kBackground);
    Sprite(solid, 10, 10, 900);
    EXPECT_EQ(At(11, 10), kBackground);
    r->SetBlendMode(1);
}

// A texture made, filled or freed between two draws of another leaves that one's binding right:
// the draw after it still reads its own texels.
TEST_F(RenderPixel, TexturesMadeAndFreedBetweenDrawsLeaveTheDrawnOneBound)
{
    DeviceTexture* red = Tex(1, 1, {0xFFFF0000});
    Sprite(red, 10, 10, 900);
    EXPECT_EQ(At(10, 10), 0xFFFF0000u);
    DeviceTexture* blue = Tex(1, 1, {0xFF0000FF});
    Sprite(red, 12, 10, 900);
    EXPECT_EQ(At(12, 10), 0xFFFF0000u);
    delete DeviceTexture::Create(1, 1, nullptr);
    Sprite(red, 14, 10, 900);
    EXPECT_EQ(At(14, 10), 0xFFFF0000u);
    Sprite(blue, 16, 10, 900);
    DecodedImage green;
    green.width = green.height = 1;
    green.pixels = {0xFF00FF00};
    ASSERT_TRUE(red->Fill(green));
    Sprite(red, 18, 10, 900);
    EXPECT_EQ(At(16, 10), 0xFF0000FFu);
    EXPECT_EQ(At(18, 10), 0xFF00FF00u);
    EXPECT_EQ(At(10, 10), 0xFFFF0000u);  // drawn before the fill

    // A blank texture made where one of its size was just freed is blank all the same.
    delete DeviceTexture::Create(3, 2, std::vector<uint32_t>(6, 0xFF123456).data());
    DeviceTexture* blank = nullptr;
    ASSERT_TRUE(r->CreateTex(3, 2, &blank, 0));
    owned.push_back(blank);
    EXPECT_EQ(blank->Read().pixels, std::vector<uint32_t>(6, 0u));
    EXPECT_FALSE(blank->opaque());
}

// A glyph page is not cleared when it is made: a slot taken again holds its last picture where the
// new one does not reach, so each fill writes the ring of transparent texels round its picture,
// which is all a draw of the slot can sample past its picture.
TEST_F(RenderPixel, AGlyphSlotTakenAgainShowsNothingOfItsLastPictureRoundItsOwn)
{
    DeviceTexture* big = DeviceTexture::CreateShared(GlyphAtlas::kMaxSide, GlyphAtlas::kMaxSide,
                                                     std::vector<uint32_t>(GlyphAtlas::kMaxSide * GlyphAtlas::kMaxSide, 0xFFFFFFFF).data());
    ASSERT_NE(big, nullptr);
    ASSERT_TRUE(big->shared());
    float bigU = 0, bigV = 0;
    big->MapUV(bigU, bigV);
    delete big;
    DeviceTexture* small = DeviceTexture::CreateShared(4, 4, std::vector<uint32_t>(16, 0xFFFF0000).data());
    ASSERT_NE(small, nullptr);
    owned.push_back(small);
    float u = 0, v = 0;
    small->MapUV(u, v);
    ASSERT_EQ(u, bigU) << "the slot given back is the one taken next";
    ASSERT_EQ(v, bigV);
    // The picture with one texel round it, one to one: the ring is transparent (the background
    // shows), and nothing of the white picture that filled the slot before.
    SpriteDesc d{-1, -1, 6, 6, 0xFFFFFFFF, 4, 4};
    r->DrawSprite(&d, small, 100, 100, 900, nullptr, 0);
    const std::vector<uint32_t> got = r->ReadPixels(100, 100, 6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 4;
            EXPECT_EQ(got[static_cast<size_t>(y * 6 + x)], inside ? 0xFFFF0000u : kBackground) << x << "," << y;
        }
}

TEST_F(RenderPixel, CullingAndMirroring)
{
    r->SetBlendMode(0);
    DeviceTexture* t = Tex(2, 1, {0xFFFF0000, 0xFF0000FF});
    Sprite(t, 10, 10, 500);
    EXPECT_EQ(At(10, 10), 0xFFFF0000u);
    EXPECT_EQ(At(11, 10), 0xFF0000FFu);
    Sprite(t, 20, 10, 500, RenderClass::kMirrorX);
    EXPECT_EQ(At(20, 10), 0xFF0000FFu) << "mirrored sprites are drawn";
    EXPECT_EQ(At(21, 10), 0xFFFF0000u);
    Transform2D flip;
    flip.Init();
    flip.scaleX = -1;
    Sprite(t, 32, 10, 500, 0, &flip);
    EXPECT_EQ(At(30, 10), kBackground) << "a negative scale turns the quad over: culled";
    EXPECT_EQ(At(31, 10), kBackground);
    // Mirrored, it is drawn whichever way it faces: turned over twice, and turned over once.
    Sprite(t, 32, 20, 500, RenderClass::kMirrorX, &flip);
    EXPECT_EQ(At(30, 20), 0xFFFF0000u);
    EXPECT_EQ(At(31, 20), 0xFF0000FFu);
    // Polygons: clockwise on screen draws, counter-clockwise is culled; culling off draws both.
    const float cw[] = {40, 10, 1, 44, 10, 1, 44, 14, 1, 40, 14, 1};
    const float ccw[] = {50, 10, 1, 50, 14, 1, 54, 14, 1, 54, 10, 1};
    const uint32_t colours[] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
    r->DrawPolygon(cw, colours, 4);
    r->DrawPolygon(ccw, colours, 4);
    EXPECT_EQ(At(41, 11), 0xFF00FF00u);
    EXPECT_EQ(At(51, 11), kBackground);
    r->SetCullMode(RenderClass::kCullNone);
    r->DrawPolygon(ccw, colours, 4);
    r->SetCullMode(RenderClass::kCullCCW);
    EXPECT_EQ(At(51, 11), 0xFF00FF00u);
    // Rectangles with a negative width turn over the same way.
    r->DrawRect(64, 10, -4, 4, 0xFF00FF00, 500);
    EXPECT_EQ(At(61, 11), kBackground);
    r->SetBlendMode(1);
}

TEST_F(RenderPixel, PointSamplingIsOneToOneAndWrapRepeats)
{
    r->SetBlendMode(0);
    std::vector<uint32_t> texels(16);
    for (uint32_t i = 0; i < 16; ++i) texels[i] = 0xFF000000 | (i * 0x0F0B07);
    DeviceTexture* t = Tex(4, 4, texels);
    Sprite(t, 100, 50, 500);
    std::vector<uint32_t> got = r->ReadPixels(100, 50, 4, 4);
    EXPECT_EQ(got, texels);
    // A cell in the middle of the texture.
    SpriteDesc cell{1, 1, 2, 2, 0xFFFFFFFF, 4, 4};
    r->DrawSprite(&cell, t, 200, 50, 500, nullptr, 0);
    EXPECT_EQ(r->ReadPixels(200, 50, 2, 2), (std::vector<uint32_t>{texels[5], texels[6], texels[9], texels[10]}));

    // A 2 x 2 texture drawn 4 texels wide: clamp repeats the edge, wrap repeats the texture.
    DeviceTexture* small = Tex(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    Sprite(small, 300, 50, 500, 0, nullptr, 4, 2);
    EXPECT_EQ(r->ReadPixels(300, 50, 4, 1), (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00}));
    r->SetTexAddress(0, RenderClass::kAddressWrap);
    Sprite(small, 300, 60, 500, 0, nullptr, 4, 2);
    r->SetTexAddress(0, RenderClass::kAddressClamp);
    EXPECT_EQ(r->ReadPixels(300, 60, 4, 1), (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFF00FF00}));
    r->SetBlendMode(1);
}

TEST_F(RenderPixel, ColourOperations)
{
    r->SetBlendMode(0);
    DeviceTexture* t = Tex(1, 1, {0xFF402010});
    Sprite(t, 10, 10, 500, 0, nullptr, 0, 0, 0xFF204080);
    EXPECT_TRUE(Near(At(10, 10), 0xFF080808)) << "modulate";
    r->SetColorOp(0, RenderClass::kOpAdd);
    Sprite(t, 12, 10, 500, 0, nullptr, 0, 0, 0xFF204080);
    Sprite(t, 14, 10, 500, 0, nullptr, 0, 0, 0xFFF0F0F0);
    r->SetColorOp(0, RenderClass::kOpModulate);
    EXPECT_TRUE(Near(At(12, 10), 0xFF606090)) << "add";
    EXPECT_TRUE(Near(At(14, 10), 0xFFFFFFFF)) << "add saturates";
    // Alpha still multiplies under add.
    Sprite(Tex(1, 1, {0x80402010}), 16, 10, 500, 0, nullptr, 0, 0, 0x80000000);
    EXPECT_EQ(Channel(At(16, 10), 3), 0x40);
    r->SetBlendMode(1);
}

TEST_F(RenderPixel, ManyDrawsKeepTheirOrderAcrossStateChanges)
{
    r->SetBlendMode(0);
    DeviceTexture* t = Tex(1, 1, {0xFFFFFFFF});
    for (int i = 0; i < 50; ++i) {
        r->SetBlendMode(i % 2 ? 0 : 1);
        Sprite(t, 10, 10, 500, 0, nullptr, 4, 4, 0xFF000000 | static_cast<uint32_t>(i));
        r->DrawRect(10, 10, 4, 4, 0xFF000000 | static_cast<uint32_t>(i + 1), 500);
    }
    EXPECT_EQ(At(11, 11), 0xFF000032u);

    // Runs of different blend modes keep their order inside one batch: at one place an opaque draw
    // (mode 0) over a half-transparent one (mode 1), at another the same two the other way round.
    r->SetBlendMode(1);
    r->DrawRect(30, 10, 4, 4, 0x800000FF, 500);
    r->SetBlendMode(0);
    r->DrawRect(30, 10, 4, 4, 0xFFFF0000, 500);
    r->DrawRect(40, 10, 4, 4, 0xFFFF0000, 500);
    r->SetBlendMode(1);
    r->DrawRect(40, 10, 4, 4, 0x800000FF, 500);
    EXPECT_EQ(At(31, 11), 0xFFFF0000u) << "the opaque draw came last";
    // Half blue over red, every channel by source alpha 128: (191, 127, 0, 128).
    EXPECT_TRUE(Near(At(41, 11), 0xBF7F0080u)) << "the half-transparent draw came last";
    r->SetBlendMode(1);
}

TEST_F(RenderPixel, TargetIsCopiedOneToOneAndAlphaZeroShowsTheBackBuffer)
{
    r->SetBlendMode(0);
    r->DrawRect(0, 0, 1, 1, 0xFFFF0000, 500);
    r->DrawRect(851, 479, 1, 1, 0xFF00FF00, 500);
    r->DrawRect(5, 5, 1, 1, 0x00000000, 500);  // discarded: the clear colour stays
    Clear(0xFF0000FF);
    r->DrawRect(0, 0, 1, 1, 0xFFFF0000, 500);
    r->DrawRect(851, 479, 1, 1, 0xFF00FF00, 500);
    D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget, 0x00000000, 1.0f);
    r->DrawRect(100, 100, 1, 1, 0xFFFFFF00, 500);
    r->ResetRenderTarget();
    D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, 0xFF123456, 1.0f);
    GameSetting::GetInstance()->SetFullScreen(0);
    ScreenTarget::GetInstance()->End();
    EXPECT_EQ(r->targetWidth(), 852u);
    EXPECT_EQ(At(0, 0), 0xFF123456u) << "target texels of alpha 0 let the back buffer show";
    EXPECT_EQ(At(100, 100), 0xFFFFFF00u) << "copied 1:1, right way up";
    EXPECT_EQ(At(101, 100), 0xFF123456u);
    r->SetBlendMode(1);
}

TEST_F(RenderPixel, GlyphIsDrawnInWhite)
{
    TextTexture text;
    ASSERT_TRUE(text.SetFont(36, u"MS ゴシック"));
    TT_Data* list = text.MakeText(u"A", TextTexture::kGrey17, nullptr);
    ASSERT_NE(list, nullptr);
    Clear(0xFF000000);
    SpriteDesc d{0, 0, list->width, list->height, 0xFFFFFFFF, list->texture->width(), list->texture->height()};
    r->DrawSprite(&d, list->texture, 10, 10, 500, nullptr, 0);
    std::vector<uint32_t> px = r->ReadPixels(10, 10, static_cast<int>(list->width), 36);
    int white = 0, lit = 0;
    for (uint32_t p : px) {
        int red = Channel(p, 2), green = Channel(p, 1), blue = Channel(p, 0);
        EXPECT_TRUE(red == green && green == blue) << std::hex << p;
        if (red == 255) ++white;
        if (red) ++lit;
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(lit, white) << "edges are grey";
    delete list;
}

TEST_F(RenderPixel, TargetReleasedAndMadeFromAnotherThreadIsRemadeAtTheNextBegin)
{
    ScreenTarget* target = ScreenTarget::GetInstance();
    std::thread mainThread([&] {
        target->Release(true);
        EXPECT_TRUE(target->created()) << "kept for the reset";
        if (target->created()) target->Create(852, 480);
    });
    mainThread.join();
    target->Begin();
    ASSERT_NE(target->target(), nullptr);
    EXPECT_EQ(target->target()->width, 852u);
    Clear(0xFF00FF00);
    EXPECT_EQ(At(5, 5), 0xFF00FF00u);

    std::thread(([&] { target->Release(false); })).join();
    EXPECT_FALSE(target->created());
    target->Begin();
    EXPECT_EQ(target->target(), nullptr) << "a full release makes nothing again";
    EXPECT_EQ(r->targetWidth(), 852u);
    target->Create(852, 480);
    ASSERT_NE(target->target(), nullptr);
}

TEST_F(RenderPixel, PicturesBecomeTexturesAndFailuresAreReportedOnce)
{
    Canvas pic(3, 2, 24, 0xFF204060);
    pic.Set(0, 0, 0xFFFF00FF);
    std::vector<uint8_t> bmp = BmpWriter::Write(pic);
    TexData tex;
    ASSERT_TRUE(r->TexMemOpen(bmp.data(), static_cast<uint32_t>(bmp.size()), &tex.texture, 0xFFFF00FF, nullptr, 0, 0));
    ASSERT_TRUE(tex.GetSize());
    EXPECT_EQ(tex.width, 4u);
    EXPECT_EQ(tex.height, 2u);
    DecodedImage back = tex.texture->Read();
    EXPECT_EQ(back.at(0, 0), 0u);
    EXPECT_EQ(back.at(1, 0), 0xFF204060u);
    EXPECT_EQ(back.at(3, 1), 0u);

    {
        ErrorRecorder errors;
        DeviceTexture* none = reinterpret_cast<DeviceTexture*>(1);
        std::vector<uint8_t> broken(bmp.begin(), bmp.begin() + 40);
        EXPECT_FALSE(r->TexMemOpen(broken.data(), static_cast<uint32_t>(broken.size()), &none, 0, nullptr, 0, 0));
        EXPECT_EQ(none, nullptr);
        // Off the drawing thread nothing is made, and that is said once too.
        std::thread([&] {
            DeviceTexture* other = nullptr;
            EXPECT_FALSE(r->TexMemOpen(bmp.data(), static_cast<uint32_t>(bmp.size()), &other, 0, nullptr, 0, 0));
        }).join();
        EXPECT_EQ(errors.texts, (std::vector<std::u16string>(2, u"テクスチャ読み込み失敗(メモリ）::TexMemOpen")));
    }

    // The palette swap into a blank sheet; a 24-bit picture is refused and left as it was.
    Canvas indexed(2, 2, 8, 0);
    indexed.Set(1, 1, 1);
    std::vector<uint8_t> sheet = BmpWriter::Write(indexed);
    uint8_t palette[1024] = {};
    palette[3] = 0xFF;
    palette[4] = 0x11, palette[5] = 0x22, palette[6] = 0x33, palette[7] = 0xFF;
    TexData blank;
    ASSERT_TRUE(r->CreateTex(8, 8, &blank.texture, 0));
    ASSERT_TRUE(r->LoadTexSurfaceMem(sheet.data(), static_cast<uint32_t>(sheet.size()), blank.texture, 0xFFFF00FF,
                                     palette, 0));
    DecodedImage swapped = blank.texture->Read();
    EXPECT_EQ(swapped.at(1, 1), 0xFF112233u);
    EXPECT_EQ(swapped.at(0, 0), 0xFF000000u);
    EXPECT_EQ(swapped.at(5, 5), 0u) << "outside the picture";
    ErrorRecorder errors;
    const std::vector<uint8_t> before = bmp;
    EXPECT_FALSE(r->LoadTexSurfaceMem(bmp.data(), static_cast<uint32_t>(bmp.size()), blank.texture, 0, palette, 0));
    EXPECT_EQ(bmp, before);
    EXPECT_EQ(errors.texts, std::vector<std::u16string>{u"256色BMPではありません。::LoadTexSurfaceMem"});
}

TEST_F(RenderPixel, StatesSetAgainAfterASwitchKeepTheScenesDepthWrites)
{
    r->SetBlendMode(2);
    r->SetTexFilter(0, RenderClass::kFilterLinear);
    r->SetZWriteEnable(false);
    // What the main thread does after a reset or a display switch.
    std::thread([&] { EXPECT_TRUE(r->InitRenderState()); }).join();
    EXPECT_EQ(r->blendMode(), 1u);
    EXPECT_EQ(r->texFilter(), RenderClass::kFilterPoint);
    EXPECT_FALSE(r->zWriteEnable()) << "the scene switched depth writes off; a switch keeps that";
    EXPECT_EQ(r->textureFormat, 21u);
    EXPECT_EQ(r->farDepth, 1000.0f);
    // The states reach the device at the next draw on this thread.
    r->DrawRect(10, 10, 4, 4, 0xFFFF0000, 800);
    r->SetZWriteEnable(true);
    r->DrawRect(10, 10, 4, 4, 0xFF0000FF, 100);
    EXPECT_EQ(At(11, 11), 0xFF0000FFu);
}

TEST_F(RenderPixel, FullScreenCopyScalesWithLinearFilteringAndBlackBars)
{
    // A full screen of 1704 x 1200: scale 2 (the height has room to spare), bars above and below.
    // The back buffer shows its top-left corner: target texels 0 (red) and 1 (green) stretched two
    // wide; between them the linear filter mixes the two.
    r->SetBlendMode(0);
    r->DrawRect(0, 0, 1, 2, 0xFFFF0000, 500);
    r->DrawRect(1, 0, 1, 2, 0xFF00FF00, 500);
    r->ResetRenderTarget();
    D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, 0xFF123456, 1.0f);
    DisplayModeData* modes = DisplayModeData::GetInstance();
    const int32_t w0 = modes->fullScreenWidth.load(), h0 = modes->fullScreenHeight.load();
    const bool known0 = modes->known();
    modes->SetFullScreenSize(1704, 1200);
    GameSetting::GetInstance()->SetFullScreen(1);
    ScreenTarget::GetInstance()->End();
    GameSetting::GetInstance()->SetFullScreen(0);
    // y0 = (1200 - 960) / 2 = 120: rows above it are the top bar, black. With the half-texel offset, back-buffer column 0 samples texel 0 alone and column 1 falls
    // half-way between texels 0 and 1.
    EXPECT_EQ(At(10, 10), 0xFF000000u) << "the bar is black";
    const uint32_t left = At(0, 122);
    const uint32_t between = At(1, 122);
    EXPECT_GT(Channel(left, 2), 0x80) << "red texel";
    EXPECT_GT(Channel(between, 2), 0x10) << "linear: some red";
    EXPECT_GT(Channel(between, 1), 0x10) << "linear: some green";
    if (known0)
        modes->SetFullScreenSize(w0, h0);
    else
        modes->fullScreenKnown.store(0);
    r->SetBlendMode(1);
}

namespace {

// A 100 x 60 picture of changing colours with colour-keyed (transparent) texels, its right column
// and bottom row bright so that filtering past the picture's edge shows.
std::vector<uint8_t> PaddedPicture(int w = 100, int h = 60)
{
    Canvas pic(w, h, 24, 0xFF000000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t n = static_cast<uint32_t>(x * 7 + y * 131) * 2654435761u;
            pic.Set(x, y, (x + 2 * y) % 11 == 0 ? 0xFFFF00FF : 0xFF000000u | (n >> 8));
        }
    for (int y = 0; y < h; ++y) pic.Set(w - 1, y, 0xFFFFFFF0);
    for (int x = 0; x < w; ++x) pic.Set(x, h - 1, 0xFFF0FFFF);
    return BmpWriter::Write(pic);
}

struct PaddedDraw {
    const char* name;
    uint32_t filter, address, blend, mode;
    float scale, angle, x, y, cellX, cellY, cellW, cellH;
    uint32_t colour;
    uint32_t colourOp = RenderClass::kOpModulate;
};

const PaddedDraw kPaddedDraws[] = {
    {"PointOneToOne", RenderClass::kFilterPoint, RenderClass::kAddressClamp, 1, 0, 1, 0, 100, 100, 0, 0, 128, 64, 0xFFFFFFFF},
    {"LinearOneToOne", RenderClass::kFilterLinear, RenderClass::kAddressClamp, 1, 0, 1, 0, 100, 100, 0, 0, 128, 64, 0xFFFFFFFF},
    {"LinearScaledPastTheEdge", RenderClass::kFilterLinear, RenderClass::kAddressClamp, 1, 0, 2.37f, 0, 90.25f, 80.5f, 60, 20, 68, 44, 0xFFFFFFFF},
    {"LinearTurnedFaded", RenderClass::kFilterLinear, RenderClass::kAddressClamp, 2, 0, 1.5f, 0.3f, 200, 120, 0, 0, 128, 64, 0x80FFC0A0},
    {"PointShrunkMirrored", RenderClass::kFilterPoint, RenderClass::kAddressClamp, 1, RenderClass::kMirrorX, 0.61f, 0, 150.5f, 140, 0, 0, 128, 64, 0xFFFFFFFF},
    {"LinearOpaqueCellPastThePicture", RenderClass::kFilterLinear, RenderClass::kAddressClamp, 0, 0, 1.25f, 0, 100, 100, 60, 20, 60, 50, 0xFFFFFFFF},
    {"LinearBorder", RenderClass::kFilterLinear, RenderClass::kAddressBorder, 1, 0, 1.8f, 0.1f, 120, 90, -10, -5, 150, 80, 0xFFFFFFFF},
    {"LinearWrap", RenderClass::kFilterLinear, RenderClass::kAddressWrap, 1, 0, 1.3f, 0, 60, 60, 40, 10, 300, 140, 0xFFFFFFFF},
    {"PointMirror", RenderClass::kFilterPoint, RenderClass::kAddressMirror, 3, 0, 1, 0, 60, 60, -50, -20, 300, 140, 0xC0FFFFFF},
    {"LinearAddedTurned", RenderClass::kFilterLinear, RenderClass::kAddressClamp, 2, 0, 0.83f, 1.1f, 300, 200, 0, 0, 128, 64, 0xA0406080, 7},
    {"LinearDoubledShrunk", RenderClass::kFilterLinear, RenderClass::kAddressClamp, 1, RenderClass::kCentreX | RenderClass::kCentreY, 0.57f, 0.05f, 400.3f, 200.7f, 0, 0, 128, 64, 0xFF808080, 5},
    {"LinearSubtractedGrown", RenderClass::kFilterLinear, RenderClass::kAddressClamp, 1, 0, 3.71f, 0, 13.3f, 20.6f, 50, 10, 78, 54, 0xFF102030, 10},
};

void PrintTo(const PaddedDraw& d, std::ostream* os) { *os << d.name; }

// Pictures padded to powers of two are stored without their padding while it lives.
struct StoredWithoutPadding {
    explicit StoredWithoutPadding(bool on) : was(DeviceTexture::paddedStorage()) { DeviceTexture::SetPaddedStorage(on); }
    ~StoredWithoutPadding() { DeviceTexture::SetPaddedStorage(was); }
    bool was;
};

class RenderPixelPadded : public RenderPixel, public ::testing::WithParamInterface<PaddedDraw> {
protected:
    DeviceTexture* Load(bool storedWithoutPadding, const std::vector<uint8_t>& bmp)
    {
        StoredWithoutPadding storage(storedWithoutPadding);
        DeviceTexture* t = nullptr;
        EXPECT_TRUE(r->TexMemOpen(bmp.data(), static_cast<uint32_t>(bmp.size()), &t, 0xFFFF00FF, nullptr, 0, 0));
        if (t) owned.push_back(t);
        return t;
    }
    std::vector<uint32_t> Draw(DeviceTexture* t, const PaddedDraw& c)
    {
        Clear(kBackground);
        r->SetTexFilter(0, c.filter);
        r->SetTexAddress(0, c.address);
        r->SetBlendMode(c.blend);
        r->SetColorOp(0, c.colourOp);
        Transform2D tr;
        tr.Init();
        tr.scaleX = tr.scaleY = c.scale;
        tr.angle = c.angle;
        SpriteDesc d{c.cellX, c.cellY, c.cellW, c.cellH, c.colour, t->width(), t->height()};
        r->DrawSprite(&d, t, c.x, c.y, 400, &tr, c.mode);
        r->SetTexFilter(0, RenderClass::kFilterPoint);
        r->SetTexAddress(0, RenderClass::kAddressClamp);
        r->SetBlendMode(1);
        r->SetColorOp(0, RenderClass::kOpModulate);
        return r->ReadPixels(0, 0, 852, 480);
    }
};

}  // namespace

TEST_P(RenderPixelPadded, APictureStoredWithoutItsPaddingDrawsAsThePaddedOne)
{
    const PaddedDraw& c = GetParam();
    const std::vector<uint8_t> bmp = PaddedPicture();
    DeviceTexture* padded = Load(false, bmp);
    DeviceTexture* stored = Load(true, bmp);
    ASSERT_TRUE(padded && stored);
    EXPECT_FALSE(padded->rect());
    ASSERT_TRUE(stored->rect());
    EXPECT_EQ(stored->width(), 128u);
    EXPECT_EQ(stored->height(), 64u);
    EXPECT_EQ(stored->storedWidth(), 101u) << "the picture and one transparent column";
    EXPECT_EQ(stored->storedHeight(), 61u);
    const DecodedImage texels = padded->Read();
    EXPECT_EQ(stored->Read().pixels, texels.pixels);
    EXPECT_EQ(texels.at(101, 3), 0u);
    EXPECT_EQ(texels.at(99, 3), 0xFFFFFFF0u);

    const std::vector<uint32_t> want = Draw(padded, c);
    const std::vector<uint32_t> got = Draw(stored, c);
    size_t differing = 0, drawn = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        differing += want[i] != got[i];
        drawn += want[i] != want[0];
    }
    EXPECT_GT(drawn, 1000u) << "the draw covers the picture";
    EXPECT_EQ(differing, 0u);
    // An ordinary texture draws as it did before a rectangle texture was drawn with its states.
    EXPECT_EQ(Draw(padded, c), want);
    const bool wraps = c.address == RenderClass::kAddressWrap || c.address == RenderClass::kAddressMirror;
    EXPECT_EQ(stored->rect(), !wraps) << "wrapping and mirroring need the whole texture";
    EXPECT_EQ(stored->Read().pixels, texels.pixels);
}

INSTANTIATE_TEST_SUITE_P(Draws, RenderPixelPadded, ::testing::ValuesIn(kPaddedDraws),
                         [](const ::testing::TestParamInfo<PaddedDraw>& info) { return std::string(info.param.name); });

TEST_F(RenderPixel, APictureStoredWithoutItsPaddingTakesALargerPictureAndKeepsOnlyWhatIsLeft)
{
    // A recoloured sheet's texture filled again with pictures of other sizes: what is stored
    // follows the picture; the texels read back are those of a padded texture.
    Canvas small(20, 10, 8, 3), large(90, 50, 8, 5);
    std::vector<uint8_t> first = BmpWriter::Write(small), second = BmpWriter::Write(large);
    uint8_t palette[1024] = {};
    for (int i = 0; i < 256; ++i) {
        palette[4 * i] = static_cast<uint8_t>(i * 40);
        palette[4 * i + 1] = 0x20;
        palette[4 * i + 2] = static_cast<uint8_t>(255 - i);
        palette[4 * i + 3] = 0xFF;
    }
    StoredWithoutPadding storage(true);
    DeviceTexture* t = nullptr;
    ASSERT_TRUE(r->CreateTexSurfaceMem(128, 128, first.data(), static_cast<uint32_t>(first.size()), &t, 0, palette));
    owned.push_back(t);
    ASSERT_TRUE(t->rect());
    EXPECT_EQ(t->storedWidth(), 21u);
    EXPECT_EQ(t->storedHeight(), 11u);
    ASSERT_TRUE(t->Make());  // made now, as its first draw would make it
    const uint64_t live = DeviceTexture::LiveBytes();
    ASSERT_TRUE(r->LoadTexSurfaceMem(second.data(), static_cast<uint32_t>(second.size()), t, 0, palette, 0));
    EXPECT_EQ(t->storedWidth(), 91u);
    EXPECT_EQ(t->storedHeight(), 51u);
    EXPECT_EQ(DeviceTexture::LiveBytes(), live + 4u * (91 * 51 - 21 * 11)) << "the storage counted follows";
    const DecodedImage back = t->Read();
    ASSERT_EQ(back.width, 128u);
    EXPECT_EQ(back.at(0, 0), 0xFFC820FAu);
    EXPECT_EQ(back.at(89, 49), 0xFFC820FAu);
    EXPECT_EQ(back.at(90, 10), 0u);
    EXPECT_EQ(back.at(10, 50), 0u);
    EXPECT_EQ(back.at(127, 127), 0u);
    ASSERT_TRUE(r->LoadTexSurfaceMem(first.data(), static_cast<uint32_t>(first.size()), t, 0, palette, 0));
    EXPECT_EQ(t->Read().at(30, 5), 0u) << "the larger picture is gone";
    EXPECT_EQ(t->storedWidth(), 21u);
}

namespace {

// ---------------------------------------------------------------- clears the next draw covers

constexpr uint32_t kCleared = 0xFF102030, kCover = 0xFF00FF00;

struct ClearCase {
    const char* name;
    void (*before)(RenderClass* r);  // sent before the clear (null: nothing)
    uint32_t flags;                  // of the clear
    float depth;
    void (*draw)(RenderClass* r, DeviceTexture* opaque);
    uint32_t want[3];  // at (0, 0), (851, 479) and (425, 240)
    bool nearerThanPoint4;  // the depth left at (425, 240)
};

void FullRect(RenderClass* r, float z) { r->DrawRect(0, 0, 852, 480, kCover, z); }

// Every texel's depth at the nearest, where nothing behind it draws, sent to the device.
void BlockEveryDepth(RenderClass* r)
{
    D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearZBuffer, 0, 0.0f);
    r->DrawRect(5, 5, 1, 1, 0xFFFFFFFF, 1000);
    r->Flush();
}

const ClearCase kClearCases[] = {
    {"OpaqueRectOverAll", nullptr, 3, 1.0f, [](RenderClass* r, DeviceTexture*) { FullRect(r, 1000); },
     {kCover, kCover, kCover}, true},
    {"OpaqueSpriteOverAll", nullptr, 3, 1.0f,
     [](RenderClass* r, DeviceTexture* t) {
         SpriteDesc d{0, 0, 852, 480, 0xFFFFFFFF, 2, 2};
         r->DrawSprite(&d, t, 0, 0, 1000, nullptr, 0);
     },
     {kCover, kCover, kCover}, true},
    {"MirroredSpriteTurnedToFaceOverAll", nullptr, 3, 1.0f,
     [](RenderClass* r, DeviceTexture* t) {
         SpriteDesc d{0, 0, 852, 480, 0xFFFFFFFF, 2, 2};
         r->DrawSprite(&d, t, 0, 0, 1000, nullptr, RenderClass::kMirrorX);
     },
     {kCover, kCover, kCover}, true},
    {"OneColumnShort", nullptr, 3, 1.0f, [](RenderClass* r, DeviceTexture*) { r->DrawRect(0, 0, 851, 480, kCover, 1000); },
     {kCover, kCleared, kCover}, true},
    {"OneRowShort", nullptr, 3, 1.0f, [](RenderClass* r, DeviceTexture*) { r->DrawRect(0, 1, 852, 479, kCover, 1000); },
     {kCleared, kCover, kCover}, true},
    {"Culled", nullptr, 3, 1.0f,
     [](RenderClass* r, DeviceTexture*) {
         r->SetCullMode(RenderClass::kCullCW);
         FullRect(r, 1000);
         r->SetCullMode(RenderClass::kCullCCW);
     },
     {kCleared, kCleared, kCleared}, false},
    {"BehindTheClearedDepth", nullptr, 3, 0.5f, [](RenderClass* r, DeviceTexture*) { FullRect(r, 100); },
     {kCleared, kCleared, kCleared}, false},
    {"AtTheClearedDepth", nullptr, 3, 0.5f, [](RenderClass* r, DeviceTexture*) { FullRect(r, 500); },
     {kCover, kCover, kCover}, false},
    {"BehindTheClearedDepthWithTheTestOff", nullptr, 3, 0.5f,
     [](RenderClass* r, DeviceTexture*) {
         r->SetDepthTest(false);
         FullRect(r, 100);
         r->SetDepthTest(true);
     },
     {kCover, kCover, kCover}, false},
    {"BehindADepthClearedBefore",
     [](RenderClass* r) {
         D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearZBuffer, 0, 0.3f);
         r->DrawRect(5, 5, 1, 1, 0xFFFFFFFF, 900);
         r->Flush();
     },
     1, 1.0f, [](RenderClass* r, DeviceTexture*) { FullRect(r, 500); }, {kCleared, kCleared, kCleared}, true},
    {"NearestOverADepthClearedBefore",
     [](RenderClass* r) {
         D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearZBuffer, 0, 0.3f);
         r->DrawRect(5, 5, 1, 1, 0xFFFFFFFF, 900);
         r->Flush();
     },
     1, 1.0f, [](RenderClass* r, DeviceTexture*) { FullRect(r, 1000); }, {kCover, kCover, kCover}, true},
    {"TranslucentOverAll", nullptr, 3, 1.0f,
     [](RenderClass* r, DeviceTexture*) {
         r->SetBlendMode(1);
         r->DrawRect(0, 0, 852, 480, 0x80FF0000, 1000);
     },
     // Half red over the clear colour, alpha 0.5 * 0.5 + 1 * 0.5.
     {0xBF881018, 0xBF881018, 0xBF881018}, true},
    // A depth clear waits for the next draw into its target, across what shows no depth: the
    // target left and drawn again, a flush for presenting, a read of its texels.
    {"DepthClearedThenTheTargetLeftAndTakenAgain", BlockEveryDepth, 2, 1.0f,
     [](RenderClass* r, DeviceTexture*) {
         r->ResetRenderTarget();
         r->DrawRect(0, 0, 4, 4, 0xFFFFFFFF, 1000);
         r->FlushAll();
         r->SetRenderTarget(0, &ScreenTarget::GetInstance()->surface());
         FullRect(r, 100);
     },
     {kCover, kCover, kCover}, false},
    {"DepthClearedThenAnotherTargetDrawnInto", BlockEveryDepth, 2, 1.0f,
     [](RenderClass* r, DeviceTexture*) {
         DeviceTexture* other = nullptr;
         RenderSurface surface;
         ASSERT_TRUE(r->CreateTex(64, 64, &other, RenderClass::kUsageRenderTarget));
         ASSERT_TRUE(r->CreateRenderSurface(other, surface));
         r->SetRenderTarget(0, &surface);
         D3DDeviceData::GetInstance()->Clear(3, 0xFF000000, 0.0f);
         r->DrawRect(0, 0, 64, 64, 0xFFFFFFFF, 1000);
         r->SetRenderTarget(0, &ScreenTarget::GetInstance()->surface());
         FullRect(r, 100);
         // The other target keeps its own depth: nothing behind the nearest draws there.
         r->SetRenderTarget(0, &surface);
         r->DrawRect(0, 0, 64, 64, 0xFF0000FF, 500);
         EXPECT_EQ(r->ReadPixels(10, 10, 1, 1).at(0), 0xFFFFFFFFu);
         r->SetRenderTarget(0, &ScreenTarget::GetInstance()->surface());
         r->ReleaseRenderSurface(surface);
         delete other;
     },
     {kCover, kCover, kCover}, false},
    {"ClearedThenFlushedAndRead", BlockEveryDepth, 3, 1.0f,
     [](RenderClass* r, DeviceTexture*) {
         r->FlushAll();
         EXPECT_EQ(r->ReadPixels(7, 7, 1, 1).at(0), kCleared);
         FullRect(r, 100);
     },
     {kCover, kCover, kCover}, false},
    {"DepthClearedTwiceThenLeft", BlockEveryDepth, 2, 0.5f,
     [](RenderClass* r, DeviceTexture*) {
         D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearZBuffer, 0, 1.0f);
         r->ResetRenderTarget();
         r->SetRenderTarget(0, &ScreenTarget::GetInstance()->surface());
         FullRect(r, 100);
     },
     {kCover, kCover, kCover}, false},
    {"AnotherClearFollows", nullptr, 3, 1.0f,
     [](RenderClass*, DeviceTexture*) {
         D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget, 0xFF0000FF, 1.0f);
     },
     {0xFF0000FF, 0xFF0000FF, 0xFF0000FF}, false},
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class RenderPixelClears : public RenderPixel, public ::testing::WithParamInterface<ClearCase> {};

}  // namespace

// A clear reaches the device late and loses its colour where the first draw covers every texel
// anyway: what shows is what the clear and the draw in their order give.
TEST_P(RenderPixelClears, WhatShowsIsTheClearThenTheDraw)
{
    const ClearCase& c = GetParam();
    DeviceTexture* opaque = Tex(2, 2, {kCover, kCover, kCover, kCover});
    r->SetBlendMode(0);
    if (c.before) c.before(r);
    D3DDeviceData::GetInstance()->Clear(c.flags, kCleared, c.depth);
    c.draw(r, opaque);
    const int at[3][2] = {{0, 0}, {851, 479}, {425, 240}};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(At(at[i][0], at[i][1]), c.want[i])) << at[i][0] << ", " << at[i][1];
    // The depth the clear and the draw left: a draw at depth 0.4 shows only where neither
    // left a nearer one.
    r->SetBlendMode(0);
    r->DrawRect(0, 0, 852, 480, 0xFFFFFFFF, 600);
    EXPECT_EQ(At(425, 240) == 0xFFFFFFFFu, !c.nearerThanPoint4);
    r->SetBlendMode(1);
}

INSTANTIATE_TEST_SUITE_P(Clears, RenderPixelClears, ::testing::ValuesIn(kClearCases),
                         [](const ::testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

// The back buffer's depth clear waits through the screen target's frame and the flush for
// presenting, and reaches the device before the next draw that tests depth.
TEST_F(RenderPixel, TheBackBuffersDepthClearWaitsForItsNextDraw)
{
    D3DDeviceData* dev = D3DDeviceData::GetInstance();
    r->ResetRenderTarget();
    r->SetBlendMode(0);
    BlockEveryDepth(r);
    dev->Clear(3, kCleared, 1.0f);
    ScreenTarget::GetInstance()->Begin();
    Clear(kBackground);
    r->DrawRect(0, 0, 10, 10, 0xFFFFFFFF, 500);
    r->ResetRenderTarget();
    r->FlushAll();
    EXPECT_EQ(At(20, 20), kCleared);
    r->DrawRect(0, 0, 852, 480, kCover, 100);
    EXPECT_EQ(At(20, 20), kCover);
    EXPECT_EQ(At(851, 479), kCover);
    r->SetBlendMode(1);
    ScreenTarget::GetInstance()->Begin();
}

// A frame that draws nothing (both clears, the target copied over the back buffer, presented)
// sends only the target's colour clear: the back buffer's colour lies under the copy and both
// depth clears are followed by the next frame's before anything tests depth.
TEST_F(RenderPixel, AFrameThatDrawsNothingSendsOnlyTheTargetsColourClear)
{
    D3DDeviceData* dev = D3DDeviceData::GetInstance();
    ScreenTarget* target = ScreenTarget::GetInstance();
    r->SetBlendMode(0);
    BlockEveryDepth(r);
    uint64_t clears[3] = {};
    for (uint64_t& c : clears) {
        const uint64_t before = r->deviceClears();
        r->ResetRenderTarget();
        dev->Clear(3, 0xFF000000, 1.0f);
        target->Begin();
        dev->Clear(3, kCleared, 1.0f);
        target->End();
        r->FlushAll();
        c = r->deviceClears() - before;
    }
    EXPECT_EQ(clears[1], 1u);
    EXPECT_EQ(clears[2], 1u);
    EXPECT_EQ(At(300, 200), kCleared);
    // The next draw into the target finds its depth cleared.
    target->Begin();
    r->DrawRect(0, 0, 852, 480, kCover, 1);
    EXPECT_EQ(At(300, 200), kCover);
    r->SetBlendMode(1);
}

namespace {

// ---------------------------------------------------------------- texels that may hold alpha 0

enum class Source { OpaqueColour, TranslucentColour, BinaryPoint, BinaryLinear, GradedPoint, GradedOpaqueColour };

struct AlphaCase {
    const char* name;
    uint32_t blend;
    Source source;
    bool mayHoldTransparent;
};

const AlphaCase kAlphaCases[] = {
    {"Mode0Graded", 0, Source::GradedPoint, false},
    {"Mode0Translucent", 0, Source::TranslucentColour, false},
    {"Mode1Graded", 1, Source::GradedPoint, false},
    {"Mode1BinaryLinear", 1, Source::BinaryLinear, false},
    {"Mode2Translucent", 2, Source::TranslucentColour, false},
    {"Mode3Graded", 3, Source::GradedPoint, false},
    {"Mode4Opaque", 4, Source::OpaqueColour, true},
    {"Mode5Opaque", 5, Source::OpaqueColour, true},
    {"Mode6Opaque", 6, Source::OpaqueColour, false},
    {"Mode6BinaryPoint", 6, Source::BinaryPoint, false},
    {"Mode6BinaryLinear", 6, Source::BinaryLinear, true},
    {"Mode6Graded", 6, Source::GradedPoint, true},
    {"Mode6GradedWithOpaqueColour", 6, Source::GradedOpaqueColour, true},
    {"Mode6Translucent", 6, Source::TranslucentColour, true},
};

void PrintTo(const AlphaCase& c, std::ostream* os) { *os << c.name; }

class RenderPixelAlpha : public RenderPixel, public ::testing::WithParamInterface<AlphaCase> {
protected:
    // Texels of alpha k in column k (graded), or 0 and 255 in turn (binary, drawn with opaque
    // vertex colours); every vertex alpha m in row m of the 256 x 256 square at (0, 0) otherwise;
    // over a target of alpha `under`.
    void DrawSquare(uint32_t blend, Source source, uint32_t under)
    {
        D3DDeviceData::GetInstance()->Clear(3, (under << 24) | 0x405060, 1.0f);
        std::vector<uint32_t> graded(256), binary(256);
        for (uint32_t k = 0; k < 256; ++k) {
            graded[k] = (k << 24) | 0x808080;
            binary[k] = (k % 2 ? 0xFF000000u : 0u) | 0x808080;
        }
        DeviceTexture* t = source == Source::GradedPoint || source == Source::GradedOpaqueColour ? Tex(256, 1, graded)
                         : source == Source::BinaryPoint || source == Source::BinaryLinear ? Tex(256, 1, binary)
                                                                                          : nullptr;
        r->SetBlendMode(blend);
        r->SetZWriteEnable(false);
        r->SetTexFilter(0, source == Source::BinaryLinear ? RenderClass::kFilterLinear : RenderClass::kFilterPoint);
        for (uint32_t m = 0; m < 256; ++m) {
            const uint32_t alpha =
                source == Source::OpaqueColour || source == Source::BinaryPoint || source == Source::BinaryLinear ||
                        source == Source::GradedOpaqueColour
                    ? 255
                    : m;
            if (t) {
                SpriteDesc d{0, 0, 256, 1, (alpha << 24) | 0xFFFFFF, 256, 1};
                // Linear: half a texel to the side, between the two alphas.
                r->DrawSprite(&d, t, source == Source::BinaryLinear ? 0.5f : 0.0f, static_cast<float>(m), 500, nullptr, 0);
            } else {
                r->DrawRect(0, static_cast<float>(m), 256, 1, (alpha << 24) | 0xFFFFFF, 500);
            }
        }
        r->SetTexFilter(0, RenderClass::kFilterPoint);
        r->SetZWriteEnable(true);
        r->SetBlendMode(1);
    }
    int TransparentTexels()
    {
        int n = 0;
        for (uint32_t c : r->ReadPixels(0, 0, 256, 256)) n += (c >> 24) == 0;
        return n;
    }
};

}  // namespace

// What the target is said to hold: where no texel may hold alpha 0 none does, over any alpha
// above 0 (the device's arithmetic); where one may, modes 4 and 5 make some.
TEST_P(RenderPixelAlpha, TexelsOfAlphaZeroOnlyWhereTheyAreExpected)
{
    const AlphaCase& c = GetParam();
    const RenderSurface& surface = ScreenTarget::GetInstance()->surface();
    for (uint32_t under : {1u, 2u, 127u, 128u, 254u, 255u}) {
        DrawSquare(c.blend, c.source, under);
        EXPECT_EQ(r->MayHoldTransparent(surface), c.mayHoldTransparent) << "under " << under;
        if (!c.mayHoldTransparent) { EXPECT_EQ(TransparentTexels(), 0) << "under " << under; }
    }
    if (c.blend == 4 || c.blend == 5) {
        DrawSquare(c.blend, c.source, c.blend == 4 ? 128 : 255);
        EXPECT_GT(TransparentTexels(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RenderPixelAlpha, ::testing::ValuesIn(kAlphaCases),
                         [](const ::testing::TestParamInfo<AlphaCase>& info) { return std::string(info.param.name); });

// A clear to alpha 0 may leave transparent texels, a clear to another alpha or an opaque draw
// over the whole target none; a new target is transparent; another target keeps its own mark.
TEST_F(RenderPixel, ClearsAndWholeOpaqueDrawsSetWhetherTheTargetMayBeTransparent)
{
    const RenderSurface& surface = ScreenTarget::GetInstance()->surface();
    Clear(0x00000000);
    EXPECT_TRUE(r->MayHoldTransparent(surface));
    r->SetBlendMode(0);
    r->DrawRect(0, 0, 852, 480, 0xFF00FF00, 1000);
    EXPECT_FALSE(r->MayHoldTransparent(surface));
    r->SetBlendMode(5);
    r->DrawRect(0, 0, 4, 4, 0xFFFFFFFF, 1000);
    EXPECT_TRUE(r->MayHoldTransparent(surface));
    Clear(0x01000000);
    EXPECT_FALSE(r->MayHoldTransparent(surface));
    r->SetBlendMode(1);

    DeviceTexture* other = nullptr;
    ASSERT_TRUE(r->CreateTex(64, 64, &other, RenderClass::kUsageRenderTarget));
    owned.push_back(other);
    RenderSurface second;
    ASSERT_TRUE(r->CreateRenderSurface(other, second));
    EXPECT_TRUE(r->MayHoldTransparent(second));
    EXPECT_FALSE(other->opaque());
    EXPECT_FALSE(other->binaryAlpha());
    r->SetRenderTarget(0, &second);
    Clear(0xFF000000);
    EXPECT_FALSE(r->MayHoldTransparent(second));
    ScreenTarget::GetInstance()->Begin();
    Clear(0x00000000);
    EXPECT_TRUE(r->MayHoldTransparent(surface));
    EXPECT_FALSE(r->MayHoldTransparent(second));
    r->ReleaseRenderSurface(second);
}

namespace {

// ---------------------------------------------------------------- the copy onto the back buffer

constexpr uint32_t kShowing = 0xFF123456;  // the back buffer before the copy

struct CopyCase {
    const char* name;
    bool transparentTexel;  // the target holds one texel of alpha 0 (at 300, 200)
    void (*states)(RenderClass* r);
    // What the back buffer shows over a target texel (exact where `tolerance` is false).
    uint32_t (*shown)(uint32_t texel);
    bool tolerance;
};

uint32_t Rgb(uint32_t c) { return 0xFF000000u | (c & 0xFFFFFF); }

const CopyCase kCopyCases[] = {
    {"EveryTexelAsItIs", false,
     [](RenderClass* r) {
         r->SetBlendMode(0);
         r->SetTexFilter(0, RenderClass::kFilterLinear);
     },
     [](uint32_t t) { return Rgb(t); }, false},
    {"ATransparentTexelShowsTheBackBuffer", true, [](RenderClass* r) { r->SetBlendMode(0); },
     [](uint32_t t) { return (t >> 24) == 0 ? kShowing : Rgb(t); }, false},
    {"ColourKeptBySelectingTheTexture", false,
     [](RenderClass* r) {
         r->SetBlendMode(0);
         r->SetColorOp(0, RenderClass::kOpSelectTexture);
     },
     [](uint32_t t) { return Rgb(t); }, false},
    {"BlendModeOneBlendsOverTheBackBuffer", false, [](RenderClass* r) { r->SetBlendMode(1); },
     [](uint32_t t) {
         const float a = static_cast<float>(t >> 24) / 255.0f;
         uint32_t out = 0xFF000000u;
         for (int i = 0; i < 3; ++i) {
             const float v = static_cast<float>(Channel(t, i)) * a + static_cast<float>(Channel(kShowing, i)) * (1.0f - a);
             out |= static_cast<uint32_t>(std::lround(v)) << (8 * i);
         }
         return out;
     },
     true},
    {"AddedColourTurnsWhite", false,
     [](RenderClass* r) {
         r->SetBlendMode(0);
         r->SetColorOp(0, RenderClass::kOpAdd);
     },
     [](uint32_t) { return 0xFFFFFFFFu; }, false},
    {"ClockwiseCullingLeavesTheBackBuffer", false,
     [](RenderClass* r) {
         r->SetBlendMode(0);
         r->SetCullMode(RenderClass::kCullCW);
     },
     [](uint32_t) { return kShowing; }, false},
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class RenderPixelCopy : public RenderPixel, public ::testing::WithParamInterface<CopyCase> {};

}  // namespace

// In a window the target comes onto the back buffer 1:1 as a sprite of the states set would
// bring it, whether it is drawn or copied texel for texel; the back buffer's clear before does
// not come after it.
TEST_P(RenderPixelCopy, TheBackBufferShowsTheTargetAsTheStatesDrawIt)
{
    const CopyCase& c = GetParam();
    std::vector<uint32_t> texels(64 * 64);
    uint32_t seed = 99;
    for (uint32_t& t : texels) {
        seed = seed * 1103515245u + 12345u;
        t = (seed >> 8 & 0xFFFFFF) | ((1 + (seed >> 24) % 255) << 24);  // alpha 1 to 255
    }
    DeviceTexture* tex = Tex(64, 64, texels);
    Clear(0xFF000000 | 0x203040);
    r->SetBlendMode(0);
    Sprite(tex, 280, 180, 500);
    if (c.transparentTexel) {
        r->DrawRect(300, 200, 1, 1, 0xFFFFFFFF, 900);
        r->SetBlendMode(5);  // white over alpha 1: alpha 1 * (1 - 1)
        r->DrawRect(300, 200, 1, 1, 0xFFFFFFFF, 900);
        r->SetBlendMode(0);
    }
    const std::vector<uint32_t> target = r->ReadPixels(0, 0, 852, 480);
    if (c.transparentTexel) { ASSERT_EQ(target[200 * 852 + 300] >> 24, 0u); }
    r->ResetRenderTarget();
    D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, kShowing, 1.0f);
    GameSetting::GetInstance()->SetFullScreen(0);
    c.states(r);
    ScreenTarget::GetInstance()->End();
    EXPECT_EQ(r->texFilter(), RenderClass::kFilterPoint) << "the states after the copy";
    r->SetColorOp(0, RenderClass::kOpModulate);
    r->SetCullMode(RenderClass::kCullCCW);
    r->SetBlendMode(1);
    const std::vector<uint32_t> shown = r->ReadPixels(0, 0, 852, 480);
    int wrong = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const uint32_t want = c.shown(target[i]);
        const bool ok = c.tolerance ? static_cast<bool>(Near(shown[i], want)) : Rgb(shown[i]) == want;
        if (!ok && wrong++ < 3) ADD_FAILURE() << "at " << i % 852 << ", " << i / 852 << std::hex << ": " << shown[i] << " not " << want;
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(States, RenderPixelCopy, ::testing::ValuesIn(kCopyCases),
                         [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

namespace {

// A picture drawn 1:1 whose top half is dark and bottom half bright, after something else was
// drawn into the back buffer with the same states (so with the same fragment program).
struct BackBufferFirst {
    const char* name;
    uint32_t filter;
    bool drawIntoBackBuffer;  // a sprite with the target draw's states into the back buffer first
    bool drawnCopy;           // the target's copy drawn as a sprite (blend mode 1) first
    float x;                  // where the picture's left edge lies
};

const BackBufferFirst kBackBufferFirst[] = {
    {"LinearWithNothingBefore", RenderClass::kFilterLinear, false, false, 100},
    {"LinearAfterTheSameStatesInTheBackBuffer", RenderClass::kFilterLinear, true, false, 100},
    {"LinearAfterTheDrawnCopy", RenderClass::kFilterLinear, false, true, 100},
    {"LinearAfterBothAtAHalfPixel", RenderClass::kFilterLinear, true, true, 100.5f},
    {"PointAfterTheSameStatesInTheBackBuffer", RenderClass::kFilterPoint, true, false, 100},
    {"PointAfterTheDrawnCopyAtAHalfPixel", RenderClass::kFilterPoint, false, true, 100.5f},
};

void PrintTo(const BackBufferFirst& c, std::ostream* os) { *os << c.name; }

class RenderPixelBackBufferFirst : public RenderPixel, public ::testing::WithParamInterface<BackBufferFirst> {
protected:
    static constexpr uint32_t kDark = 0xFF181818, kBright = 0xFFE5959B;
    // Draws the picture into the screen target and reads the two rows either side of its middle.
    std::pair<std::vector<uint32_t>, std::vector<uint32_t>> DrawAndRead(DeviceTexture* t, float x)
    {
        ScreenTarget::GetInstance()->Begin();
        Clear(kBackground);
        r->SetTexFilter(0, GetParam().filter);
        Sprite(t, x, 100, 500);
        r->SetTexFilter(0, RenderClass::kFilterPoint);
        return {r->ReadPixels(110, 131, 40, 1), r->ReadPixels(110, 132, 40, 1)};
    }
};

}  // namespace

TEST_P(RenderPixelBackBufferFirst, APictureInTheTargetDrawsAsIfNothingHadBeenDrawnElsewhere)
{
    const BackBufferFirst& c = GetParam();
    std::vector<uint32_t> texels(64 * 64, kDark);
    std::fill(texels.begin() + 32 * 64, texels.end(), kBright);
    DeviceTexture* t = Tex(64, 64, texels);
    const auto before = DrawAndRead(t, c.x);
    if (c.drawIntoBackBuffer) {
        r->ResetRenderTarget();
        r->SetTexFilter(0, c.filter);
        Sprite(t, 300, 300, 500);
        r->SetTexFilter(0, RenderClass::kFilterPoint);
        (void)At(0, 0);
    }
    if (c.drawnCopy) {
        r->ResetRenderTarget();
        GameSetting::GetInstance()->SetFullScreen(0);
        ScreenTarget::GetInstance()->End();  // blend mode 1: the copy is a sprite over the back buffer
        (void)At(0, 0);
    }
    const auto after = DrawAndRead(t, c.x);
    // Rows 31 and 32 of the picture: at 1:1 each pixel samples one texel row only.
    for (size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(before.first[i], kDark) << "column " << i;
        EXPECT_EQ(before.second[i], kBright) << "column " << i;
    }
    EXPECT_EQ(after.first, before.first);
    EXPECT_EQ(after.second, before.second);
}

INSTANTIATE_TEST_SUITE_P(Programs, RenderPixelBackBufferFirst, ::testing::ValuesIn(kBackBufferFirst),
                         [](const ::testing::TestParamInfo<BackBufferFirst>& info) { return std::string(info.param.name); });

namespace {

// Pictures and the textures made of them: the texture keeps the size the texture coordinates are
// computed from, the device stores the picture and one ring of transparent texels.
struct StoredSize {
    const char* name;
    int picW, picH;
    uint32_t askW, askH;  // 0: the picture's size rounded up to powers of two
    uint32_t width, height, storedW, storedH;
    bool rect;
};

const StoredSize kStoredSizes[] = {
    {"ScreenPicture", 852, 480, 0, 0, 1024, 512, 853, 481, true},
    {"Portrait", 640, 408, 0, 0, 1024, 512, 641, 409, true},
    {"ResultsPart", 1752, 1248, 0, 0, 2048, 2048, 1753, 1249, true},
    {"PowersOfTwoAlready", 256, 128, 0, 0, 256, 128, 256, 128, false},
    {"OneShortOfAPowerOfTwo", 255, 127, 0, 0, 256, 128, 256, 128, false},
    {"OneShortInOneDirection", 255, 100, 0, 0, 256, 128, 256, 101, true},
    {"OneTexel", 1, 1, 0, 0, 1, 1, 1, 1, false},
    {"SizeAskedForThatIsNoPowerOfTwo", 100, 60, 200, 100, 200, 100, 200, 100, false},
    {"SizeAskedForOfPowersOfTwo", 100, 60, 512, 64, 512, 64, 101, 61, true},
};

void PrintTo(const StoredSize& c, std::ostream* os) { *os << c.name; }

class RenderPixelStoredSize : public RenderPixel, public ::testing::WithParamInterface<StoredSize> {};

}  // namespace

TEST_P(RenderPixelStoredSize, TheTextureKeepsItsPaddedSizeAndStoresOnlyThePicture)
{
    const StoredSize& c = GetParam();
    ASSERT_TRUE(DeviceTexture::paddedStorage()) << "on by default";
    Canvas pic(c.picW, c.picH, 24, 0xFF000000);
    for (int y = 0; y < c.picH; ++y)
        for (int x = 0; x < c.picW; ++x) pic.Set(x, y, 0xFF000000u | static_cast<uint32_t>(x * 977 + y * 131));
    const std::vector<uint8_t> bmp = BmpWriter::Write(pic);
    const uint64_t before = DeviceTexture::LiveBytes();
    DeviceTexture* t = nullptr;
    ASSERT_TRUE(r->TexMemOpen(bmp.data(), static_cast<uint32_t>(bmp.size()), &t, 0xFFFF00FF, nullptr, c.askW, c.askH));
    ASSERT_NE(t, nullptr);
    owned.push_back(t);
    EXPECT_EQ(t->width(), c.width);
    EXPECT_EQ(t->height(), c.height);
    EXPECT_EQ(t->storedWidth(), c.storedW);
    EXPECT_EQ(t->storedHeight(), c.storedH);
    EXPECT_EQ(t->rect(), c.rect);
    ASSERT_TRUE(t->Make());  // made now, as its first draw would make it
    EXPECT_EQ(DeviceTexture::LiveBytes() - before, 4ull * c.storedW * c.storedH) << "the storage counted is what is stored";
    // Read back, the texture is the padded picture: the picture, transparent black around it.
    const DecodedImage texels = t->Read();
    ASSERT_EQ(texels.width, c.width);
    ASSERT_EQ(texels.height, c.height);
    const uint32_t lastX = static_cast<uint32_t>(c.picW - 1), lastY = static_cast<uint32_t>(c.picH - 1);
    EXPECT_EQ(texels.at(lastX, lastY), pic.At(c.picW - 1, c.picH - 1) | 0xFF000000u);
    if (c.width > lastX + 1) {
        EXPECT_EQ(texels.at(lastX + 1, 0), 0u);
    }
    if (c.height > lastY + 1) {
        EXPECT_EQ(texels.at(0, lastY + 1), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, RenderPixelStoredSize, ::testing::ValuesIn(kStoredSizes),
                         [](const ::testing::TestParamInfo<StoredSize>& info) { return std::string(info.param.name); });

TEST_F(RenderPixel, TargetsOfAnotherSizeDrawWhereAskedAfterTheScreenTarget)
{
    // Every program that drew into the screen target draws into a smaller target, and back, at the
    // pixels asked for: their target size follows each switch.
    std::vector<uint32_t> texels(4 * 4, 0xFF00FF00);
    DeviceTexture* green = Tex(4, 4, texels);
    r->DrawRect(0, 0, 1, 1, 0xFFFF0000, 500);
    Sprite(green, 40, 40, 500);
    DeviceTexture* small = nullptr;
    ASSERT_TRUE(r->CreateTex(128, 64, &small, RenderClass::kUsageRenderTarget));
    owned.push_back(small);
    RenderSurface surface;
    ASSERT_TRUE(r->CreateRenderSurface(small, surface));
    for (int round = 0; round < 2; ++round) {
        r->SetRenderTarget(0, &surface);
        ASSERT_EQ(r->targetWidth(), 128u);
        Clear(0xFF000000);
        r->DrawRect(10, 5, 1, 1, 0xFFFF0000, 500);
        Sprite(green, 100, 50, 500);
        const std::vector<uint32_t> got = r->ReadPixels(0, 0, 128, 64);
        size_t red = 0, greenTexels = 0;
        for (uint32_t t : got) {
            red += t == 0xFFFF0000u;
            greenTexels += t == 0xFF00FF00u;
        }
        EXPECT_EQ(got[5 * 128 + 10], 0xFFFF0000u) << "round " << round;
        EXPECT_EQ(red, 1u) << "round " << round;
        EXPECT_EQ(got[50 * 128 + 100], 0xFF00FF00u) << "round " << round;
        EXPECT_EQ(got[53 * 128 + 103], 0xFF00FF00u) << "round " << round;
        EXPECT_EQ(greenTexels, 16u) << "round " << round;
        ScreenTarget::GetInstance()->Begin();
        Clear(kBackground);
        r->DrawRect(20, 30, 1, 1, 0xFFFF0000, 500);
        EXPECT_EQ(At(20, 30), 0xFFFF0000u) << "round " << round;
        EXPECT_EQ(At(21, 30), kBackground) << "round " << round;
    }
    r->ReleaseRenderSurface(surface);
}
