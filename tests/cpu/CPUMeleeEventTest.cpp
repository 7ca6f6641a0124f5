// Four computer players play a whole melee round through the event scene: with no time limit the
// round ends by knock-outs, and a second round from the same seed gives the same hash every pass.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WorldReset.h"
#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "cpu/GrappleCPUClass.h"
#include "events/EventHarness.h"
#include "events/PartAthletic4.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "world/EffectManager.h"

namespace {

// Plays a four-player melee through the event harness and checks that it ends and repeats exactly.
// Play fills the shared settings and character manager, builds a fresh harness and scene, seeds
// the generator and ticks until the scene number leaves 0. It returns copies of what the test
// compares, because the next Play replaces the harness. The settings and managers are singletons,
// so Play writes its starting values afresh and TearDown resets the world afterwards.
struct Round {
    std::vector<uint64_t> hashes;
    int scene = 0;
    int knockedOut = 0;   // bodies that lost all vitality
};

class CPUMeleeEvent : public ::testing::Test {
protected:
    void TearDown() override
    {
        h.reset();
        ResetPlayedWorld();
    }

    Round Play()
    {
        GameSetting* gs = GameSetting::GetInstance();
        gs->rules = RuleBlock::Defaults();
        gs->rules.timeLimit[2] = 0;  // no time limit: only knock-outs end the round
        gs->progress = AthleticProgress::Fresh();
        // Index 2 here and in timeLimit[2] above selects the same event.
        gs->progress.eventIndex = 2;
        gs->progress.multiplier = 1.0f;
        gs->humanPlayers = 0;
        CharaManager* cm = CharaManager::GetInstance();
        cm->Setup();
        const CharaId ids[4] = {CharaName::Tavra, CharaName::Triskalen, CharaName::Berolt, CharaName::Zag};
        for (int t = 0; t < 4; ++t) {
            SetCharaParam(cm->teams[t].members[0], ids[t], -1, 0);
            cm->teams[t].members[0].team = static_cast<int16_t>(t);
            cm->teams[t].members[0].carriedVitality = static_cast<int16_t>(cm->teams[t].members[0].baseVitality);
            cm->teams[t].memberInPlay = 0;
        }
        h.reset();
        h = std::make_unique<EventHarness>(false);
        PartAthletic4& m = h->Make<PartAthletic4>();
        m.drawing = false;
        // Seeded after the scene is made, so draws during its construction cannot shift the
        // sequence the ticks use.
        GameRandom::Seed(31337);
        Round round;
        // The cap of 18000 ticks stops an endless round from hanging the test; scene then stays 0
        // and the caller reports it.
        for (int t = 0; t < 60 * 60 * 5 && round.scene == 0; ++t) {
            round.scene = h->Tick();
            if (t == 1) {
                // A missing player fails here too, since dynamic_cast of a null pointer gives
                // null.
                for (int i = 0; i < 4; ++i)
                    EXPECT_NE(dynamic_cast<GrappleCPUClass*>(cm->GetData(i)->cpuPlayer.get()), nullptr) << i;
            }
        }
        for (int i = 0; i < 4; ++i)
            if (cm->GetData(i)->status.vitality <= 0.0f) ++round.knockedOut;
        round.hashes = h->hashes();
        return round;
    }

    std::unique_ptr<EventHarness> h;
};

TEST_F(CPUMeleeEvent, FourComputerPlayersFightTheRoundOutAlikeTwice)
{
    const Round first = Play();
    EXPECT_NE(first.scene, 0) << "the round did not end";
    EXPECT_GE(first.knockedOut, 3) << "the round ends when one is left standing";
    const Round second = Play();
    // Sizes are asserted first because the loop indexes both vectors by the length of the first.
    ASSERT_EQ(second.hashes.size(), first.hashes.size());
    for (size_t i = 0; i < first.hashes.size(); ++i)
        ASSERT_EQ(first.hashes[i], second.hashes[i]) << "the rounds part at pass " << i;
    EXPECT_EQ(second.scene, first.scene);
}

}  // namespace
