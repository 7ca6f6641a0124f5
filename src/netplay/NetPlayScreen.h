// The pictures and drawing steps the network menu and the lobby share: the scrolling background
// with its panes, the side bar, the highlight bar, digits, message lines, player cards with
// their icons and names.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/TexData.h"

class TT_Data;
class TextTexture;

class NetPlayScreen {
public:
    enum Picture { kBackground, kTitleParts, kEntryCard, kPane, kSideBar, kMenuBase, kParts, kFaces,
                   kMenu, kChara, kSetupParts, kLobbyBar, kPictureCount };

    NetPlayScreen();
    ~NetPlayScreen();

    // Loads the shared pictures and the scene's own list and decoration.
    void Load(const char16_t* menuPicture, const char16_t* charaPicture, bool lobby);

    // A name text (the 28-pixel gothic); replaces what slot k held. Empty text frees it.
    void SetName(int k, const std::u16string& text);

    void Background(int scroll);
    void SideBar(int t);
    // The list and its decoration sliding in from the right during the first frames.
    void SlideIn(int t);
    void HighlightBar(int y);
    void Markers(int leftX, int rightX, int y, int flash);
    void Digit(int d, float x, float y, uint32_t colour = 0xFFFFFFFF);
    // A number's digits from x; the width drawn.
    float Number(const std::u16string& digits, float x, float y, uint32_t colour = 0xFFFFFFFF);
    // A digit of the title's strip (its minus and colon too).
    void TitleDigit(int d, float x, float y, uint32_t colour = 0xFFFFFFFF);
    void Word(int word, float x, float y, uint32_t colour = 0xFFFFFFFF);
    void MessagePanel(int line, int pop, float x, float y);
    // A player card: frame, icon (a character's face), the name of slot `name` at half size.
    void Card(float x, float y, int icon, int name, uint32_t colour = 0xFFFFFFFF);
    void Ready(float x, float y);
    void Question(bool yes, int pop);
    // An event column of the rules as the set-up screen shows it.
    void EventColumn(int k, const struct RuleBlock& rules);
    void White(int alpha);

    TexData& picture(Picture p) { return pictures_[p]; }

private:
    void NameText(int k, float x, float y);

    std::unique_ptr<TexData[]> pictures_;
    std::unique_ptr<TextTexture> font_;
    std::array<TT_Data*, 5> names_{};
};
