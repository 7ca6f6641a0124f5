// The common melee behaviour, from which each character's own melee behaviour derives.
#pragma once
#include "chara/CharaStandInAction.h"

// Stands in for the full behaviour until it is written.
class CharaGrappleAction : public CharaStandInAction {};
