// The attacks of the current simulation pass, the attack id counter and the resolution walk.
#pragma once
#include <cstdint>
#include <functional>

#include "chara/AttackData.h"
#include "platform/Singleton.h"

class CharaData;

class AttackList : public Singleton<AttackList> {
public:
    static constexpr uint16_t kMaxId = 30000;

    // Counter + 1, back to 1 after 30000: ids are never 0.
    uint16_t NextId();
    // Appends at the end of the chain; the list owns the attack from then on.
    void Add(AttackData* attack);
    // Deletes every attack; the counter keeps its value.
    void Clear();
    // Deletes every attack and sets the counter to 0.
    void Reset();
    // True when some attack with this id has hit a body in this pass.
    bool IsActive(uint16_t id) const;
    // The first attack with this id after `after` (from the head when null), or null.
    AttackData* Find(uint16_t id, const AttackData* after = nullptr) const;

    AttackData* Head() const { return head_; }
    uint16_t Counter() const { return counter_; }
    void SetCounter(uint16_t value) { counter_ = value; }

    // One body's turn of the resolution pass: every queued attack of the body (then the chain
    // is freed and the stored status no longer names it), then every listed attack in order:
    // skipped when the body's ring holds its id (unless its rule is 1), received when it
    // meets the hurt rectangle. Attacks added while the walk runs are seen when they come
    // after the current one.
    using ReceiveFn = std::function<void(AttackData& attack, const HitRect& hurt)>;
    void ResolveFor(CharaData& record, const ReceiveFn& receive);

private:
    friend class Singleton<AttackList>;
    AttackList() = default;

    // The listed attacks by id, for IsActive: a bucket of the id's low bits holds the attacks of
    // every id that shares them, chained through AttackData::sameBucket.
    static constexpr uint32_t kBuckets = 1024;

    AttackData* head_ = nullptr;
    AttackData* tail_ = nullptr;  // the last attack of the chain, where the next one is appended
    AttackData* buckets_[kBuckets] = {};
    // The buckets that hold an attack, so that a clear empties only those.
    uint16_t used_[kBuckets] = {};
    uint32_t usedCount_ = 0;
    uint16_t counter_ = 0;
};
