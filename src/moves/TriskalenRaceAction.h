// Character 42 in the race: one body that shows another member of the trio in each course section
// (with that member's ratings), and the leader's bookkeeping with the whole damage.
#pragma once
#include "chara/CharaRaceAction.h"

class TriskalenRaceAction : public CharaRaceAction {
public:
    TriskalenRaceAction() { ClearScratch(); }
    void PreAction(CharaData& record, CharaData* records) override;
    bool OnSectionChange(CharaData& record, int16_t section, int16_t variant, int16_t* shown) override;

    // The member shown in a section: the leader (-1) in sections 0, 3, 6, ..., member 0 in 1, 4, ...,
    // member 1 in 2, 5, ...
    static int MemberForSection(int16_t section) { return ((section % 3) + 3) % 3 - 1; }
};
