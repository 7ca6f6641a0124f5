// Option2.dat image codec.
#include "platform/Option2Record.h"

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

// Moves the record to and from its 22 bytes: the 16-bit flag first, then the 20 reserved bytes, in
// the same order both ways.
Option2Record Option2Record::Read(ByteReader& in)
{
    Option2Record r;
    r.altStagePicture = in.U16();
    in.Bytes(r.reserved.data(), r.reserved.size());
    return r;
}

void Option2Record::Write(ByteWriter& out) const
{
    out.U16(altStagePicture);
    out.Bytes(reserved);
}

void Option2Record::Sanitize() { altStagePicture = altStagePicture == 1 ? 1 : 0; }
