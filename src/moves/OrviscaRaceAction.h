// Orvisca's race behaviour: the common race with the sink-depth warp.
#pragma once
#include "moves/SinkWarpRaceAction.h"

class OrviscaRaceAction : public SinkWarpRaceAction {};
