// A developer's short cut into one event with a ready-made line-up (see the header).
#include "app/DebugEventStart.h"

#include <charconv>
#include <string>

#include "app/PartManager.h"
#include "app/SceneFactory.h"
#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "events/PartAthletic1.h"
#include "frame/PartControlClass.h"
#include "platform/GameSetting.h"

namespace debug_event {

namespace {

// Takes the argument only if it starts with key and the rest is entirely one decimal number in
// lo..hi. In every other case out stays untouched, which is how the defaults in Request survive
// bad input.
bool ReadValue(std::string_view arg, std::string_view key, int lo, int hi, int& out)
{
    // substr clamps its length, so an argument shorter than the key just compares unequal, and the
    // substr below starts within the string.
    if (arg.substr(0, key.size()) != key) return false;
    std::string_view v = arg.substr(key.size());
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The end check refuses trailing characters: "--stage=2x" parses 2 but stops at the x. An
    // empty value fails through ec.
    if (ec != std::errc() || end != v.data() + v.size() || n < lo || n > hi) return false;
    out = n;
    return true;
}

// Hands over to the event once the settings are loaded.
class StartEvent : public PartControlClass {
public:
    explicit StartEvent(Request r) : r_(r) {}
    int Run() override
    {
        PrepareTournament(r_);
        return r_.event;
    }

private:
    Request r_;
};

}  // namespace

Request Parse(int argc, char** argv)
{
    Request r;
    for (int i = 1; i < argc; ++i) {
        // A null entry becomes an empty string, since a string_view must not be built from a null
        // pointer.
        const std::string_view a = argv[i] ? argv[i] : "";
        int event = 0;
        // The range 6..13 also lets 9 to 12 through, so the second test drops them. Reading into a
        // local keeps an earlier valid event when a later one is refused.
        if (ReadValue(a, "--event=", 6, kStaffRoll, event) && (event <= 8 || event == kStaffRoll)) r.event = event;
        ReadValue(a, "--stage=", 0, 3, r.stage);
        ReadValue(a, "--humans=", 0, 4, r.humans);
        ReadValue(a, "--section=", 0, 12, r.section);
        ReadValue(a, "--chara=", 0, kCharaCount - 1, r.chara);
    }
    return r;
}

namespace {

// The end of a default tournament that the first team won: Berolt leads it and Tavra a rival team,
// the three events are played and the totals and members' points are in place.
void PrepareFinishedTournament(const Request& r)
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    gs->humanPlayers = static_cast<uint16_t>(r.humans);
    gs->cpuPlayers = static_cast<uint16_t>(4 - r.humans);
    gs->AssignPads(false);
    gs->progress = AthleticProgress::Fresh();
    gs->progress.eventIndex = 3;  // the events played
    gs->progress.multiplier = 1.0f;
    gs->progress.teamTotal = {3240, 2610, 1980, 1350};
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    for (int t = 0; t < 4; ++t) {
        TeamRecord& team = cm->teams[static_cast<size_t>(t)];
        for (int k = 0; k < 5; ++k) {
            // Steps of 11 between teams and 2 within a team keep the picks apart: team 0 gets 0,
            // 2, 4, 6, 8 and team 1 gets 11 to 19. The two lines below then replace the leaders.
            int id = (t * 11 + k * 2) % kCharaCount;
            if (t == 0 && k == 0) id = r.chara >= 0 ? r.chara : 25;
            if (t == 1 && k == 0) id = 0;
            SetCharaParam(team.members[k], id, -1, 0);
            team.members[k].team = static_cast<int16_t>(t);
            // The offsets 80, 40, 0, -40, -80 cancel out, so the members' points add up to the
            // team total: 3240 gives 728, 688, 648, 608 and 568. This needs totals divisible by 5.
            team.memberPoints[k] = static_cast<uint16_t>(gs->progress.teamTotal[static_cast<size_t>(t)] / 5 + 40 * (2 - k));
        }
        team.memberInPlay = 0;
    }
}

}  // namespace

void PrepareTournament(const Request& r)
{
    if (r.event == kStaffRoll) {
        PrepareFinishedTournament(r);
        return;
    }
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    int slot = 0;
    for (int s = 0; s < RuleBlock::kSlots; ++s)
        if (gs->rules.eventOrder[static_cast<size_t>(s)] == r.event) slot = s;
    // The melee takes variants 0 to 3, the other events 0 and 1; a larger one falls back to 0, so
    // stage 3 with the race plays variant 0.
    const uint16_t maxVariant = r.event == RuleBlock::kMelee ? 3 : 1;
    gs->rules.roundVariant[static_cast<size_t>(slot)][0] = static_cast<uint16_t>(r.stage <= maxVariant ? r.stage : 0);
    gs->humanPlayers = static_cast<uint16_t>(r.humans);
    gs->cpuPlayers = static_cast<uint16_t>(4 - r.humans);
    gs->AssignPads(false);
    gs->progress = AthleticProgress::Fresh();
    gs->progress.eventIndex = static_cast<uint16_t>(slot);
    gs->progress.multiplier = gs->rules.RoundMultiplier(slot, 0);

    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    for (int t = 0; t < 4; ++t) {
        TeamRecord& team = cm->teams[static_cast<size_t>(t)];
        for (int k = 0; k < 5; ++k) {
            CharaParam& m = team.members[k];
            const int id = (t == 0 && k == 0 && r.chara >= 0) ? r.chara : (t * 11 + k * 2) % kCharaCount;
            SetCharaParam(m, id, -1, 0);
            m.team = static_cast<int16_t>(t);
            // Copied after SetCharaParam, so that the value belongs to the character just placed.
            m.carriedVitality = static_cast<int16_t>(m.baseVitality);
        }
        team.memberInPlay = 0;
    }
}

void Install(const Request& r)
{
    if (r.event == 0) return;
    // The request is captured by value because the factory is called after Install has returned.
    PartManager::GetInstance()->SetSceneFactory([r](int id) -> PartControlClass* {
        // Static, so only the first request for scene 2 is diverted; later ones reach CreateScene
        // and the roll can return to the real title.
        static bool started = false;
        if (id == 2 && !started) {
            started = true;
            return new StartEvent(r);
        }
        if (id == 6 && r.section != 0) {
            // Only the first race starts later on the course.
            static bool placed = false;
            auto* race = new PartAthletic1;
            if (!placed) race->SetStartSection(static_cast<int16_t>(r.section));
            placed = true;
            return race;
        }
        return CreateScene(id);
    });
}

}  // namespace debug_event
