// Decodes BMP pictures held in memory into ARGB texels, with colour key, sizing and palette swap.
// Pure functions of their bytes: any thread may call them.
#pragma once
#include <cstdint>
#include <span>

#include "platform/DecodedImage.h"

class BmpDecoder {
public:
    enum class Error {
        None,
        TruncatedHeader,  // shorter than the file and info headers
        NotBmp,           // no "BM"
        BadInfoHeader,    // info header size, planes, width or height out of range
        BadBitCount,      // not 1, 4, 8, 24 or 32 bits per pixel
        Compressed,       // only uncompressed pictures are read (and 32-bit bit fields with alpha)
        PaletteOutside,   // the colour table runs past the pixels or the member
        PixelsOutside,    // the pixel rows run past the member
    };

    // Decodes the picture. width x height 0 x 0 gives the picture's size rounded up to powers of
    // two; other sizes are taken as they are. The picture sits at the top-left corner, unscaled;
    // texels outside it are transparent black. Texels of exactly `colourKey` (ARGB; 0 = none)
    // become transparent black. A 32-bit picture is opaque unless its info header (56 bytes or
    // more, bit fields) has the masks of red, green, blue and alpha in the usual bytes: then each
    // pixel keeps its own alpha.
    static Error Decode(std::span<const uint8_t> bytes, uint32_t colourKey, uint32_t width, uint32_t height,
                        DecodedImage& out);

    // The same in two steps, for a loader that writes the rows straight into a texture a band at a
    // time: Open checks the picture and fixes the output size (as Decode does), DecodeRows writes
    // output rows first .. first + count - 1 (`stride` texels apart), padding included.
    struct Picture {
        std::span<const uint8_t> bytes;
        uint32_t width = 0, height = 0;  // the output's size
        uint32_t pictureWidth = 0, pictureRows = 0;
        uint32_t bitCount = 0, offBits = 0;
        uint64_t fileStride = 0;
        bool topDown = false;
        bool alpha = false;  // 32 bits whose fourth byte is alpha
        uint32_t colourKey = 0;
        uint32_t colours[256] = {};  // the table, the colour key already applied
    };
    static Error Open(std::span<const uint8_t> bytes, uint32_t colourKey, uint32_t width, uint32_t height,
                      Picture& out);
    static void DecodeRows(const Picture& picture, uint32_t first, uint32_t count, uint32_t* out, size_t stride);

    enum class PaletteError { None, NotIndexed, TableOutside };
    // Overwrites the 256-entry colour table of an 8-bit picture with `palette` (256 entries of red,
    // green, blue, alpha), stored blue, green, red, alpha as the file keeps them. NotIndexed: not
    // 8-bit, or a table of other than 256 entries; TableOutside: a damaged header, or a table that
    // runs into the pixels or past the member. On an error the bytes are left as they were.
    static PaletteError ReplacePalette(std::span<uint8_t> bytes, const uint8_t* palette);

    // The smallest power of two not below v (1 for 0).
    static uint32_t RoundUpPow2(uint32_t v);
};
