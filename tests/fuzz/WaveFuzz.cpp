// WAV members: the format, the data chunk's size and reads of it, inside a pack served from memory,
// and the sound made of them played through the mixer as the sound bank plays it.
#include <algorithm>
#include <vector>

#include "FuzzSupport.h"
#include "platform/DSWaveOpenClass.h"
#include "platform/PackFile.h"
#include "platform/SoundMixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    static const std::u16string pack = u"data\\fuzz.npf";
    // The member is the whole image, 3 bytes in (as if after a short pack table).
    std::vector<uint8_t> image(3, 0x5A);
    image.insert(image.end(), data, data + size);
    PackSetMemoryImage(pack, image);
    const uint32_t memberSize = static_cast<uint32_t>(size), memberOffset = 3;
    DSWaveOpenClass reader;
    WaveFormat format;
    uint32_t spare = 0;
    const bool hasFormat = reader.ReadFormat(pack, format, &spare, memberSize, memberOffset);
    const uint32_t dataSize = reader.ProbeDataSize(pack, memberSize, memberOffset);
    FUZZ_CHECK(dataSize <= memberSize);
    FUZZ_CHECK(hasFormat || dataSize == 0);
    std::vector<uint8_t> out;
    const uint32_t whole = reader.ReadData(pack, out, format, 0, memberSize, memberOffset, 0, &spare);
    FUZZ_CHECK(whole == out.size() && whole == dataSize);
    {
        SoundMixer mixer;
        std::unique_ptr<SoundBuffer> sound = mixer.CreateBuffer(format, whole);
        if (sound) {
            FUZZ_CHECK(format.IsPlayable());
            FUZZ_CHECK(sound->Write(0, out.data(), whole));
            sound->Play(true);
            int16_t pcm[2 * 300];
            mixer.Render(pcm, 300);
            sound->Stop();
        }
    }
    // A stream's reads: pieces from a few positions, one past the end.
    for (uint32_t at : {0u, 7u, dataSize / 2, dataSize, dataSize + 1}) {
        const uint32_t got = reader.ReadData(pack, out, format, 100, memberSize, memberOffset, at, &spare);
        FUZZ_CHECK(got == out.size() && got <= 100);
        FUZZ_CHECK(at >= dataSize ? got == 0 : got == std::min<uint32_t>(100, dataSize - at));
    }
    PackClearMemoryImage(pack);
    return 0;
}
