// Character 35 in the race: the common race behaviour, except that a drink she picks up keeps its content.
#pragma once
#include "chara/CharaRaceAction.h"

class SelquodeRaceAction : public CharaRaceAction {
public:
    SelquodeRaceAction() { ClearScratch(); }
    void StatePickUp(CharaData& record, int newState) override;
};
