// Sheet cell grids, the small sheet and the per-character cell changes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "chara/CharaCells.h"
#include "chara/CharaId.h"
#include "chara/CharaSheetTable.h"

namespace {

// Lays the plain grid first, because the character's changes overwrite cells already in it. The id
// must have a row in the sheet table: FindCharaSheetInfo gives null for ids such as 45, and the
// pointer is used unchecked.
std::vector<CellRect> Grid(int id)
{
    const CharaSheetInfo* info = FindCharaSheetInfo(id);
    std::vector<CellRect> cells(kLargeSheetCells);
    LayLargeSheetGrid(cells.data(), kLargeSheetCells, info->cellWidth, info->cellHeight);
    ApplyCellChanges(id, cells.data(), kLargeSheetCells);
    return cells;
}

}  // namespace

TEST(CharaCells, StandardAndWideGrids)
{
    std::vector<CellRect> g = Grid(CharaName::Tavra);
    // Cells of 107 x 85 stand one pixel apart, a pitch of 108 x 86. Cells 0 to 65 fill eleven rows
    // of six, so cell 65 lies at x 1 + 5 * 108 = 541, y 1 + 10 * 86 = 861. Cells 66 to 98 form a
    // second block, three columns wide, from x 649.
    EXPECT_EQ(g[0], (CellRect{1, 1, 107, 85}));
    EXPECT_EQ(g[5], (CellRect{541, 1, 107, 85}));
    EXPECT_EQ(g[6], (CellRect{1, 87, 107, 85}));
    EXPECT_EQ(g[65], (CellRect{541, 861, 107, 85}));
    EXPECT_EQ(g[66], (CellRect{649, 1, 107, 85}));
    EXPECT_EQ(g[98], (CellRect{865, 861, 107, 85}));
    EXPECT_EQ(g[99], (CellRect{}));

    std::vector<CellRect> b = Grid(CharaName::Berolt);
    // The last grid cell ends at x 929 + 115 = 1044, which is 1024 plus this character's
    // extraWidth of 20.
    EXPECT_EQ(b[98], (CellRect{929, 901, 115, 89}));
    EXPECT_EQ(b[76].w, 230.0f);  // doubled
}

TEST(CharaCells, CharacterChanges)
{
    std::vector<CellRect> glorva = Grid(CharaName::Glorva);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(glorva[100 + k], (CellRect{72.0f * k, 860, 72, 64}));
    EXPECT_EQ(glorva[72].w, 214.0f);

    std::vector<CellRect> brol = Grid(CharaName::Brol);
    // Moved up one row pitch and grown to three cell widths by two cell heights: 3 * 107 = 321, 2
    // * 85 = 170.
    EXPECT_EQ(brol[84], (CellRect{649, 517 - 86, 321, 170}));

    std::vector<CellRect> druvesk = Grid(CharaName::Druvesk);
    EXPECT_EQ(druvesk[63], (CellRect{325 + 60, 861 + 9, 127, 85}));
    EXPECT_EQ(druvesk[107], (CellRect{896, 860, 128, 86}));  // reaches x 1024

    std::vector<CellRect> qel = Grid(CharaName::Qel);
    // The top drops by 2 and the height loses 2, so the bottom edge stays at 602.
    EXPECT_EQ(qel[41], (CellRect{541, 517 + 2, 107, 83}));
    EXPECT_EQ(qel[73], (CellRect{757 - 54, 173, 323, 85}));
    EXPECT_EQ(qel[103], (CellRect{648, 860, 216, 172}));  // reaches y 1032

    std::vector<CellRect> perdo = Grid(CharaName::Perdo);
    EXPECT_EQ(perdo[75], (CellRect{649, 259 - 86, 107, 170}));
    EXPECT_EQ(perdo[62], (CellRect{217, 861 - 5, 107, 90}));

    // No change past the table: cells beyond count are left alone.
    std::vector<CellRect> few(50);
    // Glorva's changes at 72 and 100 to 104 lie beyond these 50 cells; without the count check
    // they would be written past the vector's end.
    ApplyCellChanges(CharaName::Glorva, few.data(), 50);
    EXPECT_EQ(few[49], (CellRect{}));
}

TEST(CharaCells, SmallSheet)
{
    CellRect c[kSmallSheetCells];
    LaySmallSheetCells(c, kSmallSheetCells, CharaName::Tavra);
    // Cell 0 has the same size for both characters, but its y follows the cell height: 4 * 86 + 1
    // = 345 here, 4 * 90 = 360 for Berolt.
    EXPECT_EQ(c[0], (CellRect{0, 345, 26, 54}));
    EXPECT_EQ(c[4], (CellRect{0, 258, 108, 86}));
    LaySmallSheetCells(c, kSmallSheetCells, CharaName::Berolt);
    EXPECT_EQ(c[0], (CellRect{0, 360, 26, 54}));
    EXPECT_EQ(c[2], (CellRect{0, 90, 116, 90}));
}

TEST(CharaSheetTable, NamesAndPacks)
{
    EXPECT_EQ(PaletteName(CharaName::Dolwen, -1, 3), "dolwen_color03");
    EXPECT_EQ(PaletteName(CharaName::Tavra, -1, 0), "tavra_color00");
    EXPECT_EQ(PaletteName(CharaName::Triskalen, 1, 1), "vorn_color01");
    EXPECT_EQ(PaletteName(CharaName::Triskalen, 5, 2), "vorn_color02");
    EXPECT_EQ(LargeSheetName(CharaName::Triskalen, 0, 8, false), "druma00l.bmp");
    EXPECT_EQ(LargeSheetName(CharaName::Triskalen, -1, 8, true), "fosky00r.bmp");
    // Perdo's second sheet and its pack must change over at the same value: 8 gives perdo01 from
    // kImagePack2, while 7 still names kImagePack.
    EXPECT_EQ(LargeSheetName(CharaName::Perdo, -1, 8, false), "perdo01l.bmp");
    EXPECT_STREQ(LargeSheetPack(CharaName::Perdo, 8), kImagePack2);
    EXPECT_EQ(LargeSheetName(CharaName::Perdo, -1, 6, true), "perdo00r.bmp");
    EXPECT_STREQ(LargeSheetPack(CharaName::Perdo, 7), kImagePack);
    EXPECT_STREQ(LargeSheetPack(CharaName::Qel, 6), kImagePack2);
    EXPECT_EQ(LargeSheetName(CharaName::Plimet, -1, 0, true), "plim00r.bmp");
    EXPECT_EQ(SmallSheetName(CharaName::Vandle, -1), "vandle_cc.bmp");
    EXPECT_EQ(PortraitName(CharaName::Vandle), "vandl.bmp");
    EXPECT_EQ(PortraitName(CharaName::Triskalen), "triskalen.bmp");
    EXPECT_EQ(PortraitName(45), "camouflage.bmp");
    EXPECT_EQ(PortraitName(46), "NoEntry.bmp");
    EXPECT_EQ(PortraitName(-1), "NoEntry.bmp");
    // Id 45 has a portrait but no sheet row, so the name lookups answer with an empty string.
    EXPECT_EQ(LargeSheetName(45, -1, 8, true), "");
    EXPECT_EQ(PaletteName(45, -1, 0), "");
    EXPECT_EQ(FindCharaSheetInfo(45), nullptr);
    EXPECT_EQ(FindCharaSheetInfo(CharaName::Qel)->extraHeight, 8);
    EXPECT_EQ(FindCharaSheetInfo(CharaName::Berolt)->extraWidth, 20);

    std::set<std::string> stems;
    for (int i = 0; i < kSheetStemCount; ++i) stems.insert(SheetStemAt(i));
    // The set drops duplicates, so a stem listed twice would make the count fall short.
    EXPECT_EQ(stems.size(), 47u);
    EXPECT_TRUE(stems.count("druma") && stems.count("vorn") && stems.count("fosky"));
    EXPECT_EQ(SheetStemAt(47), nullptr);
}
