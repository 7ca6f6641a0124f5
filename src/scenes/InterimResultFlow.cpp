// The interim results' timeline: confirms, count, leader, automatic close, fade.
#include "scenes/InterimResultFlow.h"

#include <algorithm>

#include "platform/PadBits.h"

// Keeps the screen's whole state in a few counters that move once per pass. Begin runs once on a
// fresh object; after that each pass calls Input first and Pass second. Passes open the screen,
// wait, raise countValue_ until no total is above it, and then name the leader. Closing begins
// with closeFade_ leaving 0, by a button or by the automatic timer, and NextPart reports the scene
// once it reaches 255.
void InterimResultFlow::Begin(int humanPlayers)
{
    for (int s = 0; s < 4; ++s)
        if (s >= humanPlayers) seatConfirmed_[static_cast<size_t>(s)] = 1;
}

bool InterimResultFlow::AllConfirmed() const
{
    return std::all_of(seatConfirmed_.begin(), seatConfirmed_.end(), [](uint8_t c) { return c != 0; });
}

void InterimResultFlow::Input(const std::array<uint16_t, 4>& pads, std::array<uint16_t, 4>& words)
{
    if (!AllConfirmed()) {
        for (size_t s = 0; s < 4; ++s) {
            uint16_t w = pads[s];
            words[s] = static_cast<uint16_t>(words[s] | w);
            // Presses count from the third pass on, when openTimer_ stands at 50; earlier ones
            // still go into words.
            if ((w & pad::kButton1) && openTimer_ >= 30) seatConfirmed_[s] = 1;
        }
        if (AllConfirmed()) {
            if (leadingTeam_ == -1) {
                // The last confirm during the count jumps it to its end.
                countValue_ = 10000;
                // Holds back the closing press below, so that the press that ended the count does
                // not also leave the screen.
                decideLock_ = 20;
            } else {
                closeFade_ = static_cast<int16_t>(closeFade_ + 1);
            }
        }
        return;
    }
    // With every seat confirmed, any seat's button closes. While locked or closing, words stays as
    // it was passed in.
    if (decideLock_ == 0 && closeFade_ == 0) {
        uint16_t all = static_cast<uint16_t>(pads[0] | pads[1] | pads[2] | pads[3]);
        words[0] = static_cast<uint16_t>(words[0] | all);
        if (all & pad::kButton1) closeFade_ = static_cast<int16_t>(closeFade_ + 1);
    }
}

int InterimResultFlow::NextPart(uint16_t currentEvent) const
{
    if (closeFade_ < 255) return 0;
    return currentEvent == 0 ? 2 : 12;
}

void InterimResultFlow::BeginCloseOnceOpen()
{
    if (closeFade_ == 0 && openTimer_ >= 30) closeFade_ = 1;
}

void InterimResultFlow::HastenClose()
{
    if (closeFade_ >= 1 && closeFade_ <= 511) closeFade_ = static_cast<int16_t>(closeFade_ + 25);
}

int InterimResultFlow::Top(const std::array<int16_t, 4>& totals)
{
    return *std::max_element(totals.begin(), totals.end());
}

int InterimResultFlow::Pass(const std::array<int16_t, 4>& totals, uint16_t currentEvent)
{
    // Taken before the fade moves. A close begun by Input stands at 251 after ten passes and 276
    // after eleven, so the twelfth reports the scene.
    int next = NextPart(currentEvent);
    int top = Top(totals);
    if (decideLock_ != 0) --decideLock_;
    // 0 means not started; finding the leader sets it to 1.
    if (autoTimer_ != 0) ++autoTimer_;
    if (autoTimer_ >= kAutoClose && closeFade_ == 0) closeFade_ = 1;
    if (openTimer_ < 600) openTimer_ = static_cast<int16_t>(openTimer_ + 25);
    if (openTimer_ > 300) {
        if (countDelay_ < 30) {
            ++countDelay_;
        } else if (leadingTeam_ == -1) {
            bool anyAbove = false;
            // Compared as signed 64-bit values: a negative total turned unsigned would stay above
            // the count.
            for (int16_t t : totals)
                if (static_cast<int64_t>(t) > static_cast<int64_t>(countValue_)) anyAbove = true;
            if (!anyAbove) {
                // On a tie the highest team number wins: 50, 80, 80, 10 gives team 2.
                for (int t = 0; t < 4; ++t)
                    if (totals[static_cast<size_t>(t)] == top) leadingTeam_ = t;
                decideLock_ = 30;
                autoTimer_ = 1;
            }
            countValue_ += 20;
        }
    }
    if (closeFade_ != 0 && closeFade_ < 512) closeFade_ = static_cast<int16_t>(closeFade_ + 25);
    // Stepping down from 0 gives -1, which becomes 479, so the value stays in 0..479.
    scrollY_ = static_cast<int16_t>(scrollY_ - 1);
    if (scrollY_ < 0) scrollY_ = static_cast<int16_t>(scrollY_ + 480);
    return next;
}

int InterimResultFlow::Shown(int16_t total) const
{
    int64_t v = std::min<int64_t>(total, countValue_);
    return static_cast<int>(std::clamp<int64_t>(v, 0, 9999));
}

int InterimResultFlow::BarHeight(int shown, int top)
{
    // Every total at 0 or below: nothing to measure the bars against, so they stay empty.
    if (top <= 0 || shown <= 0) return 0;
    // Shown 50 of a top 200 gives 56.5, cut to 56. The limit below matters when float rounding
    // would exceed the tallest bar.
    float h = static_cast<float>(shown) / static_cast<float>(top) * static_cast<float>(kBarMax);
    return std::min(static_cast<int>(h), kBarMax);
}

uint64_t InterimResultFlow::Hash() const
{
    uint64_t h = 1469598103934665603ull;
    // Order matters, since each value is mixed into the product so far. Signed fields are first
    // cast to unsigned of their own width, so -1 enters without a 64-bit sign extension.
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(countDelay_);
    mix(countValue_);
    mix(static_cast<uint32_t>(leadingTeam_));
    mix(static_cast<uint16_t>(openTimer_));
    mix(static_cast<uint16_t>(closeFade_));
    mix(decideLock_);
    mix(autoTimer_);
    mix(static_cast<uint16_t>(scrollY_));
    for (uint8_t c : seatConfirmed_) mix(c);
    return h;
}
