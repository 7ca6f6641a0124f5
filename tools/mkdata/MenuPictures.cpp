// The menu pictures shared by team select, member select, the interim results and the rule-set
// scene: the scrolling backdrop, the member chips and bands, the team parts strip, the mode plates.
#include <string>

#include "ArtKit.h"
#include "Canvas.h"
#include "Generators.h"
#include "PackSet.h"
#include "scenes/ResultsArt.h"

using namespace art_kit;
using results_art::Cell;

namespace {

// Row labels: the index is the row in the picture, so reordering a table moves the text to another
// row.
const char* const kOrdinal[4] = {"1ST", "2ND", "3RD", "4TH"};
const char* const kEventByRow[3] = {"MELEE", "RACE", "TINKON"};
const char* const kTeamName[4] = {"RED", "BLUE", "YELLOW", "GREEN"};

// Drops the fraction: the cells are in floats, the drawing calls take whole pixels.
int I(float v) { return static_cast<int>(v); }

// A cell and its rows (each one cell height further down), each with its own text.
void Rows(Canvas& c, const Cell& cell, int rows, const std::string* texts, uint32_t fill, uint32_t colour, int scale)
{
    // The row's position is worked out in floats and cut once, so fractions don't pile up: with y
    // = 0 and a height of 20.5, row 3 starts at 61, not 60. texts must hold at least `rows`
    // strings.
    for (int r = 0; r < rows; ++r)
        Plate(c, I(cell.x), I(cell.y + cell.h * r), I(cell.w), I(cell.h), texts[r], fill, colour, scale);
}

void AddLoopBackdrop(PackSet& set)
{
    // Tiles vertically (the scenes scroll it a pixel a frame): diagonal stripes on a dusk blue.
    Canvas c(852, 480, 24, 0xFF202848);
    // The stripes are 24 pixels wide and repeat every 48. As 480 is ten repeats, the row after the
    // last would equal row 0, and the stripes join when the picture is tiled vertically.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 852; ++x)
            if (((x + y) / 24) % 2 == 0) c.Set(x, y, 0xFF283258);
    // Steps of 97 wrapped at 480 scatter the dots in height while x moves on evenly: k = 5 lands
    // at (400, 5).
    for (int k = 0; k < 12; ++k) c.FillEllipse(40 + k * 72, (k * 97) % 480, 6, 6, 0xFF3A4878);
    Add(set, "image.npf", "menuLoopBG.bmp", c);
}

void AddCharaChip(PackSet& set)
{
    // The size and the cells come from results_art, so a layout change belongs there and not here.
    Canvas c(results_art::kCharaChipW, results_art::kCharaChipH, 24, kMagenta);
    const Cell* k = results_art::kCharaChip;
    Panel(c, I(k[0].x), I(k[0].y), I(k[0].w), I(k[0].h), 0xFF1C2240);
    for (int t = 0; t < 4; ++t) {
        // Cells 1 to 4 are the frames of teams 0 to 3, after the panel in cell 0.
        const Cell& f = k[1 + t];
        c.Outline(I(f.x), I(f.y), I(f.w), I(f.h), kTeam[t]);
        // A second outline one pixel further in makes the border two pixels thick.
        c.Outline(I(f.x) + 1, I(f.y) + 1, I(f.w) - 2, I(f.h) - 2, kTeam[t]);
    }
    Plate(c, I(k[5].x), I(k[5].y), I(k[5].w), I(k[5].h), "HALVENSTROME TOURNAMENT", 0xFF30204A, kGold, 3);
    VerticalGradient(c, I(k[6].x), I(k[6].y), I(k[6].w), I(k[6].h), 0xFF3A3060, 0xFF1A1430);
    Add(set, "image.npf", "charachip.bmp", c);
}

// Draws two scenes' cells into one picture. Later plates cover earlier ones where they meet, so
// the interim cells must stay after the member select ones.
void AddTeamParts(PackSet& set)
{
    Canvas c(results_art::kTeamPartsW, results_art::kTeamPartsH, 24, 0xFF101010);
    // Member select's cells first, numbered; the interim results' labelled cells over them.
    const Cell* s = results_art::kTeamPartsSelect;
    std::string kinds[3] = {kEventByRow[0], kEventByRow[1], kEventByRow[2]};
    Rows(c, s[1], 3, kinds, 0xFF283058, kCream, 2);
    Plate(c, I(s[2].x), I(s[2].y), I(s[2].w), I(s[2].h), "VARIANT", 0xFF283058, kCream, 2);
    std::string variants[7] = {"COURSE A", "COURSE B", "LANE A", "LANE B", "STAGE A", "STAGE B", "STAGE C"};
    Rows(c, s[4], 7, variants, 0xFF283058, kCream, 2);
    Rows(c, s[3], 3, kinds, 0xFF283058, kCream, 2);
    std::string digits1[10], digits0[10];
    for (int d = 0; d < 10; ++d) {
        // This strip starts at 1 and ends with the slash: row 0 shows 1, row 8 shows 9, row 9
        // shows "/". In digits0 the row is the digit itself, so the two strips can't stand in for
        // each other.
        digits1[d] = d < 9 ? std::to_string(d + 1) : "/";
        digits0[d] = std::to_string(d);
    }
    Rows(c, s[5], 10, digits1, 0xFF101010, kCream, 3);
    Rows(c, s[6], 10, digits0, 0xFF101010, kCream, 3);
    Plate(c, I(s[7].x), I(s[7].y), I(s[7].w), I(s[7].h), "TIME LEFT", 0xFF402828, kCream, 2);
    Plate(c, I(s[8].x), I(s[8].y), I(s[8].w), I(s[8].h), "SEC", 0xFF402828, kCream, 2);
    Plate(c, I(s[9].x), I(s[9].y), I(s[9].w), I(s[9].h), "EVENT ORDER", 0xFF283058, kCream, 2);
    Plate(c, I(s[10].x), I(s[10].y), I(s[10].w), I(s[10].h), "RD", 0xFF283058, kCream, 2);
    Plate(c, I(s[11].x), I(s[11].y), I(s[11].w), I(s[11].h), "BONUS X", 0xFF584020, kGold, 2);
    Plate(c, I(s[12].x), I(s[12].y), I(s[12].w), I(s[12].h), ".5", 0xFF584020, kGold, 2);
    const Cell* k = results_art::kTeamPartsInterim;
    std::string ordinals[4] = {kOrdinal[0], kOrdinal[1], kOrdinal[2], kOrdinal[3]};
    Rows(c, k[0], 4, ordinals, 0xFF283058, kGold, 2);
    std::string names[3] = {"MELEE DONE", "RACE DONE", "TINKON DONE"};
    Rows(c, k[1], 3, names, 0xFF283058, kCream, 2);
    // The digits from 0 again, at a larger text scale than in the strips above.
    Rows(c, k[2], 10, digits0, 0xFF101010, kCream, 4);
    Plate(c, I(k[3].x), I(k[3].y), I(k[3].w), I(k[3].h), "TEAM POINTS", 0xFF30204A, kGold, 3);
    // Row 0 is the prompt, which lets row p speak for player p.
    std::string seats[5] = {"PRESS DECIDE", "PLAYER 1 OK", "PLAYER 2 OK", "PLAYER 3 OK", "PLAYER 4 OK"};
    Rows(c, k[4], 5, seats, 0xFF202020, kCream, 2);
    // Row t takes its name from kTeamName and its colour from kTeam, so both must list the teams
    // in the same order. The colour is mixed with black to keep the cream text readable.
    for (int t = 0; t < 4; ++t)
        Plate(c, I(k[5].x), I(k[5].y + k[5].h * t), I(k[5].w), I(k[5].h), std::string(kTeamName[t]) + " LEADS",
              Mix(kTeam[t], 0xFF000000, 0.4f), kCream, 2);
    Add(set, "image.npf", "teamparts.bmp", c);
}

void AddModeInfo(PackSet& set)
{
    Canvas c(results_art::kModeInfoW, results_art::kModeInfoH, 24, 0xFF101010);
    // Text i goes into kModeInfo[i]; the two lists have to keep the same order and length.
    const char* texts[4] = {"STANDINGS", "MEMBER SELECT", "NEXT EVENT AHEAD", "ALL EVENTS DONE"};
    for (int i = 0; i < 4; ++i) {
        const Cell& k = results_art::kModeInfo[i];
        Plate(c, I(k.x), I(k.y), I(k.w), I(k.h), texts[i], 0xFF30204A, kGold, 3);
    }
    Add(set, "image.npf", "modeInfoParts.bmp", c);
}

void AddTeamMenu(PackSet& set)
{
    Canvas c(results_art::kTeamMenuW, results_art::kTeamMenuH, 24, 0xFF101010);
    const char* labels[3] = {"ROUNDS", "RESET TO 5", "TO MEMBER SELECT"};
    // Cells 0 to 2 carry the words and cells 3 to 11 the numbers 1 to 9, as k - 2. labels is read
    // only while k < 3, which is all it holds.
    for (int k = 0; k < 12; ++k) {
        Cell cell = results_art::TeamMenuLabel(k);
        std::string text = k < 3 ? labels[k] : std::to_string(k - 2);
        Plate(c, I(cell.x), I(cell.y), I(cell.w), I(cell.h), text, 0xFF283058, kCream, 2);
    }
    Add(set, "image.npf", "teammenu.bmp", c);
}

void AddRuleSetBackdrop(PackSet& set)
{
    Canvas c(640, 480, 24, 0xFF181C30);
    VerticalGradient(c, 0, 0, 640, 480, 0xFF283060, 0xFF101428);
    // 120 + 400 + 120 = 640, so the plate is centred across the picture.
    Plate(c, 120, 150, 400, 40, "RULES OF THIS EVENT", 0xFF30204A, kGold, 3);
    Add(set, "image.npf", "gsbg.bmp", c);
}

}  // namespace

// Each helper adds one picture to image.npf. They share no state, but their order is the order in
// which the members are added.
void AddMenuPictures(PackSet& set)
{
    AddLoopBackdrop(set);
    AddCharaChip(set);
    AddTeamParts(set);
    AddModeInfo(set);
    AddTeamMenu(set);
    AddRuleSetBackdrop(set);
}
