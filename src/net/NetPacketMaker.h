// The message codec: builds every kind's payload into a buffer and reads received ones back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "net/InputRecord.h"
#include "net/NetMessages.h"
#include "net/NetPacket.h"

// Builders write the payload (kind byte first) into a zeroed caller buffer of kBufferSize bytes
// and return its length. Readers check the kind, the exact data length and every field that is
// used as an index or a count; a message that fails is not read (false) and its outputs stay
// cleared.
class NetPacketMaker {
public:
    static constexpr size_t kBufferSize = NetPacket::kMaxTotal;

    static uint8_t GetKind(const NetPacket& packet);

    static int MakeKind(uint8_t* buffer, uint8_t kind);
    static int MakeData(uint8_t* buffer, uint8_t kind, const uint8_t* data, int n);
    static bool ReadData(const NetPacket& packet, NetAddress* from, uint8_t* data, int n);

    static int MakeLogin(uint8_t* buffer, const net::Name& name, uint8_t icon, uint8_t kind,
                         uint16_t version);
    static bool ReadLogin(const NetPacket& packet, NetAddress* from, net::Login* login);

    static int MakeInput(uint8_t* buffer, const InputRecord* records, int n);
    static bool ReadInput(const NetPacket& packet, NetAddress* from, InputRecord* records, int n);
    static int MakeInputAll(uint8_t* buffer, const InputRecord* records, int lines, int n);
    static bool ReadInputAll(const NetPacket& packet, NetAddress* from, InputRecord* records,
                             int lines, int n);

    static int MakeWatchSync(uint8_t* buffer, const net::WatchSync& m);
    static bool ReadWatchSync(const NetPacket& packet, NetAddress* from, net::WatchSync* m);
    static int MakeLoginOk(uint8_t* buffer, uint16_t memberId);
    static bool ReadLoginOk(const NetPacket& packet, NetAddress* from, uint16_t* memberId);
    static int MakeSceneStart(uint8_t* buffer, uint16_t seed);
    static bool ReadSceneStart(const NetPacket& packet, NetAddress* from, uint16_t* seed);
    static int MakeLobbyStart(uint8_t* buffer, const net::LobbyStart& m);
    static bool ReadLobbyStart(const NetPacket& packet, NetAddress* from, net::LobbyStart* m);
    static int MakeLobbyState(uint8_t* buffer, const net::LobbyState& m);
    static bool ReadLobbyState(const NetPacket& packet, NetAddress* from, net::LobbyState* m);
    static int MakeMemberStatus(uint8_t* buffer, const net::MemberStatus& m);
    static bool ReadMemberStatus(const NetPacket& packet, NetAddress* from, net::MemberStatus* m);
    static int MakeSetup(uint8_t* buffer, const net::Setup& m);
    static bool ReadSetup(const NetPacket& packet, NetAddress* from, net::Setup* m);

    // Whether one payload (kind byte first) is a message of this version: a kind that is sent,
    // its exact data length, and every field in range.
    static bool IsWellFormed(std::span<const uint8_t> payload);

    // A name as it travels: the first `units` characters, the rest zero (no terminator when the
    // text fills them).
    static net::Name MakeName(std::u16string_view text, int units);
};
