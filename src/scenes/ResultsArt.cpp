// Cell tables of the results, staff roll, epilogue and rule-set pictures.
#include "scenes/ResultsArt.h"

#include "platform/TexData.h"

namespace results_art {

void SetCells(TexData& tex, const Cell* cells, int count)
{
    tex.InitRect(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i)
        tex.SetRect(cells[i].x, cells[i].y, cells[i].w, cells[i].h, static_cast<uint32_t>(i));
}

}  // namespace results_art
