// The roster soak of the melee players: for every character, four of its computer players fight on
// the generated melee stage through the body table, with the count-in's weapons on the field; the
// players of characters with special-move tactics ask for their special states, every character's
// players use its special moves, and nobody presses the dash or pause buttons.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TestSupport.h"
#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "events/PartAthletic4.h"
#include "cpu/MeleeTacticCPU.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "world/StageHolder.h"

namespace {

constexpr int kPasses = 2400;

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

// The special state a character's move set enters when its computer player asks for it; -1 where
// the soak does not check it.
int32_t SpecialEntered(int id)
{
    switch (id) {
    case CharaName::Dentra: return 63;  // the wheel throw, which needs no gauge
    case CharaName::Quantrel: return 64;  // the poison hop (its lunge is not asked for)
    default: return -1;
    }
}

// Characters whose computer players are not expected to use a special move in the soak: the trio
// has none in the melee; Jastel's player has no tactics of its own and her one special is the A
// press on landing, which the plain behaviour makes only by chance; Ostravy's player presses A
// on landing while her landing special needs B.
bool NoSpecialExpected(int id)
{
    return id == CharaName::Triskalen || id == CharaName::Jastel || id == CharaName::Ostravy;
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
    std::set<int32_t> requests;
    std::set<int32_t> entered;
    bool pressed = false;
    std::set<int> specials;  // special states (56..64) and own motions (44 and up, as 1000 + motion)
    for (int f = 0; f < kPasses; ++f) {
        // The count-in's drop of the melee: four weapons fall onto the field.
        if (f == 60)
            for (int k = 0; k < 4; ++k) PartAthletic4::DropWeapon(true);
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
                entered.insert(rec->status.state);
                if (group != -1) continue;
                if (rec->status.state >= 56 && rec->status.state <= 64) specials.insert(rec->status.state);
                if (rec->status.motion >= 44) specials.insert(1000 + rec->status.motion);
            }
        }
    }
    EXPECT_TRUE(pressed);
    for (int32_t r : requests) EXPECT_TRUE(r == -1 || r == 3 || r == 58 || r == 63 || r == 64) << r;
    if (AsksForSpecials(id)) {
        EXPECT_TRUE(requests.count(58) + requests.count(63) + requests.count(64) > 0) << "no special asked for";
    }
    std::string used;
    for (int v : specials) used += " " + std::to_string(v);
    RecordProperty("specials", used);
    // The computer players use their character's special moves: a special state or one of the
    // character's own motions shows up in the match.
    if (!NoSpecialExpected(id)) {
        EXPECT_FALSE(specials.empty()) << "no special move used";
    }
    if (SpecialEntered(id) != -1) {
        EXPECT_EQ(entered.count(SpecialEntered(id)), 1u) << "special never entered";
    }
}

INSTANTIATE_TEST_SUITE_P(Roster, MeleeTacticSoak, ::testing::Range(0, kCharaCount),
                         [](const ::testing::TestParamInfo<int>& info) { return "chara" + std::to_string(info.param); });

}  // namespace
