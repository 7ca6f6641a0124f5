// The game set-up screen's rules list and per-event editor, without drawing.
#pragma once
#include <cstdint>

#include "platform/RuleBlock.h"
#include "scenes/MenuInput.h"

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
            if (detailMode_)
                HandleDetail(edge, rules);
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
    static void SetSlotKind(RuleBlock& r, int slot, uint16_t kind) { r.SetEventDefaults(slot, kind); }

    int row() const { return row_; }
    int column() const { return column_; }
    int detailRow() const { return detailRow_; }
    bool detailMode() const { return detailMode_; }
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
    static int LastDetailRow(const RuleBlock& r, int column) { return r.rounds[column] + 4; }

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
                detailMode_ = true;
                column_ = 0;
                detailRow_ = 0;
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

    void HandleDetail(uint16_t edge, RuleBlock& r)
    {
        int k = column_;
        if (edge & menu::kUp) {
            detailRow_ = detailRow_ == 0 ? LastDetailRow(r, k) : detailRow_ - 1;
            sounds_.Play(menu::kSeMove);
        }
        if (edge & menu::kDown) {
            detailRow_ = detailRow_ >= LastDetailRow(r, k) ? 0 : detailRow_ + 1;
            sounds_.Play(menu::kSeMove);
        }
        int delta = (edge & menu::kRight) ? 1 : (edge & menu::kLeft) ? -1 : 0;
        if (delta != 0) {
            ChangeDetailRow(delta, r);
            sounds_.Play(menu::kSeMove);
        }
        if (edge & menu::kButton1) {
            if (detailRow_ == 0) {
                detailMode_ = false;
                column_ = 0;
            }
            detailRow_ = 0;
            sounds_.Play(menu::kSeDecide);
        }
        if (edge & menu::kButton2) {
            detailMode_ = false;
            column_ = 0;
            detailRow_ = 0;
            sounds_.Play(menu::kSeCancel);
        }
    }

    void ChangeDetailRow(int delta, RuleBlock& r)
    {
        int k = column_;
        switch (detailRow_) {
        case 0: {
            int columns = (r.eventOrder[1] == kNone && r.eventOrder[2] == kNone) ? 2 : 3;
            column_ = menu::Wrap(column_, delta, 0, columns - 1);
            return;
        }
        case 1: ChangeKind(delta, r, k); return;
        case 2: r.rounds[k] = static_cast<uint16_t>(menu::Wrap(r.rounds[k], delta, 1, 9)); return;
        case 3: r.bonusRound[k] = delta < 0 ? 1 : 0; return;
        case 4: r.timeLimit[k] = static_cast<uint16_t>(menu::Wrap(r.timeLimit[k] / 30, delta, 0, 19) * 30); return;
        default: {
            int round = detailRow_ - 5;
            if (round < 0 || round > 8) return;
            int top = (r.eventOrder[k] == kRace || r.eventOrder[k] == kTinkon) ? 1 : 2;
            r.roundVariant[k][round] = static_cast<uint16_t>(menu::Wrap(r.roundVariant[k][round], delta, 0, top));
            return;
        }
        }
    }

    static void ChangeKind(int delta, RuleBlock& r, int slot)
    {
        static constexpr uint16_t cycle[4] = {kRace, kTinkon, kMelee, kNone};
        int count = slot == 0 ? 3 : 4;
        int at = 0;
        for (int i = 0; i < count; ++i)
            if (cycle[i] == r.eventOrder[slot]) at = i;
        uint16_t kind = cycle[menu::Wrap(at, delta, 0, count - 1)];
        SetSlotKind(r, slot, kind);
        if (slot == 1 && kind == kNone) SetSlotKind(r, 2, kNone);
    }

    void MoveHighlight()
    {
        clock_.highlightTarget = RowY(row_);
        sounds_.Play(menu::kSeMove);
    }

    int row_ = 0;
    int column_ = 0;
    int detailRow_ = 0;
    bool detailMode_ = false;
    int startCounter_ = 0;
    int leaveCounter_ = 0;
    menu::SubScreenClock clock_{0, 0, -30, 8, 0};
    uint16_t prevBits_ = 0;
    menu::SoundRequests sounds_;
};
