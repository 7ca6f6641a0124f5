// The computer player of a body: each frame it gives the body's input word and may ask for a state.
#pragma once
#include <cstdint>
#include <memory>

class CharaData;

class CPUClass {
public:
    virtual ~CPUClass() = default;
    // The input word of this frame (low 16 bits used); may write a requested state (-1 none).
    virtual uint32_t GetInput(int32_t* requestedState, CharaData& record, CharaData* records) = 0;
    // Forgets the current plan.
    virtual void Reset() = 0;
};

// A new computer player for a character in an event (0 race, 1 Tinkon, 2 melee).
std::unique_ptr<CPUClass> CreateCPU(int charaId, int eventKind);
