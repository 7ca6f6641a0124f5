// Character 24's stronger song: it moves at its maker's speed through the stage, grows, stops after 26
// frames and then strikes the whole field once.
#pragma once
#include "arms/CorlapUtaClass.h"

class SPCorlapUtaClass : public CorlapUtaClass {
public:
    static constexpr uint16_t kStopFrame = 26;
    static constexpr int16_t kStrikeFrame = 14, kLastFrame = 46;

    bool Behave() override;
    bool Move() override;
};
