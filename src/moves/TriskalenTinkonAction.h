// Character 42 in the Tinkon event: the members' losses are undone without reaching the leader;
// they go down and out with it.
#pragma once
#include "chara/CharaTinkonAction.h"

class TriskalenTinkonAction : public CharaTinkonAction {
public:
    TriskalenTinkonAction() { ClearScratch(); }
    void PreAction(CharaData& record, CharaData* records) override;
};
