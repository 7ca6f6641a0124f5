// BMP reading field by field, every header field checked against the member's size.
#include "platform/BmpDecoder.h"

#include <algorithm>
#include <iterator>

#include "platform/ByteReader.h"

namespace {
constexpr uint32_t kFileHeader = 14;
constexpr int32_t kMaxSide = 8192;

struct Header {
    uint32_t offBits = 0;
    uint32_t infoSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t clrUsed = 0;
    bool alpha = false;  // 32 bits with the colour masks of an info header that has an alpha mask
};

// The masks of a 32-bit picture that keeps its alpha: the one layout read (others are refused).
constexpr uint32_t kRedMask = 0x00FF0000u, kGreenMask = 0x0000FF00u, kBlueMask = 0x000000FFu, kAlphaMask = 0xFF000000u;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kInfoWithAlphaMask = 56;

BmpDecoder::Error ReadHeader(std::span<const uint8_t> bytes, Header& h)
{
    ByteReader r(bytes);
    uint8_t b = r.U8(), m = r.U8();
    r.U32();  // file size: writers disagree on it; the member's size is what counts
    r.U32();  // reserved
    h.offBits = r.U32();
    h.infoSize = r.U32();
    h.width = r.I32();
    h.height = r.I32();
    h.planes = r.U16();
    h.bitCount = r.U16();
    h.compression = r.U32();
    r.U32();  // image size
    r.U32();  // resolution x
    r.U32();  // resolution y
    h.clrUsed = r.U32();
    r.U32();  // important colours
    // Info headers of 56 bytes and more carry the colour masks, alpha last.
    uint32_t masks[4] = {};
    const bool haveMasks = r.ok() && h.infoSize >= kInfoWithAlphaMask && h.infoSize <= bytes.size() - kFileHeader;
    if (haveMasks)
        for (uint32_t& m : masks) m = r.U32();
    if (!r.ok()) return BmpDecoder::Error::TruncatedHeader;
    if (b != 'B' || m != 'M') return BmpDecoder::Error::NotBmp;
    if (h.infoSize < 40 || h.infoSize > bytes.size() - kFileHeader) return BmpDecoder::Error::BadInfoHeader;
    if (h.planes != 1 || h.width <= 0 || h.width > kMaxSide || h.height == 0 || h.height < -kMaxSide ||
        h.height > kMaxSide)
        return BmpDecoder::Error::BadInfoHeader;
    switch (h.bitCount) {
    case 1: case 4: case 8: case 24: case 32: break;
    default: return BmpDecoder::Error::BadBitCount;
    }
    if (h.compression == kBitFields && h.bitCount == 32 && haveMasks && masks[0] == kRedMask &&
        masks[1] == kGreenMask && masks[2] == kBlueMask && masks[3] == kAlphaMask) {
        h.alpha = true;
        return BmpDecoder::Error::None;
    }
    if (h.compression != 0) return BmpDecoder::Error::Compressed;
    return BmpDecoder::Error::None;
}
}  // namespace

uint32_t BmpDecoder::RoundUpPow2(uint32_t v)
{
    uint32_t p = 1;
    while (p < v && p < 0x80000000u) p <<= 1;
    return p;
}

BmpDecoder::Error BmpDecoder::Open(std::span<const uint8_t> bytes, uint32_t colourKey, uint32_t width,
                                   uint32_t height, Picture& out)
{
    Header h;
    if (Error e = ReadHeader(bytes, h); e != Error::None) return e;
    const uint32_t w = static_cast<uint32_t>(h.width);
    const bool topDown = h.height < 0;
    const uint32_t rows = static_cast<uint32_t>(topDown ? -static_cast<int64_t>(h.height) : h.height);

    // Colour table, between the info header and the pixels.
    uint32_t tableSize = 0;
    std::fill(std::begin(out.colours), std::end(out.colours), 0u);
    if (h.bitCount <= 8) {
        uint32_t most = 1u << h.bitCount;
        tableSize = h.clrUsed == 0 ? most : h.clrUsed;
        if (tableSize > most) return Error::PaletteOutside;
        uint64_t tableStart = kFileHeader + static_cast<uint64_t>(h.infoSize);
        uint64_t tableEnd = tableStart + 4ull * tableSize;
        if (tableEnd > bytes.size() || tableEnd > h.offBits) return Error::PaletteOutside;
        for (uint32_t i = 0; i < tableSize; ++i) {
            const uint8_t* p = bytes.data() + tableStart + 4ull * i;
            out.colours[i] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
        }
    }
    const uint64_t stride = ((static_cast<uint64_t>(w) * h.bitCount + 31) / 32) * 4;
    if (h.offBits < kFileHeader + h.infoSize || h.offBits > bytes.size() ||
        stride * rows > bytes.size() - h.offBits)
        return Error::PixelsOutside;

    // The colour key (never 0: every decoded colour is opaque) becomes transparent black; for an
    // indexed picture it is applied to the table once. An index past a short table reads
    // transparent black.
    if (colourKey != 0)
        for (uint32_t i = 0; i < tableSize; ++i)
            if (out.colours[i] == colourKey) out.colours[i] = 0;
    out.bytes = bytes;
    out.width = width ? width : RoundUpPow2(w);
    out.height = height ? height : RoundUpPow2(rows);
    out.pictureWidth = w;
    out.pictureRows = rows;
    out.bitCount = h.bitCount;
    out.offBits = h.offBits;
    out.fileStride = stride;
    out.topDown = topDown;
    out.alpha = h.alpha;
    out.colourKey = colourKey;
    return Error::None;
}

void BmpDecoder::DecodeRows(const Picture& p, uint32_t first, uint32_t count, uint32_t* out, size_t outStride)
{
    const uint32_t cw = std::min(p.pictureWidth, p.width), ch = std::min(p.pictureRows, p.height);
    const uint32_t* colours = p.colours;
    const uint32_t colourKey = p.colourKey;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t y = first + i;
        uint32_t* dst = out + outStride * i;
        if (y >= ch) {
            // Below the picture: only padding.
            std::fill_n(dst, p.width, 0u);
            continue;
        }
        const uint32_t fileRow = p.topDown ? y : p.pictureRows - 1 - y;
        const uint8_t* row = p.bytes.data() + p.offBits + p.fileStride * fileRow;
        switch (p.bitCount) {
        case 1:
            for (uint32_t x = 0; x < cw; ++x) dst[x] = colours[(row[x / 8] >> (7 - x % 8)) & 1];
            break;
        case 4:
            for (uint32_t x = 0; x < cw; ++x) dst[x] = colours[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15];
            break;
        case 8:
            for (uint32_t x = 0; x < cw; ++x) dst[x] = colours[row[x]];
            break;
        case 24:
            for (uint32_t x = 0; x < cw; ++x, row += 3) {
                const uint32_t c = 0xFF000000u | (uint32_t{row[2]} << 16) | (uint32_t{row[1]} << 8) | row[0];
                dst[x] = c == colourKey ? 0u : c;
            }
            break;
        default: {
            // Without an alpha mask the fourth byte is not alpha: every pixel is opaque.
            const uint32_t opaque = p.alpha ? 0u : 0xFF000000u;
            for (uint32_t x = 0; x < cw; ++x, row += 4) {
                const uint32_t c = opaque | (uint32_t{row[3]} << 24) | (uint32_t{row[2]} << 16) |
                                   (uint32_t{row[1]} << 8) | row[0];
                dst[x] = c == colourKey ? 0u : c;
            }
            break;
        }
        }
        // Right of the picture: padding.
        std::fill(dst + cw, dst + p.width, 0u);
    }
}

BmpDecoder::Error BmpDecoder::Decode(std::span<const uint8_t> bytes, uint32_t colourKey, uint32_t width,
                                     uint32_t height, DecodedImage& out)
{
    Picture p;
    if (Error e = Open(bytes, colourKey, width, height, p); e != Error::None) return e;
    out.width = p.width;
    out.height = p.height;
    // Every texel is written below: a buffer used before is taken as it is (no clearing pass).
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    DecodeRows(p, 0, p.height, out.pixels.data(), p.width);
    return Error::None;
}

BmpDecoder::PaletteError BmpDecoder::ReplacePalette(std::span<uint8_t> bytes, const uint8_t* palette)
{
    ByteReader r(bytes);
    r.Seek(28);
    uint16_t bitCount = r.U16();
    if (!r.ok() || bitCount != 8) return PaletteError::NotIndexed;
    // The whole header must hold (an info header of at least 40 bytes among the rest), the table
    // must have all 256 entries, and it must end before the pixels and the member.
    Header h;
    if (ReadHeader(bytes, h) != BmpDecoder::Error::None) return PaletteError::TableOutside;
    if (h.clrUsed != 0 && h.clrUsed != 256) return PaletteError::NotIndexed;
    const uint64_t start = kFileHeader + static_cast<uint64_t>(h.infoSize);
    if (start + 1024 > bytes.size() || start + 1024 > h.offBits) return PaletteError::TableOutside;
    for (size_t i = 0; i < 256; ++i) {
        uint8_t* e = bytes.data() + start + 4 * i;
        e[0] = palette[4 * i + 2];
        e[1] = palette[4 * i + 1];
        e[2] = palette[4 * i + 0];
        e[3] = palette[4 * i + 3];
    }
    return PaletteError::None;
}
