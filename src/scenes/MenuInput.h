// Small pieces every title menu shares: pad-bit edges, the easing highlight bar, the sound requests.
#pragma once
#include <cstdint>
#include <vector>

namespace menu {

// Bits of the input word the menus read.
constexpr uint16_t kUp = 1, kDown = 2, kLeft = 4, kRight = 8;
constexpr uint16_t kButton1 = 16, kButton2 = 32, kButton3 = 64, kButton4 = 128, kPause = 256;
// The buttons a select scene takes as held while its pause menu is open, so that the key that
// closes the menu (button 1 on "continue", button 2, or button 4 still down) gives no edge.
constexpr uint16_t kHeldWhilePaused = kButton1 | kButton2 | kButton4;

// Sound-effect slots of the menus.
constexpr int kSeMove = 0, kSeDecide = 1, kSeCancel = 2;

// Moves y toward target, a tenth of the distance plus a fixed step, never past it.
inline int16_t EaseToward(int16_t y, int16_t target, int stepDown, int stepUp)
{
    if (y < target) {
        int next = y + static_cast<int>(0.1f * static_cast<float>(target - y)) + stepDown;
        return static_cast<int16_t>(next > target ? target : next);
    }
    if (y > target) {
        int next = y - static_cast<int>(0.1f * static_cast<float>(y - target)) - stepUp;
        return static_cast<int16_t>(next < target ? target : next);
    }
    return y;
}

// Value + delta wrapped into lo..hi.
inline int Wrap(int value, int delta, int lo, int hi)
{
    int span = hi - lo + 1;
    int v = (value - lo + delta) % span;
    if (v < 0) v += span;
    return lo + v;
}

// What the set-up and the options screens run every frame after their input: the entry counter,
// the background scroll, the easing highlight bar and the decide flash.
struct SubScreenClock {
    int entryCounter = 0;     // 0..60
    int16_t scroll = 0;       // 0..851
    int16_t highlightY = -30;
    int16_t highlightTarget = 0;
    int decideFlash = 0;      // 0, then 1.. growing by 13 until it passes 255

    void Tick()
    {
        if (entryCounter < 60) ++entryCounter;
        scroll = static_cast<int16_t>((scroll + 1) % 852);
        highlightY = EaseToward(highlightY, highlightTarget, 4, 4);
        if (decideFlash != 0) {
            decideFlash += 13;
            if (decideFlash > 255) decideFlash = 0;
        }
    }
};

// Sound effects a menu asks for in one frame, played by the scene in order.
class SoundRequests {
public:
    void Play(int slot) { slots_.push_back(slot); }
    const std::vector<int>& slots() const { return slots_; }
    void Clear() { slots_.clear(); }

private:
    std::vector<int> slots_;
};

}  // namespace menu
