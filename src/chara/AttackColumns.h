// The pass's attacks sorted into columns of the stage for the weapons' hit checks: which attacks'
// boxes may reach a stretch of x, visited in list order, so that a weapon skips the attacks far from
// it without changing which ones it meets or in what order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class AttackData;

class AttackColumns {
public:
    static constexpr int kColumnShift = 5;  // columns of 32 pixels
    static constexpr int kColumns = 256;
    static constexpr int64_t kLeftmost = -2048;  // x left of this (and right of the last column) clamps

    // The column of x; every x maps to one, in order (x <= x' gives Column(x) <= Column(x')).
    static int Column(int32_t x);

    // Indexes the chain from head on: each attack in every column from that of its truncated box's
    // smaller x to that of its larger.
    void Build(AttackData* head);
    void Drop();
    bool Built() const { return built_; }

    // Visits in chain order every indexed attack in a column from that of a to that of b (either
    // order; a superset of the attacks whose truncated x range meets [a, b]), then every attack
    // appended behind the indexed ones since Build (head: the chain's head now); stops when visit
    // returns false.
    template <class Visit>
    void ForEachNear(int32_t a, int32_t b, AttackData* head, Visit&& visit);

    // The attacks that the last Build indexed.
    size_t Indexed() const { return order_.size(); }

private:
    // The words of the columns from that of a to that of b, or'ed together, into scratch_.
    void Gather(int32_t a, int32_t b);
    static AttackData* Next(const AttackData* d);

    std::vector<AttackData*> order_;
    std::vector<uint64_t> bits_;  // kColumns rows of words_ words; bit i: order_[i]
    std::vector<uint64_t> scratch_;
    size_t words_ = 0;
    bool built_ = false;
};

template <class Visit>
void AttackColumns::ForEachNear(int32_t a, int32_t b, AttackData* head, Visit&& visit)
{
    Gather(a, b);
    for (size_t w = 0; w < words_; ++w) {
        for (uint64_t bits = scratch_[w]; bits != 0; bits &= bits - 1) {
            const size_t i = w * 64 + static_cast<size_t>(__builtin_ctzll(bits));
            if (!visit(*order_[i])) return;
        }
    }
    for (AttackData* d = order_.empty() ? head : Next(order_.back()); d != nullptr; d = Next(d))
        if (!visit(*d)) return;
}
