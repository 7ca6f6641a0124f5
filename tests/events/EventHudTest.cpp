// The events' heads-up display drawn through the offscreen device: vitality rows, scores, the time,
// the results board's slide, boost blink and the pictures' cells. The gauge sheet is replaced by one
// whose every texel names its own position, so each screen pixel tells which texel was drawn there.
#include <gtest/gtest.h>

#include <vector>

#include "chara/CharaManager.h"
#include "events/EventHarness.h"
#include "events/PartAthleticBase.h"
#include "platform/DeviceTexture.h"
#include "platform/GameSetting.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/TexData.h"

namespace {

constexpr uint32_t kCode = 0x7FFFF;
uint32_t Texel(int x, int y) { return 0xFF000000u | (static_cast<uint32_t>(x) << 9) | static_cast<uint32_t>(y); }
struct Source {
    int x, y;
};
Source Decode(uint32_t c) { return {static_cast<int>((c & kCode) >> 9), static_cast<int>(c & 0x1FF)}; }

class HudProbe : public PartAthleticBase {
public:
    void Prepare()
    {
        LoadHudPictures();
        TexData& gauge = (*hudTex)[1];
        ASSERT_EQ(gauge.rectCount, 16u);
        delete gauge.texture;
        std::vector<uint32_t> texels(852 * 386);
        for (int y = 0; y < 386; ++y)
            for (int x = 0; x < 852; ++x) texels[static_cast<size_t>(y * 852 + x)] = Texel(x, y);
        gauge.texture = DeviceTexture::Create(852, 386, texels.data());
        ASSERT_TRUE(gauge.GetSize());
        RenderClass::GetInstance()->SetTexFilter(0, RenderClass::kFilterPoint);
    }
    void Begin()
    {
        BeginDraw();
        RenderClass::GetInstance()->SetZWriteEnable(false);
    }
    // The banner sheet likewise, with ten bits for each coordinate.
    void PrepareParts()
    {
        TexData& parts = *statePartsTex;
        delete parts.texture;
        std::vector<uint32_t> texels(848 * 768);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 848; ++x)
                texels[static_cast<size_t>(y * 848 + x)] = 0xFF000000u | (static_cast<uint32_t>(x) << 10) | static_cast<uint32_t>(y);
        parts.texture = DeviceTexture::Create(848, 768, texels.data());
        ASSERT_TRUE(parts.GetSize());
    }
    using PartAthleticBase::DrawBadge;
    using PartAthleticBase::DrawBodyMarkers;
    using PartAthleticBase::DrawCountInBanner;
    using PartAthleticBase::DrawPanelParts;
    using PartAthleticBase::DrawPanelState;
    using PartAthleticBase::DrawScores;
    TexData& gauge() { return (*hudTex)[1]; }
    TexData& frame() { return (*hudTex)[0]; }
    TexData& parts() { return *statePartsTex; }
};

class EventHud : public ::testing::Test {
protected:
    void SetUp() override
    {
        EventHarness::FreshTournament(2);
        h = std::make_unique<EventHarness>();
        ASSERT_TRUE(h->deviceOpen());
        hud = &h->Make<HudProbe>();
        hud->Prepare();
        for (CharaStatus& s : hud->statusCopy) s = CharaStatus{};
        hud->Begin();
    }
    void TearDown() override { RenderClass::GetInstance()->ResetRenderTarget(); }

    uint32_t At(int x, int y) { return RenderClass::GetInstance()->ReadPixels(x, y, 1, 1).at(0); }
    // The texel of the gauge sheet that lands on screen pixel (x, y); {-1, -1} for anything else.
    Source Drawn(int x, int y)
    {
        uint32_t c = At(x, y);
        if ((c >> 24) != 0xFF || (c & 0xF80000) != 0 || (c & 0xFFFFFF) == 0) return {-1, -1};
        return Decode(c);
    }

    std::unique_ptr<EventHarness> h;
    HudProbe* hud = nullptr;
};

TEST_F(EventHud, TheSheetsHaveTheirCells)
{
    const float gauge[16][4] = {{374, 1, 149, 11},  {374, 46, 149, 11},  {407, 231, 11, 12}, {482, 188, 42, 36},
                                {397, 92, 32, 24},  {586, 349, 133, 37}, {524, 0, 164, 64},  {0, 0, 180, 386},
                                {180, 166, 180, 22}, {180, 276, 180, 22}, {180, 118, 180, 48}, {360, 166, 18, 22},
                                {378, 166, 18, 22}, {396, 210, 22, 22},  {396, 364, 44, 22}, {418, 210, 11, 22}};
    for (uint32_t i = 0; i < 16; ++i) {
        const TexRect& r = hud->gauge().rect[i];
        EXPECT_EQ(r.x, gauge[i][0]) << "cell " << i;
        EXPECT_EQ(r.y, gauge[i][1]) << "cell " << i;
        EXPECT_EQ(r.w, gauge[i][2]) << "cell " << i;
        EXPECT_EQ(r.h, gauge[i][3]) << "cell " << i;
    }
    ASSERT_EQ(hud->frame().rectCount, 1u);
    EXPECT_GE(hud->frame().width, 852u);  // textures round up to powers of two
    EXPECT_GE(hud->frame().height, 480u);
    ASSERT_EQ(hud->parts().rectCount, 6u);
    EXPECT_GE(hud->parts().width, 848u);
    EXPECT_GE(hud->parts().height, 768u);
    EXPECT_EQ(hud->parts().rect[4].w, 320.0f);
    EXPECT_EQ(hud->parts().rect[5].y, 512.0f);
}

TEST_F(EventHud, TheFramePictureIsSeeThroughOverThePlayfield)
{
    // The real frame over a red floor: magenta is the colour key.
    RenderClass::GetInstance()->DrawRect(0, 0, 852, 480, 0xFFFF0000, 10);
    hud->DrawBackground();
    EXPECT_EQ(At(426, 200), 0xFFFF0000u) << "the playfield shows through";
    EXPECT_NE(At(100, 450), 0xFFFF0000u) << "the panels cover the bottom";
}

TEST_F(EventHud, VitalityRowsOf64)
{
    struct Case {
        float v;
        int fullRows;
        int lastWidth;
    };
    // 200: three full rows and a fourth of 8 x 149 / 64 = 18 pixels; 64 exactly: one row of 149
    // drawn from the top-row cell; 1: a sliver of 2; 0.1: at least 1 pixel.
    const Case cases[] = {{200, 3, 18}, {64, 0, 149}, {1, 0, 2}, {0.1f, 0, 1}, {129, 2, 2}};
    for (const Case& c : cases) {
        hud->Begin();
        hud->statusCopy[1].active = 1;
        hud->statusCopy[1].vitality = c.v;
        hud->DrawPanelParts();
        for (int k = 0; k <= c.fullRows; ++k) {
            const int x = 49 + 209 + 3 * k, y = 422 + 3 * k;  // the top line: the next row's backing starts below
            const bool last = k == c.fullRows;
            const int width = last ? c.lastWidth : 149;
            const int cellY = last ? 1 : 46;
            Source first = Drawn(x, y);
            EXPECT_EQ(first.x, 374) << "v " << c.v << " row " << k;
            EXPECT_EQ(first.y, cellY + 11 * k) << "v " << c.v << " row " << k;
            Source end = Drawn(x + width - 1, y);
            EXPECT_EQ(end.x, 374 + width - 1) << "v " << c.v << " row " << k;
            if (last) {
                Source after = Drawn(x + width, y);
                EXPECT_NE(after.x, 374 + width) << "v " << c.v << ": the row ends after " << width;
            }
        }
        // No row below the last.
        const int k = c.fullRows + 1;
        if (k <= 3) {
            EXPECT_EQ(Drawn(49 + 209 + 3 * k + 1, 422 + 3 * k + 12).x, -1) << "v " << c.v;
        }
    }
}

TEST_F(EventHud, PendingDamageFollowsTheBarAndNeverLeavesTheFourRows)
{
    hud->statusCopy[0].active = 1;
    hud->statusCopy[0].vitality = 100;  // row 0 full, row 1 of 36 x 149 / 64 = 83 pixels
    DamageGaugeSegment huge{1000.0f, 0, 1, 1, nullptr};
    DamageGaugeSegment small{8.0f, 0, 1, 0, &huge};  // the list's first entry is drawn last
    hud->statusCopy[0].damageGauge = &small;
    hud->DrawPanelParts();
    hud->statusCopy[0].damageGauge = nullptr;
    // Right after the bar's end on row 1 the pending damage starts, darker than the bar.
    const int y = 422 + 3 + 1;
    Source bar = Drawn(49 + 3 + 82, y);
    EXPECT_EQ(bar.x, 374 + 82);
    const uint32_t after = At(49 + 3 + 83, y);
    EXPECT_EQ(Drawn(49 + 3 + 83, y).x, -1) << "tinted, not the plain bar";
    EXPECT_NE(after & 0xFFFFFF, 0u);
    // Nothing below the fourth row even for an amount of many rows.
    EXPECT_NE(At(49 + 9 + 100, 422 + 9 + 1) & 0xFFFFFF, 0u) << "the fourth row holds damage";
    EXPECT_EQ(At(49 + 9 + 150, 422 + 9 + 12) & 0xFFFFFF, 0u) << "no fifth row";
}

TEST_F(EventHud, ScoresAndChanges)
{
    struct Case {
        int16_t points;
        int column;
        std::vector<int> digits;  // from place 4 backwards
        bool sign;
    };
    const Case cases[] = {{-5, 2, {5}, true}, {0, 0, {0}, false}, {12345, 0, {5, 4, 3, 2, 1}, false},
                          {-1234, 2, {4, 3, 2, 1}, true}, {7, 0, {7}, false}};
    for (const Case& c : cases) {
        hud->Begin();
        hud->statusCopy[2].points = c.points;
        hud->DrawScores(false);
        const int panel = 209 * 2;
        for (size_t k = 0; k < c.digits.size(); ++k) {
            const int x = 166 + panel + 6 * (4 - static_cast<int>(k));
            Source s = Drawn(x, 458);
            EXPECT_EQ(s.x, 407 + 11 * c.column) << "points " << c.points << " place " << 4 - k;
            EXPECT_EQ(s.y, 231 + 12 * c.digits[k]) << "points " << c.points << " place " << 4 - k;
        }
        const int before = 166 + panel + 6 * (4 - static_cast<int>(c.digits.size()));
        Source s = Drawn(before, 458);
        if (c.sign) {
            EXPECT_EQ(s.y, 231 + 12 * 10) << "the sign before " << c.points;
        } else {
            EXPECT_EQ(s.x, -1) << "nothing before " << c.points;
        }
    }
    // The last award: gain column with its sign at 178, digits packed from 184.
    hud->Begin();
    hud->statusCopy[0].points = 0;
    hud->statusCopy[0].chainPoints = 25;
    hud->DrawScores(true);
    EXPECT_EQ(Drawn(178, 448).y, 231 + 120);
    EXPECT_EQ(Drawn(178, 448).x, 418);
    EXPECT_EQ(Drawn(184, 448).y, 231 + 24);
    EXPECT_EQ(Drawn(190, 448).y, 231 + 60);
    hud->statusCopy[0].chainPoints = 0;
}

TEST_F(EventHud, TimeLimitDigitsAndColour)
{
    struct Case {
        int32_t t;
        int m, tens, units;
        bool red;
    };
    // 599 frames: 0:09 in red; 3600: 1:00 in white; 600 s or more: one minute digit only, 9:59.
    const Case cases[] = {{599, 0, 0, 9, true}, {3600, 1, 0, 0, false}, {35999, 9, 5, 9, false},
                          {36000, 9, 5, 9, false}, {570 * 60 * 60, 9, 5, 9, false}, {600, 0, 1, 0, false}};
    for (const Case& c : cases) {
        hud->Begin();
        hud->DrawTimeLimit(c.t);
        // Read 5 pixels into each digit: the separator (440..450) covers the tens' left edge.
        const int xs[3] = {430, 452, 466}, ds[3] = {c.m, c.tens, c.units};
        for (int i = 0; i < 3; ++i) {
            const uint32_t px = At(xs[i], 2);
            if (c.red) {
                EXPECT_EQ(px & 0x00FFFF, 0u) << "red at t " << c.t;
                EXPECT_NE(px & 0xFF0000, 0u) << "red at t " << c.t;
            } else {
                Source s = Drawn(xs[i], 2);
                EXPECT_EQ(s.x, 378 + 5) << "t " << c.t << " digit " << i;
                EXPECT_EQ(s.y, 166 + 22 * ds[i] + 2) << "t " << c.t << " digit " << i;
            }
        }
    }
}

TEST_F(EventHud, ResultBoardSlidesInForThirtyFrames)
{
    hud->DrawResultBoard(-1);
    EXPECT_EQ(Drawn(30, 30).x, -1) << "nothing before the board starts";
    hud->DrawResultBoard(15);
    // At f = 15 each column is 213 pixels from its place: column 1 stands at 232 - 213 = 19.
    EXPECT_EQ(Drawn(19, 30).x, 0);
    EXPECT_EQ(Drawn(19, 30).y, 6);
    EXPECT_NE(Drawn(18, 30).x, 0);
    // Column 2 from the right: 441 + 213 = 654.
    EXPECT_EQ(Drawn(654, 30).x, 0);
    hud->Begin();
    hud->resultReady = {0, 1, 0, 0};
    hud->DrawResultBoard(30);
    EXPECT_EQ(Drawn(23, 30).x, 0) << "in place from 30 on";
    EXPECT_EQ(Drawn(650, 30).x, 0);
    EXPECT_EQ(Drawn(232, 361).y, 166 + 22 * 2 + 1) << "seat 1 confirmed: strip row 2";
    EXPECT_EQ(Drawn(23, 361).y, 166 + 1) << "seat 0 waiting: strip row 0";
}

TEST_F(EventHud, BoostBlinkCountsAndWraps)
{
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    for (int t = 0; t < 4; ++t) SetCharaParam(cm->teams[t].members[0], CharaName::Tavra, -1, 0);
    cm->SetupEvent();
    CharaActionClass* a = cm->GetAction(0);
    ASSERT_NE(a, nullptr);
    a->levelBoost = 2;
    hud->statusCopy[0].active = 1;
    for (int i = 0; i < 179; ++i) hud->DrawPanelState();
    EXPECT_EQ(hud->boostBlink[0], 179);
    hud->DrawPanelState();
    EXPECT_EQ(hud->boostBlink[0], 0);
    hud->boostBlink[0] = 40;
    hud->statusCopy[0].active = 0;
    hud->statusCopy[0].placement = 2;  // settled: left alone
    hud->DrawPanelState();
    EXPECT_EQ(hud->boostBlink[0], 40);
    hud->statusCopy[0].active = 1;
    a->levelBoost = 0;
    hud->DrawPanelState();
    EXPECT_EQ(hud->boostBlink[0], 0);
    cm->Setup();
}

TEST_F(EventHud, CountInBannerPiecesLate)
{
    hud->PrepareParts();
    auto parts = [&](int x, int y) {
        const uint32_t c = At(x, y);
        return Source{static_cast<int>((c >> 10) & 0x3FF), static_cast<int>(c & 0x3FF)};
    };
    hud->DrawCountInBanner(59);
    EXPECT_EQ(At(426, 204) & 0xFFFFFF, 0u) << "nothing before 60";
    hud->DrawCountInBanner(170);
    // f = 170: the strips have met at 426 and are opaque; the left bar and its end are at 204 + 250.
    Source strip = parts(450, 430);
    EXPECT_EQ(strip.x, 120);
    EXPECT_EQ(strip.y, 576 + 96 + 81) << "the fourth strip: cell 0 moved down 3 x 192";
    Source end = parts(346, 454);
    EXPECT_EQ(end.x, 192 + 8);
    EXPECT_EQ(end.y, 512 + 128);
    Source bar = parts(320, 454);
    EXPECT_EQ(bar.x, 768 + 14);
    EXPECT_EQ(bar.y, 240);
}

TEST_F(EventHud, BodyMarkersAndBadges)
{
    GameSetting::GetInstance()->humanPlayers = 1;
    hud->cam[0] = 8;
    hud->cam[1] = 0;
    hud->statusCopy[0].x = 200;
    hud->statusCopy[0].z = 200;
    hud->statusCopy[1].x = 500;
    hud->statusCopy[1].z = 200;
    for (int i = 2; i < 4; ++i) hud->statusCopy[i].y = 5000;  // out of sight
    hud->DrawBodyMarkers();
    // Centred on x, bottom at y + z + 24 - 70; seat 0 is human (row 0), seat 1 a computer (row 4).
    EXPECT_EQ(Drawn(200, 120).x, 482 + 21);
    EXPECT_EQ(Drawn(200, 120).y, 188 + 2);
    EXPECT_EQ(Drawn(500, 120).y, 188 + 4 * 36 + 2);
    EXPECT_EQ(Drawn(200, 155).x, -1) << "the marker ends above the body";
    hud->DrawBadge(2, 4 - 1);
    EXPECT_EQ(Drawn(45 + 418, 412).x, 524);
    EXPECT_EQ(Drawn(45 + 418, 412).y, 3 * 64);
}

}  // namespace
