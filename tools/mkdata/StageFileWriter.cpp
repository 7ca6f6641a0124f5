// Stage file records, little-endian, after a four-byte ASCII count.
#include "StageFileWriter.h"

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

void PutPoint(std::vector<uint32_t>& w, StagePoint p)
{
    w.push_back(Bits(p.x));
    w.push_back(Bits(p.y));
    w.push_back(Bits(p.z));
}

}  // namespace

// A record is a 20-byte head plus four bytes per word and stores no length, so the number of words
// has to fit the type.
void StageFileWriter::Record(int32_t type, StagePoint o, const std::vector<uint32_t>& words)
{
    ByteWriter w;
    w.I32(type);
    w.F32(o.x);
    w.F32(o.y);
    w.F32(o.z);
    w.U32(0);
    for (uint32_t v : words) w.U32(v);
    const auto& b = w.bytes();
    records_.insert(records_.end(), b.begin(), b.end());
    ++count_;
}

void StageFileWriter::Background(int16_t texture, int16_t cell)
{
    // The step through uint16_t stops sign extension: texture -1 widened directly would set the
    // upper 16 bits and swallow cell. Texture 3 with cell -1 gives 0xFFFF0003.
    uint32_t word = static_cast<uint16_t>(texture) | (static_cast<uint32_t>(static_cast<uint16_t>(cell)) << 16);
    Record(1, {0, 0, 0}, {word});
}

void StageFileWriter::Box(int32_t type, StagePoint o, float xEnd, float zEnd)
{
    Record(type, o, {Bits(xEnd), Bits(zEnd)});
}

// The origin is the first corner; the other two follow as six words, which makes 44 bytes.
void StageFileWriter::Triangle(int32_t type, StagePoint o, StagePoint a, StagePoint b)
{
    std::vector<uint32_t> w;
    PutPoint(w, a);
    PutPoint(w, b);
    Record(type, o, w);
}

void StageFileWriter::Wall(StagePoint o, float end, float top, uint32_t faceZ)
{
    // faceZ goes in as a plain integer, while end and top are stored as float bit patterns.
    Record(4, o, {Bits(end), Bits(top), faceZ});
}

void StageFileWriter::PolygonWall(StagePoint o, StagePoint a, StagePoint b, StagePoint c)
{
    Quad(5, o, a, b, c);
}

void StageFileWriter::Quad(int32_t type, StagePoint o, StagePoint a, StagePoint b, StagePoint c)
{
    std::vector<uint32_t> w;
    PutPoint(w, a);
    PutPoint(w, b);
    PutPoint(w, c);
    Record(type, o, w);
}

std::vector<uint8_t> StageFileWriter::Bytes() const
{
    std::vector<uint8_t> out(4, 0);
    std::string digits = std::to_string(count_);
    // Unused places stay zero, so 12 gives '1', '2', 0, 0; a four-digit count fills the field with
    // no zero after it.
    for (size_t i = 0; i < digits.size() && i < 4; ++i) out[i] = static_cast<uint8_t>(digits[i]);
    out.insert(out.end(), records_.begin(), records_.end());
    return out;
}
