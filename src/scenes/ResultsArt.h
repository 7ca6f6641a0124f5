// Where things sit in the pictures of the results, staff roll, epilogue and rule-set scenes, and
// in the menu pictures they share with team and member select: cells shared by the scenes and
// the data builder that draws the placeholder pictures.
#pragma once
#include <cstdint>

class TexData;

namespace results_art {

struct Cell {
    float x, y, w, h;
};

// scoreber.bmp (at least 429 x 996): column panel, frame, four bars and four caps.
constexpr Cell kScoreBar[10] = {{1, 0, 213, 409},   {216, 0, 213, 409},  {1, 451, 213, 251},  {216, 451, 213, 251},
                                {1, 745, 213, 251}, {216, 745, 213, 251}, {1, 408, 213, 43},  {216, 408, 213, 43},
                                {1, 702, 213, 43},  {216, 702, 213, 43}};
constexpr int kScoreBarW = 432, kScoreBarH = 996;

// charachip.bmp (at least 910 x 148, magenta key): member strip, four member frames, title and header bands.
constexpr Cell kCharaChip[7] = {{0, 76, 852, 72}, {853, 0, 28, 56}, {882, 0, 28, 56}, {853, 57, 28, 56},
                                {882, 57, 28, 56}, {0, 0, 852, 40},  {0, 41, 852, 22}};
constexpr int kCharaChipW = 910, kCharaChipH = 148;

// teamparts.bmp (at least 323 x 534): the interim results' cells; the member select's are in
// kTeamPartsSelect. Rows of a cell lie one cell height apart.
constexpr Cell kTeamPartsInterim[6] = {{0, 88, 52, 22},  {0, 242, 154, 22}, {303, 0, 20, 27},
                                       {0, 308, 215, 28}, {0, 336, 215, 22}, {0, 446, 110, 22}};
constexpr Cell kTeamPartsSelect[13] = {{0, 88, 52, 22},   {0, 0, 154, 22},  {154, 0, 114, 22}, {52, 110, 77, 22},
                                       {154, 22, 114, 22}, {268, 0, 17, 22}, {285, 0, 18, 22},  {0, 220, 302, 22},
                                       {72, 176, 82, 22},  {0, 198, 268, 22}, {0, 176, 36, 22}, {52, 88, 77, 22},
                                       {284, 243, 19, 22}};
constexpr int kTeamPartsW = 323, kTeamPartsH = 534;
// Rows of the event-kind cells: race 1, Tinkon 2, melee 0 (anything else melee's row).
constexpr int EventRow(uint16_t event) { return event == 6 ? 1 : event == 7 ? 2 : 0; }

// modeInfoParts.bmp (at least 230 x 340).
constexpr Cell kModeInfo[4] = {{0, 0, 230, 68}, {0, 136, 230, 68}, {0, 204, 230, 68}, {0, 272, 230, 68}};
constexpr int kModeInfoW = 230, kModeInfoH = 340;

// resultparts.bmp (at least 1751 x 1248): the final results' 23 cells; per-team strips 47 apart.
constexpr Cell kResultParts[23] = {
    {1, 670, 266, 45},    {772, 160, 788, 94},  {772, 256, 788, 158}, {2, 481, 386, 187},   {2, 2, 36, 476},
    {41, 2, 31, 476},     {75, 2, 313, 476},    {391, 161, 188, 252}, {582, 161, 188, 252}, {391, 416, 188, 252},
    {582, 416, 188, 252}, {391, 2, 103, 156},   {497, 2, 103, 156},   {603, 2, 103, 156},   {709, 2, 103, 156},
    {534, 670, 22, 45},   {481, 670, 51, 45},   {1, 860, 388, 388},   {773, 416, 252, 252}, {269, 670, 51, 45},
    {1561, 0, 126, 480},  {1689, 0, 62, 480},   {814, 0, 180, 22}};
constexpr int kResultPartsW = 1752, kResultPartsH = 1248;
constexpr float kTeamRowStep = 47.0f;

// srparts.bmp (at least 640 x 1093): the staff roll's 14 cells.
constexpr Cell kStaffRollParts[14] = {{1, 1, 638, 88},    {1, 91, 638, 88},   {1, 1039, 308, 26}, {1, 1011, 142, 26},
                                      {1, 1067, 49, 26},  {52, 1067, 49, 26}, {103, 1067, 49, 26}, {154, 1067, 49, 26},
                                      {1, 991, 15, 18},   {171, 991, 40, 18}, {510, 991, 129, 22}, {1, 901, 638, 88},
                                      {145, 1011, 142, 26}, {289, 1011, 142, 26}};
constexpr int kStaffRollPartsW = 640, kStaffRollPartsH = 1093;

// edparts.bmp (image01, at least 852 x 2188, magenta key): 75 text lines, the end caption, the plate.
constexpr Cell EpilogueLine(int k) { return {1, 27.0f * static_cast<float>(k), 850, 27}; }
constexpr Cell kEpilogueCaption = {1, 2080, 850, 108};
constexpr Cell kExtraPlate = {0, 2026, 852, 53};
constexpr int kEdPartsW = 852, kEdPartsH = 2188;

// teammenu.bmp as the rule-set scene reads it: 12 labels of 200 x 22 down the left edge.
constexpr Cell TeamMenuLabel(int k) { return {0, 24.0f * static_cast<float>(k), 200, 22}; }
constexpr int kTeamMenuW = 200, kTeamMenuH = 288;

// Lays a picture's cell table.
void SetCells(TexData& tex, const Cell* cells, int count);

}  // namespace results_art
