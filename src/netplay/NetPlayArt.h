// Where things sit in the network menu's and the lobby's pictures: cells and screen places shared
// by the scenes and the data builder that draws the placeholder pictures.
#pragma once

namespace netplay_art {

struct Cell {
    int x, y, w, h;
};

// EntryCard.bmp: the player card, the icon's frame, the ready mark.
constexpr Cell kCard = {0, 0, 200, 64};
constexpr Cell kIconFrame = {0, 64, 52, 52};
constexpr Cell kReadyMark = {56, 64, 72, 24};
constexpr int kCardWidth = 200, kCardHeight = 116;

// NetModeParts.bmp: the message panel, the strip of message lines (line k at y + kLineStep * k)
// and the digit strip (0..9, then the dot).
constexpr Cell kMessagePanel = {0, 0, 560, 72};
constexpr Cell kMessageLine = {0, 72, 540, 24};
constexpr int kMessageLineStep = 24;
constexpr int kMessageLines = 12;
constexpr Cell kDigits = {0, 72 + 24 * 12, 16, 20};  // digit d at x + 16 * d; 10 is the dot
constexpr int kDigitStep = 16;
constexpr int kPartsWidth = 560, kPartsHeight = 72 + 24 * 12 + 20;
constexpr const char* kMessageTexts[kMessageLines] = {
    "BUTTON 1: CONNECT TO",
    "THE PASTED TEXT IS NOT AN ADDRESS",
    "LOGGING IN ...",
    "NOT A HOST ADDRESS: FOUR GROUPS 0 TO 255",
    "THE PORT MUST BE 1 TO 65535",
    "CANNOT OPEN THE PORT: IT IS IN USE",
    "CANNOT OPEN THE PORT: NOT ALLOWED",
    "CANNOT OPEN A NETWORK SOCKET",
    "NO ANSWER FROM THE HOST",
    "THE HOST CLOSED THE LOBBY",
    "THE HOST TAKES NO MORE PLAYERS",
    "PRESS BUTTON 2 TO GO BACK",
};

// The network menu: its rows' labels (netsetmenuber.bmp) and value column.
constexpr const char* kMenuLabels[8] = {"HOST A GAME", "PASTED ADDRESS", "TYPED ADDRESS", "PLAYER CARD",
                                        "PORT",        "INPUT DELAY",    "SPECTATORS",    "DEFAULTS"};
constexpr int kMenuLabelX = 112;
constexpr int kMenuValueX = 330;
constexpr int kCardX = 130, kCardY = 140;
constexpr int kMessageX = 146, kMessageY = 200;

// The lobby: its rows' labels (netlobbymenu.bmp), the player slots and the start question.
constexpr const char* kLobbyLabels[14] = {"NETWORK RULES", "", "HANDICAP", "FREE PICK", "SAME CHARA",
                                          "SELECT TIMER", "ALT STATS", "RANDOM SEATS", "EVENTS", "", "",
                                          "DEFAULTS", "", "READY"};
constexpr int kLobbyLabelX = 112;
constexpr int kLobbyValueX = 275;
constexpr int kSlotX = 110, kSlotStep = 184, kSlotY = 318;
// netlobbyber.bmp: the question panel with YES and NO.
constexpr Cell kQuestion = {0, 0, 360, 120};
constexpr Cell kYes = {0, 120, 100, 32};
constexpr Cell kNo = {110, 120, 100, 32};
constexpr int kQuestionWidth = 360, kQuestionHeight = 152;

// csmask2.bmp: the face of a character, used as a player's icon.
constexpr Cell Face(int chara) { return {(chara % 5) * 44, (chara / 5 + 1) * 44, 44, 44}; }

}  // namespace netplay_art
