// A team between events: its five member entries, points, the member in play and the line-up.
#pragma once
#include <cstdint>

#include "chara/CharaParam.h"

struct TeamRecord {
    CharaParam members[5];
    uint16_t memberPoints[5] = {0, 0, 0, 0, 0};  // points each member earned in the tournament
    uint16_t memberInPlay = 0;                    // entry that makes the main body
    uint16_t memberMarks[5] = {0, 0, 0, 0, 0};   // rounds each member played in the event
    int16_t lineUp[5] = {-2, -2, -2, -2, -2};     // computer line-up slot per member, -2 unset

    const CharaParam& InPlay() const { return members[memberInPlay < 5 ? memberInPlay : 0]; }
    CharaParam& InPlay() { return members[memberInPlay < 5 ? memberInPlay : 0]; }
};
