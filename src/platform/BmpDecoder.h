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

    enum class PaletteError { None, NotIndexed, TableOutside };
    // Overwrites the 256-entry colour table of an 8-bit picture with `palette` (256 entries of red,
    // green, blue, alpha), stored blue, green, red, alpha as the file keeps them. NotIndexed: not
    // 8-bit, or a table of other than 256 entries; TableOutside: a damaged header, or a table that
    // runs into the pixels or past the member. On an error the bytes are left as they were.
    static PaletteError ReplacePalette(std::span<uint8_t> bytes, const uint8_t* palette);

    // The smallest power of two not below v (1 for 0).
    static uint32_t RoundUpPow2(uint32_t v);
};
