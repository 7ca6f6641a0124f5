// The characters' effect sheets: who has which sheet, the counts and marked animations of the table,
// the cells that must match the pictures, and the loaded sets with their key colour.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/DeviceTexture.h"
#include "platform/OffscreenDevice.h"
#include "world/CharaEffectSheet.h"

TEST(CharaEffectSheet, TableCounts)
{
    struct Case {
        uint32_t id;
        int sheet;
        bool has;
        size_t cells, anims;
    };
    const Case cases[] = {
        {0, 0, true, 1, 1},    {0, 1, false, 0, 0},   {5, 0, false, 0, 0},  {9, 0, false, 0, 0},
        {42, 0, false, 0, 0},  {45, 0, false, 0, 0},  {8, 0, true, 20, 15}, {10, 0, true, 22, 12},
        {15, 0, true, 43, 28}, {20, 0, true, 7, 1},   {20, 1, true, 7, 1},  {23, 0, true, 3, 2},
        {25, 0, true, 18, 9},  {26, 0, true, 19, 15}, {27, 0, true, 12, 8}, {34, 0, true, 2, 3},
        {35, 0, true, 39, 38}, {43, 0, true, 11, 8},  {44, 0, true, 5, 5},  {20, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " sheet " << c.sheet);
        CharaEffectSheetDef d;
        ASSERT_EQ(CharaEffectSheet::Find(c.id, c.sheet, d), c.has);
        if (!c.has) continue;
        EXPECT_EQ(d.cells.size(), c.cells);
        EXPECT_EQ(d.anims.size(), c.anims);
    }
    int sheets = 0;
    for (uint32_t id = 0; id < 45; ++id) {
        CharaEffectSheetDef d;
        sheets += CharaEffectSheet::Find(id, 0, d) ? 1 : 0;
    }
    EXPECT_EQ(sheets, 38);
}

TEST(CharaEffectSheet, MarkedAnimationsAndCells)
{
    CharaEffectSheetDef d;
    ASSERT_TRUE(CharaEffectSheet::Find(10, 0, d));
    EXPECT_EQ(d.name, "imbral_ef.bmp");
    EXPECT_EQ(std::u16string(d.pack), u"data\\image.npf");
    const EffectAnim& swing = d.anims[10];
    EXPECT_EQ(d.cells[EffectSet::ChooseFrame(swing, 16) == 4 ? 14 : 0].w, d.cells[14].w);
    EXPECT_EQ(swing.frames[static_cast<size_t>(EffectSet::ChooseFrame(swing, 16))].cell, 14);
    EXPECT_EQ(swing.frames[static_cast<size_t>(EffectSet::ChooseFrame(swing, 24))].cell, 14);
    EXPECT_EQ(d.anims[11].frames.back().duration, 1000);

    ASSERT_TRUE(CharaEffectSheet::Find(20, 0, d));
    int total = 0;
    for (const EffectFrame& f : d.anims[0].frames) total += f.duration;
    EXPECT_EQ(total, 27);
    EXPECT_EQ(d.cells[3].x, 372.0f);
    EXPECT_EQ(d.cells[3].h, 480.0f);
    ASSERT_TRUE(CharaEffectSheet::Find(20, 1, d));
    EXPECT_EQ(d.name, "tarnwisp_ef2.bmp");
    EXPECT_EQ(d.cells[1].w, 0.0f);

    ASSERT_TRUE(CharaEffectSheet::Find(34, 0, d));
    EXPECT_TRUE(d.anims[2].frames.empty());
    ASSERT_TRUE(CharaEffectSheet::Find(6, 0, d));
    EXPECT_FLOAT_EQ(d.cells[4].x, 0.1f);
    ASSERT_TRUE(CharaEffectSheet::Find(35, 0, d));
    EXPECT_EQ(std::u16string(d.pack), u"data\\image01.npf");
    EXPECT_EQ(d.cells[26].x + d.cells[26].w, 1512.0f);
    EXPECT_EQ(d.cells[18].x, 49.0f + 16 * 12);
    ASSERT_TRUE(CharaEffectSheet::Find(15, 0, d));
    EXPECT_EQ(d.anims[15].frames.size(), 26u);
    EXPECT_EQ(d.anims[15].frames.back().cell, 30);
    ASSERT_TRUE(CharaEffectSheet::Find(1, 0, d));
    EXPECT_EQ(d.cells[0].x, 601.0f);
    ASSERT_TRUE(CharaEffectSheet::Find(25, 0, d));
    EXPECT_EQ(d.cells[13].x, 264.0f);
    // No two set cells of a sheet overlap, so each shows its own shape.
    for (uint32_t id = 0; id < 45; ++id) {
        for (int sheet = 0; sheet < 2; ++sheet) {
            if (!CharaEffectSheet::Find(id, sheet, d)) continue;
            for (size_t i = 0; i < d.cells.size(); ++i)
                for (size_t j = i + 1; j < d.cells.size(); ++j) {
                    const TexRect &a = d.cells[i], &b = d.cells[j];
                    if (a.w == 0 || b.w == 0) continue;
                    bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
                    EXPECT_FALSE(overlap) << "id " << id << " cells " << i << ", " << j;
                }
        }
    }
}

// An object drawn from a character's sheet turns about a point of its cell; the placeholder shape is
// centred in the cell, so the cell must be twice that point wide and high, or the shape is drawn off
// its object (a thorn turning about (5, 5) in a 128-pixel cell is a square that covers the field).
TEST(CharaEffectSheet, CellsAreCentredOnThePointsTheirObjectsTurnAbout)
{
    struct Case {
        uint32_t id;
        size_t cell;
        float pivotX, pivotY;
    };
    const Case cases[] = {
        {31, 0, 5, 5},   {31, 1, 5, 5},   // the thorns of both parities
        {31, 2, 17, 17}, {31, 3, 17, 17},  // their flares
        {31, 5, 13, 54},                  // the light lance
        {36, 0, 44, 44}, {36, 1, 4, 38},   // the light orb and rays, the gathering streak
        {15, 0, 14, 60}, {15, 4, 14, 60},  // the forward string's pieces
        {15, 10, 46, 46},                 // the stone goblet
        {15, 11, 62, 62}, {15, 12, 62, 174}, {15, 13, 14, 14},  // its light, beam and mark
        {15, 14, 14, 14},                 // the shell-charm orb
        {15, 32, 94, 94},                 // the spiral's halo
        {15, 33, 30, 30}, {15, 37, 30, 30},  // the branches
        {30, 0, 30, 30}, {30, 6, 22, 22},  // the glyph swirl, the petals
        {33, 0, 79, 79}, {33, 1, 79, 79},  // the spinning orb's two layers
        {33, 2, 63, 63},                  // the muzzle flash
        {37, 0, 30, 30}, {37, 1, 30, 30},  // the anchor flying and stuck
        {40, 3, 14, 14}, {40, 4, 46, 46},  // the spark, the burning rock
        {34, 0, 62, 62}, {34, 1, 15, 15},  // the gusts, the sparkles
        {44, 1, 15, 15}, {44, 4, 15, 15},  // the debris
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " cell " << c.cell);
        CharaEffectSheetDef d;
        ASSERT_TRUE(CharaEffectSheet::Find(c.id, 0, d));
        ASSERT_LT(c.cell, d.cells.size());
        EXPECT_FLOAT_EQ(d.cells[c.cell].w, 2.0f * c.pivotX);
        EXPECT_FLOAT_EQ(d.cells[c.cell].h, 2.0f * c.pivotY);
    }
}

// The five treasure icons of character 15 are drawn 32 apart from x 54 of her seat's 209 pixels at
// y 390: each must fit its place, or the icons cover one another and the row the next seat's panel.
TEST(CharaEffectSheet, TheTreasureIconsFitTheirPlacesInThePanel)
{
    CharaEffectSheetDef d;
    ASSERT_TRUE(CharaEffectSheet::Find(15, 0, d));
    ASSERT_EQ(d.cells.size(), 43u);
    for (size_t k = 38; k < 43; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(d.cells[k].w, 0.0f);
        EXPECT_LE(d.cells[k].w, 32.0f);
        EXPECT_LE(d.cells[k].h, 480.0f - 390.0f);
    }
    EXPECT_LE(54.0f + 32.0f * 4 + d.cells[42].w, 209.0f + 54.0f);
}

TEST(CharaEffectSheet, LoadedSetsKeepTheirCellsAndMakeTheKeyClear)
{
    ASSERT_TRUE(OffscreenDevice::Open());
    ErrorRecorder errors;
    EffectSet* none = LoadCharaEffect(5, 0, nullptr, 0, 0);
    EXPECT_EQ(none, nullptr);
    EffectSet* kept = reinterpret_cast<EffectSet*>(0x10);
    EXPECT_EQ(LoadCharaEffect(0, 0, kept, 1, 0), kept);
    EXPECT_EQ(LoadCharaEffect(99, 0, kept, 0, 0), kept);

    std::unique_ptr<EffectSet> set(LoadCharaEffect(0, 0, nullptr, 0, 0));
    ASSERT_NE(set, nullptr);
    ASSERT_NE(set->tex->texture, nullptr);
    EXPECT_EQ(set->tex->rectCount, 1u);
    EXPECT_EQ(set->anims.size(), 1u);
    EXPECT_GE(set->tex->width, 128u);
    DecodedImage texels = set->tex->texture->Read();
    EXPECT_EQ(texels.at(12, 4), 0x00000000u);         // the key, outside the shape
    EXPECT_EQ(texels.at(64, 64) >> 24, 0xFFu);         // the shape in the middle
    EXPECT_NE(set->CellAt(0, 0xFFFF), nullptr);

    std::unique_ptr<EffectSet> second(LoadCharaEffect(20, 0, nullptr, 1, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Cell(1), nullptr);  // reserved, never set
    std::unique_ptr<EffectSet> harst(LoadCharaEffect(34, 0, nullptr, 0, 0));
    EXPECT_EQ(harst->CellAt(2, 0), nullptr);
    EXPECT_TRUE(errors.texts.empty());

    // A sheet that cannot be read still has its cells and animations.
    EffectSet bare;
    InitCharaEffect(&bare, 43, 0);
    EXPECT_EQ(bare.tex->rectCount, 11u);
    EXPECT_EQ(bare.anims.size(), 8u);
}
