// Attack records: defaults, chains and the box test.
#include "chara/AttackData.h"

#include <algorithm>
#include <iterator>


// The constructor marks all three team and key rows empty; from then on a row is filled from its
// front. An attack owns what hangs behind it through next, so Append hands over ownership and
// deleting the head frees the chain.
AttackData::AttackData()
{
    std::fill(std::begin(lockKeys), std::end(lockKeys), kNoEntry);
    std::fill(std::begin(bodiesHit), std::end(bodiesHit), kNoEntry);
    std::fill(std::begin(counterHits), std::end(counterHits), kNoEntry);
}

AttackData::~AttackData()
{
    // Iterative, so a long chain cannot exhaust the stack.
    AttackData* rest = next;
    next = nullptr;
    while (rest != nullptr) {
        AttackData* following = rest->next;
        // Cut off before the delete, so the nested destructor finds no rest and does not recurse.
        rest->next = nullptr;
        delete rest;
        rest = following;
    }
}

void AttackData::Append(AttackData* attack)
{
    // Appending the head to its own chain would close a loop.
    if (attack == nullptr || attack == this) return;
    AttackData* last = this;
    while (last->next != nullptr) last = last->next;
    last->next = attack;
}

bool AttackData::Overlaps(const HitRect& rect, float z) const
{
    if (!(z1 <= z && z <= z2)) return false;
    return TruncToInt(x1) <= rect.right && TruncToInt(x2) >= rect.left &&
           TruncToInt(y1) <= rect.bottom && TruncToInt(y2) >= rect.top;
}

bool AttackData::FillRow(uint16_t (&row)[3], uint16_t team)
{
    for (uint16_t& slot : row) {
        if (slot == kNoEntry) {
            slot = team;
            return true;
        }
    }
    return false;
}
