// Helpers of the sound tests: WAV images with chosen chunks, and members written inside a file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/ByteWriter.h"
#include "platform/Utf16.h"
#include "platform/WaveFormat.h"

namespace soundtest {

inline WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits)
{
    WaveFormat f;
    f.formatTag = WaveFormat::kPcm;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    f.bitsPerSample = bits;
    return f;
}

struct WavLayout {
    WaveFormat format = Pcm(2, 44100, 16);
    uint32_t fmtSize = 16;               // the stated fmt size; extra bytes are zeros
    std::vector<uint8_t> beforeData;     // whole chunks written between fmt and data
    bool withData = true;
    int64_t statedDataSize = -1;         // -1: the real size
    std::vector<uint8_t> data;
};

inline void Chunk(ByteWriter& w, const char* tag, const std::vector<uint8_t>& body, int64_t statedSize = -1)
{
    for (int i = 0; i < 4; ++i) w.U8(static_cast<uint8_t>(tag[i]));
    w.U32(statedSize < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(statedSize));
    w.Bytes(body);
}

inline std::vector<uint8_t> ChunkBytes(const char* tag, const std::vector<uint8_t>& body)
{
    ByteWriter w;
    Chunk(w, tag, body);
    return w.bytes();
}

inline std::vector<uint8_t> Wav(const WavLayout& s)
{
    ByteWriter w;
    w.U8('R'); w.U8('I'); w.U8('F'); w.U8('F');
    w.U32(0);
    w.U8('W'); w.U8('A'); w.U8('V'); w.U8('E');
    ByteWriter fmt;
    fmt.U16(s.format.formatTag);
    fmt.U16(s.format.channels);
    fmt.U32(s.format.samplesPerSec);
    fmt.U32(s.format.avgBytesPerSec);
    fmt.U16(s.format.blockAlign);
    fmt.U16(s.format.bitsPerSample);
    std::vector<uint8_t> fmtBody = fmt.bytes();
    fmtBody.resize(s.fmtSize >= 16 ? s.fmtSize : 16, 0);
    Chunk(w, "fmt ", fmtBody, s.fmtSize);
    w.Bytes(s.beforeData);
    if (s.withData) Chunk(w, "data", s.data, s.statedDataSize);
    w.PatchU32(4, static_cast<uint32_t>(w.size() - 8));
    return w.bytes();
}

// Interleaved 16-bit frames as bytes.
inline std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples)
{
    ByteWriter w;
    for (int16_t v : samples) w.I16(v);
    return w.bytes();
}

// A member placed inside a file between other bytes, as in a pack.
struct Member {
    std::u16string path;
    uint32_t offset = 0;
    uint32_t size = 0;
};

inline Member WriteMember(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& image,
                          const std::vector<uint8_t>& after = std::vector<uint8_t>(16, 0xEE))
{
    std::vector<uint8_t> file(37, 0x5A);  // some bytes before the member
    Member m;
    m.offset = static_cast<uint32_t>(file.size());
    m.size = static_cast<uint32_t>(image.size());
    file.insert(file.end(), image.begin(), image.end());
    file.insert(file.end(), after.begin(), after.end());
    WriteFileBytes(dir.file(name), file);
    m.path = utf16::FromUtf8(dir.file(name));
    return m;
}

}  // namespace soundtest
