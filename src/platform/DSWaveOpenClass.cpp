// Reader of RIFF/WAVE members: walks the chunks inside the member only, checking every size.
#include "platform/DSWaveOpenClass.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/ByteReader.h"
#include "platform/PackFile.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The member as a bounded window of the pack file.
class MemberFile {
public:
    MemberFile(std::u16string_view path, uint32_t size, uint32_t offset) : size_(size), offset_(offset)
    {
        file_.reset(PackOpen(path));
    }
    bool ok() const { return file_ != nullptr; }
    uint32_t size() const { return size_; }
    // Reads n bytes at member position at; false when they are not all inside the member and the file.
    bool Read(uint32_t at, void* dst, uint32_t n)
    {
        if (!file_ || at > size_ || n > size_ - at) return false;
        const uint64_t where = static_cast<uint64_t>(offset_) + at;
        if (where > static_cast<uint64_t>(LONG_MAX)) return false;
        if (std::fseek(file_.get(), static_cast<long>(where), SEEK_SET) != 0) return false;
        return std::fread(dst, 1, n, file_.get()) == n;
    }

private:
    std::unique_ptr<std::FILE, FileCloser> file_;
    uint32_t size_;
    uint32_t offset_;
};

bool TagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// "RIFF" size "WAVE" "fmt " size: the format and the position after the whole fmt chunk.
bool ReadHeader(MemberFile& m, WaveFormat& format, uint32_t& after)
{
    uint8_t head[20];
    if (!m.Read(0, head, sizeof head)) return false;
    if (!TagIs(head, "RIFF") || !TagIs(head + 8, "WAVE") || !TagIs(head + 12, "fmt ")) return false;
    const uint32_t fmtSize = ByteReader(head + 16, 4).U32();
    if (fmtSize < 16 || fmtSize > m.size() - 20) return false;
    uint8_t raw[16];
    if (!m.Read(20, raw, sizeof raw)) return false;
    ByteReader in(raw, sizeof raw);
    WaveFormat f;
    f.formatTag = in.U16();
    f.channels = in.U16();
    f.samplesPerSec = in.U32();
    f.avgBytesPerSec = in.U32();
    f.blockAlign = in.U16();
    f.bitsPerSample = in.U16();
    f.extraSize = 0;
    format = f;
    after = 20 + fmtSize;
    return true;
}

// Walks the chunks after fmt up to the first "data" chunk; its size is cut to what the member holds.
bool FindData(MemberFile& m, uint32_t pos, uint32_t& dataStart, uint32_t& dataSize)
{
    for (;;) {
        uint8_t chunk[8];
        if (!m.Read(pos, chunk, sizeof chunk)) return false;
        const uint32_t size = ByteReader(chunk + 4, 4).U32();
        pos += 8;
        const uint32_t left = m.size() - pos;
        if (TagIs(chunk, "data")) {
            dataStart = pos;
            dataSize = size < left ? size : left;
            return true;
        }
        if (size > left) return false;
        pos += size;
    }
}

}  // namespace

bool DSWaveOpenClass::ReadFormat(std::u16string_view path, WaveFormat& format, uint32_t* /*spare*/,
                                 uint32_t memberSize, uint32_t memberOffset)
{
    MemberFile m(path, memberSize, memberOffset);
    uint32_t after = 0;
    return m.ok() && ReadHeader(m, format, after);
}

uint32_t DSWaveOpenClass::ReadData(std::u16string_view path, std::vector<uint8_t>& out, WaveFormat& format,
                                   uint32_t count, uint32_t memberSize, uint32_t memberOffset, uint32_t dataOffset,
                                   uint32_t* /*spare*/)
{
    out.clear();
    MemberFile m(path, memberSize, memberOffset);
    uint32_t pos = 0, start = 0, size = 0;
    if (!m.ok() || !ReadHeader(m, format, pos) || !FindData(m, pos, start, size)) return 0;
    dataSize_ = size;
    if (count == 0) count = size;
    if (dataOffset >= size) return 0;
    if (count > size - dataOffset) count = size - dataOffset;
    std::vector<uint8_t> buf(count);
    if (!m.Read(start + dataOffset, buf.data(), count)) return 0;
    out = std::move(buf);
    return count;
}

uint32_t DSWaveOpenClass::ProbeDataSize(std::u16string_view path, uint32_t memberSize, uint32_t memberOffset)
{
    MemberFile m(path, memberSize, memberOffset);
    WaveFormat f;
    uint32_t pos = 0, start = 0, size = 0;
    if (!m.ok() || !ReadHeader(m, f, pos) || !FindData(m, pos, start, size)) return 0;
    dataSize_ = size;
    return size;
}
