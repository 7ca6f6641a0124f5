// A behaviour for bodies whose full behaviour is not written yet: the body stands in its stand
// motion with its frame counters running, and takes no commands.
#pragma once
#include "chara/CharaActionClass.h"

class CharaStandInAction : public CharaActionClass {
public:
    void Action(CharaData& record, CharaData* records, int newState, void* eventArg) override;
    void FrameTick(CharaStatus& status, CharaParam param) override;
};
