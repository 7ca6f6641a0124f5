// The four-digit numbers of the results screens: the value held in range, its digits taken from
// value + 10000 after the leading one, leading zeros skipped, the last digit always drawn.
#pragma once
#include <algorithm>
#include <array>

struct ResultNumber {
    struct Place {
        int k;      // digit place 0..3, 0 the thousands
        int digit;  // 0..9
    };
    std::array<Place, 4> places{};
    int count = 0;

    static ResultNumber Of(int value, int low = 0, int high = 9999)
    {
        ResultNumber n;
        int v = std::clamp(value, low, high) + 10000;
        int digits[4] = {(v / 1000) % 10, (v / 100) % 10, (v / 10) % 10, v % 10};
        bool leading = true;
        for (int k = 0; k < 4; ++k) {
            if (leading && digits[k] == 0 && k < 3) continue;
            leading = false;
            n.places[static_cast<size_t>(n.count++)] = {k, digits[k]};
        }
        return n;
    }
};
