// The Tinkon event scene: loading both layouts with their wands and music, the count-in and its
// wear, the music switches of the time limit, the vitality drain, the end phase and the points of a
// round played to its end, the fast forward, and the same seed giving the same passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "arms/ArmsList.h"
#include "arms/ItemDataClass.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "events/EventHarness.h"
#include "events/PartAthletic3.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/StreamSData.h"
#include "world/StageHolder.h"

namespace {

// Most ticks skip their draw: the rules do not depend on it, and drawing is the slow part headless.
constexpr EventHarness::Clock kQuick = EventHarness::Clock::SkipDraw;

class TinkonEvent : public ::testing::Test {
protected:
    void SetUp() override
    {
        EventHarness::FreshTournament(1);  // the Tinkon event is the second
        cm = EventHarness::TavraTeams();
    }
    void TearDown() override
    {
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        StageHolder::GetInstance()->Release();
        cm->Setup();
        GameSetting::GetInstance()->humanPlayers = 1;
    }
    // Round r of the event, with a time limit in seconds (0 none).
    void Round(uint16_t round, uint16_t limit)
    {
        StageHolder::GetInstance()->Release();  // the scene machine frees the stage between scenes
        GameSetting* gs = GameSetting::GetInstance();
        gs->progress.round = round;
        gs->rules.timeLimit[1] = limit;
    }
    PartAthletic3& Start(EventHarness& h)
    {
        PartAthletic3& s = h.Make<PartAthletic3>();
        EXPECT_EQ(h.Tick(), 0);  // Load
        EXPECT_EQ(s.subStateValue(), PartAthleticBase::kReady);
        return s;
    }
    // Ticks through the count-in; the tick that enters the round makes no pass of its own.
    void CountIn(EventHarness& h, PartAthletic3& s, EventHarness::Clock clock = kQuick)
    {
        for (int n = 0; n < 181 && s.subStateValue() == PartAthleticBase::kReady; ++n) ASSERT_EQ(h.Tick(clock), 0);
        ASSERT_EQ(s.subStateValue(), PartAthleticBase::kMain);
    }
    CharaStatus& S(int i) { return cm->GetData(i)->status; }
    CharaManager* cm = nullptr;
};

TEST_F(TinkonEvent, LoadsEachLayoutWithItsWandsTargetsAndMusic)
{
    struct Case {
        uint16_t round;  // the default variants: round 0 -> 1, round 1 -> 0
        int layout;
        float wandY[2];
        float homeX0, homeY;
        bool jingle;
    };
    for (Case c : {Case{0, 1, {55, 359}, 168, 188, false}, Case{1, 0, {39, 119}, 96, 82, true}}) {
        Round(c.round, 90);
        EventHarness h;
        PartAthletic3& s = Start(h);
        EXPECT_EQ(s.layout(), c.layout);
        EXPECT_EQ(s.timeLeft, 90 * 60);
        EXPECT_FLOAT_EQ(s.cam[0], 8.0f);
        EXPECT_FLOAT_EQ(s.lanes.targetPos[0][0], c.homeX0);
        EXPECT_FLOAT_EQ(s.lanes.targetPos[3][1], c.homeY);
        EXPECT_EQ(s.jingle() != nullptr, c.jingle);
        EXPECT_NE(s.music(), nullptr);
        EXPECT_NE(s.hurry(), nullptr);
        EXPECT_NE(s.fanfare(), nullptr);
        ASSERT_EQ(ArmsList::GetInstance()->Count(), 2);
        ArmsDataClass* w = ArmsList::GetInstance()->First();
        for (int k = 0; k < 2; ++k, w = w->next) {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->kind, k == 0 ? ArmsList::kRedWand : ArmsList::kRedWand2);
            EXPECT_FLOAT_EQ(w->x, 426.0f);
            EXPECT_FLOAT_EQ(w->y, c.wandY[k]);
            EXPECT_FLOAT_EQ(w->z, 1.0f);
            EXPECT_FLOAT_EQ(w->transform.angle, 1.570795f);
            EXPECT_EQ(w->pickable, 1);
        }
    }
}

TEST_F(TinkonEvent, NoLimitMeansNoTime)
{
    Round(1, 0);
    EventHarness h;
    PartAthletic3& s = Start(h);
    EXPECT_EQ(s.timeLeft, -1);
    CountIn(h, s);
    for (int n = 0; n < 30; ++n) h.Tick(kQuick);
    EXPECT_EQ(s.timeLeft, -1);
    EXPECT_EQ(s.hurryAlpha, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.lanes.targetLife[i], 1000);
}

TEST_F(TinkonEvent, TheCountInWearsTargetsInAShortRound)
{
    struct Case {
        uint16_t limit;
        int16_t life;
    };
    // A limit of 60 s or less holds a multiple of 15 frames during the whole count-in.
    for (Case c : {Case{60, 820}, Case{30, 820}, Case{90, 1000}}) {
        Round(1, c.limit);
        EventHarness h;
        PartAthletic3& s = Start(h);
        CountIn(h, s);
        EXPECT_EQ(s.timeLeft, c.limit * 60) << c.limit;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(s.lanes.targetLife[i], c.life) << c.limit;
        EXPECT_EQ(h.passes(), 181);
    }
}

TEST_F(TinkonEvent, TheCountInStartsTheMusicAtFrame160)
{
    struct Case {
        uint16_t limit;
        bool hurry;
    };
    for (Case c : {Case{30, true}, Case{60, false}}) {
        Round(1, c.limit);
        EventHarness h;
        PartAthletic3& s = Start(h);
        for (int n = 0; n < 159; ++n) h.Tick(kQuick);
        EXPECT_EQ(s.music()->playing.load(), 0);
        EXPECT_EQ(s.hurry()->playing.load(), 0);
        h.Tick(kQuick);
        EXPECT_EQ(s.bannerCounter, 160);
        EXPECT_EQ(s.hurry()->playing.load() != 0, c.hurry) << c.limit;
        EXPECT_EQ(s.music()->playing.load() != 0, !c.hurry) << c.limit;
    }
}

TEST_F(TinkonEvent, TheLastStretchSwitchesTheMusic)
{
    // Round 1: layout 0 with its jingle; round 0: layout 1.
    for (uint16_t round : {uint16_t{1}, uint16_t{0}}) {
        Round(round, 90);
        EventHarness h;
        PartAthletic3& s = Start(h);
        CountIn(h, s);
        ASSERT_NE(s.music()->playing.load(), 0);
        s.timeLeft = 1951;
        h.Tick(kQuick);
        EXPECT_EQ(s.timeLeft, 1950);
        EXPECT_EQ(s.music()->playing.load(), 0);
        EXPECT_EQ(s.hurryAlpha, 0);
        if (s.jingle()) {
            EXPECT_NE(s.jingle()->playing.load(), 0);
            EXPECT_EQ(s.hurry()->playing.load(), 0);
            for (int n = 0; n < 140; ++n) h.Tick(kQuick);
            EXPECT_EQ(s.timeLeft, 1810);
            EXPECT_NE(s.hurry()->playing.load(), 0);
            EXPECT_NE(s.jingle()->playing.load(), 0);
            for (int n = 0; n < 88; ++n) h.Tick(kQuick);
            EXPECT_EQ(s.timeLeft, 1722);
            EXPECT_EQ(s.jingle()->playing.load(), 0);
            EXPECT_EQ(s.hurryAlpha, 255);
        } else {
            EXPECT_NE(s.hurry()->playing.load(), 0);
            h.Tick(kQuick);
            EXPECT_EQ(s.hurryAlpha, 2);
        }
    }
}

TEST_F(TinkonEvent, BodiesInPlayLoseVitalityEvery45Passes)
{
    SetCharaParam(cm->teams[3].members[0], CharaName::Triskalen, -1, 0);
    Round(1, 0);
    EventHarness h;
    PartAthletic3& s = Start(h);
    CountIn(h, s);
    S(1).sectionEntryTimer = 11;  // protected
    S(2).active = 0;              // not in play
    float v[4];
    for (int i = 0; i < 4; ++i) v[i] = S(i).vitality;
    for (int n = 0; n < 44; ++n) h.Tick(kQuick);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(S(i).vitality, v[i]) << i;
    h.Tick(kQuick);
    EXPECT_FLOAT_EQ(S(0).vitality, v[0] - 1.0f);
    EXPECT_FLOAT_EQ(S(1).vitality, v[1]);
    EXPECT_FLOAT_EQ(S(2).vitality, v[2]);
    EXPECT_FLOAT_EQ(S(3).vitality, v[3] - 2.0f);  // the trio
    EXPECT_EQ(s.drainCounter, 0);
}

TEST_F(TinkonEvent, ARoundPlayedToItsEnd)
{
    Round(0, 0);
    GameSetting::GetInstance()->progress.multiplier = 1.5f;
    EventHarness h;
    PartAthletic3& s = Start(h);
    CountIn(h, s);
    h.Tick(kQuick);
    s.lanes.targetLife[2] = 0;  // destroyed first
    h.Tick(kQuick);
    EXPECT_EQ(S(2).out, 1);
    EXPECT_EQ(S(2).placement, 4);
    s.lanes.targetLife[0] = 0;  // two together
    s.lanes.targetLife[3] = 0;
    h.Tick(kQuick);
    EXPECT_EQ(S(0).placement, 3);
    EXPECT_EQ(S(3).placement, 3);
    for (int n = 0; n < 10; ++n) h.Tick(kQuick);
    EXPECT_EQ(s.endCounter, 0);
    s.lanes.targetLife[1] = 0;
    h.Tick(kQuick);
    EXPECT_EQ(S(1).placement, 1);
    // An item still flying holds the end phase at 59.
    auto* item = new ItemDataClass();
    item->target = -1;
    ItemList::GetInstance()->Add(item);
    for (int n = 0; n < 70; ++n) h.Tick(kQuick);
    EXPECT_EQ(s.endCounter, 59);
    ItemList::GetInstance()->Clear();
    h.Tick(kQuick);
    EXPECT_EQ(s.endCounter, 60);
    EXPECT_EQ(s.music()->playing.load(), 0);
    const int next = h.RunUntilLeave(600, kQuick);
    EXPECT_EQ(next, PartAthleticBase::kMemberSelect);  // round 1 of 2 follows
    const AthleticProgress& p = GameSetting::GetInstance()->progress;
    EXPECT_EQ(p.round, 1);
    // Placement 4 -> 100, 3 -> 50, 1 -> 5, times 1.5.
    EXPECT_EQ(p.teamTotal[2], 150);
    EXPECT_EQ(p.teamTotal[0], 75);
    EXPECT_EQ(p.teamTotal[3], 75);
    EXPECT_EQ(p.teamTotal[1], 7);
}

TEST_F(TinkonEvent, ABodyOutOfPlayScoresNoPlacement)
{
    Round(0, 0);
    EventHarness h;
    PartAthletic3& s = Start(h);
    CountIn(h, s);
    S(1).active = 0;
    for (int i : {0, 2, 3}) s.lanes.targetLife[i] = 0;
    EXPECT_EQ(h.RunUntilLeave(900, kQuick), PartAthleticBase::kMemberSelect);
    const AthleticProgress& p = GameSetting::GetInstance()->progress;
    EXPECT_EQ(p.teamTotal[0], 100);
    EXPECT_EQ(p.teamTotal[1], 0);
}

TEST_F(TinkonEvent, FinishedHumansFastForwardWithAButton)
{
    Round(1, 90);
    GameSetting::GetInstance()->humanPlayers = 1;
    EventHarness h;
    PartAthletic3& s = Start(h);
    CountIn(h, s);
    h.Tick(kQuick);
    const int32_t t0 = s.timeLeft;
    h.SetPad(0, pad::kButton1);
    h.Tick(kQuick);
    EXPECT_EQ(s.timeLeft, t0 - 1);  // seat 0 still plays
    S(0).active = 0;
    h.Tick(kQuick);
    EXPECT_EQ(s.timeLeft, t0 - 6);
    h.SetPad(0, 0);
    h.Tick(kQuick);
    EXPECT_EQ(s.timeLeft, t0 - 7);
}

TEST_F(TinkonEvent, EscLeavesForTheTitle)
{
    Round(1, 90);
    EventHarness h;
    PartAthletic3& s = Start(h);
    CountIn(h, s);
    h.Tick(kQuick);
    h.SetEsc(true);
    EXPECT_EQ(h.Tick(), PartAthleticBase::kTitleScene);
    EXPECT_EQ(GameSetting::GetInstance()->progress.round, 1);  // nothing written
}

TEST_F(TinkonEvent, RulesThatDoNotFitGoBackToTheTitle)
{
    GameSetting::GetInstance()->progress.round = 12;
    EventHarness h;
    h.Make<PartAthletic3>();
    EXPECT_EQ(h.Tick(), PartAthleticBase::kTitleScene);
}

TEST_F(TinkonEvent, AJumpingBodyReachesItsTarget)
{
    // Round 0 plays layout 1, whose targets a high jump from the floor or a ledge reaches; round 1
    // plays layout 0, whose high targets are reached from the ledges under them.
    for (uint16_t round : {uint16_t{1}, uint16_t{0}}) {
        Round(round, 0);
        GameSetting::GetInstance()->humanPlayers = 1;
        EventHarness h;
        PartAthletic3& s = Start(h);
        CountIn(h, s);
        // Stand left of the target facing it (the punch reaches 20..40 ahead), then jump high again
        // and again, punching a little later in each jump.
        const float stand = s.lanes.targetPos[0][0] - 30.0f;
        int phase = 0;
        h.SetScript([&](int seat, int tick) -> uint16_t {
            if (seat != 0) return 0;
            const float x = cm->GetData(0)->status.x;
            if (phase == 0 && x > stand - 10.0f) return 4;
            phase = std::max(phase, 1);
            if (phase == 1 && x < stand) return 8;
            phase = 2;
            const int t = tick % 70, a = 6 + 3 * (tick / 70 % 10);
            uint16_t w = t < 22 ? pad::kButton3 : 0;
            if (t >= a && t < a + 2) w |= pad::kButton1;
            return w;
        });
        for (int n = 0; n < 1400 && s.lanes.targetLife[0] == 1000; ++n) h.Tick(kQuick);
        EXPECT_LT(s.lanes.targetLife[0], 1000) << "round " << round;
        EXPECT_GT(ItemList::GetInstance()->Count(), 0) << "round " << round;
    }
}

// Four scripted players hitting and jumping about, with draws made or skipped.
std::vector<uint64_t> PlayedHashes(EventHarness::Clock clock)
{
    EventHarness h;
    GameSetting::GetInstance()->humanPlayers = 4;
    PartAthletic3& s = h.Make<PartAthletic3>();
    h.Tick(kQuick);
    GameRandom::Seed(12345);
    h.SetScript([](int seat, int tick) {
        const uint32_t v = static_cast<uint32_t>(tick * 7 + seat * 13);
        uint16_t w = 0;
        if (v % 5 < 2) w |= pad::kButton1;
        if (v % 7 == 3) w |= pad::kButton2;
        if (v % 11 == 5) w |= pad::kButton3;
        w |= (tick / 40 + seat) % 2 ? 8 : 4;
        return w;
    });
    for (int n = 0; n < 181 + 200; ++n) h.Tick(n % 3 == 1 ? clock : EventHarness::Clock::Due);
    EXPECT_EQ(s.subStateValue(), PartAthleticBase::kMain);
    return h.hashes();
}

TEST_F(TinkonEvent, TheSameSeedGivesTheSamePasses)
{
    Round(1, 30);
    const std::vector<uint64_t> a = PlayedHashes(EventHarness::Clock::Due);
    SetUp();
    Round(1, 30);
    const std::vector<uint64_t> b = PlayedHashes(EventHarness::Clock::SkipDraw);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 350u);
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "pass " << i;
}

}  // namespace
