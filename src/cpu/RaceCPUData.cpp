// The race route data: route file reading and the route queries of the computer runners.
#include "cpu/RaceCPUData.h"

#include <cstdio>

#include "platform/ByteReader.h"
#include "platform/ErrorReport.h"
#include "platform/GameRandom.h"
#include "platform/PackFile.h"
#include "platform/Utf16.h"

namespace {

// Loads a route file into the first slot and answers position questions by scanning its records in
// file order. Create has to run before Load does anything. Load fetches the file image and Parse
// walks it twice: CountRecords proves that the records fit, then a second reader decodes them. The
// queries filter by record type and test the probe with IsInside; area and zone queries stop at
// the first hit, whereas FindJumpCommand scans to the end and keeps the last one.
bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }

// The low and high 16-bit halves of a parameter word.
uint16_t Low(uint32_t w) { return static_cast<uint16_t>(w & 0xFFFFu); }
uint16_t High(uint32_t w) { return static_cast<uint16_t>(w >> 16); }

}  // namespace

bool RaceCPUData::Create(int32_t slots)
{
    // A count of zero or less is refused before the cast to size_t, where a negative value would
    // become huge.
    if (!slots_.empty() || slots <= 0) return false;
    slots_.resize(static_cast<size_t>(slots));
    return true;
}

void RaceCPUData::Release() { slots_.clear(); }

// The pointer leads into the slot vector, so it dangles after Release.
RouteSlot* RaceCPUData::Slot(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(slots_.size())) return nullptr;
    return &slots_[static_cast<size_t>(index)];
}

int32_t RaceCPUData::Count() const { return slots_.empty() ? 0 : slots_[0].Count(); }

const RouteRecord* RaceCPUData::Record(int32_t index) const
{
    if (slots_.empty() || index < 0 || index >= slots_[0].Count()) return nullptr;
    return &slots_[0].records[static_cast<size_t>(index)];
}

std::string RaceCPUData::FileName(int16_t section, uint32_t variant)
{
    // Section 4 with variant 1 gives "kou05.rcd"; section 13 or -1 falls back to number 01.
    int n = section >= 0 && section <= 12 ? section + 1 : 1;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%02d.rcd", variant != 0 ? "kou" : "race", n);
    return buf;
}

void RaceCPUData::Load(int16_t section, uint32_t variant)
{
    RouteSlot* slot = Slot(0);
    if (!slot) return;
    std::vector<uint8_t> image;
    // A member that cannot be read has been reported by the pack reader: the slot stays empty.
    if (PackReadMember(kPack, utf16::FromUtf8(FileName(section, variant)), image) == 0) return;
    Parse(*slot, image);
}

// These counts must match what Parse reads: type 1 takes two corner floats and two packed words,
// so 4; type 2 takes two floats and one word, so 3. If they differ, each later record is decoded
// from the wrong offset.
int RaceCPUData::ParamWordCount(int32_t type)
{
    switch (type) {
    case kRouteTarget:
    case kRouteJump: return 4;
    case kRouteArea:
    case kRouteValueZone: return 3;
    case kRouteWalkZone:
    case kRouteNoAttack: return 2;
    default: return 0;
    }
}

int32_t RaceCPUData::CountRecords(std::span<const uint8_t> image)
{
    if (image.size() < kCountBytes) return -1;
    size_t i = 0;
    while (i < kCountBytes && IsBlank(image[i])) ++i;
    // A field of blank, '1', '2', NUL gives 12. "1234" fills all four bytes without an end mark
    // and is rejected. A NUL with no digits before it counts as 0, a valid empty route.
    int32_t count = 0;
    while (i < kCountBytes && image[i] >= '0' && image[i] <= '9') {
        count = count * 10 + (image[i] - '0');
        ++i;
    }
    // The digits end inside the field, at a NUL or a blank: at most three of them, no sign.
    if (i >= kCountBytes || (image[i] != 0 && !IsBlank(image[i]))) return -1;
    // Every record must lie wholly inside the image.
    ByteReader r(image);
    r.Skip(kCountBytes);
    for (int32_t n = 0; n < count; ++n) {
        int32_t type = r.I32();
        // The type is already read, so a type 1 record skips 16 head bytes and 16 parameter bytes,
        // 36 in all. Bytes after the last record are not checked.
        if (!r.Skip(kRecordHead - 4 + 4 * static_cast<size_t>(ParamWordCount(type)))) return -1;
    }
    return count;
}

void RaceCPUData::InitRaceCPUData(RouteSlot& slot, int32_t n)
{
    if (!slot.records.empty()) ErrorReport::Show(u"初期化失敗。", "RaceCPUData::InitRaceCPUData", 0);
    slot.records.assign(static_cast<size_t>(n), RouteRecord{});
}

bool RaceCPUData::Parse(RouteSlot& slot, std::span<const uint8_t> image)
{
    int32_t count = CountRecords(image);
    if (count < 0) {
        // Old records go too, so the queries cannot answer from a previous route.
        slot.records.clear();
        ErrorReport::Show(u"ルートデータ読み込み失敗。", "RaceCPUData::Parse", 1);
        return false;
    }
    InitRaceCPUData(slot, count);
    // Decoding starts again from the first byte; the reads below need no end checks because
    // CountRecords has walked the same layout.
    ByteReader r(image);
    r.Skip(kCountBytes);
    for (RouteRecord& rec : slot.records) {
        rec.type = r.I32();
        rec.x = r.F32();
        rec.y = r.F32();
        rec.z = r.F32();
        r.Skip(4);
        // Type 7 gets the flag but has no parameters in the file, so its high corner stays 0.
        rec.hasParams = rec.type >= kRouteTarget && rec.type <= kRouteSeven;
        RouteParams& q = rec.params;
        if (rec.type >= kRouteTarget && rec.type <= kRouteNoAttack) {
            q.x2 = r.F32();
            q.z2 = r.F32();
        }
        uint32_t w = 0;
        switch (rec.type) {
        case kRouteTarget:
            w = r.U32();
            // Two values share a word, the low half first: 0x00320007 gives threshold 7 and chance
            // 50.
            q.threshold = static_cast<int16_t>(Low(w));
            q.chance = static_cast<int16_t>(High(w));
            w = r.U32();
            q.node = Low(w);
            q.branch = High(w);
            break;
        case kRouteArea:
            w = r.U32();
            q.areaNode = static_cast<int16_t>(Low(w));
            q.branch = High(w);
            break;
        case kRouteJump:
            w = r.U32();
            q.ratingLimit = static_cast<int16_t>(Low(w));
            q.chance = static_cast<int16_t>(High(w));
            w = r.U32();
            q.command = Low(w);
            break;
        case kRouteValueZone:
            q.value = Low(r.U32());
            break;
        default: break;
        }
    }
    return true;
}

// Rectangle bounds are inclusive. The record's height must lie within the body's span: with py 100
// and height 20, record heights 100 to 120 match. The comparisons are written so that a NaN
// position fails.
bool RaceCPUData::IsInside(const RouteProbe& p, const RouteRecord& r)
{
    if (!r.hasParams) return false;
    const float pz = p.z + p.zOffset;
    if (!(r.z <= pz && pz <= r.params.z2)) return false;
    const float px = p.x + p.xOffset;
    if (!(r.x <= px && px <= r.params.x2)) return false;
    if (r.y >= 1000.0f) return true;
    const float py = p.y + p.yOffset;
    return py <= r.y && r.y <= py + p.height;
}

int32_t RaceCPUData::FindArea(const RouteProbe& p) const
{
    if (slots_.empty()) return -1;
    const std::vector<RouteRecord>& recs = slots_[0].records;
    for (size_t i = 0; i < recs.size(); ++i) {
        const RouteRecord& r = recs[i];
        if (r.type != kRouteArea) continue;
        // An any-height area does not count for an airborne body; an area with a real height still
        // can.
        if (r.y >= 1000.0f && p.airborne != 0) continue;
        if (IsInside(p, r)) return static_cast<int32_t>(i);
    }
    return -1;
}

std::vector<RouteRecord> RaceCPUData::CollectTargets(uint16_t node, uint16_t branch) const
{
    std::vector<RouteRecord> out;
    if (slots_.empty()) return out;
    for (const RouteRecord& r : slots_[0].records) {
        if (r.type == kRouteTarget && r.hasParams && r.params.node == node && r.params.branch == branch)
            out.push_back(r);
    }
    return out;
}

int32_t RaceCPUData::FindJumpCommand(const RouteProbe& p, int32_t rating) const
{
    int32_t result = -1;
    if (slots_.empty()) return result;
    for (const RouteRecord& r : slots_[0].records) {
        if (r.type != kRouteJump || r.params.ratingLimit < rating || !IsInside(p, r)) continue;
        const int16_t chance = r.params.chance;
        // A chance of 0 means certain here, just like 100, and costs no draw.
        if (chance == 0 || chance == 100) {
            result = r.params.command;
            continue;
        }
        // One draw for every such command, in file order, whether or not an earlier one matched.
        const int roll = GameRandom::Next() % 100;
        // Rolls 0 to 29 pass a chance of 30. A later match overwrites an earlier one, so the file
        // order of overlapping jump records sets their priority.
        if (roll < chance) result = r.params.command;
    }
    return result;
}

int32_t RaceCPUData::FindFirst(int32_t type, const RouteProbe& p) const
{
    if (slots_.empty()) return -1;
    const std::vector<RouteRecord>& recs = slots_[0].records;
    for (size_t i = 0; i < recs.size(); ++i) {
        if (recs[i].type == type && IsInside(p, recs[i])) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t RaceCPUData::FindValueZone(const RouteProbe& p) const
{
    int32_t i = FindFirst(kRouteValueZone, p);
    // A zone's value may be 0, so callers must compare with -1 to detect a miss.
    return i < 0 ? -1 : slots_[0].records[static_cast<size_t>(i)].params.value;
}

// The answer is a record index, and 0 is a hit.
int32_t RaceCPUData::FindZone5(const RouteProbe& p) const { return FindFirst(kRouteWalkZone, p); }

int32_t RaceCPUData::FindZone6(const RouteProbe& p) const { return FindFirst(kRouteNoAttack, p); }
