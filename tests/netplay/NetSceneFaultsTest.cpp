// The networked scenes under a tournament position or teams that do not fit: an event index or a
// round past the rules' tables sends every role back to its lobby (never into a scene that reads
// past them), and team records holding ids outside the roster load and run without a fault.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/SceneFactory.h"
#include "chara/CharaManager.h"
#include "netplay/NetCharaSelectClass.h"
#include "netplay/NetEventScene.h"
#include "netplay/NetInterimResultClass.h"
#include "netplay/NetLastResultClass.h"
#include "netplay/NetRig.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/SettingsFiles.h"
#include "scenes/TeamPicker.h"

namespace {

// One tournament position to try. The name is handed to the generator at the suite's instantiation
// and becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct ProgressCase {
    const char* name;
    uint16_t eventIndex;
    uint16_t round;
};

// Rounds count from 0. The first two events have two rounds each under the default rules, so round
// 2 at index 0 is the first one that does not exist; the melee at index 2 has four, so its last
// good round is 3. 0xFFFF is the largest value the fields can hold.
const ProgressCase kBadProgress[] = {
    {"IndexPastTheOrder", 4, 0},
    {"IndexFarPastTheOrder", 0xFFFF, 0},
    {"IndexOnTheEmptySlot", 3, 1},
    {"RoundPastTheEventsRounds", 0, 2},
    {"RoundPastEveryTable", 1, 9},
    {"RoundFarPastEveryTable", 2, 0xFFFF},
};

// Only the position is bad here: rules, keys and teams are all sound, so a scene that turns back
// can have done so only because of the event index or the round.
class NetSceneBadProgress : public ::testing::TestWithParam<ProgressCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        net_rig::UseFakeClock(true);
        net_rig::SetUpSettings(3, 2);
        GameSetting* gs = GameSetting::GetInstance();
        gs->keyConfig = SettingsFiles::DefaultKeys(0);
        gs->AssignPads(false);
        gs->rules = RuleBlock::Defaults();  // race 2 rounds, Tinkon 2, melee 4
        // GameSetting is one shared instance and TearDown does not put the position back, so a
        // test that runs later has to set its own, as NetSceneGoodProgress does.
        gs->progress.eventIndex = GetParam().eventIndex;
        gs->progress.round = GetParam().round;
        gs->progress.multiplier = 1.0f;
        CharaManager* cm = CharaManager::GetInstance();
        cm->Setup();
        // Team t takes the five numbers from 5t on: team 0 gets 0 to 4 and team 3 gets 15 to 19,
        // so no number is given twice.
        for (int t = 0; t < 4; ++t)
            for (int m = 0; m < 5; ++m) cm->teams[t].members[m] = TeamPicker::PickedMember(5 * t + m, t);
    }
    void TearDown() override
    {
        net_rig::CloseSession();
        net_rig::UseFakeClock(false);
    }
};

TEST_P(NetSceneBadProgress, MemberSelectLeadsEachRoleBackToItsLobbyOrTheJunction)
{
    struct Role {
        int scene;
        int expected;
    };
    // NextPart is called directly, without running the scene, so this checks just the choice of
    // the next scene. The failure text carries the scene number because the loop goes on after a
    // failed EXPECT.
    for (const Role& r : {Role{22, 16}, Role{23, 17}, Role{59, 50}}) {
        std::unique_ptr<PartControlClass> s(CreateScene(r.scene));
        auto* select = dynamic_cast<NetCharaSelectClass*>(s.get());
        ASSERT_NE(select, nullptr);
        int next = 0;
        select->NextPart(&next);
        EXPECT_EQ(next, r.expected) << r.scene;
    }
}

TEST_P(NetSceneBadProgress, AnEventDoesNotLoadAndSendsEachRoleBackToItsLobby)
{
    struct Role {
        int scene;
        int expected;
    };
    // Here Run itself must return the lobby's number.
    for (const Role& r : {Role{106, 16}, Role{207, 17}, Role{84, 15}}) {
        std::unique_ptr<PartControlClass> s(CreateScene(r.scene));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Run(), r.expected) << r.scene;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NetSceneBadProgress, ::testing::ValuesIn(kBadProgress),
                         [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

TEST(NetSceneGoodProgress, MemberSelectGoesOnToTheEventOfTheCurrentSlot)
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    // The counterpart of the bad cases: the last slot and the last round that still exist must
    // lead on to the event, 108 from scene 22 and 208 from scene 23.
    gs->progress.eventIndex = 2;
    gs->progress.round = 3;  // the melee's last round
    for (int scene : {22, 23}) {
        std::unique_ptr<PartControlClass> s(CreateScene(scene));
        int next = 0;
        dynamic_cast<NetCharaSelectClass*>(s.get())->NextPart(&next);
        EXPECT_EQ(next, scene == 22 ? 108 : 208);
    }
}

// Teams as a damaged or foreign record may leave them: ids outside the roster, the empty id, a
// member in play past the team.
class NetResultsStrangeTeams : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        net_rig::UseFakeClock(true);
        net_rig::SetUpSettings(3, 2);
        GameSetting* gs = GameSetting::GetInstance();
        gs->keyConfig = SettingsFiles::DefaultKeys(0);
        gs->AssignPads(false);
        gs->rules = RuleBlock::Defaults();
        gs->progress.eventIndex = 1;
        gs->progress.teamTotal = {10, 20, 30, 40};
        CharaManager* cm = CharaManager::GetInstance();
        cm->Setup();
        // The index (t + m) % 4 shifts the list by one for each team: team 0 holds 45, 200,
        // 0xFFFF, 44, 45 and team 3 holds 44, 45, 200, 0xFFFF, 44. So each team has every strange
        // id, and each id comes first in one team.
        const int ids[4] = {45, 200, 0xFFFF, 44};
        for (int t = 0; t < 4; ++t) {
            for (int m = 0; m < 5; ++m) {
                cm->teams[t].members[m] = TeamPicker::PickedMember(5 * t + m, t);
                // Overwrites the id alone, after a normal member has been built, so the other
                // fields keep ordinary values.
                cm->teams[t].members[m].charaId = static_cast<CharaId>(ids[(t + m) % 4]);
            }
            // A team has members 0 to 4, so 9 points past its end.
            cm->teams[t].memberInPlay = 9;
        }
    }
    void TearDown() override
    {
        net_rig::CloseSession();
        net_rig::UseFakeClock(false);
    }
};

TEST_F(NetResultsStrangeTeams, BothResultsScenesLoadAndRun)
{
    for (int scene : {24, 26}) {
        net_rig::ScenePlay p;
        p.netOf = [](PartControlClass* s) -> NetLockstep* {
            if (auto* i = dynamic_cast<NetInterimResultClass*>(s)) return &i->net();
            if (auto* l = dynamic_cast<NetLastResultClass*>(s)) return &l->net();
            return nullptr;
        };
        p.maxPasses = 40;
        const net_rig::ScenePlayed r = net_rig::PlayAsHost(scene, p);
        // Result 0 means the scene was still running after 40 passes. The step count is checked as
        // well, since a scene that merely stalled would also give 0.
        EXPECT_EQ(r.result, 0) << scene;
        EXPECT_GT(r.steps, 20u) << scene;
    }
}

}  // namespace
