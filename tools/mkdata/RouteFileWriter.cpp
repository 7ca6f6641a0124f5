// Route file records, little-endian, after a four-byte ASCII count; 16-bit pairs low half first.
#include "RouteFileWriter.h"

#include <cstring>
#include <string>

#include "platform/ByteWriter.h"

namespace {

uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Widening high before the shift keeps the arithmetic unsigned. Pair(1, 2) gives 0x00020001, which
// lands in the file as 01 00 02 00.
uint32_t Pair(uint16_t low, uint16_t high) { return low | (static_cast<uint32_t>(high) << 16); }

}  // namespace

// The typed methods all end here, so records_ and count_ grow together and the records stand in
// the file in call order.
void RouteFileWriter::Raw(int32_t type, float x, float y, float z, const std::vector<uint32_t>& words)
{
    ByteWriter w;
    w.I32(type);
    w.F32(x);
    w.F32(y);
    w.F32(z);
    // This zero word closes the fixed 20-byte head, so the words given start at offset 20 of the
    // record.
    w.U32(0);
    for (uint32_t v : words) w.U32(v);
    records_.insert(records_.end(), w.bytes().begin(), w.bytes().end());
    ++count_;
}

void RouteFileWriter::Target(Rect r, int16_t threshold, int16_t chance, uint16_t node, uint16_t branch)
{
    // A negative threshold such as -1 becomes 0xFFFF, so its sign cannot spill into chance in the
    // upper half.
    Raw(1, r.x, r.y, r.z,
        {Bits(r.x2), Bits(r.z2), Pair(static_cast<uint16_t>(threshold), static_cast<uint16_t>(chance)),
         Pair(node, branch)});
}

void RouteFileWriter::Area(Rect r, int16_t node, uint16_t branch)
{
    Raw(2, r.x, r.y, r.z, {Bits(r.x2), Bits(r.z2), Pair(static_cast<uint16_t>(node), branch)});
}

void RouteFileWriter::Jump(Rect r, int16_t ratingLimit, int16_t chance, uint16_t command)
{
    Raw(3, r.x, r.y, r.z,
        {Bits(r.x2), Bits(r.z2), Pair(static_cast<uint16_t>(ratingLimit), static_cast<uint16_t>(chance)),
         Pair(command, 0)});
}

void RouteFileWriter::ValueZone(Rect r, uint16_t value)
{
    Raw(4, r.x, r.y, r.z, {Bits(r.x2), Bits(r.z2), Pair(value, 0)});
}

void RouteFileWriter::WalkZone(Rect r) { Raw(5, r.x, r.y, r.z, {Bits(r.x2), Bits(r.z2)}); }

void RouteFileWriter::NoAttackZone(Rect r) { Raw(6, r.x, r.y, r.z, {Bits(r.x2), Bits(r.z2)}); }

std::vector<uint8_t> RouteFileWriter::Bytes() const
{
    std::vector<uint8_t> out(4, 0);
    std::string digits = std::to_string(count_);
    // Stopping at three digits leaves the fourth byte zero: 12 records give '1', '2', 0, 0.
    for (size_t i = 0; i < digits.size() && i < 3; ++i) out[i] = static_cast<uint8_t>(digits[i]);
    out.insert(out.end(), records_.begin(), records_.end());
    return out;
}
