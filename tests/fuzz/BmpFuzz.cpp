// Picture members: decoding at the picture's own size and at a texture's, and the palette swap.
#include <algorithm>
#include <vector>

#include "FuzzSupport.h"
#include "platform/BmpDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    const std::span<const uint8_t> bytes(data, size);
    DecodedImage image;
    if (BmpDecoder::Decode(bytes, 0xFFFF00FF, 0, 0, image) == BmpDecoder::Error::None)
        FUZZ_CHECK(image.pixels.size() == static_cast<size_t>(image.width) * image.height);
    DecodedImage fixed;
    if (BmpDecoder::Decode(bytes, 0, 64, 32, fixed) == BmpDecoder::Error::None)
        FUZZ_CHECK(fixed.pixels.size() == 64u * 32u);
    // The palette swap writes into its own copy; a refusal leaves the bytes as they were.
    std::vector<uint8_t> copy(data, data + size);
    uint8_t palette[1024];
    for (int i = 0; i < 1024; ++i) palette[i] = static_cast<uint8_t>(i * 7);
    if (BmpDecoder::ReplacePalette(copy, palette) != BmpDecoder::PaletteError::None) {
        FUZZ_CHECK(std::equal(copy.begin(), copy.end(), data));
    } else {
        // Only the 256-entry table after the info header changed: the headers and the pixels did not.
        FUZZ_CHECK(size >= 54 + 1024);
        const size_t table = 14 + (size_t{data[14]} | size_t{data[15]} << 8 | size_t{data[16]} << 16 |
                                   size_t{data[17]} << 24);
        const size_t pixels = size_t{data[10]} | size_t{data[11]} << 8 | size_t{data[12]} << 16 | size_t{data[13]} << 24;
        FUZZ_CHECK(table + 1024 <= size && table + 1024 <= pixels);
        FUZZ_CHECK(std::equal(copy.begin(), copy.begin() + static_cast<long>(table), data));
        FUZZ_CHECK(std::equal(copy.begin() + static_cast<long>(table + 1024), copy.end(), data + table + 1024));
        DecodedImage swapped;
        (void)BmpDecoder::Decode(copy, 0xFFFF00FF, 0, 0, swapped);
    }
    return 0;
}
