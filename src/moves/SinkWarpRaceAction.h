// The race behaviour of the characters whose feet sink away (Orvisca, Ostravy): a body sunk all
// the way while still on the course is warped back and loses a quarter of its vitality.
#pragma once
#include "chara/CharaRaceAction.h"

class SinkWarpRaceAction : public CharaRaceAction {
public:
    SinkWarpRaceAction() { ClearScratch(); }
    void PostAction(CharaData& record) override;
};
