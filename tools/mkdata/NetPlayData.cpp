// The network menu's and the lobby's pictures: player cards, message strip and digits, the row
// lists, the decorations and the start question.
#include <string>

#include "ArtKit.h"
#include "Canvas.h"
#include "Generators.h"
#include "PackSet.h"
#include "netplay/NetPlayArt.h"

namespace {

using namespace art_kit;
using netplay_art::Cell;

// Pure black is the see-through colour here, so anything meant to show must differ from it, if
// only slightly.
constexpr uint32_t kKey = 0xFF000000;  // loaded as transparent

// Draws text with a shadow one pixel down and to the right. The shadow goes first so that the text
// covers it, and it is 0xFF080808 because true black would turn transparent.
void Label(Canvas& c, int x, int y, std::string_view text, uint32_t colour, int scale)
{
    c.Text(x + 1, y + 1, text, 0xFF080808, scale);
    c.Text(x, y, text, colour, scale);
}

// Unlike Label, this places the text by its cell and adds no shadow.
void InCell(Canvas& c, const Cell& cell, std::string_view text, uint32_t colour, int scale)
{
    TextIn(c, cell.x, cell.y, cell.w, cell.h, text, colour, scale);
}

void AddEntryCard(PackSet& set)
{
    Canvas c(netplay_art::kCardWidth, netplay_art::kCardHeight, 24, kKey);
    const Cell& card = netplay_art::kCard;
    Panel(c, card.x, card.y, card.w, card.h, 0xFF182440);
    // The rule starts 62 pixels in and is 70 shorter than the card, so it stops 8 pixels before
    // the right edge.
    c.FillRect(card.x + 62, card.y + 42, card.w - 70, 1, Mix(kGold, 0xFF182440, 0.5f));
    const Cell& frame = netplay_art::kIconFrame;
    Panel(c, frame.x, frame.y, frame.w, frame.h, 0xFF0C1020);
    const Cell& ready = netplay_art::kReadyMark;
    Plate(c, ready.x, ready.y, ready.w, ready.h, "READY", 0xFF2C7840, kCream, 2);
    Add(set, "image.npf", "EntryCard.bmp", c);
}

void AddMessageParts(PackSet& set)
{
    Canvas c(netplay_art::kPartsWidth, netplay_art::kPartsHeight, 24, kKey);
    const Cell& panel = netplay_art::kMessagePanel;
    Panel(c, panel.x, panel.y, panel.w, panel.h, 0xFF101828);
    for (int k = 0; k < netplay_art::kMessageLines; ++k) {
        // A copy of the first line's cell is moved down by k steps; the shared constant stays
        // untouched.
        Cell line = netplay_art::kMessageLine;
        line.y += netplay_art::kMessageLineStep * k;
        Label(c, line.x + 4, line.y + 6, netplay_art::kMessageTexts[k], k == 0 || k == 2 ? kCream : 0xFFFF9070, 2);
    }
    // Eleven cells: 0 to 9 hold their digit and cell 10 the point.
    for (int d = 0; d <= 10; ++d) {
        Cell digit = netplay_art::kDigits;
        digit.x += netplay_art::kDigitStep * d;
        InCell(c, digit, d < 10 ? std::string(1, char('0' + d)) : std::string("."), kCream, 3);
    }
    Add(set, "image.npf", "NetModeParts.bmp", c);
}

// A list of row labels at the rows' text lines (with a panel behind the rows in use).
Canvas RowList(const char* const* labels, const int16_t* rowY, int rows, int labelX)
{
    Canvas c(852, 480, 24, kKey);
    Panel(c, 100, 2, 314, 440, 0xFF121A30);
    for (int r = 0; r < rows; ++r) {
        // An empty label leaves its row blank while later rows keep their places. labels and rowY
        // must both have at least `rows` entries.
        if (!labels[r][0]) continue;
        // The text starts 11 pixels below the row's y, and row 0 is set apart in gold.
        Label(c, labelX, rowY[r] + 11, labels[r], r == 0 ? kGold : kCream, 2);
    }
    return c;
}

// Being in the unnamed namespace, this is a different function from the AddMenuPictures in
// MenuPictures.cpp.
void AddMenuPictures(PackSet& set)
{
    // One y per label in kMenuLabels. The uneven steps, such as 73 to 115, leave gaps between
    // groups of rows.
    static constexpr int16_t menuY[8] = {29, 51, 73, 115, 325, 347, 369, 411};
    Canvas menu = RowList(netplay_art::kMenuLabels, menuY, 8, netplay_art::kMenuLabelX);
    Add(set, "image.npf", "netsetmenuber.bmp", menu);

    Canvas chara(852, 480, 24, kKey);
    Panel(chara, 580, 22, 260, 132, 0xFF121A30);
    Label(chara, 594, 32, "UP DOWN: CHOOSE", kCream, 2);
    Label(chara, 594, 52, "ENTER: DECIDE", kCream, 2);
    Label(chara, 594, 72, "ESC: BACK", kCream, 2);
    Label(chara, 594, 92, "RIGHT CTRL ON AN", kCream, 2);
    Label(chara, 594, 108, "ADDRESS: SPECTATE", kCream, 2);
    Label(chara, 594, 132, "PORT 1 TO 65535", kGold, 2);
    Add(set, "image.npf", "netsetchar.bmp", chara);

    // Fourteen rows to match the count passed below; a new lobby label needs a y here and a higher
    // count.
    static constexpr int16_t lobbyY[14] = {8, 36, 58, 86, 108, 130, 152, 174, 202, 224, 246, 274, 296, 412};
    Canvas lobby = RowList(netplay_art::kLobbyLabels, lobbyY, 14, netplay_art::kLobbyLabelX);
    Add(set, "image.npf", "netlobbymenu.bmp", lobby);

    Canvas lchara(852, 480, 24, kKey);
    Panel(lchara, 420, 440, 420, 30, 0xFF121A30);
    Label(lchara, 432, 450, "ENTER: READY   ESC: LEAVE", kCream, 2);
    Add(set, "image.npf", "netlobbychar.bmp", lchara);

    Canvas bar(netplay_art::kQuestionWidth, netplay_art::kQuestionHeight, 24, kKey);
    const Cell& q = netplay_art::kQuestion;
    Panel(bar, q.x, q.y, q.w, q.h, 0xFF20142C);
    // The question is placed in a strip 40 pixels high, 16 below the panel's top. It and both
    // plates come after the panel, which would otherwise cover them.
    TextIn(bar, q.x, q.y + 16, q.w, 40, "START THE TOURNAMENT?", kGold, 3);
    Plate(bar, netplay_art::kYes.x, netplay_art::kYes.y, netplay_art::kYes.w, netplay_art::kYes.h, "YES", 0xFF2C7840, kCream, 3);
    Plate(bar, netplay_art::kNo.x, netplay_art::kNo.y, netplay_art::kNo.w, netplay_art::kNo.h, "NO", 0xFF782C2C, kCream, 3);
    Add(set, "image.npf", "netlobbyber.bmp", bar);
}

}  // namespace

// Adds all of its pictures to image.npf; the helpers depend on the set alone, not on each other.
void AddNetPlayData(PackSet& set)
{
    AddEntryCard(set);
    AddMessageParts(set);
    AddMenuPictures(set);
}
