// Quantrel's companion drawn headless and read back: the pose's 40 x 40 cell of row 880 from the
// sheet of its own facing, at its place; its shadow squashed on the melee's ground line or, in the
// race, on the floor found under it (32 higher over a type-10 box); nothing out of play.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestSupport.h"
#include "chara/CharaData.h"
#include "chara/FakeCharaWorld.h"
#include "moves/MoveSetKit.h"
#include "moves/QuantrelAction.h"
#include "moves/QuantrelRaceAction.h"
#include "platform/D3DDeviceData.h"
#include "platform/DeviceTexture.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"

namespace {

constexpr uint32_t kBack = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// A world whose type-10 box test answers as told (the floors are the stage file's).
class BoxWorld : public FakeCharaWorld {
public:
    bool HitType10Box(StageMoveQuery&) override { return water; }
    bool water = false;
};

class QuantrelDraw : public ::testing::Test {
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
        Clear();
        world.Load({{100.0f, 0.0f, 852.0f, 0.0f, 400.0f}}, {});
        ASSERT_TRUE(world.loaded);
        // Left-facing sheet: pose 0 red, pose 3 green, the rest blue; right-facing: all blue
        // but pose 0 green. Everything outside row 880 is see-through.
        rec.spritesLeft = Sheet(kRed, kGreen);
        rec.spritesRight = Sheet(kGreen, kBlue);
        rec.status.active = 1;
        rec.param.charaId = CharaName::Quantrel;
        MoveKit::ResetMissingSheets();
    }
    void TearDown() override
    {
        rec.spritesLeft.reset();
        rec.spritesRight.reset();
        r->ResetRenderTarget();
        MoveKit::ResetMissingSheets();
    }
    static std::unique_ptr<TexData[]> Sheet(uint32_t pose0, uint32_t pose3)
    {
        const uint32_t w = 320, h = 920;
        std::vector<uint32_t> texels(w * h, 0);
        for (uint32_t y = 880; y < 920; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t pose = x / 40;
                texels[y * w + x] = pose == 0 ? pose0 : pose == 3 ? pose3 : kBlue;
            }
        auto pair = std::make_unique<TexData[]>(2);
        pair[0].texture = DeviceTexture::Create(w, h, texels.data());
        pair[0].width = w;
        pair[0].height = h;
        return pair;
    }
    void Clear() { D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, kBack, 1.0f); }
    uint32_t At(int x, int y) { return r->ReadPixels(x, y, 1, 1).at(0) | 0xFF000000u; }
    static int Red(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
    // Puts a companion at (x, y, z) with a pose and facing.
    static void Put(QuantrelCompanion& c, float x, float y, float z, int16_t pose, uint8_t facing)
    {
        c.companionPos[0] = x;
        c.companionPos[1] = y;
        c.companionPos[2] = z;
        c.companionPose = pose;
        c.companionFacing = facing;
    }

    RenderClass* r = nullptr;
    BoxWorld world;
    CharaData rec;
    ErrorRecorder errors;
};

}  // namespace

TEST_F(QuantrelDraw, ThePoseCellIsDrawnAtTheCompanionsPlaceFromItsFacingsSheet)
{
    QuantrelAction q;
    const float cam[2] = {20.0f, 10.0f};
    // Screen x = 100 - 20 + 8 = 88 (the centre), bottom y = -21 + 200 - 10 + 24 = 193.
    Put(q, 100.0f, -21.0f, 200.0f, 0, 0);
    EXPECT_FALSE(q.DrawBody(rec, cam));
    EXPECT_EQ(At(88, 180), kRed);
    EXPECT_EQ(At(69, 180), kRed);
    EXPECT_EQ(At(107, 154), kRed);
    EXPECT_EQ(At(66, 180), kBack);   // 20 either side of the centre
    EXPECT_EQ(At(110, 180), kBack);
    EXPECT_EQ(At(88, 195), kBack);   // ends at the bottom line
    EXPECT_EQ(At(88, 151), kBack);   // 40 high
    Clear();
    Put(q, 100.0f, -21.0f, 200.0f, 3, 0);
    q.DrawBody(rec, cam);
    EXPECT_EQ(At(88, 180), kGreen);
    Clear();
    Put(q, 100.0f, -21.0f, 200.0f, 0, 1);  // facing right: the other sheet
    q.DrawBody(rec, cam);
    EXPECT_EQ(At(88, 180), kGreen);
    // Out of play: no companion.
    Clear();
    rec.status.active = 0;
    Put(q, 100.0f, -21.0f, 200.0f, 0, 0);
    q.DrawBody(rec, cam);
    EXPECT_EQ(At(88, 180), kBack);
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(QuantrelDraw, TheMeleeShadowLiesOnTheGroundLineFadingWithHeight)
{
    QuantrelAction q;
    const float cam[2] = {0.0f, 0.0f};
    // Screen x = 108; the shadow line y = z + 24 = 224. The cell is squashed to 0.7 x 0.2: 28 wide
    // (x 94..121) and 8 high, just above the line (y 216..223), black at alpha 180 - 21.
    Put(q, 100.0f, -21.0f, 200.0f, 0, 0);
    EXPECT_FALSE(q.DrawShadow(rec, cam));
    EXPECT_NEAR(Red(At(108, 220)), 255 - 159, 3);
    EXPECT_NE(At(94, 220), kBack);
    EXPECT_NE(At(121, 216), kBack);
    EXPECT_NE(At(108, 223), kBack);
    EXPECT_EQ(At(108, 225), kBack);
    EXPECT_EQ(At(108, 214), kBack);
    EXPECT_EQ(At(92, 220), kBack);
    EXPECT_EQ(At(123, 220), kBack);
    // Higher up, a fainter shadow on the same line; none at all 180 up.
    Clear();
    Put(q, 100.0f, -101.0f, 200.0f, 0, 0);
    q.DrawShadow(rec, cam);
    EXPECT_NEAR(Red(At(108, 220)), 255 - 79, 3);
    Clear();
    Put(q, 100.0f, -190.0f, 200.0f, 0, 0);
    q.DrawShadow(rec, cam);
    EXPECT_EQ(At(108, 220), kBack);
    // No floor under it: no shadow.
    Clear();
    Put(q, 900.0f, -21.0f, 200.0f, 0, 0);
    const float far[2] = {800.0f, 0.0f};
    q.DrawShadow(rec, far);
    EXPECT_EQ(At(108, 220), kBack);
}

TEST_F(QuantrelDraw, TheRaceShadowLiesOnTheFloorFoundUnderIt)
{
    QuantrelRaceAction q;
    const float cam[2] = {0.0f, 0.0f};
    // The floor at y 100: the shadow line at 100 + 200 + 24 = 324, the squashed cell at 316..323.
    Put(q, 100.0f, 79.0f, 200.0f, 0, 0);
    EXPECT_FALSE(q.DrawShadow(rec, cam));
    EXPECT_NE(At(108, 320), kBack);
    EXPECT_EQ(At(108, 220), kBack);
    // Over a type-10 box it lies 32 higher.
    Clear();
    world.water = true;
    q.DrawShadow(rec, cam);
    EXPECT_NE(At(108, 288), kBack);
    EXPECT_EQ(At(108, 320), kBack);
    // The race draws the companion whatever the in-play byte says.
    Clear();
    rec.status.active = 0;
    EXPECT_FALSE(q.DrawBody(rec, cam));
    EXPECT_EQ(At(108, 280), kRed);  // bottom at 79 + 200 + 24 = 303
}

TEST_F(QuantrelDraw, AMissingSheetDrawsNothingAndIsReportedOnce)
{
    QuantrelAction q;
    const float cam[2] = {0.0f, 0.0f};
    rec.spritesLeft.reset();
    Put(q, 100.0f, -21.0f, 200.0f, 0, 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(q.DrawBody(rec, cam));
        EXPECT_FALSE(q.DrawShadow(rec, cam));
    }
    EXPECT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(At(108, 220), kBack);
    EXPECT_EQ(At(108, 180), kBack);
}
