// The race behaviour of character 12: the common race behaviour with the spirit companion, which
// follows closer and is put behind the body again at every new course section.
#pragma once
#include "chara/CharaRaceAction.h"
#include "moves/KessaSpirit.h"

class KessaRaceAction : public CharaRaceAction {
public:
    void PostAction(CharaData& record) override;

    KessaSpirit spirit;
};
