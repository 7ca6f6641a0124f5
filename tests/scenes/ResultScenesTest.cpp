// The results, staff roll, epilogue and rule-set scenes run headless on a fake clock: each loads its
// pictures, draws into the screen target and reaches the scene it leads to.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

#include "arms/ArmsDataClass.h"
#include "chara/CharaOpen.h"
#include "arms/ArmsList.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "frame/GameClock.h"
#include "platform/DInputData.h"
#include "platform/DeviceTexture.h"
#include "platform/DikScancode.h"
#include "platform/GameSetting.h"
#include "platform/GameRandom.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/SettingsFiles.h"
#include "scenes/EpilogueClass.h"
#include "scenes/EventLeftovers.h"
#include "scenes/InterimResultClass.h"
#include "scenes/LastResultClass.h"
#include "scenes/RuleSetPartClass.h"
#include "scenes/ResultNumber.h"
#include "scenes/StaffRollClass.h"
#include "scenes/TeamSelectCharaGraphic.h"
#include "scenes/TeamSelectClass.h"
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
    // The screen target as the eye sees it, rows from the top.
    static DecodedImage Screen()
    {
        DeviceTexture* tex = ScreenTarget::GetInstance()->target()->texture;
        DecodedImage img = tex->Read();
        if (!tex->flippedV()) return img;
        DecodedImage up = img;
        for (uint32_t y = 0; y < 480; ++y)
            for (uint32_t x = 0; x < img.width; ++x) up.pixels[y * img.width + x] = img.at(x, 479 - y);
        return up;
    }
    // A 230 x 68 box of the screen, its pixels row by row.
    static std::vector<uint32_t> Box(const DecodedImage& screen, int x0, int y0)
    {
        std::vector<uint32_t> box;
        for (int y = y0; y < y0 + 68; ++y)
            for (int x = x0; x < x0 + 230; ++x) box.push_back(screen.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
        return box;
    }
    static int Difference(uint32_t a, uint32_t b)
    {
        int most = 0;
        for (int sh : {0, 8, 16})
            most = std::max(most, std::abs(static_cast<int>((a >> sh) & 0xFF) - static_cast<int>((b >> sh) & 0xFF)));
        return most;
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

TEST_F(ResultScenes, TheFinalResultsShareTheLastBodiesSheetsAndLetTheRestGo)
{
    // The melee's bodies hold their sheets until the final results, whose leaders draw from the
    // same textures: the results make no sheet again, the bodies let go of every picture before the
    // results load theirs, and at the results' end the sheets are free.
    CharaManager* cm = CharaManager::GetInstance();
    const auto teams = cm->teams;
    cm->Setup();
    cm->teams = teams;
    for (int t = 0; t < 4; ++t) {
        SetCharaParam(cm->teams[static_cast<size_t>(t)].members[0], (t * 5) % 45, -1, 0);
        cm->teams[static_cast<size_t>(t)].memberInPlay = 0;  // the leaders play the melee
    }
    gs->progress.eventIndex = 2;
    cm->SetupEvent();
    auto heldSheets = [cm] {
        int held = 0;
        for (int i = 0; i < CharaManager::kBodies; ++i)
            for (const TexData* set : {cm->GetData(i)->GetSpriteSet(), cm->GetData(i)->GetSpriteSet2()})
                for (int k = 0; set != nullptr && k < kSpriteSetSize; ++k) held += set[k].texture != nullptr;
        return held;
    };
    ASSERT_EQ(heldSheets(), 2 * CharaManager::kBodies);
    DeviceTexture::MakeLate(1e9);  // the melee has drawn its bodies' sheets
    constexpr uint64_t kSheets = 8ull * 4 * 1024 * 1024;  // eight sheets of at least 1024 x 1024 texels
    const uint64_t before = DeviceTexture::LiveBytes();
    gs->progress.eventIndex = 3;
    {
        LastResultClass scene;
        DeviceTexture::ResetPeakBytes();
        Passes(scene, 1);
        DeviceTexture::MakeLate(1e9);  // the results have drawn their pictures
        EXPECT_EQ(heldSheets(), 0);
        for (int i = 0; i < CharaManager::kBodies; ++i)
            for (const auto& effects : cm->GetData(i)->effectSets)
                EXPECT_TRUE(effects == nullptr || effects->tex == nullptr) << i;
        // Made again, the sheets would come on top of the kept ones and the results' pictures.
        EXPECT_LT(DeviceTexture::PeakBytes(), before + kSheets);
    }
    EXPECT_LE(DeviceTexture::LiveBytes() + kSheets, before + (5u << 20));  // freed storage kept for reuse counts
    cm->Setup();
    cm->teams = teams;
}

TEST_F(ResultScenes, LeadersWhoSatOutTheMeleeHaveTheirSheetsMadeOnlyAfterTheBodiesLetGo)
{
    // Other members played the last melee: the leaders' sheets are new, and the bodies' sheets are
    // freed before they are made, so the results' load never holds both.
    CharaManager* cm = CharaManager::GetInstance();
    const auto teams = cm->teams;
    cm->Setup();
    cm->teams = teams;
    for (int t = 0; t < 4; ++t) {
        TeamRecord& team = cm->teams[static_cast<size_t>(t)];
        SetCharaParam(team.members[0], (t * 5) % 45, -1, 0);
        SetCharaParam(team.members[2], (t * 5 + 21) % 45, -1, 0);
        team.memberInPlay = 2;
    }
    gs->progress.eventIndex = 2;
    cm->SetupEvent();
    for (int t = 0; t < 4; ++t)
        ASSERT_FALSE(CharaOpen::SheetsHeld(cm->teams[static_cast<size_t>(t)].members[0].charaId, t,
                                           gs->rules.allowDuplicates, -1, 0))
            << t;
    DeviceTexture::MakeLate(1e9);  // the melee has drawn its bodies' sheets
    constexpr uint64_t kSheets = 8ull * 4 * 1024 * 1024;  // the leaders' eight sheets, each 1024 x 1024 or more
    const uint64_t before = DeviceTexture::LiveBytes();
    gs->progress.eventIndex = 3;
    {
        LastResultClass scene;
        DeviceTexture::ResetPeakBytes();
        Passes(scene, 1);
        DeviceTexture::MakeLate(1e9);  // and the results have drawn theirs
        for (int t = 0; t < 4; ++t)
            EXPECT_TRUE(CharaOpen::SheetsHeld(cm->teams[static_cast<size_t>(t)].members[0].charaId, t,
                                              gs->rules.allowDuplicates, -1, 0))
                << "the results hold leader " << t << "'s sheets";
        // Made first, the leaders' sheets would come on top of the bodies' and then the results'
        // own pictures.
        EXPECT_LT(DeviceTexture::PeakBytes(), before + kSheets);
    }
    cm->Setup();
    cm->teams = teams;
}

TEST_F(ResultScenes, BothResultsGoOnFromAWorldWithoutTheEventsLeftovers)
{
    // What the event left (its bodies and their behaviours, loose weapons, effects, serials and
    // attack ids taken) is gone once the results load, on every machine alike; the weapon a member
    // carries stays.
    CharaManager* cm = CharaManager::GetInstance();
    const auto teams = cm->teams;
    for (int results : {0, 1}) {
        SCOPED_TRACE(results == 0 ? "interim results" : "final results");
        cm->Setup();
        cm->teams = teams;
        for (int t = 0; t < 4; ++t) SetCharaParam(cm->teams[static_cast<size_t>(t)].members[0], (t * 5) % 45, -1, 0);
        gs->progress.eventIndex = 2;
        event_leftovers::Leave();
        gs->progress.eventIndex = results == 0 ? 1 : 3;
        std::unique_ptr<PartControlClass> scene;
        if (results == 0) scene = std::make_unique<InterimResultClass>();
        else scene = std::make_unique<LastResultClass>();
        Passes(*scene, 1);
        event_leftovers::ExpectGone(results == 0);
        scene.reset();
    }
    cm->Setup();
    cm->teams = teams;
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

// The box at the top left: team select's tells how to pick, the interim results' names the screen
// (its cell at y 204 of the mode picture while an event follows, at 272 after the last), and
// neither shows the other's.
TEST_F(ResultScenes, TheInterimResultsHaveTheirOwnBoxAtTheTopLeft)
{
    TeamSelectCharaGraphic* portraits = TeamSelectCharaGraphic::GetInstance();
    portraits->Join();
    portraits->Pump();
    portraits->Release();
    std::vector<std::vector<uint32_t>> teamSelect;
    for (uint8_t freePick : {0, 1}) {
        gs->rules.freePick = freePick;
        TeamSelectClass scene;
        Passes(scene, 40);  // loaded and faded in
        teamSelect.push_back(Box(Screen(), 0, 42));
        Key(kZ, true);  // the first pick: in row mode the computer teams' turn comes
        Passes(scene, 1);
        Key(kZ, false);
        Passes(scene, 2);
        if (!freePick) teamSelect.push_back(Box(Screen(), 0, 42));
    }
    portraits->Join();
    portraits->Pump();
    portraits->Release();
    gs->rules = RuleBlock::Defaults();

    std::vector<std::vector<uint32_t>> interim;
    for (uint16_t index : {1, 3}) {
        gs->progress.eventIndex = index;  // Tinkon comes next; no event follows the third
        InterimResultClass scene;
        Passes(scene, 20);  // past the opening white
        interim.push_back(Box(Screen(), 0, 0));
    }
    EXPECT_NE(interim[0], interim[1]);
    for (size_t i = 0; i < interim.size(); ++i)
        for (size_t j = 0; j < teamSelect.size(); ++j) EXPECT_NE(interim[i], teamSelect[j]) << i << " " << j;
    // While the first player picks for the computer teams, the box says so.
    EXPECT_NE(teamSelect[0], teamSelect[1]);
}

// The final results draw their parts sheet blended and without a colour key: around the pieces
// the picture behind shows, in each of the three phases.
TEST_F(ResultScenes, TheFinalResultsPiecesShowThePictureAroundThem)
{
    GameRandom::Seed(4321);
    RenderClass::GetInstance()->SetZWriteEnable(false);  // as the title leaves it
    gs->progress.eventIndex = 3;
    gs->progress.teamTotal = {900, 1000, 950, 1500};  // every count still runs at frame 400
    LastResultClass scene;
    Passes(scene, 1);
    // The opening at frame 100: the first caption, opaque, its plate filled.
    Draws(false);
    Passes(scene, 98);
    Draws(true);
    Passes(scene, 2);
    ASSERT_EQ(scene.show().frame(), 100);
    EXPECT_EQ(Screen().at(42, 195) & 0xFFFFFF, 0x181830u);

    // The reveal at frame 400: each team's count, four digit places 20 apart from x - 50; around
    // the first digit drawn the sky shows as it does just left of it.
    Draws(false);
    Passes(scene, 220 + 399);
    Draws(true);
    Passes(scene, 1);
    ASSERT_EQ(scene.show().phase(), LastResultShow::kReveal);
    ASSERT_EQ(scene.show().frame(), 400);
    DecodedImage reveal = Screen();
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        const ResultNumber n = ResultNumber::Of(scene.show().Shown(t), 1);
        const int x = static_cast<int>(scene.show().columnX(t)) + 20 * n.places[0].k - 50;
        const int y = static_cast<int>(scene.show().columnY(t)) + 2;
        ASSERT_TRUE(x > 4 && y > 0 && y < 480);
        const uint32_t in = reveal.at(static_cast<uint32_t>(x + 1), static_cast<uint32_t>(y));
        const uint32_t out = reveal.at(static_cast<uint32_t>(x - 3), static_cast<uint32_t>(y));
        EXPECT_LE(Difference(in, out), 24) << std::hex << in << " " << out;
    }

    // The winner screen at frame 250: the emblem (centred on (712, 132), 388 wide) is a disc; in
    // the corner of its cell the portrait and the shafts behind show on.
    Draws(false);
    Passes(scene, 970 + 249);
    Draws(true);
    Passes(scene, 1);
    ASSERT_EQ(scene.show().phase(), LastResultShow::kWinner);
    ASSERT_EQ(scene.show().frame(), 250);
    DecodedImage winner = Screen();
    EXPECT_LE(Difference(winner.at(519, 2), winner.at(516, 2)), 40);
    EXPECT_GT(winner.at(519, 2) & 0xFF, 0x40u);
    // A light shaft of the first set, drawn blended 126 wide centred on x - 128: at its edges the
    // picture shows unchanged.
    bool checked = false;
    for (int i = 0; i < 6 && !checked; ++i) {
        const int left = static_cast<int>(scene.show().shaftAX(i)) - 128 - 63;
        for (int edge : {left, 980 - static_cast<int>(scene.show().shaftAX(i)) - 63}) {
            if (checked || edge < 260 || edge > 840) continue;
            EXPECT_LE(Difference(winner.at(static_cast<uint32_t>(edge + 1), 400), winner.at(static_cast<uint32_t>(edge - 2), 400)), 40)
                << i;
            checked = true;
        }
    }
    EXPECT_TRUE(checked);
}
