// A hash of the simulation state an event scene leaves after a pass: the event world of StateHash
// (bodies, weapons, items, effects, attacks, generator), the team totals, camera and counters.
#pragma once
#include <cstdint>

class PartAthleticBase;

// FNV-1a over every value the lockstep depends on. `scene` may be null (no camera or counters).
uint64_t EventStateHash(const PartAthleticBase* scene);
