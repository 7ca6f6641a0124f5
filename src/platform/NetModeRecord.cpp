// NetMode.dat image: defaults, field codec, range checks.
#include "platform/NetModeRecord.h"

#include <algorithm>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

// Makes the default network settings and carries them to and from their byte image, with Read and
// Write keeping one field order. Read takes values as they come; Sanitize is a separate step that
// brings them into range, so the limits hold only after it has run.
NetModeRecord NetModeRecord::Defaults()
{
    NetModeRecord r;
    SetText(r.addressText, u"0.0.0.0");
    SetText(r.playerName, u"Brackwen Quillmoor");
    return r;
}

NetModeRecord NetModeRecord::Read(ByteReader& in)
{
    NetModeRecord r;
    r.port = in.U16();
    r.reserved = in.U16();
    r.inputDelay = in.U32();
    r.maxSpectators = in.U32();
    for (char16_t& c : r.addressText) c = static_cast<char16_t>(in.U16());
    r.icon = in.U16();
    for (char16_t& c : r.playerName) c = static_cast<char16_t>(in.U16());
    r.joinAsSpectator = in.U16();
    return r;
}

void NetModeRecord::Write(ByteWriter& out) const
{
    out.U16(port);
    out.U16(reserved);
    out.U32(inputDelay);
    out.U32(maxSpectators);
    for (char16_t c : addressText) out.U16(static_cast<uint16_t>(c));
    out.U16(icon);
    for (char16_t c : playerName) out.U16(static_cast<uint16_t>(c));
    out.U16(joinAsSpectator);
}

void NetModeRecord::Sanitize()
{
    inputDelay = InputDelay::Clamp(inputDelay);
    maxSpectators = std::min(maxSpectators, kMaxSpectators);
    if (icon >= kIconCount) icon = 0;
    // A field that was read may hold no zero at all; this ends it at the cost of its last unit at
    // most.
    addressText.back() = 0;
    playerName.back() = 0;
}

std::u16string NetModeRecord::Text(const std::array<char16_t, kTextUnits>& field)
{
    // Without a zero in the field, the search ends at field.end() and all its units are the text.
    auto end = std::find(field.begin(), field.end(), u'\0');
    return std::u16string(field.begin(), end);
}

void NetModeRecord::SetText(std::array<char16_t, kTextUnits>& field, std::u16string_view text)
{
    // Clearing first leaves no rest of a longer old text in the image, and since the copy stops
    // one unit short, the last unit stays zero.
    field.fill(0);
    size_t n = std::min(text.size(), kTextUnits - 1);
    std::copy_n(text.begin(), n, field.begin());
}
