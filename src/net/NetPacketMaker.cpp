// The message codec: builds every kind's payload into a buffer and reads received ones back.
#include "net/NetPacketMaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/InputDelay.h"
#include "platform/WeaponKinds.h"

namespace net {

// Translates each message between its struct and a flat payload: one kind byte, then fields at
// fixed offsets with filler bytes between some of them. The typed Make functions serialize into
// the caller's buffer and return the payload size, without the length header that NetPacket adds.
// The typed Read functions note the sender and reset the output, then DataOf checks kind and
// length against the table here, and a Decode function (the input kinds need none) checks the
// values. IsWellFormed runs the same decoders on a bare payload. A layout change therefore has to
// touch the length table, the maker and the decoder together.
int DataLength(uint8_t kind)
{
    switch (kind) {
    // Six bytes per record: a 32-bit frame and a 16-bit input word, so 60 bytes for one line and
    // 240 for all four.
    case PACKET_STYLE_INPUT: return 6 * kRecordsPerLine;
    case PACKET_STYLE_INPUT_ALL: return 6 * kRecordsPerLine * kLines;
    case PACKET_STYLE_WATCH_SYNC: return 8;
    case PACKET_STYLE_LOGIN:
    // 12 name units of 2 bytes, the icon byte and the 16-bit version: 24 + 1 + 2 = 27.
    case PACKET_STYLE_LOGIN_WATCH: return 27;
    case PACKET_STYLE_LOGIN_OK: return 2;
    case PACKET_STYLE_SCENE_START: return 8;
    case PACKET_STYLE_LOBBY_START: return 28;
    // The fields before the rule block take 222 bytes (6 cursor and editor, 4 order, 192 names, 16
    // slot bytes, 4 for the start flag and its filler), which leaves 110 for the rule block.
    case PACKET_STYLE_LOBBY_STATE: return 332;
    case PACKET_STYLE_MEMBER_STATUS: return 4;
    // Rules 110, filler, scene and seed 10, four team summaries 336, names 192, delay and players
    // 8, seat order 16, event and round 4, multiplier 4, team totals 8, member points 40: 728 in
    // all.
    case PACKET_STYLE_SETUP: return 728;
    case PACKET_STYLE_LOGIN_CLOSED:
    case PACKET_STYLE_DISBAND:
    case PACKET_STYLE_START_ACK:
    case PACKET_STYLE_SCENE_READY:
    case PACKET_STYLE_SETUP_REQUEST:
    case PACKET_STYLE_SCENE_MISMATCH: return 0;
    // Kind 0 (what GetKind gives for an empty packet), the unassigned 8 and everything above 18
    // end here, and callers refuse them through the negative length.
    default: return -1;
    }
}

}  // namespace net

namespace {

using namespace net;

// The scenes a spectator can follow, and the host scenes a set-up message can name.
bool IsFollowedScene(uint32_t id)
{
    switch (id) {
    case 18: case 20: case 22: case 24: case 26: case 106: case 107: case 108: return true;
    default: return false;
    }
}

bool IsCharaOrEmpty(uint16_t id) { return id < kCharaCount || id == kNoChara; }
bool IsSound(uint8_t s) { return s == 0 || s == 1 || s == 255; }
bool IsFlag(uint8_t f) { return f <= 1; }
// Checks the range only: an order such as 1, 1, 2, 3 that names a line twice passes as well.
bool IsSeatOrder(const std::array<int32_t, 4>& order)
{
    return std::all_of(order.begin(), order.end(), [](int32_t v) { return v >= 0 && v <= 3; });
}

// Copies without a bound, so the buffer must hold the whole payload; the largest fixed layout is
// the set-up message at 729 bytes with its kind byte.
int Emit(uint8_t* buffer, const ByteWriter& w)
{
    std::memcpy(buffer, w.bytes().data(), w.size());
    return static_cast<int>(w.size());
}

// A reader over the data behind the kind byte, only for a packet of that kind and exact length.
bool DataOf(const NetPacket& packet, uint8_t kind, std::span<const uint8_t>* data)
{
    std::span<const uint8_t> p = packet.Payload();
    if (p.empty() || p[0] != kind) return false;
    const int want = DataLength(kind);
    // The length must match exactly, not just suffice. The decoders rely on this where they leave
    // trailing filler unread, and a negative length is turned away before the cast to an unsigned
    // size.
    if (want < 0 || p.size() != static_cast<size_t>(want) + 1) return false;
    *data = p.subspan(1);
    return true;
}

// The 24-unit name fields of kinds 14 and 16, whose readers want a terminator: a longer name (the
// network menu keeps up to 31 units) is cut to 23 units at the builder, never sent whole and refused.
void WriteTerminatedName(ByteWriter& w, const Name& n)
{
    // Writes units 0 to 22 and then the zero, so the field is 48 bytes whatever the name's length.
    for (size_t i = 0; i + 1 < n.size(); ++i) w.U16(static_cast<uint16_t>(n[i]));
    w.U16(0);
}
Name ReadName(ByteReader& r)
{
    Name n{};
    for (auto& c : n) c = static_cast<char16_t>(r.U16());
    return n;
}
// False only when all 24 units are non-zero; text after the first zero is not looked at.
bool IsTerminated(const Name& n) { return std::find(n.begin(), n.end(), u'\0') != n.end(); }

void WriteRecord(ByteWriter& w, const InputRecord& r)
{
    w.U32(r.frame);
    w.U16(r.Word());
}
InputRecord ReadRecord(ByteReader& r)
{
    // The two reads go into locals because C++ leaves the order of evaluating function arguments
    // open; nested in the call, the mask could be read before the frame.
    uint32_t frame = r.U32();
    uint16_t mask = r.U16();
    return InputRecord::FromWord(frame, mask);
}

bool DecodeWatchSync(std::span<const uint8_t> d, WatchSync* m)
{
    ByteReader r(d);
    WatchSync v;
    v.frame = r.U32();
    v.sceneId = r.U8();
    // The three filler bytes after the scene id are not read; DataOf has already counted them.
    if (!r.ok() || !IsFollowedScene(v.sceneId)) return false;
    *m = v;
    return true;
}

bool DecodeLogin(std::span<const uint8_t> d, Login* m)
{
    ByteReader r(d);
    Login v;
    for (int i = 0; i < kLoginNameUnits; ++i) v.name[i] = static_cast<char16_t>(r.U16());
    v.icon = r.U8();
    v.version = r.U16();
    // The version is passed on unchecked, so a login from another protocol version still decodes
    // and the caller has to compare it. The name needs no terminator check, as units 12 to 23 stay
    // zero.
    if (!r.ok() || v.icon >= kCharaCount) return false;
    *m = v;
    return true;
}

bool DecodeLoginOk(std::span<const uint8_t> d, uint16_t* id)
{
    ByteReader r(d);
    uint16_t v = r.U16();
    // Ids 0 to 3 pass. The output is written only after the check, so a refused message leaves the
    // zero that ReadLoginOk put there.
    if (!r.ok() || v > 3) return false;
    *id = v;
    return true;
}

bool DecodeSceneStart(std::span<const uint8_t> d, uint16_t* seed)
{
    ByteReader r(d);
    // Skips the four bytes that MakeSceneStart writes as zero in front of the seed.
    r.U32();
    uint16_t v = r.U16();
    if (!r.ok()) return false;
    *seed = v;
    return true;
}

bool DecodeLobbyStart(std::span<const uint8_t> d, LobbyStart* m)
{
    ByteReader r(d);
    LobbyStart v;
    v.inputDelay = r.U32();
    v.seed = r.U32();
    v.players = r.U32();
    for (auto& s : v.seatOrder) s = r.I32();
    // Only the low byte counts as the number of players: 0x0102 is accepted as 2. The stored field
    // keeps all 32 bits, so whoever uses it must mask it again.
    const uint32_t players = v.players & 0xFF;
    if (!r.ok() || !InputDelay::IsValid(v.inputDelay) || players < 1 || players > 4 ||
        !IsSeatOrder(v.seatOrder))
        return false;
    *m = v;
    return true;
}

bool DecodeLobbyState(std::span<const uint8_t> d, LobbyState* m)
{
    ByteReader r(d);
    LobbyState v;
    v.cursorRow = r.U8();
    v.editorOpen = r.U8();
    v.editorEvent = r.U8();
    v.editorRow = r.U8();
    v.cursorTargetY = r.U16();
    for (auto& s : v.slotOrder) s = r.U8();
    for (auto& n : v.slotName) n = ReadName(r);
    for (auto& s : v.slotIcon) s = r.U8();
    for (auto& s : v.slotPresent) s = r.U8();
    for (auto& s : v.slotReady) s = r.U8();
    for (auto& s : v.slotSound) s = r.U8();
    // Filler around the start flag, one byte before it and two after; these reads must mirror the
    // zeros in MakeLobbyState or the rule block would start at the wrong byte.
    r.U8();
    v.startYes = r.U8();
    r.U8();
    r.U8();
    v.rules = RuleBlock::Read(r);
    // Nothing may be left over: this proves that the rule block consumed exactly the bytes the
    // length table reserves for it.
    if (!r.ok() || r.remaining() != 0) return false;
    if (v.cursorRow > 13 || !IsFlag(v.editorOpen) || v.editorEvent > 2 ||
        v.editorRow > 4 + RuleBlock::kMaxRounds || !IsFlag(v.startYes) || !v.rules.IsValid())
        return false;
    // Each slot is checked by itself; two slots naming the same entry in slotOrder are not
    // refused.
    for (int s = 0; s < 4; ++s) {
        if (v.slotOrder[s] > 3 || v.slotIcon[s] >= kCharaCount || !IsFlag(v.slotPresent[s]) ||
            !IsFlag(v.slotReady[s]) || !IsSound(v.slotSound[s]) || !IsTerminated(v.slotName[s]))
            return false;
    }
    *m = v;
    return true;
}

bool DecodeMemberStatus(std::span<const uint8_t> d, MemberStatus* m)
{
    ByteReader r(d);
    // Two leading bytes, sent as 0 and 1 by MakeMemberStatus, are skipped without looking at their
    // values.
    r.U8();
    r.U8();
    MemberStatus v;
    v.ready = r.U8();
    v.sound = r.U8();
    if (!r.ok() || !IsFlag(v.ready) || !IsSound(v.sound)) return false;
    *m = v;
    return true;
}

// Reads one 84-byte summary from the shared reader, leaving it at the next team. The member points
// are not part of it; DecodeSetup fills them in later from their own block.
bool DecodeTeam(ByteReader& r, TeamSummary* t)
{
    t->team = r.U8();
    r.U8();
    t->memberInPlay = r.U16();
    for (auto& c : t->charaId) c = r.U16();
    for (auto& c : t->vitality) c = r.I16();
    for (auto& c : t->memberMarks) c = r.U16();
    for (auto& c : t->lineUp) c = r.I16();
    for (auto& a : t->arms) {
        a.present = r.U8();
        r.U8();
        a.kind = r.I16();
        a.variant = r.U16();
        a.sync = r.U16();
    }
    // memberInPlay is an index into the five-member arrays, hence at most 4.
    if (!r.ok() || t->team > 3 || t->memberInPlay > 4) return false;
    for (int i = 0; i < 5; ++i) {
        // lineUp runs from -2, its default, up to kMaxRounds - 1, while memberMarks may equal
        // kMaxRounds itself.
        if (!IsCharaOrEmpty(t->charaId[i]) || t->memberMarks[i] > RuleBlock::kMaxRounds ||
            t->lineUp[i] < -2 || t->lineUp[i] >= RuleBlock::kMaxRounds)
            return false;
        const HeldArmsEntry& a = t->arms[i];
        if (a.present > 1) return false;
        // Kind and variant matter only when an arm is present; an absent entry may carry anything.
        // The sign is tested before the cast, since -1 would otherwise reach IsWeaponKind as
        // 65535.
        if (a.present &&
            (a.kind < 0 || !IsWeaponKind(static_cast<uint16_t>(a.kind), static_cast<int16_t>(a.variant))))
            return false;
    }
    return true;
}

// Decodes into a local and copies it out only after every check, so the caller never sees a
// half-filled set-up. The reads follow MakeSetup field by field, filler included.
bool DecodeSetup(std::span<const uint8_t> d, Setup* m)
{
    ByteReader r(d);
    Setup v;
    v.rules = RuleBlock::Read(r);
    r.U16();
    v.sceneId = r.U32();
    v.seed = r.U16();
    r.U16();
    for (auto& t : v.teams)
        if (!DecodeTeam(r, &t)) return false;
    for (auto& n : v.names) n = ReadName(r);
    v.inputDelay = r.U32();
    v.players = r.U8();
    r.Skip(3);
    for (auto& s : v.seatOrder) s = r.I32();
    v.eventIndex = r.U16();
    v.round = r.U16();
    v.multiplier = r.F32();
    for (auto& t : v.teamTotal) t = r.I16();
    // The points come as five values for team 0, then five for team 1 and so on, after all other
    // fields.
    for (auto& t : v.teams)
        for (auto& p : t.memberPoints) p = r.U16();
    if (!r.ok() || r.remaining() != 0 || !v.rules.IsValid()) return false;
    for (const auto& t : v.teams)
        for (uint16_t p : t.memberPoints)
            if (p > kMaxMemberPoints) return false;
    // Scene 16, the default of Setup, is valid here although a spectator's sync message may not
    // name it.
    if (v.sceneId != 16 && !IsFollowedScene(v.sceneId)) return false;
    if (v.players < 1 || v.players > 4 || !IsSeatOrder(v.seatOrder)) return false;
    // The progress indexes the rule block's tables (the event slot) and the round rows.
    if (v.eventIndex >= RuleBlock::kSlots || v.round >= RuleBlock::kMaxRounds) return false;
    // The finite test is needed besides the sign test, because NaN compares false with everything
    // and would pass a plain check for negative values.
    if (!std::isfinite(v.multiplier) || v.multiplier < 0.0f) return false;
    for (const Name& n : v.names)
        if (!IsTerminated(n)) return false;
    *m = v;
    return true;
}

}  // namespace

// Returns 0 for an empty payload, which no message kind uses, so callers can switch on the result
// without a separate check.
uint8_t NetPacketMaker::GetKind(const NetPacket& packet)
{
    std::span<const uint8_t> p = packet.Payload();
    return p.empty() ? 0 : p[0];
}

int NetPacketMaker::MakeKind(uint8_t* buffer, uint8_t kind)
{
    buffer[0] = kind;
    return 1;
}

// A length beyond the buffer, after room for the header and kind byte, is silently cut and a
// negative one becomes 0. The returned size shows how much was really taken.
int NetPacketMaker::MakeData(uint8_t* buffer, uint8_t kind, const uint8_t* data, int n)
{
    n = std::clamp(n, 0, static_cast<int>(kBufferSize - NetPacket::kHeader - 1));
    buffer[0] = kind;
    if (n) std::memcpy(buffer + 1, data, static_cast<size_t>(n));
    return n + 1;
}

// Looser than the typed readers: the kind is not checked and a longer payload is accepted, with
// its first n data bytes copied. If the payload is too short the output is zeroed, so no stale
// bytes remain.
bool NetPacketMaker::ReadData(const NetPacket& packet, NetAddress* from, uint8_t* data, int n)
{
    if (from) *from = packet.peer;
    std::span<const uint8_t> p = packet.Payload();
    if (n < 0 || p.size() < static_cast<size_t>(n) + 1) {
        if (n > 0) std::memset(data, 0, static_cast<size_t>(n));
        return false;
    }
    if (n) std::memcpy(data, p.data() + 1, static_cast<size_t>(n));
    return true;
}

// Copies at most the smallest of the text length, units and 24, and leaves the rest zero. With 24
// units or more the name has no terminator, which WriteTerminatedName restores by dropping the
// last unit.
net::Name NetPacketMaker::MakeName(std::u16string_view text, int units)
{
    net::Name n{};
    const size_t count = std::min({text.size(), static_cast<size_t>(std::max(units, 0)), n.size()});
    for (size_t i = 0; i < count; ++i) n[i] = text[i];
    return n;
}

int NetPacketMaker::MakeLogin(uint8_t* buffer, const net::Name& name, uint8_t icon, uint8_t kind,
                              uint16_t version)
{
    ByteWriter w;
    w.U8(kind);
    for (int i = 0; i < kLoginNameUnits; ++i) w.U16(static_cast<uint16_t>(name[i]));
    w.U8(icon);
    w.U16(version);
    return Emit(buffer, w);
}

// Accepts both login kinds and fills the same struct for either; the caller tells member from
// spectator through GetKind.
bool NetPacketMaker::ReadLogin(const NetPacket& packet, NetAddress* from, net::Login* login)
{
    if (from) *from = packet.peer;
    *login = net::Login{};
    std::span<const uint8_t> d;
    const uint8_t kind = GetKind(packet);
    if (kind != PACKET_STYLE_LOGIN && kind != PACKET_STYLE_LOGIN_WATCH) return false;
    return DataOf(packet, kind, &d) && DecodeLogin(d, login);
}

// The reader takes only messages of exactly kRecordsPerLine records, so n must be 10 for the other
// side to accept the result.
int NetPacketMaker::MakeInput(uint8_t* buffer, const InputRecord* records, int n)
{
    ByteWriter w;
    w.U8(PACKET_STYLE_INPUT);
    for (int i = 0; i < n; ++i) WriteRecord(w, records[i]);
    return Emit(buffer, w);
}

// May read fewer records than were sent: n = 3 gives the first three of the ten. The n outputs are
// cleared before the checks, so the array must have room for n even when the call is refused.
bool NetPacketMaker::ReadInput(const NetPacket& packet, NetAddress* from, InputRecord* records, int n)
{
    if (from) *from = packet.peer;
    for (int i = 0; i < n; ++i) records[i] = InputRecord{};
    std::span<const uint8_t> d;
    if (n < 0 || n > kRecordsPerLine || !DataOf(packet, PACKET_STYLE_INPUT, &d)) return false;
    ByteReader r(d);
    for (int i = 0; i < n; ++i) records[i] = ReadRecord(r);
    return r.ok();
}

// Records lie line after line with n per line; only 4 lines of 10 give the 240 bytes the reader
// demands.
int NetPacketMaker::MakeInputAll(uint8_t* buffer, const InputRecord* records, int lines, int n)
{
    ByteWriter w;
    w.U8(PACKET_STYLE_INPUT_ALL);
    for (int i = 0; i < lines * n; ++i) WriteRecord(w, records[i]);
    return Emit(buffer, w);
}

bool NetPacketMaker::ReadInputAll(const NetPacket& packet, NetAddress* from, InputRecord* records,
                                  int lines, int n)
{
    if (from) *from = packet.peer;
    if (lines < 0 || n < 0) return false;
    for (int i = 0; i < lines * n; ++i) records[i] = InputRecord{};
    std::span<const uint8_t> d;
    if (lines > kLines || n > kRecordsPerLine || !DataOf(packet, PACKET_STYLE_INPUT_ALL, &d)) return false;
    ByteReader r(d);
    for (int line = 0; line < lines; ++line) {
        r.Seek(static_cast<size_t>(line) * kRecordsPerLine * 6);
        for (int i = 0; i < n; ++i) records[line * n + i] = ReadRecord(r);
    }
    return r.ok();
}

int NetPacketMaker::MakeWatchSync(uint8_t* buffer, const net::WatchSync& m)
{
    ByteWriter w;
    w.U8(PACKET_STYLE_WATCH_SYNC);
    w.U32(m.frame);
    w.U8(m.sceneId);
    w.Zeros(3);
    return Emit(buffer, w);
}

bool NetPacketMaker::ReadWatchSync(const NetPacket& packet, NetAddress* from, net::WatchSync* m)
{
    if (from) *from = packet.peer;
    *m = {};
    std::span<const uint8_t> d;
    return DataOf(packet, PACKET_STYLE_WATCH_SYNC, &d) && DecodeWatchSync(d, m);
}

int NetPacketMaker::MakeLoginOk(uint8_t* buffer, uint16_t memberId)
{
    ByteWriter w;
    w.U8(PACKET_STYLE_LOGIN_OK);
    w.U16(memberId);
    return Emit(buffer, w);
}

bool NetPacketMaker::ReadLoginOk(const NetPacket& packet, NetAddress* from, uint16_t* memberId)
{
    if (from) *from = packet.peer;
    *memberId = 0;
    std::span<const uint8_t> d;
    return DataOf(packet, PACKET_STYLE_LOGIN_OK, &d) && DecodeLoginOk(d, memberId);
}

int NetPacketMaker::MakeSceneStart(uint8_t* buffer, uint16_t seed)
{
    ByteWriter w;
    w.U8(PACKET_STYLE_SCENE_START);
    w.U32(0);
    w.U16(seed);
    w.U16(0);
    return Emit(buffer, w);
}

bool NetPacketMaker::ReadSceneStart(const NetPacket& packet, NetAddress* from, uint16_t* seed)
{
    if (from) *from = packet.peer;
    *seed = 0;
    std::span<const uint8_t> d;
    return DataOf(packet, PACKET_STYLE_SCENE_START, &d) && DecodeSceneStart(d, seed);
}

int NetPacketMaker::MakeLobbyStart(uint8_t* buffer, const net::LobbyStart& m)
{
    ByteWriter w;
    w.U8(PACKET_STYLE_LOBBY_START);
    // The delay is clamped on sending because DecodeLobbyStart refuses the whole message over an
    // invalid one.
    w.U32(InputDelay::Clamp(m.inputDelay));
    w.U32(m.seed);
    w.U32(m.players);
    for (int32_t s : m.seatOrder) w.I32(s);
    return Emit(buffer, w);
}

bool NetPacketMaker::ReadLobbyStart(const NetPacket& packet, NetAddress* from, net::LobbyStart* m)
{
    if (from) *from = packet.peer;
    *m = {};
    std::span<const uint8_t> d;
    return DataOf(packet, PACKET_STYLE_LOBBY_START, &d) && DecodeLobbyStart(d, m);
}

int NetPacketMaker::MakeLobbyState(uint8_t* buffer, const net::LobbyState& m)
{
    ByteWriter w;
    w.U8(PACKET_STYLE_LOBBY_STATE);
    w.U8(m.cursorRow);
    w.U8(m.editorOpen);
    w.U8(m.editorEvent);
    w.U8(m.editorRow);
    w.U16(m.cursorTargetY);
    for (uint8_t s : m.slotOrder) w.U8(s);
    for (const auto& n : m.slotName) WriteTerminatedName(w, n);
    for (uint8_t s : m.slotIcon) w.U8(s);
    for (uint8_t s : m.slotPresent) w.U8(s);
    for (uint8_t s : m.slotReady) w.U8(s);
    for (uint8_t s : m.slotSound) w.U8(s);
    w.U8(0);
    w.U8(m.startYes);
    w.U8(0);
    w.U8(0);
    m.rules.Write(w);
    return Emit(buffer, w);
}

bool NetPacketMaker::ReadLobbyState(const NetPacket& packet, NetAddress* from, net::LobbyState* m)
{
    if (from) *from = packet.peer;
    *m = {};
    std::span<const uint8_t> d;
    return DataOf(packet, PACKET_STYLE_LOBBY_STATE, &d) && DecodeLobbyState(d, m);
}

int NetPacketMaker::MakeMemberStatus(uint8_t* buffer, const net::MemberStatus& m)
{
    ByteWriter w;
    w.U8(PACKET_STYLE_MEMBER_STATUS);
    w.U8(0);
    w.U8(1);
    w.U8(m.ready);
    w.U8(m.sound);
    return Emit(buffer, w);
}

bool NetPacketMaker::ReadMemberStatus(const NetPacket& packet, NetAddress* from, net::MemberStatus* m)
{
    if (from) *from = packet.peer;
    *m = {};
    std::span<const uint8_t> d;
    return DataOf(packet, PACKET_STYLE_MEMBER_STATUS, &d) && DecodeMemberStatus(d, m);
}

// Field order and filler must stay in step with DecodeSetup and DecodeTeam. Names are cut to 23
// units here, since a single unterminated name would make the reader refuse the entire set-up.
int NetPacketMaker::MakeSetup(uint8_t* buffer, const net::Setup& m)
{
    ByteWriter w;
    w.U8(PACKET_STYLE_SETUP);
    m.rules.Write(w);
    w.U16(0);
    w.U32(m.sceneId);
    w.U16(m.seed);
    w.U16(0);
    for (size_t i = 0; i < m.teams.size(); ++i) {
        const TeamSummary& t = m.teams[i];
        // A team not yet picked (team select) has no team index in its entries: it is the team
        // of its own place, so that the reader, which wants 0..3, takes the message.
        w.U8(t.team <= 3 ? t.team : static_cast<uint8_t>(i));
        w.U8(0);
        w.U16(t.memberInPlay);
        for (uint16_t c : t.charaId) w.U16(c);
        for (int16_t c : t.vitality) w.I16(c);
        for (uint16_t c : t.memberMarks) w.U16(c);
        for (int16_t c : t.lineUp) w.I16(c);
        for (const auto& a : t.arms) {
            w.U8(a.present);
            w.U8(0);
            w.I16(a.kind);
            w.U16(a.variant);
            w.U16(a.sync);
        }
    }
    for (const auto& n : m.names) WriteTerminatedName(w, n);
    w.U32(m.inputDelay);
    w.U8(m.players);
    w.Zeros(3);
    for (int32_t s : m.seatOrder) w.I32(s);
    w.U16(m.eventIndex);
    w.U16(m.round);
    w.F32(m.multiplier);
    for (int16_t t : m.teamTotal) w.I16(t);
    // The members' points, appended after the fields above (a reader of those fields alone
    // finds them where they always were).
    for (const TeamSummary& t : m.teams)
        for (uint16_t p : t.memberPoints) w.U16(p);
    return Emit(buffer, w);
}

bool NetPacketMaker::ReadSetup(const NetPacket& packet, NetAddress* from, net::Setup* m)
{
    if (from) *from = packet.peer;
    *m = {};
    std::span<const uint8_t> d;
    return DataOf(packet, PACKET_STYLE_SETUP, &d) && DecodeSetup(d, m);
}

// Takes the payload with its kind byte and decodes it into a throwaway struct, so a payload
// accepted here also passes the matching Read function's checks.
bool NetPacketMaker::IsWellFormed(std::span<const uint8_t> payload)
{
    if (payload.empty()) return false;
    const uint8_t kind = payload[0];
    const int want = DataLength(kind);
    if (want < 0 || payload.size() != static_cast<size_t>(want) + 1) return false;
    std::span<const uint8_t> d = payload.subspan(1);
    switch (kind) {
    case PACKET_STYLE_WATCH_SYNC: { WatchSync m; return DecodeWatchSync(d, &m); }
    case PACKET_STYLE_LOGIN:
    case PACKET_STYLE_LOGIN_WATCH: { Login m; return DecodeLogin(d, &m); }
    case PACKET_STYLE_LOGIN_OK: { uint16_t id; return DecodeLoginOk(d, &id); }
    case PACKET_STYLE_SCENE_START: { uint16_t s; return DecodeSceneStart(d, &s); }
    case PACKET_STYLE_LOBBY_START: { LobbyStart m; return DecodeLobbyStart(d, &m); }
    case PACKET_STYLE_LOBBY_STATE: { LobbyState m; return DecodeLobbyState(d, &m); }
    case PACKET_STYLE_MEMBER_STATUS: { MemberStatus m; return DecodeMemberStatus(d, &m); }
    case PACKET_STYLE_SETUP: { Setup m; return DecodeSetup(d, &m); }
    default: return true;  // inputs (any frame, high mask bits ignored) and the empty kinds
    }
}
