// Member select and the between-events screen run headless on a fake clock: the hand-over into
// the team records and on to the event, the bonus round's multiplier, the skip and Esc.
#include <gtest/gtest.h>

#include <atomic>

#include "app/SceneFactory.h"
#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "chara/CharaManager.h"
#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "platform/DInputData.h"
#include "platform/DikScancode.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/SettingsFiles.h"
#include "scenes/CharaSelectClass.h"
#include "scenes/EventLeftovers.h"
#include "scenes/InterAthleticClass.h"
#include "scenes/TeamPicker.h"

namespace {

std::atomic<uint32_t> g_now{9000};
uint32_t FakeNow() { return g_now.load(); }
void FakeSleep(uint32_t ms) { g_now += ms; }

class SelectScenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        GameClock::SetForTest(FakeNow, FakeSleep);
        gs = GameSetting::GetInstance();
        gs->keyConfig = SettingsFiles::DefaultKeys(0);
        gs->AssignPads(false);
        gs->option = OptionRecord::Defaults();
        gs->rules = RuleBlock::Defaults();
        gs->humanPlayers = 1;
        gs->cpuPlayers = 3;
        gs->progress = AthleticProgress::Fresh();
        for (int code = 0; code < 256; ++code) Key(code, false);
        CharaManager* cm = CharaManager::GetInstance();
        cm->Setup();
        for (int t = 0; t < 4; ++t)
            for (int m = 0; m < 5; ++m) cm->teams[t].members[m] = TeamPicker::PickedMember(10 * t + m, t);
    }
    void TearDown() override { GameClock::SetForTest(nullptr, nullptr); }
    static void Key(int code, bool down)
    {
        int sc = dik::ToScancode(code);
        if (sc == 0) return;
        DInputData::GetInstance()->OnKey(sc, down);
        DInputData::GetInstance()->Snapshot();
    }
    // Runs passes (the first call loads); the pass that returned an id, or 0.
    template <class Scene>
    int RunTo(Scene& s, int maxPasses, int pressPass = -1, int key = 44)
    {
        for (int pass = 0; pass <= maxPasses; ++pass) {
            if (pass == pressPass) Key(key, true);
            if (pass == pressPass + 1) Key(key, false);
            g_now += 17;
            if (s.Run() != 0) return pass;
        }
        return 0;
    }
    GameSetting* gs = nullptr;
};

}  // namespace

TEST_F(SelectScenes, TheFlowReachesMemberSelectAndTheBetweenEventsScreen)
{
    std::unique_ptr<PartControlClass> a(CreateScene(5));
    std::unique_ptr<PartControlClass> b(CreateScene(12));
    EXPECT_NE(dynamic_cast<CharaSelectClass*>(a.get()), nullptr);
    EXPECT_NE(dynamic_cast<InterAthleticClass*>(b.get()), nullptr);
}

TEST_F(SelectScenes, MemberSelectHandsTheChosenMembersOverAndStartsTheRace)
{
    gs->progress.round = 0;
    int result = 0;
    {
        CharaSelectClass s;
        // Pass 32: a right step; pass 34: decide (member 1).
        RunTo(s, 32);
        Key(205, true);
        g_now += 17;
        s.Run();
        Key(205, false);
        g_now += 17;
        s.Run();
        Key(44, true);
        for (int i = 0; i < 60 && result == 0; ++i) {
            g_now += 17;
            result = s.Run();
        }
        Key(44, false);
        EXPECT_EQ(s.menu().cursor(0), 1);
    }
    EXPECT_EQ(result, 6);
    EXPECT_FLOAT_EQ(gs->progress.multiplier, 1.0f);
    const auto& teams = CharaManager::GetInstance()->teams;
    EXPECT_EQ(teams[0].memberInPlay, 1);
    EXPECT_EQ(teams[0].memberMarks[1], 1);
    for (int t = 1; t < 4; ++t) {
        EXPECT_EQ(teams[t].memberMarks[teams[t].memberInPlay], 1);
        EXPECT_NE(teams[t].lineUp[0], -2);  // the computer line-up is made
    }
}

// With no human seat (./play --humans=0) member select decides for all four teams and starts the
// event by itself, 72 passes in.
TEST_F(SelectScenes, MemberSelectWithNoHumanSeatStartsTheEventByItself)
{
    gs->humanPlayers = 0;
    gs->progress.round = 0;
    int result = 0, pass = 0;
    {
        CharaSelectClass s;
        for (; pass < 300 && result == 0; ++pass) {
            g_now += 17;
            result = s.Run();
        }
        EXPECT_EQ(s.menu().humans(), 0);
    }
    EXPECT_EQ(result, 6);
    EXPECT_EQ(pass, 73) << "the load, then 72 passes";
}

TEST_F(SelectScenes, DrawingMemberSelectLeavesTheCarriedWeaponAsItWas)
{
    // The panel shows each member's carried weapon turned and placed in the picture; a frame drawn
    // or skipped must leave the same weapon for the event (drawing writes nothing of it).
    gs->progress.round = 0;
    CharaManager* cm = CharaManager::GetInstance();
    std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(ArmsList::kKnife, 1, 0);
    ASSERT_NE(w, nullptr);
    w->facing = 1;
    w->x = 11.0f;
    w->y = 22.0f;
    w->z = 3.0f;
    w->angle = 0.3f;
    w->transform.angle = 0.4f;
    w->transform.pivotX = 5.0f;
    cm->teams[0].members[0].carriedArms = w.release();
    const ArmsDataClass* knife = cm->teams[0].members[0].carriedArms;
    const ArmsTransform before = knife->transform;
    ASSERT_FALSE(FrameTimer::GetInstance()->neverDraw()) << "frames are drawn";
    CharaSelectClass s;
    for (int pass = 0; pass < 40; ++pass) {
        g_now += 17;
        s.Run();
    }
    EXPECT_EQ(knife->facing, 1);
    EXPECT_EQ(knife->x, 11.0f);
    EXPECT_EQ(knife->y, 22.0f);
    EXPECT_EQ(knife->z, 3.0f);
    EXPECT_EQ(knife->angle, 0.3f);
    EXPECT_EQ(knife->transform.angle, before.angle);
    EXPECT_EQ(knife->transform.pivotX, before.pivotX);
    EXPECT_EQ(knife->transform.pivotY, before.pivotY);
}

TEST_F(SelectScenes, MemberSelectGoesOnFromAWorldWithoutTheEventsLeftovers)
{
    // Between two rounds of an event, member select starts from what the round left (its bodies and
    // their behaviours, loose weapons, effects, serials and attack ids taken); once it has loaded
    // all that is gone on every machine alike, as on a spectator that comes in through the
    // junction. The weapon a member carries stays.
    gs->progress.round = 1;
    event_leftovers::Leave();
    CharaSelectClass s;
    g_now += 17;
    s.Run();
    event_leftovers::ExpectGone();
}

TEST_F(SelectScenes, TheLastRoundOfABonusEventDoublesTheScoreAndShowsTheNotice)
{
    gs->progress.eventIndex = 2;  // the melee, 4 rounds by default
    gs->progress.round = 3;
    CharaSelectClass s;
    RunTo(s, 40);
    EXPECT_FLOAT_EQ(gs->progress.multiplier, 2.0f);
    EXPECT_TRUE(s.menu().bonusNotice());
    EXPECT_FALSE(s.menu().decided(1));
}

TEST_F(SelectScenes, EscInMemberSelectReturnsToTheTitle)
{
    CharaSelectClass s;
    RunTo(s, 5);
    Key(1, true);
    g_now += 17;
    EXPECT_EQ(s.Run(), 2);
    Key(1, false);
}

TEST_F(SelectScenes, TheBetweenEventsScreenEndsByItselfOrEarlierWithButtonOne)
{
    {
        InterAthleticClass s;
        EXPECT_EQ(RunTo(s, 400), 372);
        EXPECT_EQ(s.timeline().frame(), 372);
    }
    {
        InterAthleticClass s;
        EXPECT_EQ(RunTo(s, 400, 67), 78);  // pressed in pass 67: 11 passes of fade
    }
    {
        InterAthleticClass s;
        EXPECT_EQ(RunTo(s, 400, 66), 372);  // too early: nothing
    }
    gs->progress.eventIndex = 2;
    EXPECT_EQ(InterAthleticClass::EventKind(), 2);
    gs->rules.eventOrder[2] = 0;
    EXPECT_EQ(InterAthleticClass::EventKind(), 0);
}
