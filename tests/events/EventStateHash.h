// A hash of the simulation state an event scene leaves after a pass: bodies, held and loose
// weapons, items, effects, the attack list, camera, scores and the random generator.
#pragma once
#include <cstdint>

class PartAthleticBase;

// FNV-1a over every value the lockstep depends on. `scene` may be null (no camera or counters).
uint64_t EventStateHash(const PartAthleticBase* scene);
