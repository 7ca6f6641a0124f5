// The options screen: volumes, stage-picture switch, defaults and the nine-step key capture.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/InputSnapshot.h"
#include "platform/KeyConfigRecord.h"
#include "scenes/MenuInput.h"

// What the options read in one frame.
struct OptionsFrameInput {
    uint16_t bits = 0;                      // player 1's pad bits OR'ed with the title's own keys
    const InputSnapshot* input = nullptr;   // the keyboard by key code and the joysticks
};

// The option values the screen edits (copied out of and back into the settings by the scene).
struct OptionValues {
    // Both volumes run from 0 to 10, and HandleRows drops a step that would leave that range.
    uint16_t effectsVolume = 5;
    uint16_t musicVolume = 5;
    uint16_t altStagePicture = 0;
};

class GameSetting;

// Three modes share one Step: the rows, the key page and a running capture. captureStep_ is tested
// first, then keyPage_, so the rows get input when neither is set. The results of a frame (sounds,
// texts to remake, change flags) are cleared at the start of the next Step, so the scene must use
// them in between.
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
        // Indexes into the keyboard array. Enter starts a keyboard capture and Esc cancels a
        // capture, so KeyboardAllowed refuses both as bindings.
        static constexpr int kEnterKey = 28, kEscKey = 1;

    static int16_t RowY(int row)
    {
        static constexpr int16_t y[kRows] = {30, 52, 74, 96, 400};
        return y[row];
    }

    // Leaving the screen: Key.dat from the seat records, Option.dat and Option2.dat from their
    // images, then the seat records become the key-configuration image.
    static void SaveSettings(GameSetting& settings);

    void Enter(uint16_t heldBits)
    {
        *this = OptionsMenu();
        // The button that opened this screen is still down on the first frame. Taking it as held
        // keeps it from acting on row 0.
        prevBits_ = heldBits;
    }

    // One frame. seats: the four seat records being edited.
    Result Step(const OptionsFrameInput& in, OptionValues& values, KeyConfigRecord (&seats)[4])
    {
        sounds_.Clear();
        texts_.clear();
        fullTexts_ = 0;
        volumeChanged_ = false;
        option2Changed_ = false;
        uint16_t bits = in.bits;
        uint16_t edge = static_cast<uint16_t>(bits & ~prevBits_);

        const uint8_t* keys = in.input ? in.input->keys.data() : nullptr;
        // Esc is tested before Capture, so it also ends a capture whose joystick has gone. The
        // whole seat record comes back from backup_, device included, and thus all of the player's
        // texts are made again.
        if (captureStep_ != 0 && keys && keys[kEscKey]) {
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
        // Button 2 sets the counter to 1, and the 25 added each frame brings it to 276. Leave is
        // returned on the twelfth frame, counting the one with the press, and HandleRows takes no
        // input meanwhile.
        if (leaveCounter_ >= 255) {
            clock_.decideFlash = 0;
            result = Result::Leave;
        }
        if (leaveCounter_ != 0) leaveCounter_ += 25;
        clock_.Tick();
        if (coolDown_ > 0) --coolDown_;
        // Capture and the start of a capture put 0xFFFF here in place of the real bits, which
        // hides every edge on the next frame.
        prevBits_ = bits;
        return result;
    }

    int row() const { return row_; }
    bool keyPage() const { return keyPage_; }
    int column() const { return column_; }
    int captureStep() const { return captureStep_; }
    int leaveCounter() const { return leaveCounter_; }
    int decideFlash() const { return clock_.decideFlash; }
    int entryCounter() const { return clock_.entryCounter; }
    int16_t scroll() const { return clock_.scroll; }
    int16_t highlightY() const { return clock_.highlightY; }
    uint16_t prevBits() const { return prevBits_; }
    const menu::SoundRequests& sounds() const { return sounds_; }
    // Players whose ten texts must be made again (bit p), and single texts to make again.
    unsigned fullTexts() const { return fullTexts_; }
    const std::vector<TextRequest>& texts() const { return texts_; }
    // The volumes or the stage-picture switch changed this frame.
    bool volumeChanged() const { return volumeChanged_; }
    bool option2Changed() const { return option2Changed_; }

private:
    void HandleRows(uint16_t edge, const OptionsFrameInput& in, OptionValues& v, KeyConfigRecord (&seats)[4])
    {
        if (edge & (menu::kUp | menu::kDown)) {
            // The row wraps at both ends, and up wins when both edges come together.
            row_ = menu::Wrap(row_, (edge & menu::kUp) ? -1 : 1, 0, kRows - 1);
            clock_.highlightTarget = RowY(row_);
            sounds_.Play(menu::kSeMove);
        }
        int delta = (edge & menu::kRight) ? 1 : (edge & menu::kLeft) ? -1 : 0;
        if (delta != 0 && (row_ == 0 || row_ == 1)) {
            uint16_t& vol = row_ == 0 ? v.effectsVolume : v.musicVolume;
            int next = vol + delta;
            // The volumes stop at 0 and 10 without wrapping. A refused step makes no sound and
            // sets no flag.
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
                for (int p = 0; p < 4; ++p) seats[p] = KeyConfigRecord::Default(p, in.input ? in.input->joyCount : 0);
            }
            // Opening the key page and restoring the defaults both need the texts of all four
            // players, one bit each.
            fullTexts_ = 0xF;
            clock_.decideFlash = 1;
            sounds_.Play(menu::kSeDecide);
        }
        if (edge & menu::kButton2) {
            leaveCounter_ = 1;
            sounds_.Play(menu::kSeCancel);
        }
    }

    // True when a capture started this frame.
    bool HandleKeyPage(uint16_t edge, const OptionsFrameInput& in, KeyConfigRecord (&seats)[4])
    {
        if (edge & (menu::kLeft | menu::kRight)) {
            column_ = menu::Wrap(column_, (edge & menu::kLeft) ? -1 : 1, 0, 4);
            sounds_.Play(menu::kSeMove);
            return false;
        }
        // Column 0 is the way back to the rows. Columns 1 to 4 stand for players 0 to 3, hence the
        // column_ - 1 below.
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
        // Nothing may have been held on the last frame, and the wait after a joystick capture must
        // be over, or one long press would start a capture by itself.
        if (prevBits_ != 0 || coolDown_ != 0) return false;
        int p = column_ - 1;
        int pad = -1;
        int count = in.input ? std::min(in.input->joyCount, InputSnapshot::kMaxJoysticks) : 0;
        // The device that presses is the one the seat gets. The first joystick with a button down
        // wins, also over Enter.
        for (int j = 0; j < count && pad < 0; ++j)
            if (AnyButton(in.input->joys[static_cast<size_t>(j)])) pad = j;
        bool keyboard = pad < 0 && in.input && in.input->keys[kEnterKey];
        if (pad < 0 && !keyboard) return false;
        backup_ = seats[p];
        seats[p].device = pad >= 0 ? 1 : 0;
        seats[p].joystick = static_cast<int16_t>(pad >= 0 ? pad : 0);
        // The old codes are cleared after the backup, since Bound would otherwise refuse them as
        // already in use.
        for (auto& c : seats[p].codes) c = KeyConfigRecord::kUnbound;
        captureStep_ = 1;
        fullTexts_ |= 1u << p;
        sounds_.Play(menu::kSeDecide);
        return true;
    }

    // One capture frame; returns the input word to remember for the next frame.
    uint16_t Capture(const OptionsFrameInput& in, KeyConfigRecord (&seats)[4])
    {
        int p = column_ - 1;
        KeyConfigRecord& rec = seats[p];
        int s = captureStep_;
        if (rec.device == 0) {
            int code = -1;
            // Takes the lowest key that is down, allowed and not yet bound. A key still held from
            // the step before is bound by now, so it can't fill two steps.
            for (int k = 1; k < 256 && code < 0 && in.input; ++k)
                if (in.input->keys[static_cast<size_t>(k)] && KeyboardAllowed(k) && !Bound(rec, k, 0, 9)) code = k;
            if (code >= 0) Take(p, rec, code, 1);
            return 0xFFFF;
        }
        // With the joystick gone the capture waits at the same step.
        if (!in.input || rec.joystick < 0 || rec.joystick >= std::min(in.input->joyCount, InputSnapshot::kMaxJoysticks))
            return in.bits;
        const JoyState& joy = in.input->joys[static_cast<size_t>(rec.joystick)];
        int button = -1;
        for (int b = 0; b < 32; ++b) {
            if (!joy.rgbButtons[b]) continue;
            if (Bound(rec, b, 4, 9)) continue;
            // A button bound in steps 5 to 9 is passed over, but one bound to the first four steps
            // ends the search with no button.
            if (Bound(rec, b, 0, 4)) break;
            button = b;
            break;
        }
        int axis = -1;
        // The first four steps also accept an axis pushed to its end. Later tests overwrite
        // earlier ones, so X wins over Y, and an axis already bound gives way to a button.
        if (s <= 4) {
            if (joy.lY <= JoyState::kAxisMin) axis = KeyConfigRecord::kAxisYMin;
            if (joy.lY >= 32767) axis = KeyConfigRecord::kAxisYMax;
            if (joy.lX <= JoyState::kAxisMin) axis = KeyConfigRecord::kAxisXMin;
            if (joy.lX >= 32767) axis = KeyConfigRecord::kAxisXMax;
            if (axis >= 0 && Bound(rec, axis, 0, 4)) axis = -1;
        }
        uint16_t word = AnyButton(joy) ? 0xFFFF : in.bits;
        int code = axis >= 0 ? axis : button;
        // A held button makes the remembered word 0xFFFF, so it must be released before the next
        // code is taken.
        if (code >= 0 && prevBits_ == 0) Take(p, rec, code, s <= 4 ? 0 : 1);
        return word;
    }

    void Take(int p, KeyConfigRecord& rec, int code, int failCode)
    {
        int s = captureStep_;
        // Step s fills codes[s - 1] but remakes text s, because text 0 shows the device.
        rec.codes[s - 1] = static_cast<uint8_t>(code);
        texts_.push_back({p, s, failCode});
        sounds_.Play(menu::kSeDecide);
        if (s >= 9) {
            captureStep_ = 0;
            // A joystick button also starts a capture, so the last one bound needs a pause.
            // Keyboard captures start with Enter, which can't be bound.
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
    // Looks at codes[from] up to but not including codes[to].
    static bool Bound(const KeyConfigRecord& rec, int code, int from, int to)
    {
        for (int i = from; i < to; ++i)
            if (rec.codes[i] == code) return true;
        return false;
    }
    static bool AnyButton(const JoyState& joy)
    {
        for (uint8_t b : joy.rgbButtons)
            if (b) return true;
        return false;
    }

    int row_ = 0;
    bool keyPage_ = false;
    int column_ = 0;
    int captureStep_ = 0;
    // The seat as it was before the running capture, for Esc.
    KeyConfigRecord backup_{};
    int coolDown_ = 0;
    int leaveCounter_ = 0;
    // The bar starts at -30 and eases to 30, which is RowY(0).
    menu::SubScreenClock clock_{0, 0, -30, 30, 0};
    uint16_t prevBits_ = 0;
    unsigned fullTexts_ = 0;
    bool volumeChanged_ = false;
    bool option2Changed_ = false;
    std::vector<TextRequest> texts_;
    menu::SoundRequests sounds_;
};
