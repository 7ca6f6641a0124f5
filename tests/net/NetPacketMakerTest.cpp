// The message codec: every kind's layout, round trips, and the messages a peer must refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "net/NetPacketMaker.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Wraps the n bytes a Make function returned as if they had just arrived. The NetPacket
// constructor puts the four-byte length in front, so a one-byte message ends up as five bytes of
// data. The fixed sender gives the readers' address output a known value to be checked against.
NetPacket Packet(const uint8_t* buf, int n)
{
    NetPacket p(buf, static_cast<size_t>(n));
    p.peer = NetAddress::Loopback(4000);
    return p;
}

// Reads two bytes low byte first, so 0x34 0x12 gives 0x1234. Neither this helper nor the next
// checks bounds: the caller must know that the last byte read lies inside b.
uint16_t U16At(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t U32At(const Bytes& b, size_t at)
{
    // The top byte is widened before its shift, because a uint8_t promotes to int and 0x80 or more
    // shifted by 24 would reach the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

// Many values are computed from team and member, so that a read at a wrong offset shows a
// different number: team 2, member 4 has charaId 2 * 5 + 4 = 14. The values must stay inside the
// ranges IsWellFormed accepts, since EveryKind() uses this setup as a well-formed message.
net::Setup SampleSetup()
{
    net::Setup s;
    s.rules = RuleBlock::Defaults();
    s.sceneId = 107;
    s.seed = 0xBEEF;
    for (int t = 0; t < 4; ++t) {
        s.teams[t].team = static_cast<uint8_t>(t);
        s.teams[t].memberInPlay = static_cast<uint16_t>(t);
        for (int m = 0; m < 5; ++m) {
            s.teams[t].charaId[m] = static_cast<uint16_t>(t * 5 + m);
            s.teams[t].vitality[m] = static_cast<int16_t>(100 - m);
            s.teams[t].memberMarks[m] = static_cast<uint16_t>(m % 3);
            // Runs from -2 to 2, so the round trip also covers negative numbers.
            s.teams[t].lineUp[m] = static_cast<int16_t>(m - 2);
            s.teams[t].memberPoints[m] = static_cast<uint16_t>(100 * t + m);
        }
    }
    s.names[0] = NetPacketMaker::MakeName(u"ホスト", 12);
    s.names[3] = NetPacketMaker::MakeName(u"Quill", 12);
    s.inputDelay = 4;
    s.players = 3;
    s.seatOrder = {2, 0, 3, 1};
    s.eventIndex = 1;
    s.round = 2;
    s.multiplier = 1.5f;
    s.teamTotal = {10, -3, 0, 32767};
    return s;
}

// Slots 0 and 2 are filled while 1 and 3 stay empty, so a mix-up of slots would show. The slot
// order and the rules keep their defaults, and the lobby layout test relies on that for the bytes
// it expects there.
net::LobbyState SampleLobby()
{
    net::LobbyState l;
    l.cursorRow = 9;
    l.editorOpen = 1;
    l.editorEvent = 2;
    l.editorRow = 6;
    l.cursorTargetY = 224;
    l.slotName[0] = NetPacketMaker::MakeName(u"Brackwen", 12);
    l.slotName[2] = NetPacketMaker::MakeName(u"Yal", 12);
    l.slotIcon = {3, 0, 44, 0};
    l.slotPresent = {1, 0, 1, 0};
    l.slotReady = {1, 0, 1, 0};
    // 255 is a legal sound value beside 0 and 1; the range test has 2 refused.
    l.slotSound = {0, 0, 1, 255};
    l.startYes = 1;
    return l;
}

TEST(NetPacketMaker, FramingAndLengthsOfEveryKind)
{
    // kind, data bytes
    const int table[][2] = {{1, 60}, {2, 240}, {3, 8}, {4, 27}, {5, 27}, {6, 2}, {7, 0}, {9, 0},
                            {10, 0}, {11, 0}, {12, 8}, {13, 28}, {14, 332}, {15, 4}, {16, 728},
                            {17, 0}, {18, 0}, {0, -1}, {8, -1}, {19, -1}, {255, -1}};
    // The lengths leave out the kind byte, so a Make function returns one more: 240 in the table,
    // 241 from MakeInputAll. -1 marks a number that is no kind, here 0, 8, 19 and 255.
    for (const auto& row : table) EXPECT_EQ(net::DataLength(static_cast<uint8_t>(row[0])), row[1]) << row[0];

    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    const int n = NetPacketMaker::MakeKind(buf, PACKET_STYLE_DISBAND);
    EXPECT_EQ(n, 1);
    NetPacket p = Packet(buf, n);
    EXPECT_EQ(p.data, (Bytes{0, 0, 0, 5, 9}));  // big-endian total length counts itself
    EXPECT_EQ(NetPacketMaker::GetKind(p), 9);
}

TEST(NetPacketMaker, LoginLayoutAndNameCut)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    const net::Name name = NetPacketMaker::MakeName(u"ABCDEFGHIJKLMNO", 12);  // 15 characters
    const int n = NetPacketMaker::MakeLogin(buf, name, 44, PACKET_STYLE_LOGIN_WATCH, net::kProtocolVersion);
    // One kind byte, 12 characters of two bytes, one icon byte and a two-byte version: 1 + 24 + 1
    // + 2 = 28.
    ASSERT_EQ(n, 28);
    Bytes b(buf, buf + n);
    EXPECT_EQ(b[0], 5);
    EXPECT_EQ(U16At(b, 1), u'A');
    EXPECT_EQ(U16At(b, 23), u'L');  // the 12th character, no terminator
    EXPECT_EQ(b[25], 44);
    EXPECT_EQ(U16At(b, 26), 21010);
    net::Login l;
    ASSERT_TRUE(NetPacketMaker::ReadLogin(Packet(buf, n), nullptr, &l));
    EXPECT_EQ(l.name[11], u'L');
    // A full name has no terminator on the wire, so the zero behind its 12th character has to come
    // from the reading side.
    EXPECT_EQ(l.name[12], 0);
    EXPECT_EQ(l.icon, 44);
    EXPECT_EQ(l.version, 21010);
}

TEST(NetPacketMaker, InputRecordsNewestFirstWithTheirMasks)
{
    InputRecord recs[10];
    // Frames fall from 100 to 91, and each mask has a single bit set. Bits 0 to 8 are used in
    // turn; i = 9 starts again at bit 0.
    for (int i = 0; i < 10; ++i) recs[i] = InputRecord::FromWord(static_cast<uint32_t>(100 - i), static_cast<uint16_t>(1u << (i % 9)));
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    const int n = NetPacketMaker::MakeInput(buf, recs, 10);
    // A record is a four-byte frame and a two-byte mask, so ten of them behind the kind byte take
    // 1 + 10 * 6 = 61.
    ASSERT_EQ(n, 61);
    Bytes b(buf, buf + n);
    EXPECT_EQ(U32At(b, 1), 100u);
    EXPECT_EQ(U16At(b, 5), 1);
    EXPECT_EQ(U32At(b, 7), 99u);
    EXPECT_EQ(U16At(b, 11), 2);
    EXPECT_EQ(U16At(b, 1 + 6 * 8 + 4), 0x100);  // pause
    // High mask bits on the wire are ignored by the reader.
    buf[5] = 0xFF;
    buf[6] = 0xFF;
    InputRecord back[10];
    ASSERT_TRUE(NetPacketMaker::ReadInput(Packet(buf, n), nullptr, back, 10));
    EXPECT_EQ(back[0].Word(), 0x1FF);
    // Starts at 1 because the mask of record 0 was overwritten in the buffer above.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(back[i], recs[i]);

    InputRecord all[40];
    // The masks 0 to 39 fit into the nine bits the reader keeps, so the records can be compared
    // whole.
    for (int i = 0; i < 40; ++i) all[i] = InputRecord::FromWord(static_cast<uint32_t>(i + 1), static_cast<uint16_t>(i));
    const int m = NetPacketMaker::MakeInputAll(buf, all, 4, 10);
    ASSERT_EQ(m, 241);
    Bytes c(buf, buf + m);
    EXPECT_EQ(U32At(c, 1 + 6 * 10 * 3), 31u);  // block 3 starts at record 30
    InputRecord got[40];
    ASSERT_TRUE(NetPacketMaker::ReadInputAll(Packet(buf, m), nullptr, got, 4, 10));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(got[i], all[i]) << i;
    // Fewer records per line than a block holds still read each block from its start.
    InputRecord few[8];
    ASSERT_TRUE(NetPacketMaker::ReadInputAll(Packet(buf, m), nullptr, few, 4, 2));
    // Blocks stay ten records apart on the wire while the output holds two per line. So few[2] is
    // the first record of block 1, index 10 with frame 11, and few[7] is the second of block 3,
    // index 31 with frame 32.
    EXPECT_EQ(few[2].frame, 11u);
    EXPECT_EQ(few[7].frame, 32u);
}

TEST(NetPacketMaker, LobbyStateAtItsOffsets)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    const net::LobbyState l = SampleLobby();
    const int n = NetPacketMaker::MakeLobbyState(buf, l);
    ASSERT_EQ(n, 333);
    // Without the kind byte an index into d equals the data offset that the range test uses as
    // well.
    Bytes d(buf + 1, buf + n);  // data offsets
    EXPECT_EQ(d[0], 9);
    EXPECT_EQ(d[3], 6);
    EXPECT_EQ(U16At(d, 4), 224);
    EXPECT_EQ(d[6], 0);
    EXPECT_EQ(d[9], 3);
    EXPECT_EQ(U16At(d, 10), u'B');
    // Names take 48 bytes a slot from offset 10, so slot 2 starts at 106 and the fourth ends at
    // 202, where the icons begin.
    EXPECT_EQ(U16At(d, 10 + 48 * 2), u'Y');
    EXPECT_EQ(d[202 + 2], 44);
    EXPECT_EQ(d[206], 1);
    EXPECT_EQ(d[210 + 2], 1);
    EXPECT_EQ(d[214 + 3], 255);
    EXPECT_EQ(d[219], 1);
    EXPECT_EQ(U16At(d, 222), RuleBlock::kRace);  // the rule block starts with the event order
    net::LobbyState back;
    ASSERT_TRUE(NetPacketMaker::ReadLobbyState(Packet(buf, n), nullptr, &back));
    EXPECT_EQ(back, l);
}

TEST(NetPacketMaker, SetupAtItsOffsets)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    net::Setup s = SampleSetup();
    s.teams[2].arms[1] = {1, 0, 0, 0};
    // The largest allowed value goes to the last member of the last team, which puts the final two
    // data bytes, at offset 726, under test.
    s.teams[3].memberPoints[4] = net::kMaxMemberPoints;
    const int n = NetPacketMaker::MakeSetup(buf, s);
    ASSERT_EQ(n, 729);
    Bytes d(buf + 1, buf + n);
    EXPECT_EQ(U32At(d, 112), 107u);
    EXPECT_EQ(U16At(d, 116), 0xBEEF);
    // Team blocks are 84 bytes long from offset 120, so this one starts at 288 and the fourth ends
    // at 456, where the names begin.
    const size_t team2 = 120 + 84 * 2;
    EXPECT_EQ(d[team2], 2);
    EXPECT_EQ(U16At(d, team2 + 2), 2);
    EXPECT_EQ(U16At(d, team2 + 4 + 2 * 4), 14);  // member 4's CharaId
    EXPECT_EQ(U16At(d, team2 + 14), 100);
    EXPECT_EQ(static_cast<int16_t>(U16At(d, team2 + 34)), -2);
    EXPECT_EQ(d[team2 + 44 + 8], 1);  // member 1 carries a weapon
    EXPECT_EQ(U16At(d, 456), u'ホ');
    EXPECT_EQ(U16At(d, 456 + 48 * 3), u'Q');
    EXPECT_EQ(U32At(d, 648), 4u);
    EXPECT_EQ(d[652], 3);
    EXPECT_EQ(U32At(d, 656), 2u);
    EXPECT_EQ(U32At(d, 668), 1u);
    EXPECT_EQ(U16At(d, 672), 1);
    EXPECT_EQ(U16At(d, 674), 2);
    float f;
    uint32_t u = U32At(d, 676);
    // Copying the bits turns the integer back into the float without breaking the aliasing rules,
    // as a pointer cast would.
    std::memcpy(&f, &u, 4);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(static_cast<int16_t>(U16At(d, 682)), -3);
    // The members' points: a block after the totals, team by team, five each.
    EXPECT_EQ(U16At(d, 688), 0);
    // Ten bytes a team and two a member: 688 + 20 + 6 = 714 is team 2, member 3, whose points are
    // 100 * 2 + 3.
    EXPECT_EQ(U16At(d, 688 + 10 * 2 + 2 * 3), 203);
    EXPECT_EQ(U16At(d, 688 + 10 * 3 + 2 * 4), 0x7FFF);
    net::Setup back;
    ASSERT_TRUE(NetPacketMaker::ReadSetup(Packet(buf, n), nullptr, &back));
    EXPECT_EQ(back, s);
}

TEST(NetPacketMaker, SmallKindsRoundTrip)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    int n = NetPacketMaker::MakeWatchSync(buf, {100, 22});
    ASSERT_EQ(n, 9);
    net::WatchSync w;
    ASSERT_TRUE(NetPacketMaker::ReadWatchSync(Packet(buf, n), nullptr, &w));
    EXPECT_EQ(w, (net::WatchSync{100, 22}));

    n = NetPacketMaker::MakeLoginOk(buf, 3);
    uint16_t id = 0;
    ASSERT_TRUE(NetPacketMaker::ReadLoginOk(Packet(buf, n), nullptr, &id));
    EXPECT_EQ(id, 3);

    n = NetPacketMaker::MakeSceneStart(buf, 0x1234);
    ASSERT_EQ(n, 9);
    EXPECT_EQ(buf[5], 0x34);
    EXPECT_EQ(buf[6], 0x12);
    uint16_t seed = 0;
    ASSERT_TRUE(NetPacketMaker::ReadSceneStart(Packet(buf, n), nullptr, &seed));
    EXPECT_EQ(seed, 0x1234);

    const net::LobbyStart ls{7, 0x8765, 4, {3, 1, 0, 2}};
    n = NetPacketMaker::MakeLobbyStart(buf, ls);
    // The delay is at data offset 0, the player count at 8, and four seats of four bytes run from
    // 12 to 28; the kind byte makes 29.
    ASSERT_EQ(n, 29);
    EXPECT_EQ(buf[1], 7);
    EXPECT_EQ(buf[9], 4);
    EXPECT_EQ(buf[13], 3);
    net::LobbyStart lb;
    ASSERT_TRUE(NetPacketMaker::ReadLobbyStart(Packet(buf, n), nullptr, &lb));
    EXPECT_EQ(lb, ls);

    n = NetPacketMaker::MakeMemberStatus(buf, {1, 255});
    ASSERT_EQ(n, 5);
    EXPECT_EQ(buf[2], 1);
    net::MemberStatus ms;
    NetAddress from;
    ASSERT_TRUE(NetPacketMaker::ReadMemberStatus(Packet(buf, n), &from, &ms));
    EXPECT_EQ(ms, (net::MemberStatus{1, 255}));
    EXPECT_EQ(from, NetAddress::Loopback(4000));

    // A reader of one kind refuses another kind's message.
    EXPECT_FALSE(NetPacketMaker::ReadLobbyStart(Packet(buf, n), nullptr, &lb));
}

// A message of every kind as this version builds it, each well formed.
std::vector<Bytes> EveryKind()
{
    std::vector<Bytes> out;
    uint8_t buf[NetPacketMaker::kBufferSize];
    auto add = [&](const std::function<int(uint8_t*)>& make) {
        // Clears what the previous message left, so a byte that a Make function does not write is
        // zero and the samples don't depend on their order.
        std::memset(buf, 0, sizeof buf);
        int n = make(buf);
        out.emplace_back(buf, buf + n);
    };
    InputRecord recs[40] = {};
    add([&](uint8_t* b) { return NetPacketMaker::MakeInput(b, recs, 10); });
    add([&](uint8_t* b) { return NetPacketMaker::MakeInputAll(b, recs, 4, 10); });
    add([&](uint8_t* b) { return NetPacketMaker::MakeWatchSync(b, {5, 106}); });
    add([&](uint8_t* b) { return NetPacketMaker::MakeLogin(b, {}, 1, 4, net::kProtocolVersion); });
    // Version 1 still counts as well formed: the codec looks at the shape of a login, and refusing
    // a version is left to AddMember.
    add([&](uint8_t* b) { return NetPacketMaker::MakeLogin(b, {}, 1, 5, 1); });
    add([&](uint8_t* b) { return NetPacketMaker::MakeLoginOk(b, 0); });
    for (uint8_t k : {7, 9, 10, 11, 17, 18}) add([&](uint8_t* b) { return NetPacketMaker::MakeKind(b, k); });
    add([&](uint8_t* b) { return NetPacketMaker::MakeSceneStart(b, 1); });
    add([&](uint8_t* b) { return NetPacketMaker::MakeLobbyStart(b, {}); });
    add([&](uint8_t* b) { return NetPacketMaker::MakeLobbyState(b, SampleLobby()); });
    add([&](uint8_t* b) { return NetPacketMaker::MakeMemberStatus(b, {}); });
    add([&](uint8_t* b) { return NetPacketMaker::MakeSetup(b, SampleSetup()); });
    return out;
}

TEST(NetPacketMaker, EveryKindThisVersionBuildsIsWellFormed)
{
    const std::vector<Bytes> all = EveryKind();
    // One for each kind that has a length in the table above: 1 to 7 and 9 to 18. A new kind needs
    // an entry in EveryKind() and a new count here.
    EXPECT_EQ(all.size(), 17u);
    for (const Bytes& m : all) {
        EXPECT_TRUE(NetPacketMaker::IsWellFormed(m)) << int(m[0]);
        Bytes longer = m;
        longer.push_back(0);
        EXPECT_FALSE(NetPacketMaker::IsWellFormed(longer)) << "one byte too long, kind " << int(m[0]);
        Bytes shorter(m.begin(), m.end() - 1);
        // The kinds without data are a single byte and become empty when cut, so they skip this
        // half of the check.
        if (!shorter.empty()) {
            EXPECT_FALSE(NetPacketMaker::IsWellFormed(shorter)) << "one byte short, kind " << int(m[0]);
        }
    }
}

// One field of a well-formed message set out of range.
struct FieldCase {
    const char* what;
    int kind;           // which sample message
    size_t dataOffset;  // offset behind the kind byte
    std::vector<uint8_t> bytes;
};

// Builds the whole set anew on each call and returns a copy of the match, so a caller may
// overwrite its bytes freely. A kind without a sample gives an empty vector.
Bytes Sample(int kind)
{
    for (const Bytes& m : EveryKind())
        if (m[0] == kind) return m;
    return {};
}

TEST(NetPacketMaker, FieldsOutOfRangeAreRefused)
{
    // Values are written as they lie on the wire, low byte first: {0x00, 0x80} is 32768, one past
    // the highest points. A name is filled with 48 nonzero bytes, which leaves no room for its
    // terminator. The rule block starts at 222 in a lobby state and at 0 in a setup.
    const std::vector<FieldCase> cases = {
        {"login icon 45", 4, 24, {45}},
        {"login-ok member id 4", 6, 0, {4, 0}},
        {"watch-sync scene 19", 3, 4, {19}},
        {"watch-sync scene 0", 3, 4, {0}},
        {"lobby-start delay 0", 13, 0, {0, 0, 0, 0}},
        {"lobby-start delay 9", 13, 0, {9, 0, 0, 0}},
        {"lobby-start delay 11", 13, 0, {11, 0, 0, 0}},
        {"lobby-start players 0", 13, 8, {0}},
        {"lobby-start players 5", 13, 8, {5}},
        {"lobby-start seat order 4", 13, 12, {4, 0, 0, 0}},
        {"lobby-start seat order -1", 13, 24, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"lobby-state cursor row 14", 14, 0, {14}},
        {"lobby-state editor event 3", 14, 2, {3}},
        {"lobby-state slot order 4", 14, 7, {4}},
        {"lobby-state name without terminator", 14, 10,
         Bytes(48, 0x41)},
        {"lobby-state icon 45", 14, 203, {45}},
        {"lobby-state present 2", 14, 207, {2}},
        {"lobby-state sound 2", 14, 215, {2}},
        {"lobby-state rounds 10", 14, 222 + 8, {10, 0}},
        {"lobby-state event order 5", 14, 222, {5, 0}},
        {"lobby-state variant 9", 14, 222 + 38, {9, 0}},
        {"member-status ready 2", 15, 2, {2}},
        {"member-status sound 7", 15, 3, {7}},
        {"setup scene 9", 16, 112, {9, 0, 0, 0}},
        {"setup team 4", 16, 120, {4}},
        {"setup member in play 5", 16, 122, {5, 0}},
        {"setup CharaId 45", 16, 124, {45, 0}},
        {"setup weapon kind unknown", 16, 120 + 44, {1, 0, 0x30, 0x75}},
        {"setup weapon present 2", 16, 120 + 44, {2}},
        {"setup name without terminator", 16, 456, Bytes(48, 0x42)},
        {"setup players 0", 16, 652, {0}},
        {"setup players 5", 16, 652, {5}},
        {"setup seat order 4", 16, 660, {4, 0, 0, 0}},
        {"setup event index 4", 16, 672, {4, 0}},
        {"setup round 9", 16, 674, {9, 0}},
        {"setup multiplier NaN", 16, 676, {0x00, 0x00, 0xC0, 0x7F}},
        {"setup multiplier infinite", 16, 676, {0x00, 0x00, 0x80, 0x7F}},
        {"setup rules invalid", 16, 0, {0, 0}},
        {"setup member points 32768", 16, 688 + 2 * 7, {0x00, 0x80}},
        {"setup member points 65535", 16, 688 + 2 * 19, {0xFF, 0xFF}},
    };
    for (const FieldCase& c : cases) {
        Bytes m = Sample(c.kind);
        ASSERT_FALSE(m.empty()) << c.what;
        // The untouched sample has to pass first; otherwise the refusal below could come from
        // something other than the changed field.
        ASSERT_TRUE(NetPacketMaker::IsWellFormed(m)) << c.what;
        // std::copy does not check the end of the message. The tightest case is the last points
        // field: 1 + 726 + 2 = 729, exactly the size of a setup.
        ASSERT_LE(1 + c.dataOffset + c.bytes.size(), m.size()) << c.what;
        std::copy(c.bytes.begin(), c.bytes.end(), m.begin() + 1 + static_cast<std::ptrdiff_t>(c.dataOffset));
        EXPECT_FALSE(NetPacketMaker::IsWellFormed(m)) << c.what;
    }
}

TEST(NetPacketMaker, ALobbyStartCarriesADelayOfOneToEight)
{
    // A delay from anywhere else (an old setting of 9 or 10, a stray 0) leaves in range.
    for (const auto& [given, sent] : std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {1, 1}, {8, 8}, {9, 8}, {10, 8}}) {
        uint8_t buf[NetPacketMaker::kBufferSize] = {};
        net::LobbyStart m;
        m.inputDelay = given;
        const int n = NetPacketMaker::MakeLobbyStart(buf, m);
        NetPacket p = Packet(buf, n);
        net::LobbyStart back;
        // The reader refuses a delay outside 1 to 8, so this fails unless MakeLobbyStart has
        // already moved the value into range: 0 becomes 1, and 9 or 10 becomes 8.
        ASSERT_TRUE(NetPacketMaker::ReadLobbyStart(p, nullptr, &back)) << given;
        EXPECT_EQ(back.inputDelay, sent) << given;
    }
}

}  // namespace
