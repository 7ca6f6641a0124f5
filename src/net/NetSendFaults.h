// Faults put into what this process sends, for tests of the layers above the transport.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// Process-wide: the n-th datagram (counted from 1, from the moment the fault is added) of one
// message kind that any endpoint of this process sends is dropped, sent twice, or held back until
// the next datagram of that socket has left (so the two arrive the other way round). A test sets
// them before it starts its peers; the game never does.
class NetSendFaults {
public:
    enum class Action : uint8_t { None, Drop, Duplicate, Delay };
    struct Fault {
        Action action = Action::Drop;
        uint8_t kind = 0;
        uint32_t nth = 1;
    };
    static constexpr int kMaxFaults = 8;

    // False when the list is full or the fault names no datagram (kind 0, n 0, no action).
    static bool Add(const Fault& fault);
    static void Clear();
    // "drop 11 1", "dup 2 30", "delay 12 1": action, kind, n; several separated by ','. False
    // (adding nothing) when any part does not read.
    static bool AddFromText(std::string_view text);
    // The transport's question for each datagram it is about to send: what to do with it. Counts
    // the datagram against every fault of its kind.
    static Action Decide(uint8_t kind);
    // Whether any fault is set (a flush without faults takes no lock).
    static bool Any();

    static std::optional<Fault> Parse(std::string_view one);
};
