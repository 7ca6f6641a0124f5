// The trio's Tinkon bookkeeping.
#include "moves/TriskalenTinkonAction.h"

#include "moves/TriskalenTrio.h"

// Undoes member losses first, so that the refill cannot overwrite the knock-out's zero vitality.
void TriskalenTinkonAction::PreAction(CharaData& record, CharaData* /*records*/)
{
    TriskalenTrio::HandOnDamage(record, TriskalenTrio::HandOn::kNone);
    TriskalenTrio::KnockOutWithLeader(record, true);
}
