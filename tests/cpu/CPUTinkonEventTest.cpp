// Four computer players play Tinkon rounds through the event scene, on both layouts: they hunt the
// red wands, carry them to their lanes and destroy targets; a second round from the same seed gives
// the same hash every pass.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "cpu/TinkonCPUClass.h"
#include "events/EventHarness.h"
#include "events/PartAthletic3.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"

namespace {

struct TinkonRound {
    std::vector<uint64_t> hashes;
    int scene = 0;
    int destroyed = 0;   // targets destroyed
    int passes = 0;
};

class CPUTinkonEvent : public ::testing::TestWithParam<uint16_t> {
protected:
    void TearDown() override
    {
        h.reset();
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        EffectManager::GetInstance()->Clear();
        StageHolder::GetInstance()->Release();
        CharaManager::GetInstance()->Setup();
        GameSetting::GetInstance()->humanPlayers = 1;
    }

    TinkonRound Play(uint16_t round)
    {
        GameSetting* gs = GameSetting::GetInstance();
        gs->rules = RuleBlock::Defaults();
        gs->rules.timeLimit[1] = 60;
        gs->progress = AthleticProgress::Fresh();
        gs->progress.eventIndex = 1;
        gs->progress.round = round;  // the default rules alternate the two layouts by round
        gs->progress.multiplier = 1.0f;
        gs->humanPlayers = 0;
        CharaManager* cm = CharaManager::GetInstance();
        cm->Setup();
        AttackList::GetInstance()->Reset();
        const CharaId ids[4] = {CharaName::Tavra, CharaName::Kessa, CharaName::Berolt, CharaName::Zag};
        for (int t = 0; t < 4; ++t) {
            SetCharaParam(cm->teams[t].members[0], ids[t], -1, 0);
            cm->teams[t].members[0].team = static_cast<int16_t>(t);
            cm->teams[t].memberInPlay = 0;
        }
        StageHolder::GetInstance()->Release();
        h.reset();
        h = std::make_unique<EventHarness>(false);
        PartAthletic3& s = h->Make<PartAthletic3>();
        GameRandom::Seed(4242u + round);
        TinkonRound r;
        for (int t = 0; t < 60 * 60 * 4 && r.scene == 0; ++t) {
            r.scene = h->Tick(EventHarness::Clock::SkipDraw);
            if (t == 1) {
                for (int i = 0; i < 4; ++i)
                    EXPECT_NE(dynamic_cast<TinkonCPUClass*>(cm->GetData(i)->cpuPlayer.get()), nullptr) << i;
            }
            if (r.scene == 0) {
                int destroyed = 0;
                for (int i = 0; i < 4; ++i) destroyed += s.lanes.targetLife[i] <= 0 ? 1 : 0;
                if (destroyed > r.destroyed) r.destroyed = destroyed;
            }
        }
        r.hashes = h->hashes();
        r.passes = h->passes();
        return r;
    }

    std::unique_ptr<EventHarness> h;
};

TEST_P(CPUTinkonEvent, ComputerPlayersDestroyTargetsAlikeTwice)
{
    const TinkonRound first = Play(GetParam());
    EXPECT_NE(first.scene, 0) << "the round did not end";
    EXPECT_GE(first.destroyed, 1) << "no target was destroyed in " << first.passes << " passes";
    const TinkonRound second = Play(GetParam());
    ASSERT_EQ(second.hashes.size(), first.hashes.size());
    for (size_t i = 0; i < first.hashes.size(); ++i)
        ASSERT_EQ(first.hashes[i], second.hashes[i]) << "the rounds part at pass " << i;
    EXPECT_EQ(second.destroyed, first.destroyed);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CPUTinkonEvent, ::testing::Values<uint16_t>(0, 1),
                         [](const ::testing::TestParamInfo<uint16_t>& info) {
                             return "layout" + std::to_string(info.param);
                         });

}  // namespace
