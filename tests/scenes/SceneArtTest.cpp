// The placeholder pictures of the menus and results, read from the packs as the scenes read them:
// every label keeps its own room beside the numbers and figures drawn over it, the strip of the
// select screens has a clear margin, and the final results' parts sheet is see-through where it
// shows no piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/BmpDecoder.h"
#include "platform/DecodedImage.h"
#include "platform/PackFile.h"
#include "platform/Utf16.h"
#include "scenes/ResultsArt.h"
#include "scenes/TitleArt.h"
#include "world/StageOpen.h"

namespace {

constexpr uint32_t kCream = 0xFFFFF4DC, kGold = 0xFFF0C860;

DecodedImage Picture(const std::string& name, uint32_t key = 0, const char16_t* pack = u"data\\image.npf")
{
    std::vector<uint8_t> bytes;
    DecodedImage img;
    const uint32_t n = PackReadMember(pack, utf16::FromUtf8(name), bytes);
    EXPECT_GT(n, 0u) << name;
    if (n == 0) return img;
    EXPECT_EQ(BmpDecoder::Decode(bytes, key, 0, 0, img), BmpDecoder::Error::None) << name;
    return img;
}

struct Box {
    int x, y, w, h;
    bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A cell of a picture whose label is drawn in one colour, and the boxes (in the cell's own
// coordinates) that the scene draws over the cell.
struct RoomCase {
    const char* name;
    const char* picture;
    Box cell;
    uint32_t labelColour;
    std::vector<Box> drawnOver;
};

std::string RoomName(const ::testing::TestParamInfo<RoomCase>& info) { return info.param.name; }
void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class LabelRoom : public ::testing::TestWithParam<RoomCase> {};

// Where the scenes draw:
// - the interim results' column head (teamparts cell 3) at (213t, 80) and the total's four digits
//   (teamparts cell 2, 20 x 27) at (213t + 65 + 16k, 80);
// - the staff roll's points plate (srparts cell 10) at (x + 42, Y + 48), the four digits (cell 8,
//   15 x 18) at (x + 62 + 15k, Y + 51) and the word after them (cell 9, 40 x 18) at (x + 124, Y + 51);
// - member select's team band (csparts cell 2, row t) at (x0, 178), the member's pose (a 108 x 86
//   cell, 116 x 90 for the widest character) centred on x0 + 109 with its bottom edge on y 195, and
//   the vitality plate (csparts cell 4, 193 x 26) at (x0 + 20, 205).
std::vector<RoomCase> RoomCases()
{
    std::vector<RoomCase> cases;
    std::vector<Box> digits;
    for (int k = 0; k < 4; ++k) digits.push_back({65 + 16 * k, 0, 20, 27});
    cases.push_back({"InterimTotalHead", "teamparts.bmp", {0, 308, 215, 28}, kCream, digits});
    std::vector<Box> points;
    for (int k = 0; k < 4; ++k) points.push_back({20 + 15 * k, 3, 15, 18});
    points.push_back({82, 3, 40, 18});
    cases.push_back({"StaffRollPointsPlate", "srparts.bmp", {510, 991, 129, 22}, kGold, points});
    for (int t = 0; t < 4; ++t) {
        const std::vector<Box> over = {{109 - 58, 195 - 90 - 178, 116, 90}, {20, 205 - 178, 193, 26}};
        cases.push_back({t == 0 ? "MemberSelectTeamBand0" : t == 1 ? "MemberSelectTeamBand1"
                                  : t == 2 ? "MemberSelectTeamBand2" : "MemberSelectTeamBand3",
                         "csparts.bmp", {431, 43 * t, 213, 43}, kCream, over});
    }
    return cases;
}

}  // namespace

TEST_P(LabelRoom, NothingTheSceneDrawsOverTheCellHidesItsLabel)
{
    const RoomCase& c = GetParam();
    DecodedImage img = Picture(c.picture);
    ASSERT_GE(img.width, static_cast<uint32_t>(c.cell.x + c.cell.w));
    int shown = 0, hidden = 0;
    for (int y = 0; y < c.cell.h; ++y)
        for (int x = 0; x < c.cell.w; ++x) {
            if (img.at(static_cast<uint32_t>(c.cell.x + x), static_cast<uint32_t>(c.cell.y + y)) != c.labelColour)
                continue;
            bool covered = false;
            for (const Box& b : c.drawnOver) covered = covered || b.Holds(x, y);
            (covered ? hidden : shown) += 1;
        }
    EXPECT_EQ(hidden, 0);
    EXPECT_GE(shown, 20);  // a word or a mark, not a stray pixel
}

INSTANTIATE_TEST_SUITE_P(SceneArt, LabelRoom, ::testing::ValuesIn(RoomCases()), RoomName);

// The strip of the select screens (charachip cell 0 at (0, 408)) begins with a margin left of the
// first team's member frames at x 28: nothing stands in it. (The race loads a cell there, (0, 56,
// 28, 56), and never draws it.)
TEST(SceneArt, TheMemberStripHasAClearMarginBeforeTheFirstFrame)
{
    DecodedImage img = Picture("charachip.bmp", 0xFFFF00FF);
    ASSERT_GE(img.height, 148u);
    // Inside the panel's two outlines: rows 79-111 of the strip's first 36, columns 3-27.
    const uint32_t fill = img.at(3, 79);
    int other = 0;
    for (uint32_t y = 79; y < 112; ++y)
        for (uint32_t x = 3; x < 28; ++x) other += img.at(x, y) != fill;
    EXPECT_EQ(other, 0);
    EXPECT_EQ(fill >> 24, 0xFFu);
}

// The final results load their parts sheet without a colour key and draw it blended: around
// every piece drawn with the alpha blend (fly-bys, particles, digits, labels, the emblem, the
// light shaft) the sheet is clear, and the pieces themselves are not.
TEST(SceneArt, TheFinalResultsPartsAreSeeThroughAroundTheirPieces)
{
    DecodedImage img = Picture("resultparts.bmp");
    ASSERT_GE(img.width, static_cast<uint32_t>(results_art::kResultPartsW));
    const results_art::Cell* k = results_art::kResultParts;
    auto alpha = [&](float x, float y) {
        return img.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) >> 24;
    };
    struct Piece {
        int cell;
        float insideX, insideY;  // a point of the piece itself, from the cell's corner
    };
    const Piece pieces[] = {
        {3, 193, 93},   {4, 18, 470},   {5, 15, 470},   {6, 156, 470}, {7, 94, 126},  {8, 94, 126},
        {9, 94, 126},   {10, 94, 126},  {11, 51, 78},   {12, 51, 78},  {13, 51, 78},  {14, 51, 78},
        {17, 194, 40},  {20, 63, 240},
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.cell);
        const results_art::Cell& c = k[p.cell];
        EXPECT_EQ(alpha(c.x, c.y), 0u);
        EXPECT_EQ(alpha(c.x + c.w - 1, c.y + c.h - 1) < 0x40u, true);
        EXPECT_GT(alpha(c.x + p.insideX, c.y + p.insideY), 0x80u);
    }
    // The digits, the points label and the place labels of every team row: clear around the glyph.
    for (int t = 0; t < 4; ++t) {
        const float row = results_art::kTeamRowStep * static_cast<float>(t);
        for (int d = 0; d < 10; ++d) EXPECT_EQ(alpha(k[15].x + 24.0f * d, k[15].y + row), 0u) << t << " " << d;
        EXPECT_EQ(alpha(k[16].x, k[16].y + row), 0u);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(alpha(k[19].x + 53.0f * p, k[19].y + row), 0u);
        // The standings plate is a whole plate.
        EXPECT_EQ(alpha(k[0].x, k[0].y + row), 0xFFu);
    }
    // Plates stay plates: the captions, the title and the seat confirmations.
    for (int cell : {1, 2, 18, 22}) EXPECT_EQ(alpha(k[cell].x, k[cell].y), 0xFFu) << cell;
}

// The game set-up draws the handicap as the minus sign with its digit 17 pixels to the right: the
// sign stands against the right of its 16-pixel cell so that the two read as one number.
TEST(SceneArt, TheHandicapsMinusSignStandsAgainstItsDigit)
{
    DecodedImage img = Picture("titleparts.bmp", 0xFF000000, u"data\\image01.npf");
    const title_art::Cell m = title_art::Digit(title_art::kMinus);
    ASSERT_GE(img.width, static_cast<uint32_t>(m.x + m.w));
    int right = -1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (img.at(static_cast<uint32_t>(m.x + x), static_cast<uint32_t>(m.y + y)) == kCream) right = std::max(right, x);
    EXPECT_GE(right, m.w - 2);
}

// The Tinkon camera stands at x 8 and the stage's background shows its picture from the camera's
// x on: the picture's name under the ruler starts at column 8 or later, or it is cut.
TEST(SceneArt, TheTinkonStagePicturesNameIsNotCutAtTheScreensEdge)
{
    const uint32_t border = 8;
    for (uint32_t v = 0; v < 2; ++v) {
        const StagePicture p = StageOpen::TinkonPicture(v, 0);
        SCOPED_TRACE(p.name);
        DecodedImage img = Picture(p.name, 0, u"data\\sgra.npf");
        ASSERT_GE(img.width, 852u);
        uint32_t left = img.width;
        for (uint32_t y = 20; y < 30; ++y)
            for (uint32_t x = 0; x < 200; ++x)
                if ((img.at(x, y) & 0xFFFFFF) == 0xF8F8F0) left = std::min(left, x);
        EXPECT_LT(left, 200u);  // the name is there
        EXPECT_GE(left, border);
    }
}
