// The end of network play when the program quits: the session is closed only once the game thread,
// which alone receives and sends through it, has stopped between passes.
#pragma once
#include <cstdint>

class PartManager;

// Asks the game thread to hold and closes the network session once it does; false (the session
// left as it is, the program ends regardless) when the game thread does not hold in time.
bool CloseNetworkWhenHeld(PartManager& parts, uint32_t timeoutMs);
