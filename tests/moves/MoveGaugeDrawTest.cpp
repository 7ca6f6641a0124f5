// The gauge of the move sets drawn headless and read back: the frame always, the fill scaled by
// gauge / 32 only between empty and full, the full marker only when full, at the body's panel.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "chara/CharaData.h"
#include "moves/DentraAction.h"
#include "moves/MoveSetKit.h"
#include "platform/D3DDeviceData.h"
#include "platform/DeviceTexture.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "world/EffectSet.h"

namespace {

constexpr uint32_t kBack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

class MoveGaugeDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        r = RenderClass::GetInstance();
        r->SetBlendMode(1);
        r->SetTexFilter(0, RenderClass::kFilterPoint);
        r->SetColorOp(0, RenderClass::kOpModulate);
        r->SetZWriteEnable(false);
        ScreenTarget::GetInstance()->Create(852, 480);
        ScreenTarget::GetInstance()->Begin();
        D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, kBack, 1.0f);
        // A 64 x 8 sheet: the frame cell red (0..19), the fill green (20..51), the marker blue (52..59).
        std::vector<uint32_t> texels(64 * 8, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 60; ++x) texels[static_cast<size_t>(y * 64 + x)] = x < 20 ? kRed : (x < 52 ? kGreen : kBlue);
        auto set = std::make_unique<EffectSet>();
        set->tex = std::make_unique<TexData>();
        set->tex->texture = DeviceTexture::Create(64, 8, texels.data());
        set->tex->width = 64;
        set->tex->height = 8;
        set->tex->InitRect(3);
        set->tex->SetRect(0, 0, 20, 8, 0);
        set->tex->SetRect(20, 0, 32, 8, 1);
        set->tex->SetRect(52, 0, 8, 8, 2);
        rec.effectSets[0] = std::move(set);
    }
    void TearDown() override
    {
        rec.effectSets[0].reset();
        r->ResetRenderTarget();
    }
    void Draw(int16_t gauge)
    {
        D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, kBack, 1.0f);
        MoveKit::DrawGaugeCells(rec, 1, gauge, 0, 1, 2);
    }
    uint32_t At(int x, int y) { return r->ReadPixels(x, y, 1, 1).at(0) | 0xFF000000u; }

    RenderClass* r = nullptr;
    CharaData rec;
    ErrorRecorder errors;
    static constexpr int kPanel = 209;
};

}  // namespace

TEST_F(MoveGaugeDraw, FrameFillAndMarkerByGauge)
{
    Draw(16);
    EXPECT_EQ(At(kPanel + 59, 381), kRed);
    EXPECT_EQ(At(kPanel + 78, 387), kRed);
    EXPECT_EQ(At(kPanel + 89, 398), kGreen);
    EXPECT_EQ(At(kPanel + 89 + 15, 398), kGreen);  // 32 x 16 / 32 = 16 wide
    EXPECT_EQ(At(kPanel + 89 + 17, 398), kBack);
    EXPECT_EQ(At(kPanel + 86, 379), kBack);        // no marker below full
    Draw(24);
    EXPECT_EQ(At(kPanel + 89 + 23, 398), kGreen);  // 24 wide
    EXPECT_EQ(At(kPanel + 89 + 25, 398), kBack);
    Draw(31);
    EXPECT_EQ(At(kPanel + 89 + 30, 398), kGreen);
    EXPECT_EQ(At(kPanel + 86, 379), kBack);        // one short of full: still no marker
    Draw(0);
    EXPECT_EQ(At(kPanel + 59, 381), kRed);
    EXPECT_EQ(At(kPanel + 90, 398), kBack);        // no fill when empty
    Draw(32);
    EXPECT_EQ(At(kPanel + 59, 381), kRed);
    EXPECT_EQ(At(kPanel + 90, 398), kBack);        // the marker instead of the fill when full
    EXPECT_EQ(At(kPanel + 86, 379), kBlue);
    EXPECT_EQ(At(kPanel + 92, 385), kBlue);
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(MoveGaugeDraw, MissingSheetIsReportedOnce)
{
    MoveKit::ResetMissingSheets();
    rec.effectSets[0].reset();
    for (int k = 0; k < 4; ++k) MoveKit::DrawGaugeCells(rec, 0, 10, 0, 1, 2);
    EXPECT_EQ(errors.texts.size(), 1u);
    MoveKit::ResetMissingSheets();
}

TEST_F(MoveGaugeDraw, Character26DrawsCells345AndAGaugeAbove32AsFull)
{
    // The same three colours as cells 3, 4 and 5 of a six-cell sheet (cells 0..2 left empty).
    TexData& tex = *rec.effectSets[0]->tex;
    tex.InitRect(6);
    tex.SetRect(0, 0, 0, 0, 0);
    tex.SetRect(0, 0, 0, 0, 1);
    tex.SetRect(0, 0, 0, 0, 2);
    tex.SetRect(0, 0, 20, 8, 3);
    tex.SetRect(20, 0, 32, 8, 4);
    tex.SetRect(52, 0, 8, 8, 5);
    DentraAction dentra;
    for (int16_t gauge : {16, 32, 40}) {
        D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, kBack, 1.0f);
        rec.status.gauge = gauge;
        dentra.DrawGauge(rec, nullptr, 1);
        EXPECT_EQ(At(kPanel + 59, 381), kRed) << gauge;
        if (gauge == 16) {
            EXPECT_EQ(At(kPanel + 89 + 15, 398), kGreen);
            EXPECT_EQ(At(kPanel + 89 + 17, 398), kBack);
            EXPECT_EQ(At(kPanel + 86, 379), kBack);
        } else {
            EXPECT_EQ(At(kPanel + 90, 398), kBack) << gauge;  // no fill over the full marker
            EXPECT_EQ(At(kPanel + 86, 379), kBlue) << gauge;
        }
    }
    EXPECT_TRUE(errors.texts.empty());
}
