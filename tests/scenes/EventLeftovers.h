// What a round of an event leaves in the shared world, for the tests of the scenes that must go on
// without it (the results, member select, a spectator's junction).
#pragma once

namespace event_leftovers {

// Leaves what a round leaves: body 0's behaviour, a hit id on body 1, a loose weapon, an effect, an
// attack id taken; member 3 of team 2 carries a broom. The bodies are set up for the event first.
void Leave();
// Expects all of it gone but the carried broom (the effects too, unless effectsCleared is false).
void ExpectGone(bool effectsCleared = true);

}  // namespace event_leftovers
