// The tournament under way: which event and round, the round's score factor, the team totals.
#pragma once
#include <array>
#include <cstdint>

struct AthleticProgress {
    uint16_t eventIndex = 0;        // slot of the event being played
    uint16_t round = 0;             // round within it, from 0
    float multiplier = 0.0f;        // 1.0, 1.5 or 2.0 once member select has set it
    std::array<int16_t, 4> teamTotal{};
    std::array<uint16_t, 4> seatOfMember{};
    uint32_t inputDelay = 0;        // frames of the network lockstep
    uint16_t prevSeed = 0;
    uint16_t seed = 0;

    // What the title writes before a tournament: all zero, seats in order.
    static AthleticProgress Fresh()
    {
        AthleticProgress p;
        p.seatOfMember = {0, 1, 2, 3};
        return p;
    }

    bool operator==(const AthleticProgress&) const = default;
};
