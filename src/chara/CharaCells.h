// The sprite-cell layout of the character sheets: the large grid, the small sheet, and the
// per-character cell changes for moves drawn larger than a standard cell.
#pragma once

struct CellRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    bool operator==(const CellRect&) const = default;
};

constexpr int kLargeSheetCells = 110;   // cells 0..98 laid by the grid, 99..109 by the changes
constexpr int kGridCells = 99;
constexpr int kSmallSheetCells = 5;

// Cells 0..65 in 11 rows of 6 columns, 66..98 in 11 rows of 3 columns beside them.
// Each cell at (column * w + 1, row * h + 1), (w - 1) x (h - 1). count >= 99.
void LayLargeSheetGrid(CellRect* cells, int count, int cellWidth, int cellHeight);

// Cell 0 the face, cells 1..4 four poses.
void LaySmallSheetCells(CellRect* cells, int count, int charaId);

// Widens, heightens and adds the cells of the characters whose moves need it. Cells past
// count are not touched.
void ApplyCellChanges(int charaId, CellRect* cells, int count);
