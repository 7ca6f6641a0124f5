// The trio's melee bookkeeping.
#include "moves/TriskalenAction.h"

#include "moves/TriskalenTrio.h"

// Hands half of each member's loss to the leader first, since that refills vitality the knock-out
// then zeroes.
void TriskalenAction::PreAction(CharaData& record, CharaData* /*records*/)
{
    TriskalenTrio::HandOnDamage(record, TriskalenTrio::HandOn::kHalf);
    TriskalenTrio::KnockOutWithLeader(record, false);
}
