// The scene machine with scripted scenes: switches, the passed-on stream, releases, requests, ids
// without a scene, and the game thread's hold for the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "app/PartManager.h"
#include "app/SceneFactory.h"
#include "frame/GameClock.h"
#include "frame/PartControlClass.h"
#include "net/NetSession.h"
#include "platform/DeviceTexture.h"
#include "platform/HeapPages.h"
#include "platform/OffscreenDevice.h"
#include "platform/TexData.h"
#include "world/StageData.h"

namespace {

// Stand-ins for music streams: only their addresses are handed around.
int g_streamStore[4];
StreamSData* Stream(int i) { return reinterpret_cast<StreamSData*>(&g_streamStore[i]); }

std::vector<StreamSData*> g_freedStreams;
void RecordFreedStream(StreamSData* s) { g_freedStreams.push_back(s); }

int g_presentAnswer = 0;
int FakePresent() { return g_presentAnswer; }
std::vector<uint32_t> g_sleeps;
uint32_t FakeNow() { return 0; }
void FakeSleep(uint32_t ms) { g_sleeps.push_back(ms); }

// What a scripted scene does.
struct ScenePlan {
    std::vector<int> returns;          // Run's answers in turn; 0 once they run out
    StreamSData* stream = nullptr;     // a stream the scene starts in its first Run
    bool passOn = false;               // hand its stream to the next scene
    int fullScreenAtRun = -1;          // the Run (0-based) that asks for the other display mode
    int presentAtRun = -1;             // the Run that draws and presents
};

struct Recorder {
    std::vector<std::string> log;
    std::map<int, StreamSData*> received;  // scene id -> the stream it held at its first Run
};

class ScriptedScene : public PartControlClass {
public:
    ScriptedScene(int id, const ScenePlan& plan, Recorder& rec) : id_(id), plan_(plan), rec_(rec) {}
    ~ScriptedScene() override { rec_.log.push_back("del " + std::to_string(id_)); }

    int Run() override
    {
        if (runs_ == 0) {
            rec_.log.push_back("new " + std::to_string(id_) + " prev " + std::to_string(prevId));
            rec_.received[id_] = handOver;
            if (plan_.stream) handOver = plan_.stream;
            passOn = plan_.passOn ? 1 : 0;
        }
        rec_.log.push_back("run " + std::to_string(id_));
        if (runs_ == plan_.fullScreenAtRun) fullScreenRequest = 1;
        if (runs_ == plan_.presentAtRun) Present();
        int r = runs_ < static_cast<int>(plan_.returns.size()) ? plan_.returns[runs_] : 0;
        ++runs_;
        return r;
    }

private:
    int id_;
    ScenePlan plan_;
    Recorder& rec_;
    int runs_ = 0;
};

class PartManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stand-in streams are only ever freed through the recording hook.
        PartControlClass::SetStreamReleaseForTest(&RecordFreedStream);
        parts.Init();  // a scene left by an earlier case is freed before the records start
        g_freedStreams.clear();
        g_sleeps.clear();
        rec = {};
        PartControlClass::SetPresentForTest(&FakePresent);
        GameClock::SetForTest(&FakeNow, &FakeSleep);
        parts.SetSceneFactory([this](int id) -> PartControlClass* {
            auto it = plans.find(id);
            if (it == plans.end()) return nullptr;
            return new ScriptedScene(id, it->second, rec);
        });
        parts.SetSwitchRelease([this] { rec.log.push_back("release"); });
        parts.Init();
    }
    void TearDown() override
    {
        parts.Init();  // frees the last scene (and its stand-in stream) while the hook still records
        PartControlClass::SetStreamReleaseForTest(nullptr);
        PartControlClass::SetPresentForTest(nullptr);
        GameClock::SetForTest(nullptr, nullptr);
    }

    // Runs one pass and returns what it logged.
    std::vector<std::string> Pass(bool expectRan = true)
    {
        rec.log.clear();
        EXPECT_EQ(parts.Frame(), expectRan);
        return rec.log;
    }

    using Log = std::vector<std::string>;
    std::map<int, ScenePlan> plans;
    Recorder rec;
    PartManager parts;
};

}  // namespace

TEST_F(PartManagerTest, EachSceneRunsInThePassThatMakesItAndItsSuccessorInTheNext)
{
    plans[1].returns = {2};
    plans[2].returns = {0, 0, 3};
    plans[3] = {};
    EXPECT_EQ(Pass(), (Log{"new 1 prev 0", "run 1", "del 1", "release"}));
    EXPECT_EQ(Pass(), (Log{"new 2 prev 1", "run 2"}));
    EXPECT_EQ(Pass(), (Log{"run 2"}));
    EXPECT_EQ(Pass(), (Log{"run 2", "del 2", "release"}));
    EXPECT_EQ(parts.nextId(), 3);
    EXPECT_FALSE(parts.running());
    EXPECT_EQ(parts.scene(), nullptr);
    EXPECT_EQ(Pass(), (Log{"new 3 prev 2", "run 3"}));
    EXPECT_TRUE(parts.running());
    EXPECT_EQ(parts.previousId(), 3);
    EXPECT_EQ(Pass(), (Log{"run 3"}));
}

TEST_F(PartManagerTest, StreamIsPassedOnOrStoppedAndFreed)
{
    struct Case {
        bool passOn;
        StreamSData* nextGets;
        std::vector<StreamSData*> freed;
    };
    const Case cases[] = {
        {true, Stream(0), {}},
        {false, nullptr, {Stream(0)}},
    };
    for (const Case& c : cases) {
        SetUp();
        plans.clear();
        plans[6].returns = {10};
        plans[6].stream = Stream(0);
        plans[6].passOn = c.passOn;
        plans[10] = {};
        // Start at the race: the start-up scene names it.
        plans[1].returns = {6};
        Pass();
        Pass();
        EXPECT_EQ(g_freedStreams, c.freed) << "pass-on " << c.passOn;
        EXPECT_EQ(parts.handOver(), c.nextGets);
        Pass();
        EXPECT_EQ(rec.received[10], c.nextGets) << "pass-on " << c.passOn;
        EXPECT_EQ(parts.handOver(), nullptr) << "the stream belongs to the new scene alone";
        TearDown();
    }
}

TEST_F(PartManagerTest, PassedOnStreamIsFreedOnceByTheSceneThatReceivedIt)
{
    plans[1].returns = {10};
    plans[1].stream = Stream(1);
    plans[1].passOn = true;
    plans[10].returns = {0, 12};
    plans[12] = {};
    Pass();
    Pass();
    EXPECT_TRUE(g_freedStreams.empty());
    Pass();  // the interim results end without passing it on
    EXPECT_EQ(g_freedStreams, (std::vector<StreamSData*>{Stream(1)}));
    Pass();
    EXPECT_EQ(rec.received[12], nullptr);
    EXPECT_EQ(g_freedStreams.size(), 1u);
}

TEST_F(PartManagerTest, RequestsOfTheLastPassOfASceneAreStillServed)
{
    plans[1].returns = {2};
    plans[1].fullScreenAtRun = 0;
    plans[1].presentAtRun = 0;
    g_presentAnswer = 2;
    Pass();
    EXPECT_EQ(parts.modeSwitchRequest.load(), 1);
    EXPECT_EQ(parts.resetRequest.load(), 1);
    EXPECT_EQ(parts.stillLost.load(), 1);
    g_presentAnswer = 0;
}

TEST_F(PartManagerTest, PresentTurnsALostDeviceIntoAResetRequest)
{
    struct Case {
        int answer;
        uint8_t reset;
        uint8_t lost;
        std::vector<uint32_t> sleeps;
    };
    const Case cases[] = {
        {0, 0, 0, {}},
        {1, 0, 0, {}},
        {2, 1, 1, {1000}},   // still lost: the main thread waits until it can be reset
        {-2, 1, 0, {1000}},  // can be reset at once
    };
    for (const Case& c : cases) {
        SetUp();
        plans.clear();
        plans[1].presentAtRun = 0;
        g_presentAnswer = c.answer;
        Pass();
        EXPECT_EQ(parts.resetRequest.load(), c.reset) << c.answer;
        EXPECT_EQ(parts.stillLost.load(), c.lost) << c.answer;
        EXPECT_EQ(g_sleeps, c.sleeps) << c.answer;
        EXPECT_EQ(parts.modeSwitchRequest.load(), 0);
        // The scene's own bytes were handed over and cleared: the next pass raises nothing new.
        parts.resetRequest = 0;
        Pass();
        EXPECT_EQ(parts.resetRequest.load(), 0) << c.answer;
        TearDown();
    }
    g_presentAnswer = 0;
}

TEST_F(PartManagerTest, IdWithoutASceneMakesNothingAndReturnsToTheTitle)
{
    for (int id : {-1, 9, 30, 49, 300}) {
        SetUp();
        plans.clear();
        plans[1].returns = {id};
        plans[1].stream = Stream(2);
        plans[1].passOn = true;
        plans[2] = {};
        EXPECT_EQ(Pass(), (Log{"new 1 prev 0", "run 1", "del 1", "release"})) << id;
        EXPECT_EQ(Pass(false), Log{}) << id;
        EXPECT_FALSE(parts.running());
        EXPECT_EQ(parts.nextId(), 2);
        EXPECT_EQ(Pass(), (Log{"new 2 prev 1", "run 2"})) << id;
        EXPECT_EQ(rec.received[2], Stream(2)) << "the passed-on stream still finds an owner";
        TearDown();
    }
}

TEST_F(PartManagerTest, WithoutATitleTheMachineWaitsAndRunsNothing)
{
    // Neither the start-up scene nor the title exists yet.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Pass(false), Log{});
    EXPECT_EQ(parts.nextId(), 2);
    EXPECT_EQ(parts.previousId(), 0);
    // The title arrives: it is made at the next pass.
    plans[2] = {};
    EXPECT_EQ(Pass(), (Log{"new 2 prev 0", "run 2"}));
}

TEST_F(PartManagerTest, GameThreadPassHoldsWhileTheMainThreadWorks)
{
    plans[1] = {};
    using P = PartManager::Pass;
    EXPECT_TRUE(parts.WaitUntilHeld(0)) << "no game thread yet: nothing to wait for";
    EXPECT_EQ(parts.GameThreadPass(), P::Ran);
    for (std::atomic<uint8_t>* request : {&parts.modeSwitchRequest, &parts.resetRequest, &parts.quitRequest}) {
        *request = 1;
        rec.log.clear();
        EXPECT_EQ(parts.GameThreadPass(), P::Held);
        EXPECT_TRUE(rec.log.empty());
        EXPECT_TRUE(parts.WaitUntilHeld(0));
        *request = 0;
    }
    EXPECT_EQ(parts.GameThreadPass(), P::Ran);
    plans.clear();
    parts.Init();
    EXPECT_EQ(parts.GameThreadPass(), P::NoScene);
}

namespace {

// A scene that marks the time it spends inside Run.
class BusyScene : public PartControlClass {
public:
    BusyScene(std::atomic<bool>& inside, std::atomic<int>& runs) : inside_(inside), runs_(runs) {}
    int Run() override
    {
        inside_ = true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ++runs_;
        inside_ = false;
        return 0;
    }

private:
    std::atomic<bool>& inside_;
    std::atomic<int>& runs_;
};

}  // namespace

TEST(PartManagerThreads, MainThreadWorksOnlyWhileTheGameThreadIsOutsideAPass)
{
    GameClock::SetForTest(nullptr, nullptr);
    std::atomic<bool> inside{false};
    std::atomic<int> runs{0};
    std::atomic<bool> stop{false};
    PartManager parts;
    parts.SetSceneFactory([&](int) -> PartControlClass* { return new BusyScene(inside, runs); });
    parts.SetSwitchRelease({});
    parts.Init();
    std::thread game([&] {
        while (!stop) {
            if (parts.GameThreadPass() == PartManager::Pass::Held) std::this_thread::yield();
        }
        parts.quitRequest = 1;
    });
    for (int i = 0; i < 200; ++i) {
        parts.modeSwitchRequest = 1;
        ASSERT_TRUE(parts.WaitUntilHeld(10000));
        int before = runs.load();
        EXPECT_FALSE(inside.load());
        std::this_thread::yield();
        EXPECT_FALSE(inside.load());
        EXPECT_EQ(runs.load(), before) << "no pass runs while the request stands";
        parts.modeSwitchRequest = 0;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    stop = true;
    game.join();
    EXPECT_GT(runs.load(), 0);
}

TEST_F(PartManagerTest, ANetworkFailureClosesTheSessionAndLeadsToTheNetworkMenu)
{
    // Both failures of NetSession::RecvAll mean one thing: the session closes on the way out.
    for (int id : {SceneId::kNetFailed, -2}) {
        SetUp();
        plans.clear();
        plans[1].returns = {id};
        plans[15] = {};
        NetSession* session = NetSession::GetInstance();
        session->Close();
        ASSERT_TRUE(session->Attach(std::make_unique<WinSockUDP>()));
        session->memberId = 2;
        EXPECT_EQ(Pass(), (Log{"new 1 prev 0", "run 1", "del 1", "release"})) << id;
        EXPECT_EQ(session->endpoint(), nullptr) << id;
        EXPECT_EQ(session->memberId, 0) << id;
        EXPECT_EQ(parts.nextId(), SceneId::kNetMenu);
        EXPECT_EQ(Pass(), (Log{"new 15 prev 1", "run 15"})) << id;
        TearDown();
    }
    // An ordinary scene change leaves the session alone.
    SetUp();
    plans.clear();
    plans[1].returns = {15};
    plans[15] = {};
    NetSession* session = NetSession::GetInstance();
    ASSERT_TRUE(session->Attach(std::make_unique<WinSockUDP>()));
    Pass();
    EXPECT_NE(session->endpoint(), nullptr);
    session->Close();
}

namespace {

// A scene whose Run does not return until it is let go (a pass inside a receive, say).
class StuckScene : public PartControlClass {
public:
    StuckScene(std::atomic<bool>& inside, std::atomic<bool>& letGo) : inside_(inside), letGo_(letGo) {}
    int Run() override
    {
        inside_ = true;
        while (!letGo_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        inside_ = false;
        return 0;
    }

private:
    std::atomic<bool>& inside_;
    std::atomic<bool>& letGo_;
};

}  // namespace

TEST(PartManagerThreads, TheExitClosesTheSessionOnlyOnceTheGameThreadHolds)
{
    GameClock::SetForTest(nullptr, nullptr);
    std::atomic<bool> inside{false}, letGo{false}, stop{false};
    PartManager parts;
    parts.SetSceneFactory([&](int) -> PartControlClass* { return new StuckScene(inside, letGo); });
    parts.SetSwitchRelease({});
    parts.Init();
    NetSession* session = NetSession::GetInstance();
    session->Close();
    ASSERT_TRUE(session->Attach(std::make_unique<WinSockUDP>()));
    std::thread game([&] {
        while (!stop) {
            if (parts.GameThreadPass() == PartManager::Pass::Held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    while (!inside) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(parts.CloseNetworkOnExit(30)) << "the game thread is inside a pass";
    EXPECT_NE(session->endpoint(), nullptr) << "its endpoint is left alone";
    letGo = true;
    EXPECT_TRUE(parts.CloseNetworkOnExit(10000));
    EXPECT_EQ(session->endpoint(), nullptr);
    stop = true;
    game.join();
}

TEST_F(PartManagerTest, SceneThatCannotBeAllocatedIsNotMade)
{
    parts.SetSceneFactory([](int id) -> PartControlClass* {
        if (id == 1) throw std::bad_alloc();
        return nullptr;
    });
    EXPECT_FALSE(parts.Frame());
    EXPECT_FALSE(parts.running());
    EXPECT_EQ(parts.scene(), nullptr);
    EXPECT_EQ(parts.nextId(), 2);
}

namespace {

// A scene that loads textures with cell tables and stages with objects (the leak checker sees what
// is not freed).
class TexturedScene : public PartControlClass {
public:
    int Run() override
    {
        textures = new TexData[3];
        textures[0].InitRect(4);
        textures[2].InitRect(9);
        stages = new StageData[2];
        stages[1].InitStageData(5);
        return 2;
    }
};

}  // namespace

TEST_F(PartManagerTest, SceneFreesItsTexturesAndStagesWhenItEnds)
{
    parts.SetSceneFactory([](int id) -> PartControlClass* { return id == 1 ? new TexturedScene : nullptr; });
    EXPECT_TRUE(parts.Frame());
    EXPECT_EQ(parts.scene(), nullptr);
}

namespace {

// A scene that makes `sheets` textures of 1024 x 1024 in its first pass (made at once, or left to
// be made late, as a scene's pictures are) and holds them until it ends, in its fourth pass.
class PictureScene : public PartControlClass {
public:
    PictureScene(int sheets, bool late) : sheets_(sheets), late_(late) {}
    int Run() override
    {
        if (runs_++ == 0) {
            const auto rows = [](uint32_t, uint32_t count, uint32_t* out) {
                std::fill(out, out + 1024u * count, 0xFF336699u);
            };
            for (int i = 0; i < sheets_; ++i)
                made_.emplace_back(late_ ? DeviceTexture::CreatePaddedLate(1024, 1024, 1024, 1024, rows)
                                         : DeviceTexture::Create(1024, 1024, rows));
        }
        return runs_ == 4 ? 2 : 0;
    }

private:
    int sheets_;
    bool late_;
    int runs_ = 0;
    std::vector<std::unique_ptr<DeviceTexture>> made_;
};

}  // namespace

TEST(PartManagerHeap, TheFreePagesGoBackOnceTheLoadOfASceneThatHoldsManyPicturesIsMade)
{
    ASSERT_TRUE(OffscreenDevice::Open());
    DeviceTexture::MakeLate(1e9);  // nothing of other tests left waiting
    const uint64_t start = DeviceTexture::LiveBytes();
    ASSERT_LT(start + (4u << 20), PartManager::kLargeLoadBytes);
    constexpr uint64_t kSheet = 4u << 20;
    const int enough = static_cast<int>((PartManager::kLargeLoadBytes - start + kSheet - 1) / kSheet);
    struct Case {
        const char* name;
        int sheets;
        bool late;        // the sheets wait to be made
        int madeInPass;   // the pass after which the waiting sheets are made (-1: never)
        std::vector<uint64_t> givenAfterPass;  // the calls of GiveBack after each of the four passes
    };
    const Case cases[] = {
        {"a scene between the rounds", enough - 1, false, -1, {0, 0, 0, 0}},
        {"an event or the results", enough, false, -1, {1, 1, 1, 1}},
        {"pictures made late, in the second pass's frame", enough, true, 1, {0, 0, 1, 1}},
        {"pictures made late, between the rounds", enough - 1, true, 0, {0, 0, 0, 0}},
        {"pictures never made (nothing drawn)", enough, true, -1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PartManager parts;
        parts.SetSwitchRelease({});
        parts.SetSceneFactory(
            [&c](int id) -> PartControlClass* { return id == 1 ? new PictureScene(c.sheets, c.late) : nullptr; });
        const uint64_t before = HeapPages::GivenBack();
        for (size_t pass = 0; pass < c.givenAfterPass.size(); ++pass) {
            ASSERT_TRUE(parts.Frame());
            EXPECT_EQ(HeapPages::GivenBack() - before, c.givenAfterPass[pass]) << "pass " << pass;
            if (static_cast<int>(pass) == c.madeInPass) DeviceTexture::MakeLate(1e9);
        }
        EXPECT_EQ(parts.scene(), nullptr);
        DeviceTexture::MakeLate(1e9);
    }
}
