// The epilogue's reading, picture changes and fades.
#include "scenes/EpilogueFlow.h"

#include <algorithm>

#include "platform/PadBits.h"

namespace {
// Entering one of these paragraphs turns to the next picture.
bool TurnsPicture(int paragraph)
{
    // Six turns take picture_ from 0 to 6, the last of the seven.
    return paragraph == 6 || paragraph == 14 || paragraph == 20 || paragraph == 22 || paragraph == 23 ||
           paragraph == 24;
}
}  // namespace

EpilogueFlow::Pass EpilogueFlow::Step(uint16_t b)
{
    Pass p;
    bool press = (b & pad::kButton1) && !(previous_ & pad::kButton1);
    // Button 1 needs a fresh press, while button 4 held down advances every frame. The paragraph
    // test also keeps the index inside kLinesPer.
    if ((press || (b & pad::kButton4)) && mayAdvance_ && t_ >= 240 && paragraph_ != kParagraphs) {
        ++linesShown_;
        lineFade_ = 0;
        // linesShown_ is 0 with one line already visible: in paragraph 2, with four lines, three
        // advances reveal the rest and the fourth moves firstLine_ from 2 to 6.
        if (linesShown_ == kLinesPer[static_cast<size_t>(paragraph_)]) {
            firstLine_ = static_cast<int16_t>(firstLine_ + kLinesPer[static_cast<size_t>(paragraph_)]);
            ++paragraph_;
            linesShown_ = 0;
            if (TurnsPicture(paragraph_)) {
                ++picture_;
                pictureFade_ = 0;
                mayAdvance_ = 0;
            } else if (paragraph_ == kParagraphs) {
                endCounter_ = 0;
                mayAdvance_ = 0;
            }
        }
    }
    if (endCounter_ > 240 && exitFade_ < 0) exitFade_ = 0;
    if (exitFade_ > 180) {
        p.next = 2;
        return p;
    }
    // This follows the press test, so input counts again only from the next frame.
    if (pictureFade_ > 60) {
        pictureFade_ = -1;
        mayAdvance_ = 1;
    }
    if (endCounter_ >= 240) mayAdvance_ = 1;
    if (exitFade_ >= 0) p.musicFade = exitFade_;
    if (t_ == 120) p.playMusic = true;
    previous_ = b;
    // The cap keeps the 16-bit counter from wrapping; a wrapped t_ would pass 120 again and raise
    // playMusic a second time.
    if (t_ < 10000) ++t_;
    if (t_ >= 240 && lineFade_ < 360) ++lineFade_;
    if (pictureFade_ >= 0) ++pictureFade_;
    if (endCounter_ >= 0 && endCounter_ < 1000) ++endCounter_;
    if (exitFade_ >= 0) ++exitFade_;
    return p;
}

int EpilogueFlow::MusicVolume(int musicSetting, int fade)
{
    int v = (musicSetting - 10) * 300;
    // Setting 10 falls from 0 by 60 a frame and setting 0 stays at -3000; they meet at frame 50.
    float f = static_cast<float>(v) - static_cast<float>(v + 3000) * static_cast<float>(fade) * 0.02f;
    return static_cast<int>(f);
}

int EpilogueFlow::PictureAlpha() const
{
    if (pictureFade_ < 0) return 255;
    return std::min(static_cast<int>(static_cast<float>(pictureFade_) * 4.26f), 255);
}

int EpilogueFlow::PreviousPictureAlpha() const
{
    if (pictureFade_ < 0) return -1;
    return std::max(255 - static_cast<int>(static_cast<float>(pictureFade_) * 4.26f), 0);
}

int EpilogueFlow::NewestLineAlpha() const
{
    return std::min(static_cast<int>(static_cast<float>(lineFade_) * 8.53f), 255);
}

int EpilogueFlow::OpeningWhite() const
{
    if (t_ >= 500) return 0;
    // The ramp leaves 255 at t 120, as the music starts, and reaches 0 at 248; the first line
    // appears at 240 under a white of 15.
    return t_ <= 120 ? 255 : std::max(495 - 2 * t_, 0);
}

int EpilogueFlow::EndWhite() const
{
    if (endCounter_ < 0) return 0;
    return std::min(static_cast<int>(static_cast<float>(endCounter_) * 2.8444f), 255);
}

int EpilogueFlow::CaptionAlpha() const
{
    // EndWhite is full from count 90, so the caption fades in over plain white and is opaque at
    // 240, just before the exit fade begins.
    if (endCounter_ <= 180) return -1;
    return std::min(static_cast<int>(static_cast<float>(endCounter_ - 180) * 4.26f), 255);
}

int EpilogueFlow::ExitWhite() const
{
    if (exitFade_ < 0) return 0;
    return std::min(static_cast<int>(static_cast<float>(exitFade_) * 2.8444f), 255);
}

uint64_t EpilogueFlow::Hash() const
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    // Every field enters in a fixed order; the 32-bit cast makes -1 0xFFFFFFFF, leaving the upper
    // half clear.
    for (int v : {int(previous_), int(t_), int(linesShown_), int(paragraph_), int(firstLine_), int(lineFade_),
                  int(picture_), int(pictureFade_), int(mayAdvance_), int(endCounter_), int(exitFade_)})
        mix(static_cast<uint32_t>(v));
    return h;
}
