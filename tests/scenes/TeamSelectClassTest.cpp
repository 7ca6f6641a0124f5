// Team select run headless on a fake clock: a whole selection with the default keys handed to the
// team records and on to the between-events screen, Esc, the end actions, and the scene ending
// while the portraits are still loading.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "app/SceneFactory.h"
#include "chara/CharaManager.h"
#include "frame/GameClock.h"
#include "platform/DInputData.h"
#include "platform/DikScancode.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/SettingsFiles.h"
#include "platform/TexData.h"
#include "scenes/TeamSelectCharaGraphic.h"
#include "scenes/TeamSelectClass.h"

namespace {

std::atomic<uint32_t> g_now{5000};
uint32_t FakeNow() { return g_now.load(); }
void FakeSleep(uint32_t ms) { g_now += ms; }

// Portraits that arrive only when the test lets the loader go on.
class HeldSource : public PortraitSource {
public:
    std::shared_ptr<void> Decode(int index) override
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return go || index < 3 || index == 45; });
        return std::make_shared<int>(index);
    }
    std::shared_ptr<TexData> Upload(int index, const std::shared_ptr<void>&) override
    {
        ++uploads;
        (void)index;
        // An empty texture: drawn as nothing, counted when freed.
        return std::shared_ptr<TexData>(new TexData, [this](TexData* t) {
            ++frees;
            delete t;
        });
    }
    void Go()
    {
        std::lock_guard<std::mutex> lock(m);
        go = true;
        cv.notify_all();
    }
    std::mutex m;
    std::condition_variable cv;
    bool go = false;
    std::atomic<int> uploads{0}, frees{0};
};

class TeamSelectScene : public ::testing::Test {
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
        for (int code = 0; code < 256; ++code) Key(code, false);
        graphic = TeamSelectCharaGraphic::GetInstance();
        graphic->Join();
        graphic->Pump();
        graphic->Release();
        graphic->SetSource(nullptr);
    }
    void TearDown() override
    {
        graphic->Join();
        graphic->Pump();
        graphic->Release();
        graphic->SetSource(nullptr);
        GameClock::SetForTest(nullptr, nullptr);
    }
    static void Key(int code, bool down)
    {
        int sc = dik::ToScancode(code);
        if (sc == 0) return;
        DInputData::GetInstance()->OnKey(sc, down);
        DInputData::GetInstance()->Snapshot();
    }
    int Frames(TeamSelectClass& s, int n)
    {
        int result = 0;
        for (int i = 0; i < n && result == 0; ++i) {
            g_now += 17;
            result = s.Run();
        }
        return result;
    }
    int Tap(TeamSelectClass& s, int code)
    {
        Key(code, true);
        int r = Frames(s, 1);
        Key(code, false);
        return r ? r : Frames(s, 1);
    }
    // Runs until the scene returns an id, at most n frames.
    int RunOut(TeamSelectClass& s, int n) { return Frames(s, n); }

    static constexpr int kZ = 44, kX = 45, kV = 47, kEsc = 1, kUp = 200, kDown = 208, kLeft = 203, kRight = 205;
    GameSetting* gs = nullptr;
    TeamSelectCharaGraphic* graphic = nullptr;
};

}  // namespace

TEST_F(TeamSelectScene, TheTitlesTournamentStartReachesTeamSelect)
{
    std::unique_ptr<PartControlClass> scene(CreateScene(3));
    EXPECT_NE(dynamic_cast<TeamSelectClass*>(scene.get()), nullptr);
}

TEST_F(TeamSelectScene, RowPicksFillTheFourTeamsAndTheSceneGoesOnToTheBetweenEventsScreen)
{
    gs->rules.handicap = 2;
    TeamSelectClass s;
    Frames(s, 2);
    // Rows 0, 2, 1 (refused row 2 once more in between), 8.
    Tap(s, kZ);
    Tap(s, kDown);
    Tap(s, kDown);
    Tap(s, kZ);
    Tap(s, kZ);  // row 2 is taken now
    EXPECT_EQ(s.picker().team(), 2);
    Tap(s, kUp);
    Tap(s, kZ);
    Tap(s, kUp);
    Tap(s, kUp);
    EXPECT_EQ(Tap(s, kZ), 0);
    EXPECT_TRUE(s.picker().allPicked());
    // 30 frames, then a fade of 11.
    int r = RunOut(s, 60);
    EXPECT_EQ(r, 12);
    const auto& teams = CharaManager::GetInstance()->teams;
    const int firstOfRow[4] = {0, 10, 5, 40};
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) {
            const CharaParam& p = teams[t].members[m];
            EXPECT_EQ(p.charaId, firstOfRow[t] + m);
            EXPECT_EQ(p.team, t);
            CharaParam fresh;
            SetCharaParam(fresh, firstOfRow[t] + m, -1, 0);
            // The computer teams carry the handicap of 2, the human team its own ratings.
            int cut = t == 0 ? 0 : 2;
            for (int k = 0; k < 8; ++k) EXPECT_EQ(p.ratings[k], std::max(0, fresh.ratings[k] - cut));
        }
}

TEST_F(TeamSelectScene, FreePicksThenTheComputerTeamsFillByHoldingButtonFour)
{
    gs->rules.freePick = 1;
    gs->rules.altMember0Params = 1;
    TeamSelectClass s;
    Frames(s, 2);
    for (int i = 0; i < 5; ++i) {
        Tap(s, kRight);
        Tap(s, kZ);
    }
    EXPECT_TRUE(s.picker().cpuPhase());
    // X undoes the last pick of the human team, Z takes it again.
    Tap(s, kX);
    EXPECT_FALSE(s.picker().cpuPhase());
    Tap(s, kZ);
    ASSERT_TRUE(s.picker().cpuPhase());
    Key(kV, true);
    int r = Frames(s, 90);
    Key(kV, false);
    EXPECT_TRUE(s.picker().allPicked());
    if (r == 0) r = RunOut(s, 60);
    EXPECT_EQ(r, 12);
    const auto& teams = CharaManager::GetInstance()->teams;
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) EXPECT_TRUE(IsValidCharaId(teams[t].members[m].charaId)) << t << " " << m;
    const int picked[5] = {1, 2, 3, 4, 0};
    for (int m = 0; m < 5; ++m) EXPECT_EQ(teams[0].members[m].charaId, picked[m]);
    // Member 0 of every team plays with the alternate ratings.
    for (int t = 0; t < 4; ++t) EXPECT_EQ(teams[t].members[0].alternate, 1);
    EXPECT_EQ(teams[0].members[1].alternate, 0);
}

TEST_F(TeamSelectScene, EscReturnsToTheTitleAtOnce)
{
    TeamSelectClass s;
    Frames(s, 3);
    Key(kEsc, true);
    EXPECT_EQ(Frames(s, 1), 2);
    Key(kEsc, false);
}

TEST_F(TeamSelectScene, TheSceneCanEndWhileThePortraitsAreStillLoading)
{
    auto source = std::make_shared<HeldSource>();
    graphic->SetSource(source);
    ASSERT_TRUE(graphic->StartThread());
    {
        TeamSelectClass s;
        Frames(s, 2);
        // The portrait loader is held partway: cells still show nothing, the first ones do.
        for (int i = 0; i < 4; ++i) {
            Tap(s, kRight);
            Tap(s, kZ);
            Tap(s, kDown);
        }
        EXPECT_EQ(RunOut(s, 60), 12);
        // The end of the scene asked for the release; the loader is not done, so it waits.
        EXPECT_TRUE(graphic->releaseRequested());
        EXPECT_FALSE(graphic->flyIn().empty());
    }
    // The scene's own clean-up has run; the late release must not free the lists again.
    EXPECT_TRUE(graphic->flyIn().empty());
    EXPECT_TRUE(graphic->flyOut().empty());
    source->Go();
    graphic->Join();
    graphic->Pump();
    EXPECT_FALSE(graphic->hasPortraits());
    EXPECT_EQ(source->frees.load(), source->uploads.load());
    // And a later start loads them again.
    EXPECT_TRUE(graphic->StartThread());
}

TEST_F(TeamSelectScene, ThePauseMenuHoldsTheSelectionAndItsQuitLeavesForTheTitle)
{
    TeamSelectClass s;
    Frames(s, 3);
    constexpr int kB = 48;
    Tap(s, kB);
    Tap(s, kRight);  // not the grid's: the menu is open
    EXPECT_EQ(s.picker().column(), 0);
    Tap(s, kZ);  // continue: the menu closes, the held button is no pick
    EXPECT_EQ(s.picker().pickCount(), 0);
    Tap(s, kRight);
    EXPECT_EQ(s.picker().column(), 1);
    Tap(s, kB);
    Tap(s, kDown);
    Tap(s, kZ);      // quit?
    Tap(s, kRight);  // yes
    Key(kZ, true);
    EXPECT_EQ(Frames(s, 1), 2);
    Key(kZ, false);
}

TEST_F(TeamSelectScene, TheSpecialCellShowsItsPortraitSeeThroughWithTheExtraPortraitAbove)
{
    TeamSelectClass s;
    Frames(s, 2);
    for (int i = 0; i < 5; ++i) Tap(s, kDown);
    for (int i = 0; i < 4; ++i) Tap(s, kRight);
    ASSERT_EQ(s.picker().cursorCell(), 29);
    const auto& in = graphic->flyIn();
    ASSERT_GE(in.size(), 2u);
    const PortraitAnim& portrait = *in[in.size() - 2];
    const PortraitAnim& extra = *in[in.size() - 1];
    EXPECT_EQ(portrait.cell, 29);
    EXPECT_EQ(portrait.targetAlpha, 128u);
    EXPECT_EQ(extra.cell, 29);
    EXPECT_EQ(extra.targetAlpha, 255u);
    // Picked by button 1: every shown portrait leaves and a full one comes in.
    Tap(s, kZ);
    EXPECT_EQ(in.back()->cell, 29);
    EXPECT_EQ(in.back()->targetAlpha, 255u);
}
