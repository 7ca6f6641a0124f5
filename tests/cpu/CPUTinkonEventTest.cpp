// Four computer players play Tinkon rounds through the event scene, on both layouts, their members
// picked as team select picks them (full vitality): they hunt the red wands, carry them to their
// lanes and destroy most targets over three seeds; a second round from the same seed gives the same
// hash every pass.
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
#include "scenes/TeamPicker.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"

namespace {

constexpr int kMostOfTwelve = 9;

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

    TinkonRound Play(uint16_t round, uint32_t seed)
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
            cm->teams[t].members[0] = TeamPicker::PickedMember(ids[t], t);
            cm->teams[t].memberInPlay = 0;
        }
        StageHolder::GetInstance()->Release();
        h.reset();
        h = std::make_unique<EventHarness>(false);
        PartAthletic3& s = h->Make<PartAthletic3>();
        GameRandom::Seed(seed);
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

TEST_P(CPUTinkonEvent, ComputerPlayersDestroyMostTargetsAndPlayAlikeTwice)
{
    const uint16_t layout = GetParam();
    TinkonRound first;
    int destroyed = 0;
    for (uint32_t k = 0; k < 3; ++k) {
        const TinkonRound r = Play(layout, 4242u + layout + 100u * k);
        EXPECT_NE(r.scene, 0) << "the round of seed " << k << " did not end";
        destroyed += r.destroyed;
        if (k == 0) first = r;
    }
    // Bodies that stay in play the whole round break most of the twelve targets of three rounds
    // (11 of 12 on each layout with these seeds).
    EXPECT_GE(destroyed, kMostOfTwelve) << "targets destroyed on layout " << layout;
    const TinkonRound second = Play(layout, 4242u + layout);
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
