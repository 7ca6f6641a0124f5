// The trio's race: the member shown per section and the bookkeeping.
#include "moves/TriskalenRaceAction.h"

#include <algorithm>

#include "chara/CharaData.h"
#include "chara/CharaOpen.h"
#include "moves/TriskalenTrio.h"
#include "platform/GameSetting.h"

// Makes one body stand for the whole trio: each frame the members' losses reach the leader before
// the knock-out runs, and each section change swaps in another member's sprites and ratings.
void TriskalenRaceAction::PreAction(CharaData& record, CharaData* /*records*/)
{
    TriskalenTrio::HandOnDamage(record, TriskalenTrio::HandOn::kWhole);
    TriskalenTrio::KnockOutWithLeader(record, false);
}

bool TriskalenRaceAction::OnSectionChange(CharaData& record, int16_t section, int16_t /*variant*/, int16_t* shown)
{
    const int m = MemberForSection(section);
    CharaParam p;
    record.GetParam(p);
    const RuleBlock& rules = GameSetting::GetInstance()->rules;
    record.ReloadSprites();
    CharaOpen::GetTex(p.charaId, p.team, &record.spritesLeft[0], &record.spritesRight[0], rules.allowDuplicates, m,
                      0);
    CharaParam fresh;
    SetCharaParam(fresh, p.charaId, m, p.alternate);
    const int handicap = record.cpuPlayer != nullptr ? rules.handicap : 0;
    // Only the ratings come from the fresh parameters; the rest of p is kept. A computer player's
    // are lowered by the handicap, but not below 0: 3 with a handicap of 5 gives 0.
    for (int k = 0; k < 8; ++k) p.ratings[k] = std::max(fresh.ratings[k] - handicap, 0);
    if (shown != nullptr) *shown = static_cast<int16_t>(m);
    record.SetParam(p);
    return true;
}
