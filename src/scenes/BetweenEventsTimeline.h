// The between-events screen without drawing: the frame count with its skip, the koto cue and the
// closing fade, and where the cover, the edge lines and the labels are at each frame.
#pragma once
#include <cstdint>

class BetweenEventsTimeline {
public:
    static constexpr int kLength = 360;   // the frame at which the fade starts
    static constexpr int kSkipAfter = 65; // button 1 skips while the frame is above this
    static constexpr int kKotoFrame = 65;

    // The input of a pass: the OR of the four seats' words; a button 1 edge skips to the end.
    void Input(uint16_t pads);
    // The networked rule for the input of a step: b is 16 when any seat holds button 1; its edge
    // moves the frame on by 300 once the frame is past kSkipAfter.
    void NetInput(uint16_t b);
    // The closing fade starts now unless it runs already.
    void BeginFade()
    {
        if (fadeOut_ == 0) fadeOut_ = 1;
    }
    static constexpr int kNetSkip = 300;

    // The rest of an update pass; true when the koto sound is due. next becomes 5 once the fade
    // has reached white. The same as its three steps in turn:
    bool Step(int* next);
    // The fade starts once the frame has reached the end.
    void StartFadeIfDue();
    // next = 5 once the fade is white; the fade grows.
    void NextPart(int* next);
    // The frame moves on; true when the koto sound is due.
    bool EndPass();

    int frame() const { return frame_; }
    int fadeOut() const { return fadeOut_; }

    // Where things are at frame f (counted from 1).
    static float PictureY(int f);            // the event picture, shown from frame 61
    static int Opening(int f);               // half the gap between the cover's halves
    static float HeadingX(int f);            // the heading label, from frame 61
    static float LabelShift(int f);          // p: the ordinal and name labels' shift
    static int FadeInAlpha(int f) { return 255 - 4 * f; }

private:
    uint16_t prevInput_ = 0;
    uint16_t frame_ = 0;
    uint16_t fadeOut_ = 0;
};
