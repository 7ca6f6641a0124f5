// The epilogue without drawing: the lines revealed by presses, the paragraphs and the picture
// changes between them, the end caption and the fades back to the title.
#pragma once
#include <array>
#include <cstdint>

class EpilogueFlow {
public:
    static constexpr int kParagraphs = 30, kLines = 75, kPictures = 7;
    static constexpr std::array<int8_t, kParagraphs> kLinesPer = {1, 1, 4, 2, 4, 3, 1, 2, 2, 3, 4, 2, 4, 2, 1,
                                                                  4, 4, 4, 3, 3, 4, 3, 3, 3, 3, 1, 1, 1, 1, 1};

    struct Pass {
        int next = 0;            // 2 once the exit fade has run, else 0
        bool playMusic = false;  // the music starts this frame
        int musicFade = -1;      // the exit fade's frame the music's volume follows, -1 none
    };
    // One frame with the OR of the four pads (Esc is the scene's).
    Pass Step(uint16_t pads);

    // The music's attenuation after `fade` frames of the exit fade.
    static int MusicVolume(int musicSetting, int fade);

    // Drawing: the line alphas and the screen fades.
    int PictureAlpha() const;        // the current picture
    int PreviousPictureAlpha() const;  // the picture faded out, < 0 none
    // Lines of the current paragraph shown (the newest last), at most four.
    int LinesShown() const { return paragraph_ >= kParagraphs || t_ < 240 ? 0 : linesShown_ + 1; }
    int NewestLineAlpha() const;
    int OpeningWhite() const;
    int EndWhite() const;
    int CaptionAlpha() const;  // < 0 not drawn
    int ExitWhite() const;

    int t() const { return t_; }
    int paragraph() const { return paragraph_; }
    int firstLine() const { return firstLine_; }
    int linesShownBefore() const { return linesShown_; }
    int picture() const { return picture_; }
    int pictureFade() const { return pictureFade_; }
    bool mayAdvance() const { return mayAdvance_ != 0; }
    int endCounter() const { return endCounter_; }
    int exitFade() const { return exitFade_; }
    uint64_t Hash() const;

private:
    uint16_t previous_ = 0;
    int16_t t_ = 0;
    int16_t linesShown_ = 0;
    int16_t paragraph_ = 0;
    int16_t firstLine_ = 0;
    int16_t lineFade_ = 0;
    int16_t picture_ = 0;
    int16_t pictureFade_ = -1;
    uint8_t mayAdvance_ = 1;
    int16_t endCounter_ = -1;
    int16_t exitFade_ = -1;
};
