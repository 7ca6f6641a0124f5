// The options screen: volumes, stage-picture switch, defaults and the nine-step key capture.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "scenes/MenuInput.h"

// One joystick as the key capture reads it: the two axes and the 32 buttons.
struct CaptureJoystick {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t buttons[32] = {};
};

// What the options read in one frame.
struct OptionsFrameInput {
    uint16_t bits = 0;                 // player 1's pad bits OR'ed with the title's own keys
    const uint8_t* keys = nullptr;     // the 256-byte keyboard state by key code
    int joystickCount = 0;
    std::function<bool(int index, CaptureJoystick& out)> readJoystick;  // false: cannot be read
};

// The option values the screen edits (copied out of and back into the settings by the scene).
struct OptionValues {
    uint16_t effectsVolume = 5;
    uint16_t musicVolume = 5;
    uint16_t altStagePicture = 0;
};

// KeyRec is the 14-byte controller record (device, joystick, codes[9]).
template <class KeyRec>
class OptionsMenu {
public:
    enum class Result { Stay, Leave };
    // A key-name text to make again: player 0..3, text 0 (device) .. 9, and the failure code to report.
    struct TextRequest {
        int player;
        int text;
        int failCode;
    };

    static constexpr int kRows = 5;
    static constexpr int kKeysRow = 3, kDefaultsRow = 4;
    static constexpr uint8_t kUnbound = 0xFF;
    static constexpr int kEnterKey = 28, kEscKey = 1;

    static int16_t RowY(int row)
    {
        static constexpr int16_t y[kRows] = {30, 52, 74, 96, 400};
        return y[row];
    }

    // The record player i gets by default: the i-th joystick when there is one, else the keyboard.
    static KeyRec DefaultRecord(int i, int joystickCount)
    {
        KeyRec r{};
        static constexpr uint8_t joy[9] = {100, 101, 102, 103, 0, 1, 2, 3, 4};
        static constexpr uint8_t key[9] = {200, 208, 203, 205, 44, 45, 46, 47, 48};
        bool pad = i < joystickCount;
        r.device = pad ? 1 : 0;
        r.joystick = static_cast<decltype(r.joystick)>(pad ? i : 0);
        for (int c = 0; c < 9; ++c) r.codes[c] = pad ? joy[c] : key[c];
        return r;
    }

    void Enter(uint16_t heldBits)
    {
        *this = OptionsMenu();
        prevBits_ = heldBits;
    }

    // One frame. seats: the four seat records being edited.
    Result Step(const OptionsFrameInput& in, OptionValues& values, KeyRec (&seats)[4])
    {
        sounds_.Clear();
        texts_.clear();
        fullTexts_ = 0;
        volumeChanged_ = false;
        option2Changed_ = false;
        uint16_t bits = in.bits;
        uint16_t edge = static_cast<uint16_t>(bits & ~prevBits_);

        if (captureStep_ != 0 && in.keys && in.keys[kEscKey]) {
            int p = column_ - 1;
            seats[p] = backup_;
            fullTexts_ |= 1u << p;
            captureStep_ = 0;
            sounds_.Play(menu::kSeCancel);
        } else if (captureStep_ != 0) {
            bits = Capture(in, seats);
        } else if (keyPage_) {
            // The press that starts a capture must be released before the first binding is taken.
            if (HandleKeyPage(edge, in, seats)) bits = 0xFFFF;
        } else if (leaveCounter_ == 0) {
            HandleRows(edge, in, values, seats);
        }

        Result result = Result::Stay;
        if (leaveCounter_ >= 255) {
            decideFlash_ = 0;
            result = Result::Leave;
        }
        if (leaveCounter_ != 0) leaveCounter_ += 25;
        if (entryCounter_ < 60) ++entryCounter_;
        scroll_ = static_cast<int16_t>((scroll_ + 1) % 852);
        highlightY_ = menu::EaseToward(highlightY_, highlightTarget_, 4, 4);
        if (decideFlash_ != 0) {
            decideFlash_ += 13;
            if (decideFlash_ > 255) decideFlash_ = 0;
        }
        if (coolDown_ > 0) --coolDown_;
        prevBits_ = bits;
        return result;
    }

    int row() const { return row_; }
    bool keyPage() const { return keyPage_; }
    int column() const { return column_; }
    int captureStep() const { return captureStep_; }
    int leaveCounter() const { return leaveCounter_; }
    int decideFlash() const { return decideFlash_; }
    int entryCounter() const { return entryCounter_; }
    int16_t scroll() const { return scroll_; }
    int16_t highlightY() const { return highlightY_; }
    uint16_t prevBits() const { return prevBits_; }
    const menu::SoundRequests& sounds() const { return sounds_; }
    // Players whose ten texts must be made again (bit p), and single texts to make again.
    unsigned fullTexts() const { return fullTexts_; }
    const std::vector<TextRequest>& texts() const { return texts_; }
    // The volumes or the stage-picture switch changed this frame.
    bool volumeChanged() const { return volumeChanged_; }
    bool option2Changed() const { return option2Changed_; }

private:
    void HandleRows(uint16_t edge, const OptionsFrameInput& in, OptionValues& v, KeyRec (&seats)[4])
    {
        if (edge & (menu::kUp | menu::kDown)) {
            row_ = menu::Wrap(row_, (edge & menu::kUp) ? -1 : 1, 0, kRows - 1);
            highlightTarget_ = RowY(row_);
            sounds_.Play(menu::kSeMove);
        }
        int delta = (edge & menu::kRight) ? 1 : (edge & menu::kLeft) ? -1 : 0;
        if (delta != 0 && (row_ == 0 || row_ == 1)) {
            uint16_t& vol = row_ == 0 ? v.effectsVolume : v.musicVolume;
            int next = vol + delta;
            if (next >= 0 && next <= 10) {
                vol = static_cast<uint16_t>(next);
                volumeChanged_ = true;
                sounds_.Play(menu::kSeMove);
            }
        } else if (delta != 0 && row_ == 2) {
            v.altStagePicture = v.altStagePicture ? 0 : 1;
            option2Changed_ = true;
            sounds_.Play(menu::kSeMove);
        }
        if ((edge & menu::kButton1) && (row_ == kKeysRow || row_ == kDefaultsRow)) {
            if (row_ == kKeysRow) {
                keyPage_ = true;
            } else {
                v.effectsVolume = 5;
                v.musicVolume = 5;
                v.altStagePicture = 0;
                volumeChanged_ = true;
                option2Changed_ = true;
                for (int p = 0; p < 4; ++p) seats[p] = DefaultRecord(p, in.joystickCount);
            }
            fullTexts_ = 0xF;
            decideFlash_ = 1;
            sounds_.Play(menu::kSeDecide);
        }
        if (edge & menu::kButton2) {
            leaveCounter_ = 1;
            sounds_.Play(menu::kSeCancel);
        }
    }

    // True when a capture started this frame.
    bool HandleKeyPage(uint16_t edge, const OptionsFrameInput& in, KeyRec (&seats)[4])
    {
        if (edge & (menu::kLeft | menu::kRight)) {
            column_ = menu::Wrap(column_, (edge & menu::kLeft) ? -1 : 1, 0, 4);
            sounds_.Play(menu::kSeMove);
            return false;
        }
        if (column_ == 0) {
            if (edge & menu::kButton1) {
                keyPage_ = false;
                sounds_.Play(menu::kSeDecide);
            } else if (edge & menu::kButton2) {
                keyPage_ = false;
                sounds_.Play(menu::kSeCancel);
            }
            return false;
        }
        if (prevBits_ != 0 || coolDown_ != 0) return false;
        int p = column_ - 1;
        int pad = -1;
        CaptureJoystick joy;
        for (int j = 0; j < in.joystickCount && pad < 0; ++j)
            if (in.readJoystick && in.readJoystick(j, joy) && AnyButton(joy)) pad = j;
        bool keyboard = pad < 0 && in.keys && in.keys[kEnterKey];
        if (pad < 0 && !keyboard) return false;
        backup_ = seats[p];
        seats[p].device = pad >= 0 ? 1 : 0;
        seats[p].joystick = static_cast<decltype(seats[p].joystick)>(pad >= 0 ? pad : 0);
        for (auto& c : seats[p].codes) c = kUnbound;
        captureStep_ = 1;
        fullTexts_ |= 1u << p;
        sounds_.Play(menu::kSeDecide);
        return true;
    }

    // One capture frame; returns the input word to remember for the next frame.
    uint16_t Capture(const OptionsFrameInput& in, KeyRec (&seats)[4])
    {
        int p = column_ - 1;
        KeyRec& rec = seats[p];
        int s = captureStep_;
        if (rec.device == 0) {
            int code = -1;
            for (int k = 1; k < 256 && code < 0 && in.keys; ++k)
                if (in.keys[k] && KeyboardAllowed(k) && !Bound(rec, k, 0, 9)) code = k;
            if (code >= 0) Take(p, rec, code, 1);
            return 0xFFFF;
        }
        CaptureJoystick joy;
        if (!in.readJoystick || !in.readJoystick(rec.joystick, joy)) return in.bits;
        int button = -1;
        for (int b = 0; b < 32; ++b) {
            if (!joy.buttons[b]) continue;
            if (Bound(rec, b, 4, 9)) continue;
            if (Bound(rec, b, 0, 4)) break;
            button = b;
            break;
        }
        int axis = -1;
        if (s <= 4) {
            if (joy.y <= -32768) axis = 100;
            if (joy.y >= 32767) axis = 101;
            if (joy.x <= -32768) axis = 102;
            if (joy.x >= 32767) axis = 103;
            if (axis >= 0 && Bound(rec, axis, 0, 4)) axis = -1;
        }
        uint16_t word = AnyButton(joy) ? 0xFFFF : in.bits;
        int code = axis >= 0 ? axis : button;
        if (code >= 0 && prevBits_ == 0) Take(p, rec, code, s <= 4 ? 0 : 1);
        return word;
    }

    void Take(int p, KeyRec& rec, int code, int failCode)
    {
        int s = captureStep_;
        rec.codes[s - 1] = static_cast<uint8_t>(code);
        texts_.push_back({p, s, failCode});
        sounds_.Play(menu::kSeDecide);
        if (s >= 9) {
            captureStep_ = 0;
            if (rec.device != 0) coolDown_ = 15;
        } else {
            captureStep_ = s + 1;
        }
    }

    static bool KeyboardAllowed(int code)
    {
        if (code == kEscKey || code == kEnterKey) return false;
        if (code >= 59 && code <= 68) return false;
        if (code >= 87 && code <= 102) return false;
        return true;
    }
    static bool Bound(const KeyRec& rec, int code, int from, int to)
    {
        for (int i = from; i < to; ++i)
            if (rec.codes[i] == code) return true;
        return false;
    }
    static bool AnyButton(const CaptureJoystick& joy)
    {
        for (uint8_t b : joy.buttons)
            if (b) return true;
        return false;
    }

    int row_ = 0;
    bool keyPage_ = false;
    int column_ = 0;
    int captureStep_ = 0;
    KeyRec backup_{};
    int coolDown_ = 0;
    int leaveCounter_ = 0;
    int decideFlash_ = 0;
    int entryCounter_ = 0;
    int16_t scroll_ = 0;
    int16_t highlightY_ = -30;
    int16_t highlightTarget_ = 30;
    uint16_t prevBits_ = 0;
    unsigned fullTexts_ = 0;
    bool volumeChanged_ = false;
    bool option2Changed_ = false;
    std::vector<TextRequest> texts_;
    menu::SoundRequests sounds_;
};
