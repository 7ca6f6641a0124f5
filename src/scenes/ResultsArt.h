// Where things sit in the pictures of the results, staff roll and epilogue: cells shared by the
// scenes and the data builder that draws the placeholder pictures. The menu pictures they share
// with team and member select (menuLoopBG, charachip, teamparts, modeInfoParts, teammenu) are
// laid out in SelectArt.h.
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

// Lays a picture's cell table.
void SetCells(TexData& tex, const Cell* cells, int count);

}  // namespace results_art
