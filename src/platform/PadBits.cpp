// Pad bits from the keyboard or a joystick.
#include "platform/PadBits.h"

#include "platform/DInputData.h"

namespace {
// Turns one controller assignment into a 16-bit word in which code slot i sets bit i. Keyboard
// codes index the snapshot's key table; joystick codes go through JoyCodeDown, which takes codes
// below 32 as buttons and the axis codes as directions.
bool JoyCodeDown(const JoyState& j, uint8_t code, bool direction)
{
    if (code < 32) return j.rgbButtons[code] != 0;
    if (!direction) return false;
    switch (code) {
    case KeyConfigRecord::kAxisYMin: return j.lY == JoyState::kAxisMin;
    case KeyConfigRecord::kAxisYMax: return j.lY == JoyState::kAxisMax;
    case KeyConfigRecord::kAxisXMin: return j.lX == JoyState::kAxisMin;
    case KeyConfigRecord::kAxisXMax: return j.lX == JoyState::kAxisMax;
    default: return false;
    }
}
}  // namespace

uint16_t GetPadBits(const KeyConfigRecord& record, const InputSnapshot& state)
{
    uint16_t bits = 0;
    if (!record.IsJoystick()) {
        for (int i = 0; i < KeyConfigRecord::kCodeCount; ++i) {
            uint8_t code = record.codes[i];
            // 0xFF is the unbound mark, never a key the player can hold.
            if (code != KeyConfigRecord::kUnbound && state.keys[code] != 0)
                bits |= static_cast<uint16_t>(1u << i);
        }
        return bits;
    }
    // A joystick number outside those in the snapshot reads as nothing pressed.
    if (record.joystick < 0 || record.joystick >= state.joyCount) return 0;
    const JoyState& j = state.joys[static_cast<size_t>(record.joystick)];
    // Slots 0 to 3 are the directions (bits 1, 2, 4 and 8), so axis codes count there and are
    // ignored in the button slots.
    for (int i = 0; i < KeyConfigRecord::kCodeCount; ++i)
        if (JoyCodeDown(j, record.codes[i], i < 4)) bits |= static_cast<uint16_t>(1u << i);
    return bits;
}

uint16_t GetPadBits(const KeyConfigRecord* record)
{
    if (!record) return 0;
    return GetPadBits(*record, DInputData::GetInstance()->snapshot());
}
