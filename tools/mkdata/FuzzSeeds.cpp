// The fuzz targets' seed corpora: real members of the packs, the settings defaults, damaged files.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "Canvas.h"
#include "PackSet.h"
#include "net/NetPacket.h"
#include "net/NetPacketMaker.h"
#include "platform/ByteWriter.h"
#include "platform/NetModeRecord.h"
#include "platform/Option2Record.h"
#include "platform/OptionRecord.h"
#include "platform/PackWriter.h"
#include "platform/SettingsFiles.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Members larger than this make slow seeds; their first bytes stand in for them.
constexpr size_t kSeedBytes = 16384;

// Matches a name's tail without regard to case. Only the name's side is lowered, so tail must be
// given in lower case: "Ring.BMP" matches ".bmp", but nothing matches ".BMP".
bool EndsWith(const std::string& s, const char* tail)
{
    // The size test comes first because the comparison runs backwards over the length of t and
    // would pass the front of a shorter s.
    const std::string t(tail);
    return s.size() >= t.size() && std::equal(t.rbegin(), t.rend(), s.rbegin(), [](char a, char b) {
               // The cast is needed because std::tolower is undefined for negative values, which a
               // plain char above 0x7F can have.
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Copies the first n bytes, or the whole buffer when it is shorter, so callers can ask for more
// than there is.
Bytes Head(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size()))); }

// Overwrites four bytes in little-endian order: 8192 (0x2000) is stored as 00 20 00 00.
void Put32(Bytes& b, size_t at, uint32_t v)
{
    // A field that would cross the end is left alone, so a seed made from a very short buffer can
    // come out undamaged instead of growing.
    if (at + 4 > b.size()) return;
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Writes each seed to its own file, in a folder per target under dir_, and remembers whether a
// write went wrong.
class Seeds {
public:
    explicit Seeds(fs::path dir) : dir_(std::move(dir)) {}
    void Add(const std::string& target, const std::string& name, const Bytes& b)
    {
        const fs::path folder = dir_ / target;
        std::error_code ec;
        // The error code is not looked at: without the folder the stream below fails to open, and
        // that clears ok_.
        fs::create_directories(folder, ec);
        // With trunc, a second seed of the same target and name replaces the first.
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        // Once false, ok_ stays false, yet later seeds are still written.
        ok_ = ok_ && static_cast<bool>(out);
    }
    bool ok() const { return ok_; }

private:
    fs::path dir_;
    bool ok_ = true;
};

// A few real members of each kind, the smallest first, at most `most`.
struct Kind {
    // Holds pointers, not copies: the bytes handed to Take must stay alive and unmoved until the
    // seed functions have finished.
    std::vector<std::pair<std::string, const Bytes*>> members;
    void Take(const std::string& name, const Bytes& b) { members.push_back({name, &b}); }
    void Sort()
    {
        // A stable sort keeps members of equal size in the order they were taken, so the same
        // packs give the same choice of seeds.
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return a.second->size() < b.second->size(); });
    }
};

void BmpSeeds(Seeds& s, Kind& bmps)
{
    bmps.Sort();
    int n = 0;
    const Bytes* eightBit = nullptr;
    for (const auto& [name, b] : bmps.members) {
        if (n >= 12) break;
        // Passed-over members don't count towards the twelve.
        if (b->size() > kSeedBytes) continue;
        s.Add("BmpFuzz", "real-" + name, *b);
        // 54 + 1024 is the 14-byte file header, the 40-byte info header and 256 colours of 4
        // bytes. Being larger than that also makes byte 28, the bits per pixel, readable. The
        // first match is the base of the damaged pictures below.
        if (!eightBit && b->size() > 54 + 1024 && (*b)[28] == 8) eightBit = b;
        ++n;
    }
    // After the sort the last member is the largest. If it exceeds 16384 bytes its header promises
    // more pixels than the file holds; a smaller one is written whole.
    if (!bmps.members.empty()) s.Add("BmpFuzz", "cut-large", Head(*bmps.members.back().second, kSeedBytes));
    // Small pictures in each depth the builder writes, with a few texels set.
    for (int bits : {8, 24, 32}) {
        // A width of 13 makes row padding matter: a row takes 13 bytes padded to 16 at 8 bits, 39
        // padded to 40 at 24 bits, and exactly 52 at 32 bits.
        Canvas c(13, 7, bits, 0);
        // Sets a diagonal. At 8 bits the values are palette indices 1 to 7; otherwise the colour
        // is multiplied and wraps at 32 bits, so i = 2 gives 0xFE204060.
        for (int i = 0; i < 7; ++i) c.Set(i, i, bits == 8 ? static_cast<uint32_t>(i + 1) : 0xFF102030u * static_cast<uint32_t>(i));
        s.Add("BmpFuzz", "small-" + std::to_string(bits) + "bit", BmpWriter::Write(c));
    }
    if (!eightBit) return;
    Bytes zeroInfo = *eightBit;
    // Offset 14 is the info header's own size field.
    Put32(zeroInfo, 14, 0);
    s.Add("BmpFuzz", "damaged-info-size-0", zeroInfo);
    Bytes shortTable = *eightBit;
    // Offset 46 is the number of colours used: the header now claims 16 while the file still
    // carries the longer table.
    Put32(shortTable, 46, 16);
    s.Add("BmpFuzz", "damaged-16-colours", shortTable);
    Bytes pixelsInTable = *eightBit;
    // Offset 10 says where the pixels start; 154 falls inside the colour table, which runs from 54
    // to 1077.
    Put32(pixelsInTable, 10, 54 + 100);
    s.Add("BmpFuzz", "damaged-pixels-in-table", pixelsInTable);
    Bytes huge = *eightBit;
    Put32(huge, 18, 8192);
    // As a signed height this is -8192. With the width above, the header asks for 8192 x 8192 =
    // 67108864 bytes of 8-bit pixels from a small file.
    Put32(huge, 22, 0xFFFFE000u);  // top-down, 8192 rows
    s.Add("BmpFuzz", "damaged-huge", huge);
    // Thirty bytes end just after the bits per pixel field, in the middle of the info header.
    s.Add("BmpFuzz", "damaged-header-only", Head(*eightBit, 30));
}

void WaveSeeds(Seeds& s, Kind& waves)
{
    waves.Sort();
    int n = 0;
    for (const auto& [name, b] : waves.members) {
        if (n >= 6) break;
        // Long sounds are shortened rather than passed over, so the six smallest are used whatever
        // their size.
        s.Add("WaveFuzz", "real-" + name, Head(*b, 2048));  // the chunks, and the start of the data
        ++n;
    }
    if (waves.members.empty()) return;
    const Bytes head = Head(*waves.members.front().second, 2048);
    Bytes hugeFmt = head;
    // In the usual layout the fmt chunk's size is at 16. A value this near 2^32 makes 32-bit sums
    // wrap: 20 + 0xFFFFFFF0 gives 4.
    Put32(hugeFmt, 16, 0xFFFFFFF0u);
    s.Add("WaveFuzz", "damaged-fmt-size", hugeFmt);
    Bytes hugeData = head;
    // Offset 40 is the data chunk's size when the fmt chunk has 16 bytes: 12 + 8 + 16 + 4.
    Put32(hugeData, 40, 0xFFFFFFF0u);
    s.Add("WaveFuzz", "damaged-data-size", hugeData);
    // The RIFF header (12 bytes) and a 16-byte fmt chunk with its header (24) make 36, so the cut
    // falls right before the data chunk.
    s.Add("WaveFuzz", "damaged-no-data", Head(head, 36));
}

// Record files (stages, routes): the real ones, a count beyond the records, a cut record, a NaN.
void RecordSeeds(Seeds& s, const char* target, Kind& files)
{
    // Sorting puts the smallest file in front, and the damaged seeds below are made from it.
    files.Sort();
    for (const auto& [name, b] : files.members)
        if (b->size() <= kSeedBytes) s.Add(target, "real-" + name, *b);
    if (files.members.empty()) return;
    const Bytes& small = *files.members.front().second;
    Bytes count = small;
    if (count.size() >= 4) {
        // These are the characters 9999, not a binary number.
        count[0] = '9', count[1] = '9', count[2] = '9', count[3] = '9';
        s.Add(target, "damaged-count", count);
    }
    // Three bytes off the end leave the file stopping part-way; a file of ten bytes or fewer is
    // written whole.
    s.Add(target, "damaged-cut", Head(small, small.size() > 10 ? small.size() - 3 : small.size()));
    Bytes nan = small;
    // The bit pattern of the NaN goes in at bytes 8 to 11. A file shorter than 12 bytes stays as
    // it was.
    Put32(nan, 8, std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN()));
    s.Add(target, "damaged-nan", nan);
}

void PackSeeds(Seeds& s, const PackSet& set, const std::map<std::string, Bytes>& images)
{
    // Real pack images that are small, and one made of small real members.
    for (const auto& [name, image] : images)
        if (image.size() <= kSeedBytes) s.Add("PackFuzz", "real-" + name, image);
    PackWriter small;
    int n = 0;
    set.ForEachMember([&](const std::string&, const std::string& name, const Bytes& data) {
        // n goes up only when the pack accepts the member, so a refused one doesn't use up one of
        // the three places.
        if (n < 3 && data.size() <= 512 && small.Add(name, data)) ++n;
    });
    const Bytes pack = small.Build();
    s.Add("PackFuzz", "small-members", pack);
    Bytes negative = pack;
    // Both bytes of the leading count become 0xFF, which is -1 when read as a signed 16-bit
    // number.
    negative[0] = 0xFF, negative[1] = 0xFF;
    s.Add("PackFuzz", "damaged-count", negative);
    Bytes pastEnd = pack;
    // The offset field is at 66 and the size field directly after it, at 70. Each seed damages one
    // of them and keeps the other intact.
    Put32(pastEnd, 2 + 64, 0xFFFFFFF0u);
    s.Add("PackFuzz", "damaged-offset", pastEnd);
    Bytes bigSize = pack;
    Put32(bigSize, 2 + 68, 0x7FFFFFFFu);
    s.Add("PackFuzz", "damaged-size", bigSize);
    // Forty bytes end before the first offset field at 66.
    s.Add("PackFuzz", "damaged-table-cut", Head(pack, 40));
}

// Serialises a record through its own Write, so the seeds follow the layout the records write. Any
// type with Write(ByteWriter&) will do.
template <class Record>
Bytes BytesOf(const Record& r)
{
    ByteWriter w;
    r.Write(w);
    return w.bytes();
}

void SettingsSeeds(Seeds& s)
{
    struct File {
        const char* target;
        Bytes defaults;
    };
    const File files[] = {
        {"KeyFileFuzz", SettingsFiles::KeyBytes(SettingsFiles::DefaultKeys(2))},
        {"OptionFileFuzz", BytesOf(OptionRecord::Defaults())},
        {"Option2FileFuzz", BytesOf(Option2Record{})},
        {"NetModeFileFuzz", BytesOf(NetModeRecord::Defaults())},
    };
    for (const File& f : files) {
        s.Add(f.target, "defaults", f.defaults);
        s.Add(f.target, "damaged-short", Head(f.defaults, f.defaults.size() / 2));
        // The parentheses matter: they make a buffer of the default's length filled with 0xFF,
        // where braces would mean a list of two values.
        s.Add(f.target, "damaged-all-ff", Bytes(f.defaults.size(), 0xFF));
        Bytes longer = f.defaults;
        // Nine extra bytes follow a complete, unchanged record.
        longer.insert(longer.end(), 9, 0x41);
        s.Add(f.target, "damaged-long", longer);
    }
}

// Datagrams as peers send them: one message of every kind, several in one, and damaged ones.
void DatagramSeeds(Seeds& s)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    std::vector<Bytes> messages;
    // Stores the n bytes just built in buf, then clears buf. The copy has to come first, and the
    // clearing keeps one message's bytes from showing up in the next.
    auto add = [&](int n) {
        NetPacket p(buf, static_cast<size_t>(n));
        messages.push_back(p.data);
        std::fill(std::begin(buf), std::end(buf), uint8_t{0});
    };
    InputRecord recs[40];
    // The first argument falls from 40 to 1 as the index rises; recs[3] gets 37 and the word 111.
    for (int i = 0; i < 40; ++i) recs[i] = InputRecord::FromWord(static_cast<uint32_t>(40 - i), static_cast<uint16_t>(i * 37));
    add(NetPacketMaker::MakeInput(buf, recs, 10));
    add(NetPacketMaker::MakeInputAll(buf, recs, 4, 10));
    add(NetPacketMaker::MakeWatchSync(buf, {120, 108}));
    add(NetPacketMaker::MakeLogin(buf, NetPacketMaker::MakeName(u"Brackwen Quillmoor", 12), 12, 4, net::kProtocolVersion));
    add(NetPacketMaker::MakeLogin(buf, NetPacketMaker::MakeName(u"Spectator", 12), 3, 5, net::kProtocolVersion));
    add(NetPacketMaker::MakeLoginOk(buf, 2));
    for (uint8_t k : {7, 9, 10, 11, 17, 18}) add(NetPacketMaker::MakeKind(buf, k));
    add(NetPacketMaker::MakeSceneStart(buf, 4321));
    add(NetPacketMaker::MakeLobbyStart(buf, {5, 4321, 3, {1, 0, 2, 3}}));
    add(NetPacketMaker::MakeLobbyState(buf, net::LobbyState{}));
    add(NetPacketMaker::MakeMemberStatus(buf, {1, 1}));
    add(NetPacketMaker::MakeSetup(buf, net::Setup{}));
    Bytes all;
    for (size_t i = 0; i < messages.size(); ++i) {
        // Byte 4 of the message names the seed, so each message must have at least five bytes.
        s.Add("DatagramFuzz", "kind-" + std::to_string(messages[i][4]), messages[i]);
        all.insert(all.end(), messages[i].begin(), messages[i].end());
    }
    s.Add("DatagramFuzz", "every-kind", all);
    Bytes cut = messages[0];
    // Only a byte of the length at the front changes; the bytes behind it stay as built.
    cut[3] = 0xFF;
    s.Add("DatagramFuzz", "damaged-cut", cut);
    s.Add("DatagramFuzz", "damaged-length-zero", Bytes{0, 0, 0, 0, 1, 2, 3});
    s.Add("DatagramFuzz", "damaged-tail", Bytes{0, 0, 0, 5, 9, 0, 0});
}


// Input sequences (InputSequenceFuzz: a delay byte, then steps of an op byte, a relative frame byte
// and the op's bytes): a lockstep exchange, a flood of forged records, a member who leaves.
void InputSequenceSeeds(Seeds& s)
{
    // Appends one step: op, relative frame, then two bytes per record. The first is i * 17 cut to
    // eight bits, so record 16 holds 16 (272 - 256). Ops that need other bytes get them pushed by
    // the caller straight afterwards; leaving one out would shift the meaning of all that follows.
    auto block = [](Bytes& b, uint8_t op, int8_t rel, int records) {
        b.push_back(op);
        b.push_back(static_cast<uint8_t>(rel));
        for (int i = 0; i < records; ++i) {
            b.push_back(static_cast<uint8_t>(i * 17));
            b.push_back(0);
        }
    };
    Bytes lockstep = {4};
    // A round takes 3 + 22 + 82 + 2 = 109 bytes, so the seed is 1 + 40 * 109 = 4361 bytes long.
    for (int f = 0; f < 40; ++f) {
        block(lockstep, 0x02, 0, 0);          // own input
        lockstep.push_back(static_cast<uint8_t>(f));
        block(lockstep, 0x10, 10, 10);        // kind 1 of line 1, ten records up to newest + 10
        block(lockstep, 0x01, 1, 40);         // kind 2 one frame on
        block(lockstep, 0x05, 0, 0);          // assemble
    }
    s.Add("InputSequenceFuzz", "lockstep", lockstep);
    Bytes flood = {8};
    for (int i = 0; i < 40; ++i) {
        block(flood, 0x13, 1, 0);             // one record of line 1 at its newest + 1
        flood.push_back(3);
    }
    for (int l = 0; l < 4; ++l) {
        block(flood, static_cast<uint8_t>(0x04 | (l << 4)), 5, 0);  // fills to newest + 5
    }
    block(flood, 0x05, 0, 0);
    s.Add("InputSequenceFuzz", "forged-flood", flood);
    Bytes leave = {1};
    for (int f = 0; f < 20; ++f) {
        for (int l = 0; l < 4; ++l) {
            if (l == 2 && f > 4) continue;    // line 2 stops at frame 5
            block(leave, static_cast<uint8_t>(0x03 | (l << 4)), 1, 0);
            leave.push_back(1);
        }
        block(leave, 0x05, 0, 0);
    }
    block(leave, 0x24, 15, 0);                // the left member's line filled 15 frames on
    block(leave, 0x05, 0, 0);
    block(leave, 0x0E, 0, 0);                 // a read through the seat map
    // The eight bytes 0 to 7 belong to op 0x0E above.
    for (int i = 0; i < 8; ++i) leave.push_back(static_cast<uint8_t>(i));
    s.Add("InputSequenceFuzz", "member-leaves", leave);
}

}  // namespace

bool WriteFuzzSeeds(const PackSet& set, const std::string& dir)
{
    Seeds s(dir);
    Kind bmps, waves, stages, routes;
    // Sorts the members into kinds by file ending. The kinds point at the set's own bytes, so the
    // set must not change before the last RecordSeeds call.
    set.ForEachMember([&](const std::string&, const std::string& name, const Bytes& data) {
        if (EndsWith(name, ".bmp")) bmps.Take(name, data);
        if (EndsWith(name, ".wav")) waves.Take(name, data);
        if (EndsWith(name, ".stg")) stages.Take(name, data);
        if (EndsWith(name, ".rcd")) routes.Take(name, data);
    });
    const std::map<std::string, Bytes> images = set.Build();
    PackSeeds(s, set, images);
    BmpSeeds(s, bmps);
    WaveSeeds(s, waves);
    RecordSeeds(s, "StageFuzz", stages);
    RecordSeeds(s, "RouteFuzz", routes);
    SettingsSeeds(s);
    DatagramSeeds(s);
    InputSequenceSeeds(s);
    // False if a seed's stream was seen to fail; the seeds written up to then and after it remain
    // on disk.
    return s.ok();
}
