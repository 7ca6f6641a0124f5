// One peer of an endpoint: a member (player) or a spectator.
#pragma once
#include <cstdint>

#include "net/NetMessages.h"
#include "platform/NetAddress.h"

struct NetMemberEntry {
    NetAddress address;
    uint32_t silence = 0;   // frames since last heard, capped at 20000
    uint8_t inUse = 0;      // added by a login on the host; the counts count it
    uint8_t joined = 0;     // login accepted
    net::Name name{};       // a login carries the first 12 characters
    uint8_t icon = 0;       // CharaId of the peer's icon
    uint32_t memberId = 0;  // 1..3 for members; 0 for spectators and the host's entry on a client
};
