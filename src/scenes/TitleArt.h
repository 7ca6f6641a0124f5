// Where things sit in the title's pictures: cells and screen places shared by the title scene
// and the data builder that draws the placeholder pictures.
#pragma once

namespace title_art {

struct Cell {
    int x, y, w, h;
};

// titleparts.bmp
constexpr Cell kLogoParts[3] = {{0, 43, 199, 48}, {0, 0, 199, 21}, {0, 21, 199, 22}};
constexpr Cell MenuEntry(int k) { return {0, 92 + 21 * k, 100, 20}; }
constexpr Cell kMarkerLeft = {101, 407, 28, 27};
constexpr Cell kMarkerRight = {130, 407, 28, 27};
constexpr Cell Word(int i) { return {0, 197 + 21 * i, 100, 20}; }
constexpr Cell Digit(int d) { return {101 + 17 * d, 92, 16, 20}; }
constexpr Cell kGuide = {0, 449, 199, 20};
constexpr int kPartsWidth = 320, kPartsHeight = 469;
constexpr const char* kMenuEntries[5] = {"START", "NETWORK", "OPTIONS", "GALLERY", "QUIT"};
// Words of the word column, by index.
enum WordIndex { kOff, kOn, kRace, kTinkon, kMelee, kNoEvent, kNormal, kSecond, kNoLimit, kWordCount };
constexpr const char* kWords[kWordCount] = {"OFF", "ON", "RACE", "TINKON", "MELEE", "-----", "NORMAL",
                                            "SECOND", "NO LIMIT"};
// Digit strip extras after 0..9.
constexpr int kMinus = 10, kColon = 11;

// titlesideber.bmp
constexpr Cell kSideBar[5] = {{0, 0, 100, 480}, {100, 251, 92, 80}, {224, 0, 31, 252}, {193, 0, 31, 252},
                              {131, 0, 31, 252}};
constexpr const char* kHeadings[3] = {"GAME SETUP", "NETWORK", "OPTIONS"};

// gamesetparts.bmp: the event column's frame, the no-limit mark, the variant marks A B C, the empty round.
constexpr Cell kSetupParts[6] = {{0, 0, 128, 330}, {150, 0, 100, 20}, {150, 30, 24, 16},
                                 {180, 30, 24, 16}, {210, 30, 24, 16}, {240, 30, 24, 16}};
constexpr int kSetupPartsWidth = 300, kSetupPartsHeight = 340;

// The game set-up screen: list labels (rows 0..13), value column, event columns.
constexpr const char* kSetupLabels[14] = {"RULES",       "PLAYERS",      "CPU TEAMS", "HANDICAP", "FREE PICK",
                                          "SAME CHARA",  "SELECT TIMER", "ALT STATS", "RANDOM SEATS",
                                          "EVENTS",      "",             "",          "DEFAULTS", "START"};
constexpr int kSetupLabelX = 112;
constexpr int kSetupValueX = 275;
constexpr int kEventColumnX = 420, kEventColumnStep = 150, kEventColumnY = 20;

// The options screen: rows and the key table.
constexpr const char* kOptionLabels[5] = {"EFFECTS VOLUME", "MUSIC VOLUME", "STAGE PICTURE", "KEY CONFIGURATION",
                                          "DEFAULTS"};
constexpr int kOptionLabelX = 112;
constexpr int kOptionValueX = 360;
constexpr int kKeyTableTop = 128;  // header row: BACK and the four players
constexpr int kKeyRowStep = 24;
constexpr int kKeyBackX = 170;
constexpr int KeyColumnX(int player) { return 370 + 120 * player; }  // centre of player 0..3
constexpr int KeyRowY(int text) { return kKeyTableTop + 26 + kKeyRowStep * text; }  // text 0 device .. 9
constexpr const char* kKeyRowLabels[10] = {"DEVICE", "UP",       "DOWN",     "LEFT",     "RIGHT",
                                           "BUTTON 1", "BUTTON 2", "BUTTON 3", "BUTTON 4", "PAUSE"};

// op02.bmp: the seven prologue captions.
constexpr Cell Caption(int k) { return {1, 1 + 76 * k, 398, 74}; }
constexpr const char* kCaptions[7][2] = {
    {"FOUR TEAMS GATHER", "AT HALVENSTROME"},  {"FORTY FIVE CHAMPIONS", "ANSWER THE CALL"},
    {"A RACE ACROSS", "THIRTEEN COURSES"},     {"TINKON: STRIKE THE", "FLOATING TARGETS"},
    {"THE MELEE TESTS", "THE BRAVEST"},        {"ONLY ONE TEAM", "TAKES THE CROWN"},
    {"THE TOURNAMENT", "BEGINS"},
};

}  // namespace title_art
