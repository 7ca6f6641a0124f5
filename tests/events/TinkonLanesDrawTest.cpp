// The lane strips drawn headless from the generated sheets: each standing lane shows its base strip and
// its coloured strip centred on its home x, a finished lane shows nothing, and the blend mode is put back.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "events/TinkonLanes.h"
#include "platform/D3DDeviceData.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "world/EffectSet.h"

namespace {

constexpr uint32_t kClear = 0xFF000000;

class LanesDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        r = RenderClass::GetInstance();
        r->SetBlendMode(1);
        r->SetZWriteEnable(true);
        ScreenTarget::GetInstance()->Create(852, 480);
        ScreenTarget::GetInstance()->Begin();
        D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, kClear, 1.0f);
        sets = TinkonLanes::LoadEffects();
        ASSERT_NE(sets[0].tex->texture, nullptr);
        ASSERT_NE(sets[1].tex->texture, nullptr);
        lanes.Init(1);
        lanes.effects = sets.get();
    }
    void TearDown() override { r->ResetRenderTarget(); }
    uint32_t At(int x, int y)
    {
        r->Flush();
        return r->ReadPixels(x, y, 1, 1).at(0);
    }
    RenderClass* r = nullptr;
    std::unique_ptr<EffectSet[]> sets;
    TinkonLanes lanes;
};

TEST_F(LanesDraw, SetsHaveTheirCellsAndAnimations)
{
    EXPECT_EQ(sets[0].tex->rectCount, 7u);
    EXPECT_EQ(sets[0].anims.size(), 2u);
    EXPECT_EQ(sets[1].tex->rectCount, 6u);
    EXPECT_EQ(sets[1].anims.size(), 6u);
    EXPECT_GE(sets[0].tex->width, 455u);
    EXPECT_GE(sets[0].tex->height, 480u);
    EXPECT_GE(sets[1].tex->width, 1022u);
    EXPECT_GE(sets[1].tex->height, 510u);
    EXPECT_FLOAT_EQ(sets[0].CellAt(1, 0)->x, 407.0f);  // the smoke
    EXPECT_FLOAT_EQ(sets[1].CellAt(5, 0)->w, 417.0f);  // the flash
    EXPECT_FLOAT_EQ(sets[1].CellAt(4, 0)->y, 258.0f);  // the shock ring
}

TEST_F(LanesDraw, StandingLanesShowTheirStrips)
{
    lanes.laneDone[3] = 1;
    lanes.Draw();
    EXPECT_EQ(r->blendMode(), 1u);
    for (int i = 0; i < 3; ++i) {
        const int x = static_cast<int>(TinkonLanes::HomeX(1, i));
        EXPECT_NE(At(x - 40, 200), kClear) << i;  // the 96-wide base strip, centred
        EXPECT_NE(At(x, 300), kClear) << i;
        EXPECT_EQ(At(x - 52, 200), kClear) << i;
    }
    EXPECT_EQ(At(684, 200), kClear);  // lane 3 has finished
}
}  // namespace
