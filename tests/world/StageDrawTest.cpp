// Stage pictures drawn headless into the screen target: the background window at the camera, the
// race's shifted window, layers, the background alpha, and layers that name missing pictures.
#include <gtest/gtest.h>

#include "BmpWriter.h"
#include "Canvas.h"
#include "TestSupport.h"
#include "platform/D3DDeviceData.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "world/StageHolder.h"
#include "world/StageOpen.h"

namespace {

// Draws stage layers into an 852 by 480 target cleared to one known colour, then reads single
// pixels back to see which texel landed where. The fixture builds a stage with three copies of a
// 100 by 60 picture whose colours encode their own coordinates, so a wrong offset shows up as a
// wrong colour. Tests add background layers, draw through the stage holder and compare with Texel
// or the clear colour. The last test loads generated stages instead and checks their pictures and
// cells.
constexpr uint32_t kClear = 0xFF102030;

// Texel (x, y) of the test picture: red counts x, green counts y.
uint32_t Texel(int x, int y) { return 0xFF000000u | (static_cast<uint32_t>(x * 2) << 16) | (static_cast<uint32_t>(y * 4) << 8) | 0x40; }

class StageDraw : public ::testing::Test {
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
        StageHolder::GetInstance()->Release();
        // Create refuses while a stage exists, so the shared holder is released first.
        ASSERT_TRUE(StageHolder::GetInstance()->Create(1));
        stage = StageHolder::GetInstance()->Current();
        stage->InitTextuer(3);
        Canvas c(100, 60, 24);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x) c.Set(x, y, Texel(x, y));
        std::vector<uint8_t> bmp = BmpWriter::Write(c);
        for (int i = 0; i < 3; ++i) {
            TexData& t = stage->textures[i];
            ASSERT_TRUE(r->TexMemOpen(bmp.data(), static_cast<uint32_t>(bmp.size()), &t.texture, 0, nullptr, 0, 0));
            ASSERT_TRUE(t.GetSize());
            t.InitRect(2);
            // Cell 0 starts 4 rows lower in each picture (rows 0, 4 and 8), which tells the three
            // otherwise equal pictures apart. Cell 1 is the same in all: 20 rows from row 10.
            t.SetRect(0, 4 * i, 100, 40, 0);
            t.SetRect(0, 10, 100, 20, 1);
        }
    }
    void TearDown() override
    {
        StageHolder::GetInstance()->Release();
        r->ResetRenderTarget();
    }
    // Adds a background object whose single parameter word holds the picture in the low half and
    // the cell in the high half. The type is set before InitParams because the word count depends
    // on it.
    void Layer(int16_t texture, int16_t cell)
    {
        StageObject o;
        o.type = StageType::Background;
        o.InitParams();
        // The casts to 16 bits stop a negative picture from sign-extending over the cell: picture
        // -1 with cell 0 gives 0x0000FFFF.
        o.params[0] = static_cast<uint16_t>(texture) | (static_cast<uint32_t>(static_cast<uint16_t>(cell)) << 16);
        stage->objects.push_back(o);
    }
    uint32_t At(int x, int y)
    {
        // Flush first, so that draws still queued are in the target when the pixel is read.
        r->Flush();
        return r->ReadPixels(x, y, 1, 1).at(0);
    }

    RenderClass* r = nullptr;
    StageData* stage = nullptr;
};

}  // namespace

TEST_F(StageDraw, BackgroundWindowStartsAtTheCamera)
{
    Layer(0, 1);
    StageHolder::GetInstance()->DrawBackground(5, 99);
    // The playfield's corner is at (8, 24). Camera x 5 picks column 5, and cell 1 starts at row
    // 10; the camera's 99 does not move the picture.
    EXPECT_EQ(At(8, 24), Texel(5, 10));
    EXPECT_EQ(At(8 + 20, 24 + 7), Texel(25, 17));
    EXPECT_EQ(At(7, 24), kClear);   // left of the playfield
    EXPECT_EQ(At(8, 24 + 20), kClear);  // below the 20-row cell
}

TEST_F(StageDraw, LayersNamingMissingPicturesOrCellsDrawNothing)
{
    ErrorRecorder errors;
    Layer(3, 0);
    Layer(-1, 0);
    Layer(0, 2);
    Layer(0, -1);
    StageHolder::GetInstance()->DrawBackground(0, 0);
    // Pictures run from 0 to 2, so 3 and -1 miss on either side; the direct layer calls must skip
    // them as quietly as the background does.
    StageHolder::GetInstance()->DrawLayer(0, 0, 3, 0, 0, 255);
    StageHolder::GetInstance()->DrawLayer(0, 0, -1, 0, 0, 255);
    EXPECT_EQ(At(8, 24), kClear);
    EXPECT_EQ(At(50, 40), kClear);
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(StageDraw, BackgroundAlphaAndLayers)
{
    Layer(0, 0);
    StageHolder::GetInstance()->SetBackgroundAlpha(0);
    StageHolder::GetInstance()->DrawBackground(0, 0);
    EXPECT_EQ(At(10, 30), kClear);
    // Picture 2's first cell starts at row 8; drawn 10 right and 5 down of the playfield's corner.
    StageHolder::GetInstance()->DrawLayer(3, 0, 2, 10, 5, 255);
    EXPECT_EQ(At(18, 29), Texel(3, 8));
    EXPECT_EQ(At(18 + 4, 29 + 2), Texel(7, 10));
}

TEST_F(StageDraw, RaceWindowFollowsTheCameraHeight)
{
    Layer(0, 0);
    StageHolder::GetInstance()->DrawBackgroundAt(2, 30, 20);
    // The first row shown is 30 - 20 = 10. The window reaches row 59, the picture's last, although
    // cell 0 is only 40 rows high.
    EXPECT_EQ(At(8, 24), Texel(2, 10));
    EXPECT_EQ(At(8, 24 + 49), Texel(2, 59));
}

TEST_F(StageDraw, GeneratedPicturesLoadWithTheirCells)
{
    // The fixture's own stage has to go, or the Create below would return false.
    StageHolder::GetInstance()->Release();
    StageHolder* h = StageHolder::GetInstance();
    ASSERT_TRUE(h->Create(1));
    ASSERT_TRUE(h->LoadRaceStage(9, 0));
    TexData* t = h->Current()->Texture(0);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->texture, nullptr);
    EXPECT_EQ(t->rect[0].w, 852.0f);
    EXPECT_EQ(t->rect[0].h, 896.0f);
    EXPECT_GE(t->height, 896u);
    h->Release();
    ASSERT_TRUE(h->Create(1));
    ASSERT_TRUE(h->LoadTinkonStage(2));
    ASSERT_EQ(h->Current()->TextureCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(h->Current()->Texture(i)->texture, nullptr);
    // A stage that loads again replaces its pictures.
    ErrorRecorder errors;
    ASSERT_TRUE(h->LoadKakutouStage(2, 1));
    EXPECT_EQ(h->Current()->TextureCount(), 1);
    EXPECT_NE(h->Current()->Texture(0)->texture, nullptr);
    EXPECT_EQ(errors.texts.size(), 2u);  // the pictures and the objects were replaced
    h->DrawBackground(8, 0);
    EXPECT_NE(At(400, 300), kClear);
}
