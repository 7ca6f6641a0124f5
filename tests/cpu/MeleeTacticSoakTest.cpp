// The roster soak of the melee players: for every character, four of its computer players fight on
// the generated melee stage through the body table; the players of characters with special-move
// tactics ask for their special states, and nobody presses the dash or pause buttons.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TestSupport.h"
#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "cpu/MeleeTacticCPU.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "world/StageHolder.h"

namespace {

constexpr int kPasses = 1200;

// Characters whose tactics ask for a special state (58, 63 or 64) whatever their move set does;
// Helwy's asks only with a full gauge, which only her move set fills.
bool AsksForSpecials(int id)
{
    switch (id) {
    case CharaName::Pemra:
    case CharaName::Lorquenta:
    case CharaName::Goska:
    case CharaName::Brol:
    case CharaName::Quantrel:
    case CharaName::Druvesk:
    case CharaName::Vathe:
    case CharaName::Dentra:
    case CharaName::Nuvene:
    case CharaName::Perdo:
    case CharaName::Ghelvane:
    case CharaName::Morvesh:
    case CharaName::Plimet: return true;
    default: return false;
    }
}

// The special states a character's players must really enter in the soak: what their tactics ask
// for and their move set serves. Characters are added here as their move sets are checked.
std::set<int32_t> EnteredSpecials(int id)
{
    switch (id) {
    case CharaName::Quantrel: return {64};
    default: return {};
    }
}

class MeleeTacticSoak : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override
    {
        StageHolder::GetInstance()->Release();
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        CharaManager::GetInstance()->Setup();
    }
    ErrorRecorder errors;  // no pictures without a drawing device
};

TEST_P(MeleeTacticSoak, FourPlayersOfOneCharacterFight)
{
    const int id = GetParam();
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    gs->progress = AthleticProgress::Fresh();
    gs->progress.eventIndex = 2;
    gs->humanPlayers = 0;
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    cm->inputMode = 0;
    for (int t = 0; t < 4; ++t) {
        SetCharaParam(cm->teams[t].members[0], id, -1, 0);
        cm->teams[t].members[0].team = static_cast<int16_t>(t);
        cm->teams[t].members[0].carriedVitality = 200;
        cm->teams[t].memberInPlay = 0;
    }
    StageHolder* stage = StageHolder::GetInstance();
    stage->Release();
    stage->Create(1);
    ASSERT_TRUE(stage->LoadKakutouStage(0, 0));
    AttackList::GetInstance()->Reset();
    ArmsList::GetInstance()->Clear();
    ItemList::GetInstance()->Clear();
    cm->SetupEvent();
    for (int i = 0; i < 4; ++i) {
        auto* p = dynamic_cast<MeleeTacticCPU*>(cm->GetData(i)->cpuPlayer.get());
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->Character(), id);
    }
    GameRandom::Seed(900u + static_cast<uint32_t>(id));
    std::set<int32_t> requests, states;
    bool pressed = false;
    for (int f = 0; f < kPasses; ++f) {
        cm->UpdateActions(1, nullptr, nullptr);
        ArmsList::GetInstance()->Update();
        ArmsList::GetInstance()->CheckAttacked();
        cm->AfterActions();
        cm->ResolveAttacks();
        cm->CheckOwnHits();
        ArmsList::GetInstance()->CheckOwnHit();
        AttackList::GetInstance()->Clear();
        for (int i = 0; i < 4; ++i) {
            for (int group = -1; group < 2; ++group) {
                const CharaData* rec = cm->GetData(i, group);
                if (rec == nullptr || rec->cpuPlayer == nullptr) continue;
                ASSERT_EQ(rec->inputHistory[0] & ~0x7Fu, 0u) << "pass " << f;
                pressed = pressed || rec->inputHistory[0] != 0;
                requests.insert(rec->requestedStates[0]);
                states.insert(rec->status.state);
            }
        }
    }
    EXPECT_TRUE(pressed);
    for (int32_t r : requests) EXPECT_TRUE(r == -1 || r == 3 || r == 58 || r == 63 || r == 64) << r;
    if (AsksForSpecials(id)) {
        EXPECT_TRUE(requests.count(58) + requests.count(63) + requests.count(64) > 0) << "no special asked for";
    }
    for (int32_t special : EnteredSpecials(id)) EXPECT_TRUE(states.count(special) > 0) << "never entered " << special;
}

INSTANTIATE_TEST_SUITE_P(Roster, MeleeTacticSoak, ::testing::Range(0, kCharaCount),
                         [](const ::testing::TestParamInfo<int>& info) { return "chara" + std::to_string(info.param); });

}  // namespace
