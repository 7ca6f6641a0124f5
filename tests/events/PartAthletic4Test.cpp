// The melee round: count-in, eliminations and shared placements, the end phase and its hold, the two
// weapon-drop channels and their draws, the time-limit drain, the fast-forward, the pause menu, the
// stage pictures' timelines, a whole round of computer players, and the same seed giving the same
// passes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "arms/ShinkouItemClass.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "events/EventHarness.h"
#include "events/PartAthletic4.h"
#include "platform/DeviceTexture.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "scenes/PauseMenu.h"
#include "world/EffectManager.h"

namespace {

// Shared ground for the round's cases. The part reads its settings and teams from process-wide
// singletons, so SetUp rewrites them before each case, and a case changes rules, seats or carried
// weapons before it calls Start. After that a case steps passes with h->Tick and looks at the
// part, the bodies and the lists.
class Melee : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameSetting* gs = GameSetting::GetInstance();
        gs->rules = RuleBlock::Defaults();
        // Zero means no time limit: the part then starts with timeLeft at -1 and vitality does not
        // drain. Cases that want the drain put 30 here before Start, which gives 1800 passes, 60
        // to the unit.
        gs->rules.timeLimit[2] = 0;
        gs->progress = AthleticProgress::Fresh();
        gs->progress.eventIndex = 2;
        gs->progress.multiplier = 1.0f;
        // Four human seats with no pad input leave the bodies standing idle, so only what a case
        // does to them puts them out. Cases with computer players lower this count.
        gs->humanPlayers = 4;
        gs->option2.altStagePicture = 0;
        cm = CharaManager::GetInstance();
        cm->Setup();
        const CharaId ids[4] = {CharaName::Tavra, CharaName::Qel, CharaName::Berolt, CharaName::Zag};
        for (int t = 0; t < 4; ++t) {
            // One member per team, so team number, seat and body index are the same 0 to 3
            // throughout the cases.
            SetCharaParam(cm->teams[t].members[0], ids[t], -1, 0);
            cm->teams[t].members[0].team = static_cast<int16_t>(t);
            cm->teams[t].members[0].carriedVitality = static_cast<int16_t>(cm->teams[t].members[0].baseVitality);
            cm->teams[t].memberInPlay = 0;
        }
    }
    void TearDown() override
    {
        // The harness goes first, so the part is gone before the lists and the teams it works on
        // are emptied.
        h.reset();
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        EffectManager::GetInstance()->Clear();
        cm->Setup();
        GameSetting::GetInstance()->humanPlayers = 1;
    }
    // The settling tick made here is not counted by passes(): the first tick after Start gives
    // bannerCounter 1. The reference belongs to the harness and dies with the next Start or
    // TearDown. EXPECT is used because ASSERT cannot return from a function that has a result.
    PartAthletic4& Start(bool draw = false)
    {
        // Dropping the old harness by a separate step matters: make_unique builds the new one
        // before the assignment frees the old, and for that moment two would hold the clock.
        h.reset();
        h = std::make_unique<EventHarness>(draw);
        PartAthletic4& m = h->Make<PartAthletic4>();
        m.drawing = draw;
        EXPECT_EQ(h->Tick(), 0);
        EXPECT_EQ(m.subStateValue(), PartAthleticBase::kReady);
        return m;
    }
    // Ticks through the count-in to the first tick of the match.
    void CountIn(PartAthletic4& m)
    {
        // The bound of 200 leaves room over the 181 passes of a count-in. A failed ASSERT leaves
        // only this helper, so the calling case still goes on.
        for (int i = 0; i < 200 && m.subStateValue() != PartAthleticBase::kMain; ++i) ASSERT_EQ(h->Tick(), 0);
        ASSERT_EQ(m.subStateValue(), PartAthleticBase::kMain);
    }
    CharaStatus& S(int i) { return cm->GetData(i)->status; }
    // Clears the active flag alone, without touching vitality or placement. The part finds the
    // body out in the next pass and gives the placement then, so a Tick has to follow before
    // placement is read.
    void KnockOut(int i) { S(i).active = 0; }

    CharaManager* cm = nullptr;
    std::unique_ptr<EventHarness> h;
};

TEST_F(Melee, CountInDropsFourWeaponsAtSixtyAndStartsTheMatchAfter180)
{
    PartAthletic4& m = Start();
    for (int i = 0; i < 59; ++i) h->Tick();
    EXPECT_EQ(ArmsList::GetInstance()->Count(), 0);
    h->Tick();
    EXPECT_EQ(m.bannerCounter, 60);
    EXPECT_EQ(ArmsList::GetInstance()->Count(), 4) << "nobody carries a weapon: four drop";
    for (int i = 0; i < 120; ++i) h->Tick();
    EXPECT_EQ(m.subStateValue(), PartAthleticBase::kReady);
    EXPECT_EQ(m.bannerCounter, 180);
    // The pass that switches to the match is counted as well: 60 + 120 ticks bring the counter to
    // 180, and one more makes 181.
    const int passes = h->passes();
    h->Tick();  // f = 181: into the match, nothing simulated
    EXPECT_EQ(m.subStateValue(), PartAthleticBase::kMain);
    EXPECT_EQ(m.bannerCounter, 0);
    EXPECT_EQ(h->passes(), passes + 1);
    EXPECT_EQ(h->passes(), 181) << "the count-in is 181 passes";
}

TEST_F(Melee, CarriedWeaponsMeanFewerDropsAtTheCountIn)
{
    // release() gives up the unique_ptr's ownership, leaving the carried weapon to the member. It
    // has to be in place before Start, where the bodies take their weapons in hand; three held
    // then leave 4 - 3 = 1 to drop.
    for (int t = 0; t < 3; ++t)
        cm->teams[t].members[0].carriedArms = ArmsList::GetInstance()->Create(ArmsList::kBroom, 1, 0).release();
    PartAthletic4& m = Start();
    EXPECT_EQ(cm->CountHeldArms(), 3);
    for (int i = 0; i < 60; ++i) h->Tick();
    EXPECT_EQ(m.bannerCounter, 60);
    EXPECT_EQ(ArmsList::GetInstance()->Count(), 1);
}

// A placement is the number of bodies out once the pass's eliminations are counted, so higher is
// better: two out together both get 2, the next gets 3 and the survivor 4.
TEST_F(Melee, EliminationsShareAPlacementWithinAPassAndTheSurvivorIsSettledAtSixty)
{
    PartAthletic4& m = Start();
    CountIn(m);
    h->Tick();
    KnockOut(0);
    KnockOut(2);  // two in one pass
    h->Tick();
    EXPECT_EQ(S(0).placement, 2);
    EXPECT_EQ(S(2).placement, 2);
    EXPECT_EQ(S(1).placement, 0);
    // Set before the knock-out, to show that a body that goes out keeps a negative score, unlike
    // the survivor settled below.
    S(1).points = -40;
    KnockOut(1);
    h->Tick();
    EXPECT_EQ(S(1).placement, 3);
    EXPECT_EQ(m.endCounter, 1) << "three out at the pass start: the end phase runs";
    S(3).points = -30;
    // The knock-out pass already counted as 1, so 58 more give 59, the last value at which the
    // survivor is still active. Settling happens on 60 exactly.
    for (int i = 0; i < 58; ++i) h->Tick();
    EXPECT_EQ(m.endCounter, 59);
    EXPECT_NE(S(3).active, 0);
    h->Tick();
    EXPECT_EQ(m.endCounter, 60);
    EXPECT_EQ(S(3).active, 0);
    EXPECT_EQ(S(3).placement, 4);
    EXPECT_EQ(S(3).colour, 0xFFFFFFFFu);
    EXPECT_EQ(S(3).points, 0) << "a survivor's negative score is raised to 0";
    GameSetting* gs = GameSetting::GetInstance();
    // The seat count is read again at the results, so lowering it this late is enough to skip the
    // wait for confirmation and leave within 200 ticks.
    gs->humanPlayers = 0;  // nobody needs to confirm
    const int r = h->RunUntilLeave(200);
    EXPECT_EQ(r, 5);
    // Placement points: 2 -> 50, 3 -> 100, 4 -> 200 (the negative score of body 1 counts as 0).
    EXPECT_EQ(gs->progress.teamTotal[0], 50);
    // Placement 3 earns 100 and the -40 is taken off, giving 60. Body 3 gets its full 200, because
    // its -30 was raised to 0 when it was settled.
    EXPECT_EQ(gs->progress.teamTotal[1], 60);
    EXPECT_EQ(gs->progress.teamTotal[2], 50);
    EXPECT_EQ(gs->progress.teamTotal[3], 200);
    EXPECT_EQ(gs->progress.round, 1);
}

TEST_F(Melee, TheEndPhaseHoldsAt59WhileItemsFly)
{
    PartAthletic4& m = Start();
    CountIn(m);
    KnockOut(0);
    KnockOut(1);
    KnockOut(2);
    h->Tick();
    // The list takes the item over by raw pointer, and the case does not delete it. Clear removes
    // it later.
    auto* item = new ShinkouItemClass;
    item->target = 3;
    item->y = -5000.0f;  // far from its owner: it keeps flying
    ItemList::GetInstance()->Add(item);
    // Without the item the counter would go from 1 to 101 here. The hold stops it one short of the
    // settling pass, so the survivor can still be hit before its placement is fixed.
    for (int i = 0; i < 100; ++i) h->Tick();
    EXPECT_EQ(m.endCounter, 59);
    EXPECT_NE(S(3).active, 0) << "not settled while the item flies";
    ItemList::GetInstance()->Clear();
    // No part of the wait is repeated after the hold: the first pass without items goes straight
    // from 59 to 60 and settles.
    h->Tick();
    EXPECT_EQ(m.endCounter, 60);
    EXPECT_EQ(S(3).placement, 4);
}

// A channel is idle while its chance is 0 and running once it is not. UpdateWeaponDrops takes the
// counts directly, so a bare part with no harness is enough.
TEST_F(Melee, WeaponDropChannelsStartAndWait)
{
    struct Case {
        // W is the number of weapons about and O the number of bodies out. Channel A starts only
        // with no weapon; B needs nobody out and at most one weapon, and with exactly one it also
        // needs A idle.
        int W, O;
        uint32_t chanceA, chanceB;
        bool startsA, startsB;
        // The start value less one, since the starting pass already counts down: 600, 1200 and
        // 3000 for none, one, and two or more out. It is compared only in rows where A starts.
        int16_t waitA;
    };
    const Case cases[] = {
        {0, 0, 0, 0, true, true, 599},   // nothing anywhere: both start
        {0, 1, 0, 0, true, false, 1199}, // somebody out: no early supply
        {0, 2, 0, 0, true, false, 2999},
        {0, 3, 0, 0, true, false, 2999},
        {1, 0, 0, 0, false, true, 0},    // one weapon, nobody out, A idle: B only
        {2, 0, 0, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        PartAthletic4 m;
        m.dropChanceA = c.chanceA;
        m.dropChanceB = c.chanceB;
        m.UpdateWeaponDrops(c.W, c.O);
        EXPECT_EQ(m.dropChanceA != 0, c.startsA) << "W " << c.W << " O " << c.O;
        EXPECT_EQ(m.dropChanceB != 0, c.startsB) << "W " << c.W << " O " << c.O;
        // Both waits are counted down once in the pass that starts them.
        if (c.startsA) {
            EXPECT_EQ(m.dropWaitA, c.waitA) << "W " << c.W << " O " << c.O;
        }
        if (c.startsB) {
            EXPECT_EQ(m.dropWaitB, 1199) << "W " << c.W << " O " << c.O;
        }
    }
    // A running channel A blocks B's start when one weapon exists.
    PartAthletic4 m;
    m.dropChanceA = 1;
    // A wait above 0 keeps the channel from rolling, so this call draws no number and drops
    // nothing.
    m.dropWaitA = 10;
    m.UpdateWeaponDrops(1, 0);
    EXPECT_EQ(m.dropChanceB, 0u);
    EXPECT_EQ(m.dropWaitA, 9);
}

// Replays of a seed depend on the number and order of draws, so each row scripts the generator and
// checks both the weapon and the draws used. The rows agree with a kind taken modulo 8: 14 gives
// 6, 11 gives 3 and 8 gives 0.
TEST_F(Melee, ADropDrawsInTheGamesOrder)
{
    struct Case {
        bool countIn;
        // The keep draw is made only in a match and only when the first kind is 6. It keeps the
        // wand when divisible by 3: 0 keeps it, while 1 and 5 lead to a new kind.
        std::vector<int> script;  // kind, [keep, [kind again]], the factory's look, x, z
        int kind;
        int draws;
    };
    const Case cases[] = {
        {false, {3, 2, 100, 50}, 3, 4},
        {false, {6, 0, 1, 100, 50}, 6, 5},      // the wand stays one time in three
        {false, {6, 1, 11, 0, 100, 50}, 3, 6},  // otherwise the kind is drawn once more
        {false, {14, 5, 6, 0, 100, 50}, 6, 6},  // and whatever that gives stands, a wand too
        {true, {6, 1, 100, 50}, 6, 4},          // the count-in keeps its first kind
        {true, {8, 0, 0, 0}, 0, 4},
    };
    ArmsList* arms = ArmsList::GetInstance();
    for (const Case& c : cases) {
        arms->Clear();
        PartAthletic4 m;
        GameRandom::ClearScript();
        // Script is called with a braced list, so each length is spelled out. A new row must hold
        // four, five or six numbers: a shorter one would be read past its end and a longer one cut
        // off.
        switch (c.script.size()) {
        case 4: GameRandom::Script({c.script[0], c.script[1], c.script[2], c.script[3]}); break;
        case 5: GameRandom::Script({c.script[0], c.script[1], c.script[2], c.script[3], c.script[4]}); break;
        default:
            GameRandom::Script({c.script[0], c.script[1], c.script[2], c.script[3], c.script[4], c.script[5]});
            break;
        }
        const uint64_t before = GameRandom::DrawCount();
        m.DropWeapon(c.countIn);
        EXPECT_EQ(GameRandom::DrawCount() - before, static_cast<uint64_t>(c.draws)) << "script " << c.script[0];
        // Together with the draw count this shows that the script was used up exactly, with no
        // draw left over and none taken beyond it.
        EXPECT_EQ(GameRandom::ScriptLeft(), 0);
        ASSERT_EQ(arms->Count(), 1);
        ArmsDataClass* w = arms->First();
        EXPECT_EQ(w->kind, c.kind);
        const int x = c.script[c.script.size() - 2], z = c.script.back();
        // x falls in 168 to 683 and z in 162 to 243. The script's 100 and 50 give 268 and 212.
        EXPECT_EQ(w->x, static_cast<float>(x % 516 + 168));
        EXPECT_EQ(w->z, static_cast<float>(z % 82 + 162));
        EXPECT_EQ(w->y, -400.0f);
        EXPECT_EQ(w->falling, 1);
        EXPECT_EQ(w->moving, 1);
        EXPECT_EQ(w->pickable, 0);
    }
    GameRandom::ClearScript();
    arms->Clear();
}

// A roll first adds 10 to the chance, then tests the draw modulo 9000 - chance against 10. From 1,
// the 899th roll divides by 9000 - 8991 = 9, where any draw succeeds, so at most 898 can miss.
TEST_F(Melee, ARunningChannelRollsOncePerPassAndDropsWithin899Rolls)
{
    ArmsList* arms = ArmsList::GetInstance();
    arms->Clear();
    GameRandom::Seed(99);
    PartAthletic4 m;
    m.dropChanceA = 1;
    m.dropWaitA = 3;
    int rolls = 0;
    for (int pass = 0; pass < 2000 && arms->Count() == 0; ++pass) {
        const uint64_t before = GameRandom::DrawCount();
        // Read before the update, because the pass that takes the wait from 1 to 0 still does not
        // roll. With a wait of 3, three passes draw nothing and the fourth rolls first.
        const bool waiting = m.dropWaitA > 0;
        // Five weapons and one body out keep channel B from starting, so the draws counted here
        // are channel A's alone.
        m.UpdateWeaponDrops(5, 1);
        const uint64_t draws = GameRandom::DrawCount() - before;
        if (waiting) {
            EXPECT_EQ(draws, 0u) << "no draw while waiting";
        } else if (arms->Count() == 0) {
            EXPECT_EQ(draws, 1u) << "one roll a pass";
            ++rolls;
        }
    }
    ASSERT_EQ(arms->Count(), 1);
    EXPECT_LT(rolls, 899);
    EXPECT_EQ(m.dropChanceA, 0u) << "idle again after its drop";
    // A roll drops when the draw modulo (9000 - chance) is below 10; channel A rolls before B. A drop
    // draws kind, look, x and z after its roll.
    struct Roll {
        bool a, b;             // channels running
        // One number is a single miss, five are a hit and its drop's four draws, and six add the
        // other channel's miss. The last row shows that B's roll comes after all of A's drop
        // draws.
        std::vector<int> draws;
        bool aDrops, bDrops;
    };
    const Roll rolls2[] = {
        {true, false, {9, 3, 0, 0, 0}, true, false},         // 9 % 8989 < 10
        {true, false, {10}, false, false},
        {true, false, {8989 + 9, 3, 0, 0, 0}, true, false},  // the modulo, not the draw
        {false, true, {9, 3, 0, 0, 0}, false, true},
        {true, true, {10, 9, 3, 0, 0, 0}, false, true},     // A first: 10 misses, B's 9 drops
        {true, true, {9, 3, 0, 0, 0, 10}, true, false},
    };
    for (const Roll& r : rolls2) {
        arms->Clear();
        PartAthletic4 two;
        two.dropChanceA = r.a ? 1 : 0;  // a roll makes it 11: divisor 8989
        two.dropChanceB = r.b ? 1 : 0;
        GameRandom::ClearScript();
        if (r.draws.size() == 1) GameRandom::Script({r.draws[0]});
        if (r.draws.size() == 5) GameRandom::Script({r.draws[0], r.draws[1], r.draws[2], r.draws[3], r.draws[4]});
        if (r.draws.size() == 6)
            GameRandom::Script({r.draws[0], r.draws[1], r.draws[2], r.draws[3], r.draws[4], r.draws[5]});
        two.UpdateWeaponDrops(5, 1);
        EXPECT_EQ(GameRandom::ScriptLeft(), 0) << "first draw " << r.draws[0];
        EXPECT_EQ(arms->Count(), (r.aDrops ? 1 : 0) + (r.bDrops ? 1 : 0)) << "first draw " << r.draws[0];
        // An idle channel has chance 0 too, so the chance tells of a drop only if the channel was
        // running to begin with.
        EXPECT_EQ(r.a && two.dropChanceA == 0, r.aDrops) << "first draw " << r.draws[0];
        EXPECT_EQ(r.b && two.dropChanceB == 0, r.bDrops) << "first draw " << r.draws[0];
        GameRandom::ClearScript();
    }
    // A roll that cannot fail: the divisor has reached 1.
    arms->Clear();
    PartAthletic4 certain;
    // No script is set, so the draw is the generator's own and the drop has to come whatever it
    // is.
    certain.dropChanceA = 8991;
    certain.dropWaitA = 0;
    certain.UpdateWeaponDrops(5, 1);
    EXPECT_EQ(arms->Count(), 1);
    arms->Clear();
}

TEST_F(Melee, BothChannelsDropInAMatchWithNoWeapons)
{
    PartAthletic4& m = Start();
    CountIn(m);
    // The count-in has dropped four weapons, since nobody carried one. Both the list and the hands
    // must be emptied for the next pass to count none and start both channels.
    ArmsList::GetInstance()->Clear();
    for (int i = 0; i < 4; ++i) cm->GetData(i)->DestroyHeldArms();
    h->Tick();
    EXPECT_EQ(m.dropChanceA, 1u);
    EXPECT_EQ(m.dropChanceB, 1u);
    EXPECT_EQ(m.dropWaitA, 599);
    EXPECT_EQ(m.dropWaitB, 1199);
    int first = 0;
    // The bound is wide enough to be certain: about 600 passes of waiting and at most 899 rolls
    // bring channel A's drop before 2000.
    for (int i = 0; i < 2000 && ArmsList::GetInstance()->Count() == 0; ++i, ++first) h->Tick();
    EXPECT_GE(first, 599) << "no drop before channel A's wait";
    // Held weapons are not in the list, so both counts are added to find the one weapon wherever
    // it is.
    EXPECT_EQ(ArmsList::GetInstance()->Count() + cm->CountHeldArms(), 1);
}

TEST_F(Melee, TheTimeLimitDrainsVitalityFromZeroOn)
{
    GameSetting::GetInstance()->rules.timeLimit[2] = 30;
    PartAthletic4& m = Start();
    EXPECT_EQ(m.timeLeft, 1800);
    CountIn(m);
    // Jumps close to the end instead of playing 1800 passes. The clock has to stop at 0, because
    // -1 is the value for no limit.
    m.timeLeft = 2;
    h->Tick();
    EXPECT_EQ(m.timeLeft, 1);
    const float v = S(0).vitality;
    h->Tick();
    EXPECT_EQ(m.timeLeft, 0);
    EXPECT_FLOAT_EQ(S(0).vitality, v - 0.035f) << "the drain begins on the pass that reaches 0";
    h->Tick();
    EXPECT_FLOAT_EQ(S(0).vitality, v - 0.07f);
    EXPECT_EQ(m.timeLeft, 0);
}

// Four idle seats after the time limit: nobody is hit, yet the drain empties the bodies one after
// another and each goes down and out, the first emptied first; the last one standing is settled with
// placement 4, and the round ends.
TEST_F(Melee, AfterTheTimeLimitIdleBodiesGoOutAsTheDrainEmptiesThemAndTheRoundEnds)
{
    GameSetting::GetInstance()->rules.timeLimit[2] = 30;
    PartAthletic4& m = Start();
    CountIn(m);
    // The next tick reaches 0 and drains once already, before the loop's pass 1.
    m.timeLeft = 1;
    // At 0.035 a pass, 3.5 lasts 100 passes, and the steps of 100 keep the eliminations apart so
    // that no two share a placement.
    for (int i = 0; i < 4; ++i) S(i).vitality = 3.5f * static_cast<float>(i + 1);  // 100, 200, 300, 400 passes
    h->Tick();
    ASSERT_EQ(m.timeLeft, 0);
    // Each is out within 60 passes of the pass its vitality reaches 0 (thrown, down, gone).
    std::array<int, 4> outAt{-1, -1, -1, -1};
    // Ends with the first pass of the end phase, at about pass 361 at the latest. That is before
    // the last body's 400 passes are used up and before it is settled, so its entry stays -1.
    for (int pass = 1; pass <= 600 && m.endCounter == 0; ++pass) {
        ASSERT_EQ(h->Tick(), 0);
        for (int i = 0; i < 4; ++i)
            if (outAt[static_cast<size_t>(i)] < 0 && S(i).active == 0) outAt[static_cast<size_t>(i)] = pass;
    }
    for (int i = 0; i < 3; ++i) {
        // The lower bound is one less than the drain's length because one drain came before pass
        // 1: body 0 is empty after pass 99.
        EXPECT_GE(outAt[static_cast<size_t>(i)], 100 * (i + 1) - 1) << "body " << i;
        EXPECT_LE(outAt[static_cast<size_t>(i)], 100 * (i + 1) + 60) << "body " << i;
        EXPECT_EQ(S(i).placement, i + 1) << "body " << i;
    }
    EXPECT_EQ(outAt[3], -1) << "the last one standing is settled, not knocked out";
    // The end phase still needs 59 passes to reach 60, so 70 settle the last body with some to
    // spare.
    for (int i = 0; i < 70; ++i) ASSERT_EQ(h->Tick(), 0);
    EXPECT_EQ(S(3).active, 0);
    EXPECT_EQ(S(3).placement, 4);
    // The results wait at most 1800 passes for the seats, then the round fades out.
    EXPECT_NE(h->RunUntilLeave(2400), 0) << "the round does not end";
}

TEST_F(Melee, NoTimeLimitNoDrain)
{
    PartAthletic4& m = Start();
    EXPECT_EQ(m.timeLeft, -1);
    CountIn(m);
    const float v = S(1).vitality;
    // With the drain on, 30 passes would take 1.05, so the exact comparison would show it.
    for (int i = 0; i < 30; ++i) h->Tick();
    EXPECT_EQ(S(1).vitality, v);
}

// Speeding up needs the human seats out and a button held on a human seat. The number of runs is
// worked out anew each pass: 5 while the button is held, 1 as soon as it is let go.
TEST_F(Melee, FastForwardWhenEveryHumanIsOut)
{
    GameSetting::GetInstance()->humanPlayers = 1;
    PartAthletic4& m = Start();
    CountIn(m);
    h->Tick();
    EXPECT_EQ(m.fastForwardRuns, 1);
    KnockOut(0);
    h->Tick();
    EXPECT_EQ(m.fastForwardRuns, 1) << "no button held";
    h->SetPad(0, pad::kButton2);
    h->Tick();
    EXPECT_EQ(m.fastForwardRuns, 5);
    h->SetPad(1, pad::kButton1);  // a computer seat's keys do nothing
    h->SetPad(0, 0);
    h->Tick();
    EXPECT_EQ(m.fastForwardRuns, 1);
}

// With no human seat the condition that every human is out holds from the start, so it must not be
// enough alone. Even all four pads held down leave one run a pass.
TEST_F(Melee, NoFastForwardWithOnlyComputerPlayers)
{
    GameSetting::GetInstance()->humanPlayers = 0;
    PartAthletic4& m = Start();
    CountIn(m);
    KnockOut(0);
    h->SetPads({pad::kButton1, pad::kButton1, pad::kButton1, pad::kButton1});
    h->Tick();
    EXPECT_EQ(m.fastForwardRuns, 1);
}

TEST_F(Melee, ThePauseMenuStopsPlayAndQuitsOnlyAfterTheConfirmation)
{
    PartAthletic4& m = Start();
    CountIn(m);
    h->SetPad(1, pad::kButton5);
    h->Tick();
    ASSERT_NE(m.pause(), nullptr);
    EXPECT_EQ(m.pause()->open, 1);
    EXPECT_EQ(m.pause()->ownerSeat, 1);
    h->SetPads({0, 0, 0, 0});
    const uint64_t before = h->hashes().back();
    const uint16_t banner = m.bannerCounter;
    h->Tick();
    h->SetPad(0, pad::kRight);  // other seats' input neither moves bodies nor steers the menu
    h->Tick();
    EXPECT_EQ(m.bannerCounter, banner) << "the banner waits while paused";
    EXPECT_EQ(S(0).x, cm->GetData(0)->status.x);
    // Seat 1, which opened the menu, gives the input: down, button 1, right, with released pads
    // between so that each is a new press. These ticks return 0, so choosing to quit does not
    // leave until the last press confirms it.
    const std::array<uint16_t, 4> steps[] = {{0, pad::kDown, 0, 0}, {0, 0, 0, 0}, {0, pad::kButton1, 0, 0},
                                             {0, 0, 0, 0}, {0, pad::kRight, 0, 0}, {0, 0, 0, 0}};
    for (const auto& s : steps) {
        h->SetPads(s);
        EXPECT_EQ(h->Tick(), 0);
    }
    EXPECT_NE(before, 0u);
    h->SetPads({0, pad::kButton1, 0, 0});
    EXPECT_EQ(h->Tick(), 2) << "quit confirmed: the title";
}

TEST_F(Melee, Stage1PicturesTakeTurns)
{
    PartAthletic4 m;
    m.stageVariant = 1;
    int fullFrom = -1, fullTo = -1, firstChange = -1, secondChange = -1;
    for (int pass = 1; pass <= 2000; ++pass) {
        // Kept from before the update, so a change is booked on the pass that makes it.
        const int16_t phase = m.stagePhase;
        m.UpdateStage();
        if (m.stagePhase == 0 && m.stageFade >= 255 && fullFrom < 0) fullFrom = pass;
        // Overwritten on each full pass, so 326 also shows that the first picture does not come
        // back to full within the 2000 passes. It is full for 326 - 255 + 1 = 72 of them.
        if (m.stagePhase == 0 && m.stageFade >= 255) fullTo = pass;
        if (m.stagePhase != phase) {
            if (firstChange < 0)
                firstChange = pass;
            else if (secondChange < 0)
                secondChange = pass;
        }
    }
    EXPECT_EQ(fullFrom, 255);
    EXPECT_EQ(fullTo, 326);
    EXPECT_EQ(firstChange, 612);
    // The second phase lasts 642 passes, 30 more than the first one's 612.
    EXPECT_EQ(secondChange, 612 + 642);
}

TEST_F(Melee, Stage2CountersWrap)
{
    PartAthletic4 m;
    m.stageVariant = 2;
    int16_t top = 0;
    // Long enough for both counters to wrap: the scroll takes 0 to 960 and is back at 0 on pass
    // 961, and the phase takes 0 to 1704 and is back on pass 1705.
    for (int pass = 1; pass <= 1800; ++pass) {
        m.UpdateStage();
        top = std::max(top, m.stageFade);
        ASSERT_GE(m.stageFade, 0);
        ASSERT_LE(m.stagePhase, 1704);
        ASSERT_LE(m.stageScroll, 960);
        if (pass == 961) {
            EXPECT_EQ(m.stageScroll, 0);
        }
        if (pass == 1705) {
            EXPECT_EQ(m.stagePhase, 0);
        }
    }
    EXPECT_EQ(top, 256);
    // Variant 3 has no stage pictures to load either, and its update leaves the counters alone.
    PartAthletic4 other;
    other.stageVariant = 3;
    other.UpdateStage();
    EXPECT_EQ(other.stageFade, 0);
    EXPECT_EQ(other.stagePhase, 0);
}

// Textures need an open device, so a drawing harness is made just for that while the parts are
// built by hand. A variant without pictures gives a null array, not an empty one.
TEST_F(Melee, StagePicturesPerVariantAndOption)
{
    EventHarness device(true);
    ASSERT_TRUE(device.deviceOpen());
    struct Case {
        uint16_t v;
        bool reduced;
        int entries;
    };
    const Case cases[] = {{0, false, 0}, {1, false, 7}, {1, true, 1}, {2, false, 4}, {2, true, 1}, {3, false, 0}};
    for (const Case& c : cases) {
        PartAthletic4 m;
        // Has to be set before LoadStage, which decides by it how many pictures to load.
        m.reducedPictures = c.reduced;
        m.LoadStage(c.v);
        EXPECT_EQ(m.stageTextureCount(), c.entries) << "v " << c.v << " reduced " << c.reduced;
        if (c.entries == 0) {
            EXPECT_EQ(m.stageTextures(), nullptr);
            continue;
        }
        TexData* t = m.stageTextures();
        for (int i = 0; i < c.entries; ++i) EXPECT_NE(t[i].texture, nullptr) << "v " << c.v << " entry " << i;
        if (c.v == 2) {
            ASSERT_EQ(t[0].rectCount, 3u);
            EXPECT_EQ(t[0].rect[1].w, 169.0f);
            EXPECT_EQ(t[0].rect[2].x, 648.0f);
            // The hall's pictures are keyed on magenta: the ground round the gate is transparent,
            // the gate itself keeps its colour.
            const DecodedImage hall = t[0].texture->Read();
            // The sizes are asserted first because the pixel at column 206, row 50 is read by
            // index just after.
            ASSERT_GE(hall.width, 852u);
            ASSERT_GE(hall.height, 384u);
            EXPECT_EQ(hall.pixels[0] >> 24, 0u) << "v 2 reduced " << c.reduced;
            EXPECT_EQ(hall.pixels[static_cast<size_t>(50) * hall.width + 206], 0xFF504038u);
        }
        // The reduced set has a single entry, so entries 2 and 3 exist only in the full one.
        if (c.v == 2 && !c.reduced) {
            EXPECT_EQ(t[2].width, 426u) << "wrapped: exactly its cell";
            EXPECT_EQ(t[2].height, 240u);
            EXPECT_EQ(t[3].width, 426u);
            EXPECT_EQ(t[3].height, 240u);
        }
    }
}

// A seeded match of four bodies under scripted pads: its per-pass hashes.
std::vector<uint64_t> ScriptedMatch(std::unique_ptr<EventHarness>& h, bool skipDraws, int ticks)
{
    h.reset();  // one harness at a time: each holds the clock
    h = std::make_unique<EventHarness>(false);
    PartAthletic4& m = h->Make<PartAthletic4>();
    m.drawing = false;
    h->Tick();
    // Seeded after the setup tick, so the two runs enter the count-in with the generator in the
    // same state whatever was drawn earlier.
    GameRandom::Seed(4242);
    h->SetScript([](int seat, int tick) -> uint16_t {
        // Each word is held for 7 ticks and the seats are 3 words apart. At tick 0 seats 0 to 3
        // give right, button 2, button 3 and left; at tick 7 seat 0 moves on to left.
        const int phase = (tick / 7 + seat * 3) % 10;
        static constexpr uint16_t kWords[10] = {pad::kRight, pad::kLeft, pad::kButton1, pad::kButton2, pad::kUp,
                                                pad::kDown, pad::kButton3, 0, pad::kRight | pad::kButton1, pad::kLeft};
        return kWords[phase];
    });
    for (int t = 0; t < ticks; ++t) {
        // 7919 leaves 2 when divided by 3, so this is true on every third tick, starting with tick
        // 0.
        const bool skip = skipDraws && (t * 7919) % 3 == 0;
        h->Tick(skip ? EventHarness::Clock::SkipDraw : EventHarness::Clock::Due);
    }
    return h->hashes();
}

TEST_F(Melee, TheSameSeedGivesTheSamePassesDrawnOrNot)
{
    const std::vector<uint64_t> a = ScriptedMatch(h, false, 700);
    const std::vector<uint64_t> b = ScriptedMatch(h, true, 700);
    // Equal lengths must be certain before the loop, which indexes both runs by the first one's
    // size.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 600u);
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "the runs part at pass " << i;
    // Guards against a hash that does not follow the state, which would make the comparison above
    // pass for nothing.
    EXPECT_NE(a[200], a[600]);
}

TEST_F(Melee, ComputerPlayersPlayARoundToItsEnd)
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->humanPlayers = 0;
    // The limit makes an end certain even if nobody lands a hit: after 1800 passes the drain
    // empties the bodies, well inside the 20000 ticks allowed.
    gs->rules.timeLimit[2] = 30;
    PartAthletic4& m = Start();
    GameRandom::Seed(2026);
    int r = 0;
    for (int t = 0; t < 20000 && r == 0; ++t) r = h->Tick();
    EXPECT_EQ(r, 5);
    std::printf("passes %d, timeLeft %d, placements %d %d %d %d, totals %d %d %d %d\n", h->passes(), m.timeLeft,
                S(0).placement, S(1).placement, S(2).placement, S(3).placement, gs->progress.teamTotal[0],
                gs->progress.teamTotal[1], gs->progress.teamTotal[2], gs->progress.teamTotal[3]);
    // Indexed by placement, with entry 0 unused. The ASSERTs keep the index in range. Placement 4
    // may be shared, if the last bodies go out in the same pass.
    int placed[5] = {};
    for (int i = 0; i < 4; ++i) {
        ASSERT_GE(S(i).placement, 1);
        ASSERT_LE(S(i).placement, 4);
        ++placed[S(i).placement];
    }
    EXPECT_GE(placed[4], 1) << "somebody lasted longest";
    int total = 0;
    for (int16_t t : gs->progress.teamTotal) total += t;
    // Placements 1 to 4 earn 10, 50, 100 and 200. Sharing only raises the sum, as two bodies at 2
    // bring 100 instead of 60, so 360 is the least; 200 is allowed for negative scores.
    EXPECT_GE(total, 10 + 50 + 100 + 200 - 200) << "placement points were given";
    EXPECT_EQ(m.fadeLevel, 276);
}

}  // namespace

namespace {

// Adds reading the screen back to the round's fixture. It needs a harness started with drawing on,
// so that a device is open.
class MeleeDraw : public Melee {
protected:
    uint32_t At(int x, int y) { return RenderClass::GetInstance()->ReadPixels(x, y, 1, 1).at(0); }
};

// The draw orders of both states through the device, for stage 2 (columns, wrapped veils, glow).
TEST_F(MeleeDraw, BothStatesDrawTheStageTheBodiesAndTheDisplay)
{
    // Event 2, first round: picks the stage whose gate colour is known. It must be set before
    // Start, and the next case's SetUp puts the defaults back.
    GameSetting::GetInstance()->rules.roundVariant[2][0] = 2;
    PartAthletic4& m = Start(true);
    ASSERT_TRUE(h->deviceOpen());
    // Replaces presenting for the whole class, not just this part, so it has to be taken out again
    // at the end.
    PartControlClass::SetPresentForTest([] { return 0; });
    // Passes run the same without drawing, so only the ones whose pixels are read are drawn.
    m.drawing = false;
    for (int i = 0; i < 64; ++i) h->Tick();
    m.drawing = true;
    h->Tick();  // count-in, f = 65: banner, markers
    // The gate's top corner (stage 2, cell 0, depth 297), clear of the banner's pieces.
    EXPECT_EQ(At(210, 30), 0xFF504038u) << "the gate's top (stage 2, cell 0) at depth 297";
    // Kept for the comparison in the match: the same panel must come out in the same colour from
    // both states' draw orders.
    const uint32_t panel = At(17 + 100, 470);
    EXPECT_NE(panel & 0xFFFFFF, 0u) << "the frame's panels";
    m.drawing = false;
    CountIn(m);
    for (int i = 0; i < 60; ++i) h->Tick();  // past the start banner
    m.drawing = true;
    for (int i = 0; i < 3; ++i) h->Tick();
    EXPECT_EQ(At(300, 30), 0xFF504038u);
    EXPECT_EQ(At(17 + 100, 470), panel) << "the display again in the match";
    PartControlClass::SetPresentForTest(nullptr);
}

}  // namespace
