// Four melee bodies on the generated melee stage: they stand, walk and run on it under their
// pads' words, and a replay from the same seed and words gives the same bodies.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "TestSupport.h"
#include "chara/AttackList.h"
#include "chara/CharaGrappleAction.h"
#include "chara/CharaManager.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "world/StageHolder.h"

namespace {

class MeleeStageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameSetting* gs = GameSetting::GetInstance();
        gs->rules = RuleBlock::Defaults();
        gs->progress = AthleticProgress::Fresh();
        gs->progress.eventIndex = 2;  // the melee
        gs->humanPlayers = 4;
        cm = CharaManager::GetInstance();
        cm->Setup();
        cm->inputMode = 1;  // the words below stand in for the network's
        const int ids[4] = {CharaName::Tavra, CharaName::Qel, CharaName::Berolt, CharaName::Zag};
        for (int t = 0; t < 4; ++t) {
            SetCharaParam(cm->teams[t].members[0], ids[t], -1, 0);
            cm->teams[t].members[0].carriedVitality = 200;
            cm->teams[t].memberInPlay = 0;
        }
        StageHolder* stage = StageHolder::GetInstance();
        stage->Release();
        stage->Create(1);
        ASSERT_TRUE(stage->LoadKakutouStage(0, 0));
        AttackList::GetInstance()->Reset();
        cm->SetupEvent();
    }
    void TearDown() override
    {
        StageHolder::GetInstance()->Release();
        AttackList::GetInstance()->Reset();
        cm->inputMode = 0;
        cm->Setup();
    }
    // One pass with the given words for the four bodies.
    void Pass(const uint16_t (&words)[4])
    {
        cm->UpdateActions(1, nullptr, words);
        cm->AfterActions();
        cm->ResolveAttacks();
        cm->CheckOwnHits();
        AttackList::GetInstance()->Clear();
    }
    // A scripted pass: body 0 walks right, body 1 double-taps into a run, body 2 jumps now and
    // then, body 3 walks back and forth in depth.
    void ScriptedPass(int f)
    {
        // Body 3 fumbles now and then, drawing from the random sequence in its turn.
        if (f % 100 == 20) static_cast<CharaGrappleAction*>(cm->GetAction(3))->fumbleTime = 30;
        const uint16_t run = (f == 10 || f == 12 || (f > 12 && f < 40)) ? kInputLeft : 0;
        const uint16_t jump = (f % 50 == 5) ? kInputJump : 0;
        const uint16_t depth = (f / 30) % 2 == 0 ? kInputUp : kInputDown;
        const uint16_t walk = f < 60 ? kInputRight : 0;
        const uint16_t words[4] = {walk, run, jump, depth};
        Pass(words);
    }
    CharaManager* cm = nullptr;
    ErrorRecorder errors;  // no pictures without a drawing device
};

TEST_F(MeleeStageTest, BodiesStandOnTheStage)
{
    std::vector<float> startY;
    for (int i = 0; i < 4; ++i) startY.push_back(cm->GetData(i)->status.y);
    const uint16_t none[4] = {0, 0, 0, 0};
    for (int f = 0; f < 120; ++f) Pass(none);
    for (int i = 0; i < 4; ++i) {
        const CharaStatus& s = cm->GetData(i)->status;
        EXPECT_EQ(s.active, 1) << i;
        EXPECT_EQ(s.state, 0) << i;
        EXPECT_EQ(s.airborne, 0) << i;
        EXPECT_EQ(s.y, startY[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(s.vitality, 200.0f) << i;
    }
}

TEST_F(MeleeStageTest, ScriptedRoundReplaysAlike)
{
    GameRandom::Seed(12345);
    const uint32_t seeded = GameRandom::State();
    std::vector<CharaStatus> first;
    for (int f = 0; f < 300; ++f) ScriptedPass(f);
    for (int i = 0; i < 4; ++i) first.push_back(cm->GetData(i)->status);
    const uint32_t draws = GameRandom::State();
    EXPECT_NE(draws, seeded) << "the fumble drew numbers";

    // Body 0 walked, body 1 ran left, body 2 jumped and landed.
    EXPECT_GT(first[0].x, 256.0f + 50.0f);
    EXPECT_LT(first[1].x, 286.0f - 60.0f);
    for (const CharaStatus& s : first) {
        EXPECT_EQ(s.active, 1);
        EXPECT_EQ(s.airborne, 0);
    }

    TearDown();
    SetUp();
    GameRandom::Seed(12345);
    for (int f = 0; f < 300; ++f) ScriptedPass(f);
    for (int i = 0; i < 4; ++i) {
        const CharaStatus& s = cm->GetData(i)->status;
        EXPECT_EQ(s.x, first[static_cast<size_t>(i)].x) << i;
        EXPECT_EQ(s.y, first[static_cast<size_t>(i)].y) << i;
        EXPECT_EQ(s.z, first[static_cast<size_t>(i)].z) << i;
        EXPECT_EQ(s.state, first[static_cast<size_t>(i)].state) << i;
        EXPECT_EQ(s.facing, first[static_cast<size_t>(i)].facing) << i;
        EXPECT_EQ(s.vitality, first[static_cast<size_t>(i)].vitality) << i;
    }
    EXPECT_EQ(GameRandom::State(), draws);
}

}  // namespace
