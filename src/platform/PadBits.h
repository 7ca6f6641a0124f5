// Pad bits: a controller assignment read into the 16-bit input word the whole game consumes.
#pragma once
#include <cstdint>

#include "platform/InputSnapshot.h"
#include "platform/KeyConfigRecord.h"

// InputWord bits.
namespace pad {
constexpr uint16_t kUp = 1, kDown = 2, kLeft = 4, kRight = 8;
constexpr uint16_t kButton1 = 16, kButton2 = 32, kButton3 = 64, kButton4 = 128, kButton5 = 256;
}

// The word of one record against a given snapshot; codes the record cannot name read as up.
uint16_t GetPadBits(const KeyConfigRecord& record, const InputSnapshot& state);
// The word of one record against the input devices' last poll (game thread).
uint16_t GetPadBits(const KeyConfigRecord* record);
