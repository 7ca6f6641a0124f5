// The title scene: intro, hidden voice input, prologue, main menu with its curtain, and the game
// set-up and options screens that open from it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "frame/PartControlClass.h"
#include "platform/KeyConfigRecord.h"
#include "platform/RuleBlock.h"
#include "scenes/GameSetupMenu.h"
#include "scenes/OptionsMenu.h"
#include "scenes/TitleFlow.h"

class StreamSData;
class TexData;
class TT_Data;
class TextTexture;

class PartTitleClass : public PartControlClass {
public:
    enum SubState { kLoad = 0, kIntro = 1, kPrologue = 2, kMainMenu = 3, kGameSetup = 4, kKeyConfig = 5,
                    kNetworkMenu = -1 };
    static constexpr int kInterfaceCount = 15, kBackgroundCount = 4, kPrologueCount = 3;
    static constexpr int kTextsPerPlayer = 10;
    // How often the music's looping play is asked for before the title goes on without music.
    static constexpr int kMusicTries = 30;

    PartTitleClass();
    ~PartTitleClass() override;
    int Run() override;

    // The title's own keys: arrows, Enter, Esc, right Shift and right Ctrl as buttons 1-4.
    static KeyConfigRecord OwnKeys();

protected:
    // Ends the program (the window's quit request).
    virtual void Quit();

private:
    int Load();
    int Intro();
    int Prologue();
    int MainMenu();
    int GameSetup();
    int KeyConfig();

    // Frame start shared by every state: false when no frame is due.
    bool BeginFrame();
    uint16_t PlayerPads() const;
    uint16_t MenuBits() const;
    // Esc newly pressed in the intro, the prologue or the main menu: the program ends.
    bool EscQuits();
    // Keeps the Esc memory current in the states where Esc does not quit (it backs out of them),
    // so that an Esc still held on the way back is not taken for a new one.
    void NoteEsc();
    void StartMusic();
    void PlaySounds(const menu::SoundRequests& sounds);
    void ApplyVolumes(uint16_t music, uint16_t effects);
    void BackToMainMenu();
    void LeaveOptions();

    void LoadPictures();
    void MakeKeyTexts(int player);
    // One key-name text; failCode >= 0 reports a failure with that number.
    bool MakeKeyText(int player, int text, int failCode);
    void FreeKeyTexts(int player);

    // Drawing.
    void BeginDraw(uint32_t clearColour);
    void EndDraw();
    void DrawCell(TexData& tex, int cell, float x, float y, uint32_t colour = 0xFFFFFFFF, uint32_t mode = 0,
                  float scale = 1.0f);
    void DrawCellPart(TexData& tex, int cell, float sx, float sy, float sw, float sh, float x, float y,
                      uint32_t colour = 0xFFFFFFFF);
    void DrawWhite(int alpha);
    void DrawIntroFrame(int t);
    void DrawPrologueFrame();
    void DrawMainMenuFrame();
    // The two row markers (pointing right and left), fading and growing with the decide flash.
    void DrawMarkers(int leftX, int rightX, int y, int flash, bool additiveFlash);
    void DrawCurtain(int row, int f);
    void DrawPanelBackground(int r, int scroll);
    void DrawSideBar(int r, int t);
    void DrawSlideIn(TexData& tex, float x, int speed, int t);
    void DrawDigit(int d, float x, float y, uint32_t colour = 0xFFFFFFFF);
    void DrawWord(int word, float x, float y, uint32_t colour = 0xFFFFFFFF);
    void DrawKeyText(int player, int text, float x, float y);
    void DrawGameSetupFrame();
    void DrawEventColumn(int k, const RuleBlock& rules);
    void DrawOptionsFrame();

    std::unique_ptr<TexData[]> interface_;
    std::unique_ptr<TexData[]> backgrounds_;
    std::unique_ptr<TexData[]> prologue_;
    StreamSData* music_ = nullptr;
    TT_Data* keyTexts_[4][kTextsPerPlayer] = {};
    std::unique_ptr<TextTexture> font_;  // the key names' 36-pixel gothic
    KeyConfigRecord ownKeys_;

    uint8_t escHeld_ = 100;
    bool musicStarted_ = false;
    VoiceStats loadStats_{};
    uint16_t loadQuarters_ = 0;

    TitleIntro intro_;
    TitlePrologue prologue2_;
    TitleMainMenu menu_;
    GameSetupMenu setup_;
    OptionsMenu options_;
};
