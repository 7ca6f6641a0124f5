// The game set-up screen's rules list and per-event editor, without drawing.
#pragma once
#include <cstdint>

#include "platform/RuleBlock.h"
#include "scenes/MenuInput.h"
#include "scenes/RuleDetailEditor.h"

class GameSetupMenu {
public:
    enum class Result { Stay, StartTournament, BackToMainMenu };

    static constexpr int kRows = 14;
    static constexpr int kEditRow = 9, kDefaultsRow = 12, kStartRow = 13;
    static constexpr uint16_t kRace = RuleBlock::kRace, kTinkon = RuleBlock::kTinkon, kMelee = RuleBlock::kMelee,
                              kNone = RuleBlock::kNoEvent;

    // Highlight bar y of each list row.
    static int16_t RowY(int row)
    {
        static constexpr int16_t y[kRows] = {8, 36, 58, 80, 108, 130, 152, 174, 196, 224, 246, 268, 296, 412};
        return y[row];
    }
    // Marker y of a row of the event editor.
    static int DetailRowY(int row)
    {
        static constexpr int y[5] = {36, 61, 83, 101, 119};
        return row < 5 ? y[row] : 164 + 18 * (row - 5);
    }

    // The screen as the main menu opens it; heldBits are the input bits of the menu's last frame.
    void Enter(uint16_t heldBits)
    {
        *this = GameSetupMenu();
        prevBits_ = heldBits;
    }

    // One frame: input bits (edges taken against the last frame), the rules and player counts edited
    // in place. Sound requests of the frame are in sounds().
    Result Step(uint16_t bits, RuleBlock& rules, uint16_t& humans, uint16_t& cpus)
    {
        sounds_.Clear();
        uint16_t edge = static_cast<uint16_t>(bits & ~prevBits_);
        if (leaveCounter_ == 0) {
            if (editor_.open())
                editor_.Handle(edge, rules, sounds_);
            else
                HandleList(edge, rules, humans, cpus);
        }

        Result result = Result::Stay;
        if (startCounter_ >= 255) result = Result::StartTournament;
        if (startCounter_ != 0) startCounter_ += 25;
        if (leaveCounter_ >= 255 && result == Result::Stay) {
            clock_.decideFlash = 0;
            result = Result::BackToMainMenu;
        }
        if (leaveCounter_ != 0) leaveCounter_ += 25;
        clock_.Tick();
        prevBits_ = bits;
        return result;
    }

    // All rules back to the tournament's defaults, one human against three computer teams; slot 3's
    // variants are kept.
    static void SetDefaults(RuleBlock& r, uint16_t& humans, uint16_t& cpus)
    {
        humans = 1;
        cpus = 3;
        auto slot3 = r.roundVariant[3];
        r = RuleBlock::Defaults();
        r.roundVariant[3] = slot3;
    }

    // Puts an event kind (or none) into a slot with that kind's rounds, time, bonus and variants.
    static void SetSlotKind(RuleBlock& r, int slot, uint16_t kind) { RuleDetailEditor::SetSlotKind(r, slot, kind); }

    int row() const { return row_; }
    int column() const { return editor_.column(); }
    int detailRow() const { return editor_.row(); }
    bool detailMode() const { return editor_.open(); }
    int startCounter() const { return startCounter_; }
    int leaveCounter() const { return leaveCounter_; }
    int decideFlash() const { return clock_.decideFlash; }
    int entryCounter() const { return clock_.entryCounter; }
    int16_t scroll() const { return clock_.scroll; }
    int16_t highlightY() const { return clock_.highlightY; }
    int16_t highlightTarget() const { return clock_.highlightTarget; }
    uint16_t prevBits() const { return prevBits_; }
    const menu::SoundRequests& sounds() const { return sounds_; }
    // The last row of the editor for a column: the event's rounds + 4.
    static int LastDetailRow(const RuleBlock& r, int column) { return RuleDetailEditor::LastRow(r, column); }

private:
    void HandleList(uint16_t edge, RuleBlock& r, uint16_t& humans, uint16_t& cpus)
    {
        if (edge & menu::kUp) {
            row_ = row_ == 0 ? kRows - 1 : row_ - 1;
            if (row_ == 11) row_ = 9;
            MoveHighlight();
        }
        if (edge & menu::kDown) {
            row_ = row_ == kRows - 1 ? 0 : row_ + 1;
            if (row_ == 10) row_ = 12;
            MoveHighlight();
        }
        int delta = (edge & menu::kRight) ? 1 : (edge & menu::kLeft) ? -1 : 0;
        if (delta != 0 && ChangeListRow(delta, r, humans, cpus)) sounds_.Play(menu::kSeMove);

        if ((edge & menu::kButton1) && startCounter_ == 0 &&
            (row_ == kEditRow || row_ == kDefaultsRow || row_ == kStartRow)) {
            sounds_.Play(menu::kSeDecide);
            clock_.decideFlash = 1;
            if (row_ == kEditRow) {
                editor_.Open();
            } else if (row_ == kDefaultsRow) {
                SetDefaults(r, humans, cpus);
            } else {
                startCounter_ = 1;
            }
        }
        if (edge & menu::kButton2) {
            leaveCounter_ = 1;
            sounds_.Play(menu::kSeCancel);
        }
    }

    bool ChangeListRow(int delta, RuleBlock& r, uint16_t& humans, uint16_t& cpus)
    {
        switch (row_) {
        case 1:
            humans = static_cast<uint16_t>(menu::Wrap(humans, delta, 1, 4));
            cpus = static_cast<uint16_t>(4 - humans);
            return true;
        case 2:
            cpus = static_cast<uint16_t>(menu::Wrap(cpus, delta, 0, 3));
            humans = static_cast<uint16_t>(4 - cpus);
            return true;
        case 3: r.handicap = static_cast<uint16_t>(menu::Wrap(r.handicap, delta, 0, 5)); return true;
        case 4: r.freePick = r.freePick ? 0 : 1; return true;
        case 5: r.allowDuplicates = r.allowDuplicates ? 0 : 1; return true;
        case 6: r.memberSelectTimer = r.memberSelectTimer ? 0 : 1; return true;
        case 7: r.altMember0Params = r.altMember0Params ? 0 : 1; return true;
        case 8: r.shuffleSeats = r.shuffleSeats ? 0 : 1; return true;
        default: return false;
        }
    }

    void MoveHighlight()
    {
        clock_.highlightTarget = RowY(row_);
        sounds_.Play(menu::kSeMove);
    }

    int row_ = 0;
    RuleDetailEditor editor_;
    int startCounter_ = 0;
    int leaveCounter_ = 0;
    menu::SubScreenClock clock_{0, 0, -30, 8, 0};
    uint16_t prevBits_ = 0;
    menu::SoundRequests sounds_;
};
