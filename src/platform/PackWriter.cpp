// Builds an npf pack image.
#include "platform/PackWriter.h"

#include "platform/ByteWriter.h"
#include "platform/PackFile.h"

// Collects uniquely named members and lays them out as a pack image: count, entry table, then the
// data in the same order. Add enforces the limits Build relies on, such as a count that fits a
// signed 16-bit number.
bool PackWriter::Add(const std::string& name, std::vector<uint8_t> data)
{
    if (name.empty() || name.size() >= PackEntry::kNameBytes || Has(name) || members_.size() >= 32767) return false;
    members_.push_back({name, std::move(data)});
    return true;
}

bool PackWriter::Has(const std::string& name) const
{
    for (const Member& m : members_)
        if (m.name == name) return true;
    return false;
}

std::vector<uint8_t> PackWriter::Build() const
{
    ByteWriter w;
    w.I16(static_cast<int16_t>(members_.size()));
    // Data starts behind the table: with two members the first lies at 2 + 72 * 2 = 146.
    uint32_t offset = static_cast<uint32_t>(2 + PackEntry::kBytes * members_.size());
    for (const Member& m : members_) {
        w.FixedString(m.name, PackEntry::kNameBytes);
        w.U32(offset);
        w.U32(static_cast<uint32_t>(m.data.size()));
        offset += static_cast<uint32_t>(m.data.size());
    }
    for (const Member& m : members_) w.Bytes(m.data);
    return std::move(w.bytes());
}
