// The race scene: its rules table (arrivals, the time cut, course-out, the lightning and the time-out
// ranking), the section switch (depth carry, holds), the count-in (false start, the pause hold),
// and four scripted runners crossing all thirteen sections with the same hashes in two runs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "arms/ArmsList.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "cpu/RaceCPUData.h"
#include "events/EventHarness.h"
#include "events/PartAthletic1.h"
#include "events/RaceSections.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/DeviceTexture.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/TexData.h"
#include "scenes/PauseMenu.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"

namespace {

constexpr uint16_t kUp = 1, kDown = 2, kLeft = 4, kRight = 8, kB = 16, kJump = 64, kDash = 128;

void SetUpTournament(int humans, uint16_t variant)
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    for (auto& v : gs->rules.roundVariant[0]) v = variant;
    gs->progress = AthleticProgress::Fresh();
    gs->progress.eventIndex = 0;  // the race is the first event
    gs->progress.multiplier = 1.0f;
    gs->humanPlayers = static_cast<uint16_t>(humans);
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    AttackList::GetInstance()->Reset();
    for (int t = 0; t < 4; ++t) {
        SetCharaParam(cm->teams[t].members[0], CharaName::Tavra, -1, 0);
        cm->teams[t].members[0].carriedVitality = static_cast<int16_t>(cm->teams[t].members[0].baseVitality);
        cm->teams[t].memberInPlay = 0;
    }
}

void TearDownTournament()
{
    AttackList::GetInstance()->Reset();
    ArmsList::GetInstance()->Clear();
    EffectManager::GetInstance()->Clear();
    CharaManager::GetInstance()->Setup();
    StageHolder::GetInstance()->Release();
    RaceCPUData::GetInstance()->Release();
    GameSetting::GetInstance()->humanPlayers = 1;
}

// ---------------------------------------------------------------- the rules table

class RaceRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpTournament(4, 0);
        cm = CharaManager::GetInstance();
        cm->SetupEvent();
        for (int i = 0; i < 4; ++i) {
            CharaStatus s;
            cm->GetStatus(s, i);
            s.x = 100.0f + 10.0f * static_cast<float>(i);
            s.y = 0.0f;
            s.z = 300.0f;
            s.points = 0;
            cm->SetStatus(s, i);
        }
    }
    void TearDown() override { TearDownTournament(); }
    CharaStatus& S(int i) { return cm->GetData(i)->status; }
    int Attacks() const
    {
        int n = 0;
        for (AttackData* a = AttackList::GetInstance()->Head(); a; a = a->next) ++n;
        return n;
    }
    CharaManager* cm = nullptr;
    PartAthletic1 race;
};

TEST_F(RaceRules, SameTickArrivalsShareThePlaceAndTheCutComesOnce)
{
    S(1).x = 1300.0f;
    S(3).x = 1281.0f;
    EXPECT_FALSE(race.ApplyRules());
    EXPECT_EQ(S(1).placement, 1);
    EXPECT_EQ(S(3).placement, 1);
    EXPECT_EQ(S(1).points, 20);
    EXPECT_EQ(S(3).points, 20);
    EXPECT_EQ(S(1).chainPoints, 20);
    EXPECT_EQ(S(1).out, 1);
    EXPECT_EQ(race.timeLeft, 600);
    EXPECT_FLOAT_EQ(race.arrivalX[1], 1300.0f);
    // The next arrival counts the two before it: third place, 6 points; the time is not cut again.
    race.timeLeft = 550;
    S(0).x = 1290.0f;
    EXPECT_FALSE(race.ApplyRules());
    EXPECT_EQ(S(0).placement, 3);
    EXPECT_EQ(S(0).points, 6);
    EXPECT_EQ(race.timeLeft, 550);
    // An arrived body never scores again.
    EXPECT_FALSE(race.ApplyRules());
    EXPECT_EQ(S(1).points, 20);
    // The last one ends the section.
    S(2).x = 1400.0f;
    EXPECT_TRUE(race.ApplyRules());
    EXPECT_EQ(S(2).placement, 4);
    EXPECT_EQ(S(2).points, 1);
}

TEST_F(RaceRules, TheFinalPaysItsOwnTableAlsoForCourseOut)
{
    race.section = 12;
    S(0).x = 1300.0f;
    race.ApplyRules();
    EXPECT_EQ(S(0).points, 100);
    // A body off the course takes the place behind the runners still going, and in the final
    // scores that place: three others go on (body 0 arrived, but counts as running).
    S(2).courseOut = 1;
    race.ApplyRules();
    EXPECT_EQ(S(2).placement, 4);
    EXPECT_EQ(S(2).points, 10);
}

TEST_F(RaceRules, CourseOutBeforeTheFinalScoresNothing)
{
    race.section = 3;
    S(1).courseOut = 1;
    S(2).courseOut = 1;
    race.ApplyRules();
    // Two still going when the tick began (bodies 0 and 3): both fallen bodies take place 3.
    EXPECT_EQ(S(1).placement, 3);
    EXPECT_EQ(S(2).placement, 3);
    EXPECT_EQ(S(1).points, 0);
    // Out of play bodies are placed too, without points.
    S(3).active = 0;
    race.ApplyRules();
    EXPECT_EQ(S(3).placement, 2);
}

TEST_F(RaceRules, TimeOutStrikesOnceWithOneAttackIdAndRanksByXWithTies)
{
    race.timeLeft = 0;
    S(0).x = 300.0f;
    S(1).x = 100.0f;
    S(2).x = 300.0f;
    S(3).x = 200.0f;
    const uint16_t before = AttackList::GetInstance()->NextId();
    EXPECT_FALSE(race.ApplyRules());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(S(i).struck, 1) << i;
        EXPECT_EQ(S(i).pendingPoints, -10) << i;
        EXPECT_EQ(S(i).placement, 0) << i;
    }
    ASSERT_EQ(Attacks(), 4);
    for (AttackData* a = AttackList::GetInstance()->Head(); a; a = a->next) {
        EXPECT_EQ(a->attackId, static_cast<uint16_t>(before + 1));
        EXPECT_EQ(a->hitRule, 12u);
        EXPECT_EQ(a->ownerTeam, kNoOwner);
        EXPECT_FLOAT_EQ(a->damage, 30.0f);
    }
    EXPECT_EQ(EffectManager::GetInstance()->Effects().size(), 4u);
    // Struck once: later ticks take nothing more.
    race.timeLeft = -30;
    EXPECT_FALSE(race.ApplyRules());
    EXPECT_EQ(S(0).pendingPoints, -10);
    EXPECT_EQ(Attacks(), 4);
    // Past -60 the struck bodies are placed 4, 3, 2, 1 from the smallest x; of the two at 300 the
    // exchange order leaves body 2 before body 0.
    race.timeLeft = -61;
    EXPECT_TRUE(race.ApplyRules());
    EXPECT_EQ(S(1).placement, 4);
    EXPECT_EQ(S(3).placement, 3);
    EXPECT_EQ(S(2).placement, 2);
    EXPECT_EQ(S(0).placement, 1);
}

TEST_F(RaceRules, TheRankingWaitsPastMinusSixtyAndKeepsTiesInBodyOrder)
{
    race.timeLeft = 0;
    S(0).x = 100.0f;
    S(1).x = 100.0f;
    S(2).x = 300.0f;
    S(3).x = 400.0f;
    race.ApplyRules();
    race.timeLeft = -60;
    EXPECT_FALSE(race.ApplyRules());
    EXPECT_EQ(S(0).placement, 0);
    race.timeLeft = -61;
    EXPECT_TRUE(race.ApplyRules());
    // Equal x: no exchange, so body 0 stays first in the order and takes the last place.
    EXPECT_EQ(S(0).placement, 4);
    EXPECT_EQ(S(1).placement, 3);
    EXPECT_EQ(S(2).placement, 2);
    EXPECT_EQ(S(3).placement, 1);
}

TEST_F(RaceRules, AStruckBodyThatArrivesKeepsItsPointsAndIsRankedAtTheEnd)
{
    race.timeLeft = 0;
    race.ApplyRules();
    S(2).x = 1300.0f;  // reaches the goal after the strike
    race.timeLeft = -10;
    race.ApplyRules();
    EXPECT_EQ(S(2).placement, 1);
    EXPECT_EQ(S(2).points, 20);
    race.timeLeft = -61;
    EXPECT_TRUE(race.ApplyRules());
    // Body 2 lies furthest right: placed 1 by the ranking (the points stay).
    EXPECT_EQ(S(2).placement, 1);
    EXPECT_EQ(S(2).points, 20);
    EXPECT_EQ(S(0).placement, 4);
}

// ---------------------------------------------------------------- the section switch

TEST(RaceDepthCarry, Table)
{
    struct Case {
        float z, exitLow, exitHigh, entryLow, entryHigh, expected;
    } cases[] = {
        {184, 184, 376, 232, 344, 232}, {376, 184, 376, 232, 344, 344}, {280, 184, 376, 232, 344, 288},
        {100, 184, 376, 232, 344, 232}, {500, 184, 376, 232, 344, 344},
        {250, 278, 278, 2, 3, 2},  // the one-depth band: no division, the entry's low edge
        {300, 278, 278, 2, 3, 2},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PartAthletic1::CarryDepth(c.z, c.exitLow, c.exitHigh, c.entryLow, c.entryHigh), c.expected) << c.z;
}

class RaceSwitch : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OffscreenDevice::Open()); }
    void TearDown() override { TearDownTournament(); }
    ErrorRecorder errors;
};

TEST_F(RaceSwitch, RunnersEnterWithTheirDepthCarriedAndHeldByPlacement)
{
    SetUpTournament(4, 0);
    CharaManager* cm = CharaManager::GetInstance();
    cm->SetupEvent();
    PartAthletic1 race;
    const uint16_t places[4] = {2, 1, 0, 4};
    const float depths[4] = {184, 376, 280, 100};
    for (int i = 0; i < 4; ++i) {
        CharaStatus& s = cm->GetData(i)->status;
        s.placement = places[i];
        s.z = depths[i];
        s.out = 1;
        s.struck = 1;
        s.courseOut = 1;
    }
    race.SetSubState(PartAthletic1::kChangeSection);
    race.SwitchSection();
    EXPECT_EQ(race.section, 1);
    EXPECT_EQ(race.subStateValue(), PartAthletic1::kResume);
    EXPECT_EQ(race.timeLeft, 3600);
    EXPECT_FLOAT_EQ(race.cam[1], -96.0f);  // plain section 1 starts its camera at -96
    const int16_t holds[4] = {-51, -26, -1, -101};
    const float expectZ[4] = {232, 344, 288, 232};
    for (int i = 0; i < 4; ++i) {
        const CharaStatus& s = cm->GetData(i)->status;
        // Put at the entry, then the run's first frame carries the body on a little.
        EXPECT_NEAR(s.x, -80.0f, 6.0f) << i;
        EXPECT_NEAR(s.y, -160.0f, 2.0f) << i;
        EXPECT_FLOAT_EQ(s.z, expectZ[i]) << i;
        EXPECT_EQ(s.stateFrame, holds[i]) << i;
        EXPECT_EQ(s.placement, 0);
        EXPECT_EQ(s.out, 0);
        EXPECT_EQ(s.struck, 0);
        EXPECT_EQ(s.courseOut, 0);
        EXPECT_GE(s.sectionEntryTimer, 59);
        EXPECT_EQ(s.sectionEntered, 1);
        EXPECT_EQ(s.attackLock, 16);
        EXPECT_EQ(s.facing, 1);
    }
    EXPECT_GT(RaceCPUData::GetInstance()->Count(), 0);  // the new section's route
}

TEST_F(RaceSwitch, VariantSectionTwoShiftsByTheArrivalAndDropsIn)
{
    SetUpTournament(4, 1);
    CharaManager* cm = CharaManager::GetInstance();
    cm->SetupEvent();
    PartAthletic1 race;
    race.section = 1;
    race.arrivalX = {1476.0f, 1000.0f, 0.0f, 1376.0f};
    cm->GetData(3)->status.active = 0;
    race.SwitchSection();
    EXPECT_EQ(race.section, 2);
    // 1476 is 100 past 1376: 140 further, and the first frame of the drop-in moves on 4.
    EXPECT_FLOAT_EQ(cm->GetData(0)->status.x, 144.0f);
    EXPECT_FLOAT_EQ(cm->GetData(1)->status.x, 4.0f);
    EXPECT_FLOAT_EQ(cm->GetData(3)->status.x, -1000.0f);  // out of play: far to the left
    EXPECT_FLOAT_EQ(cm->GetData(0)->status.z, 2.0f);
    EXPECT_EQ(cm->GetData(0)->status.state, 9);  // falling in
    for (float a : race.arrivalX) EXPECT_FLOAT_EQ(a, 0.0f);
}

// ---------------------------------------------------------------- the count-in

class RaceCountIn : public ::testing::Test {
protected:
    void SetUp() override { SetUpTournament(4, 0); }
    void TearDown() override { TearDownTournament(); }
};

TEST_F(RaceCountIn, FalseStartSetsMinusFifteenAndHopsBack)
{
    EventHarness h;
    auto& race = h.Make<PartAthletic1>();
    h.Tick();
    ASSERT_EQ(race.subStateValue(), PartAthletic1::kRaceReady);
    CharaManager* cm = CharaManager::GetInstance();
    while (race.stateFrame < 141) h.Tick(EventHarness::Clock::SkipDraw);
    CharaStatus& s = cm->GetData(0)->status;
    s.x = 126.0f;
    s.pendingPoints = 0;
    h.SetPad(0, kRight | kDash);
    bool caught = false;
    for (int i = 0; i < 30 && race.subStateValue() == PartAthletic1::kRaceReady; ++i) {
        h.Tick(EventHarness::Clock::SkipDraw);
        EXPECT_LE(s.x, 128.0f + 8.0f);
        if (s.pendingPoints == -15 || s.state == 68) caught = true;
    }
    EXPECT_TRUE(caught);
    EXPECT_LE(cm->GetData(1)->status.x, 128.0f);
}

TEST_F(RaceCountIn, APausedCountInRepeatsNoneOfItsSteps)
{
    // Two runs: one with the pause menu opened on tick 0 of the count-in and on the music tick for
    // a while; the weapon placement, the poses and the draws happen once, so the runs agree.
    auto run = [](bool pause) {
        SetUpTournament(4, 0);
        EventHarness h;
        auto& race = h.Make<PartAthletic1>();
        h.Tick();
        std::vector<uint32_t> states;
        int heldFor = 0;
        int lastHeldFrame = -1;
        while (race.subStateValue() == PartAthletic1::kRaceReady && h.ticks() < 1000) {
            const int f = race.stateFrame;
            // Five ticks of pause on each of the count-in's busy frames.
            bool hold = pause && (f == 0 || f == 110 || f == 175) && !(f == lastHeldFrame && heldFor >= 5);
            if (hold) {
                if (f != lastHeldFrame) heldFor = 0;
                lastHeldFrame = f;
                ++heldFor;
            }
            race.pause()->open = hold ? 1 : 0;
            race.pause()->lock = hold ? PauseMenu::kLocked : 0;
            h.Tick(EventHarness::Clock::SkipDraw);
            if (!hold) states.push_back(GameRandom::State());
        }
        race.pause()->open = 0;
        race.pause()->lock = 0;
        return std::make_pair(states.back(), ArmsList::GetInstance()->Count());
    };
    auto plain = run(false);
    auto held = run(true);
    EXPECT_EQ(plain.first, held.first);
    EXPECT_EQ(plain.second, 4);
    EXPECT_EQ(held.second, 4);
}

// ---------------------------------------------------------------- the start line and the results

// The false start: a body found moving beyond x 128 from count-in tick 141 on is put back on the
// line, hops back and has its pending points set to -15, which the pass adds to its event points.
TEST_F(RaceCountIn, AFalseStartCostsFifteenPointsOnceItIsSeenSetNotAdded)
{
    EventHarness h;
    auto& race = h.Make<PartAthletic1>();
    h.Tick();
    CharaManager* cm = CharaManager::GetInstance();
    while (race.stateFrame < 141) h.Tick(EventHarness::Clock::SkipDraw);
    CharaStatus& runner = cm->GetData(0)->status;
    CharaStatus& stander = cm->GetData(1)->status;
    for (CharaStatus* s : {&runner, &stander}) {
        s->points = 0;
        s->pendingPoints = -7;  // what is pending is replaced, not added to
    }
    runner.x = 140.0f;
    runner.state = 3;  // running
    stander.x = 140.0f;
    stander.state = 0;  // standing beyond the line is no false start
    stander.pendingPoints = 0;
    h.Tick(EventHarness::Clock::SkipDraw);
    EXPECT_EQ(runner.points, -15);
    EXPECT_EQ(runner.pendingPoints, 0);
    EXPECT_EQ(runner.state, 68);  // the hop back
    EXPECT_LE(runner.x, 128.0f);
    EXPECT_EQ(stander.points, 0);
    EXPECT_FLOAT_EQ(stander.x, 128.0f);
    // Hopping back is no running: no second charge.
    h.Tick(EventHarness::Clock::SkipDraw);
    EXPECT_EQ(runner.points, -15);
}

// The race's results board, drawn with a gauge sheet whose every texel names its own position.
class RaceBoardProbe : public PartAthletic1 {
public:
    void Code()
    {
        TexData& gauge = (*hudTex)[1];
        delete gauge.texture;
        std::vector<uint32_t> texels(852 * 386);
        for (int y = 0; y < 386; ++y)
            for (int x = 0; x < 852; ++x)
                texels[static_cast<size_t>(y * 852 + x)] = 0xFF000000u | (static_cast<uint32_t>(x) << 9) | static_cast<uint32_t>(y);
        gauge.texture = DeviceTexture::Create(852, 386, texels.data());
        ASSERT_TRUE(gauge.GetSize());
    }
    void DrawBoard()
    {
        BeginDraw();
        RenderClass::GetInstance()->SetZWriteEnable(false);
        RenderClass::GetInstance()->SetTexFilter(0, RenderClass::kFilterPoint);
        DrawResultBoard(30);
    }
    // The number in large digits (cell 11: x 360, rows of 22 from y 166) drawn at (x, y) in
    // `places` places 13 apart; skipped places show no digit.
    static int ReadNumber(int x, int y, int places)
    {
        int n = 0;
        for (int k = 0; k < places; ++k) {
            uint32_t c = RenderClass::GetInstance()->ReadPixels(x + 13 * k + 6, y + 8, 1, 1).at(0);
            const int sx = static_cast<int>((c & 0x7FFFF) >> 9), sy = static_cast<int>(c & 0x1FF);
            if (sx < 360 || sx >= 378) continue;
            n = 10 * n + (sy - 166) / 22;
        }
        return n;
    }
};

class RaceResults : public ::testing::Test {
protected:
    void SetUp() override { SetUpTournament(1, 0); }
    void TearDown() override { TearDownTournament(); }
};

// The final pays 100, 50, 30, 10 by the arrivals before a body, and a body that leaves the course
// still in play the place behind the runners; a body out of play and a body placed by the
// time-out get nothing for their place. After the section every negative total is 0; at tick 120
// of the results the round multiplier is applied once (truncated) and the board keeps showing
// the points before it: the place points, the rest of the round's points, the multiplier and the
// total. The round's end adds the multiplied points to the team totals.
TEST_F(RaceResults, TheFinalsPlacesTheMultiplierAndTheBoard)
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->progress.multiplier = 1.5f;
    EventHarness h;
    ASSERT_TRUE(h.deviceOpen());
    auto& race = h.Make<RaceBoardProbe>();
    h.Tick();
    CharaManager* cm = CharaManager::GetInstance();
    auto S = [&](int i) -> CharaStatus& { return cm->GetData(i)->status; };
    race.section = 12;
    race.timeLeft = 500;
    const int16_t before[4] = {31, 7, 12, 11};
    for (int i = 0; i < 4; ++i) {
        S(i).x = 300.0f;
        S(i).points = before[i];
        S(i).pendingPoints = 0;
    }
    S(1).active = 0;     // out of play: fourth, behind the three still going, unpaid
    S(0).x = 1300.0f;    // first across the goal
    EXPECT_FALSE(race.ApplyRules());
    S(3).courseOut = 1;  // off the course in play: behind the two still going (0 arrived, 2)
    EXPECT_FALSE(race.ApplyRules());
    race.timeLeft = -61;  // body 2 runs out of time: struck, then ranked
    EXPECT_TRUE(race.ApplyRules());
    EXPECT_EQ(S(0).placement, 1);
    EXPECT_EQ(S(1).placement, 4);
    EXPECT_EQ(S(3).placement, 3);
    EXPECT_EQ(S(2).placement, 4);
    EXPECT_EQ(S(2).struck, 1);
    const int16_t paid[4] = {100, 0, 0, 30};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(race.finalPlacePoints[static_cast<size_t>(i)], paid[i]) << i;
        EXPECT_EQ(S(i).points, before[i] + paid[i]) << i;
    }

    // The results.
    race.SetSubState(PartAthletic1::kFinish);
    race.stateFrame = 0;
    while (race.stateFrame <= 120) h.Tick(EventHarness::Clock::SkipDraw);
    // Body 2's strike took 10 pending points, added in the next pass.
    const int16_t round[4] = {131, 7, 2, 41};
    const int16_t total[4] = {196, 10, 3, 61};  // trunc(x 1.5)
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(race.roundPoints[static_cast<size_t>(i)], round[i]) << i;
        EXPECT_EQ(S(i).points, total[i]) << i;
    }
    h.Tick(EventHarness::Clock::SkipDraw);
    race.Code();
    race.DrawBoard();
    const int columnX[4] = {23, 232, 441, 650};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int x = columnX[i];
        EXPECT_EQ(RaceBoardProbe::ReadNumber(x + 81, 120, 3), paid[i]);
        EXPECT_EQ(RaceBoardProbe::ReadNumber(x + 68, 160, 4), round[i] - paid[i]);
        EXPECT_EQ(RaceBoardProbe::ReadNumber(x + 59, 300, 4), total[i]);
        // The multiplier 1.5: its own glyph (cell 13 at 396, 210) at x + 103.
        uint32_t c = RenderClass::GetInstance()->ReadPixels(x + 103 + 5, 200 + 8, 1, 1).at(0);
        EXPECT_EQ(static_cast<int>((c & 0x7FFFF) >> 9), 396 + 5);
    }

    // The round's end writes the multiplied points into the team totals.
    h.SetPad(0, kB);
    int r = 0;
    for (int t = 0; t < 400 && r == 0; ++t) r = h.Tick(EventHarness::Clock::SkipDraw);
    EXPECT_NE(r, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gs->progress.teamTotal[static_cast<size_t>(i)], total[i]) << i;
}

// ---------------------------------------------------------------- a whole race

// Scripted runners that follow the route of the section as a player would: toward the target of
// the last route node reached, running, and jumping when stuck against something.
class RouteRunners {
public:
    explicit RouteRunners(PartAthletic1& race) : race_(race) {}

    uint16_t Input(int seat, int tick)
    {
        CharaManager* cm = CharaManager::GetInstance();
        const CharaStatus& s = cm->GetData(seat)->status;
        Runner& r = runners_[static_cast<size_t>(seat)];
        if (race_.section != r.section) {
            r = Runner{};
            r.section = race_.section;
        }
        const int state = race_.subStateValue();
        if (s.out != 0) arrived_[static_cast<size_t>(race_.section)][static_cast<size_t>(seat)] = 1;
        if (state == PartAthletic1::kFinish) return tick % 2 ? kB : 0;  // confirm the results
        if (state != PartAthletic1::kRaceRun && state != PartAthletic1::kChangeSection) return 0;
        if (s.out != 0) return 0;
        const RaceCPUData* route = RaceCPUData::GetInstance();
        RouteProbe p;
        p.x = s.x;
        p.y = s.y - 18.0f;
        p.z = s.z;
        p.height = 128.0f;
        p.airborne = s.airborne;
        const int32_t a = route->FindArea(p);
        if (a >= 0) {
            const int node = route->Record(a)->params.areaNode % 100;
            if (node > r.node) {
                r.node = node;
                std::vector<RouteRecord> t = route->CollectTargets(static_cast<uint16_t>(node), route->Record(a)->params.branch);
                if (!t.empty()) {
                    r.tx = (t[0].x + t[0].params.x2) / 2.0f;
                    r.tz = (t[0].z + t[0].params.z2) / 2.0f;
                    r.hasTarget = true;
                }
            }
        }
        if (!r.hasTarget) return 0;
        uint16_t w = 0;
        if (s.x < r.tx - 2.0f) w |= kRight;
        if (s.x > r.tx + 2.0f) w |= kLeft;
        if (s.z < r.tz - 2.0f) w |= kDown;
        if (s.z > r.tz + 2.0f) w |= kUp;
        if (w & (kLeft | kRight)) w |= kDash;
        // Stuck against a wall or a step: jump.
        if (std::fabs(s.x - r.lastX) < 0.5f && std::fabs(s.z - r.lastZ) < 0.5f && s.stateFrame >= 0) {
            if (++r.stuck > 20 && tick % 30 < 12) w |= kJump;
        } else {
            r.stuck = 0;
        }
        r.lastX = s.x;
        r.lastZ = s.z;
        return w;
    }

    int ArrivedIn(int section) const
    {
        int n = 0;
        for (uint8_t a : arrived_[static_cast<size_t>(section)]) n += a;
        return n;
    }

private:
    struct Runner {
        int section = -1;
        int node = -1;
        float tx = 0.0f, tz = 0.0f;
        bool hasTarget = false;
        float lastX = 0.0f, lastZ = 0.0f;
        int stuck = 0;
    };
    PartAthletic1& race_;
    std::array<Runner, 4> runners_{};
    std::array<std::array<uint8_t, 4>, 13> arrived_{};
};

struct RaceRun {
    std::vector<uint64_t> hashes;
    std::array<int, 13> arrivals{};
    std::array<int16_t, 4> points{};
    int scene = 0;
    int sectionsPlayed = 0;
};

RaceRun RunWholeRace(uint16_t variant)
{
    SetUpTournament(4, variant);
    RaceRun out;
    EventHarness h(false);  // no device: the drawing calls find no device and draw nothing
    auto& race = h.Make<PartAthletic1>();
    RouteRunners runners(race);
    h.SetScript([&](int seat, int tick) { return runners.Input(seat, tick); });
    for (int t = 0; t < 20000 && out.scene == 0; ++t) {
        out.scene = h.Tick(t % 2 == 0 ? EventHarness::Clock::Due : EventHarness::Clock::SkipDraw);
    }
    out.hashes = h.hashes();
    for (int s = 0; s < 13; ++s) out.arrivals[static_cast<size_t>(s)] = runners.ArrivedIn(s);
    out.sectionsPlayed = race.section + 1;
    for (int i = 0; i < 4; ++i) out.points[static_cast<size_t>(i)] = race.roundPoints[static_cast<size_t>(i)];
    TearDownTournament();
    return out;
}

TEST(RaceWhole, FourRunnersCrossAllThirteenPlainSectionsAlikeInTwoRuns)
{
    RaceRun a = RunWholeRace(0);
    EXPECT_EQ(a.scene, PartAthleticBase::kMemberSelect);  // the race has more rounds
    EXPECT_EQ(a.sectionsPlayed, 13);
    for (int s = 0; s < 13; ++s) EXPECT_EQ(a.arrivals[static_cast<size_t>(s)], 4) << "section " << s;
    int total = 0;
    for (int16_t p : a.points) total += p;
    // Every section pays 20 + 10 + 6 + 1 when all four arrive one after another (less when they
    // share places), the final 100 + 50 + 30 + 10; false starts and strikes cost points.
    EXPECT_GT(total, 0);
    RaceRun b = RunWholeRace(0);
    ASSERT_EQ(a.hashes.size(), b.hashes.size());
    EXPECT_TRUE(a.hashes == b.hashes);
}

TEST(RaceWhole, FourRunnersCrossAllThirteenVariantSectionsAlikeInTwoRuns)
{
    RaceRun a = RunWholeRace(1);
    EXPECT_EQ(a.scene, PartAthleticBase::kMemberSelect);  // the race has more rounds
    EXPECT_EQ(a.sectionsPlayed, 13);
    for (int s = 0; s < 13; ++s) EXPECT_EQ(a.arrivals[static_cast<size_t>(s)], 4) << "section " << s;
    RaceRun b = RunWholeRace(1);
    ASSERT_EQ(a.hashes.size(), b.hashes.size());
    EXPECT_TRUE(a.hashes == b.hashes);
}

// Four computer runners through the whole race scene: none of them runs before the start, every
// section is played, and two runs make the same passes.
struct CPURaceRun {
    std::vector<uint64_t> hashes;
    std::array<int, 13> arrivals{};
    int falseStarts = 0;
    int scene = 0;
    int sectionsPlayed = 0;
};

CPURaceRun RunComputerRace(uint16_t variant)
{
    SetUpTournament(0, variant);
    CPURaceRun out;
    EventHarness h(false);
    auto& race = h.Make<PartAthletic1>();
    std::array<std::array<uint8_t, 4>, 13> arrived{};
    std::array<uint8_t, 4> tripped{};
    CharaManager* cm = CharaManager::GetInstance();
    for (int t = 0; t < 30000 && out.scene == 0; ++t) {
        out.scene = h.Tick(t % 2 == 0 ? EventHarness::Clock::Due : EventHarness::Clock::SkipDraw);
        if (out.scene != 0) break;
        for (int i = 0; i < 4; ++i) {
            const CharaStatus& s = cm->GetData(i)->status;
            if (s.state == 68 && tripped[static_cast<size_t>(i)] == 0) {  // the false starter's hop back
                tripped[static_cast<size_t>(i)] = 1;
                ++out.falseStarts;
            }
            if (s.out != 0 && race.section >= 0 && race.section < 13)
                arrived[static_cast<size_t>(race.section)][static_cast<size_t>(i)] = 1;
        }
    }
    out.hashes = h.hashes();
    for (int s = 0; s < 13; ++s)
        for (uint8_t a : arrived[static_cast<size_t>(s)]) out.arrivals[static_cast<size_t>(s)] += a;
    out.sectionsPlayed = race.section + 1;
    TearDownTournament();
    return out;
}

TEST(RaceWhole, FourComputerRunnersWaitForTheStartAndRunEverySectionAlikeInTwoRuns)
{
    for (uint16_t variant : {uint16_t{0}, uint16_t{1}}) {
        SCOPED_TRACE(variant == 0 ? "plain course" : "variant course");
        CPURaceRun a = RunComputerRace(variant);
        EXPECT_EQ(a.falseStarts, 0);
        EXPECT_EQ(a.scene, PartAthleticBase::kMemberSelect);
        EXPECT_EQ(a.sectionsPlayed, 13);
        int total = 0;
        for (int s = 0; s < 13; ++s) total += a.arrivals[static_cast<size_t>(s)];
        // The runners hit each other on the way, and a knocked runner may be struck by the time-out,
        // but most of them reach most goals.
        EXPECT_GE(total, 13 * 3) << "arrivals over the 13 sections";
        EXPECT_GE(a.arrivals[12], 1) << "the final";
        CPURaceRun b = RunComputerRace(variant);
        ASSERT_EQ(a.hashes.size(), b.hashes.size());
        EXPECT_TRUE(a.hashes == b.hashes);
    }
}

}  // namespace
namespace {
TEST(RaceDebug, DISABLED_Section)
{
    const char* env = getenv("RACE_SECTION");
    const char* var = getenv("RACE_VARIANT");
    SetUpTournament(4, var ? static_cast<uint16_t>(atoi(var)) : 0);
    EventHarness h;
    auto& race = h.Make<PartAthletic1>();
    race.SetStartSection(static_cast<int16_t>(env ? atoi(env) : 9));
    RouteRunners runners(race);
    h.SetScript([&](int seat, int tick) { return runners.Input(seat, tick); });
    const int start = race.section;
    const bool whole = getenv("RACE_WHOLE") != nullptr;
    for (int t = 0; t < 20000 && (whole || race.section == start); ++t) {
        h.Tick(EventHarness::Clock::SkipDraw);
        if (t % (getenv("RACE_EVERY") ? atoi(getenv("RACE_EVERY")) : 60) == 0) {
            for (int i = 0; i < 4; ++i) {
                const CharaStatus& s = CharaManager::GetInstance()->GetData(i)->status;
                printf("t%d b%d st%d x%.0f y%.0f z%.0f out%d co%d | ", t, i, s.state, s.x, s.y, s.z, s.out, s.courseOut);
            }
            printf(" left %d sec %d\n", race.timeLeft, race.section);
        }
    }
    TearDownTournament();
}
}  // namespace
