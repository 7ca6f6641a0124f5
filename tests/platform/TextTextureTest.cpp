// Text lists: one node per UTF-16 unit with kinds, metrics and grey levels; icons; failures.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "platform/DeviceTexture.h"
#include "platform/GlyphAtlas.h"
#include "platform/OffscreenDevice.h"
#include "platform/TT_Data.h"
#include "platform/TextIcon.h"
#include "platform/TextTexture.h"

namespace {

class TextTextureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(OffscreenDevice::Open()); }
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        ASSERT_TRUE(text.SetFont(36, u"MS ゴシック"));
    }
    static std::vector<const TT_Data*> Nodes(const TT_Data* head)
    {
        std::vector<const TT_Data*> v;
        for (const TT_Data* n = head; n; n = n->next) v.push_back(n);
        return v;
    }
    static int OpaqueTexels(const DeviceTexture* t)
    {
        int n = 0;
        for (uint32_t p : t->Read().pixels) n += (p >> 24) != 0;
        return n;
    }
    TextTexture text;
};

}  // namespace

TEST_F(TextTextureTest, OneNodePerUnitWithKinds)
{
    TT_Data* list = text.MakeText(u"A\nB \u3000\u3042", TextTexture::kGrey17, nullptr);
    ASSERT_NE(list, nullptr);
    std::vector<const TT_Data*> nodes = Nodes(list);
    ASSERT_EQ(nodes.size(), 6u);
    const uint32_t kinds[] = {TT_Data::kGlyph, TT_Data::kLineBreak, TT_Data::kGlyph, TT_Data::kSpace,
                              TT_Data::kWideSpace, TT_Data::kGlyph};
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->kind, kinds[i]) << i;
        EXPECT_EQ(nodes[i]->height, 36.0f) << i;
        ASSERT_NE(nodes[i]->texture, nullptr) << i;
        EXPECT_EQ(nodes[i]->texture->height(), 36u);
        EXPECT_EQ(static_cast<float>(nodes[i]->texture->width()), nodes[i]->width) << i;
    }
    EXPECT_GT(OpaqueTexels(nodes[0]->texture), 20);
    EXPECT_EQ(OpaqueTexels(nodes[3]->texture), 0) << "a space has no opaque texel";
    EXPECT_EQ(OpaqueTexels(nodes[4]->texture), 0);
    // A fixed-pitch gothic face: the full-width kana is twice as wide as the Latin letter, and
    // a little narrower than the cell is high (the cell holds the ascent and descent).
    EXPECT_NEAR(nodes[5]->width, 2 * nodes[0]->width, 1.0f);
    EXPECT_GE(nodes[5]->width, 30.0f);
    EXPECT_LE(nodes[5]->width, 36.0f);
    delete list;

    TextTexture small;
    ASSERT_TRUE(small.SetFont(28, u"MS ゴシック"));
    TT_Data* one = small.MakeText(u"\u3042", TextTexture::kGrey17, nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->height, 28.0f);
    EXPECT_EQ(small.textMetrics().ascent + small.textMetrics().descent, 28);
    delete one;
    // A negative height is the em size: the full-width kana is as wide as asked.
    TextTexture em;
    ASSERT_TRUE(em.SetFont(-32, u"MS ゴシック"));
    TT_Data* wide = em.MakeText(u"\u3042", TextTexture::kGrey17, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->width, 32.0f);
    EXPECT_GT(wide->height, 32.0f);
    delete wide;
}

TEST_F(TextTextureTest, GreyLevelsAreSeventeenSteps)
{
    TT_Data* list = text.MakeText(u"\u6F22", TextTexture::kGrey17, nullptr);
    ASSERT_NE(list, nullptr);
    std::set<uint32_t> alphas, rgb;
    for (uint32_t p : list->texture->Read().pixels) {
        alphas.insert(p >> 24);
        if (p >> 24) rgb.insert(p & 0xFFFFFF);
    }
    std::set<uint32_t> steps;
    for (uint32_t v = 0; v <= 16; ++v) steps.insert(v * 255 / 16);
    for (uint32_t a : alphas) EXPECT_TRUE(steps.count(a)) << a;
    EXPECT_TRUE(steps.count(127)) << "value 8 is alpha 127";
    EXPECT_TRUE(alphas.count(255));
    EXPECT_TRUE(alphas.count(0));
    EXPECT_EQ(rgb, std::set<uint32_t>{0xFFFFFF});
    delete list;

    TT_Data* mono = text.MakeText(u"\u6F22", TextTexture::kMono, nullptr);
    ASSERT_NE(mono, nullptr);
    for (uint32_t p : mono->texture->Read().pixels) EXPECT_TRUE((p >> 24) == 0 || (p >> 24) == 255);
    delete mono;
}

TEST_F(TextTextureTest, FormatsFontsAndOddCharacters)
{
    EXPECT_FALSE(text.SetFont(28, u"MS ゴシック")) << "a font is set already";
    EXPECT_EQ(text.textMetrics().height, 36);
    EXPECT_EQ(text.MakeText(u"A", 3, nullptr), nullptr);
    EXPECT_FALSE(text.SetFormat(3));
    EXPECT_EQ(text.format(), 3u);
    EXPECT_TRUE(text.SetFormat(TextTexture::kGrey65));
    EXPECT_EQ(text.greyLevels(), 65u);
    EXPECT_EQ(text.MakeText(u"", TextTexture::kGrey17, nullptr), nullptr);
    text.DeleteFont();
    EXPECT_EQ(text.MakeText(u"A", TextTexture::kGrey17, nullptr), nullptr) << "no font";
    ASSERT_TRUE(text.SetFont(36, u"MS ゴシック"));

    // A zero-width space, a combining mark and a lone surrogate each still make their node.
    TT_Data* odd = text.MakeText(u"a\u200B\u0301\xD800", TextTexture::kGrey17, nullptr);
    ASSERT_NE(odd, nullptr);
    std::vector<const TT_Data*> nodes = Nodes(odd);
    ASSERT_EQ(nodes.size(), 4u);
    for (const TT_Data* n : nodes) {
        EXPECT_GE(n->width, 0.0f);
        ASSERT_NE(n->texture, nullptr);
        EXPECT_GE(n->texture->width(), 1u);
    }
    delete odd;
    // A surrogate pair gives two nodes.
    TT_Data* pair = text.MakeText(u"\U0001F600", TextTexture::kGrey17, nullptr);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(Nodes(pair).size(), 2u);
    delete pair;
}

TEST_F(TextTextureTest, IconsReplaceTheirNames)
{
    std::vector<uint32_t> red(8 * 6, 0xFFFF0000);
    DeviceTexture* source = DeviceTexture::Create(8, 6, red.data());
    ASSERT_NE(source, nullptr);
    TextIcon other;
    other.name = u"zz";
    other.texture = source;
    other.width = 4;
    other.height = 4;
    TextIcon icon;
    icon.name = u"ab";
    icon.texture = source;
    icon.width = 8;
    icon.height = 6;
    other.next = &icon;
    TT_Data* list = text.MakeText(u"xaby", TextTexture::kGrey17, &other);
    ASSERT_NE(list, nullptr);
    std::vector<const TT_Data*> nodes = Nodes(list);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->kind, TT_Data::kGlyph);
    EXPECT_EQ(nodes[1]->kind, TT_Data::kIcon);
    EXPECT_EQ(nodes[1]->width, 8.0f);
    EXPECT_EQ(nodes[1]->height, 6.0f);
    EXPECT_EQ(nodes[1]->texture->Read().pixels, red);
    EXPECT_EQ(nodes[2]->kind, TT_Data::kGlyph);
    // A name cut by the end of the text does not match.
    TT_Data* cut = text.MakeText(u"xa", TextTexture::kGrey17, &other);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(Nodes(cut).size(), 2u);
    delete cut;
    delete list;
    delete source;
}

TEST_F(TextTextureTest, GlyphPagesGiveTheirSlotsBack)
{
    const uint32_t before = GlyphAtlas::SlotsInUse();
    std::u16string many(1200, u'\u3042');  // more glyphs than one page holds
    TT_Data* list = text.MakeText(many, TextTexture::kGrey17, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GlyphAtlas::SlotsInUse(), before + 1200);
    // Every glyph reads back its own picture, also on the later pages.
    std::vector<uint32_t> first = list->texture->Read().pixels;
    const TT_Data* last = list;
    while (last->next) last = last->next;
    EXPECT_EQ(last->texture->Read().pixels, first);
    delete list;
    EXPECT_EQ(GlyphAtlas::SlotsInUse(), before);
}

// The face looked up ahead on a thread of its own: text made at once, while the lookup may still
// run, on several threads, gets the face as a lookup of its own would, 36 pixels high.
TEST(TextFaces, LookedUpAheadTheyServeTextMadeWhileTheLookupRuns)
{
    ASSERT_TRUE(OffscreenDevice::Open());
    TextTexture::FindFacesAhead();
    TextTexture::FindFacesAhead();  // once
    std::vector<int32_t> heights(4, 0);
    std::vector<std::thread> others;
    for (size_t i = 1; i < heights.size(); ++i)
        others.emplace_back([&heights, i] {
            TextTexture t;
            if (t.SetFont(36, u"MS ゴシック")) heights[i] = t.textMetrics().height;
        });
    TextTexture text;
    ASSERT_TRUE(text.SetFont(36, u"MS ゴシック"));
    heights[0] = text.textMetrics().height;
    for (std::thread& t : others) t.join();
    EXPECT_EQ(heights, std::vector<int32_t>(4, 36));
    TT_Data* line = text.MakeText(u"Key", TextTexture::kGrey17, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->texture->height(), 36u);
    delete line;
}

TEST(TT_Data, LinkAndKinds)
{
    TT_Data* a = new TT_Data();
    TT_Data* b = new TT_Data();
    TT_Data c;
    EXPECT_FALSE(a->Link(nullptr));
    EXPECT_TRUE(a->Link(b));
    EXPECT_FALSE(a->Link(&c)) << "already linked";
    a->SetKind('A');
    EXPECT_EQ(a->kind, TT_Data::kGlyph);
    a->SetKind(0x3000);
    EXPECT_EQ(a->kind, TT_Data::kWideSpace);
    a->SetKind('B');
    EXPECT_EQ(a->kind, TT_Data::kWideSpace) << "other characters keep the kind";
    delete a;  // frees b as well
}
