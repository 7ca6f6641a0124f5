// One message as it travels (big-endian total length, then the payload) with its peer's address.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/NetAddress.h"

struct NetPacket {
    static constexpr size_t kHeader = 4;
    static constexpr size_t kMaxTotal = 2048;  // length field included
    static constexpr size_t kMinTotal = 5;     // the length and the kind byte

    std::vector<uint8_t> data;  // u32 BE total length (counting itself), then the payload
    NetAddress peer;            // destination of an outgoing message, sender of a received one

    NetPacket(const uint8_t* payload, size_t n);

    size_t TotalLength() const { return data.size(); }
    std::span<const uint8_t> Payload() const
    {
        return data.size() > kHeader ? std::span<const uint8_t>(data).subspan(kHeader)
                                     : std::span<const uint8_t>();
    }
    void Release() { data.clear(); data.shrink_to_fit(); }
    // Frees the packet and clears the caller's pointer; a null pointer does nothing.
    static void Delete(std::unique_ptr<NetPacket>& packet) { packet.reset(); }
};
