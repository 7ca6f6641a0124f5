// The per-character effect sheet table and its loader.
#include "world/CharaEffectSheet.h"

#include <memory>

#include "platform/RenderClass.h"
#include "platform/Utf16.h"

namespace {

constexpr uint16_t kHeld = 10000;
constexpr const char16_t* kImage = u"data\\image.npf";
constexpr const char16_t* kImage01 = u"data\\image01.npf";

struct Row {
    int id;
    const char* name;
    bool image01;
    int cells;
    int anims;  // -1: as many as cells, animation i the held cell i
    bool secondSheet = false;  // a second sheet (_ef2.bmp) besides the first
};

constexpr Row kRows[] = {
    {0, "tavra", true, 1, -1},       {1, "dolwen", false, 5, -1},    {2, "pemra", false, 2, -1},
    {3, "brame", false, 2, -1},      {4, "glorva", false, 1, -1},    {6, "orvisca", false, 7, -1},
    {7, "pirena", true, 4, -1},      {8, "lorquenta", false, 20, 15}, {10, "imbral", false, 22, 12},
    {11, "pomelt", false, 5, -1},    {12, "kessa", false, 3, -1},    {13, "qyv", false, 2, -1},
    {14, "wiss", false, 1, -1},      {15, "delvra", false, 43, 28},  {16, "goska", false, 12, -1},
    {17, "lisrec", true, 6, -1},     {19, "quantrel", false, 2, -1}, {20, "tarnwisp", false, 7, 1, true},
    {21, "druvesk", false, 3, -1},   {23, "vathe", false, 3, 2},     {24, "corlap", false, 2, -1},
    {25, "berolt", true, 18, 9},     {26, "dentra", true, 19, 15},   {27, "helwy", false, 12, 8},
    {28, "oru", false, 1, -1},       {30, "nuvene", true, 7, -1},    {31, "vandle", false, 6, -1},
    {33, "perdo", true, 8, -1},      {34, "harst", false, 2, 3},     {35, "selquode", true, 39, 38},
    {36, "ghelvane", false, 3, -1},  {37, "pinlow", false, 5, -1},   {38, "morvesh", false, 7, -1},
    {39, "plim", false, 1, -1},      {40, "gresh", true, 9, -1},     {41, "oskel", true, 1, -1},
    {43, "uvo", true, 11, 8},        {44, "zag", false, 5, -1},
};

const Row* FindRow(uint32_t id)
{
    for (const Row& r : kRows)
        if (static_cast<uint32_t>(r.id) == id) return &r;
    return nullptr;
}

EffectAnim Still(int cell) { return EffectAnim{{{static_cast<uint16_t>(cell), kHeld}}}; }

EffectAnim Frames(std::initializer_list<std::pair<int, int>> f)
{
    EffectAnim a;
    for (auto [c, d] : f) a.frames.push_back({static_cast<uint16_t>(c), static_cast<uint16_t>(d)});
    return a;
}

// Animations 0..n-1 by the rule: animation i is cell i, held.
std::vector<EffectAnim> RuleAnims(int n)
{
    std::vector<EffectAnim> a;
    for (int i = 0; i < n; ++i) a.push_back(Still(i));
    return a;
}

// The cells of a sheet: a grid of 128-pixel squares, eight to a row from row `gridTop`, in cell
// order, with the given rectangles put over it (cells a character's moves measure by).
std::vector<TexRect> GridCells(int count, float gridTop)
{
    std::vector<TexRect> c(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        c[static_cast<size_t>(i)] = {128.0f * static_cast<float>(i % 8), gridTop + 128.0f * static_cast<float>(i / 8), 128,
                                     128};
    return c;
}

void Put(std::vector<TexRect>& c, int i, float x, float y, float w, float h) { c[static_cast<size_t>(i)] = {x, y, w, h}; }

// Cell i of a grid made smaller, keeping the corner of its square.
void Fit(std::vector<TexRect>& c, int i, float w, float h)
{
    TexRect& r = c[static_cast<size_t>(i)];
    r.w = w;
    r.h = h;
}

std::vector<TexRect> CellsOf(int id, int sheet, int count)
{
    std::vector<TexRect> c;
    switch (id) {
    case 0: c = {{0, 0, 128, 128}}; break;
    case 1: c = {{601, 1, 158, 158}, {760, 0, 160, 160}, {49, 0, 150, 200}, {201, 0, 198, 200}, {401, 0, 56, 200}}; break;
    case 6:
        c = GridCells(count, 0);
        Put(c, 4, 0.1f, 128, 127.8f, 128);
        Put(c, 5, 128, 128, 128, 128);
        Put(c, 6, 256, 128, 128, 128);
        break;
    case 7: c = {{0, 0, 60, 60}, {60, 0, 60, 60}, {120, 1, 20, 11}, {120, 14, 20, 11}}; break;
    case 8:
        // The spell icons and the cursor are small; the fire ball, its flash and the swirl turn about
        // their middles (62 and 64), a flame about (30, 30); the rocks, jaws and trap fit their boxes.
        c.assign(static_cast<size_t>(count), TexRect{});
        for (int k = 0; k < 6; ++k) Put(c, k, 30.0f * k, 0, 28, 28);
        Put(c, 9, 180, 0, 28, 28);
        Put(c, 6, 0, 32, 124, 124);
        Put(c, 7, 128, 32, 124, 124);
        Put(c, 8, 256, 32, 60, 60);
        for (int k = 0; k < 3; ++k) Put(c, 10 + k, 320.0f + 28.0f * k, 32, 24, 20.0f + 10.0f * k);
        for (int k = 0; k < 3; ++k) Put(c, 13 + k, 320.0f + 44.0f * k, 80, 40, 20);
        for (int k = 0; k < 2; ++k) Put(c, 16 + k, 320.0f + 44.0f * k, 104, 40, 16);
        Put(c, 18, 0, 160, 128, 128);
        Put(c, 19, 128, 160, 64, 64);
        break;
    case 14: c = {{0, 0, 32, 32}}; break;  // the roll's spark, turned about its middle (16, 16)
    case 16:
        // The arrow, the rocket and the exhaust turn about (126, 94): cells of 252 x 188; the explosion's
        // flames about (15, 15).
        c = GridCells(count, 188);
        for (int k = 0; k < 3; ++k) Put(c, k, 252.0f * k, 0, 252, 188);
        Put(c, 5, 0, 444, 30, 30);
        Put(c, 6, 32, 444, 30, 30);
        break;
    case 20:
        c.assign(7, TexRect{});
        if (sheet == 0) {
            for (int k = 0; k < 4; ++k) Put(c, k, 124.0f * k, 0, 124, 480);
            for (int k = 0; k < 3; ++k) Put(c, 4 + k, 496, 86.0f * k, 108, 86);
        } else {
            Put(c, 0, 0, 0, 128, 128);  // the other six are reserved and never set
        }
        break;
    case 23:
        c.assign(3, TexRect{});
        Put(c, 0, 2, 258, 252, 252);
        Put(c, 1, 258, 258, 250, 252);
        break;
    case 25:
        c = GridCells(count, 256);
        Put(c, 10, 265, 77, 126, 36);
        Put(c, 11, 265, 120, 85, 4);
        Put(c, 12, 265, 125, 125, 40);
        Put(c, 13, 264, 165, 18, 18);
        break;
    case 40:
        // The gauge parts first (frame, full bar, growing bar), the effect cells below them; the
        // burning rock turns about (46, 46), the spark about (14, 14).
        c = GridCells(count, 64);
        Put(c, 5, 1, 1, 126, 36);
        Put(c, 6, 1, 38, 85, 4);
        Put(c, 7, 1, 43, 85, 4);
        Fit(c, 3, 28, 28);
        Fit(c, 4, 92, 92);
        break;
    case 15:
        // The string's pieces turn about (14, 60), the goblet about (46, 46), its light about (62, 62),
        // its beam about (62, 174), its mark and the shell-charm orb about (14, 14), the halo about
        // (94, 94), the branches about (30, 30); the five treasure icons sit 32 apart in her panel.
        c = GridCells(count, 0);
        for (int k = 0; k < 5; ++k) Fit(c, k, 28, 120);
        Fit(c, 10, 92, 92);
        Fit(c, 11, 124, 124);
        Put(c, 12, 0, 768, 124, 348);  // larger than a square: below the grid
        Fit(c, 13, 28, 28);
        Fit(c, 14, 28, 28);
        Put(c, 32, 128, 768, 188, 188);
        for (int k = 33; k < 38; ++k) Fit(c, k, 60, 60);
        for (int k = 38; k < 43; ++k) Fit(c, k, 30, 30);
        break;
    case 30:
        // The swirl turns about (30, 30), the petals about (22, 22).
        c = GridCells(count, 0);
        Fit(c, 0, 60, 60);
        Fit(c, 6, 44, 44);
        break;
    case 33:
        // The spinning orb's two layers turn about (79, 79), the muzzle flash about (63, 63).
        c = GridCells(count, 0);
        Put(c, 0, 0, 128, 158, 158);  // larger than a square: below the grid
        Put(c, 1, 160, 128, 158, 158);
        Fit(c, 2, 126, 126);
        break;
    case 34:
        // The gusts turn about (62, 62), the sparkles about (15, 15).
        c = GridCells(count, 0);
        Fit(c, 0, 124, 124);
        Fit(c, 1, 30, 30);
        break;
    case 44:
        // The dust cloud; the four pieces of debris turn about (15, 15).
        c = GridCells(count, 0);
        for (int k = 1; k < 5; ++k) Fit(c, k, 30, 30);
        break;
    case 37:
        // The anchor, flying and stuck, turns about (30, 30).
        c = GridCells(count, 0);
        Fit(c, 0, 60, 60);
        Fit(c, 1, 60, 60);
        break;
    case 26:
        c = GridCells(count, 128);
        Put(c, 3, 1, 1, 126, 36);
        Put(c, 4, 1, 38, 85, 4);
        Put(c, 5, 1, 43, 125, 40);
        Put(c, 6, 0, 83, 18, 18);
        break;
    case 27:
        c = GridCells(count, 128);
        Put(c, 6, 385, 1, 126, 36);
        Put(c, 7, 385, 38, 85, 4);
        Put(c, 8, 385, 43, 125, 40);
        Put(c, 9, 384, 83, 18, 18);
        break;
    case 31:
        // The thorns turn about (5, 5), their flares about (17, 17), the lance about (13, 54); the
        // ground ring is drawn about its middle.
        c = {{0, 0, 10, 10}, {12, 0, 10, 10}, {24, 0, 34, 34}, {60, 0, 34, 34}, {96, 0, 128, 128}, {226, 0, 26, 108}};
        break;
    case 36:
        // The light orb and its rays turn about (44, 44); a gathering streak about (4, 38).
        c = {{0, 0, 88, 88}, {88, 0, 8, 76}, {128, 0, 128, 128}};
        break;
    case 38:
        // Two stock icons, the fist (turning about a point 53 to either side of its middle), its
        // trail, the impact ring and two fragments.
        c = {{0, 0, 36, 36}, {36, 0, 36, 36}, {0, 40, 254, 148}, {256, 40, 148, 148},
             {404, 40, 96, 32}, {72, 0, 16, 16}, {88, 0, 10, 10}};
        break;
    case 35:
        c = GridCells(count, 0);
        for (int k = 0; k < 6; ++k) Put(c, k, 108.0f * k, 0, 108, 96);
        for (int k = 0; k < 13; ++k) Put(c, 6 + k, 49.0f + 16.0f * k, 97, 14, 28);
        for (int k = 0; k < 8; ++k) Put(c, 19 + k, 648.0f + 108.0f * k, 0, 108, 96);
        for (int k = 27; k < count; ++k) Put(c, k, 128.0f * ((k - 27) % 8), 128.0f + 128.0f * ((k - 27) / 8), 128, 128);
        break;
    default: c = GridCells(count, 0); break;
    }
    return c;
}

std::vector<EffectAnim> AnimsOf(int id, int sheet, int cells, int anims)
{
    if (anims < 0) return RuleAnims(cells);
    std::vector<EffectAnim> a;
    switch (id) {
    case 8:
        a = RuleAnims(10);
        a.push_back(Frames({{10, 4}, {11, 4}, {12, kHeld}}));
        a.push_back(Frames({{13, 12}, {14, 4}, {15, kHeld}}));
        a.push_back(Frames({{16, 16}, {17, kHeld}}));
        a.push_back(Still(18));
        a.push_back(Still(19));
        break;
    case 10:
        a = RuleAnims(10);
        a.push_back(Frames({{10, 4}, {11, 4}, {12, 4}, {13, 4}, {14, 4}, {15, 4}, {14, 4}, {13, 4}, {12, 4}, {11, 4}}));
        a.push_back(Frames({{16, 5}, {17, 5}, {18, 5}, {19, 5}, {20, 5}, {21, 1000}}));
        break;
    case 15: {
        a = RuleAnims(15);
        EffectAnim swirl;
        for (int c = 15; c <= 27; ++c) swirl.frames.push_back({static_cast<uint16_t>(c), 6});
        for (int c = 26; c >= 22; --c) swirl.frames.push_back({static_cast<uint16_t>(c), 6});
        for (int c = 23; c <= 29; ++c) swirl.frames.push_back({static_cast<uint16_t>(c), 6});
        swirl.frames.push_back({30, kHeld});
        a.push_back(swirl);
        for (int c = 31; c <= 42; ++c) a.push_back(Still(c));
        break;
    }
    case 20:
        if (sheet == 0) {
            a.push_back(Frames({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 3}, {3, 3}}));
        } else {
            a.push_back(Still(0));
        }
        break;
    case 23: a = RuleAnims(2); break;
    case 25:
        a = RuleAnims(2);
        a.push_back(Frames({{2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, kHeld}}));
        a.push_back(Still(8));
        a.push_back(Still(9));
        for (int c = 14; c <= 17; ++c) a.push_back(Still(c));
        break;
    case 26:
        a = RuleAnims(3);
        for (int c = 7; c <= 18; ++c) a.push_back(Still(c));
        break;
    case 27:
        a = RuleAnims(6);
        a.push_back(Still(10));
        a.push_back(Still(11));
        break;
    case 34:
        a = RuleAnims(2);
        a.push_back(EffectAnim{});  // an entry without frames: never drawn
        break;
    case 35:
        a = RuleAnims(36);
        a.push_back(Frames({{36, 3}, {37, 3}}));
        a.push_back(Still(38));
        break;
    case 43:
        a = RuleAnims(7);
        a.push_back(Frames({{7, 3}, {8, 3}, {9, 3}, {10, 3}, {8, 3}, {9, 3}, {10, 3}, {7, 3}, {10, 3}}));
        break;
    default: a = RuleAnims(cells); break;
    }
    return a;
}

}  // namespace

bool CharaEffectSheet::Find(uint32_t charaId, int32_t sheet, CharaEffectSheetDef& out)
{
    const Row* row = FindRow(charaId);
    if (!row) return false;
    if (sheet == 1 && !row->secondSheet) return false;
    if (sheet != 0 && sheet != 1) return false;
    out.name = std::string(row->name) + (sheet == 1 ? "_ef2.bmp" : "_ef.bmp");
    out.pack = row->image01 ? kImage01 : kImage;
    out.cells = CellsOf(row->id, sheet, row->cells);
    out.anims = AnimsOf(row->id, sheet, row->cells, row->anims);
    return true;
}

void InitCharaEffect(EffectSet* set, uint32_t charaId, uint32_t sheet)
{
    CharaEffectSheetDef def;
    if (!set || !CharaEffectSheet::Find(charaId, static_cast<int32_t>(sheet), def)) return;
    if (!set->tex) set->tex = std::make_unique<TexData>();
    set->tex->InitRect(static_cast<uint32_t>(def.cells.size()));
    for (size_t i = 0; i < def.cells.size(); ++i) {
        const TexRect& r = def.cells[i];
        set->tex->SetRect(r.x, r.y, r.w, r.h, static_cast<uint32_t>(i));
    }
    set->anims = std::move(def.anims);
}

EffectSet* LoadCharaEffect(uint32_t charaId, uint32_t, EffectSet* current, int32_t sheet, uint32_t)
{
    CharaEffectSheetDef def;
    if (!CharaEffectSheet::Find(charaId, sheet, def)) return current;
    auto* set = new EffectSet();
    set->tex = std::make_unique<TexData>();
    const bool made = RenderClass::GetInstance()->TexPackOpen(def.pack, utf16::FromUtf8(def.name), &set->tex->texture,
                                                              CharaEffectSheet::kColourKey, 0, 0);
    InitCharaEffect(set, charaId, static_cast<uint32_t>(sheet));
    if (made) set->tex->GetSize();
    return set;
}
