// The kinds of weapon a team may hold, each with its count of variants: what the weapon factory makes
// and what a set-up message from a peer may name.
#pragma once
#include <cstdint>

struct WeaponKind {
    uint16_t kind;
    int16_t variants;  // variants 0 .. variants-1 exist
};

inline constexpr WeaponKind kWeaponKinds[] = {
    {0, 3}, {1, 3}, {2, 3}, {3, 2}, {4, 2}, {5, 4}, {6, 2}, {7, 3}, {18, 1}, {19, 1},
};

// True for a kind of the table with a variant it has.
constexpr bool IsWeaponKind(uint16_t kind, int16_t variant)
{
    for (const WeaponKind& k : kWeaponKinds)
        if (k.kind == kind) return variant >= 0 && variant < k.variants;
    return false;
}
