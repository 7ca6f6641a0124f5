// Item.bmp in image.npf: the pick-up weapons and the items, each cell drawn as an outlined, numbered shape.
#include "BmpWriter.h"
#include "Canvas.h"
#include "Generators.h"
#include "PackSet.h"
#include "arms/ArmsList.h"
#include "arms/ItemList.h"

#include <string>

namespace {

constexpr uint32_t kKey = 0xFFFF00FF;

struct Look {
    int cell;
    uint32_t fill;
    bool round;
};

// Colours by weapon cell: sword, broom, knife, ball, stud, doll, wand, drink, ...
constexpr Look kWeaponLooks[] = {
    {0, 0xFFC8D0E0, false}, {1, 0xFFA07040, false}, {2, 0xFFB0B0B8, false}, {3, 0xFFE04030, true},
    {4, 0xFF606070, false}, {5, 0xFFF0A0C0, true},  {6, 0xFFF0F0E0, false}, {7, 0xFF40A050, false},
    {8, 0xFF8080C0, false}, {9, 0xFF40A0C0, false}, {10, 0xFFC0A040, false}, {12, 0xFFF06040, true},
    {13, 0xFF9090A0, false}, {14, 0xFFB0B0C0, false}, {15, 0xFFE0E0D0, false}, {16, 0xFFFFFFFF, false},
    {17, 0xFFFFFFFF, false}, {18, 0xFFD03030, false}, {19, 0xFFE05050, false},
};

constexpr uint32_t kItemFills[3] = {0xFFFFD040, 0xFF40C0FF, 0xFFFFF080};

void DrawCell(Canvas& c, const ArmsCell& r, uint32_t fill, bool round, int number)
{
    int x = static_cast<int>(r.x), y = static_cast<int>(r.y), w = static_cast<int>(r.w), h = static_cast<int>(r.h);
    if (round) {
        c.FillEllipse(x + w / 2, y + h / 2, w / 2 - 1, h / 2 - 1, fill);
    } else {
        c.FillRect(x, y, w, h, fill);
    }
    c.Outline(x, y, w, h, 0xFF202020);
    std::string label = std::to_string(number);
    if (Canvas::TextWidth(label) + 2 <= w && h >= 7) c.Text(x + 2, y + (h - 5) / 2, label, 0xFF000000);
}

}  // namespace

void AddItemPictures(PackSet& set)
{
    Canvas pic(256, 128, 24, kKey);
    for (const Look& l : kWeaponLooks) DrawCell(pic, ArmsList::WeaponCell(l.cell), l.fill, l.round, l.cell);
    // The item cells lie in the top row beside the ball.
    for (int k = 0; k < ItemList::kCellCount; k++) DrawCell(pic, ItemList::ItemCell(k), kItemFills[k], true, k);
    set.Add("image.npf", "Item.bmp", BmpWriter::Write(pic));
}
