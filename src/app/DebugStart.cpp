// The developer's direct start of one event: a tournament of the default rules with the event in its
// slot, four teams of five, one human player.
#include "app/DebugStart.h"

#include <cstdlib>
#include <cstring>

#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "platform/GameSetting.h"

namespace {

int g_event = 0;
int g_round = 0;

bool IsEvent(int id) { return id == RuleBlock::kRace || id == RuleBlock::kTinkon || id == RuleBlock::kMelee; }

}  // namespace

namespace debug_start {

void Parse(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "--event=", 8) == 0) {
            const int id = std::atoi(a + 8);
            g_event = IsEvent(id) ? id : 0;
        } else if (std::strncmp(a, "--round=", 8) == 0) {
            g_round = std::atoi(a + 8);
        }
    }
}

int TakeEventScene()
{
    const int event = g_event;
    g_event = 0;
    if (event == 0) return 0;
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    int slot = 0;
    for (int s = 0; s < RuleBlock::kSlots; ++s)
        if (gs->rules.eventOrder[static_cast<size_t>(s)] == event) slot = s;
    gs->progress = AthleticProgress::Fresh();
    gs->progress.eventIndex = static_cast<uint16_t>(slot);
    const int rounds = gs->rules.rounds[static_cast<size_t>(slot)];
    gs->progress.round = static_cast<uint16_t>(g_round >= 0 && g_round < rounds ? g_round : 0);
    gs->progress.multiplier = gs->rules.RoundMultiplier(slot, gs->progress.round);
    gs->humanPlayers = 1;
    gs->AssignPads(false);
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    // Team t plays characters 5t .. 5t + 4, the first of them in this round.
    for (int t = 0; t < CharaManager::kBodies; ++t) {
        TeamRecord& team = cm->teams[static_cast<size_t>(t)];
        for (int m = 0; m < 5; ++m) SetCharaParam(team.members[m], t * 5 + m, -1, 0);
        team.memberInPlay = 0;
    }
    return event;
}

}  // namespace debug_start
