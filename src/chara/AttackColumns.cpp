// The attack columns: built once for a round of the weapons' hit checks, asked once per weapon.
#include "chara/AttackColumns.h"

#include <algorithm>

#include "chara/AttackData.h"
#include "world/TruncToInt.h"

// Each indexed attack gets one bit, numbered by its place in the chain, and Build sets that bit in
// the row of each column its truncated x range covers. A query ORs the rows it spans into one
// shared scratch row and walks the set bits from the lowest, which gives chain order back.
int AttackColumns::Column(int32_t x)
{
    // Widened to 64 bits so that the subtraction cannot overflow; x 0 gives 2048 >> 5 = 64.
    const int64_t c = (static_cast<int64_t>(x) - kLeftmost) >> kColumnShift;
    return static_cast<int>(std::clamp<int64_t>(c, 0, kColumns - 1));
}

AttackData* AttackColumns::Next(const AttackData* d) { return d->next; }

void AttackColumns::Build(AttackData* head)
{
    order_.clear();
    for (AttackData* d = head; d != nullptr; d = d->next) order_.push_back(d);
    words_ = (order_.size() + 63) / 64;
    bits_.assign(static_cast<size_t>(kColumns) * words_, 0);
    scratch_.assign(words_, 0);
    for (size_t i = 0; i < order_.size(); ++i) {
        const int32_t x1 = TruncToInt(order_[i]->x1), x2 = TruncToInt(order_[i]->x2);
        const int first = Column(std::min(x1, x2)), last = Column(std::max(x1, x2));
        // Attack 70 is bit 6 of word 1.
        const uint64_t bit = uint64_t{1} << (i % 64);
        for (int c = first; c <= last; ++c) bits_[static_cast<size_t>(c) * words_ + i / 64] |= bit;
    }
    built_ = true;
}

void AttackColumns::Drop()
{
    order_.clear();
    words_ = 0;
    built_ = false;
}

void AttackColumns::Gather(int32_t a, int32_t b)
{
    // After Drop, or a Build from null, there is no row to point at.
    if (words_ == 0) return;
    const int first = Column(std::min(a, b)), last = Column(std::max(a, b));
    std::fill(scratch_.begin(), scratch_.end(), 0);
    for (int c = first; c <= last; ++c) {
        const uint64_t* row = &bits_[static_cast<size_t>(c) * words_];
        for (size_t w = 0; w < words_; ++w) scratch_[w] |= row[w];
    }
}
