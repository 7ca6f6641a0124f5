// The effect list's places: the effects' addresses in list order in one block, with room kept
// before the first place as well as after the last, so that an insert moves the places on its
// shorter side (most adds land near the front of a long list).
#pragma once
#include <cstddef>
#include <iterator>
#include <vector>

class EffectData;

// One place of the list: the effect it owns (the manager deletes it when it ends or at Clear).
struct EffectEntry {
    EffectData* effect = nullptr;
    EffectData* get() const { return effect; }
    EffectData* operator->() const { return effect; }
    EffectData& operator*() const { return *effect; }
};

class EffectRow {
public:
    using value_type = EffectEntry;
    using iterator = EffectEntry*;
    using const_iterator = const EffectEntry*;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    size_t size() const { return last_ - first_; }
    bool empty() const { return last_ == first_; }
    EffectEntry* data() { return store_.data() + first_; }
    const EffectEntry* data() const { return store_.data() + first_; }
    EffectEntry& operator[](size_t i) { return store_[first_ + i]; }
    const EffectEntry& operator[](size_t i) const { return store_[first_ + i]; }
    const EffectEntry& front() const { return store_[first_]; }
    const EffectEntry& back() const { return store_[last_ - 1]; }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    // Puts e at index at (at most size()); the places from at on then follow it.
    void insert(size_t at, EffectEntry e);
    void push_back(EffectEntry e) { insert(size(), e); }
    // Keeps the first n places (n at most size()).
    void truncate(size_t n) { last_ = first_ + n; }
    void clear() { first_ = last_ = store_.size() / 2; }

private:
    // Makes room on both sides of the places, at least `room` on each.
    void Spread(size_t room);

    std::vector<EffectEntry> store_;
    size_t first_ = 0, last_ = 0;  // the places in use: store_[first_, last_)
};
