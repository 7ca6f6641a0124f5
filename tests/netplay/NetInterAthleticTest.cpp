// The networked between-events screen: any seat's button 1 past frame 65 moves the announcement
// on by 300 frames on every machine, Esc does nothing, and the scene leads to member select.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "frame/GameClock.h"
#include "app/SceneFactory.h"
#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "netplay/NetInterAthleticClass.h"
#include "netplay/NetRig.h"
#include "platform/DInputData.h"
#include "platform/DikScancode.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/SettingsFiles.h"
#include "scenes/BetweenEventsTimeline.h"

namespace {

TEST(NetBetweenEventsTimeline, ButtonOnePastFrameSixtyFiveMovesOnByThreeHundredOnce)
{
    struct Case {
        const char* name;
        int pressAt;  // the frame of the first step that holds button 1
        int holdFor;
        int frameAfter;  // the frame when the next step comes
    };
    for (const Case& c : {Case{"at frame 65 nothing", 65, 1, 66}, Case{"at frame 66", 66, 1, 367},
                          Case{"held for five steps, once", 70, 5, 375}}) {
        SCOPED_TRACE(c.name);
        BetweenEventsTimeline t;
        int next = 0;
        while (t.frame() < c.pressAt) {
            t.NetInput(0);
            t.Step(&next);
        }
        for (int i = 0; i < c.holdFor; ++i) {
            t.NetInput(16);
            t.Step(&next);
        }
        EXPECT_EQ(t.frame(), c.frameAfter);
    }
}

class NetInterAthleticTest : public ::testing::Test {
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
        gs->seatOrder = {0, 1, 2, 3};
    }
    void TearDown() override
    {
        Key(1, false);
        net_rig::CloseSession();
        net_rig::UseFakeClock(false);
    }
    static void Key(int code, bool down)
    {
        DInputData::GetInstance()->OnKey(dik::ToScancode(code), down);
        DInputData::GetInstance()->Snapshot();
    }
};

// A host whose member 1 presses button 1 over its input frames [pressFrom, pressFrom + 5): the
// scene's result and the steps it took.
std::pair<int, uint32_t> RunHost(uint32_t pressFrom)
{
    const net_rig::HostRun r = net_rig::RunHostScene(
        20, [](PartControlClass* s) -> NetLockstep* {
            auto* n = dynamic_cast<NetInterAthleticClass*>(s);
            return n ? &n->net() : nullptr;
        },
        [pressFrom](uint32_t f) -> uint16_t { return f >= pressFrom && f < pressFrom + 5 ? 16 : 0; }, 2000);
    return {r.result, r.steps};
}

TEST_F(NetInterAthleticTest, AMemberShortensTheAnnouncementAndTheHostGoesOnToMemberSelect)
{
    Key(1, true);  // Esc held on the host all along: it does not leave the screen
    const auto [unskipped, fullSteps] = RunHost(100000);
    EXPECT_EQ(unskipped, 22);
    const auto [skipped, shortSteps] = RunHost(67);
    EXPECT_EQ(skipped, 22);
    EXPECT_GT(fullSteps, 360u);
    EXPECT_LT(shortSteps, 100u) << "a press read at frame 67 moves the frame to 367";
}

}  // namespace
