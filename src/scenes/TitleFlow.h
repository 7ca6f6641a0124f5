// The title's own screens without drawing: the intro with its hidden voice input, the prologue
// and the main menu.
#pragma once
#include <cstdint>

#include "scenes/MenuInput.h"

// The four title-voice statistics kept in Option.dat.
struct VoiceStats {
    uint32_t count = 0;
    uint16_t quarters = 0;
    uint32_t best = 0;
    uint16_t bestQuarters = 0;
};

class TitleIntro {
public:
    enum class Result { Stay, ToPrologue, ToMainMenu };
    static constexpr int kLength = 420;
    static constexpr int kVoices = 48;

    // One frame with the OR of the four players' pads; draws a voice with GameRandom when the
    // hidden sequence completes (voiceToPlay() is then 0..47).
    Result Step(uint16_t pads);

    int16_t counter() const { return counter_; }
    uint16_t progress() const { return progress_; }
    uint16_t voicesPlayed() const { return voicesPlayed_; }
    int voiceToPlay() const { return voiceToPlay_; }

    // Logo part p (0..2) at intro frame t: whether it shows, its y and alpha.
    struct LogoPart {
        bool shown;
        float y;
        int alpha;
    };
    static LogoPart Logo(int part, int t);

    // Adds this visit's progress q and voices n into the statistics (the pause-button skip);
    // loadQuarters is the quarters value Option.dat held when the title loaded.
    static void UpdateStats(VoiceStats& stats, uint16_t q, uint16_t n, uint16_t loadQuarters);

private:
    void HiddenInput(uint16_t b);

    int16_t counter_ = 0;
    uint16_t prevBits_ = 0;
    uint16_t steps_[4] = {};
    uint16_t progress_ = 0;
    uint16_t voicesPlayed_ = 0;
    uint16_t lastVoice_ = 0;
    int voiceToPlay_ = -1;
};

class TitlePrologue {
public:
    static constexpr int kLength = 4536;
    static constexpr float kStripTop = 2540.0f;

    // One frame; true when the prologue ends (its length reached or the pause button).
    bool Step(uint16_t pads);

    int16_t counter() const { return counter_; }
    float scroll() const { return scroll_; }
    int16_t caption() const { return caption_; }
    int16_t captionAlpha() const { return captionAlpha_; }
    // Alpha of the pictures at the (incremented) counter t.
    static int PictureAlpha(int t);
    // Alpha of the closing white, 0 before it starts.
    static int WhiteAlpha(int t);

private:
    int16_t counter_ = 0;
    float scroll_ = 0.0f;
    int16_t caption_ = -1;
    int16_t captionAlpha_ = 0;
};

class TitleMainMenu {
public:
    enum class Result { Stay, Quit, Chosen };
    static constexpr int kRows = 4;
    static constexpr int kGameSetup = 0, kNetwork = 1, kOptions = 2, kQuit = 3;

    static int16_t RowY(int row)
    {
        static constexpr int16_t y[kRows] = {289, 317, 345, 401};
        return y[row];
    }

    // Back to the menu's first frame (the fade in from white), keeping the cursor.
    void Reopen();
    // One frame with the OR of the pads and the title's keys. Chosen: chosenRow() has finished its
    // curtain, the frame must not be drawn.
    Result Step(uint16_t bits);

    int row() const { return row_; }
    int16_t highlightY() const { return highlightY_; }
    int16_t frameCounter() const { return frameCounter_; }
    int16_t pulse() const { return pulse_; }
    int16_t decided() const { return decided_; }
    int16_t chosenRow() const { return chosenRow_; }
    int16_t sinceChoice() const { return sinceChoice_; }
    uint16_t prevBits() const { return prevBits_; }
    void setPrevBits(uint16_t bits) { prevBits_ = bits; }
    const menu::SoundRequests& sounds() const { return sounds_; }

    // Curtain at f frames after the choice: x of panel k (0..3) and of the side bar (<= -100: hidden).
    static int CurtainPanelX(int f, int k);
    static int CurtainSideBarX(int f);

private:
    int row_ = 0;
    int16_t highlightY_ = 289;
    int16_t highlightTarget_ = 289;
    int16_t frameCounter_ = 0;
    int16_t pulse_ = 510;
    bool pulseUp_ = false;
    int16_t decided_ = 0;
    int16_t chosenRow_ = 0;
    int16_t sinceChoice_ = 0;
    uint16_t prevBits_ = 0x90;
    menu::SoundRequests sounds_;
};
