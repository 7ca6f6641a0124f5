// The event scene base: the next scene, the members' recovery, the score write-back, the results
// and fade timeline, the tick with its catch-up passes, Esc, the attack list and bounded streams.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "arms/ArmsList.h"
#include "arms/IceBlockArmsClass.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "events/EventHarness.h"
#include "events/PartAthleticBase.h"
#include "frame/FrameTimer.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/StreamSData.h"
#include "StateHash.h"

namespace {

// A minimal event: the end condition holds from the first pass of Main (when `endAtOnce`); each
// pass posts one attack so the tests can see when the list is cleared.
class ProbeEvent : public PartAthleticBase {
public:
    // Runs on the first tick. With rules that don't fit, it leaves through loadExit before the
    // stream is opened or the state is set, which the title test relies on.
    void Load() override
    {
        if (!RulesFitEvent(kMeleeScene)) {
            loadExit = kTitleScene;
            return;
        }
        handOver = OpenStream(u"fanfare.wav", 29669);
        // Taken from startState, so a test that wants kReady must set startState before the tick
        // that loads.
        subState = startState;
        FrameTimer::GetInstance()->Init();
    }
    // Shares Main so that the ready state runs the same counted passes and can be held to the same
    // attack list rule.
    int Ready() override { return Main(); }
    int Main() override
    {
        // RunTick decides how often Pass runs and whether the draw callback runs at all; the two
        // counters let the tests see that decision.
        return RunTick([this] { return Pass(); }, [this] { ++draws; });
    }
    // One simulation step. Its order matters: look at the attack list, post an attack, advance the
    // end counter, let ResultsStep act on it, then let FadeStep decide whether the round is over.
    PassOutcome Pass()
    {
        ++passCount;
        // Read before this pass adds its own attack, so true means that an attack of an earlier
        // pass was still in the list.
        attacksAtPassStart.push_back(AttackList::GetInstance()->Head() != nullptr);
        AttackList::GetInstance()->Add(new AttackData);
        if (endAtOnce) {
            // Counted before ResultsStep, so the first pass sees 1. With endAtOnce set from the
            // start, endCounter and passCount stay equal, and the timeline test can compare pass
            // numbers with frame numbers.
            ++endCounter;
            if (endCounter == kSettleFrame) settledAt = passCount;
            ResultsStep();
            // Looked at between ResultsStep and FadeStep, because FadeStep raises the level within
            // the same pass: 1 here is already 26 when the pass ends. Zero serves as "not seen
            // yet", as endCounter is at least 1 by now.
            if (fadeLevel == 1 && fadeStartedAt == 0) fadeStartedAt = endCounter;
        }
        // The point table is indexed by placement: entry 1 is 10 points and entry 4 is 200, while
        // entry 0 belongs to no placement from 1 to 4.
        if (FadeStep()) return PassOutcome::Leave(EndRound({0, 10, 50, 100, 200}, EventKind::Melee));
        return PassOutcome::Continue();
    }
    void SendFrame() override { ++sends; }
    // Takes over s and deletes the stream held before. Call it after the loading tick, since Load
    // assigns handOver and would replace a stream set earlier.
    void SetFanfare(StreamSData* s)
    {
        delete handOver;
        handOver = s;
    }

    int startState = kMain;
    bool endAtOnce = false;
    int passCount = 0, draws = 0, sends = 0, settledAt = 0, fadeStartedAt = 0;
    std::vector<bool> attacksAtPassStart;
};

// Gives each test a fresh tournament standing at the melee and four teams. The settings, lists and
// character manager are singletons that outlive a test, so TearDown puts back what the tests
// change.
class EventBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        EventHarness::FreshTournament(2);  // the melee is the third event
        cm = EventHarness::TavraTeams();
    }
    void TearDown() override
    {
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
        cm->Setup();
        // Some tests change the number of human players, and the results timeline depends on it.
        GameSetting::GetInstance()->humanPlayers = 1;
    }
    // The status of body i. The write-back tests seed it before the round ends and read the
    // resulting points from it.
    CharaStatus& S(int i) { return cm->GetData(i)->status; }
    CharaManager* cm = nullptr;
};

// ---------------------------------------------------------------- NextPart

TEST(EventNextPart, Table)
{
    // Inputs are the event index e, the number of rounds played r, and the four slots of event
    // order and round counts. In next, 5 means another round, 10 another event and 11 the end of
    // the tournament; the flags say whether progress is written and passed on to a following
    // event.
    struct Case {
        uint16_t e, r;
        std::array<uint16_t, 4> order, rounds;
        int next;
        bool write, passOn;
    };
    // An event is over once r reaches rounds[e]. What follows depends on slot e + 1 of the order:
    // for e = 1, r = 2 of 2, slot 2 holds 8, so the answer is 10; for e = 2, r = 3 of 3, slot 3
    // holds 0, so it is 11.
    const Case cases[] = {
        {0, 1, {6, 7, 8, 0}, {3, 3, 3, 0}, 5, false, false},   // rounds left
        {0, 3, {6, 7, 8, 0}, {3, 3, 3, 0}, 10, true, true},    // event over, another follows
        {1, 2, {6, 7, 8, 0}, {3, 2, 3, 0}, 10, true, true},
        {2, 3, {6, 7, 8, 0}, {3, 3, 3, 0}, 11, true, false},   // the last event
        {0, 1, {8, 0, 0, 0}, {1, 0, 0, 0}, 11, true, false},   // a one-event tournament
        {1, 9, {6, 8, 0, 0}, {2, 9, 0, 0}, 11, true, false},
        {0, 4, {6, 7, 8, 0}, {3, 3, 3, 0}, 10, true, true},    // past the count: the event ends
        {3, 1, {6, 7, 8, 6}, {1, 1, 1, 1}, 11, true, false},   // slot 3 of a damaged block: no slot 4 read
    };
    for (const Case& c : cases) {
        // The plan is worked out from the arguments alone, so the table needs neither the fixture
        // nor any game settings.
        PartAthleticBase::NextPartPlan p = PartAthleticBase::PlanNextPart(c.e, c.r, c.order, c.rounds);
        EXPECT_EQ(p.next, c.next) << "e " << c.e << " r " << c.r;
        EXPECT_EQ(p.writeProgress, c.write) << "e " << c.e << " r " << c.r;
        EXPECT_EQ(p.passOn, c.passOn) << "e " << c.e << " r " << c.r;
    }
}

TEST_F(EventBase, NextPartWritesTheProgressOnlyWhenTheEventEnds)
{
    GameSetting* gs = GameSetting::GetInstance();
    ProbeEvent ev;
    gs->progress.eventIndex = 0;
    gs->progress.round = 1;
    // Four different totals, so that a total lost or moved when the event index advances would
    // show.
    gs->progress.teamTotal = {5, 6, 7, 8};
    int next = 0;
    ev.NextPart(next);
    EXPECT_EQ(next, 5);
    EXPECT_EQ(gs->progress.eventIndex, 0);
    EXPECT_EQ(gs->progress.round, 1);

    // The round now equals the count, so the event is over: the index moves from 0 to 1 and the
    // round starts again at 0, while the team totals stay.
    gs->progress.round = gs->rules.rounds[0];
    ev.NextPart(next);
    EXPECT_EQ(next, 10);
    EXPECT_EQ(gs->progress.eventIndex, 1);
    EXPECT_EQ(gs->progress.round, 0);
    EXPECT_EQ(gs->progress.teamTotal[2], 7);

    ProbeEvent last;
    // Slot 2 is the last event in use. The index still advances, to 3, although no event follows.
    gs->progress.eventIndex = 2;
    gs->progress.round = gs->rules.rounds[2];
    last.NextPart(next);
    EXPECT_EQ(next, 11);
    EXPECT_EQ(gs->progress.eventIndex, 3);
}

// ---------------------------------------------------------------- RecoverVitality

TEST(EventRecoverVitality, Table)
{
    // c is the carried vitality and b the base. inPlay says whether the member being healed is the
    // one who took part in the event.
    struct Case {
        int16_t c, b;
        bool inPlay;
        CharaId id;
        int16_t want;
    };
    // The step is 32 on the bench or 16 after playing, plus 16 for Delvra and Goska. So Delvra on
    // the bench goes 100 + 32 + 16 = 148, and Goska after playing 100 + 16 + 16 = 132. A negative
    // value heals from where it stands: -5 + 32 = 27.
    const Case cases[] = {
        {100, 200, false, CharaName::Tavra, 132},   // 32 for a member on the bench
        {100, 200, true, CharaName::Tavra, 116},    // 16 for the member who played
        {190, 200, false, CharaName::Tavra, 200},   // up to the base, not past it
        {168, 200, false, CharaName::Tavra, 200},   // c + step = b exactly: b
        {167, 200, false, CharaName::Tavra, 199},
        {250, 200, false, CharaName::Tavra, 250},   // above the base: kept
        {200, 200, true, CharaName::Tavra, 200},
        {100, 200, false, CharaName::Delvra, 148},  // 15 and 16 heal 16 more
        {100, 200, true, CharaName::Goska, 132},
        {0, 180, true, CharaName::Delvra, 32},
        {-5, 100, false, CharaName::Tavra, 27},
    };
    for (const Case& c : cases) {
        TeamRecord team;
        // Member 2 is the one healed below, so 2 makes that member the player and 0 puts them on
        // the bench.
        team.memberInPlay = c.inPlay ? 2 : 0;
        team.members[2].charaId = c.id;
        team.members[2].baseVitality = static_cast<uint16_t>(c.b);
        team.members[2].carriedVitality = c.c;
        PartAthleticBase::RecoverVitality(team, 2);
        EXPECT_EQ(team.members[2].carriedVitality, c.want) << "c " << c.c << " b " << c.b << " id " << c.id;
    }
}

// ---------------------------------------------------------------- write-back

TEST(EventPoints, MultiplierTruncatesAndSaturates)
{
    EXPECT_EQ(PartAthleticBase::ApplyMultiplier(50, 1.5f), 75);
    // 25 x 1.5 is 37.5, and the fraction is dropped. The next line shows that this isn't rounding
    // down, which would give -38.
    EXPECT_EQ(PartAthleticBase::ApplyMultiplier(25, 1.5f), 37);
    EXPECT_EQ(PartAthleticBase::ApplyMultiplier(-25, 1.5f), -37);  // toward zero
    EXPECT_EQ(PartAthleticBase::ApplyMultiplier(25, 2.0f), 50);
    // 60000 doesn't fit in 16 signed bits. It has to stop at the limit, because wrapping would
    // turn a high score into a negative one.
    EXPECT_EQ(PartAthleticBase::ApplyMultiplier(30000, 2.0f), 32767);
    EXPECT_EQ(PartAthleticBase::ApplyMultiplier(-30000, 2.0f), -32768);
    EXPECT_EQ(PartAthleticBase::SaturatingAdd(32000, 1000), 32767);
    EXPECT_EQ(PartAthleticBase::SaturatingAdd(-32000, -1000), -32768);
    EXPECT_EQ(PartAthleticBase::SaturatingAdd(100, 200), 300);
}

// Opens EndRound to the tests, so the write-back can be checked on hand-set statuses without
// loading an event or running passes. The send is only counted.
class WriteBackEvent : public PartAthleticBase {
public:
    int Write(EventKind kind, const std::array<int16_t, 5>& table) { return EndRound(table, kind); }
    void SendFrame() override { ++sends; }
    int sends = 0;
};

TEST_F(EventBase, WriteBackAddsPlacementPointsAppliesTheMultiplierAndClampsNegatives)
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->progress.multiplier = 1.5f;
    gs->progress.round = 0;
    // Team 2 starts 68 below the limit of 32767, so its 150 points must saturate. Team 0 starts at
    // 100 to show that points are added to the total and don't replace it.
    gs->progress.teamTotal = {100, 0, 32700, 0};
    cm->SetupEvent();
    const uint16_t placements[4] = {1, 2, 3, 4};
    const int16_t points[4] = {0, 15, 0, -300};
    for (int i = 0; i < 4; ++i) {
        S(i).placement = placements[i];
        S(i).points = points[i];
        // All bodies are out of play, yet the melee still pays for placement. The Tinkon test
        // below shows the opposite rule.
        S(i).active = 0;
        // The fraction shows the truncation: 120.7 is carried as 120, and the recovery of 16 makes
        // it 136.
        S(i).vitality = 120.7f;
    }
    S(3).vitality = -4.0f;
    // Only 7 below the limit, so the 15 points earned here must saturate the member's own total as
    // well.
    cm->teams[0].memberPoints[0] = 32760;
    WriteBackEvent ev;
    const int next = ev.Write(PartAthleticBase::EventKind::Melee, {0, 10, 50, 100, 200});
    // 10 x 1.5 = 15; (15 + 50) x 1.5 = 97.5 -> 97; 100 x 1.5 = 150; (-300 + 200) x 1.5 = -150 -> 0.
    EXPECT_EQ(S(0).points, 15);
    EXPECT_EQ(S(1).points, 97);
    EXPECT_EQ(S(2).points, 150);
    EXPECT_EQ(S(3).points, -150) << "the status keeps its points; only what is added is clamped";
    EXPECT_EQ(gs->progress.teamTotal[0], 115);
    EXPECT_EQ(gs->progress.teamTotal[1], 97);
    EXPECT_EQ(gs->progress.teamTotal[2], 32767) << "totals saturate";
    // Clamped before adding: the round's -150 counts as 0, so a bad round can't take points from
    // the team.
    EXPECT_EQ(gs->progress.teamTotal[3], 0);
    EXPECT_EQ(cm->teams[0].memberPoints[0], 32767);
    EXPECT_EQ(cm->teams[1].memberPoints[0], 97);
    EXPECT_EQ(cm->teams[3].memberPoints[0], 0);
    // Carried vitality: truncated, then the member who played recovers 16 (Tavra's base is above).
    const int base = cm->teams[0].members[0].baseVitality;
    // Guards the next check. With a base under 136 the recovery would stop at the base, and 136
    // would no longer follow from truncating and adding 16.
    ASSERT_GT(base, 140);
    EXPECT_EQ(cm->teams[0].members[0].carriedVitality, 136);
    EXPECT_EQ(cm->teams[3].members[0].carriedVitality, 16) << "negative vitality counts as 0";
    EXPECT_EQ(gs->progress.round, 1);
    // One round has been played and more remain, so the event carries on with its next round.
    EXPECT_EQ(next, 5);
    EXPECT_EQ(ev.sends, 1);
}

TEST_F(EventBase, TinkonGivesPlacementPointsOnlyToBodiesStillInPlay)
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->progress.eventIndex = 1;
    cm->SetupEvent();
    for (int i = 0; i < 4; ++i) {
        S(i).placement = static_cast<uint16_t>(i + 1);
        S(i).points = 7;
        // Bodies 1 and 3 are in play, with placements 2 and 4. They get 7 + 25 = 32 and 7 + 100 =
        // 107, while bodies 0 and 2 keep their 7.
        S(i).active = i % 2;
    }
    WriteBackEvent ev;
    ev.Write(PartAthleticBase::EventKind::Tinkon, {0, 5, 25, 50, 100});
    EXPECT_EQ(S(0).points, 7);
    EXPECT_EQ(S(1).points, 32);
    EXPECT_EQ(S(2).points, 7);
    EXPECT_EQ(S(3).points, 107);
}

TEST_F(EventBase, CarriedWeaponsAndTheIceBlockPerEvent)
{
    struct Case {
        PartAthleticBase::EventKind kind;
        // Whether the weapon inside the ice block goes on with the member. A plain weapon is
        // carried on in all three events.
        bool carriesInner;
    };
    const Case cases[] = {{PartAthleticBase::EventKind::Melee, true},
                          {PartAthleticBase::EventKind::Tinkon, false},
                          {PartAthleticBase::EventKind::Race, false}};
    ArmsList* arms = ArmsList::GetInstance();
    for (const Case& c : cases) {
        cm->SetupEvent();
        // Each write-back counts a round, so the round is set back to let every case start alike.
        GameSetting::GetInstance()->progress.round = 0;
        // Body 0 holds a plain knife, body 1 a sword frozen in an ice block, body 2 nothing.
        for (int i = 0; i < 4; ++i) cm->GetData(i)->DestroyHeldArms();  // what the last case carried in
        // release() gives up the unique_ptr, and the body holds the raw pointer from here on.
        cm->GetData(0)->HoldArms(arms->Create(ArmsList::kKnife, 1, 0).release());
        // Freeze takes the sword and returns the block that now holds it, so body 1 carries one
        // object whose kind is the ice block and not the sword.
        std::unique_ptr<ArmsDataClass> ice = arms->Freeze(arms->Create(ArmsList::kSword, 1, 0));
        ASSERT_EQ(ice->kind, ArmsList::kIceBlock);
        cm->GetData(1)->HoldArms(ice.release());
        WriteBackEvent ev;
        // An all-zero table keeps placement points out of this test, which is only about weapons.
        ev.Write(c.kind, {0, 0, 0, 0, 0});
        // The body must let go of its weapon, because the team record holds the carried one from
        // now on.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(cm->GetData(i)->heldArms, nullptr) << "detached from body " << i;
        ArmsDataClass* w0 = cm->teams[0].members[0].carriedArms;
        ASSERT_NE(w0, nullptr);
        EXPECT_EQ(w0->kind, ArmsList::kKnife);
        ArmsDataClass* w1 = cm->teams[1].members[0].carriedArms;
        if (c.carriesInner) {
            ASSERT_NE(w1, nullptr);
            EXPECT_EQ(w1->kind, ArmsList::kSword) << "the melee keeps what was frozen";
        } else {
            EXPECT_EQ(w1, nullptr) << "the ice block and its weapon go";
        }
        EXPECT_EQ(cm->teams[2].members[0].carriedArms, nullptr);
    }
}

TEST_F(EventBase, ACarriedWeaponIsItsKindVariantAndCarriedValueAsASpectatorsSetUpMakesIt)
{
    // A doll thrown about in the event (moved, turned, stamped, its fuse burning) goes on as the
    // doll a set-up of kind, variant and fuse makes: nothing else of the event stays with it.
    ArmsList* arms = ArmsList::GetInstance();
    cm->SetupEvent();
    GameSetting::GetInstance()->progress.round = 0;
    for (int i = 0; i < 4; ++i) cm->GetData(i)->DestroyHeldArms();
    std::unique_ptr<ArmsDataClass> doll = arms->Create(ArmsList::kDoll, 1, 1);
    ASSERT_NE(doll, nullptr);
    // The sync value of a doll is its fuse. It must survive the write-back, unlike the fields set
    // below.
    ArmsList::SetSyncValue(doll.get(), 123);
    // Each of these is moved off its fresh value, so that any of them left over would make the
    // carried doll differ from a newly made one.
    doll->x = 310.5f;
    doll->vy = -4.0f;
    doll->angle = 1.25f;
    doll->transform.angle = 0.5f;
    doll->owner = 2;
    doll->attackId = 77;
    doll->statusTimer = 40;
    cm->GetData(0)->HoldArms(doll.release());
    // Read before the write-back, so the check at the end covers both the doll carried there and
    // the one made for comparison.
    const uint16_t counter = arms->Counter();
    WriteBackEvent ev;
    ev.Write(PartAthleticBase::EventKind::Melee, {0, 0, 0, 0, 0});
    const ArmsDataClass* carried = cm->teams[0].members[0].carriedArms;
    ASSERT_NE(carried, nullptr);
    std::unique_ptr<ArmsDataClass> made = arms->MakeCarried(ArmsList::kDoll, 1, 123);
    ASSERT_NE(made, nullptr);
    // Comparing hashes checks all the weapon state that StateHash takes in at once, without naming
    // each field here.
    StateHash a, b;
    a.Arms(*carried);
    b.Arms(*made);
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(carried->serial, 0) << "stamped again by the body that takes it";
    uint16_t sync = 0;
    ArmsList::GetSyncValue(carried, sync);
    // Checked by itself too: equal hashes say that the two dolls agree, and this says that they
    // agree on the right fuse.
    EXPECT_EQ(sync, 123);
    EXPECT_EQ(arms->Counter(), counter) << "making it takes no serial";
}

// ---------------------------------------------------------------- rules check

TEST_F(EventBase, RulesThatDoNotFitTheEventAreRefused)
{
    GameSetting* gs = GameSetting::GetInstance();
    EXPECT_TRUE(PartAthleticBase::RulesFitEvent(PartAthleticBase::kMeleeScene));
    EXPECT_FALSE(PartAthleticBase::RulesFitEvent(PartAthleticBase::kRaceScene)) << "slot 2 holds the melee";
    // Restored before each further change to the rules, so every refusal comes from a single
    // fault.
    const RuleBlock good = gs->rules;
    gs->rules.rounds[2] = 10;
    EXPECT_FALSE(PartAthleticBase::RulesFitEvent(PartAthleticBase::kMeleeScene));
    gs->rules = good;
    gs->rules.eventOrder[3] = 8;
    EXPECT_FALSE(PartAthleticBase::RulesFitEvent(PartAthleticBase::kMeleeScene));
    gs->rules = good;
    gs->rules.roundVariant[2][0] = 3;
    EXPECT_FALSE(PartAthleticBase::RulesFitEvent(PartAthleticBase::kMeleeScene));
    gs->rules = good;
    // Rounds count from 0, so a round equal to the count already lies past the last one.
    gs->progress.round = gs->rules.rounds[2];
    EXPECT_FALSE(PartAthleticBase::RulesFitEvent(PartAthleticBase::kMeleeScene));
    gs->progress.round = 0;
    // The round is back at 0 first, so the refusal comes from the event index alone.
    gs->progress.eventIndex = 3;
    EXPECT_FALSE(PartAthleticBase::RulesFitEvent(PartAthleticBase::kMeleeScene));
}

TEST_F(EventBase, AnEventWhoseRulesDoNotFitGoesBackToTheTitle)
{
    // The bad count makes Load refuse, and the very first tick already returns the title scene,
    // before any pass runs.
    GameSetting::GetInstance()->rules.rounds[2] = 12;
    EventHarness h(false);
    h.Make<ProbeEvent>();
    EXPECT_EQ(h.Tick(), 2);
}

// ---------------------------------------------------------------- the tick

TEST_F(EventBase, OnePassATickAndAtMostFiveWhileCatchingUp)
{
    EventHarness h(false);
    ProbeEvent& ev = h.Make<ProbeEvent>();
    // The loading tick runs no pass, so the count is only 1 after the second tick.
    ASSERT_EQ(h.Tick(), 0);  // load
    ASSERT_EQ(h.Tick(), 0);
    EXPECT_EQ(ev.passCount, 1);
    // A clock far behind still gives one pass a tick: no burst.
    h.Tick(EventHarness::Clock::Behind, 40);
    EXPECT_EQ(ev.passCount, 2);
    // No frame due: no pass, no send, no draw.
    const int sends = ev.sends, draws = ev.draws;
    h.Tick(EventHarness::Clock::Stalled);
    EXPECT_EQ(ev.passCount, 2);
    EXPECT_EQ(ev.sends, sends);
    EXPECT_EQ(ev.draws, draws);
    // A spectator that is behind: five passes, never more, and the flag is cleared.
    for (int t = 0; t < 3; ++t) {
        // Set again for every tick, because the tick clears it. The middle round also has the
        // clock behind, to show that the two reasons for catching up don't add up to more than
        // five passes.
        ev.catchUp = 1;
        h.Tick(t == 1 ? EventHarness::Clock::Behind : EventHarness::Clock::Due, 40);
        EXPECT_EQ(h.passesPerTick().back(), 5);
        EXPECT_EQ(ev.catchUp, 0);
        EXPECT_EQ(ev.catchUpCount, 0u);
    }
    h.Tick();
    EXPECT_EQ(h.passesPerTick().back(), 1);
    EXPECT_EQ(ev.sends, sends + 4) << "one send a tick after the passes";
}

TEST_F(EventBase, TheAttackListIsEmptyAtEveryPassStartDrawnOrNot)
{
    EventHarness h(false);
    ProbeEvent& ev = h.Make<ProbeEvent>();
    // Set before the loading tick, which copies it into the state; this way the ready state is
    // covered as well.
    ev.startState = PartAthleticBase::kReady;
    h.Tick();
    const EventHarness::Clock clocks[] = {EventHarness::Clock::Due, EventHarness::Clock::SkipDraw,
                                          EventHarness::Clock::Due, EventHarness::Clock::SkipDraw};
    for (EventHarness::Clock c : clocks) {
        ev.catchUp = 1;
        h.Tick(c);
    }
    // Four ticks of five passes each. Every pass posts an attack, so a list cleared once a tick,
    // or only when drawing, would show up here as true.
    ASSERT_EQ(ev.attacksAtPassStart.size(), 20u);
    for (size_t i = 0; i < ev.attacksAtPassStart.size(); ++i) EXPECT_FALSE(ev.attacksAtPassStart[i]) << "pass " << i;
    EXPECT_EQ(ev.draws, 2) << "two of the four ticks were drawn";
}

TEST_F(EventBase, EscLeavesForTheTitleAtOnceWithoutAPass)
{
    EventHarness h(false);
    ProbeEvent& ev = h.Make<ProbeEvent>();
    h.Tick();
    h.Tick();
    const int sends = ev.sends;
    // A copy of the whole progress block, so that a change to any part of it would be noticed
    // after leaving.
    const AthleticProgress before = GameSetting::GetInstance()->progress;
    h.SetEsc(true);
    EXPECT_EQ(h.Tick(), 2);
    EXPECT_EQ(ev.passCount, 1);
    // The leaving tick still sends its frame, though it runs no pass and draws nothing.
    EXPECT_EQ(ev.sends, sends + 1);
    EXPECT_EQ(ev.draws, 1);
    EXPECT_EQ(GameSetting::GetInstance()->progress, before) << "nothing is written";
}

TEST_F(EventBase, EscDuringTheFadeFinishesAndDrawsTheTickButStillGoesToTheTitle)
{
    EventHarness h(false);
    ProbeEvent& ev = h.Make<ProbeEvent>();
    ev.endAtOnce = true;
    h.Tick();
    // 125 ticks are enough for a fade that starts at pass 120. The assertion after the loop stops
    // the test if none has begun.
    for (int i = 0; i < 125 && ev.fadeLevel == 0; ++i) h.Tick();
    ASSERT_NE(ev.fadeLevel, 0);
    const int passes = ev.passCount, draws = ev.draws;
    h.SetEsc(true);
    EXPECT_EQ(h.Tick(), 2);
    // Once the fade runs, Esc no longer cuts the tick short: its pass and its draw still happen,
    // and only the returned scene is the title.
    EXPECT_EQ(ev.passCount, passes + 1);
    EXPECT_EQ(ev.draws, draws + 1);
    // Held until the write-back pass: that pass's NextPart decides.
    int r = 0;
    // The loop passes over other return values and waits for 5, the next round. From the start of
    // the fade the write-back is 11 passes away, so 20 ticks are enough.
    for (int i = 0; i < 20 && r != 5; ++i) r = h.Tick();
    EXPECT_EQ(r, 5);
}

// ---------------------------------------------------------------- results and fade

TEST_F(EventBase, ResultsAndFadeTimeline)
{
    struct Case {
        int humans;
        uint16_t pressAt;  // endCounter from which seat 0 presses button 1; 0 never
        int fadeStart;
        int endPass;
    };
    // Fade 1 at the start pass, then 26 at its end, ... 276 ten passes later; the round ends on
    // the pass after.
    const Case cases[] = {{0, 0, 120, 131}, {2, 0, 1801, 1812}, {1, 200, 200, 211}, {1, 50, 120, 131}};
    for (const Case& c : cases) {
        GameSetting::GetInstance()->humanPlayers = static_cast<uint16_t>(c.humans);
        // Each case plays a round to its end, so it must start from 0 again for the check of 1
        // below.
        GameSetting::GetInstance()->progress.round = 0;
        EventHarness h(false);
        ProbeEvent& ev = h.Make<ProbeEvent>();
        ev.endAtOnce = true;
        h.Tick();
        int r = 0;
        // The limit lies well above the longest case, 1812 passes, so a fade that never starts
        // fails the test and doesn't hang it.
        while (r == 0 && ev.passCount < 3000) {
            // The pad is set before the tick, and the pass raises endCounter before it looks at
            // the results. Adding 1 makes the press arrive in the pass numbered pressAt.
            const bool press = c.pressAt != 0 && ev.endCounter + 1 >= c.pressAt;
            h.SetPad(0, press ? pad::kButton1 : 0);
            r = h.Tick();
        }
        EXPECT_EQ(r, 5) << "humans " << c.humans;
        EXPECT_EQ(ev.fadeStartedAt, c.fadeStart) << "humans " << c.humans;
        EXPECT_EQ(ev.passCount, c.endPass) << "humans " << c.humans;
        EXPECT_EQ(ev.fadeLevel, 276);
        EXPECT_EQ(GameSetting::GetInstance()->progress.round, 1);
        // Seats without a human count as ready from the start. Human seats become ready only by
        // pressing, so in the case of two humans seats 0 and 1 are still 0 although the time limit
        // started the fade.
        for (int s = 0; s < 4; ++s) EXPECT_EQ(ev.resultReady[s], (s >= c.humans || c.pressAt != 0) ? 1 : 0);
    }
}

TEST_F(EventBase, AStreamThatNeverAcceptsIsGivenUpInsteadOfStallingTheGame)
{
    // A stream that keeps refusing (as an open stream already playing, or never prepared, does).
    class RefusingStream : public StreamSData {
    public:
        // Counts every call, accepted or not. It accepts from call number acceptAt on, and never
        // when acceptAt is 0.
        bool Play(uint32_t, uint32_t) override { return ++calls >= acceptAt && acceptAt > 0; }
        int calls = 0;
        int acceptAt = 0;
    };
    class Probe : public PartAthleticBase {
    public:
        static bool Start(StreamSData* st) { return StartStream(st, true, 5); }
    };
    RefusingStream never;
    EXPECT_FALSE(Probe::Start(&never));
    // The number of tries is bounded, so StartStream returns false after exactly that many
    // refusals.
    EXPECT_EQ(never.calls, PartAthleticBase::kStreamTries);
    RefusingStream late;
    late.acceptAt = 3;
    EXPECT_TRUE(Probe::Start(&late));
    EXPECT_EQ(late.calls, 3) << "retried until it accepts";
    EXPECT_FALSE(Probe::Start(nullptr));
}

TEST_F(EventBase, TheFanfareStartsAt65AndLoops)
{
    // Accepts at once and notes the end counter at each call, so a second start would appear as
    // another entry.
    struct CountingStream : public StreamSData {
        bool Play(uint32_t flags, uint32_t) override
        {
            plays.push_back({*endCounter, flags});
            return true;
        }
        const uint16_t* endCounter = nullptr;
        std::vector<std::pair<int, uint32_t>> plays;
    };
    GameSetting::GetInstance()->humanPlayers = 0;
    EventHarness h(false);
    ProbeEvent& ev = h.Make<ProbeEvent>();
    ev.endAtOnce = true;
    // Load opens the real stream in this tick, so the counting one can only be put in its place
    // afterwards.
    h.Tick();
    auto* fanfare = new CountingStream;
    fanfare->endCounter = &ev.endCounter;
    ev.SetFanfare(fanfare);
    // 100 passes go beyond frame 65 but stay short of the fade at 120, so only the start of the
    // fanfare is seen.
    for (int i = 0; i < 100; ++i) h.Tick();
    ASSERT_EQ(fanfare->plays.size(), 1u);
    EXPECT_EQ(fanfare->plays[0].first, 65);
    EXPECT_NE(fanfare->plays[0].second & 1u, 0u) << "looping";
}

}  // namespace
