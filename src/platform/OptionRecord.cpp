// Option.dat image: defaults, field codec, range checks.
#include "platform/OptionRecord.h"

#include <algorithm>
#include <cstring>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

// Builds, decodes, encodes and range-checks the option image. Read and Write go through the fields
// in one shared order, paddings included, so a change to one must be made in the other; the widths
// add up to 4 + 256 + 24 = 284 bytes. Read takes the values as they come, and Sanitize is the
// separate step that brings them into range.
OptionRecord OptionRecord::Defaults()
{
    OptionRecord r;
    static constexpr char kText[] = "Halvenstrome 1.10";
    // sizeof kText counts the closing NUL; the rest of the array is zero already.
    std::memcpy(r.versionText.data(), kText, sizeof kText);
    return r;
}

OptionRecord OptionRecord::Read(ByteReader& in)
{
    OptionRecord r;
    r.formatVersion = in.F32();
    in.Bytes(r.versionText.data(), r.versionText.size());
    r.fullScreen = in.U16();
    r.musicVolume = in.U16();
    r.effectsVolume = in.U16();
    r.padding0 = in.U16();
    r.voiceCount = in.U32();
    r.voiceQuarters = in.U16();
    r.padding1 = in.U16();
    r.voiceBest = in.U32();
    r.voiceBestQuarters = in.U16();
    r.reserved = in.U16();
    return r;
}

void OptionRecord::Write(ByteWriter& out) const
{
    out.F32(formatVersion);
    out.Bytes({reinterpret_cast<const uint8_t*>(versionText.data()), versionText.size()});
    out.U16(fullScreen);
    out.U16(musicVolume);
    out.U16(effectsVolume);
    out.U16(padding0);
    out.U32(voiceCount);
    out.U16(voiceQuarters);
    out.U16(padding1);
    out.U32(voiceBest);
    out.U16(voiceBestQuarters);
    out.U16(reserved);
}

void OptionRecord::Sanitize()
{
    // The last byte is given up so that the text ends within the array.
    versionText.back() = 0;
    fullScreen = fullScreen == 1 ? 1 : 0;  // only 1 asks for full screen
    musicVolume = std::min<uint16_t>(musicVolume, 10);
    effectsVolume = std::min<uint16_t>(effectsVolume, 10);
    voiceCount = std::min<uint32_t>(voiceCount, 999999999u);
    voiceQuarters = std::min<uint16_t>(voiceQuarters, 3);
    voiceBest = std::min<uint32_t>(voiceBest, 999999999u);
    voiceBestQuarters = std::min<uint16_t>(voiceBestQuarters, 3);
}
