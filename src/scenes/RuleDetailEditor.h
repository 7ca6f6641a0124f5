// The per-event editor of the rules: the event columns with their kind, rounds, bonus, time limit
// and per-round variants, as the game set-up screen and the network lobby both edit them.
#pragma once
#include <cstdint>

#include "platform/RuleBlock.h"
#include "scenes/MenuInput.h"

class RuleDetailEditor {
public:
    static constexpr uint16_t kRace = RuleBlock::kRace, kTinkon = RuleBlock::kTinkon, kMelee = RuleBlock::kMelee,
                              kNone = RuleBlock::kNoEvent;

    // Opens on the first column's first row.
    void Open()
    {
        open_ = true;
        column_ = 0;
        row_ = 0;
    }
    void Close()
    {
        open_ = false;
        column_ = 0;
        row_ = 0;
    }

    // One frame's new presses while the editor is open; the sounds of the frame go to `sounds`.
    void Handle(uint16_t edge, RuleBlock& r, menu::SoundRequests& sounds)
    {
        int k = column_;
        if (edge & menu::kUp) {
            row_ = row_ == 0 ? LastRow(r, k) : row_ - 1;
            sounds.Play(menu::kSeMove);
        }
        if (edge & menu::kDown) {
            row_ = row_ >= LastRow(r, k) ? 0 : row_ + 1;
            sounds.Play(menu::kSeMove);
        }
        int delta = (edge & menu::kRight) ? 1 : (edge & menu::kLeft) ? -1 : 0;
        if (delta != 0) {
            Change(delta, r);
            sounds.Play(menu::kSeMove);
        }
        if (edge & menu::kButton1) {
            if (row_ == 0) Close();
            row_ = 0;
            sounds.Play(menu::kSeDecide);
        }
        if (edge & menu::kButton2) {
            Close();
            sounds.Play(menu::kSeCancel);
        }
    }

    // The last row of the editor for a column: the event's rounds + 4.
    static int LastRow(const RuleBlock& r, int column) { return r.rounds[column] + 4; }
    // Puts an event kind (or none) into a slot with that kind's rounds, time, bonus and variants.
    static void SetSlotKind(RuleBlock& r, int slot, uint16_t kind) { r.SetEventDefaults(slot, kind); }

    bool open() const { return open_; }
    int column() const { return column_; }
    int row() const { return row_; }

private:
    void Change(int delta, RuleBlock& r)
    {
        int k = column_;
        switch (row_) {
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
            int round = row_ - 5;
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

    bool open_ = false;
    int column_ = 0;
    int row_ = 0;
};
