// The between-events screen's timeline.
#include "scenes/BetweenEventsTimeline.h"

#include <algorithm>

#include "scenes/MenuInput.h"

// Counts the passes of a screen and derives its skip, sound cue, fade and positions from that
// count. Input runs before Step, which starts the fade, advances it and then moves the frame on.
void BetweenEventsTimeline::Input(uint16_t pads)
{
    const bool edge = (pads & menu::kButton1) && !(prevInput_ & menu::kButton1);
    if (edge && frame_ > kSkipAfter && frame_ < kLength) frame_ = kLength;
    prevInput_ = pads;
}

void BetweenEventsTimeline::NetInput(uint16_t b)
{
    if ((b & menu::kButton1) && !(prevInput_ & menu::kButton1) && frame_ > kSkipAfter)
        frame_ = static_cast<uint16_t>(frame_ + kNetSkip);
    prevInput_ = b;
}

bool BetweenEventsTimeline::Step(int* next)
{
    StartFadeIfDue();
    NextPart(next);
    return EndPass();
}

void BetweenEventsTimeline::StartFadeIfDue()
{
    if (frame_ >= kLength && fadeOut_ == 0) fadeOut_ = 1;
}

void BetweenEventsTimeline::NextPart(int* next)
{
    if (fadeOut_ >= 255) *next = 5;
    // The fade runs 1, 26, 51 and so on; 276 is the first value that sets next, and growth stops
    // at 526.
    if (fadeOut_ != 0 && fadeOut_ < 512) fadeOut_ = static_cast<uint16_t>(fadeOut_ + 25);
}

bool BetweenEventsTimeline::EndPass()
{
    const bool koto = frame_ == kKotoFrame;
    ++frame_;
    return koto;
}

float BetweenEventsTimeline::PictureY(int f) { return 60.0f + std::min(static_cast<float>(f - 60) * 0.5f, 112.0f); }

int BetweenEventsTimeline::Opening(int f) { return f <= 60 ? 0 : std::min(2 * (f - 60), 60); }

float BetweenEventsTimeline::HeadingX(int f)
{
    // Both branches give 150 at frame 90, so the fast slide passes into the slow drift without a
    // jump.
    return f <= 90 ? 852.0f - 23.4f * static_cast<float>(f - 60) : 150.0f - 0.5f * static_cast<float>(f - 90);
}

float BetweenEventsTimeline::LabelShift(int f)
{
    return f <= 90 ? 23.4f * static_cast<float>(f - 60) - 477.0f : 225.0f + 0.5f * static_cast<float>(f - 90);
}
