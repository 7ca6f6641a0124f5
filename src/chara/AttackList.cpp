// Attack list: ids, ownership of the pass's attacks and the resolution walk.
#include "chara/AttackList.h"

#include "chara/CharaData.h"
#include "chara/MotionEntry.h"

uint16_t AttackList::NextId()
{
    uint32_t n = static_cast<uint32_t>(counter_) + 1;
    if (n > kMaxId) n = 1;
    counter_ = static_cast<uint16_t>(n);
    return counter_;
}

void AttackList::Add(AttackData* attack)
{
    if (attack == nullptr) return;
    if (head_ == nullptr) {
        head_ = attack;
    } else {
        if (attack == head_) return;
        // From the last attack known on: the chain may have grown behind it.
        AttackData* last = tail_ != nullptr ? tail_ : head_;
        while (last->next != nullptr) last = last->next;
        if (last == attack) return;
        last->next = attack;
    }
    // The attack may bring a chain of its own: every one of them is listed.
    for (AttackData* a = attack; a != nullptr; a = a->next) {
        AttackData*& bucket = buckets_[a->attackId % kBuckets];
        if (bucket == nullptr) used_[usedCount_++] = static_cast<uint16_t>(a->attackId % kBuckets);
        a->sameBucket = bucket;
        bucket = a;
        tail_ = a;
    }
}

void AttackList::Clear()
{
    for (uint32_t i = 0; i < usedCount_; ++i) buckets_[used_[i]] = nullptr;
    usedCount_ = 0;
    delete head_;
    head_ = nullptr;
    tail_ = nullptr;
}

void AttackList::Reset()
{
    Clear();
    counter_ = 0;
}

bool AttackList::IsActive(uint16_t id) const
{
    for (const AttackData* a = buckets_[id % kBuckets]; a != nullptr; a = a->sameBucket)
        if (a->attackId == id && a->HasHit()) return true;
    return false;
}

AttackData* AttackList::Find(uint16_t id, const AttackData* after) const
{
    AttackData* a = head_;
    if (after != nullptr) {
        while (a != nullptr && a != after) a = a->next;
        if (a == nullptr) return nullptr;
        a = a->next;
    }
    for (; a != nullptr; a = a->next)
        if (a->attackId == id) return a;
    return nullptr;
}

void AttackList::ResolveFor(CharaData& record, const ReceiveFn& receive)
{
    MotionFrame frame;
    GetMotionFrame(frame, record.status, record.motionTable.get());
    // The rectangle and depth are taken once, at the start of the body's turn.
    const HitRect hurt = MakeHurtRect(record.status, frame);
    const float z = record.status.z;

    // Queued attacks, in chain order; then the chain is freed and the record forgets it.
    AttackData* queued = record.status.queuedAttacks;
    for (AttackData* a = queued; a != nullptr; a = a->next) receive(*a, hurt);
    if (queued != nullptr) {
        CharaStatus status;
        record.GetStatus(status);
        delete queued;
        status.queuedAttacks = nullptr;
        record.SetStatus(status);
    }

    // Listed attacks; `next` is read after each reaction, which may have appended more.
    for (AttackData* a = head_; a != nullptr; a = a->next) {
        if (a->hitRule != 1 && record.HasHitId(a->attackId)) continue;
        if (a->Overlaps(hurt, z)) receive(*a, hurt);
    }
}
