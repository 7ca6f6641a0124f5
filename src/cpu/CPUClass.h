// The base of the computer players: the input slots, the target point, the input chains of the
// race and Tinkon players, the shared weapon pick-up, and the factory.
#pragma once
#include <cstdint>
#include <memory>

#include "chara/CharaController.h"

class CharaData;
struct CharaStatus;

// A computer player reads copies of the body records it is handed and gives back, once a frame,
// the input word a pad would have given and perhaps a requested state. It never writes a body:
// every operation takes the records as const. Its random draws are part of the lockstep (every
// peer runs every computer player), so each one is its own statement, made in a fixed order.
class CPUClass : public CharaController {
public:
    CPUClass() = default;
    virtual ~CPUClass() = default;
    CPUClass(const CPUClass&) = delete;
    CPUClass& operator=(const CPUClass&) = delete;

    // The operations in their fixed order. Each input operation takes the requested-state out
    // parameter (preset to -1 by the caller), the own record and the four main records.
    // 1: the input word of this frame (low 16 bits used).
    uint32_t GetInput(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    // 2: start of a round.
    void Reset() override;
    // 3: the plan of this frame; false gives no input at all this frame.
    virtual bool Update(const CharaData& own, const CharaData* records);
    // 4 to 18: the input slots. Each returns a word, or 0 to let the next slot of the chain decide.
    virtual uint32_t MoveToTarget(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t Dash(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t Jump(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t UseWeapon(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t Attack(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t AirAttack(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t Struggle(int32_t* requestedState, const CharaData& own, const CharaData* records);
    // Presses the first button over a weapon lying free within reach, one frame in six (drawn).
    virtual uint32_t PickUpWeapon(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t Tactic11(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t Tactic12(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t Tactic13(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t Tactic14(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t Tactic15(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t Tactic16(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t Tactic17(int32_t* requestedState, const CharaData& own, const CharaData* records);

    // Never changed after construction; two melee tactics read them.
    int32_t referenceBody = 0;
    float referencePoint[2] = {0.0f, 0.0f};  // x, z
    // The point the player steers for, in world units (y downwards, z the depth).
    float targetPoint[3] = {0.0f, 0.0f, 0.0f};

    using Slot = uint32_t (CPUClass::*)(int32_t*, const CharaData&, const CharaData*);
    // The chain of the race and Tinkon players for an own state (empty for a state not listed).
    struct Chain {
        const Slot* slots = nullptr;
        int count = 0;
    };
    static Chain CourseChain(int32_t state);

protected:
    // The shared GetInput of the race and Tinkon players: Update, then the chain of the own state.
    uint32_t CourseInput(int32_t* requestedState, const CharaData& own, const CharaData* records);
    // The attack on a target in reach: near only A, far only B, both A when the body's press rating
    // is at least its attack rating, else B; 0 out of reach.
    static uint32_t ReachAttack(const CharaData& own, bool nearRange, bool farRange);
    // Calls the slots in order until one gives a non-zero word.
    template <class Self, class SlotPtr>
    static uint32_t RunSlots(Self& self, const SlotPtr* slots, int count, int32_t* requestedState,
                             const CharaData& own, const CharaData* records)
    {
        for (int i = 0; i < count; ++i) {
            const uint32_t word = (self.*slots[i])(requestedState, own, records);
            if (word != 0) return word;
        }
        return 0;
    }
};

// One draw of the game's generator modulo n (n > 0), as its own statement.
int CPUDraw(int n);
// One draw of the game's generator, 0..32767, for a divisor that may be 0 or negative.
int CPURaw();
// A status vitality as the 16-bit integer the players compare: truncated, then wrapped; NaN is 0.
int16_t CPUVitality(float vitality);
// |a - b| of two positions.
float CPUDistance(float a, float b);

// A new computer player for a character in an event: kind 0 the race player, 1 the Tinkon
// player, any other kind the character's melee player. An id outside 0..44 (it can come from a
// peer) is refused with a report and gives null, as does a failed allocation.
std::unique_ptr<CPUClass> CreateCPU(int charaId, int eventKind);
