// The computer teams' line-up for an event: each member scored by the event's formula, the best
// given the last round slots, and the member of a round taken from its slot. Every machine of a
// network game computes it alike, so the arithmetic is exact: 16-bit integers and one f32 division.
#pragma once
#include <cstdint>

#include "chara/TeamRecord.h"

class ComputerLineUp {
public:
    enum class Kind { Race, Tinkon, Melee };
    // The event kind of an event scene id (6 race, 7 Tinkon, anything else the melee).
    static Kind KindOf(int eventScene) { return eventScene == 6 ? Kind::Race : eventScene == 7 ? Kind::Tinkon : Kind::Melee; }

    // The score of one member for an event of R rounds, k + 1 slots being given out.
    static int16_t Score(Kind kind, const CharaParam& member, int rounds, int k);
    // Sorts the members best first by an exchange sort: positions a < b swap when b scores more,
    // so equal scores are never swapped.
    static void SortByScore(int16_t score[5], int order[5]);
    // Makes the team's line-up for an event of `rounds` rounds: entries -1, then slots k .. 0 to the
    // best members in turn.
    static void Make(Kind kind, int rounds, TeamRecord& team);
    // The member the team plays in `round`: makes the line-up first when it is still unmade.
    static int Choose(Kind kind, int rounds, int round, TeamRecord& team);
};
