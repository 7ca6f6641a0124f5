// The tournament through the real scene machine: the last melee round, the final results and the
// staff roll, driven headless; the same seed gives the same hash stream in two processes, with
// drawing on, off and with skipped draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "StateHash.h"
#include "TestSupport.h"
#include "WorldReset.h"
#include "app/TournamentDriver.h"
#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "frame/FrameTimer.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/PadBits.h"
#include "world/EffectManager.h"

namespace {

constexpr const char* kOutVar = "HS_TOURNAMENT_OUT";
constexpr const char* kSeedVar = "HS_TOURNAMENT_SEED";

// The last round of the melee, as member select leaves it: every team's five members set, member
// 2 in play, the bonus multiplier of the last round, a 30-second limit.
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
            SetCharaParam(team.members[m], static_cast<int>((t * 11 + m * 3 + 1) % 45), -1, 0);
            team.members[m].team = static_cast<int16_t>(t);
            team.members[m].carriedVitality = static_cast<int16_t>(team.members[m].baseVitality);
            team.memberPoints[m] = static_cast<uint16_t>(10 * t + m);
        }
        team.memberInPlay = 2;
    }
}

uint64_t WorldHash()
{
    StateHash h;
    h.World(*CharaManager::GetInstance());
    h.Value(TournamentDriver::TournamentHash());
    return h.Get();
}

TournamentDriver::Options Plan(uint32_t seed, TournamentDriver::Draw draw)
{
    TournamentDriver::Options o;
    o.seed = seed;
    o.humans = 1;
    o.draw = draw;
    o.startScene = 8;
    o.setup = LastMeleeRound;
    o.hasher = WorldHash;
    o.maxPasses = 40000;
    return o;
}

void Clean()
{
    ResetPlayedWorld();
}

std::vector<uint64_t> ReadHashes(const std::string& path)
{
    std::vector<uint64_t> v;
    std::ifstream in(path);
    uint64_t h = 0;
    while (in >> h) v.push_back(h);
    return v;
}

class Tournament : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OffscreenDevice::Open()); }
    void TearDown() override { Clean(); }
    ErrorRecorder errors;
};

}  // namespace

// The child's part: runs the plan its parent names and writes the hashes where it asked.
TEST(TournamentChild, WritesHashes)
{
    const char* out = std::getenv(kOutVar);
    const char* seed = std::getenv(kSeedVar);
    if (out == nullptr || seed == nullptr) GTEST_SKIP() << "run by the Tournament tests";
    ASSERT_TRUE(OffscreenDevice::Open());
    ErrorRecorder errors;
    std::vector<std::unique_ptr<char[]>> ballast;  // a heap laid out unlike the parent's
    for (int i = 0; i < 37; ++i) ballast.emplace_back(new char[static_cast<size_t>(16 + 24 * i)]);
    TournamentDriver::Result r =
        TournamentDriver::Run(Plan(static_cast<uint32_t>(std::atoi(seed)), TournamentDriver::Draw::Off));
    std::ofstream file(out);
    for (uint64_t h : r.hashes) file << h << '\n';
    Clean();
}

TEST_F(Tournament, TheLastMeleeRoundLeadsThroughTheResultsAndTheStaffRollBackToTheTitle)
{
    TournamentDriver::Result r = TournamentDriver::Run(Plan(4242, TournamentDriver::Draw::Off));
    EXPECT_EQ(r.missingScene, 0);
    ASSERT_TRUE(r.finished) << r.Trail() << " after " << r.passes;
    EXPECT_EQ(r.Trail(), "1 8 11 13");
    ASSERT_EQ(r.scenes.size(), 4u);
    // The final results' show alone is 320 + 1370 frames, and the roll's decide counts from 7000.
    EXPECT_GT(r.scenes[3].firstPass - r.scenes[2].firstPass, 1690);
    EXPECT_GT(r.passes - r.scenes[3].firstPass, 7000);
    // The round was scored: the totals moved and the event index counts the three events.
    GameSetting* gs = GameSetting::GetInstance();
    EXPECT_EQ(gs->progress.eventIndex, 3);
    EXPECT_NE(gs->progress.teamTotal, (std::array<int16_t, 4>{310, 150, 275, 90}));
}

// Timed in batches, every pass is in exactly one entry of at most the batch's passes, no entry
// reaches over the start of a scene, and each scene's first pass (its load) is an entry by itself.
TEST_F(Tournament, PassesTimedInBatchesAreEachTimedOnceAndEveryLoadAlone)
{
    TournamentDriver::Options o = Plan(4242, TournamentDriver::Draw::Off);
    o.hasher = TournamentDriver::TournamentHash;
    o.timePasses = true;
    o.timeBatch = 50;
    TournamentDriver::Result r = TournamentDriver::Run(o);
    ASSERT_TRUE(r.finished) << r.Trail();
    ASSERT_EQ(r.passCount.size(), r.passSeconds.size());
    ASSERT_EQ(r.passCount.size(), r.passCpuSeconds.size());
    ASSERT_EQ(r.passCount.size(), r.passScene.size());
    std::vector<int> starts;  // the first pass of each entry
    int pass = 0;
    for (size_t i = 0; i < r.passCount.size(); ++i) {
        EXPECT_GE(r.passCount[i], 1) << "entry " << i;
        EXPECT_LE(r.passCount[i], 50) << "entry " << i;
        EXPECT_GE(r.passCpuSeconds[i], 0.0);
        starts.push_back(pass);
        pass += r.passCount[i];
    }
    EXPECT_EQ(pass, r.passes);
    EXPECT_LT(r.passCount.size(), static_cast<size_t>(r.passes) / 10) << "the passes are timed in batches";
    ASSERT_EQ(r.scenes.size(), 4u);
    for (const TournamentDriver::SceneVisit& v : r.scenes) {
        const auto at = std::find(starts.begin(), starts.end(), v.firstPass);
        ASSERT_NE(at, starts.end()) << "an entry reaches over the start of scene " << v.id;
        const size_t i = static_cast<size_t>(at - starts.begin());
        EXPECT_EQ(r.passScene[i], v.id);
        EXPECT_EQ(r.passCount[i], 1) << "the load of scene " << v.id;
    }
    // An entry of another scene than the one before it starts a visit.
    for (size_t i = 1; i < starts.size(); ++i) {
        if (r.passScene[i] == r.passScene[i - 1]) continue;
        EXPECT_TRUE(std::any_of(r.scenes.begin(), r.scenes.end(),
                                [&](const TournamentDriver::SceneVisit& v) { return v.firstPass == starts[i]; }))
            << "entry " << i << " of scene " << r.passScene[i];
    }
}

TEST_F(Tournament, TheSameSeedGivesTheSameHashesInTwoProcessesAndThisOne)
{
    TempDir dir;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<uint64_t> runs[2];
    for (int run = 0; run < 2; ++run) {
        const std::string file = dir.file("hashes" + std::to_string(run) + ".txt");
        const std::string command = std::string(kOutVar) + "='" + file + "' " + kSeedVar + "=777 '" + self +
                                    "' --gtest_filter=TournamentChild.WritesHashes > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        runs[run] = ReadHashes(file);
    }
    ASSERT_GT(runs[0].size(), 9000u);
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "the processes part at pass " << i;
    TournamentDriver::Result here = TournamentDriver::Run(Plan(777, TournamentDriver::Draw::Off));
    ASSERT_EQ(here.hashes.size(), runs[0].size());
    for (size_t i = 0; i < here.hashes.size(); ++i) ASSERT_EQ(here.hashes[i], runs[0][i]) << "this process parts at pass " << i;
    // Another seed is another tournament.
    Clean();
    TournamentDriver::Result other = TournamentDriver::Run(Plan(778, TournamentDriver::Draw::Off));
    EXPECT_NE(other.hashes, here.hashes);
}

TEST_F(Tournament, DrawingOnOffOrSkippedNeverChangesTheSimulation)
{
    // Drawing every frame or every other one is slow in this build: the melee's count-in and first
    // fights, and the final results' opening and reveal, against the same passes undrawn.
    TournamentDriver::Result off = TournamentDriver::Run(Plan(99, TournamentDriver::Draw::Off));
    ASSERT_TRUE(off.finished);
    struct Case {
        TournamentDriver::Draw draw;
        int passes;
    };
    for (Case c : {Case{TournamentDriver::Draw::SkipEveryOther, 900}, Case{TournamentDriver::Draw::On, 300}}) {
        Clean();
        TournamentDriver::Options o = Plan(99, c.draw);
        o.maxPasses = c.passes;
        TournamentDriver::Result r = TournamentDriver::Run(o);
        ASSERT_EQ(r.hashes.size(), static_cast<size_t>(c.passes));
        for (size_t i = 0; i < r.hashes.size(); ++i) ASSERT_EQ(r.hashes[i], off.hashes[i]) << "parts at pass " << i;
    }
    // The final results from their start: drawn against undrawn.
    auto finalResults = [](TournamentDriver::Draw draw) {
        Clean();
        TournamentDriver::Options o = Plan(5, draw);
        o.startScene = 11;
        o.setup = [] {
            LastMeleeRound();
            GameSetting::GetInstance()->progress.eventIndex = 3;
            GameSetting::GetInstance()->progress.round = 0;
        };
        o.maxPasses = 520;  // the opening and the reveal's jumps and first fly-bys
        return TournamentDriver::Run(o).hashes;
    };
    std::vector<uint64_t> undrawn = finalResults(TournamentDriver::Draw::Off);
    std::vector<uint64_t> drawn = finalResults(TournamentDriver::Draw::On);
    ASSERT_EQ(drawn.size(), 520u);
    EXPECT_EQ(drawn, undrawn);
}

TEST_F(Tournament, AnUndrawnRunSkipsEveryDrawOfTheEventsAndPutsTheTimerBack)
{
    // Undrawn, the frame timer tells every scene that the frame is not drawn (the events then run
    // their simulation alone); drawn, it paces as in the game. Either way it is left as found.
    FrameTimer* timer = FrameTimer::GetInstance();
    for (const auto draw : {TournamentDriver::Draw::Off, TournamentDriver::Draw::SkipEveryOther}) {
        Clean();
        TournamentDriver::Options o = Plan(3, draw);
        o.maxPasses = 4;
        std::vector<int> neverDraw;
        o.hasher = [&] {
            neverDraw.push_back(timer->neverDraw() ? 1 : 0);
            return 0ull;
        };
        TournamentDriver::Run(o);
        const int want = draw == TournamentDriver::Draw::Off ? 1 : 0;
        EXPECT_EQ(neverDraw, std::vector<int>(4, want)) << static_cast<int>(draw);
        EXPECT_FALSE(timer->neverDraw());
    }
}

TEST_F(Tournament, TheRaceAndTheTinkonEventPlayAlikeDrawnAndNeverDrawn)
{
    // Undrawn the events skip every draw, so any state a draw changes shows here: the count-in and
    // the first seconds of each event's last round, four computer bodies, drawn every frame and never.
    for (const uint16_t scene : {uint16_t{6}, uint16_t{7}}) {
        SCOPED_TRACE(scene == 6 ? "race" : "Tinkon");
        auto run = [scene](TournamentDriver::Draw draw) {
            Clean();
            TournamentDriver::Options o = Plan(31, draw);
            o.humans = 0;
            o.startScene = scene;
            o.maxPasses = 400;
            o.setup = [scene] {
                LastMeleeRound();
                GameSetting* gs = GameSetting::GetInstance();
                gs->rules.eventOrder = {scene, 0, 0, 0};
                gs->rules.SetEventDefaults(0, scene);
                gs->progress.eventIndex = 0;
                gs->progress.round = static_cast<uint16_t>(gs->rules.rounds[0] - 1);
            };
            return TournamentDriver::Run(o);
        };
        TournamentDriver::Result never = run(TournamentDriver::Draw::Off);
        TournamentDriver::Result drawn = run(TournamentDriver::Draw::On);
        ASSERT_EQ(never.Trail(), "1 " + std::to_string(scene)) << "the event itself runs";
        ASSERT_EQ(drawn.hashes.size(), 400u);
        ASSERT_EQ(never.hashes.size(), 400u);
        for (size_t i = 0; i < drawn.hashes.size(); ++i) ASSERT_EQ(drawn.hashes[i], never.hashes[i]) << "parts at pass " << i;
    }
}

TEST_F(Tournament, AWholeTournamentFromTeamSelectToTheStaffRoll)
{
    // Every scene of the flow that is in the scene table: two melee events of two rounds (the
    // interim results between them), one human seat that only confirms, three computer teams.
    TournamentDriver::Options o;
    o.seed = 2026;
    o.humans = 1;
    o.draw = TournamentDriver::Draw::Off;
    o.startScene = 3;
    o.stopScene = 13;
    o.maxPasses = 200000;
    o.hasher = WorldHash;
    // Confirms, and now and then a step down (team select picks whole rows for every team, and a
    // row taken is refused).
    o.script = TournamentDriver::ConfirmAndStep;
    o.setup = [] {
        RuleBlock& r = GameSetting::GetInstance()->rules;
        r = RuleBlock::Defaults();
        r.SetEventDefaults(0, RuleBlock::kMelee);
        r.SetEventDefaults(1, RuleBlock::kMelee);
        r.SetEventDefaults(2, RuleBlock::kNoEvent);
        r.rounds = {2, 2, 0, 0};
        r.timeLimit = {30, 30, 0, 0};
    };
    TournamentDriver::Result r = TournamentDriver::Run(o);
    EXPECT_EQ(r.missingScene, 0) << r.Trail();
    ASSERT_TRUE(r.finished) << r.Trail() << " after " << r.passes;
    EXPECT_EQ(r.Trail(), "1 3 12 5 8 5 8 10 12 5 8 5 8 11");
    Clean();
    TournamentDriver::Result again = TournamentDriver::Run(o);
    EXPECT_EQ(again.hashes, r.hashes);
}

TEST_F(Tournament, TheDefaultRulesPlayTheRaceTheTinkonEventAndTheMeleeToTheStaffRoll)
{
    // The rule set a new player gets: the race, the Tinkon event and the melee in that order, with
    // their default rounds, each event followed by its results and the between-events screen.
    TournamentDriver::Options o;
    o.seed = 4242;
    o.humans = 1;
    o.draw = TournamentDriver::Draw::Off;
    o.startScene = 3;
    o.stopScene = 13;
    o.maxPasses = 200000;
    o.script = TournamentDriver::ConfirmAndStep;
    o.setup = [] { GameSetting::GetInstance()->rules = RuleBlock::Defaults(); };
    TournamentDriver::Result r = TournamentDriver::Run(o);
    EXPECT_EQ(r.missingScene, 0) << r.Trail();
    ASSERT_TRUE(r.finished) << r.Trail() << " after " << r.passes;
    EXPECT_EQ(r.Trail(), "1 3 12 5 6 5 6 10 12 5 7 5 7 10 12 5 8 5 8 5 8 5 8 11");
}
