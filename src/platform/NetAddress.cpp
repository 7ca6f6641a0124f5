// Parsing and printing of IPv4 addresses.
#include "platform/NetAddress.h"

// Reads a dotted address in one pass from left to right into a host-order number, and prints one
// back with its port.
std::optional<NetAddress> NetAddress::Parse(std::u16string_view text, uint16_t port)
{
    uint32_t ip = 0;
    size_t i = 0;
    for (int group = 0; group < 4; ++group) {
        if (group > 0) {
            if (i >= text.size() || text[i] != u'.') return std::nullopt;
            ++i;
        }
        int digits = 0;
        uint32_t value = 0;
        // Taking up to four digits lets the check below refuse 0001, while value stays at 9999 or
        // less and cannot overflow.
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && digits < 4) {
            value = value * 10 + static_cast<uint32_t>(text[i] - u'0');
            ++digits;
            ++i;
        }
        if (digits == 0 || digits > 3 || value > 255) return std::nullopt;
        ip = (ip << 8) | value;
    }
    // Leftover text, such as a trailing space or a port, refuses the whole address.
    if (i != text.size()) return std::nullopt;
    return NetAddress{ip, port};
}

std::string NetAddress::ToString() const
{
    return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 255) + "." +
           std::to_string((ip >> 8) & 255) + "." + std::to_string(ip & 255) + ":" + std::to_string(port);
}
