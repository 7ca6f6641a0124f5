// The race behaviour of character 19: the common race behaviour with the companion, placed anew
// at every new course section and shadowed on the course floor.
#pragma once
#include "chara/CharaRaceAction.h"
#include "moves/QuantrelCompanion.h"

class QuantrelRaceAction : public CharaRaceAction, public QuantrelCompanion {
public:
    bool DrawBody(CharaData& record, CharaCamera camera) override;
    bool DrawShadow(CharaData& record, CharaCamera camera) override;
    void PostAction(CharaData& record) override;
};
