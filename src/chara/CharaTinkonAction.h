// The common Tinkon behaviour, from which each character's own Tinkon behaviour derives.
#pragma once
#include "chara/CharaStandInAction.h"

// Stands in for the full behaviour until it is written.
class CharaTinkonAction : public CharaStandInAction {};
