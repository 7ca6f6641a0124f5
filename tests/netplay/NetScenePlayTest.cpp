// Networked team select and a networked event played by a host and by its remote player, each on
// the real scene with the other side faked from the same inputs: both step through the same states
// and each goes on to its own role's next scene. A team-select spectator whose host leaves early.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "StateHash.h"
#include "app/DebugEventStart.h"
#include "app/SceneFactory.h"
#include "net/NetPacketMaker.h"
#include "chara/CharaManager.h"
#include "netplay/NetEventScene.h"
#include "netplay/NetRig.h"
#include "netplay/NetTeamSelectClass.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/SettingsFiles.h"

namespace {

class NetScenePlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        net_rig::UseFakeClock(true);
    }
    void TearDown() override
    {
        net_rig::HoldWord(0);
        net_rig::DrawOff(false);
        net_rig::CloseSession();
        net_rig::UseFakeClock(false);
    }
    // The host's and the remote player's plays agree step for step (the closing fade may take
    // different passes on each).
    static void ExpectSameSteps(const net_rig::ScenePlayed& host, const net_rig::ScenePlayed& client, size_t atLeast)
    {
        const size_t n = std::min(host.states.size(), client.states.size());
        EXPECT_GE(n, atLeast);
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(host.states[i], client.states[i]) << "step " << host.states[i].first;
    }
};

void TeamSelectSettings()
{
    net_rig::SetUpSettings(3, 2);
    GameSetting* gs = GameSetting::GetInstance();
    gs->keyConfig = SettingsFiles::DefaultKeys(0);
    gs->AssignPads(false);
    gs->rules = RuleBlock::Defaults();
    gs->progress.eventIndex = 2;  // left from a tournament before: team select starts afresh
    gs->progress.teamTotal = {5, 6, 7, 8};
    CharaManager::GetInstance()->Setup();
}

// Down for two frames, then button 1 for two, every sixteen frames: the cursor walks down the
// grid's rows and takes the row it stands on. The member's rhythm is a few frames behind the host's.
std::function<uint16_t(uint32_t)> WalkAndPick(uint32_t offset)
{
    return [offset](uint32_t f) -> uint16_t {
        const uint32_t k = (f + offset) % 16;
        return k < 2 ? 2 : (k >= 8 && k < 10) ? 16 : 0;
    };
}

TEST_F(NetScenePlay, TeamSelectHostAndRemotePlayerPickAlikeAndGoOnToTheBetweenEventsScreen)
{
    net_rig::ScenePlay p;
    p.netOf = [](PartControlClass* s) -> NetLockstep* {
        auto* n = dynamic_cast<NetTeamSelectClass*>(s);
        return n ? &n->net() : nullptr;
    };
    p.hashOf = [](PartControlClass* s) -> uint64_t {
        const TeamPicker& k = dynamic_cast<NetTeamSelectClass*>(s)->picker();
        StateHash h;
        h.Value(k.column());
        h.Value(k.row());
        h.Value(k.team());
        h.Value(k.memberIndex());
        h.Value(k.pickCount());
        for (const TeamRecord& t : CharaManager::GetInstance()->teams) h.Team(t);
        h.Random();
        return h.Get();
    };
    p.hostWord = WalkAndPick(0);
    p.memberWord = WalkAndPick(5);
    p.maxPasses = 3000;
    net_rig::DrawOff(true);
    TeamSelectSettings();
    const net_rig::ScenePlayed host = net_rig::PlayAsHost(18, p);
    EXPECT_EQ(host.result, 20) << host.steps << " steps, picks " << CharaManager::GetInstance()->teams[3].members[4].charaId;
    const GameSetting* gs = GameSetting::GetInstance();
    EXPECT_EQ(gs->progress.eventIndex, 0) << "the tournament starts afresh";
    EXPECT_EQ(gs->progress.teamTotal, (std::array<int16_t, 4>{0, 0, 0, 0}));
    std::array<int, 4 * 5> hostTeams{};
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) hostTeams[5 * t + m] = CharaManager::GetInstance()->teams[t].members[m].charaId;

    TeamSelectSettings();
    p.seed = host.seed;
    const net_rig::ScenePlayed client = net_rig::PlayAsClient(19, p);
    EXPECT_EQ(client.result, 21);
    ExpectSameSteps(host, client, 60);
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ(CharaManager::GetInstance()->teams[t].members[m].charaId, hostTeams[5 * t + m]) << t << m;
}

TEST_F(NetScenePlay, ARemotePlayerInTeamSelectStillAnswersTheLobbysLateStart)
{
    // Its answer in the lobby was lost: the host's lobby sends the start again and waits.
    struct Case {
        int scene;
        bool answers;
    };
    for (const Case& c : {Case{19, true}, Case{21, false}}) {
        TeamSelectSettings();
        FakePeer host;
        net_rig::OpenClient(host, 1);
        std::unique_ptr<PartControlClass> scene(CreateScene(c.scene));
        ASSERT_NE(scene, nullptr);
        int acks = 0;
        for (int pass = 0; pass < 12; ++pass) {
            net_rig::Tick();
            scene->Run();
            std::optional<NetAddress> client;
            for (const auto& p : host.Drain()) {
                if (NetPacketMaker::GetKind(*p) == PACKET_STYLE_START_ACK) ++acks;
                client = p->peer;
            }
            if (client && (pass == 3 || pass == 8)) {
                net::LobbyStart m;
                m.players = 2;
                uint8_t buf[NetPacketMaker::kBufferSize] = {};
                host.Send(buf, NetPacketMaker::MakeLobbyStart(buf, m), *client);
            }
        }
        EXPECT_EQ(acks, c.answers ? 2 : 0) << c.scene;
        net_rig::CloseSession();
    }
}

// A spectator that came into team select a few steps before the host left it (the host answers
// its syncs with kind 18 from then on, and no step of the scene comes again) fades out and goes
// to the junction at once, however few steps it took, rather than wait for the host's silence.
TEST_F(NetScenePlay, ATeamSelectSpectatorWhoseHostLeftAfterAFewStepsGoesToTheJunction)
{
    for (const uint32_t lastFrame : {2u, 9u, 20u, 45u}) {
        SCOPED_TRACE("the host's inputs up to frame " + std::to_string(lastFrame));
        TeamSelectSettings();
        const net_rig::WatchRun r = net_rig::WatchUntilTheHostLeaves(
            56, [](PartControlClass* s) -> NetLockstep* {
                auto* n = dynamic_cast<NetTeamSelectClientWatch*>(s);
                return n ? &n->net() : nullptr;
            },
            lastFrame, 600);
        EXPECT_EQ(r.result, 50) << "after " << r.passes << " passes";
        EXPECT_LT(r.passes, 200);
        EXPECT_GE(r.steps, 1u);
        EXPECT_LE(r.steps, lastFrame + 1);
        EXPECT_GE(r.mismatches, NetLockstep::kMismatchCopies);
    }
}

void MeleeSettings()
{
    debug_event::Request r;
    r.event = RuleBlock::kMelee;
    r.humans = 2;
    debug_event::PrepareTournament(r);
    GameSetting* gs = GameSetting::GetInstance();
    gs->keyConfig = SettingsFiles::DefaultKeys(0);
    gs->AssignPads(false);
    gs->rules.timeLimit[2] = 30;  // a short round
    gs->progress.inputDelay = 4;
    gs->progress.seed = 0x4321;
    gs->seatOrder = {0, 1, 2, 3};
}

// Both players run about and strike: right or left by turns, button 1 now and then.
uint16_t Brawl(uint32_t f)
{
    const uint16_t dir = (f / 90) % 2 ? 4 : 8;
    return static_cast<uint16_t>(dir | ((f % 20) < 3 ? 16 : 0));
}

TEST_F(NetScenePlay, AMeleeRoundPlaysAlikeOnTheHostAndItsRemotePlayerAndLeadsToMemberSelect)
{
    net_rig::ScenePlay p;
    p.netOf = [](PartControlClass* s) -> NetLockstep* {
        auto* n = dynamic_cast<NetPartAthletic4*>(s);
        return n ? &n->net() : nullptr;
    };
    p.hashOf = [](PartControlClass* s) -> uint64_t {
        // The closing fade does not wait for the lockstep: its passes are not compared.
        if (dynamic_cast<NetPartAthletic4*>(s)->fadeLevel != 0) return 0;
        StateHash h;
        h.World(*CharaManager::GetInstance());
        return h.Get();
    };
    p.hostWord = Brawl;
    p.memberWord = [](uint32_t f) { return Brawl(f + 45); };
    p.maxPasses = 12000;
    net_rig::DrawOff(true);
    MeleeSettings();
    const net_rig::ScenePlayed host = net_rig::PlayAsHost(108, p);
    EXPECT_EQ(host.result, 22) << "rounds of the melee remain; " << host.steps << " steps";
    MeleeSettings();
    p.seed = host.seed;
    const net_rig::ScenePlayed client = net_rig::PlayAsClient(208, p);
    EXPECT_EQ(client.result, 23);
    ExpectSameSteps(host, client, 30 * 60);
}

}  // namespace
