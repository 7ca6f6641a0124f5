// Body records: construction, histories, the hit ring and the pending-damage list.
#include "chara/CharaData.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <iterator>

#include "arms/ArmsList.h"
#include "chara/AttackData.h"
#include "chara/CharaManager.h"

// Sets up and tears down the record of one body and keeps its short memories. Input words and
// requested states move through two parallel arrays with the newest at index 0, while hit ids go
// round a fixed ring with a write index. SpriteSource decides whose sheets a body is drawn with by
// following sprite owners through the body table. The queued attacks, the damage gauge and the
// held weapon are raw pointers, so the destructor frees them by hand.
CharaData::CharaData()
{
    status.carried = -1;
    status.colour = 0xFFFFFFFF;
    status.lockKey = 0xFFFF;
    status.spriteOwner = -1;
    requestedStates.fill(-1);
    spritesLeft = std::make_unique<TexData[]>(kSpriteSetSize);
    spritesRight = std::make_unique<TexData[]>(kSpriteSetSize);
}

void CharaData::ReloadSprites()
{
    spritesLeft.reset();
    spritesRight.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    spritesLeft = std::make_unique<TexData[]>(kSpriteSetSize);
    spritesRight = std::make_unique<TexData[]>(kSpriteSetSize);
}

Transform2D* CharaData::GetTransform()
{
    if (transform == nullptr) transform = std::make_unique<Transform2D>();
    return transform.get();
}

SpriteDesc GetSpriteCell(const MotionFrame& frame, const TexData* pair)
{
    if (pair == nullptr || frame.textureSet < 0 || frame.textureSet >= kSpriteSetSize || frame.cell < 0)
        return SpriteDesc{};
    return SpriteDesc::FromCell(pair[frame.textureSet], static_cast<uint32_t>(frame.cell));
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
    // The ranges overlap, so the copy runs from the old end; a forward copy would spread the
    // newest word over the whole array.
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
    // Unused ring slots hold 0, so without this test id 0 would count as already hit on a fresh
    // body.
    if (id == 0) return false;
    return std::find(std::begin(hitRing), std::end(hitRing), id) != std::end(hitRing);
}

bool CharaData::IsLastHitId(uint16_t id) const
{
    if (id == 0) return false;
    // A write index of 5 means slot 4 was filled last; at 0 the ring has just wrapped and the last
    // id is in slot 11.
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

const CharaData* CharaData::SpriteSource() const
{
    const CharaData* at = this;
    CharaManager* cm = CharaManager::GetInstance();
    // Four steps reach every main body; more can only be a loop.
    for (int step = 0; step < CharaManager::kBodies; ++step) {
        const int owner = at->status.spriteOwner;
        if (owner == -1) break;
        // Owner 3 names body 3 directly, and -5 names it too, as -2 - -5 is 3.
        const int index = owner >= 0 ? owner : -2 - owner;
        const CharaData* next = cm->GetData(index, -1);
        if (next == nullptr || next == at) break;
        at = next;
    }
    return at;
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
