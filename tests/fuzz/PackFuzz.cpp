// Pack files: the member table with the whole-member reader and the lookup, on a pack image served
// from memory. (The chunked reader shares the lookup; its pauses between chunks would make a run crawl.)
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/ByteReader.h"
#include "platform/PackFile.h"
#include "platform/Utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    static const std::u16string pack = u"data\\fuzz.npf";
    const std::span<const uint8_t> image(data, size);
    PackSetMemoryImage(pack, image);
    // Look for the names the table holds (the first two entries), and one it does not.
    std::vector<std::u16string> names = {u"absent.bmp"};
    ByteReader in(image);
    in.Skip(2);
    for (int i = 0; i < 2 && in.remaining() >= 72; ++i) {
        names.push_back(utf16::FromUtf8(in.FixedString(64)));
        in.Skip(8);
    }
    for (const std::u16string& name : names) {
        std::vector<uint8_t> out;
        const uint32_t n = PackReadMember(pack, name, out);
        FUZZ_CHECK(n == out.size());
        FUZZ_CHECK(n <= size);
        uint32_t offset = 0;
        const uint32_t f = PackFindMember(pack, name, offset);
        FUZZ_CHECK(f == 0 || static_cast<uint64_t>(offset) + f <= size);
    }
    PackClearMemoryImage(pack);
    return 0;
}
