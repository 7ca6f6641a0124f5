// The networked scenes' lockstep over real loopback sockets: the start handshake of each role,
// the advance rule with its input delay, what each role sends and takes, and a silent peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestSupport.h"
#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "netplay/NetLockstep.h"
#include "netplay/NetRig.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"

namespace {

using Role = NetLockstep::Role;

NetLockstep::Options Opts(Role role, int hostScene = 20, bool everySecond = false)
{
    NetLockstep::Options o;
    o.role = role;
    o.hostScene = hostScene;
    o.everySecondSend = everySecond;
    return o;
}

// One pass as the scenes make it: receive, then the step, then the frame's messages.
bool Pass(NetLockstep& net, uint16_t word = 0)
{
    EXPECT_TRUE(NetLockstep::RecvAll());
    net.Receive();
    std::array<uint16_t, 4> words{};
    const bool stepped = net.Step(word, words);
    net.SendFrame();
    return stepped;
}

// Receives, and flushes the replies at once (the scenes flush them with the frame's messages).
void Receive(NetLockstep& net)
{
    ASSERT_TRUE(NetLockstep::RecvAll());
    net.Receive();
    NetSession::GetInstance()->Send();
}

int Count(const std::vector<int>& kinds, int kind) { return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind)); }

class NetLockstepTest : public ::testing::Test {
protected:
    void SetUp() override { net_rig::SetUpSettings(5); }
    void TearDown() override { net_rig::CloseSession(); }

    // A host with member 1 (the peer) joined, through the start: both ready.
    void StartHostWithOneMember(NetLockstep& net, FakePeer& m1)
    {
        net_rig::OpenHost();
        net_rig::AddMember(m1, 1);
        net.Load();
        m1.SendKind(PACKET_STYLE_SCENE_READY, net_rig::SessionAddress());
        Receive(net);
        ASSERT_TRUE(net.WaitTick());
        m1.Drain();
        m1.SendInput(0, 0, net_rig::SessionAddress());  // heard from after the start
        Receive(net);
    }
    // A remote player (member 1) of the fake host, seeded: the host's reply to its first ready.
    void StartClient(NetLockstep& net, FakePeer& host, uint16_t seed = 0x2222)
    {
        net_rig::OpenClient(host, 1);
        net.Load();
        ASSERT_TRUE(net.WaitTick());
        auto got = host.Drain();
        ASSERT_FALSE(got.empty());
        client_ = got.front()->peer;
        host.SendSeed(seed, client_);
        Receive(net);
    }
    NetAddress client_;
};

// ---------------------------------------------------------------- the edge cases

TEST_F(NetLockstepTest, DelayFiveLogsFramesOneToSixBeforeTheFirstStepWhichWaitsForFrameFive)
{
    NetLockstep net(Opts(Role::Client));
    FakePeer host;
    StartClient(net, host);
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(Pass(net, 16));
    EXPECT_EQ(net.ownNewestFrame(), 6u);
    EXPECT_EQ(net.log().NewestFrame(1), 0u) << "the own line is read as the host has it";
    EXPECT_EQ(net.simFrame(), 0u);

    const uint32_t four[4] = {4, 4, 4, 4};
    host.SendInputAll(four, 0, client_);
    EXPECT_FALSE(Pass(net));
    EXPECT_EQ(net.log().lastAssembled(), 4u);
    const uint32_t five[4] = {5, 5, 5, 5};
    host.SendInputAll(five, 0, client_);
    EXPECT_TRUE(Pass(net));
    EXPECT_EQ(net.simFrame(), 1u);
}

TEST_F(NetLockstepTest, StallAtStepHundredResumesAsSoonAsFrameHundredIsAssembledAndKeepsTheLead)
{
    NetLockstep net(Opts(Role::Host));
    FakePeer m1;
    StartHostWithOneMember(net, m1);
    // The member's line climbs one frame a pass and stops at 99.
    uint32_t memberFrame = 5;
    m1.SendInput(memberFrame, 0, net_rig::SessionAddress());
    for (int i = 0; i < 400 && net.simFrame() < 100; ++i) {
        Pass(net);
        if (memberFrame < 99) m1.SendInput(++memberFrame, 0, net_rig::SessionAddress());
    }
    ASSERT_EQ(net.simFrame(), 100u);
    ASSERT_EQ(net.log().lastAssembled(), 99u);
    // Stalled, the own inputs run up to the delay and one frame ahead of the step, and no further.
    const uint32_t lead = 100 + 5 + 1;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Pass(net));
        EXPECT_EQ(net.stalled(), 1);
        EXPECT_EQ(net.inputFrame(), lead) << "a stalled pass logs no frame further ahead";
    }
    // Frame 100 alone is enough: the step resumes at once, with the own inputs as far ahead as
    // before, and the next frame is waited for again.
    m1.SendInput(100, 0, net_rig::SessionAddress());
    EXPECT_TRUE(Pass(net));
    EXPECT_EQ(net.simFrame(), 101u);
    EXPECT_EQ(net.stalled(), 0);
    EXPECT_EQ(net.inputFrame(), lead + 1);
    EXPECT_FALSE(Pass(net));
    // The figures: one wait of three passes since the first step (the passes before it filled the
    // delay and do not count), and the one that waits now.
    const NetLockstep::StallFigures& f = net.stallFigures();
    EXPECT_EQ(f.stalledPasses, 4u);
    EXPECT_EQ(f.waits, 1u);
    EXPECT_EQ(f.worstWait, 3u);
    EXPECT_EQ(f.MedianWait(), 3u);
    EXPECT_EQ(f.passes, 99u + 5u);
}

// A stalled player sends its frame's messages at once and then polls for the missing inputs: one
// that comes within the frame makes the pass step after all, and counts as no stall.
TEST_F(NetLockstepTest, StalledPlayerSendsAtOnceThenPollsAndStepsWhenTheInputComesWithinTheFrame)
{
    NetLockstep net(Opts(Role::Client));
    FakePeer host;
    StartClient(net, host);
    const uint32_t five[4] = {5, 5, 5, 5};
    host.SendInputAll(five, 0, client_);
    for (int i = 0; i < 16; ++i) Pass(net);  // steps 1 to 6, then waits for frame 6
    ASSERT_EQ(net.simFrame(), 6u);
    ASSERT_EQ(net.stalled(), 1);
    host.Drain();
    const uint32_t own = net.ownNewestFrame();
    const uint32_t input = net.inputFrame();

    // The frame 6 the next step needs comes during the third poll.
    int polls = 0;
    std::vector<int> kindsAtFirstPoll;
    NetLockstep::SetStallPoller([&](NetLockstep& n) {
        ++polls;
        if (polls == 1) kindsAtFirstPoll = host.DrainKinds();
        if (polls == 3) {
            const uint32_t six[4] = {6, 6, 6, 6};
            host.SendInputAll(six, 0, client_);
        }
        if (!NetLockstep::RecvAll()) return false;
        n.Receive();
        return true;
    });
    const NetLockstep::StallFigures before = net.stallFigures();
    EXPECT_TRUE(Pass(net));
    NetLockstep::ResetStallPoller();
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(net.simFrame(), 7u);
    EXPECT_EQ(Count(kindsAtFirstPoll, PACKET_STYLE_INPUT), 1) << "the frame's input left before the polls";
    EXPECT_EQ(Count(host.DrainKinds(), PACKET_STYLE_INPUT), 0) << "and only once in the frame";
    EXPECT_EQ(net.ownNewestFrame(), own);
    EXPECT_EQ(net.inputFrame(), input + 1) << "one input frame further for the one step";
    EXPECT_EQ(net.stallFigures().stalledPasses, before.stalledPasses);
    EXPECT_EQ(net.stallFigures().passes, before.passes + 1);

    // Polls that end with the frame (the poller says so) leave the pass stalled; the next pass
    // logs the next own frame and no further one.
    polls = 0;
    NetLockstep::SetStallPoller([&](NetLockstep&) { return ++polls < 4; });
    EXPECT_FALSE(Pass(net));
    EXPECT_EQ(polls, 4);
    EXPECT_FALSE(Pass(net));
    NetLockstep::ResetStallPoller();
    EXPECT_EQ(net.inputFrame(), input + 1);
    EXPECT_EQ(net.ownNewestFrame(), own + 1);
    EXPECT_EQ(Count(host.DrainKinds(), PACKET_STYLE_INPUT), 2) << "one input message a pass";
    EXPECT_EQ(net.stallFigures().stalledPasses, before.stalledPasses + 2);
}

// The game's poll: the frame timer's millisecond sleeps until a millisecond or two before the
// next frame is due.
TEST_F(NetLockstepTest, TheGamesPollsOfAStalledStepEndBeforeTheNextFrameIsDue)
{
    static uint32_t now;
    static int sleeps;
    static FakePeer* late;  // sends the member's frame 6 during the third sleep
    now = 5000;
    sleeps = 0;
    late = nullptr;
    GameClock::SetForTest(+[] { return now; }, +[](uint32_t ms) {
        now += ms;
        if (++sleeps == 3 && late) late->SendInput(6, 0, net_rig::SessionAddress());
    });
    FrameTimer* timer = FrameTimer::GetInstance();
    timer->Init();
    NetLockstep net(Opts(Role::Host));
    FakePeer m1;
    StartHostWithOneMember(net, m1);
    m1.SendInput(5, 0, net_rig::SessionAddress());
    for (int i = 0; i < 16; ++i) Pass(net);  // steps 1 to 6, then waits for the member's frame 6
    ASSERT_EQ(net.simFrame(), 6u);
    EXPECT_EQ(timer->pollSlice(), NetLockstep::kPollMs) << "a networked scene's passes poll between frames";
    // A due frame at its due time, and the member's input missing.
    ASSERT_TRUE(timer->Wait());
    sleeps = 0;
    const uint32_t start = now;
    EXPECT_FALSE(Pass(net));
    EXPECT_GE(now - start, 14u);
    EXPECT_LE(now - start, 16u);
    EXPECT_EQ(sleeps, static_cast<int>(now - start));
    EXPECT_GT(timer->MsToNextFrame(), 0.0f);
    // The next frame: the member's input comes while the step polls, and the step runs then.
    now += 2;
    ASSERT_TRUE(timer->Wait());
    sleeps = 0;
    late = &m1;
    EXPECT_TRUE(Pass(net));
    EXPECT_EQ(sleeps, 3);
    EXPECT_EQ(net.simFrame(), 7u);
    GameClock::SetForTest(nullptr, nullptr);
}

// The event host passes the members' frames on as soon as two more are assembled, and spends
// the message of the tick on it: as many input messages as the second ticks would send.
TEST_F(NetLockstepTest, EventHostPassesOnEverySecondAssembledFrameAtOnceAndKeepsTheRate)
{
    NetLockstep net(Opts(Role::Host, 106, true));
    FakePeer m1;
    StartHostWithOneMember(net, m1);
    for (uint32_t f = 1; f <= 8; ++f) {
        m1.SendInput(f, 0, net_rig::SessionAddress());
        Pass(net);
    }
    // The host's own line runs on to frame 11 while the member's stays at 8.
    for (int i = 0; i < 3; ++i) Pass(net);
    ASSERT_EQ(net.log().NewestFrame(0), 11u);
    ASSERT_EQ(net.log().lastAssembled(), 8u);
    m1.Drain();
    // The ticks' own message when two ticks pass without a relay; then a tick earns half one.
    int sends = 0;
    for (int i = 0; i < 3 && sends == 0; ++i) {
        net.SendFrame();
        sends = Count(m1.DrainKinds(), PACKET_STYLE_INPUT_ALL);
    }
    ASSERT_EQ(sends, 1);
    // The credit spent: two frames more are not passed on until a tick has earned half of one.
    std::vector<int> relays;
    for (uint32_t f = 9; f <= 10; ++f) {
        m1.SendInput(f, 0, net_rig::SessionAddress());
        Receive(net);
        relays.push_back(Count(m1.DrainKinds(), PACKET_STYLE_INPUT_ALL));
    }
    net.SendFrame();
    relays.push_back(Count(m1.DrainKinds(), PACKET_STYLE_INPUT_ALL));
    Receive(net);  // the next pass between frames passes them on
    relays.push_back(Count(m1.DrainKinds(), PACKET_STYLE_INPUT_ALL));
    m1.SendInput(11, 0, net_rig::SessionAddress());
    Receive(net);
    relays.push_back(Count(m1.DrainKinds(), PACKET_STYLE_INPUT_ALL));
    EXPECT_EQ(relays, (std::vector<int>{0, 0, 0, 1, 0}));
    // Then the relay has taken the message of the next two ticks.
    net.SendFrame();
    EXPECT_EQ(Count(m1.DrainKinds(), PACKET_STYLE_INPUT_ALL), 0);
    net.SendFrame();
    EXPECT_EQ(Count(m1.DrainKinds(), PACKET_STYLE_INPUT_ALL), 0) << "the relay took this tick's message";
    net.SendFrame();
    EXPECT_EQ(Count(m1.DrainKinds(), PACKET_STYLE_INPUT_ALL), 1);
}

TEST(NetLockstepStallFigures, TheMedianWaitIsTheMiddleOneAndLongWaitsShareTheLastBucket)
{
    NetLockstep::StallFigures f;
    EXPECT_EQ(f.MedianWait(), 0u) << "no wait";
    f.waitLengths[2] = 1;
    f.waitLengths[5] = 2;
    f.waitLengths[9] = 1;
    f.waits = 4;
    EXPECT_EQ(f.MedianWait(), 5u);
    f.waitLengths[NetLockstep::StallFigures::kBuckets - 1] = 5;
    f.waits = 9;
    EXPECT_EQ(f.MedianWait(), NetLockstep::StallFigures::kBuckets - 1);
}

TEST_F(NetLockstepTest, EventHostSendsItsInputsOnEverySecondTickStartingWithTheSecond)
{
    NetLockstep net(Opts(Role::Host, 106, true));
    FakePeer m1;
    StartHostWithOneMember(net, m1);
    std::vector<int> perTick;
    for (int i = 0; i < 5; ++i) {
        net.SendFrame();
        perTick.push_back(Count(m1.DrainKinds(), PACKET_STYLE_INPUT_ALL));
    }
    EXPECT_EQ(perTick, (std::vector<int>{0, 1, 0, 1, 0}));

    NetLockstep plain(Opts(Role::Host, 20));
    plain.SendFrame();
    plain.SendFrame();
    EXPECT_EQ(Count(m1.DrainKinds(), PACKET_STYLE_INPUT_ALL), 2);
}

TEST_F(NetLockstepTest, HostWithOneRemotePlayerFillsLinesTwoAndThreeAndWaitsForMembersZeroAndOne)
{
    NetLockstep net(Opts(Role::Host));
    FakePeer m1;
    net_rig::OpenHost();
    net_rig::AddMember(m1, 1);
    net.Load();
    Receive(net);
    EXPECT_FALSE(net.WaitTick());
    EXPECT_EQ(net.ready(), (std::array<uint8_t, 4>{1, 0, 0, 0}));
    m1.SendKind(PACKET_STYLE_SCENE_READY, net_rig::SessionAddress());
    Receive(net);
    EXPECT_EQ(net.ready(), (std::array<uint8_t, 4>{1, 1, 0, 0}));
    EXPECT_TRUE(net.WaitTick());

    for (uint32_t tick = 1; tick <= 4; ++tick) {
        Pass(net, 0x1F);
        EXPECT_EQ(net.log().NewestFrame(0), tick);
        EXPECT_EQ(net.log().NewestFrame(1), 0u) << "the member's own line waits for its messages";
        EXPECT_EQ(net.log().NewestFrame(2), tick);
        EXPECT_EQ(net.log().NewestFrame(3), tick);
    }
    InputRecord hist[15];
    net.log().GetHistory(hist, 15, 2);
    EXPECT_EQ(hist[0].Word(), 0);
}

TEST_F(NetLockstepTest, HostTakesAReadyReportThatArrivedWhileItWasLoading)
{
    FakePeer m1;
    net_rig::OpenHost();
    net_rig::AddMember(m1, 1);
    m1.SendKind(PACKET_STYLE_SCENE_READY, net_rig::SessionAddress());  // waits in the socket
    NetLockstep net(Opts(Role::Host));
    net.Load();
    const uint16_t prevSeed = GameSetting::GetInstance()->progress.prevSeed;
    Receive(net);
    EXPECT_EQ(net.ready()[1], 1);
    auto got = m1.Drain();
    ASSERT_EQ(got.size(), 1u);
    uint16_t seed = 0;
    ASSERT_TRUE(NetPacketMaker::ReadSceneStart(*got[0], nullptr, &seed));
    EXPECT_EQ(seed, prevSeed);
    EXPECT_TRUE(net.WaitTick());
}

TEST_F(NetLockstepTest, LoadKeepsTheSeedTheSceneBeforeLeftAndTheHostStartsOnIt)
{
    // SetUpSettings leaves 0x1234 as the seed of the scene before.
    NetLockstep net(Opts(Role::Host));
    FakePeer m1;
    StartHostWithOneMember(net, m1);
    const auto& progress = GameSetting::GetInstance()->progress;
    EXPECT_EQ(progress.prevSeed, 0x1234);
    ASSERT_TRUE(net.seeded());
    // The host's generator starts on the seed the scene before left, not the renewed one.
    const uint32_t started = GameRandom::State();
    GameRandom::Seed(0x1234);
    EXPECT_EQ(started, GameRandom::State());

    // An event's spectator seeds again at its start, on the same seed.
    net_rig::CloseSession();
    net_rig::SetUpSettings(5);
    NetLockstep::Options w = Opts(Role::Watch, 106);
    w.watchUsesDelay = true;
    w.watchSeedsAtStart = true;
    NetLockstep watch(w);
    FakePeer host;
    net_rig::OpenClient(host, 0);
    watch.Load();
    GameRandom::Seed(0x5555);
    ASSERT_TRUE(watch.WaitTick());
    const uint32_t watched = GameRandom::State();
    GameRandom::Seed(0x1234);
    EXPECT_EQ(watched, GameRandom::State());

    // The between-events screen renews nothing.
    net_rig::CloseSession();
    net_rig::SetUpSettings(5);
    GameSetting::GetInstance()->progress.prevSeed = 0x0777;
    NetLockstep::Options keep = Opts(Role::Host);
    keep.renewSeeds = false;
    NetLockstep same(keep);
    same.Load();
    EXPECT_EQ(progress.prevSeed, 0x0777);
    EXPECT_EQ(progress.seed, 0x1234);
}

TEST_F(NetLockstepTest, SeatsReadTheLinesTheSeatOrderGivesThemUnlessTheSceneKeepsTheIdentity)
{
    struct Case {
        const char* name;
        bool fromOrder;
        std::array<uint16_t, 4> words;  // the second step's words, seat by seat
    };
    // The host's line 0 holds 0x1F, the member's line 1 holds 0; seat order {1, 0, 2, 3}.
    for (const Case& c : {Case{"from the seat order", true, {0, 0x1F, 0, 0}},
                          Case{"identity", false, {0x1F, 0, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        net_rig::CloseSession();
        net_rig::SetUpSettings(5);
        GameSetting::GetInstance()->seatOrder = {1, 0, 2, 3};
        NetLockstep::Options o = Opts(Role::Host);
        o.seatMapFromOrder = c.fromOrder;
        NetLockstep net(o);
        FakePeer m1;
        StartHostWithOneMember(net, m1);
        for (uint32_t f = 1; f <= 9; ++f) m1.SendInput(f, 0, net_rig::SessionAddress());
        std::array<uint16_t, 4> words{};
        bool stepped = false;
        for (int i = 0; i < 12 && !stepped; ++i) {
            Receive(net);
            stepped = net.Step(0x1F, words);
        }
        ASSERT_TRUE(stepped);
        ASSERT_TRUE(net.Step(0x1F, words));
        EXPECT_EQ(words, c.words);
    }
}

// ---------------------------------------------------------------- the start that survives loss

TEST_F(NetLockstepTest, FirstStepTakesNeutralInputsWhateverTheNewestFrames)
{
    // The member's line runs ahead with buttons held: frame 0 would mean "the newest" of it.
    NetLockstep net(Opts(Role::Host));
    FakePeer m1;
    StartHostWithOneMember(net, m1);
    m1.SendInput(9, 0x1F, net_rig::SessionAddress());
    std::array<uint16_t, 4> words{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    bool stepped = false;
    for (int i = 0; i < 10 && !stepped; ++i) {
        Receive(net);
        stepped = net.Step(0x1F, words);
    }
    ASSERT_TRUE(stepped);
    EXPECT_EQ(net.simFrame(), 1u);
    EXPECT_EQ(words, (std::array<uint16_t, 4>{0, 0, 0, 0}));
    // The second step reads frame 1 as logged.
    ASSERT_TRUE(net.Step(0x1F, words));
    EXPECT_EQ(words, (std::array<uint16_t, 4>{0x1F, 0x1F, 0, 0}));
}

TEST_F(NetLockstepTest, RemotePlayerStepsOnlyOnceSeededAndTakesTheSeedOnlyBeforeItsFirstStep)
{
    NetLockstep net(Opts(Role::Client));
    FakePeer host;
    net_rig::OpenClient(host, 1);
    net.Load();
    ASSERT_TRUE(net.WaitTick());
    client_ = host.Drain().front()->peer;
    // Every other line assembled far ahead, but no seed yet: no step.
    const uint32_t ahead[4] = {9, 9, 9, 9};
    host.SendInputAll(ahead, 0, client_);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(Pass(net));
    EXPECT_EQ(net.notStarted(), 0) << "taken inputs mark the scene started";
    EXPECT_FALSE(net.seeded());
    host.SendSeed(0x4321, client_, 1);
    EXPECT_FALSE(Pass(net)) << "one message of a seed could be anyone's";
    EXPECT_FALSE(net.seeded());
    host.SendSeed(0x5555, client_, 1);  // a forged one between the host's answers
    EXPECT_FALSE(Pass(net));
    host.SendSeed(0x4321, client_, 1);
    EXPECT_TRUE(Pass(net));
    ASSERT_TRUE(net.seeded());
    // The record holds the host's seed of the scene, as the host's own record does (a scene that
    // seeds again from it must agree with the host), not the one this machine drew at its load.
    EXPECT_EQ(GameSetting::GetInstance()->progress.prevSeed, 0x4321);
    GameRandom::Seed(0x4321);
    const uint32_t expected = GameRandom::State();
    GameRandom::Seed(0x4321);
    // A late or repeated seed after the first step leaves the generator and the record alone.
    host.SendSeed(0x9999, client_);
    Receive(net);
    EXPECT_EQ(GameRandom::State(), expected);
    EXPECT_EQ(GameSetting::GetInstance()->progress.prevSeed, 0x4321);
}

TEST_F(NetLockstepTest, TheStepObserverHearsEveryStepButThoseOfAClosingSceneAndTheCountersCountStalls)
{
    NetLockstep net(Opts(Role::Host));
    FakePeer m1;
    StartHostWithOneMember(net, m1);
    std::vector<uint32_t> heard;
    NetLockstep::SetStepObserver([&heard](const NetLockstep& n, const std::array<uint16_t, 4>&) { heard.push_back(n.simFrame()); });
    const NetLockstep::Counters before = NetLockstep::counters();
    // The member's line keeps a frame ahead; the scene starts closing at tick 20.
    std::vector<uint32_t> open;
    int steps = 0, stalls = 0, closingSteps = 0;
    for (uint32_t tick = 0; tick < 30; ++tick) {
        m1.SendInput(tick + 1, 0, net_rig::SessionAddress());
        net.SetClosing(tick >= 20);
        const bool stepped = Pass(net);
        (stepped ? steps : stalls) += 1;
        if (stepped && !net.closing()) open.push_back(net.simFrame());
        if (stepped && net.closing()) ++closingSteps;
    }
    NetLockstep::SetStepObserver(nullptr);
    const NetLockstep::Counters after = NetLockstep::counters();
    EXPECT_EQ(after.steps - before.steps, static_cast<uint64_t>(steps));
    EXPECT_EQ(after.stalledTicks - before.stalledTicks, static_cast<uint64_t>(stalls));
    EXPECT_GE(stalls, 1) << "the first step waits for the delay's margin";
    EXPECT_GE(closingSteps, 1);
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(heard, open) << "the steps after the scene began closing are not heard";
}
TEST_F(NetLockstepTest, ASeedAloneDoesNotEndTheReadyReports)
{
    struct Case {
        const char* name;
        bool seed, inputs;
        bool readyGoesOn;
    };
    for (const Case& c : {Case{"nothing", false, false, true}, Case{"seed only", true, false, true},
                          Case{"inputs only", false, true, true}, Case{"seed and inputs", true, true, false}}) {
        SCOPED_TRACE(c.name);
        NetLockstep net(Opts(Role::Client));
        FakePeer host;
        net_rig::OpenClient(host, 1);
        net.Load();
        ASSERT_TRUE(net.WaitTick());
        client_ = host.Drain().front()->peer;
        if (c.seed) host.SendSeed(7, client_);
        const uint32_t one[4] = {1, 0, 1, 1};
        if (c.inputs) host.SendInputAll(one, 0, client_);
        for (int tick = 0; tick < 3; ++tick) {
            Pass(net);
            EXPECT_EQ(Count(host.DrainKinds(), PACKET_STYLE_SCENE_READY), c.readyGoesOn ? 1 : 0) << "tick " << tick;
        }
        EXPECT_EQ(net.notStarted(), c.inputs ? 0 : 1);
        net_rig::CloseSession();
    }
}

TEST_F(NetLockstepTest, HostAnswersReadyFromItsMembersInEveryStateAndNeverFromAStranger)
{
    NetLockstep net(Opts(Role::Host));
    FakePeer m1, stranger;
    net_rig::OpenHost();
    net_rig::AddMember(m1, 1);
    net.Load();
    stranger.SendKind(PACKET_STYLE_SCENE_READY, net_rig::SessionAddress());
    Receive(net);
    EXPECT_EQ(net.ready(), (std::array<uint8_t, 4>{1, 0, 0, 0}));
    EXPECT_TRUE(stranger.DrainKinds().empty());
    EXPECT_TRUE(m1.DrainKinds().empty()) << "a stranger's report sends nothing to anyone";
    EXPECT_FALSE(net.WaitTick());

    m1.SendKind(PACKET_STYLE_SCENE_READY, net_rig::SessionAddress());
    Receive(net);
    ASSERT_TRUE(net.WaitTick());
    m1.Drain();
    // Started: the member's seed reply was lost, it asks again and is answered.
    for (int i = 0; i < 3; ++i) Pass(net);
    m1.Drain();
    m1.SendKind(PACKET_STYLE_SCENE_READY, net_rig::SessionAddress());
    Receive(net);
    EXPECT_EQ(m1.DrainKinds(), std::vector<int>{PACKET_STYLE_SCENE_START});
    stranger.SendKind(PACKET_STYLE_SCENE_READY, net_rig::SessionAddress());
    Receive(net);
    EXPECT_TRUE(stranger.DrainKinds().empty());
}

// A member that ends a scene's fade before the host (the host's machine was slow for a moment) is
// in the next scene and reports ready there while the host still fades: the host must not answer
// with the seed of the scene it is closing, or the member would start the next one on it (taken
// twice, as the member's reports come every frame). The next scene answers with its own seed.
TEST_F(NetLockstepTest, AReadyReportThatComesWhileTheSceneClosesIsAnsweredByTheNextSceneWithItsSeed)
{
    auto& progress = GameSetting::GetInstance()->progress;
    FakePeer m1;
    uint16_t closedOn = 0;
    {
        NetLockstep net(Opts(Role::Host, 22));
        StartHostWithOneMember(net, m1);
        closedOn = progress.prevSeed;
        for (uint32_t tick = 0; tick < 10; ++tick) {
            m1.SendInput(tick + 1, 0, net_rig::SessionAddress());
            Pass(net);
        }
        net.SetClosing(true);
        m1.Drain();
        for (int i = 0; i < 3; ++i) m1.SendKind(PACKET_STYLE_SCENE_READY, net_rig::SessionAddress());
        Receive(net);
        Pass(net);
        for (const auto& p : m1.Drain()) {
            uint16_t seed = 0;
            EXPECT_FALSE(NetPacketMaker::ReadSceneStart(*p, nullptr, &seed))
                << "the closing scene answered a ready report with its seed " << seed;
        }
    }
    // The host's next scene renews the seed; the member still reports ready, every frame.
    progress.seed = static_cast<uint16_t>(closedOn ^ 0x5A5A);
    NetLockstep next(Opts(Role::Host, 24));
    next.Load();
    ASSERT_NE(progress.prevSeed, closedOn);
    m1.SendKind(PACKET_STYLE_SCENE_READY, net_rig::SessionAddress());
    Receive(next);
    EXPECT_EQ(next.ready()[1], 1);
    auto got = m1.Drain();
    ASSERT_EQ(got.size(), 1u);
    uint16_t seed = 0;
    ASSERT_TRUE(NetPacketMaker::ReadSceneStart(*got[0], nullptr, &seed));
    EXPECT_EQ(seed, progress.prevSeed);
    EXPECT_TRUE(next.WaitTick());
}

// The host's lobby may have left before a member took its start (anyone can acknowledge it from the
// member's address): the scene the start led to gives it again to that member, for each status its
// lobby sends, until the member's own inputs of the scene come; to no one else, and in no other scene.
TEST_F(NetLockstepTest, TheLobbysNextSceneGivesTheStartAgainToAMemberStillInItsLobby)
{
    for (bool lobbysNext : {true, false}) {
        SCOPED_TRACE(lobbysNext ? "the lobby's next scene" : "another scene");
        NetLockstep::Options o = Opts(Role::Host, 18);
        o.answerLobbyStart = lobbysNext;
        NetLockstep net(o);
        FakePeer m1, stranger;
        net_rig::OpenHost();
        net_rig::AddMember(m1, 1);
        net::LobbyStart start;
        start.inputDelay = 5;
        start.seed = 0x4242;
        start.players = 2;
        start.seatOrder = {1, 0, 2, 3};
        NetSession::GetInstance()->lobbyStart = start;
        net.Load();
        uint8_t buf[NetPacketMaker::kBufferSize] = {};
        const int status = NetPacketMaker::MakeMemberStatus(buf, net::MemberStatus{});
        auto startsFor = [&](FakePeer& peer) {
            int n = 0;
            for (const auto& p : peer.Drain()) {
                net::LobbyStart got;
                if (!NetPacketMaker::ReadLobbyStart(*p, nullptr, &got)) continue;
                EXPECT_EQ(got, start);
                ++n;
            }
            return n;
        };
        for (int i = 0; i < 3; ++i) m1.Send(buf, status, net_rig::SessionAddress());
        stranger.Send(buf, status, net_rig::SessionAddress());
        Receive(net);
        EXPECT_EQ(startsFor(m1), lobbysNext ? 3 : 0);
        EXPECT_EQ(startsFor(stranger), 0);
        // A ready report is no proof (anyone can send it from the member's address); its inputs are.
        m1.SendKind(PACKET_STYLE_SCENE_READY, net_rig::SessionAddress());
        m1.Send(buf, status, net_rig::SessionAddress());
        Receive(net);
        EXPECT_EQ(startsFor(m1), lobbysNext ? 1 : 0);
        ASSERT_TRUE(net.WaitTick());
        m1.SendInput(0, 0, net_rig::SessionAddress());
        m1.Send(buf, status, net_rig::SessionAddress());
        Receive(net);
        EXPECT_EQ(startsFor(m1), 0) << "in the scene: its lobby's late status is not answered";
        net_rig::CloseSession();
    }
    EXPECT_FALSE(NetSession::GetInstance()->lobbyStart.has_value()) << "closing the session forgets it";
}

TEST_F(NetLockstepTest, InputsAreTakenOnlyFromTheMemberWhoseLineItIs)
{
    NetLockstep net(Opts(Role::Host));
    FakePeer m1, m2, stranger;
    net_rig::OpenHost();
    net_rig::AddMember(m1, 1);
    net_rig::AddMember(m2, 2);
    FakePeer m3;  // in the table, but not joined (yet, or any more)
    net_rig::AddMember(m3, 3);
    NetSession::GetInstance()->endpoint()->members.back().joined = 0;
    net.Load();
    stranger.SendInput(3, 0x10, net_rig::SessionAddress());
    m2.SendInput(2, 0x20, net_rig::SessionAddress());
    m3.SendInput(4, 0x20, net_rig::SessionAddress());
    Receive(net);
    EXPECT_EQ(net.log().NewestFrame(1), 0u) << "a stranger writes no line";
    EXPECT_EQ(net.log().NewestFrame(2), 2u);
    EXPECT_EQ(net.log().NewestFrame(3), 0u) << "an entry that has not joined writes no line";

    // A remote player reads every line from the host alone, its own line too: when someone
    // else's record for that line reached the host first, every machine steps on that one.
    net_rig::CloseSession();
    NetLockstep client(Opts(Role::Client));
    FakePeer host;
    StartClient(client, host);
    const uint32_t seven[4] = {7, 7, 7, 7};
    stranger.SendInputAll(seven, 0x41, client_);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(Pass(client, 0x1F));
    EXPECT_EQ(client.ownNewestFrame(), 6u);
    EXPECT_EQ(client.log().NewestFrame(0), 0u) << "a stranger writes no line";
    host.SendInputAll(seven, 0x40, client_);
    std::array<uint16_t, 4> words{};
    ASSERT_TRUE(NetLockstep::RecvAll());
    client.Receive();
    ASSERT_TRUE(client.Step(0x1F, words));  // the first step: neutral
    ASSERT_TRUE(client.Step(0x1F, words));
    EXPECT_EQ(words, (std::array<uint16_t, 4>{0x40, 0x40, 0x40, 0x40})) << "the host's record of the own line";
    // What it sends the host is its own.
    client.SendFrame();
    auto sent = host.Drain();
    ASSERT_FALSE(sent.empty());
    InputRecord recs[10];
    ASSERT_TRUE(NetPacketMaker::ReadInput(*sent.back(), nullptr, recs, 10));
    EXPECT_EQ(recs[0].Word(), 0x1F);
}

// ---------------------------------------------------------------- a silent peer

TEST_F(NetLockstepTest, SilentPeerEndsTheSceneAfterTheStatedTime)
{
    struct Case {
        const char* name;
        Role role;
        bool started;
        uint32_t limit;
        int exit;
    };
    for (const Case& c : {Case{"host, member silent while running", Role::Host, true, NetLockstep::kRunSilenceTicks, 16},
                          Case{"host, member never arrives", Role::Host, false, NetLockstep::kStartSilenceTicks, 16},
                          Case{"remote player, host silent", Role::Client, true, NetLockstep::kRunSilenceTicks, 17},
                          // A spectator a few frames behind waits in the scene the host has left
                          // while the host loads the next one and answers nothing (its count runs
                          // from its start tick: nothing of the host's has come).
                          Case{"spectator, host silent", Role::Watch, true, NetLockstep::kStartSilenceTicks - 1, 15}}) {
        SCOPED_TRACE(c.name);
        ErrorRecorder errors;
        NetLockstep net(Opts(c.role));
        FakePeer peer;
        if (c.role == Role::Host) {
            if (c.started) {
                StartHostWithOneMember(net, peer);
            } else {
                net_rig::OpenHost();
                net_rig::AddMember(peer, 1);
                net.Load();
            }
        } else if (c.role == Role::Watch) {
            net_rig::OpenClient(peer, 0);
            net.Load();
            ASSERT_TRUE(net.WaitTick());
        } else {
            StartClient(net, peer);
        }
        for (uint32_t tick = 1; tick < c.limit; ++tick) {
            if (c.started) Pass(net); else { Receive(net); net.WaitTick(); }
            ASSERT_EQ(net.exitScene(), 0) << "tick " << tick;
        }
        EXPECT_TRUE(errors.texts.empty());
        if (c.started) Pass(net); else { Receive(net); net.WaitTick(); }
        EXPECT_EQ(net.exitScene(), c.exit);
        EXPECT_EQ(errors.texts.size(), 1u);
        net_rig::CloseSession();
    }
}

TEST_F(NetLockstepTest, MessagesOfTheLobbyDoNotKeepAHostAliveForTheScene)
{
    ErrorRecorder errors;
    NetLockstep net(Opts(Role::Client));
    FakePeer host;
    StartClient(net, host);
    for (uint32_t tick = 0; tick < NetLockstep::kRunSilenceTicks && net.exitScene() == 0; ++tick) {
        host.SendKind(PACKET_STYLE_DISBAND, client_);
        Pass(net);
    }
    EXPECT_EQ(net.exitScene(), NetLockstep::kClientLobby);
}

TEST_F(NetLockstepTest, RemotePlayerFollowsAHostBackInItsLobbyAtOnce)
{
    ErrorRecorder errors;
    NetLockstep net(Opts(Role::Client));
    FakePeer host;
    StartClient(net, host);
    const uint32_t one[4] = {1, 1, 1, 1};
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    const int lobby = NetPacketMaker::MakeLobbyState(buf, net::LobbyState{});
    // The lobby's last frames, late on the way, before the scene has heard the host: nothing.
    for (int i = 0; i < 2 * NetLockstep::kMismatchCopies; ++i) {
        host.Send(buf, lobby, client_);
        Pass(net);
    }
    EXPECT_EQ(net.exitScene(), 0);
    // Someone else's lobby message now and then, between the host's inputs: nothing.
    for (int tick = 0; tick < 30; ++tick) {
        if (tick % 3 == 0) host.Send(buf, lobby, client_);
        host.SendInputAll(one, 0, client_);
        Pass(net);
    }
    EXPECT_EQ(net.exitScene(), 0);
    // The host slow to send, and someone else's lobby messages from its address in the meantime:
    // each says something else (a closing, states of its own), so none is the host's lobby.
    for (int tick = 0; tick < 60; ++tick) {
        net::LobbyState forged;
        forged.cursorRow = static_cast<uint8_t>(tick % 14);
        uint8_t other[NetPacketMaker::kBufferSize] = {};
        if (tick % 4) host.Send(other, NetPacketMaker::MakeLobbyState(other, forged), client_);
        else host.SendKind(PACKET_STYLE_DISBAND, client_);
        Pass(net);
    }
    EXPECT_EQ(net.exitScene(), 0);
    // The host's lobby, frame after frame: the remote player leaves on the third, with no box
    // of its own (the host has shown why).
    for (int i = 1; i <= NetLockstep::kMismatchCopies; ++i) {
        EXPECT_EQ(net.exitScene(), 0) << i;
        host.Send(buf, lobby, client_);
        Pass(net);
    }
    EXPECT_EQ(net.exitScene(), NetLockstep::kClientLobby);
    EXPECT_TRUE(errors.texts.empty());
}

// ---------------------------------------------------------------- spectators

TEST_F(NetLockstepTest, HostAnswersASpectatorWithAssembledFramesOnlyAndAnotherSceneWithAMismatch)
{
    NetLockstep net(Opts(Role::Host, 22));
    FakePeer m1, watcher;
    StartHostWithOneMember(net, m1);
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    watcher.Send(buf, NetPacketMaker::MakeLogin(buf, {}, 0, PACKET_STYLE_LOGIN_WATCH, net::kProtocolVersion),
                 net_rig::SessionAddress());
    Receive(net);
    EXPECT_EQ(watcher.DrainKinds(), std::vector<int>{PACKET_STYLE_LOGIN_OK});
    // Host at frame 10 assembled: the answer for frame 0 reaches frame 7; for frame 8, frame 10.
    // The member sends its line every tick, as members do (the host takes a line at most the
    // delay and two frames ahead of its own).
    for (int i = 0; i < 12; ++i) {
        m1.SendInput(10, 0, net_rig::SessionAddress());
        Pass(net);
    }
    ASSERT_GE(net.log().lastAssembled(), 10u);
    const uint32_t a = net.log().lastAssembled();
    for (uint32_t f : {0u, 8u}) {
        std::fill(std::begin(buf), std::end(buf), uint8_t{0});
        watcher.Send(buf, NetPacketMaker::MakeWatchSync(buf, {f, 22}), net_rig::SessionAddress());
        Receive(net);
        auto got = watcher.Drain();
        ASSERT_EQ(got.size(), 1u);
        InputRecord all[40];
        ASSERT_TRUE(NetPacketMaker::ReadInputAll(*got[0], nullptr, all, 4, 10));
        EXPECT_EQ(all[0].frame, std::min(f + 7, a)) << "from frame " << f;
    }
    watcher.Send(buf, NetPacketMaker::MakeWatchSync(buf, {0, 20}), net_rig::SessionAddress());
    Receive(net);
    EXPECT_EQ(watcher.DrainKinds(), std::vector<int>{PACKET_STYLE_SCENE_MISMATCH});
}

TEST_F(NetLockstepTest, SpectatorWithALargeDelayStillResumes)
{
    GameSetting::GetInstance()->progress.inputDelay = 10;
    NetLockstep::Options o = Opts(Role::Watch, 106);
    o.watchUsesDelay = true;
    NetLockstep net(o);
    FakePeer host;
    net_rig::OpenClient(host, 0);
    net.Load();
    ASSERT_TRUE(net.WaitTick());
    net.SendFrame();
    client_ = host.Drain().front()->peer;
    // The host's answers reach seven frames beyond the spectator's.
    for (int i = 0; i < 40; ++i) {
        const uint32_t reach[4] = {net.simFrame() + 7, net.simFrame() + 7, net.simFrame() + 7, net.simFrame() + 7};
        host.SendInputAll(reach, 0, client_);
        Pass(net);
    }
    EXPECT_GT(net.simFrame(), 20u);
}

TEST_F(NetLockstepTest, SpectatorStepsAtOnceWithoutTheDelayAndWaitsForItWithTheDelay)
{
    struct Case {
        const char* name;
        bool usesDelay;
        uint32_t firstStepAt;  // frames assembled when the first step runs
    };
    for (const Case& c : {Case{"team select", false, 0}, Case{"an event", true, 5}}) {
        SCOPED_TRACE(c.name);
        NetLockstep::Options o = Opts(Role::Watch, c.usesDelay ? 106 : 18);
        o.watchUsesDelay = c.usesDelay;
        NetLockstep net(o);
        FakePeer host;
        net_rig::OpenClient(host, 0);
        net.Load();
        ASSERT_TRUE(net.WaitTick());
        net.SendFrame();
        client_ = host.Drain().front()->peer;
        uint32_t fed = 0;
        while (fed < 8 && net.simFrame() == 0) {
            if (!Pass(net)) {
                ++fed;
                const uint32_t upTo[4] = {fed, fed, fed, fed};
                host.SendInputAll(upTo, 0, client_);
            }
        }
        EXPECT_EQ(net.simFrame(), 1u);
        EXPECT_EQ(net.log().lastAssembled(), c.firstStepAt);
        net_rig::CloseSession();
    }
}

TEST_F(NetLockstepTest, SpectatorCatchesUpFromFiveFramesBehindAndFadesOnAMismatch)
{
    NetLockstep net(Opts(Role::Watch, 18));
    FakePeer host;
    net_rig::OpenClient(host, 0);
    net.Load();
    ASSERT_TRUE(net.WaitTick());
    net.SendFrame();
    client_ = host.Drain().front()->peer;
    const uint32_t four[4] = {4, 4, 4, 4};
    host.SendInputAll(four, 0, client_);
    Receive(net);
    EXPECT_FALSE(net.TakeCatchUp()) << "line 0 at S + 4";
    const uint32_t five[4] = {5, 5, 5, 5};
    host.SendInputAll(five, 0, client_);
    Receive(net);
    EXPECT_TRUE(net.TakeCatchUp()) << "line 0 at S + 5";
    EXPECT_FALSE(net.TakeCatchUp()) << "taken once";
    EXPECT_FALSE(net.mismatch());
    // The host answers each sync with a mismatch once it follows another scene: a few in a row
    // make the spectator leave, a single one between the host's inputs does not.
    host.SendKind(PACKET_STYLE_SCENE_MISMATCH, client_);
    Receive(net);
    EXPECT_FALSE(net.mismatch());
    host.SendInputAll(five, 0, client_);
    Receive(net);
    for (int i = 1; i < NetLockstep::kMismatchCopies; ++i) {
        host.SendKind(PACKET_STYLE_SCENE_MISMATCH, client_);
        Receive(net);
        EXPECT_FALSE(net.mismatch()) << i;
    }
    host.SendKind(PACKET_STYLE_SCENE_MISMATCH, client_);
    Receive(net);
    EXPECT_TRUE(net.mismatch());
}

// What keeps a peer counted as present in a scene: messages that only the peer itself can make
// (it knows where its line stands), not just any message from its address, which anyone on the
// way can send. Each row sends one message a tick for longer than the silence allows.
TEST_F(NetLockstepTest, OnlyMessagesThatFitTheSceneCountAsThePeersVoice)
{
    enum class Send { FittingInput, InputFarAhead, ReadyOnly, HostInputsForThisLine, HostInputsPastThisLine,
                      TakenSeed, OtherSeed, WatchAnswer, WatchFarAhead };
    struct Case {
        const char* name;
        Role role;
        Send send;
        bool leaves;
    };
    const Case cases[] = {
        {"member's input at its line's newest", Role::Host, Send::FittingInput, false},
        {"input far past the line", Role::Host, Send::InputFarAhead, true},
        {"ready reports alone", Role::Host, Send::ReadyOnly, true},
        {"host's inputs holding this machine's line", Role::Client, Send::HostInputsForThisLine, false},
        {"inputs past what this machine sent", Role::Client, Send::HostInputsPastThisLine, true},
        {"the seed taken", Role::Client, Send::TakenSeed, false},
        {"another seed", Role::Client, Send::OtherSeed, true},
        {"the host's answer to a spectator", Role::Watch, Send::WatchAnswer, false},
        {"inputs far past the spectator", Role::Watch, Send::WatchFarAhead, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorRecorder errors;
        NetLockstep net(Opts(c.role));
        FakePeer peer;
        if (c.role == Role::Host) {
            StartHostWithOneMember(net, peer);
        } else if (c.role == Role::Client) {
            StartClient(net, peer, 0x2222);
        } else {
            net_rig::OpenClient(peer, 0);
            net.Load();
            ASSERT_TRUE(net.WaitTick());
            net.SendFrame();
            client_ = peer.Drain().front()->peer;
        }
        const NetAddress to = c.role == Role::Host ? net_rig::SessionAddress() : client_;
        // A spectator allows the host a scene's start throughout (it waits through the host's loads).
        const uint32_t limit = c.role == Role::Watch ? NetLockstep::kStartSilenceTicks : NetLockstep::kRunSilenceTicks;
        for (uint32_t tick = 0; tick <= limit && net.exitScene() == 0; ++tick) {
            const uint32_t none[4] = {0, 0, 0, 0};
            const uint32_t far[4] = {5000, 5000, 5000, 5000};
            switch (c.send) {
            case Send::FittingInput: peer.SendInput(0, 0, to); break;
            case Send::InputFarAhead: peer.SendInput(5000, 0, to); break;
            case Send::ReadyOnly: peer.SendKind(PACKET_STYLE_SCENE_READY, to); break;
            case Send::HostInputsForThisLine: peer.SendInputAll(none, 0, to); break;
            case Send::HostInputsPastThisLine: peer.SendInputAll(far, 0, to); break;
            case Send::TakenSeed: peer.SendSeed(0x2222, to, 1); break;
            case Send::OtherSeed: peer.SendSeed(0x2223, to, 1); break;
            case Send::WatchAnswer: peer.SendInputAll(none, 0, to); break;
            case Send::WatchFarAhead: peer.SendInputAll(far, 0, to); break;
            }
            Pass(net);
        }
        EXPECT_EQ(net.exitScene() != 0, c.leaves);
        if (c.send == Send::WatchFarAhead) {
            EXPECT_EQ(net.log().NewestFrame(0), 0u) << "nothing of it taken";
        }
        net_rig::CloseSession();
    }
}

TEST_F(NetLockstepTest, HostServesJoinedSpectatorsOnlyAndDropsTheSilentOnes)
{
    NetLockstep net(Opts(Role::Host, 24));
    net.SetSetupBuilder([] { return net::Setup{}; });
    FakePeer m1, watcher, quiet, stranger;
    StartHostWithOneMember(net, m1);
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    const int login = NetPacketMaker::MakeLogin(buf, {}, 0, PACKET_STYLE_LOGIN_WATCH, net::kProtocolVersion);
    for (FakePeer* w : {&watcher, &quiet}) w->Send(buf, login, net_rig::SessionAddress());
    Receive(net);
    watcher.Drain();
    quiet.Drain();
    stranger.SendKind(PACKET_STYLE_SETUP_REQUEST, net_rig::SessionAddress());
    watcher.SendKind(PACKET_STYLE_SETUP_REQUEST, net_rig::SessionAddress());
    Receive(net);
    EXPECT_TRUE(stranger.DrainKinds().empty());
    auto got = watcher.Drain();
    ASSERT_EQ(got.size(), 1u);
    net::Setup s;
    ASSERT_TRUE(NetPacketMaker::ReadSetup(*got[0], nullptr, &s));
    EXPECT_EQ(s.sceneId, 24u) << "the set-up names the host's own scene";

    WinSockUDP* ep = NetSession::GetInstance()->endpoint();
    ASSERT_EQ(ep->spectators.size(), 2u);
    for (uint32_t tick = 1; tick < WinSockUDP::kSilenceLimit; ++tick) {
        if (tick % 100 == 0) watcher.SendKind(PACKET_STYLE_SETUP_REQUEST, net_rig::SessionAddress());
        Pass(net);
        m1.SendInput(0, 0, net_rig::SessionAddress());
    }
    EXPECT_EQ(ep->spectators.size(), 2u);
    Pass(net);
    Receive(net);
    ASSERT_EQ(ep->spectators.size(), 1u);
    EXPECT_EQ(ep->spectators.front().address, watcher.address());
    EXPECT_EQ(ep->spectatorCount, 1);
}

TEST_F(NetLockstepTest, ASpectatorEntryThatHasNotJoinedIsAnsweredNothing)
{
    NetLockstep net(Opts(Role::Host, 24));
    net.SetSetupBuilder([] { return net::Setup{}; });
    FakePeer m1, pending;
    StartHostWithOneMember(net, m1);
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    const int login = NetPacketMaker::MakeLogin(buf, {}, 0, PACKET_STYLE_LOGIN_WATCH, net::kProtocolVersion);
    pending.Send(buf, login, net_rig::SessionAddress());
    Receive(net);
    pending.Drain();
    WinSockUDP* ep = NetSession::GetInstance()->endpoint();
    ASSERT_EQ(ep->spectators.size(), 1u);
    ep->spectators.front().joined = 0;

    pending.SendKind(PACKET_STYLE_SETUP_REQUEST, net_rig::SessionAddress());
    net::WatchSync sync;
    sync.frame = 0;
    sync.sceneId = 24;
    pending.Send(buf, NetPacketMaker::MakeWatchSync(buf, sync), net_rig::SessionAddress());
    Receive(net);
    net.SendFrame();
    NetSession::GetInstance()->Send();
    EXPECT_TRUE(pending.DrainKinds().empty());
}

}  // namespace
