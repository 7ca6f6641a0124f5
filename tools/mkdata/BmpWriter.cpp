// Writes a canvas as a BMP file image.
#include "BmpWriter.h"

#include "Canvas.h"
#include "platform/ByteWriter.h"

// Serialises a canvas into a complete BMP in memory: file header, info header, an optional
// palette, then pixel rows from the bottom up. Sizes are worked out before writing because the
// headers state them ahead of the data. Write keeps the canvas's depth, while WriteWithAlpha
// always emits 32-bit pixels with channel masks.
std::vector<uint8_t> BmpWriter::Write(const Canvas& c)
{
    const int bits = c.bits();
    const int bytesPerPixel = bits / 8;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes, stored as 16.
    const uint32_t stride = (static_cast<uint32_t>(c.width()) * bytesPerPixel + 3u) & ~3u;
    const uint32_t paletteBytes = bits == 8 ? 256 * 4 : 0;
    const uint32_t dataOffset = 14 + 40 + paletteBytes;
    const uint32_t imageBytes = stride * static_cast<uint32_t>(c.height());

    ByteWriter w;
    w.U8('B');
    w.U8('M');
    w.U32(dataOffset + imageBytes);
    w.U32(0);
    w.U32(dataOffset);
    w.U32(40);
    w.I32(c.width());
    w.I32(c.height());
    w.U16(1);
    w.U16(static_cast<uint16_t>(bits));
    w.U32(0);  // BI_RGB
    w.U32(imageBytes);
    w.I32(2835);
    w.I32(2835);
    w.U32(bits == 8 ? 256 : 0);
    w.U32(0);
    // Entries go out as blue, green, red, zero. The palette must hold 256 of them to agree with
    // dataOffset.
    if (bits == 8)
        for (uint32_t rgb : c.palette()) {
            w.U8(static_cast<uint8_t>(rgb));
            w.U8(static_cast<uint8_t>(rgb >> 8));
            w.U8(static_cast<uint8_t>(rgb >> 16));
            w.U8(0);
        }
    w.bytes().reserve(dataOffset + imageBytes);
    // The row buffer is reused; its padding bytes stay zero because the pixel loop never reaches
    // them.
    std::vector<uint8_t> row(stride, 0);
    for (int y = c.height() - 1; y >= 0; --y) {
        uint8_t* out = row.data();
        for (int x = 0; x < c.width(); ++x) {
            uint32_t p = c.At(x, y);
            *out++ = static_cast<uint8_t>(p);
            // An 8-bit pixel is a palette index, so its low byte is all that is stored.
            if (bits != 8) {
                *out++ = static_cast<uint8_t>(p >> 8);
                *out++ = static_cast<uint8_t>(p >> 16);
                if (bits == 32) *out++ = static_cast<uint8_t>(p >> 24);
            }
        }
        w.Bytes(row);
    }
    return std::move(w.bytes());
}

std::vector<uint8_t> BmpWriter::WriteWithAlpha(const Canvas& c)
{
    constexpr uint32_t kInfo = 108;
    // Four bytes a pixel keep rows aligned without padding.
    const uint32_t stride = static_cast<uint32_t>(c.width()) * 4u;
    const uint32_t dataOffset = 14 + kInfo;
    const uint32_t imageBytes = stride * static_cast<uint32_t>(c.height());

    ByteWriter w;
    w.U8('B');
    w.U8('M');
    w.U32(dataOffset + imageBytes);
    w.U32(0);
    w.U32(dataOffset);
    w.U32(kInfo);
    w.I32(c.width());
    w.I32(c.height());
    w.U16(1);
    w.U16(32);
    w.U32(3);  // BI_BITFIELDS
    w.U32(imageBytes);
    w.I32(2835);
    w.I32(2835);
    w.U32(0);
    w.U32(0);
    w.U32(0x00FF0000);  // red, green, blue and alpha masks
    w.U32(0x0000FF00);
    w.U32(0x000000FF);
    w.U32(0xFF000000);
    w.U32(0x73524742);  // colour space "sRGB"
    // These 48 bytes complete the 108-byte header; a different count would shift the pixels away
    // from dataOffset.
    w.Zeros(36 + 12);   // end points and gammas, unused with sRGB
    w.bytes().reserve(dataOffset + imageBytes);
    // Pixels of a canvas that is not 32-bit get alpha 255.
    for (int y = c.height() - 1; y >= 0; --y)
        for (int x = 0; x < c.width(); ++x) w.U32(c.bits() == 32 ? c.At(x, y) : 0xFF000000u | c.At(x, y));
    return std::move(w.bytes());
}
