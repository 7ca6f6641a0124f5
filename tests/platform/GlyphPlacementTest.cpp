// Glyph textures against the face's own metrics: the advance wide, the cell high, the black box at
// the left bearing and below the ascent, texel for texel, and drawn 1:1 where the text is placed.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/D3DDeviceData.h"
#include "platform/DeviceTexture.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/TT_Data.h"
#include "platform/TextTexture.h"

namespace {

// One glyph as the face itself renders it at a cell height: coverage 0..255 by row.
struct FaceGlyph {
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<int> coverage;
    int At(int c, int r) const
    {
        if (c < 0 || r < 0 || c >= width || r >= rows) return 0;
        return coverage[static_cast<size_t>(r) * width + c];
    }
};

// The face the gothic texts use, opened on its own: the cell height is the face's Windows ascent
// plus descent, so the em size is height x units per em / (ascent + descent) and the ascent in
// pixels is the Windows ascent scaled to the cell, rounded.
class Face {
public:
    explicit Face(int cellHeight)
    {
        if (FT_Init_FreeType(&lib_) != 0) return;
        std::string file = FindFile("IPAGothic");
        if (file.empty() || FT_New_Face(lib_, file.c_str(), 0, &face_) != 0) return;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        if (!os2) return;
        const double cell = os2->usWinAscent + os2->usWinDescent;
        ascent = static_cast<int>(std::lround(os2->usWinAscent * cellHeight / cell));
        const double ppem = cellHeight * face_->units_per_EM / cell;
        ok = FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64.0)), 72, 72) == 0;
    }
    ~Face()
    {
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    FaceGlyph Glyph(char16_t ch)
    {
        FaceGlyph g;
        if (FT_Load_Glyph(face_, FT_Get_Char_Index(face_, ch), FT_LOAD_NO_BITMAP) != 0) return g;
        if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
        const FT_Bitmap& bm = face_->glyph->bitmap;
        g.left = face_->glyph->bitmap_left;
        g.top = face_->glyph->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.advance = static_cast<int>(std::lround(face_->glyph->advance.x / 64.0));
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c) g.coverage.push_back(bm.buffer[r * bm.pitch + c]);
        return g;
    }
    bool ok = false;
    int ascent = 0;

private:
    static std::string FindFile(const char* family)
    {
        std::string path;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        if (!pattern) return path;
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        return path;
    }
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

struct GlyphCase {
    int height;
    char16_t ch;
};
void PrintTo(const GlyphCase& c, std::ostream* os) { *os << "height " << c.height << " U+" << std::hex << int{c.ch}; }
std::string CaseName(const ::testing::TestParamInfo<GlyphCase>& info)
{
    char name[32];
    std::snprintf(name, sizeof name, "Height%dU%04X", info.param.height, static_cast<unsigned>(info.param.ch));
    return name;
}

class GlyphPlacement : public ::testing::TestWithParam<GlyphCase> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(OffscreenDevice::Open()); }
    void SetUp() override { ASSERT_TRUE(OffscreenDevice::Open()); }
};

// Each 17-level value is the face's coverage to within one step (255 / 16).
constexpr int kStep = 16;

}  // namespace

TEST_P(GlyphPlacement, BlackBoxSitsAtTheBearingBelowTheAscent)
{
    const GlyphCase c = GetParam();
    Face face(c.height);
    ASSERT_TRUE(face.ok);
    const FaceGlyph g = face.Glyph(c.ch);
    ASSERT_GT(g.width, 0);
    ASSERT_GT(g.rows, 0);

    TextTexture text;
    ASSERT_TRUE(text.SetFont(c.height, u"MS ゴシック"));
    EXPECT_EQ(text.textMetrics().height, c.height);
    EXPECT_EQ(text.textMetrics().ascent, face.ascent);
    const char16_t s[2] = {c.ch, 0};
    TT_Data* list = text.MakeText(s, TextTexture::kGrey17, nullptr);
    ASSERT_NE(list, nullptr);
    // The node is the advance wide and the cell high, and so is its texture.
    EXPECT_EQ(list->width, static_cast<float>(g.advance));
    EXPECT_EQ(list->height, static_cast<float>(c.height));
    ASSERT_NE(list->texture, nullptr);
    const int w = static_cast<int>(list->texture->width()), h = static_cast<int>(list->texture->height());
    EXPECT_EQ(w, g.advance);
    EXPECT_EQ(h, c.height);

    // Texel (x, y) holds the face's pixel (x - left, y - (ascent - top)); all else is clear.
    const std::vector<uint32_t> texels = list->texture->Read().pixels;
    ASSERT_EQ(texels.size(), static_cast<size_t>(w) * h);
    const int top = face.ascent - g.top;
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int alpha = static_cast<int>(texels[static_cast<size_t>(y) * w + x] >> 24);
            const int want = g.At(x - g.left, y - top);
            if (std::abs(alpha - want) > kStep && ++wrong <= 5)
                ADD_FAILURE() << "texel " << x << "," << y << " alpha " << alpha << " want about " << want;
        }
    EXPECT_EQ(wrong, 0);

    // Drawn with point sampling at (40, 30) over black: the lit pixels are the face's black box
    // moved there, white where it is solid.
    RenderClass* r = RenderClass::GetInstance();
    ScreenTarget::GetInstance()->Create(852, 480);
    ScreenTarget::GetInstance()->Begin();
    r->SetBlendMode(1);
    r->SetTexFilter(0, RenderClass::kFilterPoint);
    r->SetTexAddress(0, RenderClass::kAddressClamp);
    r->SetColorOp(0, RenderClass::kOpModulate);
    D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, 0xFF000000, 1.0f);
    SpriteDesc d{0, 0, list->width, list->height, 0xFFFFFFFF, list->texture->width(), list->texture->height()};
    r->DrawSprite(&d, list->texture, 40, 30, 500, nullptr, 0);
    const int ox = 30, oy = 20, span = 80;  // a window round the cell
    const std::vector<uint32_t> px = r->ReadPixels(ox, oy, span, span);
    int off = 0, lit = 0;
    for (int y = 0; y < span; ++y)
        for (int x = 0; x < span; ++x) {
            const uint32_t p = px[static_cast<size_t>(y) * span + x];
            const int red = static_cast<int>((p >> 16) & 0xFF);
            const int want = g.At(ox + x - 40 - g.left, oy + y - 30 - top);
            lit += red > 0;
            if (std::abs(red - want) > kStep + 1 && ++off <= 5)
                ADD_FAILURE() << "pixel " << ox + x << "," << oy + y << " " << std::hex << p << std::dec
                              << " want about " << want;
        }
    EXPECT_EQ(off, 0);
    EXPECT_GT(lit, 10);
    r->ResetRenderTarget();
    delete list;
}

// The scenes' two heights; Latin letters with and without a left bearing, a digit, kana and a kanji
// whose boxes start at different bearings and heights.
INSTANTIATE_TEST_SUITE_P(Faces, GlyphPlacement,
                         ::testing::Values(GlyphCase{36, u'A'}, GlyphCase{36, u'i'}, GlyphCase{36, u'g'},
                                           GlyphCase{36, u'1'}, GlyphCase{36, u'\u3042'}, GlyphCase{36, u'\u6F22'},
                                           GlyphCase{28, u'i'}, GlyphCase{28, u'\u3042'}, GlyphCase{28, u'j'}),
                         CaseName);
