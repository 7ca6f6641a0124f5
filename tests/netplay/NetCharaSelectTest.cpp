// The networked member select: the words of a step (computer seats and a run-out timer press
// button 1), a host whose remote player chooses through the lockstep going on to the event, and a
// spectator whose host leaves early.
#include <gtest/gtest.h>

#include <string>

#include "chara/CharaManager.h"
#include "netplay/NetCharaSelectClass.h"
#include "netplay/NetRig.h"
#include "netplay/NetSceneFrame.h"
#include "platform/DInputData.h"
#include "platform/DikScancode.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/SettingsFiles.h"
#include "scenes/TeamPicker.h"

namespace {

TEST(NetCharaSelectWords, ComputerSeatsAndARunOutTimerPressButtonOne)
{
    struct Case {
        const char* name;
        int humans;
        bool timedOut;
        std::array<uint16_t, 4> expected;
    };
    const std::array<uint16_t, 4> records{1, 2, 4, 8};
    for (const Case& c : {Case{"two human seats", 2, false, {1, 2, 16, 16}},
                          Case{"four human seats", 4, false, {1, 2, 4, 8}},
                          Case{"time up", 4, true, {16, 16, 16, 16}}}) {
        uint16_t pads[4] = {};
        NetCharaSelectClass::StepWords(records, c.humans, c.timedOut, pads);
        EXPECT_EQ((std::array<uint16_t, 4>{pads[0], pads[1], pads[2], pads[3]}), c.expected) << c.name;
    }
}

void Key(int code, bool down)
{
    DInputData::GetInstance()->OnKey(dik::ToScancode(code), down);
    DInputData::GetInstance()->Snapshot();
}

// A session's settings at delay 3 with two human seats, the given rules and every team picked.
CharaManager* SetUpPickedTeams(const RuleBlock& rules)
{
    net_rig::SetUpSettings(3, 2);
    GameSetting* gs = GameSetting::GetInstance();
    gs->keyConfig = SettingsFiles::DefaultKeys(0);
    gs->AssignPads(false);
    gs->rules = rules;
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) cm->teams[t].members[m] = TeamPicker::PickedMember(10 * t + m, t);
    return cm;
}

TEST(NetCharaSelectScene, TheHostAndItsRemotePlayerChooseAndTheHostGoesOnToTheEvent)
{
    ASSERT_TRUE(OffscreenDevice::Open());
    net_rig::UseFakeClock(true);
    RuleBlock rules = RuleBlock::Defaults();
    rules.eventOrder = {7, 6, 8, 0};
    CharaManager* cm = SetUpPickedTeams(rules);
    // Both players press button 1 in bursts of eight frames.
    const net_rig::HostRun r = net_rig::RunHostScene(
        22, [](PartControlClass* s) -> NetLockstep* {
            auto* n = dynamic_cast<NetCharaSelectClass*>(s);
            return n ? &n->net() : nullptr;
        },
        [](uint32_t f) -> uint16_t { return (f / 8) % 2 ? 16 : 0; }, 1500,
        [](int pass) { Key(44, (pass / 8) % 2 == 1); });
    Key(44, false);
    EXPECT_EQ(r.result, 107) << "the Tinkon event, in the first slot";
    EXPECT_GT(r.steps, 30u);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(cm->teams[t].memberMarks[cm->teams[t].memberInPlay], 1) << "team " << t;
    net_rig::CloseSession();
    net_rig::UseFakeClock(false);
}


// A spectator that reached member select a few steps before the host left it: the host answers
// its syncs with kind 18 from then on and no step of the scene comes again. It fades out and goes
// to the junction at once, however short it watched, rather than wait for the silence limit.
TEST(NetCharaSelectScene, ASpectatorWhoseHostLeftAfterAFewStepsGoesToTheJunction)
{
    ASSERT_TRUE(OffscreenDevice::Open());
    net_rig::UseFakeClock(true);
    SetUpPickedTeams(RuleBlock::Defaults());
    for (const uint32_t lastFrame : {2u, 9u, 20u, 45u}) {
        SCOPED_TRACE("the host's inputs up to frame " + std::to_string(lastFrame));
        const net_rig::WatchRun r = net_rig::WatchUntilTheHostLeaves(
            59, [](PartControlClass* s) -> NetLockstep* {
                auto* n = dynamic_cast<NetCharaSelectClientWatch*>(s);
                return n ? &n->net() : nullptr;
            },
            lastFrame, 600);
        EXPECT_EQ(r.result, net_scene::kWatchJunction) << "after " << r.passes << " passes";
        EXPECT_LT(r.passes, 200);
        EXPECT_GE(r.steps, 1u);
        EXPECT_LE(r.steps, lastFrame + 1);
        EXPECT_GE(r.mismatches, NetLockstep::kMismatchCopies);
    }
    net_rig::UseFakeClock(false);
}

}  // namespace
