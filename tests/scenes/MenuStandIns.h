// A stand-in for the settings record's rule block, so the set-up menu can be driven on its own.
#pragma once
#include <cstdint>

struct StandInRules {
    uint16_t eventOrder[4] = {6, 7, 8, 0};
    uint16_t rounds[4] = {2, 2, 4, 0};
    uint8_t freePick = 0;
    uint8_t allowDuplicates = 0;
    uint8_t memberSelectTimer = 0;
    uint8_t shuffleSeats = 0;
    uint16_t reservedWord = 0;
    uint16_t handicap = 0;
    uint8_t altMember0Params = 0;
    uint8_t bonusRound[4] = {1, 1, 1, 1};
    uint16_t timeLimit[4] = {60, 90, 300, 0};
    uint16_t roundVariant[4][9] = {};
    bool operator==(const StandInRules&) const = default;
};
