// The whole roster in play: the factory's three tables walked for every character, and a soak of
// seeded four-body melees on the generated stage in which every character fights at least once
// against computer players for 3000 passes; two processes must hash every pass alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "StateHash.h"
#include "TestSupport.h"
#include "arms/ArmsList.h"
#include "arms/ArmsWorld.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaGrappleAction.h"
#include "chara/CharaManager.h"
#include "chara/CharaRaceAction.h"
#include "chara/CharaTinkonAction.h"
#include "chara/CharaWorld.h"
#include "chara/CreateCharaAction.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"

namespace {

// ---- The factory's tables ----

// The characters whose own melee move set is not in the factory yet: they still play the common
// behaviour. The list only shrinks; every other character must have a class of its own.
bool StillCommon(int id)
{
    switch (id) {
    case CharaName::Brol:
    case CharaName::Tarnwisp:
    case CharaName::Fend:
    case CharaName::Nuvene:
    case CharaName::Pinlow: return true;
    default: return false;
    }
}

bool HasRaceVariant(int id)
{
    return id == CharaName::Ostravy || id == CharaName::Orvisca || id == CharaName::Kessa ||
           id == CharaName::Quantrel || id == CharaName::Selquode || id == CharaName::Triskalen;
}

TEST(RosterTables, EveryCharacterHasItsOwnMeleeMoveSet)
{
    int own = 0;
    for (int id = 0; id < kCharaCount; ++id) {
        std::unique_ptr<CharaActionClass> slot;
        CreateCharaAction(slot, id, kEventMelee);
        ASSERT_NE(slot, nullptr) << id;
        ASSERT_NE(dynamic_cast<CharaGrappleAction*>(slot.get()), nullptr) << id;
        const bool common = typeid(*slot) == typeid(CharaGrappleAction);
        if (!StillCommon(id)) {
            EXPECT_FALSE(common) << "character " << id << " plays the common melee behaviour";
        }
        if (!common) ++own;
    }
    RecordProperty("own_melee_move_sets", own);
    EXPECT_GE(own, kCharaCount - 6);
}

TEST(RosterTables, TheRaceAndTinkonVariants)
{
    for (int id = 0; id < kCharaCount; ++id) {
        std::unique_ptr<CharaActionClass> slot;
        CreateCharaAction(slot, id, kEventRace);
        ASSERT_NE(dynamic_cast<CharaRaceAction*>(slot.get()), nullptr) << id;
        // Only the six characters with a race variant may have one; the others run the common race.
        if (!HasRaceVariant(id)) {
            EXPECT_TRUE(typeid(*slot) == typeid(CharaRaceAction)) << id;
        }
        CreateCharaAction(slot, id, kEventTinkon);
        ASSERT_NE(dynamic_cast<CharaTinkonAction*>(slot.get()), nullptr) << id;
        EXPECT_EQ(typeid(*slot) == typeid(CharaTinkonAction), id != CharaName::Triskalen) << id;
    }
    for (int bad : {-1, kCharaCount, 200}) {
        ErrorRecorder errors;
        std::unique_ptr<CharaActionClass> slot;
        CreateCharaAction(slot, bad, kEventMelee);
        EXPECT_EQ(slot, nullptr) << bad;
    }
}

// ---- The soak ----

constexpr int kPasses = 3000;
constexpr const char* kOutVar = "HS_ROSTER_OUT";
constexpr const char* kMatchVar = "HS_ROSTER_MATCH";

// Twelve line-ups that put every character into a melee at least once.
constexpr int kLineUps[12][4] = {
    {0, 11, 22, 33},  {1, 12, 23, 34},  {2, 13, 24, 35},  {3, 14, 25, 36},  {4, 15, 26, 37},  {5, 16, 27, 38},
    {6, 17, 28, 39},  {7, 18, 29, 40},  {8, 19, 30, 41},  {9, 20, 31, 42},  {10, 21, 32, 43}, {44, 42, 36, 32},
};

// One melee of computer players, set up as the melee scene does it; the state hashed every pass.
std::vector<uint64_t> PlayMelee(int match)
{
    CharaWorld::Install(nullptr);
    ArmsWorld::Install(nullptr);
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    gs->progress = AthleticProgress::Fresh();
    gs->progress.eventIndex = 2;
    gs->humanPlayers = 0;
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    cm->inputMode = 0;
    for (int t = 0; t < 4; ++t) {
        SetCharaParam(cm->teams[t].members[0], kLineUps[match][t], -1, 0);
        cm->teams[t].members[0].carriedVitality = 200;
        cm->teams[t].memberInPlay = 0;
    }
    StageHolder* stage = StageHolder::GetInstance();
    stage->Release();
    stage->Create(1);
    std::vector<uint64_t> hashes;
    if (!stage->LoadKakutouStage(static_cast<uint32_t>(match % 3), 0)) return hashes;
    AttackList::GetInstance()->Reset();
    ArmsList::GetInstance()->InitTexture();
    ArmsList::GetInstance()->Clear();
    ItemList::GetInstance()->Clear();
    EffectManager::GetInstance()->Clear();
    cm->SetupEvent();
    GameRandom::Seed(4400u + static_cast<uint32_t>(match));
    hashes.reserve(kPasses);
    for (int f = 0; f < kPasses; ++f) {
        cm->UpdateActions(1, nullptr, nullptr);
        ArmsList::GetInstance()->Update();
        ArmsList::GetInstance()->CheckAttacked();
        cm->AfterActions();
        cm->ResolveAttacks();
        cm->CheckOwnHits();
        ArmsList::GetInstance()->CheckOwnHit();
        ItemList::GetInstance()->Update(nullptr, 4);
        EffectManager::GetInstance()->Update();
        StateHash h;
        h.Value(f);
        h.World(*cm);
        hashes.push_back(h.Get());
        AttackList::GetInstance()->Clear();
    }
    AttackList::GetInstance()->Reset();
    ArmsList::GetInstance()->Clear();
    ItemList::GetInstance()->Clear();
    EffectManager::GetInstance()->Clear();
    cm->Setup();
    stage->Release();
    return hashes;
}

// The child's part: plays the melee its parent names and writes the hashes where it asked.
TEST(RosterSoakChild, WritesHashes)
{
    const char* out = std::getenv(kOutVar);
    const char* match = std::getenv(kMatchVar);
    if (out == nullptr || match == nullptr) GTEST_SKIP() << "run by the RosterSoak tests";
    ErrorRecorder errors;
    const std::vector<uint64_t> hashes = PlayMelee(std::atoi(match));
    std::ofstream file(out);
    for (uint64_t h : hashes) file << h << '\n';
}

class RosterSoak : public ::testing::TestWithParam<int> {};

TEST_P(RosterSoak, TwoProcessesHashEveryPassAlike)
{
    const int match = GetParam();
    TempDir dir;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<uint64_t> runs[2];
    for (int run = 0; run < 2; ++run) {
        const std::string file = dir.file("hashes" + std::to_string(run) + ".txt");
        const std::string command = std::string(kOutVar) + "='" + file + "' " + kMatchVar + "=" + std::to_string(match) +
                                    " '" + self + "' --gtest_filter=RosterSoakChild.WritesHashes > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(file);
        uint64_t h = 0;
        while (in >> h) runs[run].push_back(h);
        ASSERT_EQ(runs[run].size(), static_cast<size_t>(kPasses)) << "run " << run;
    }
    for (int f = 0; f < kPasses; ++f) ASSERT_EQ(runs[0][f], runs[1][f]) << "the runs part at pass " << f;
}

INSTANTIATE_TEST_SUITE_P(Melees, RosterSoak, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& info) { return "match" + std::to_string(info.param); });

}  // namespace
