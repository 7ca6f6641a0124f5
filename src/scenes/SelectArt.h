// Where things sit in the pictures of team select, member select and the between-events screen:
// the cells the scenes lay and the data builder draws, shared so that both agree.
#pragma once

namespace select_art {

struct Cell {
    int x, y, w, h;
};

// menuLoopBG.bmp: the scrolling background of the select screens.
constexpr int kLoopW = 852, kLoopH = 480;

// csparts.bmp
constexpr int kPartsW = 859, kPartsH = 408;
constexpr Cell kParts[8] = {{1, 0, 213, 408},   {216, 0, 213, 408}, {431, 0, 213, 43}, {431, 227, 213, 163},
                            {666, 1, 193, 26},  {647, 1, 18, 27},   {666, 28, 193, 26}, {488, 172, 138, 11}};
constexpr int kPartsTeamRowStep = 43;  // cell 2: one row per team
constexpr int kDigitStep = 27;         // cell 5: digits 0-9, then the slash in row 10
constexpr int kSlashRow = 10;
constexpr int kBarRowStep = 11;        // cell 7: four rows of bar colours, one per pair of ratings

// charachip.bmp (colour key magenta)
constexpr int kChipW = 911, kChipH = 148;
constexpr Cell kChip[7] = {{0, 76, 852, 72}, {853, 0, 28, 56}, {882, 0, 28, 56}, {853, 57, 28, 56},
                           {882, 57, 28, 56}, {0, 0, 852, 40}, {0, 41, 852, 22}};

// tschip.bmp (colour key magenta): four team panels and the white cell frame (tinted per team).
constexpr int kTsChipW = 1364, kTsChipH = 446;
constexpr Cell TeamPanel(int t) { return {341 * t, 0, 340, 408}; }
constexpr Cell kCellFrame = {0, 409, 54, 36};

// charaname.bmp (image01.npf): a 5 x 9 grid of name plates in steps of 152 x 40.
constexpr int kNameW = 760, kNameH = 360;
constexpr Cell NamePlate(int charaId) { return {1 + 152 * (charaId % 5), 1 + 40 * (charaId / 5), 150, 38}; }

// teammenu.bmp: the label of the picking player, 1 to 4, then the computer's; below them the
// rule-set scene's labels (5 its title, 6-8 its rows).
constexpr int kTeamMenuW = 128, kTeamMenuH = 312;
constexpr Cell TeamMenuLabel(int k) { return {0, 26 * k, 128, 24}; }
constexpr int kTeamMenuLabels = 5;
constexpr int kRuleSetLabels = 12;  // the rule-set scene lays all twelve
constexpr const char* kRuleSetTexts[7] = {"RULE SET", "ROUNDS", "RESET TO 5", "START", "", "", ""};

// csparts2.bmp: the row cursor, the spinning mark and the cell cursor.
constexpr int kParts2W = 272, kParts2H = 96;
constexpr Cell kParts2[3] = {{0, 0, 272, 40}, {0, 41, 54, 54}, {55, 41, 54, 37}};

// modeInfoParts.bmp: a plate (cell 0) and boxes of 230 x 68 drawn over it, one a row: member
// select's (the row of cell 1), the interim results' (an event follows; the last one is over), and
// team select's for row and free picks, each while humans pick and while they pick for the computer.
constexpr int kModeW = 230, kModeH = 612;
constexpr Cell kMode[2] = {{0, 0, 230, 68}, {0, 136, 230, 68}};
constexpr int kModeRowStep = 68;
constexpr int kModeInterimMoreY = 204, kModeInterimLastY = 272;
// Team select's box: the top of its row for the pick mode and the picking side.
constexpr int ModeTeamSelectY(bool freePick, bool forComputer)
{
    return 340 + kModeRowStep * ((freePick ? 1 : 0) + (forComputer ? 2 : 0));
}

// keyGuideChar.bmp: six 56 x 18 button labels out of a 6 x 3 grid.
constexpr int kGuideW = 336, kGuideH = 54;
constexpr Cell kGuide[6] = {{0, 36, 56, 18},   {56, 18, 56, 18},  {112, 0, 56, 18},
                            {168, 36, 56, 18}, {224, 18, 56, 18}, {280, 18, 56, 18}};
constexpr const char* kGuideText[6] = {"MOVE", "Z OK", "X BACK", "V SPECIAL", "B PAUSE", "ESC QUIT"};

// csmask2.bmp (colour key magenta): 44-pixel grid; row 0 the team frames, then the faces.
constexpr int kMask2W = 220, kMask2H = 440, kMask2Step = 44;
constexpr Cell FaceCell(int charaId) { return {44 * (charaId % 5), 44 * (charaId / 5 + 1), 44, 44}; }
constexpr Cell FrameCell(int team) { return {44 * team, 0, 44, 44}; }

// csmask.bmp (colour key magenta): the cross panel's pieces.
constexpr int kMaskW = 160, kMaskH = 454;
constexpr Cell kMask[4] = {{0, 0, 160, 39}, {0, 40, 160, 81}, {0, 366, 160, 70}, {0, 437, 160, 17}};
constexpr int kMaskTeamRowStep = 81;

// teamparts.bmp: member select's top-bar pieces and the interim results' pieces in one picture.
constexpr int kTeamPartsW = 323, kTeamPartsH = 534;
constexpr Cell kTeamParts[13] = {{0, 88, 52, 22},   {0, 0, 154, 22},   {154, 0, 114, 22}, {52, 110, 77, 22},
                                 {154, 22, 114, 22}, {268, 0, 17, 22},  {285, 0, 18, 22},  {0, 220, 302, 22},
                                 {72, 176, 82, 22},  {0, 198, 268, 22}, {0, 176, 36, 22},  {52, 88, 77, 22},
                                 {284, 243, 19, 22}};
constexpr int kTeamPartsRow = 22;
// The rows of the event kinds in cells 1 and 3.
constexpr int KindRow(int sceneId) { return sceneId == 6 ? 1 : sceneId == 7 ? 2 : 0; }
// The interim results' cells in the same picture.
constexpr Cell kResultName = {0, 242, 154, 22};   // rows 0 melee, 1 race, 2 Tinkon
constexpr Cell kResultDigit = {303, 0, 20, 27};   // digit d 27 rows lower
constexpr Cell kResultHead = {0, 308, 215, 28};
constexpr Cell kResultSeat = {0, 336, 215, 22};   // row 0 open, row s + 1 seat s confirmed
constexpr Cell kResultLeader = {0, 446, 110, 22}; // row = team

// letteritem.bmp (colour key magenta): the between-events cover and labels.
constexpr int kLetterW = 852, kLetterH = 661;
constexpr Cell kLetter[7] = {{0, 0, 852, 240},   {0, 480, 852, 9},    {466, 496, 386, 9}, {0, 497, 162, 41},
                             {465, 620, 173, 41}, {160, 497, 305, 41}, {0, 620, 465, 41}};
constexpr int kLetterRow = 41;
constexpr int kEventNameWidth[3] = {140, 140, 170};

// Team colours: red, blue, yellow, green.
constexpr unsigned kTeamColour[4] = {0xFFD03030, 0xFF3060D0, 0xFFE0C020, 0xFF30A040};

}  // namespace select_art
