// The networked interim and final results: a host and its remote player take the same confirms
// through the lockstep and close together, each to its own next scene; a spectator closes on the
// host's leaving; and no decision waits for ever on a peer that has gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "app/SceneFactory.h"
#include "chara/CharaManager.h"
#include "net/NetPacketMaker.h"
#include "net/NetMessages.h"
#include "netplay/NetInterimResultClass.h"
#include "netplay/NetLastResultClass.h"
#include "netplay/NetRig.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/SettingsFiles.h"
#include "scenes/InterimResultFlow.h"
#include "scenes/LastResultShow.h"
#include "scenes/TeamPicker.h"

namespace {

using Role = NetLockstep::Role;

constexpr uint16_t kB1 = 16;

// A word that holds button 1 from frame `from` on (0: never).
std::function<uint16_t(uint32_t)> PressFrom(uint32_t from)
{
    return [from](uint32_t f) -> uint16_t { return from != 0 && f >= from ? kB1 : 0; };
}

class NetResultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        net_rig::UseFakeClock(true);
        Reset();
    }
    void TearDown() override
    {
        net_rig::HoldWord(0);
        net_rig::DrawOff(false);
        net_rig::CloseSession();
        net_rig::UseFakeClock(false);
    }
    // The same tournament position before every play: two human seats, event slot `eventIndex`.
    void Reset(uint16_t eventIndex = 1)
    {
        net_rig::SetUpSettings(3, 2);
        GameSetting* gs = GameSetting::GetInstance();
        gs->keyConfig = SettingsFiles::DefaultKeys(0);
        gs->AssignPads(false);
        gs->rules = RuleBlock::Defaults();
        gs->seatOrder = {0, 1, 2, 3};
        gs->progress.eventIndex = eventIndex;
        gs->progress.teamTotal = {120, 300, 80, 300};
        CharaManager* cm = CharaManager::GetInstance();
        cm->Setup();
        for (int t = 0; t < 4; ++t)
            for (int m = 0; m < 5; ++m) cm->teams[t].members[m] = TeamPicker::PickedMember(9 * t + m, t);
    }

    static NetLockstep* InterimNet(PartControlClass* s)
    {
        auto* n = dynamic_cast<NetInterimResultClass*>(s);
        return n ? &n->net() : nullptr;
    }
    static uint64_t InterimHash(PartControlClass* s)
    {
        return dynamic_cast<NetInterimResultClass*>(s)->flow().Hash();
    }
    static NetLockstep* LastNet(PartControlClass* s)
    {
        auto* n = dynamic_cast<NetLastResultClass*>(s);
        return n ? &n->net() : nullptr;
    }
    static uint64_t LastHash(PartControlClass* s) { return dynamic_cast<NetLastResultClass*>(s)->show().Hash(); }

    net_rig::ScenePlay Interim(uint32_t hostFrom, uint32_t memberFrom) const
    {
        net_rig::ScenePlay p;
        p.netOf = InterimNet;
        p.hashOf = InterimHash;
        p.hostWord = PressFrom(hostFrom);
        p.memberWord = PressFrom(memberFrom);
        p.maxPasses = 600;
        return p;
    }
};

// ---------------------------------------------------------------- interim results

TEST(NetInterimResultWords, OnlyTheHumanSeatsPressAndTheCloseLeadsByRole)
{
    EXPECT_EQ(NetInterimResultClass::SeatWords({16, 16, 16, 16}, 2), (std::array<uint16_t, 4>{16, 16, 0, 0}));
    EXPECT_EQ(NetInterimResultClass::SeatWords({1, 2, 4, 8}, 4), (std::array<uint16_t, 4>{1, 2, 4, 8}));
    EXPECT_EQ(NetInterimResultClass::SeatWords({1, 2, 4, 8}, 9), (std::array<uint16_t, 4>{1, 2, 4, 8}));
    struct Case {
        int local;
        Role role;
        int expected;
    };
    for (const Case& c : {Case{0, Role::Host, 0}, Case{12, Role::Host, 20}, Case{12, Role::Client, 21},
                          Case{2, Role::Host, 16}, Case{2, Role::Client, 17}, Case{12, Role::Watch, 50},
                          Case{2, Role::Watch, 50}, Case{0, Role::Watch, 0}}) {
        EXPECT_EQ(NetInterimResultClass::NetNext(c.local, c.role), c.expected) << c.local;
    }
}

TEST(NetInterimResultFlow, ASpectatorsCloseStartsOnceOpenAndRunsAtTwiceThePace)
{
    InterimResultFlow f;
    f.Begin(4);
    f.BeginCloseOnceOpen();
    EXPECT_EQ(f.closeFade(), 0) << "not before the screen has opened";
    const std::array<int16_t, 4> totals{10, 20, 30, 40};
    f.Pass(totals, 7);  // openTimer 25
    f.BeginCloseOnceOpen();
    EXPECT_EQ(f.closeFade(), 0);
    f.Pass(totals, 7);  // openTimer 50
    f.BeginCloseOnceOpen();
    EXPECT_EQ(f.closeFade(), 1);
    // 1 + 25 a pass from the scene, + 25 a pass from the spectator: 255 on the sixth pass.
    int passes = 0;
    while (f.NextPart(7) == 0 && passes < 20) {
        f.HastenClose();
        f.Pass(totals, 7);
        ++passes;
    }
    EXPECT_EQ(passes, 6);
    EXPECT_EQ(f.NextPart(7), 12);
    InterimResultFlow idle;
    idle.HastenClose();
    EXPECT_EQ(idle.closeFade(), 0) << "a close that has not begun is not hastened";
}

TEST_F(NetResultsTest, InterimHostAndRemotePlayerConfirmAlikeAndGoOnToTheBetweenEventsScreen)
{
    // The host confirms during the count (frame 20), its member after it (frame 90): the count
    // ends, then the member's press closes the screen.
    const net_rig::ScenePlayed host = net_rig::PlayAsHost(24, Interim(20, 90));
    EXPECT_EQ(host.result, 20);
    Reset();
    net_rig::ScenePlay p = Interim(20, 90);
    p.seed = host.seed;
    const net_rig::ScenePlayed client = net_rig::PlayAsClient(25, p);
    EXPECT_EQ(client.result, 21);
    EXPECT_GT(host.steps, 90u) << "closed only after the member's press";
    EXPECT_LT(host.steps, 150u) << "by the presses, not the automatic close";
    ASSERT_FALSE(host.states.empty());
    // Both took the same steps into the same states (the fade may end at different passes).
    const size_t n = std::min(host.states.size(), client.states.size());
    EXPECT_GT(n, 90u);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(host.states[i], client.states[i]) << "step " << host.states[i].first;
}

TEST_F(NetResultsTest, InterimPressesOnAComputerSeatsLineNeitherConfirmNorClose)
{
    // One human seat, whose player confirms once during the count; member 1's line belongs to a
    // computer seat and presses all the time. The screen then waits for the human seat's next
    // press (or its automatic close).
    GameSetting::GetInstance()->humanPlayers = 1;
    net_rig::ScenePlay p = Interim(0, 1);
    p.hostWord = [](uint32_t f) -> uint16_t { return f >= 20 && f < 23 ? kB1 : 0; };
    p.maxPasses = 300;
    const net_rig::ScenePlayed host = net_rig::PlayAsHost(24, p);
    EXPECT_EQ(host.result, 0);
    EXPECT_GT(host.steps, 250u);
}

TEST_F(NetResultsTest, InterimWithoutAnotherEventLeadsBothBackToTheLobby)
{
    struct Case {
        const char* name;
        uint16_t eventIndex;
    };
    // Slot 3 is always empty; an index past the order reads as the tournament's end.
    for (const Case& c : {Case{"after the last event", 3}, Case{"an index past the order", 9}}) {
        SCOPED_TRACE(c.name);
        Reset(c.eventIndex);
        EXPECT_EQ(net_rig::PlayAsHost(24, Interim(20, 20)).result, 16);
        Reset(c.eventIndex);
        EXPECT_EQ(net_rig::PlayAsClient(25, Interim(20, 20)).result, 17);
    }
}

TEST_F(NetResultsTest, InterimEndsInItsLobbyWhenThePeerItWaitsOnFallsSilent)
{
    // Nobody has pressed: the screen waits for the member, who stops sending after step 40.
    net_rig::ScenePlay p = Interim(0, 0);
    p.silentAfter = 40;
    p.maxPasses = 40 + 2 * static_cast<int>(NetLockstep::kRunSilenceTicks);
    const net_rig::ScenePlayed host = net_rig::PlayAsHost(24, p);
    EXPECT_EQ(host.result, NetLockstep::kHostLobby);
    Reset();
    const net_rig::ScenePlayed client = net_rig::PlayAsClient(25, p);
    EXPECT_EQ(client.result, NetLockstep::kClientLobby);
}

TEST_F(NetResultsTest, InterimSpectatorCatchesUpThenClosesAtTwiceThePaceOnceTheHostHasLeft)
{
    FakePeer host;
    net_rig::OpenClient(host, 0);
    std::unique_ptr<PartControlClass> scene(CreateScene(61));
    auto* watch = dynamic_cast<NetInterimResultClientWatch*>(scene.get());
    ASSERT_NE(watch, nullptr);
    constexpr uint32_t kHostFrame = 40;  // the host's newest assembled frame
    int result = 0, passes = 0, sinceLeft = -1, mismatchesSent = 0, mismatchesBeforeTaken = -1;
    bool left = false;
    uint32_t mostStepsInATick = 0;
    for (; passes < 400 && result == 0; ++passes) {
        net_rig::Tick();
        const uint32_t before = watch->net().simFrame();
        const bool tookMismatch = watch->net().mismatch();
        result = scene->Run();
        mostStepsInATick = std::max(mostStepsInATick, watch->net().simFrame() - before);
        if (!tookMismatch && watch->net().mismatch()) {
            sinceLeft = 0;
            mismatchesBeforeTaken = mismatchesSent;
        }
        if (sinceLeft >= 0) ++sinceLeft;
        for (const auto& p : host.Drain()) {
            net::WatchSync m;
            if (!NetPacketMaker::ReadWatchSync(*p, nullptr, &m)) continue;
            if (m.frame + 1 >= kHostFrame) left = true;
            if (!left) {
                // The host's answer: the frames from min(F + 7, its newest) back ten.
                const uint32_t r = std::min(m.frame + NetLockstep::kWatchReach, kHostFrame);
                const uint32_t newest[4] = {r, r, r, r};
                host.SendInputAll(newest, 0, p->peer);
            } else {
                // Gone to another scene, the host answers every frame of the spectator alike.
                host.SendKind(PACKET_STYLE_SCENE_MISMATCH, p->peer);
                ++mismatchesSent;
            }
        }
    }
    EXPECT_EQ(result, 50);
    EXPECT_GT(mostStepsInATick, 1u) << "a spectator five frames behind takes extra passes";
    EXPECT_LE(mostStepsInATick, 5u);
    EXPECT_EQ(mismatchesBeforeTaken, NetLockstep::kMismatchCopies) << "the host's answer, not a stray one";
    // From the pass that takes the host's leaving: 1, then 50 more a pass: past 255 in the sixth
    // pass, the switch in the seventh (locally the twelfth).
    EXPECT_EQ(sinceLeft, 7);
}

// ---------------------------------------------------------------- final results

TEST_F(NetResultsTest, FinalHostAndRemotePlayerConfirmAlikeAndGoBackToTheirLobbies)
{
    // The winner screen takes confirms from its 361st frame: after 319 + 1369 frames of show.
    constexpr uint32_t kWinnerConfirms = 320 + 1370 + 361;
    net_rig::ScenePlay p;
    p.netOf = LastNet;
    // The first step places the light shafts from the scene's seed, first draws first.
    static std::array<float, 4> firstShafts{};
    // The steps after which the show is in its reveal and on its winner screen.
    static uint32_t revealFrom = 0, winnerFrom = 0;
    revealFrom = winnerFrom = 0;
    p.hashOf = [](PartControlClass* s) {
        auto* last = dynamic_cast<NetLastResultClass*>(s);
        const uint32_t step = last->net().simFrame();
        if (step == 1)
            firstShafts = {last->show().shaftAX(0), last->show().shaftAY(0), last->show().shaftAX(1), last->show().shaftAY(1)};
        if (revealFrom == 0 && last->show().phase() == LastResultShow::kReveal) revealFrom = step;
        if (winnerFrom == 0 && last->show().phase() == LastResultShow::kWinner) winnerFrom = step;
        return LastHash(s);
    };
    p.hostWord = PressFrom(kWinnerConfirms - 100);  // held from before the screen takes it
    p.memberWord = PressFrom(kWinnerConfirms + 40);
    p.maxPasses = 2400;
    net_rig::DrawOff(true);  // the long show is compared by its states
    const net_rig::ScenePlayed host = net_rig::PlayAsHost(26, p);
    EXPECT_EQ(host.result, 16);
    GameRandom::Seed(host.seed);
    std::array<float, 4> drawn{};
    for (size_t i = 0; i < 4; ++i) drawn[i] = static_cast<float>(GameRandom::Next() % (i % 2 ? 480 : 360));
    EXPECT_EQ(firstShafts, drawn);
    EXPECT_EQ(revealFrom, 320u) << "the opening's 320 frames come first";
    EXPECT_EQ(winnerFrom, 320u + 1370u);
    Reset();
    p.seed = host.seed;
    const net_rig::ScenePlayed client = net_rig::PlayAsClient(27, p);
    net_rig::DrawOff(false);
    EXPECT_EQ(client.result, 17);
    EXPECT_GE(host.steps, kWinnerConfirms + 40) << "the member's confirm was waited for";
    const size_t n = std::min(host.states.size(), client.states.size());
    EXPECT_GT(n, static_cast<size_t>(kWinnerConfirms));
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(host.states[i], client.states[i]) << "step " << host.states[i].first;
    EXPECT_EQ(CharaManager::GetInstance()->inputMode, 1u);
}

TEST_F(NetResultsTest, FinalSpectatorLeavesForTheNetworkMenuOnTheHundredAndTwentyEighthCallAfterTheHostLeft)
{
    FakePeer host;
    net_rig::OpenClient(host, 0);
    std::unique_ptr<PartControlClass> scene(CreateScene(86));
    auto* watch = dynamic_cast<NetLastResultClientWatch*>(scene.get());
    ASSERT_NE(watch, nullptr);
    int result = 0, passes = 0, sinceLeft = -1, mismatches = 0;
    std::array<float, 2> firstShaft{-1, -1};
    for (; passes < 400 && result == 0; ++passes) {
        net_rig::Tick();
        net_rig::HoldWord(kB1);  // a spectator's own keys confirm nothing
        result = scene->Run();
        if (watch->net().simFrame() == 1 && firstShaft[0] < 0)
            firstShaft = {watch->show().shaftAX(0), watch->show().shaftAY(0)};
        if (sinceLeft >= 0) ++sinceLeft;
        for (const auto& p : host.Drain()) {
            // From pass 20 on the host is elsewhere: every kind 3 is answered with kind 18.
            // The spectator leaves on the few in a row it waits for; counted from the last of them.
            if (passes >= 20 && NetPacketMaker::GetKind(*p) == PACKET_STYLE_WATCH_SYNC && sinceLeft < 0) {
                host.SendKind(PACKET_STYLE_SCENE_MISMATCH, p->peer);
                if (++mismatches == NetLockstep::kMismatchCopies) sinceLeft = 0;
            }
        }
    }
    EXPECT_EQ(result, NetLockstep::kNetMenu);
    EXPECT_EQ(sinceLeft, 128) << "the kind 18 is taken in the pass after it was sent";
    // Its load drew the shafts after the seed the junction gave; its first step places them from
    // the scene's seed as the players' machines do.
    GameRandom::Seed(GameSetting::GetInstance()->progress.prevSeed);
    const float x = static_cast<float>(GameRandom::Next() % 360);
    const float y = static_cast<float>(GameRandom::Next() % 480);
    EXPECT_EQ(firstShaft, (std::array<float, 2>{x, y}));
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(watch->show().confirmed(s));
}

TEST_F(NetResultsTest, FinalEndsInItsLobbyWhenThePeerItWaitsOnFallsSilent)
{
    // The peer stops sending during the opening; the show does not wait for ever on it.
    net_rig::ScenePlay p;
    p.netOf = LastNet;
    p.silentAfter = 60;
    p.maxPasses = 60 + 2 * static_cast<int>(NetLockstep::kRunSilenceTicks);
    EXPECT_EQ(net_rig::PlayAsHost(26, p).result, NetLockstep::kHostLobby);
    Reset();
    EXPECT_EQ(net_rig::PlayAsClient(27, p).result, NetLockstep::kClientLobby);
}

}  // namespace
