// A labelled test card in image.npf, for checking the picture path end to end.
#include "BmpWriter.h"
#include "Canvas.h"
#include "Generators.h"
#include "PackSet.h"

void AddTestPictures(PackSet& set)
{
    Canvas card(256, 128, 24, 0xFF202040);
    card.CellGrid(0, 0, 64, 32, 4, 4, 0xFFFFFFFF, 0xFFFFFF00);
    card.Text(8, 100, "HALVENSTROME", 0xFFFF8040, 2);
    set.Add("image.npf", "testcard.bmp", BmpWriter::Write(card));
}
