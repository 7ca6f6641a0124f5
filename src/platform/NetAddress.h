// An IPv4 address and UDP port, both in host byte order; peers are matched on both together.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct NetAddress {
    uint32_t ip = 0;    // 127.0.0.1 is 0x7F000001
    uint16_t port = 0;

    bool operator==(const NetAddress&) const = default;

    static constexpr NetAddress Loopback(uint16_t port) { return {0x7F000001u, port}; }
    // Strict dotted decimal: four groups of 1 to 3 decimal digits, each 0..255 (no octal, no hex,
    // no short forms), as a player types or pastes a host address.
    static std::optional<NetAddress> Parse(std::u16string_view text, uint16_t port);
    std::string ToString() const;
};
