// Effects drawn headless: the shared sets from the packs, the depth and overlay passes, waiting
// effects, mirrored and missing cells, and a draw that leaves the effects and the render states as
// they were.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/D3DDeviceData.h"
#include "platform/GameRandom.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "world/CommonEffect.h"
#include "world/EffectManager.h"

namespace {

constexpr uint32_t kClear = 0xFF000000;

class EffectDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        r = RenderClass::GetInstance();
        r->SetBlendMode(1);
        r->SetTexFilter(0, RenderClass::kFilterPoint);
        r->SetZWriteEnable(true);
        ScreenTarget::GetInstance()->Create(852, 480);
        ScreenTarget::GetInstance()->Begin();
        D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, kClear, 1.0f);
        m->Clear();
        m->InitTexTable(2);
        ASSERT_TRUE(m->LoadTex());
        ASSERT_NE(m->GetSet(0)->tex->texture, nullptr);
    }
    void TearDown() override
    {
        m->Clear();
        r->ResetRenderTarget();
    }
    uint32_t At(int x, int y)
    {
        r->Flush();
        return r->ReadPixels(x, y, 1, 1).at(0);
    }
    // A still of set 0 (anim 4 holds cell 18, 130 x 130) centred at screen (x + 8, y + 24).
    CommonEffect* Still(float x, float y, float z)
    {
        auto* e = new CommonEffect();
        e->animIndex = 4;
        e->life = 100;
        e->fadeStart = 100;
        e->pos[0] = x;
        e->pos[1] = y;
        e->pos[2] = z;
        m->Add(e);
        return e;
    }

    RenderClass* r = nullptr;
    EffectManager* m = EffectManager::GetInstance();
};

}  // namespace

TEST_F(EffectDraw, SharedSetsHaveTheirCellsAndAnimations)
{
    EXPECT_EQ(m->GetSet(0)->tex->rectCount, 41u);
    EXPECT_EQ(m->GetSet(0)->anims.size(), 22u);
    EXPECT_EQ(m->GetSet(1)->tex->rectCount, 14u);
    EXPECT_EQ(m->GetSet(1)->anims.size(), 14u);
    EXPECT_GE(m->GetSet(0)->tex->width, 1022u);
    EXPECT_EQ(m->GetSet(0)->CellAt(20, 0)->x, 514.0f);  // anim 20 holds cell 34
    EXPECT_EQ(m->GetSet(0)->CellAt(3, 2)->x, 0.0f);     // anim 3: cell 17, then cell 0
    EXPECT_FALSE(m->InitTexTable(2));
}

TEST_F(EffectDraw, DepthPassDrawsAddedLightAtThePosition)
{
    CommonEffect* e = Still(200, 100, 50);
    m->Draw(0, 0);
    uint32_t centre = At(208, 174);
    EXPECT_NE(centre, kClear);
    EXPECT_EQ(At(208 + 80, 174), kClear);  // outside the 130-pixel cell
    // Drawing changed nothing of the effect and put the default states back.
    EXPECT_EQ(e->age, 0);
    EXPECT_EQ(e->animClock, 0xFFFF);
    EXPECT_EQ(r->blendMode(), 1u);
    EXPECT_EQ(r->texFilter(), RenderClass::kFilterPoint);
    // The camera shifts it; the overlay pass leaves it out.
    D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, kClear, 1.0f);
    m->DrawFrom(0, 0);
    EXPECT_EQ(At(208, 174), kClear);
    m->Draw(100, -10);
    EXPECT_EQ(At(108, 184), centre);
}

TEST_F(EffectDraw, OverlayWaitingAndMissingEffects)
{
    CommonEffect* top = Still(200, 100, 50);
    top->overlay = 1;
    CommonEffect* waiting = Still(500, 100, 50);
    waiting->delay = 2;
    CommonEffect* noSet = Still(300, 200, 50);
    noSet->setIndex = 5;
    CommonEffect* noAnim = Still(600, 200, 50);
    noAnim->animIndex = 40;
    m->Draw(0, 0);
    EXPECT_EQ(At(208, 174), kClear);
    EXPECT_EQ(At(508, 174), kClear);
    EXPECT_EQ(At(308, 274), kClear);
    EXPECT_EQ(At(608, 274), kClear);
    m->DrawFrom(0, 0);
    uint32_t lit = At(208, 174);
    EXPECT_NE(lit, kClear);
    EXPECT_EQ(At(508, 174), kClear);
    // The overlay lies at depth 1000: a rectangle drawn after it at depth 999 stays behind it.
    r->DrawRect(200, 170, 16, 8, 0xFF00FF00, 999.0f);
    EXPECT_EQ(At(208, 174), lit);
    r->DrawRect(100, 170, 16, 8, 0xFF00FF00, 999.0f);
    EXPECT_EQ(At(108, 174), 0xFF00FF00u);
}

TEST_F(EffectDraw, NumberedEffectsShowOverFrames)
{
    GameRandom::Seed(7);
    m->SetEffect(0, 300, 150, 100, 0, -1, 0, 0);
    m->SetEffect(18, 500, 150, 100, 0, -1, 0, 0);
    int lit = 0;
    for (int frame = 0; frame < 8; ++frame) {
        m->Update();
        D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, kClear, 1.0f);
        m->Draw(0, 0);
        if (At(308, 274) != kClear) ++lit;
    }
    EXPECT_GT(lit, 0);
}
