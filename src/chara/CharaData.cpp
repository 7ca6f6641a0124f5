// Body records: construction, histories, the hit ring and the pending-damage list.
#include "chara/CharaData.h"

#include <algorithm>
#include <iterator>

#include "arms/ArmsList.h"
#include "chara/AttackData.h"

CharaData::CharaData()
{
    status.carried = -1;
    status.colour = 0xFFFFFFFF;
    status.lockKey = 0xFFFF;
    status.spriteOwner = -1;
    requestedStates.fill(-1);
}

CharaData::~CharaData()
{
    delete status.queuedAttacks;
    status.queuedAttacks = nullptr;
    ClearDamageGauge();
    DestroyHeldArms();
}

void CharaData::GetInputHistory(uint16_t (&out)[kInputHistorySize]) const
{
    std::copy(inputHistory.begin(), inputHistory.end(), out);
}

void CharaData::PushInput(uint16_t word, int32_t requestedState)
{
    std::copy_backward(inputHistory.begin(), inputHistory.end() - 1, inputHistory.end());
    std::copy_backward(requestedStates.begin(), requestedStates.end() - 1, requestedStates.end());
    inputHistory[0] = word;
    requestedStates[0] = requestedState;
}

void CharaData::ClearInput()
{
    inputHistory.fill(0);
    requestedStates.fill(-1);
}

void CharaData::AddHitId(uint16_t id)
{
    if (hitRingIndex >= kHitRingSize) hitRingIndex = 0;
    hitRing[hitRingIndex] = id;
    hitRingIndex = static_cast<uint16_t>((hitRingIndex + 1) % kHitRingSize);
}

bool CharaData::HasHitId(uint16_t id) const
{
    if (id == 0) return false;
    return std::find(std::begin(hitRing), std::end(hitRing), id) != std::end(hitRing);
}

bool CharaData::IsLastHitId(uint16_t id) const
{
    if (id == 0) return false;
    int last = (hitRingIndex == 0 || hitRingIndex >= kHitRingSize) ? kHitRingSize - 1 : hitRingIndex - 1;
    return hitRing[last] == id;
}

void CharaData::ClearDamageGauge()
{
    DamageGaugeSegment* s = status.damageGauge;
    while (s != nullptr) {
        DamageGaugeSegment* following = s->next;
        delete s;
        s = following;
    }
    status.damageGauge = nullptr;
}

void CharaData::HoldArms(ArmsDataClass* arms)
{
    heldArms = arms;
    if (arms == nullptr) return;
    arms->held = 1;
    arms->serial = ArmsList::GetInstance()->TakeSerial();
}

void CharaData::DestroyHeldArms()
{
    if (heldArms == nullptr) return;
    heldArms->Unlink();
    delete heldArms;
    heldArms = nullptr;
}
