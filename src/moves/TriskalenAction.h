// Character 42 in the melee: the trio's leader takes half of what its two members lose, and the
// members go down with it.
#pragma once
#include "moves/MoveSetAction.h"

class TriskalenAction : public MoveSetAction {
public:
    void PreAction(CharaData& record, CharaData* records) override;
};
