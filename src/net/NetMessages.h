// The message kinds of network play and the decoded form of every kind that carries data.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/RuleBlock.h"

enum NetPacketKind : uint8_t {
    PACKET_STYLE_INPUT = 1,
    PACKET_STYLE_INPUT_ALL = 2,
    PACKET_STYLE_WATCH_SYNC = 3,
    PACKET_STYLE_LOGIN = 4,
    PACKET_STYLE_LOGIN_WATCH = 5,
    PACKET_STYLE_LOGIN_OK = 6,
    PACKET_STYLE_LOGIN_CLOSED = 7,
    PACKET_STYLE_DISBAND = 9,
    PACKET_STYLE_START_ACK = 10,
    PACKET_STYLE_SCENE_READY = 11,
    PACKET_STYLE_SCENE_START = 12,
    PACKET_STYLE_LOBBY_START = 13,
    PACKET_STYLE_LOBBY_STATE = 14,
    PACKET_STYLE_MEMBER_STATUS = 15,
    PACKET_STYLE_SETUP = 16,
    PACKET_STYLE_SETUP_REQUEST = 17,
    PACKET_STYLE_SCENE_MISMATCH = 18,
};

namespace net {

constexpr uint16_t kProtocolVersion = 21010;
constexpr uint16_t kDefaultPort = 10800;
constexpr int kNameUnits = 24;       // name fields on the wire: 24 UTF-16 units
constexpr int kLoginNameUnits = 12;  // a login carries the first 12 characters
constexpr int kRecordsPerLine = 10;  // input records per line in kinds 1 and 2
constexpr int kLines = 4;
constexpr int kCharaCount = 45;
constexpr uint16_t kNoChara = 0xFFFF;
// A member's points stay within a signed 16-bit total (the events add them up to it, no further).
constexpr uint16_t kMaxMemberPoints = 0x7FFF;

// The exact data length of a kind (after the kind byte), -1 for a kind that is never sent.
int DataLength(uint8_t kind);

using Name = std::array<char16_t, kNameUnits>;

struct WatchSync {  // kind 3
    uint32_t frame = 0;
    uint8_t sceneId = 0;  // the host scene followed: 18, 20, 22, 24, 26, 106, 107, 108
    bool operator==(const WatchSync&) const = default;
};

struct Login {  // kinds 4 and 5
    Name name{};  // the first 12 units; no terminator when the name has 12 or more
    uint8_t icon = 0;
    uint16_t version = kProtocolVersion;
    bool operator==(const Login&) const = default;
};

struct LobbyStart {  // kind 13
    uint32_t inputDelay = 1;
    uint32_t seed = 0;
    uint32_t players = 1;  // in the low byte
    std::array<int32_t, 4> seatOrder{0, 1, 2, 3};
    bool operator==(const LobbyStart&) const = default;
};

struct LobbyState {  // kind 14
    uint8_t cursorRow = 0;
    uint8_t editorOpen = 0;
    uint8_t editorEvent = 0;
    uint8_t editorRow = 0;
    uint16_t cursorTargetY = 0;
    std::array<uint8_t, 4> slotOrder{0, 1, 2, 3};
    std::array<Name, 4> slotName{};
    std::array<uint8_t, 4> slotIcon{};
    std::array<uint8_t, 4> slotPresent{1, 0, 0, 0};
    std::array<uint8_t, 4> slotReady{};
    std::array<uint8_t, 4> slotSound{};  // 0 none, 1 decide, 255 cancel
    uint8_t startYes = 0;
    RuleBlock rules = RuleBlock::Defaults();
    bool operator==(const LobbyState&) const = default;
};

struct MemberStatus {  // kind 15
    uint8_t ready = 0;
    uint8_t sound = 0;
    bool operator==(const MemberStatus&) const = default;
};

struct HeldArmsEntry {
    uint8_t present = 0;
    int16_t kind = 0;
    uint16_t variant = 0;
    uint16_t sync = 0;
    bool operator==(const HeldArmsEntry&) const = default;
};

struct TeamSummary {
    static constexpr size_t kSize = 84;
    uint8_t team = 0;
    uint16_t memberInPlay = 0;
    std::array<uint16_t, 5> charaId{kNoChara, kNoChara, kNoChara, kNoChara, kNoChara};
    std::array<int16_t, 5> vitality{};
    std::array<uint16_t, 5> memberMarks{};
    std::array<int16_t, 5> lineUp{-2, -2, -2, -2, -2};
    std::array<HeldArmsEntry, 5> arms{};
    // The points each member has earned in the tournament: on the wire in a block of their own
    // after the summaries' other fields (kSize does not count them).
    std::array<uint16_t, 5> memberPoints{};
    bool operator==(const TeamSummary&) const = default;
};

struct Setup {  // kind 16
    RuleBlock rules = RuleBlock::Defaults();
    uint32_t sceneId = 16;
    uint16_t seed = 0;
    std::array<TeamSummary, 4> teams{};
    std::array<Name, 4> names{};
    uint32_t inputDelay = 1;
    uint8_t players = 1;
    std::array<int32_t, 4> seatOrder{0, 1, 2, 3};
    uint16_t eventIndex = 0;
    uint16_t round = 0;
    float multiplier = 1.0f;
    std::array<int16_t, 4> teamTotal{};
    bool operator==(const Setup&) const = default;
};

}  // namespace net
