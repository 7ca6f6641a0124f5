// The broom: thrown from behind the hand, it sinks after a few frames of level flight.
#pragma once
#include "arms/ArmsDataClass.h"

class BroomClass : public ArmsDataClass {
public:
    bool Move() override;
};
