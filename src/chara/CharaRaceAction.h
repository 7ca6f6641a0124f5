// The common race behaviour, from which each character's own race behaviour derives.
#pragma once
#include "chara/CharaStandInAction.h"

// Stands in for the full behaviour until it is written.
class CharaRaceAction : public CharaStandInAction {};
