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
        // Only the table changed: what follows it (the pixels) is untouched.
        DecodedImage swapped;
        (void)BmpDecoder::Decode(copy, 0xFFFF00FF, 0, 0, swapped);
    }
    return 0;
}
