// What drives a body that no person plays: the input word of each frame and the start of a round.
#pragma once
#include <cstdint>
#include <memory>

class CharaData;

// The body table asks its controller for one input word a frame, as a pad would give it; how the
// word is decided is the controller's own affair (the computer players answer it).
class CharaController {
public:
    CharaController() = default;
    virtual ~CharaController() = default;
    CharaController(const CharaController&) = delete;
    CharaController& operator=(const CharaController&) = delete;

    // The input word of this frame (low 16 bits used) and perhaps a requested state (the caller
    // presets it to -1), from the own record and the four main records.
    virtual uint32_t GetInput(int32_t* requestedState, const CharaData& own, const CharaData* records) = 0;
    // The start of a round.
    virtual void Reset() = 0;
};

// The controller of a computer player of a character in an event (kind 0 race, 1 Tinkon, else the
// melee); null for an id outside 0..44 (reported) or a failed allocation. The computer players
// answer it (cpu/CreateCPU.cpp).
std::unique_ptr<CharaController> CreateCharaController(int charaId, int eventKind);
