// The results, staff roll, epilogue and rule-set scenes run headless on a fake clock: each loads its
// pictures, draws into the screen target and reaches the scene it leads to.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "chara/CharaManager.h"
#include "frame/GameClock.h"
#include "platform/DInputData.h"
#include "platform/DeviceTexture.h"
#include "platform/DikScancode.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/SettingsFiles.h"
#include "scenes/EpilogueClass.h"
#include "scenes/InterimResultClass.h"
#include "scenes/LastResultClass.h"
#include "scenes/RuleSetPartClass.h"
#include "scenes/StaffRollClass.h"
#include "world/EffectManager.h"

namespace {

std::atomic<uint32_t> g_now{9000};
uint32_t FakeNow() { return g_now.load(); }
void FakeSleep(uint32_t ms) { g_now += ms; }

constexpr int kZ = 44, kV = 47, kDown = 208, kEsc = 1;

class ResultScenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OffscreenDevice::Open());
        GameClock::SetForTest(FakeNow, FakeSleep);
        gs = GameSetting::GetInstance();
        saved = gs->progress;
        savedTeams = CharaManager::GetInstance()->teams;
        gs->keyConfig = SettingsFiles::DefaultKeys(0);
        gs->AssignPads(false);
        gs->rules = RuleBlock::Defaults();
        gs->humanPlayers = 1;
        gs->cpuPlayers = 3;
        gs->progress = AthleticProgress::Fresh();
        ScreenTarget::GetInstance()->Create(852, 480);
        auto& teams = CharaManager::GetInstance()->teams;
        for (int t = 0; t < 4; ++t)
            for (int m = 0; m < 5; ++m) {
                teams[static_cast<size_t>(t)].members[m].charaId = static_cast<CharaId>((t * 5 + m * 7) % 45);
                teams[static_cast<size_t>(t)].memberPoints[m] = static_cast<uint16_t>(t * 10 + m);
            }
        for (int code = 0; code < 256; ++code) Key(code, false);
    }
    void TearDown() override
    {
        Draws(true);
        for (int code = 0; code < 256; ++code) Key(code, false);
        EffectManager::GetInstance()->Clear();
        gs->progress = saved;
        CharaManager::GetInstance()->teams = savedTeams;
        GameClock::SetForTest(nullptr, nullptr);
    }
    static void Key(int code, bool down)
    {
        int sc = dik::ToScancode(code);
        if (sc == 0) return;
        DInputData::GetInstance()->OnKey(sc, down);
        DInputData::GetInstance()->Snapshot();
    }
    // Passes until the scene names the next one (or the limit); the id, and the passes in `count`.
    static int RunUntil(PartControlClass& s, int limit, int* count = nullptr)
    {
        for (int i = 0; i < limit; ++i) {
            g_now += 17;
            int r = s.Run();
            if (r != 0) {
                if (count) *count = i + 1;
                return r;
            }
        }
        return 0;
    }
    static void Passes(PartControlClass& s, int n)
    {
        for (int i = 0; i < n; ++i) {
            g_now += 17;
            s.Run();
        }
    }
    // Long stretches run with the draws dropped (the scenes still run their draw passes).
    static void Draws(bool on)
    {
        RenderClass::GetInstance()->SetDiscardDraws(!on);
        PartControlClass::SetPresentForTest(on ? nullptr : +[] { return 0; });
    }
    static uint32_t Pixel(int x, int y)
    {
        DeviceTexture* tex = ScreenTarget::GetInstance()->target()->texture;
        DecodedImage img = tex->Read();
        uint32_t row = tex->flippedV() ? 479u - static_cast<uint32_t>(y) : static_cast<uint32_t>(y);
        return img.at(static_cast<uint32_t>(x), row);
    }

    GameSetting* gs = nullptr;
    AthleticProgress saved{};
    std::array<TeamRecord, CharaManager::kBodies> savedTeams{};
};

}  // namespace

TEST_F(ResultScenes, InterimResultsGrowTheBarsAndADecideLeadsToTheBetweenEventsScreen)
{
    gs->progress.eventIndex = 1;  // the race is over, Tinkon comes next
    gs->progress.teamTotal = {30, 80, -5, 0};
    InterimResultClass scene;
    Passes(scene, 1);  // load
    Passes(scene, 120);  // the count is over
    ASSERT_EQ(scene.flow().leadingTeam(), 1);
    // Team 1's bar stands full height in its column; team 2's (a negative total) is empty.
    uint32_t full = Pixel(213 + 106, 380 - 200) & 0xFFFFFF;
    uint32_t empty = Pixel(2 * 213 + 106, 380 - 200) & 0xFFFFFF;
    EXPECT_GT(full & 0xFF, (full >> 16) & 0xFF) << std::hex << full;  // blue
    EXPECT_NE(full, empty);
    Key(kZ, true);
    int r = RunUntil(scene, 40);
    EXPECT_EQ(r, 12);
}

TEST_F(ResultScenes, InterimResultsWithEveryTotalZeroAndEscToTheTitle)
{
    gs->progress.eventIndex = 1;
    InterimResultClass scene;
    Passes(scene, 60);
    EXPECT_EQ(scene.flow().leadingTeam(), 3);
    Key(kEsc, true);
    EXPECT_EQ(RunUntil(scene, 2), 2);
}

TEST_F(ResultScenes, FinalResultsPlayTheShowAndTheConfirmLeadsToTheStaffRoll)
{
    gs->progress.eventIndex = 3;
    gs->progress.teamTotal = {120, 340, 90, 340};
    LastResultClass scene;
    Passes(scene, 1);
    EXPECT_EQ(scene.show().featuredTeam(), 3);
    Draws(false);
    Passes(scene, 320 + 600);
    EXPECT_EQ(scene.show().phase(), LastResultShow::kReveal);
    EXPECT_FALSE(EffectManager::GetInstance()->Effects().empty());  // fly-bys and sparks
    Draws(true);
    Passes(scene, 2);
    // The leaders float in the middle of the sky: the sky shows at the top left.
    uint32_t sky = Pixel(5, 5) & 0xFFFFFF;
    EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF) << std::hex << sky;
    Draws(false);
    Passes(scene, 768);
    EXPECT_EQ(scene.show().phase(), LastResultShow::kWinner);
    Passes(scene, 378);
    Draws(true);
    Passes(scene, 2);
    Key(kZ, true);
    int count = 0;
    EXPECT_EQ(RunUntil(scene, 200, &count), 13);
    EXPECT_EQ(count, 61);  // the confirm, then the 60-frame fade
}

TEST_F(ResultScenes, TheStaffRollFastForwardsAndEndsInTheTitleOrTheEpilogue)
{
    for (bool ending : {false, true}) {
        auto& teams = CharaManager::GetInstance()->teams;
        if (ending) {
            teams[0].members[0].charaId = 25;
            teams[1].members[0].charaId = 0;
            gs->progress.teamTotal = {50, 10, 10, 10};
            gs->progress.eventIndex = 3;
            gs->rules.bonusRound[3] = 1;
        }
        StaffRollClass scene;
        Passes(scene, 1);
        EXPECT_EQ(scene.toEpilogue(), ending);
        Draws(false);
        Passes(scene, 61);
        Key(kV, true);
        Passes(scene, 640);  // 61 + 640 x 11 frames: past 7000
        Key(kV, false);
        Draws(true);
        EXPECT_GE(scene.plan().rollFrame(), 7000);
        Key(kZ, true);
        Passes(scene, 1);
        Key(kZ, false);
        int count = 0;
        EXPECT_EQ(RunUntil(scene, 200, &count), ending ? 14 : 2);
        EXPECT_EQ(count, 90);
    }
}

TEST_F(ResultScenes, TheEpilogueReadsToItsEndAndReturnsToTheTitle)
{
    EpilogueClass scene;
    Passes(scene, 241);
    Draws(false);
    Key(kV, true);
    int r = RunUntil(scene, 2000);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(scene.flow().paragraph(), EpilogueFlow::kParagraphs);
}

TEST_F(ResultScenes, TheRuleSetSceneChangesTheRoundsAndGoesToMemberSelect)
{
    gs->progress.eventIndex = 2;
    RuleSetPartClass scene;
    Passes(scene, 1);
    Key(kDown, true);
    Passes(scene, 1);
    Key(kDown, false);
    Passes(scene, 1);
    Key(kZ, true);
    Passes(scene, 1);
    Key(kZ, false);
    EXPECT_EQ(gs->rules.rounds[2], 5);
    EXPECT_EQ(gs->rules.rounds[0], 2);
    Key(kDown, true);
    Passes(scene, 1);
    Key(kDown, false);
    Passes(scene, 1);
    Key(kZ, true);
    EXPECT_EQ(RunUntil(scene, 1), 5);
}

TEST_F(ResultScenes, TheRuleSetScenesPauseMenuHoldsItsRowsAndQuitsToTheTitle)
{
    constexpr int kB = 48, kRight = 205;
    gs->progress.eventIndex = 0;
    RuleSetPartClass scene;
    Passes(scene, 1);
    auto tap = [&](int code) {
        Key(code, true);
        int r = RunUntil(scene, 1);
        Key(code, false);
        int r2 = RunUntil(scene, 1);
        return r ? r : r2;
    };
    tap(kB);      // the pause menu opens
    tap(kDown);   // its cursor moves, not the scene's row
    EXPECT_EQ(scene.menu().row(), 0);
    EXPECT_EQ(tap(kZ), 0);      // quit asks again
    tap(kRight);                // yes
    EXPECT_EQ(tap(kZ), 2);      // the title
    EXPECT_EQ(gs->rules.rounds[0], 2);
}
