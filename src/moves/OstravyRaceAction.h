// Character 5's race behaviour: the common race with the sink-depth warp she shares with character 6.
#pragma once
#include "moves/SinkWarpRaceAction.h"

class OstravyRaceAction : public SinkWarpRaceAction {};
