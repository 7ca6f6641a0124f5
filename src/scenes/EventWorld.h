// What an event leaves behind in the world once its results are taken: body records, loose
// weapons and items, effects, attacks and their counters.
#pragma once

class EventWorld {
public:
    // Fresh body records; no loose weapons, items, effects or attacks; weapon serials and attack
    // ids counted from 0 again. The team records and the weapons their members carry stay. Every
    // machine does it at the same point of the tournament (and a spectator where it joins), so
    // that each goes on from the same state whatever it ran before.
    static void Clear();
};
