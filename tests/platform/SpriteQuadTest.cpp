// The sprite quad: anchors, mirrors, both transform orders, pivots, edge pin, tilt and the depth map;
// and the letterbox of the screen copy.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"

namespace {

// Feeds sprite descriptions into the pure quad computation and compares the four screen corners,
// their depth and their texture coordinates with values worked out by hand. Corners run top-left,
// top-right, bottom-right, bottom-left, and expected positions lie half a pixel up and left of the
// whole-number coordinates. The sprite tests go from plain anchors and mirrors to a Transform2D
// with scale, turn, offset and pivot, and then to depth. The final test does the same for fitting
// the 852 x 480 picture into windows of other shapes, including the bars beside it.
struct Corner {
    float x, y;
};

// The source rectangle starts at the texture's corner unless a test moves it. Both texture sides
// are powers of two, so dividing by them adds no rounding to the expected coordinates.
SpriteDesc Desc(float w, float h)
{
    SpriteDesc d;
    d.x = 0;
    d.y = 0;
    d.w = w;
    d.h = h;
    d.texWidth = 128;
    d.texHeight = 64;
    return d;
}

}  // namespace

TEST(SpriteQuad, AnchorsAndMirrorsWithoutTransform)
{
    // The mode bits work by subtraction from the position (10, 20) for a 100 x 50 box. Bits 1 and
    // 4 give x = 10 - 50 - 0.5 = -40.5 and y = 20 - 50 - 0.5 = -30.5. Bits 2 and 4 both apply to
    // y: 20 - 25 - 50 - 0.5 = -55.5.
    struct Case {
        const char* name;
        uint32_t mode;
        Corner c[4];
    } cases[] = {
        {"top-left", 0, {{9.5f, 19.5f}, {109.5f, 19.5f}, {109.5f, 69.5f}, {9.5f, 69.5f}}},
        {"centre x + bottom", 1 | 4, {{-40.5f, -30.5f}, {59.5f, -30.5f}, {59.5f, 19.5f}, {-40.5f, 19.5f}}},
        {"centre both", 1 | 2, {{-40.5f, -5.5f}, {59.5f, -5.5f}, {59.5f, 44.5f}, {-40.5f, 44.5f}}},
        {"centre y + bottom add up", 2 | 4, {{9.5f, -55.5f}, {109.5f, -55.5f}, {109.5f, -5.5f}, {9.5f, -5.5f}}},
        {"mirror x", 8, {{109.5f, 19.5f}, {9.5f, 19.5f}, {9.5f, 69.5f}, {109.5f, 69.5f}}},
        {"mirror y", 16, {{9.5f, 19.5f}, {109.5f, 19.5f}, {109.5f, 69.5f}, {9.5f, 69.5f}}},
    };
    for (const Case& k : cases) {
        ScreenVertex v[4];
        SpriteDesc d = Desc(100, 50);
        // A source rectangle away from the texture's corner shows that its origin enters both
        // texture edges: u runs from 16 / 128 to (16 + 100) / 128.
        d.x = 16;
        d.y = 8;
        RenderClass::ComputeSpriteQuad(d, 10, 20, 500, nullptr, k.mode, v);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(v[i].x, k.c[i].x) << k.name << " corner " << i;
            EXPECT_FLOAT_EQ(v[i].y, k.c[i].y) << k.name << " corner " << i;
            EXPECT_FLOAT_EQ(v[i].z, 0.5f) << k.name;
            EXPECT_EQ(v[i].rhw, 1.0f);
        }
        // Texture coordinates stay with the corners; mirror y exchanges top and bottom v.
        const float uL = 16.0f / 128, uR = 116.0f / 128, vT = 8.0f / 64, vB = 58.0f / 64;
        // The two mirrors work differently: bit 8 exchanges the corner positions and leaves u
        // alone, while bit 16 leaves the positions and exchanges v.
        const bool flipV = k.mode & 16;
        EXPECT_FLOAT_EQ(v[0].u, uL) << k.name;
        EXPECT_FLOAT_EQ(v[1].u, uR) << k.name;
        EXPECT_FLOAT_EQ(v[2].u, uR) << k.name;
        EXPECT_FLOAT_EQ(v[3].u, uL) << k.name;
        EXPECT_FLOAT_EQ(v[0].v, flipV ? vB : vT) << k.name;
        EXPECT_FLOAT_EQ(v[2].v, flipV ? vT : vB) << k.name;
    }
}

TEST(SpriteQuad, TransformOrdersPivotsAndAnchors)
{
    const float kHalfPi = 1.57079632679f;
    struct Case {
        const char* name;
        Transform2D t;
        uint32_t mode;
        Corner c[4];
    };
    // Init runs before the edit, so a row only names the fields it changes; the identity row shows
    // that the rest then have no effect.
    auto T = [](auto edit) {
        Transform2D t;
        t.Init();
        edit(t);
        return t;
    };
    // The box is 40 x 20 at (10, 20). Turning about its centre (30, 30) takes the top-left corner,
    // at (-20, -10) from there, to (10, -20), which is (40, 10) and with the half pixel (39.5,
    // 9.5). An edge pin of 7 puts the left edge at 10 - 7 - 0.5 = 2.5; with mirror x it puts the
    // right edge at 10 + 7 - 0.5 = 16.5.
    Case cases[] = {
        {"identity", T([](Transform2D&) {}), 0, {{9.5f, 19.5f}, {49.5f, 19.5f}, {49.5f, 39.5f}, {9.5f, 39.5f}}},
        // Scale about the top-left corner, whatever the pivot.
        {"scale 2, pivot centre", T([](Transform2D& t) { t.scaleX = t.scaleY = 2; t.pivotFlags = 1 | 2; }), 0,
         {{9.5f, 19.5f}, {89.5f, 19.5f}, {89.5f, 59.5f}, {9.5f, 59.5f}}},
        {"scale 2, anchors use the scaled size", T([](Transform2D& t) { t.scaleX = t.scaleY = 2; }), 1 | 4,
         {{-30.5f, -20.5f}, {49.5f, -20.5f}, {49.5f, 19.5f}, {-30.5f, 19.5f}}},
        // A quarter turn clockwise about the top-left corner.
        {"turn 90", T([&](Transform2D& t) { t.angle = kHalfPi; }), 0,
         {{9.5f, 19.5f}, {9.5f, 59.5f}, {-10.5f, 59.5f}, {-10.5f, 19.5f}}},
        // Turn about the centre (pivot bits 1 and 2): a 40 x 20 box becomes 20 x 40 about (30, 30).
        {"turn 90 about the centre", T([&](Transform2D& t) { t.angle = kHalfPi; t.pivotFlags = 1 | 2; }), 0,
         {{39.5f, 9.5f}, {39.5f, 49.5f}, {19.5f, 49.5f}, {19.5f, 9.5f}}},
        // Pivot bits 1 and 2 add up with bit 2 (half height + height).
        {"pivot bits 2+4", T([&](Transform2D& t) { t.angle = kHalfPi; t.pivotFlags = 2 | 4; }), 0,
         {{39.5f, 49.5f}, {39.5f, 89.5f}, {19.5f, 89.5f}, {19.5f, 49.5f}}},
        // Offsets are scaled: scale first adds (offset x scale) after the scale...
        {"offset, scale first", T([](Transform2D& t) { t.scaleX = 2; t.scaleY = 1; t.offsetX = 5; }), 0,
         {{19.5f, 19.5f}, {99.5f, 19.5f}, {99.5f, 39.5f}, {19.5f, 39.5f}}},
        // ...and turn first scales the offset before the turn and the whole again after it.
        {"offset, turn first", T([](Transform2D& t) { t.scaleX = 2; t.scaleY = 1; t.offsetX = 5; t.orderFlags = 1; }), 0,
         {{29.5f, 19.5f}, {109.5f, 19.5f}, {109.5f, 39.5f}, {29.5f, 39.5f}}},
        {"edge pin", T([](Transform2D& t) { t.edgePin = 7; }), 0,
         {{2.5f, 19.5f}, {49.5f, 19.5f}, {49.5f, 39.5f}, {2.5f, 39.5f}}},
        // Mirrored, the pin moves the other edge, and the mirror then exchanges the corners.
        {"edge pin, mirrored", T([](Transform2D& t) { t.edgePin = 7; }), 8,
         {{16.5f, 19.5f}, {9.5f, 19.5f}, {9.5f, 39.5f}, {16.5f, 39.5f}}},
        {"negative scale", T([](Transform2D& t) { t.scaleX = -1; }), 0,
         {{9.5f, 19.5f}, {-30.5f, 19.5f}, {-30.5f, 39.5f}, {9.5f, 39.5f}}},
    };
    for (const Case& k : cases) {
        ScreenVertex v[4];
        RenderClass::ComputeSpriteQuad(Desc(40, 20), 10, 20, 500, &k.t, k.mode, v);
        for (int i = 0; i < 4; ++i) {
            // The quarter turn uses a rounded pi / 2, whose cosine is not quite 0, so the corners
            // are compared with a small tolerance.
            EXPECT_NEAR(v[i].x, k.c[i].x, 1e-4) << k.name << " corner " << i;
            EXPECT_NEAR(v[i].y, k.c[i].y, 1e-4) << k.name << " corner " << i;
        }
    }
}

TEST(SpriteQuad, TiltAndDepthMap)
{
    Transform2D t;
    t.Init();
    t.tilt = 1.57079632679f;  // a corner's depth drops by its turned y
    ScreenVertex v[4];
    RenderClass::ComputeSpriteQuad(Desc(40, 20), 10, 20, 500, &t, 0, v);
    EXPECT_FLOAT_EQ(v[0].z, 0.5f);
    EXPECT_FLOAT_EQ(v[1].z, 0.5f);
    // The lower corners have a turned y of 20, so their depth falls from 500 to 480 and z becomes
    // 1 - 0.48 = 0.52. The upper corners have y = 0 and keep 0.5.
    EXPECT_NEAR(v[2].z, 1.0f - 480.0f / 1000.0f, 1e-6);
    EXPECT_NEAR(v[3].z, 0.52f, 1e-6);

    // z is 1 - depth / 1000 with the depth held between 0.001 and 1000, so 0 and -5 give the same
    // value just below 1 and 2500 gives 0. The gap of 0.000001 is wide enough for EXPECT_FLOAT_EQ
    // to tell it from 1.
    struct Case {
        float z, want;
    } depths[] = {{0, 1.0f - 0.001f / 1000.0f}, {-5, 1.0f - 0.001f / 1000.0f}, {1000, 0}, {2500, 0}, {250, 0.75f}};
    for (const Case& c : depths) {
        RenderClass::ComputeSpriteQuad(Desc(4, 4), 0, 0, c.z, nullptr, 0, v);
        EXPECT_FLOAT_EQ(v[0].z, c.want) << c.z;
    }
}

TEST(ScreenTarget, LetterboxTable)
{
    // The scale is the smaller of w / 852 and h / 480, and the margin is half the rest with its
    // fraction cut off. For 1920 x 1080 the picture is 852 * 2.25 = 1917 wide, and 3 / 2 gives 1.
    // For 2560 x 1440 the scale is rounded to just above 3, so the margin falls just short of 2
    // and also becomes 1.
    struct Case {
        int w, h;
        float s;
        int x0, y0;
    } cases[] = {
        {852, 480, 1.0f, 0, 0},         {1920, 1080, 2.25f, 1, 0},     {1280, 1024, 1.5023475f, 0, 151},
        {1366, 768, 1.6000001f, 1, 0},  {2560, 1440, 3.0000002f, 1, 0}, {1920, 1200, 2.2535212f, 0, 59},
        {800, 600, 0.9389672f, 0, 74},  {1704, 960, 2.0f, 0, 0},
    };
    for (const Case& c : cases) {
        ScreenTarget::Letterbox lb = ScreenTarget::ComputeLetterbox(c.w, c.h);
        EXPECT_FLOAT_EQ(lb.scale, c.s) << c.w << "x" << c.h;
        EXPECT_EQ(lb.x0, c.x0) << c.w << "x" << c.h;
        EXPECT_EQ(lb.y0, c.y0) << c.w << "x" << c.h;
        EXPECT_EQ(lb.barCount, (c.x0 || c.y0) ? 2 : 0) << c.w << "x" << c.h;
    }
    // A bar holds x, y, width and height, and overlaps the picture by one pixel so that no gap can
    // show. The picture covers 1 to 1918: the left bar is 1 + 1 = 2 wide, and the right one starts
    // at 1918 - 1 = 1917 and fills the remaining 3.
    ScreenTarget::Letterbox wide = ScreenTarget::ComputeLetterbox(1920, 1080);
    EXPECT_EQ(wide.bars[0][0], 0.0f);
    EXPECT_EQ(wide.bars[0][2], 2.0f);
    EXPECT_EQ(wide.bars[0][3], 1080.0f);
    EXPECT_EQ(wide.bars[1][0], 1917.0f);
    EXPECT_EQ(wide.bars[1][2], 3.0f);
    ScreenTarget::Letterbox tall = ScreenTarget::ComputeLetterbox(1280, 1024);
    EXPECT_EQ(tall.bars[0][3], 152.0f);
    // The picture ends at 151 + 721.1268, and the bar starts one pixel above that, at 871.1268.
    // With its height of 153 it reaches just past the bottom edge at 1024.
    EXPECT_NEAR(tall.bars[1][1], 151.0f + 480.0f * 1.5023475f - 1.0f, 1e-3);
    EXPECT_EQ(tall.bars[1][2], 1280.0f);
    EXPECT_EQ(tall.bars[1][3], 153.0f);
}
