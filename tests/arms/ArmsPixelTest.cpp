// Weapons drawn headless through the renderer from the generated Item.bmp, and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "arms/ArmsList.h"
#include "arms/IceBlockClass.h"
#include "chara/CharaManager.h"
#include "platform/D3DDeviceData.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "world/EffectManager.h"

namespace {

class ArmsPixel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        ArmsWorld::Install(nullptr);
        CharaManager::GetInstance();  // the body table sets up the game's world, which draws
        r = RenderClass::GetInstance();
        r->SetBlendMode(1);
        r->SetTexFilter(0, RenderClass::kFilterPoint);
        r->SetColorOp(0, RenderClass::kOpModulate);
        ScreenTarget::GetInstance()->Create(852, 480);
        ScreenTarget::GetInstance()->Begin();
        D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, kBack, 1.0f);
        list->Clear();
        list->ReleaseTextureForTest();
        ASSERT_TRUE(list->InitTexture());
    }
    void TearDown() override
    {
        list->Clear();
        list->ReleaseTextureForTest();
        r->ResetRenderTarget();
    }
    ArmsDataClass* Lying(uint16_t kind, float x, float y, int16_t variant = 0)
    {
        auto o = list->Create(kind, 1, variant);
        ArmsDataClass* raw = o.get();
        o->x = x;
        o->y = y;
        o->facing = 1;
        list->Add(std::move(o));
        return raw;
    }
    uint32_t At(int x, int y) { return r->ReadPixels(x, y, 1, 1).at(0) & 0xFFFFFF; }
    // Writes the target to a picture when ARMS_SHOT names a file (for looking at it by eye).
    void Shot()
    {
        const char* path = std::getenv("ARMS_SHOT");
        if (!path) return;
        std::vector<uint32_t> px = r->ReadPixels(0, 0, 852, 480);
        FILE* f = std::fopen(path, "wb");
        if (!f) return;
        std::fprintf(f, "P6 852 480 255\n");
        for (uint32_t c : px) {
            unsigned char rgb[3] = {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                                    static_cast<unsigned char>(c)};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }
    static constexpr uint32_t kBack = 0xFF204060;
    RenderClass* r = nullptr;
    ArmsList* list = ArmsList::GetInstance();
};

}  // namespace

TEST_F(ArmsPixel, LyingWeaponsShowTheirCellsWithTheKeyTransparent)
{
    float cam[2] = {0, 0};
    for (uint16_t k = 0; k < 8; k++) Lying(k, 60.0f + 90.0f * k, 100.0f);
    Lying(18, 780, 100);
    auto* poisoned = Lying(0, 60, 250);
    poisoned->statusTimer = 30;
    list->DrawShadow(cam);
    list->Draw(cam);
    r->Flush();
    Shot();
    // The sword's cell (42 x 8, centred, lifted 4) at screen (68, 120).
    EXPECT_EQ(At(78, 120), 0xC8D0E0u);
    // The ball is round: the corners of its cell are keyed out.
    int bx = 60 + 90 * 3 + 8, by = 100 + 24 - 6;
    EXPECT_EQ(At(bx, by), 0xE04030u);
    EXPECT_EQ(At(bx - 8, by - 8), kBack & 0xFFFFFF);
    // Nothing is drawn far from the weapons.
    EXPECT_EQ(At(400, 400), kBack & 0xFFFFFF);
    // The poisoned sword is tinted by the added colour.
    EXPECT_NE(At(78, 270), 0xC8D0E0u);
    EXPECT_EQ(r->blendMode(), 1u);
}

TEST_F(ArmsPixel, ShardsAndTheIceBlockDrawFromTheSharedEffectSheets)
{
    EffectManager* fx = EffectManager::GetInstance();
    fx->InitTexTable(2);
    ASSERT_TRUE(fx->LoadTex());
    fx->Clear();
    float cam[2] = {0, 0};
    IceBlockClass::Scatter(200, 150, 0, 0, 0xFFFF);
    auto wand = list->Create(6, 1, 1);
    EXPECT_EQ(wand->texture, list->Texture());
    auto ice = list->Freeze(std::move(wand));
    ice->x = 500;
    ice->y = 150;
    ice->facing = 0;
    list->Add(std::move(ice));
    // Only the block's effects: the shards stay where they were made.
    list->GetAt(5)->Animate();
    list->DrawFront(cam);
    list->Draw(cam);
    fx->Draw(cam[0], cam[1]);
    r->Flush();
    Shot();
    int shardPixels = 0, icePixels = 0;
    std::vector<uint32_t> around = r->ReadPixels(150, 110, 100, 80);
    for (uint32_t c : around) shardPixels += (c & 0xFFFFFF) != (kBack & 0xFFFFFF);
    around = r->ReadPixels(440, 110, 120, 80);
    for (uint32_t c : around) icePixels += (c & 0xFFFFFF) != (kBack & 0xFFFFFF);
    EXPECT_GT(shardPixels, 100);
    EXPECT_GT(icePixels, 100);
    // The wand inside the ice shows its own colour in the middle of the block.
    EXPECT_NE(At(508, 174), At(470, 174));
    fx->Clear();
}
