// Controller assignment record: defaults and its byte image.
#include "platform/KeyConfigRecord.h"

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

// Builds a player's default assignment and moves a record to and from its 14 bytes (1 + 1 + 2 + 9
// + 1). Read and Write go through the fields in the same order, so a change to one needs the same
// change in the other. The reserved bytes are carried through unchanged.
KeyConfigRecord KeyConfigRecord::Default(int player, int joystickCount)
{
    KeyConfigRecord r;
    if (player < joystickCount) {
        r.device = 1;
        r.joystick = static_cast<int16_t>(player);
        r.codes = {kAxisYMin, kAxisYMax, kAxisXMin, kAxisXMax, 0, 1, 2, 3, 4};
    } else {
        // Up, Down, Left, Right arrows; Z, X, C, V, B.
        r.codes = {200, 208, 203, 205, 44, 45, 46, 47, 48};
    }
    return r;
}

KeyConfigRecord KeyConfigRecord::Read(ByteReader& in)
{
    KeyConfigRecord r;
    r.device = in.U8();
    r.reserved = in.U8();
    r.joystick = in.I16();
    for (uint8_t& c : r.codes) c = in.U8();
    r.reserved2 = in.U8();
    return r;
}

void KeyConfigRecord::Write(ByteWriter& out) const
{
    out.U8(device);
    out.U8(reserved);
    out.I16(joystick);
    for (uint8_t c : codes) out.U8(c);
    out.U8(reserved2);
}
