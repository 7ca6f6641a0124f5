// The rule-set scene's menu without drawing: three rows that change the current event's rounds
// (step, or back to five) and go on to member select.
#pragma once
#include <cstdint>

#include "platform/RuleBlock.h"
#include "scenes/MenuInput.h"

class RuleSetMenu {
public:
    static constexpr int kRows = 3;
    // One pass with the OR of the four pads: edges against the last pass; rules of the current
    // event (slot eventIndex) change in place. 5 (member select) when the last row is decided.
    int Step(uint16_t pads, RuleBlock& rules, int eventIndex, menu::SoundRequests& sounds)
    {
        uint16_t edge = static_cast<uint16_t>(pads & ~previous_);
        previous_ = pads;
        int next = 0;
        if (edge & menu::kUp) {
            row_ = menu::Wrap(row_, -1, 0, kRows - 1);
            sounds.Play(menu::kSeMove);
        }
        if (edge & menu::kDown) {
            row_ = menu::Wrap(row_, 1, 0, kRows - 1);
            sounds.Play(menu::kSeMove);
        }
        bool slotOk = eventIndex >= 0 && eventIndex < RuleBlock::kSlots;
        uint16_t* rounds = slotOk ? &rules.rounds[static_cast<size_t>(eventIndex)] : nullptr;
        if (row_ == 0 && rounds && (edge & (menu::kLeft | menu::kRight))) {
            int delta = (edge & menu::kLeft) ? -1 : 1;
            *rounds = static_cast<uint16_t>(menu::Wrap(*rounds, delta, 1, RuleBlock::kMaxRounds));
            sounds.Play(menu::kSeMove);
        } else if (row_ == 1 && rounds && (edge & menu::kButton1)) {
            *rounds = 5;
            sounds.Play(menu::kSeDecide);
        } else if (row_ == 2 && (edge & menu::kButton1)) {
            sounds.Play(menu::kSeDecide);
            next = 5;
        }
        return next;
    }
    int row() const { return row_; }
    // Input is skipped while the pause menu is open; the edges start afresh after it, and the
    // buttons that close it count as held, so that "continue" is no decision here.
    void Hold(uint16_t pads) { previous_ = static_cast<uint16_t>(pads | menu::kHeldWhilePaused); }

private:
    int row_ = 0;
    uint16_t previous_ = 0;
};
