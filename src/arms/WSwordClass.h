// The sword: the plain pick-up weapon, all base behaviour.
#pragma once
#include "arms/ArmsDataClass.h"

class WSwordClass : public ArmsDataClass {};
