// What a host scene does for spectators and for strangers who pose as one: a stranger's set-up
// request or set-up changes nothing and earns at most one small reply, the spectator limit holds,
// and the set-up a spectator gets is the state the scene started from, whenever it asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "netplay/NetLockstep.h"
#include "netplay/NetRig.h"
#include "netplay/NetSetupReply.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"

namespace {

using Role = NetLockstep::Role;

void Receive(NetLockstep& net)
{
    ASSERT_TRUE(NetLockstep::RecvAll());
    net.Receive();
    NetSession::GetInstance()->Send();
}

bool Pass(NetLockstep& net)
{
    EXPECT_TRUE(NetLockstep::RecvAll());
    net.Receive();
    std::array<uint16_t, 4> words{};
    const bool stepped = net.Step(0, words);
    net.SendFrame();
    return stepped;
}

// A member-select host with member 1 joined, started and some frames in.
class SpectatorHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        net_rig::SetUpSettings(2, 2);
        GameSetting::GetInstance()->rules = RuleBlock::Defaults();
        CharaManager* cm = CharaManager::GetInstance();
        cm->Setup();
        for (int t = 0; t < 4; ++t)
            for (int m = 0; m < 5; ++m) {
                SetCharaParam(cm->teams[static_cast<size_t>(t)].members[m], t * 5 + m, -1, 0);
                cm->teams[static_cast<size_t>(t)].members[m].team = static_cast<int16_t>(t);
                cm->teams[static_cast<size_t>(t)].memberPoints[m] = static_cast<uint16_t>(10 * t + m);
            }
        net_rig::OpenHost();
        net_rig::AddMember(m1_, 1);
        net_ = std::make_unique<NetLockstep>(Options());
        net_->SetSetupBuilder([] { return NetSetupReply::Build(22, true); });
        net_->Load();
        m1_.SendKind(PACKET_STYLE_SCENE_READY, net_rig::SessionAddress());
        Receive(*net_);
        ASSERT_TRUE(net_->WaitTick());
        for (uint32_t f = 1; f <= 12; ++f) {
            m1_.SendInput(f, 0, net_rig::SessionAddress());
            Pass(*net_);
        }
        m1_.Drain();
    }
    void TearDown() override
    {
        net_.reset();
        net_rig::CloseSession();
        CharaManager::GetInstance()->Setup();
    }
    static NetLockstep::Options Options()
    {
        NetLockstep::Options o;
        o.role = Role::Host;
        o.hostScene = 22;
        return o;
    }
    WinSockUDP* Endpoint() { return NetSession::GetInstance()->endpoint(); }

    FakePeer m1_;
    std::unique_ptr<NetLockstep> net_;
};

struct StrangerCase {
    const char* name;
    // What the stranger sends (raw payloads, each its own datagram), all within one receive pass.
    std::vector<std::vector<uint8_t>> (*messages)();
    int maxReplies;
};

std::vector<uint8_t> Kind(uint8_t k) { return {k}; }
std::vector<uint8_t> Payload(int n, const uint8_t* buf) { return std::vector<uint8_t>(buf, buf + n); }
std::vector<uint8_t> SetupMessage(uint32_t scene)
{
    net::Setup s;
    s.sceneId = scene;
    s.seed = 0x7777;
    s.players = 4;
    s.rules.handicap = 5;
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    return Payload(NetPacketMaker::MakeSetup(buf, s), buf);
}
std::vector<uint8_t> WatchSync(uint32_t frame, uint8_t scene)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    return Payload(NetPacketMaker::MakeWatchSync(buf, {frame, scene}), buf);
}
std::vector<uint8_t> LoginWatch(uint16_t version)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    return Payload(NetPacketMaker::MakeLogin(buf, {}, 0, PACKET_STYLE_LOGIN_WATCH, version), buf);
}

class Stranger : public SpectatorHost, public ::testing::WithParamInterface<StrangerCase> {};

TEST_P(Stranger, ChangesNothingAndEarnsAtMostOneSmallReply)
{
    WinSockUDP* ep = Endpoint();
    ep->maxSpectators = 0;  // a table that takes no one: the stranger cannot become a spectator
    GameSetting* gs = GameSetting::GetInstance();
    const RuleBlock rules = gs->rules;
    const AthleticProgress progress = gs->progress;
    const uint16_t humans = gs->humanPlayers;
    const uint32_t assembled = net_->log().lastAssembled(), steps = net_->simFrame();
    FakePeer stranger;
    size_t sent = 0;
    for (const auto& m : GetParam().messages()) {
        stranger.Send(m.data(), static_cast<int>(m.size()), net_rig::SessionAddress());
        sent += m.size() + 4;
    }
    Receive(*net_);
    const auto replies = stranger.Drain();
    EXPECT_LE(static_cast<int>(replies.size()), GetParam().maxReplies);
    for (const auto& r : replies) EXPECT_LE(r->Payload().size() + 4, sent) << "no reply larger than the request";
    EXPECT_TRUE(ep->spectators.empty());
    EXPECT_EQ(ep->spectatorCount, 0);
    EXPECT_EQ(gs->rules, rules);
    EXPECT_EQ(gs->progress, progress);
    EXPECT_EQ(gs->humanPlayers, humans);
    EXPECT_EQ(net_->log().lastAssembled(), assembled) << "nothing of the stranger's reaches the log";
    EXPECT_EQ(net_->simFrame(), steps);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Stranger,
    ::testing::Values(
        StrangerCase{"SetupRequest", [] { return std::vector<std::vector<uint8_t>>{Kind(PACKET_STYLE_SETUP_REQUEST)}; }, 0},
        StrangerCase{"SetupRequestFiftyTimes",
                     [] { return std::vector<std::vector<uint8_t>>(50, Kind(PACKET_STYLE_SETUP_REQUEST)); }, 0},
        StrangerCase{"SetupNamingThisScene", [] { return std::vector<std::vector<uint8_t>>{SetupMessage(22)}; }, 0},
        StrangerCase{"SetupNamingTheLobby", [] { return std::vector<std::vector<uint8_t>>{SetupMessage(16)}; }, 0},
        StrangerCase{"SetupThenRequest",
                     [] { return std::vector<std::vector<uint8_t>>{SetupMessage(22), Kind(PACKET_STYLE_SETUP_REQUEST)}; }, 0},
        StrangerCase{"WatchSyncOfThisScene", [] { return std::vector<std::vector<uint8_t>>{WatchSync(3, 22)}; }, 0},
        StrangerCase{"WatchSyncOfAnotherScene", [] { return std::vector<std::vector<uint8_t>>{WatchSync(3, 20)}; }, 0},
        StrangerCase{"LoginOfAnotherVersionThenRequest",
                     [] { return std::vector<std::vector<uint8_t>>{LoginWatch(1), Kind(PACKET_STYLE_SETUP_REQUEST)}; }, 0},
        StrangerCase{"LoginPastTheLimitThenRequest",
                     [] {
                         return std::vector<std::vector<uint8_t>>{LoginWatch(net::kProtocolVersion),
                                                                  Kind(PACKET_STYLE_SETUP_REQUEST)};
                     },
                     0}),
    [](const ::testing::TestParamInfo<StrangerCase>& i) { return std::string(i.param.name); });

TEST_F(SpectatorHost, TheSpectatorLimitHolds)
{
    struct Case {
        int limit;
        size_t admitted;
    };
    for (const Case& c : {Case{0, 0}, Case{2, 2}}) {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        WinSockUDP* ep = Endpoint();
        ep->spectators.clear();
        ep->CountSpectators();
        ep->maxSpectators = c.limit;
        FakePeer a, b, d;
        std::vector<FakePeer*> peers{&a, &b, &d};
        for (FakePeer* p : peers) {
            const auto m = LoginWatch(net::kProtocolVersion);
            p->Send(m.data(), static_cast<int>(m.size()), net_rig::SessionAddress());
        }
        Receive(*net_);
        EXPECT_EQ(ep->spectators.size(), c.admitted);
        size_t answered = 0;
        for (FakePeer* p : peers) answered += p->DrainKinds().size();
        EXPECT_EQ(answered, c.admitted) << "only an admitted login is answered";
        // The one turned away keeps nothing: its request gets no set-up.
        d.SendKind(PACKET_STYLE_SETUP_REQUEST, net_rig::SessionAddress());
        Receive(*net_);
        EXPECT_TRUE(d.DrainKinds().empty());
    }
}

TEST_F(SpectatorHost, TheSetUpIsTheStateTheSceneStartedFromWhateverChangedSince)
{
    FakePeer watcher;
    const auto login = LoginWatch(net::kProtocolVersion);
    watcher.Send(login.data(), static_cast<int>(login.size()), net_rig::SessionAddress());
    Receive(*net_);
    watcher.Drain();
    const uint16_t seed = GameSetting::GetInstance()->progress.prevSeed;
    // The scene goes on: a member is put in play, a round is counted, the totals grow.
    CharaManager* cm = CharaManager::GetInstance();
    cm->teams[1].memberInPlay = 3;
    GameSetting::GetInstance()->progress.round = 9;
    GameSetting::GetInstance()->progress.teamTotal = {50, 60, 70, 80};
    cm->teams[3].memberPoints[2] = 999;
    watcher.SendKind(PACKET_STYLE_SETUP_REQUEST, net_rig::SessionAddress());
    Receive(*net_);
    const auto got = watcher.Drain();
    ASSERT_EQ(got.size(), 1u);
    net::Setup s;
    ASSERT_TRUE(NetPacketMaker::ReadSetup(*got[0], nullptr, &s));
    EXPECT_EQ(s.sceneId, 22u);
    EXPECT_EQ(s.seed, seed) << "the seed the scene started on";
    EXPECT_EQ(s.teams[1].memberInPlay, 0);
    EXPECT_EQ(s.round, 0);
    EXPECT_EQ(s.teamTotal, (std::array<int16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(s.teams[2].charaId[4], 14);
    // The points each member had earned when the scene started.
    for (size_t t = 0; t < 4; ++t)
        for (size_t m = 0; m < 5; ++m) EXPECT_EQ(s.teams[t].memberPoints[m], 10 * t + m) << t << "/" << m;
}

TEST(SpectatorRelogin, ASpectatorTheHostNoLongerAnswersLogsInAgainNowAndThen)
{
    net_rig::SetUpSettings(2, 2);
    NetLockstep::Options o;
    o.role = Role::Watch;
    o.hostScene = 22;
    NetLockstep net(o);
    FakePeer host;
    net_rig::OpenClient(host, 0);
    net.Load();
    ASSERT_TRUE(net.WaitTick());
    net.SendFrame();
    const NetAddress me = host.Drain().front()->peer;
    // Answered every tick: only its frame goes out.
    for (int i = 0; i < 60; ++i) {
        const uint32_t none[4] = {0, 0, 0, 0};
        host.SendInputAll(none, 0, me);
        Pass(net);
        for (int k : host.DrainKinds()) EXPECT_EQ(k, PACKET_STYLE_WATCH_SYNC);
    }
    // Unanswered: a login after a while, and again as often.
    int logins = 0;
    for (int i = 0; i < 65; ++i) {
        Pass(net);
        for (int k : host.DrainKinds()) logins += k == PACKET_STYLE_LOGIN_WATCH;
    }
    EXPECT_EQ(logins, 2);
    net_rig::CloseSession();
}

TEST(SpectatorMismatch, ASpectatorThatCameTooLateForTheScenesInputsGoesBackToTheJunction)
{
    // Heard inputs first: a mismatch is the family's to handle (its fade); heard none: the scene
    // ends at once for the junction, since without inputs it would never step to its fade.
    for (bool heard : {true, false}) {
        SCOPED_TRACE(heard ? "inputs heard" : "no inputs");
        net_rig::SetUpSettings(2, 2);
        NetLockstep::Options o;
        o.role = Role::Watch;
        o.hostScene = 24;
        NetLockstep net(o);
        FakePeer host;
        net_rig::OpenClient(host, 0);
        net.Load();
        ASSERT_TRUE(net.WaitTick());
        net.SendFrame();
        const NetAddress me = host.Drain().front()->peer;
        if (heard) {
            const uint32_t three[4] = {3, 3, 3, 3};
            host.SendInputAll(three, 0, me);
            Receive(net);
        }
        // The host answers every frame of a spectator that follows another scene: one or two
        // mismatches in a row are not yet the host's, the third is.
        for (int i = 1; i < NetLockstep::kMismatchCopies; ++i) {
            host.SendKind(PACKET_STYLE_SCENE_MISMATCH, me);
            Receive(net);
            EXPECT_FALSE(net.mismatch()) << "after " << i;
        }
        host.SendKind(PACKET_STYLE_SCENE_MISMATCH, me);
        Receive(net);
        EXPECT_TRUE(net.mismatch());
        EXPECT_EQ(net.exitScene(), heard ? 0 : 50);
        net_rig::CloseSession();
    }
}

TEST(SpectatorStart, ASpectatorSeedsAgainWithTheScenesSeedWhenItStarts)
{
    // Whatever the scene's load drew, the first step runs on the seed the junction took.
    net_rig::SetUpSettings(2, 2);
    GameSetting::GetInstance()->progress.seed = 0x5A5A;
    for (bool events : {false, true}) {
        SCOPED_TRACE(events ? "an event" : "team select");
        NetLockstep::Options o;
        o.role = Role::Watch;
        o.hostScene = events ? 107 : 18;
        o.watchUsesDelay = events;
        NetLockstep net(o);
        FakePeer host;
        net_rig::OpenClient(host, 0);
        net.Load();
        GameRandom::Next();  // a draw of the local load
        ASSERT_TRUE(net.WaitTick());
        const int first = GameRandom::Next();
        GameRandom::Seed(0x5A5A);
        EXPECT_EQ(first, GameRandom::Next());
        GameSetting::GetInstance()->progress.seed = 0x5A5A;
        net_rig::CloseSession();
    }
}

}  // namespace
