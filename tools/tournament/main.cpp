// Prints the hash stream of a seeded headless tournament, one line per pass, so that two builds
// (the sanitised Debug tree and the optimised one) can be compared: hs_tournament [seed] [plan].
// Plans: "melee" (the last melee round through the final results and the staff roll to the title)
// and "full" (the default rules from team select to the staff roll, one seat that only confirms
// and three computer teams).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "StateHash.h"
#include "app/TournamentDriver.h"
#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "platform/ErrorReport.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"

namespace {

void LastMeleeRound()
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    gs->rules.timeLimit[2] = 30;
    gs->progress.eventIndex = 2;
    gs->progress.round = 3;
    gs->progress.multiplier = 2.0f;
    gs->progress.teamTotal = {310, 150, 275, 90};
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    for (int t = 0; t < 4; ++t) {
        TeamRecord& team = cm->teams[static_cast<size_t>(t)];
        for (int m = 0; m < 5; ++m) {
            SetCharaParam(team.members[m], (t * 11 + m * 3 + 1) % 45, -1, 0);
            team.members[m].team = static_cast<int16_t>(t);
            team.members[m].carriedVitality = static_cast<int16_t>(team.members[m].baseVitality);
            team.memberPoints[m] = static_cast<uint16_t>(10 * t + m);
        }
        team.memberInPlay = 2;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const uint32_t seed = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 4242u;
    const std::string plan = argc > 2 ? argv[2] : "melee";
    ErrorReport::SetSink([](const std::u16string&) {});
    if (!OffscreenDevice::Open()) {
        std::fprintf(stderr, "hs_tournament: no offscreen device (SDL_VIDEODRIVER=offscreen)\n");
        return 2;
    }
    TournamentDriver::Options o;
    o.seed = seed;
    o.draw = TournamentDriver::Draw::Off;
    o.hasher = [] {
        StateHash h;
        h.World(*CharaManager::GetInstance());
        h.Value(TournamentDriver::TournamentHash());
        return h.Get();
    };
    if (plan == "melee") {
        o.humans = 1;
        o.startScene = 8;
        o.setup = LastMeleeRound;
    } else if (plan == "full") {
        // The default rules from team select to the staff roll: one seat that only confirms (and
        // now and then steps down a row, since a row taken is refused), three computer teams.
        o.humans = 1;
        o.startScene = 3;
        o.stopScene = 13;
        o.script = TournamentDriver::ConfirmAndStep;
        o.setup = [] { GameSetting::GetInstance()->rules = RuleBlock::Defaults(); };
    } else {
        std::fprintf(stderr, "hs_tournament: unknown plan %s\n", plan.c_str());
        return 2;
    }
    TournamentDriver::Result r = TournamentDriver::Run(o);
    for (uint64_t h : r.hashes) std::printf("%016llx\n", static_cast<unsigned long long>(h));
    std::printf("# %d passes, scenes %s, finished %d, missing scene %d\n", r.passes, r.Trail().c_str(),
                r.finished ? 1 : 0, r.missingScene);
    return r.finished ? 0 : 1;
}
