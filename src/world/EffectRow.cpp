// The effect list's places.
#include "world/EffectRow.h"

#include <algorithm>

namespace {

// Keeps the list in one block with spare places at both ends. An insert shifts the shorter side by
// one, and Spread regrows or recentres the block when that side is full.
constexpr size_t kLeastRoom = 16;

}  // namespace

void EffectRow::insert(size_t at, EffectEntry e)
{
    const size_t n = size();
    const bool down = at < n - at;  // fewer places before at than from it on
    if (down ? first_ == 0 : last_ == store_.size()) Spread(std::max(kLeastRoom, n / 2));
    // Read after Spread, which may have swapped in another block.
    EffectEntry* p = store_.data();
    if (down) {
        std::copy(p + first_, p + first_ + at, p + first_ - 1);
        --first_;
    } else {
        std::copy_backward(p + first_ + at, p + last_, p + last_ + 1);
        ++last_;
    }
    p[first_ + at] = e;
}

void EffectRow::Spread(size_t room)
{
    const size_t n = size();
    // A full block of 100 asks for 50 each side and grows to 200.
    if (store_.size() < n + 2 * room) {
        std::vector<EffectEntry> grown(n + 2 * room);
        std::copy(begin(), end(), grown.begin() + static_cast<ptrdiff_t>(room));
        store_.swap(grown);
        first_ = room;
    } else {
        // Room enough in all: the places move to the middle.
        const size_t to = (store_.size() - n) / 2;
        EffectEntry* p = store_.data();
        // The ranges may overlap, so the copy starts from the end it moves towards.
        if (to < first_)
            std::copy(p + first_, p + last_, p + to);
        else
            std::copy_backward(p + first_, p + last_, p + to + n);
        first_ = to;
    }
    last_ = first_ + n;
}
