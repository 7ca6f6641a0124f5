// Cell grids and per-character cell changes of the sheets.
#include "chara/CharaCells.h"

#include <initializer_list>

#include "chara/CharaId.h"

// Numbers the sheet in two blocks: cells 0 to 65 fill the six left columns row by row, and 66 to
// 98 fill the three columns to their right. Cell 73 is 66 + 2 * 3 + 1, so it lies in column 7, row
// 2.
void LayLargeSheetGrid(CellRect* cells, int count, int cellWidth, int cellHeight)
{
    auto set = [&](int index, int column, int row) {
        // Skips one cell instead of ending the loops, because the indexes do not rise steadily:
        // row 0 sets 66 to 68 before row 1 sets 6.
        if (index >= count) return;
        // The first pixel column and row of each cell are left out. With 108 by 86 cells, cell 73
        // starts at 757, 173 and measures 107 by 85.
        cells[index] = CellRect{static_cast<float>(column * cellWidth + 1), static_cast<float>(row * cellHeight + 1),
                                static_cast<float>(cellWidth - 1), static_cast<float>(cellHeight - 1)};
    };
    for (int row = 0; row < 11; ++row) {
        for (int column = 0; column < 6; ++column) set(row * 6 + column, column, row);
        for (int c = 0; c < 3; ++c) set(66 + row * 3 + c, 6 + c, row);
    }
}

void LaySmallSheetCells(CellRect* cells, int count, int charaId)
{
    const bool wide = charaId == CharaName::Berolt;
    const float w = wide ? 116.0f : 108.0f;
    const float h = wide ? 90.0f : 86.0f;
    if (count > 0) cells[0] = CellRect{0.0f, wide ? 360.0f : 345.0f, 26.0f, 54.0f};
    // From cell 1 on, the cells stack down the left edge without gaps: at height 86, cell 3 starts
    // at y 172. Cell 0 has its own place and size, hence the i - 1.
    for (int i = 1; i < kSmallSheetCells && i < count; ++i) cells[i] = CellRect{0.0f, h * (i - 1), w, h};
}

namespace {

// Edits the caller's array in place without owning it. Indexes outside the table are skipped
// silently, so a short table can take the same lists of changes.
class CellEditor {
public:
    CellEditor(CellRect* cells, int count) : cells_(cells), count_(count) {}

    // The left edge stays put, so a widened cell grows over its right neighbour: 107 wide times 2
    // gives 214.
    void ScaleW(std::initializer_list<int> ids, float f)
    {
        for (int i : ids)
            if (Ok(i)) cells_[i].w *= f;
    }
    void ScaleH(std::initializer_list<int> ids, float f)
    {
        for (int i : ids)
            if (Ok(i)) cells_[i].h *= f;
    }
    void AddX(int i, float d) { if (Ok(i)) cells_[i].x += d; }
    void AddY(std::initializer_list<int> ids, float d)
    {
        for (int i : ids)
            if (Ok(i)) cells_[i].y += d;
    }
    void AddW(std::initializer_list<int> ids, float d)
    {
        for (int i : ids)
            if (Ok(i)) cells_[i].w += d;
    }
    void AddH(std::initializer_list<int> ids, float d)
    {
        for (int i : ids)
            if (Ok(i)) cells_[i].h += d;
    }
    void Set(int i, float x, float y, float w, float h)
    {
        if (Ok(i)) cells_[i] = CellRect{x, y, w, h};
    }

private:
    bool Ok(int i) const { return i >= 0 && i < count_; }
    CellRect* cells_;
    int count_;
};

}  // namespace

void ApplyCellChanges(int charaId, CellRect* cells, int count)
{
    // Most edits below are relative to the cells already laid, so this must run once on a fresh
    // grid; a second run would double the widths again.
    CellEditor e(cells, count);
    switch (charaId) {
    case CharaName::Brame: e.ScaleW({60, 62}, 2); break;
    case CharaName::Glorva:
        e.ScaleW({72, 75, 78, 81, 84, 87, 90}, 2);
        // Cells from 100 on lie past the 99 that the large grid lays, so they are given whole
        // rectangles. These five start at x 0, 72, 144, 216 and 288.
        for (int k = 0; k < 5; ++k) e.Set(100 + k, 72.0f * k, 860, 72, 64);
        break;
    case CharaName::Orvisca: e.ScaleW({56}, 2); break;
    case CharaName::Delvra:
        e.Set(100, 756, 960, 108, 72);
        e.Set(101, 864, 960, 108, 72);
        break;
    case CharaName::Goska: e.ScaleH({54}, 2); break;
    case CharaName::Lisrec: e.ScaleH({57, 58, 59}, 2); break;
    case CharaName::Brol:
        e.ScaleW({78, 87, 90, 93}, 3);
        e.ScaleW({84}, 3);
        e.ScaleH({84}, 2);
        // Moving up by 86 while doubling the height makes the cell take in the row above it.
        e.AddY({84}, -86);
        break;
    case CharaName::Tarnwisp:
        e.ScaleW({82}, 2);
        e.ScaleW({85, 91}, 2);
        e.AddH({85, 91}, 7);
        break;
    case CharaName::Druvesk:
        e.AddH({54, 55}, 8);
        e.AddY({60, 61, 62, 63}, 9);
        e.AddW({60, 61, 62, 63}, 20);
        // Each cell moves right by the width its left neighbours gained, 0, 20, 40 and 60, so the
        // widened cells do not overlap.
        for (int k = 0; k < 4; ++k) e.AddX(60 + k, 20.0f * k);
        for (int k = 0; k < 4; ++k) {
            e.Set(100 + k, 512.0f + 128.0f * k, 774, 128, 86);
            e.Set(104 + k, 512.0f + 128.0f * k, 860, 128, 86);
        }
        break;
    case CharaName::Fend:
        e.ScaleH({59, 93, 94}, 2);
        e.ScaleW({60, 62}, 2);
        break;
    case CharaName::Berolt: e.ScaleW({76, 79, 82}, 2); break;
    case CharaName::Bexalm: e.ScaleW({57, 59, 60, 62, 64, 72, 75, 78, 81, 84, 96}, 2); break;
    case CharaName::Qel:
        // Down 2 and 2 shorter: the top edge moves while the bottom edge stays.
        e.AddY({41}, 2);
        e.AddH({41}, -2);
        e.AddX(73, -54);
        e.AddW({73}, 216);
        e.AddW({76, 79, 82, 85, 88, 91, 94}, 108);
        for (int k = 0; k < 4; ++k) e.Set(100 + k, 216.0f * k, 860, 216, 172);
        break;
    case CharaName::Perdo:
        e.AddY({62}, -5);
        e.AddH({62}, 5);
        // The same ids must appear in both lists: the shift reaches the row above, and the doubled
        // height brings the bottom back to about where it was.
        e.AddY({75, 76, 77, 81, 82, 83, 87, 88, 89, 93, 94, 95}, -86);
        e.ScaleH({75, 76, 77, 81, 82, 83, 87, 88, 89, 93, 94, 95}, 2);
        for (int k = 0; k < 3; ++k) e.Set(100 + k, 648.0f + 108.0f * k, 0, 108, 172);
        break;
    case CharaName::Selquode: e.ScaleH({56, 57, 72, 73, 74, 84, 85, 86}, 2); break;
    case CharaName::Oskel: e.ScaleW({59, 91, 94, 97}, 2); break;
    case CharaName::Uvo: e.AddH({54}, 20); break;
    case CharaName::Zag: e.AddH({56}, 12); break;
    default: break;
    }
}
