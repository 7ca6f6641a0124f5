// Copies of a body's figure drawn headless and read back: Helwy's green aura just behind the body's
// depth (it glows around the figure and leaves the figure itself untouched) and Lisrec's mirror
// image at its own depth, both lined up with the figure, the cell's own offset included.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestSupport.h"
#include "chara/CharaData.h"
#include "chara/CharaId.h"
#include "chara/CharaManager.h"
#include "moves/HelwyAction.h"
#include "moves/LisrecAction.h"
#include "moves/MoveSetKit.h"
#include "platform/D3DDeviceData.h"
#include "platform/DeviceTexture.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"

namespace {

constexpr uint32_t kBack = 0xFF000000, kGrey = 0xFF808080, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
// The body: x 200, feet on height 0 at depth 100, so its cell's bottom is on screen row 124; its one
// frame is a 20 x 40 cell drawn 30 off its feet (towards +x facing left, -x facing right).
constexpr float kX = 200.0f, kZ = 100.0f, kOffset = 30.0f;

class BodyImageDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        r = RenderClass::GetInstance();
        r->SetBlendMode(1);
        r->SetTexFilter(0, RenderClass::kFilterPoint);
        r->SetColorOp(0, RenderClass::kOpModulate);
        r->SetZWriteEnable(true);
        ScreenTarget::GetInstance()->Create(852, 480);
        ScreenTarget::GetInstance()->Begin();
        Clear();
        rec.spritesLeft = Sheet(kGrey);
        rec.spritesRight = Sheet(kBlue);
        rec.motionTable = std::make_unique<MotionTable>();
        MotionFrame f;
        f.cell = 0;
        f.duration = 1000;
        f.spriteOffsetX = kOffset;
        (*rec.motionTable)[0].frames.push_back(f);
        rec.status.active = 1;
        rec.status.x = kX;
        rec.status.y = 0.0f;
        rec.status.z = kZ;
        rec.status.facing = 0;
        rec.status.motion = 0;
        rec.status.colour = kWhite;
        MoveKit::ResetMissingSheets();
    }
    void TearDown() override
    {
        rec.spritesLeft.reset();
        rec.spritesRight.reset();
        r->SetZWriteEnable(false);
        r->SetBlendMode(1);
        r->ResetRenderTarget();
        MoveKit::ResetMissingSheets();
    }
    static std::unique_ptr<TexData[]> Sheet(uint32_t colour)
    {
        const std::vector<uint32_t> texels(20 * 40, colour);
        auto pair = std::make_unique<TexData[]>(kSpriteSetSize);
        pair[0].texture = DeviceTexture::Create(20, 40, texels.data());
        pair[0].width = 20;
        pair[0].height = 40;
        pair[0].InitRect(1);
        pair[0].SetRect(0, 0, 20, 40, 0);
        return pair;
    }
    void Clear() { D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, kBack, 1.0f); }
    uint32_t At(int x, int y) { return r->ReadPixels(x, y, 1, 1).at(0) | 0xFF000000u; }
    static int Green(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
    static int Red(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
    void DrawBody() { CharaManager::DrawBodySprite(rec, nullptr, rec.status.colour, nullptr, 0.0f, 0.0f); }

    RenderClass* r = nullptr;
    CharaData rec;
    ErrorRecorder errors;
};

TEST_F(BodyImageDraw, TheAuraIsCentredOnTheFigureAndDrawnJustBehindIt)
{
    rec.param.charaId = CharaName::Helwy;
    HelwyAction helwy;
    helwy.auraTimer = 16;  // the first frame: the size of the figure, alpha 16 x 255 / 30
    const float cam[2] = {0.0f, 0.0f};

    // Alone, it lies where the figure is drawn (200 + 8 + 30 = 238 the centre): the grey texel
    // (128) times the aura's colour (16, 192, 16), added with alpha 136 of 255: about (4, 51, 4).
    EXPECT_FALSE(helwy.DrawTopLayer(rec, cam));
    const uint32_t aura = At(238, 104);
    EXPECT_NEAR(Green(aura), 51, 3) << std::hex << aura;
    EXPECT_NEAR(Red(aura), 4, 3) << std::hex << aura;
    EXPECT_EQ(At(208, 104), kBack) << "the aura left the figure for its feet";
    EXPECT_EQ(At(238, 130), kBack);

    // Over the body drawn first, at depth 100 - 0.1 it adds nothing to the figure itself.
    Clear();
    DrawBody();
    ASSERT_EQ(At(238, 104), kGrey);
    helwy.DrawTopLayer(rec, cam);
    EXPECT_EQ(At(238, 104), kGrey) << "the aura covers the figure";
    EXPECT_EQ(r->blendMode(), 1u);
}

TEST_F(BodyImageDraw, TheMirrorImageMirrorsTheFigureAboutTheTakeOffPointAtItsOwnDepth)
{
    rec.param.charaId = CharaName::Lisrec;
    LisrecAction lisrec;
    lisrec.mirrorTimer = 11;  // as opaque as the body
    lisrec.doubleX = 260.0f;  // the take-off point: screen x 268
    const float cam[2] = {0.0f, 0.0f};

    // Something at the body's depth drawn before: the image (depth 100) is the later of equals.
    r->DrawRect(280, 80, 40, 50, kWhite, kZ);
    EXPECT_FALSE(lisrec.DrawBody(rec, cam));
    // The body faces left, its figure 30 to the right of its feet: at 238. The image, from the
    // right-facing sheet at 2 x 260 - 200 = 320, has its figure 30 to the left: at 298.
    EXPECT_EQ(At(298, 104), kBlue);
    EXPECT_EQ(At(289, 104), kBlue);
    EXPECT_EQ(At(307, 104), kBlue);
    EXPECT_EQ(At(310, 104), kWhite);
    EXPECT_EQ(At(286, 104), kWhite);
    DrawBody();
    EXPECT_EQ(At(238, 104), kGrey);
}

}  // namespace
