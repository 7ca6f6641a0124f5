// The knife: flies point first without spinning until it drops.
#pragma once
#include "arms/ArmsDataClass.h"

class KnifeClass : public ArmsDataClass {
public:
    bool Move() override;
};
