// One message as it travels (big-endian total length, then the payload) with its peer's address.
#include "net/NetPacket.h"

#include <cstring>

NetPacket::NetPacket(const uint8_t* payload, size_t n) : data(n + kHeader)
{
    const uint32_t total = static_cast<uint32_t>(n + kHeader);
    data[0] = static_cast<uint8_t>(total >> 24);
    data[1] = static_cast<uint8_t>(total >> 16);
    data[2] = static_cast<uint8_t>(total >> 8);
    data[3] = static_cast<uint8_t>(total);
    if (n) std::memcpy(data.data() + kHeader, payload, n);
}
