// The title's own screens without drawing: the intro with its hidden voice input, the prologue
// and the main menu.
#include "scenes/TitleFlow.h"

#include <algorithm>

#include "platform/GameRandom.h"

// Steps the intro, the prologue and the main menu one frame per call from pad bits; the caller
// acts on the returned result and reads positions and alphas from the accessors and static
// helpers. The three classes share no state, and their timing counts calls, so Step must run once
// per frame. In the intro the pause button wins over the end of its length, and a drawn voice is
// offered only until the next Step, which clears it first.
TitleIntro::Result TitleIntro::Step(uint16_t pads)
{
    voiceToPlay_ = -1;
    Result result = counter_ >= kLength ? Result::ToPrologue : Result::Stay;
    if (pads & menu::kPause) result = Result::ToMainMenu;
    HiddenInput(pads);
    ++counter_;
    return result;
}

// Wants up, down, button 1 and button 2 in that order, at most one step per change of the pads. A
// wrong button does not reset the sequence. Empty input returns before prevBits_ is stored, so
// pressing the same button again after a release does not count as a change.
void TitleIntro::HiddenInput(uint16_t b)
{
    if (b == prevBits_ || b == 0) return;
    if (steps_[0] == 0) {
        if (b & menu::kUp) {
            steps_[0] = b;
            progress_ = 1;
        }
    } else if (steps_[1] == 0) {
        if (b & menu::kDown) {
            steps_[1] = b;
            progress_ = 2;
        }
    } else if (steps_[2] == 0) {
        if (b & menu::kButton1) {
            steps_[2] = b;
            progress_ = 3;
        }
    } else if (b & menu::kButton2) {
        int voice = GameRandom::Next() % kVoices;
        voiceToPlay_ = voice;
        lastVoice_ = static_cast<uint16_t>(voice);
        prevBits_ = 0;
        for (uint16_t& s : steps_) s = 0;
        ++voicesPlayed_;
        progress_ = 0;
    }
    prevBits_ = b;
}

// Alpha rises by 7 a frame from each part's start: part 1 shows at frame 41 with 7 and is full at
// 77. It then slides from y 215 after frame 90 to 180 at frame 125.
TitleIntro::LogoPart TitleIntro::Logo(int part, int t)
{
    auto fade = [t](int from) { return std::min((t - from) * 7, 255); };
    switch (part) {
    case 1: {
        if (t <= 40) return {false, 0.0f, 0};
        float y = 215.0f;
        if (t > 90) y = static_cast<float>(std::max(215 - (t - 90), 180));
        return {true, y, fade(40)};
    }
    case 2:
        if (t <= 110) return {false, 0.0f, 0};
        return {true, 203.0f, fade(110)};
    default:
        if (t <= 190) return {false, 0.0f, 0};
        return {true, 248.0f, fade(190)};
    }
}

void TitleIntro::UpdateStats(VoiceStats& stats, uint16_t q, uint16_t n, uint16_t loadQuarters)
{
    constexpr uint32_t kCap = 999999999u;
    stats.quarters = static_cast<uint16_t>(stats.quarters + q);
    // Four quarters make one voice: 3 held plus 2 new adds one to count and leaves 1. A single
    // carry is enough while both values are below 4.
    if (stats.quarters >= 4) {
        stats.count += 1;
        stats.quarters = static_cast<uint16_t>(stats.quarters - 4);
    }
    // Summed in 64 bits so the total cannot wrap before it is compared with the cap.
    uint64_t total = static_cast<uint64_t>(stats.count) + n;
    stats.count = total >= kCap ? kCap : static_cast<uint32_t>(total);
    if (n > stats.best ||
        (n == stats.best && static_cast<int16_t>(loadQuarters) > static_cast<int16_t>(stats.bestQuarters))) {
        stats.best = n;
        stats.bestQuarters = q;
    }
}

bool TitlePrologue::Step(uint16_t pads)
{
    int t = counter_;
    bool end = t >= kLength || (pads & menu::kPause);

    struct Panel {
        int until;       // last frame of the row
        float lowest;    // the strip rests here
        int caption;     // -1 none
        int fadeAfter;   // the caption fades out after this frame (-1: never)
    };
    // Rows must stay in rising order of until, as the first one not yet passed is used; the huge
    // last value means a row is always found.
    static constexpr Panel kPanels[] = {
        {129, 0.0f, -1, -1},         {764, -352.0f, 0, 637},     {1399, -704.0f, 1, 1272},
        {2034, -1056.0f, 2, 1907},   {2670, -1408.0f, 3, 2543},  {3305, -1760.0f, 4, 3178},
        {3940, -2112.0f, 5, 3813},   {1 << 30, -2464.0f, 6, -1},
    };
    scroll_ -= 18.0f;
    caption_ = -1;
    for (const Panel& p : kPanels) {
        if (t > p.until) continue;
        // The strip moves 18 a frame but stops at the row's rest, so a step of 352 takes 20
        // frames.
        scroll_ = std::max(scroll_, p.lowest);
        if (p.caption >= 0) {
            caption_ = static_cast<int16_t>(p.caption);
            // Fading in takes 128 frames. The 127 frames after fadeAfter bring 255 down to 1, just
            // as the next caption takes over.
            int delta = (p.fadeAfter >= 0 && t > p.fadeAfter) ? -2 : 2;
            captionAlpha_ = static_cast<int16_t>(std::clamp(captionAlpha_ + delta, 0, 255));
        }
        break;
    }
    ++counter_;
    return end;
}

int TitlePrologue::PictureAlpha(int t) { return std::min(static_cast<int>(static_cast<float>(t) * 2.5f), 255); }

// Starts at 2 on frame 4327 and is full from 4454.
int TitlePrologue::WhiteAlpha(int t) { return t > 4326 ? std::min(2 * t - 8652, 255) : 0; }

// prevBits_ is kept as well, so a button still held is not read as a new press.
void TitleMainMenu::Reopen()
{
    frameCounter_ = 0;
    decided_ = 0;
    sinceChoice_ = 0;
}

TitleMainMenu::Result TitleMainMenu::Step(uint16_t bits)
{
    sounds_.Clear();
    uint16_t edge = static_cast<uint16_t>(bits & ~prevBits_);
    // Input counts only from frame 30 on and until a choice is made.
    if (frameCounter_ >= 30 && decided_ == 0) {
        if (edge & (menu::kUp | menu::kDown)) {
            row_ = menu::Wrap(row_, (edge & menu::kUp) ? -1 : 1, 0, kRows - 1);
            highlightTarget_ = RowY(row_);
            sounds_.Play(menu::kSeMove);
        }
        if (edge & menu::kButton1) {
            if (row_ == kQuit) return Result::Quit;
            chosenRow_ = static_cast<int16_t>(row_);
            decided_ = 1;
            sounds_.Play(menu::kSeDecide);
        }
    }
    highlightY_ = menu::EaseToward(highlightY_, highlightTarget_, 2, 4);
    // decided_ goes from 1 to its limit in 20 calls, the choosing one included, so Chosen comes on
    // the 21st.
    if (decided_ >= 255) {
        frameCounter_ = 0;
        decided_ = 0;
        return Result::Chosen;
    }
    prevBits_ = bits;
    if (frameCounter_ < 256) ++frameCounter_;
    // From here the pulse falls by 1 to 128 in 382 frames, then climbs by 2 to 510 in 191.
    if (frameCounter_ >= 256) {
        if (pulseUp_) {
            pulse_ = static_cast<int16_t>(std::min(pulse_ + 2, 510));
            if (pulse_ >= 510) pulseUp_ = false;
        } else {
            pulse_ = static_cast<int16_t>(std::max(pulse_ - 1, 128));
            if (pulse_ <= 128) pulseUp_ = true;
        }
    }
    if (decided_ != 0) {
        decided_ = static_cast<int16_t>(std::min(decided_ + 13, 255));
        ++sinceChoice_;
    }
    return Result::Stay;
}

// The panels slide in together from -213 and each stops at its own place: panel 0 at x 0 from
// frame 6, panel 2 at 426 from frame 16.
int TitleMainMenu::CurtainPanelX(int f, int k) { return std::min(42 * f, 213 * (k + 1)) - 213; }

int TitleMainMenu::CurtainSideBarX(int f) { return f > 10 ? std::min(10 * (f - 10), 100) - 100 : -100; }
