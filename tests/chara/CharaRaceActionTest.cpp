// The race behaviour: course-out and pit rules, the section-entry push box, hit reactions and
// damage reduction, the jump table, slope following on a generated course, stat-up and drink.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "arms/DrinkClass.h"
#include "arms/OharaiClass.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaId.h"
#include "chara/CharaMotion.h"
#include "chara/CharaRaceAction.h"
#include "chara/FakeCharaWorld.h"
#include "chara/RaceBodyFixture.h"
#include "platform/GameRandom.h"
#include "world/StageHolder.h"

namespace {

// Runs one CharaRaceAction on one CharaData in a fake world and checks the body's status after
// counted frames. Step is one frame: the input goes into the history, ReadCommand picks the next
// state from it, and Action carries it out. Where a test needs a certain state at once, it skips
// ReadCommand and hands the state number to Action itself. Derived fixtures add an attack builder
// or load a stage. The attack list, weapon list and stage holder are singletons, so their content
// outlasts a test unless it is cleared.
constexpr uint16_t L = kInputLeft, R = kInputRight, A = kInputA, J = kInputJump;

class RaceBody : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves this function and keeps the test body from running, but a
        // derived SetUp that called it still carries on.
        ASSERT_TRUE(PlaceRaceBody(world, rec, CharaName::Tavra));
    }
    void TearDown() override { AttackList::GetInstance()->Reset(); }

    // The input must be pushed before ReadCommand runs, which would otherwise decide on the
    // previous frame's word. An inactive body isn't asked for a command and gets -1, meaning no
    // change of state.
    void Step(uint16_t input, const RaceCamera* camera = nullptr)
    {
        rec.PushInput(input, -1);
        const int next = rec.status.active != 0 ? action.ReadCommand(rec) : -1;
        // Action takes its last argument as a plain void pointer, so the const has to be cast
        // away.
        action.Action(rec, nullptr, next, const_cast<RaceCamera*>(camera));
    }
    int AttackCount() const
    {
        int n = 0;
        for (AttackData* a = AttackList::GetInstance()->Head(); a != nullptr; a = a->next) ++n;
        return n;
    }
    // This is a live reference, so it shows the values after the latest step. A test that needs an
    // earlier value copies it into a local first.
    const CharaStatus& S() const { return rec.status; }

    FakeCharaWorld world;
    CharaData rec;
    // It keeps counters between frames, such as offScreenFrames and inWater, so each test starts
    // with its own.
    CharaRaceAction action;
};

// ---- Course rules ----

TEST_F(RaceBody, BodyLeftBehindLeavesTheCourseAfter300FramesWithItsVitality)
{
    const RaceCamera camera{600.0f, 0.0f};  // the body is 300 left of the view's left edge
    // The limit is tested on both sides: 299 frames change nothing, and the 300th puts the body in
    // state 69.
    for (int i = 0; i < 299; ++i) Step(0, &camera);
    EXPECT_EQ(S().state, 0);
    Step(0, &camera);
    EXPECT_EQ(S().state, 69);
    EXPECT_EQ(S().courseOut, 1);
    EXPECT_FLOAT_EQ(S().x, -1000.0f);
    // Being left behind costs nothing, unlike the pit fall in the next test.
    EXPECT_FLOAT_EQ(S().vitality, 100.0f);
    // The course-out state is not tested again.
    for (int i = 0; i < 400; ++i) Step(0, &camera);
    EXPECT_EQ(S().state, 69);
}

TEST_F(RaceBody, PitFallLeavesAfter61FramesAndCostsAQuarter)
{
    // Below y 128 and more than 256 under the camera's top edge, off screen below.
    const RaceCamera camera{0.0f, -300.0f};
    // The pit rule is quicker than the 300 frames for being left behind: 60 frames pass and the
    // 61st takes the body out, with vitality going from 100 to 75.
    for (int i = 0; i < 60; ++i) Step(0, &camera);
    EXPECT_EQ(S().state, 0);
    Step(0, &camera);
    EXPECT_EQ(S().state, 69);
    EXPECT_FLOAT_EQ(S().vitality, 75.0f);
}

TEST_F(RaceBody, NullCameraAndHitStopKeepTheBodyOnTheCourse)
{
    // 400 frames would be well past the limit of 300, but without a camera there is no view to be
    // outside of.
    for (int i = 0; i < 400; ++i) Step(0, nullptr);
    EXPECT_EQ(S().state, 0);

    // A body in hit-stop does not count its frames off screen.
    const RaceCamera camera{600.0f, 0.0f};
    for (int i = 0; i < 299; ++i) {
        // A negative stateFrame is the hit-stop. It is set again before each step so that all 299
        // frames are spent in it.
        rec.status.stateFrame = -1;
        Step(0, &camera);
    }
    // Had the frames in hit-stop counted too, the total would be 598 and the body long gone.
    for (int i = 0; i < 299; ++i) Step(0, &camera);
    EXPECT_EQ(S().state, 0);
    EXPECT_EQ(action.offScreenFrames, 299);
}

TEST_F(RaceBody, GoalRunStartsOnTheFirstGroundedFrame)
{
    // The body has finished and is to leave to the left, but it is still in the air, so the goal
    // run has to wait.
    rec.status.out = 1;
    rec.status.goalLeft = 1;
    rec.status.airborne = 1;
    rec.status.state = 9;
    Step(0);
    EXPECT_NE(S().state, 66);
    rec.status.airborne = 0;
    rec.status.state = 0;
    Step(0);
    EXPECT_EQ(S().state, 66);
    EXPECT_EQ(S().facing, 0);
    const float x = S().x;
    Step(0);
    // The goal run moves 3 units a frame to the left without input, and defence mode 1 goes with
    // it.
    EXPECT_FLOAT_EQ(S().x, x - 3.0f);
    EXPECT_EQ(S().defenceMode, 1);
}

TEST_F(RaceBody, SectionEntryPushBoxLastsFiftyFramesInPlainStates)
{
    rec.status.sectionEntryTimer = 60;
    int boxes = 0;
    for (int i = 0; i < 60; ++i) {
        // Emptied before each step so that the list holds just the box added in this frame.
        AttackList::GetInstance()->Clear();
        Step(0);
        if (AttackCount() == 1) {
            ++boxes;
            const AttackData* a = AttackList::GetInstance()->Head();
            EXPECT_EQ(a->hitRule, 11u);
            EXPECT_EQ(a->breaksObject, 1);
            EXPECT_EQ(S().defenceMode, 1);
        }
    }
    // The timer runs for 60 frames but the box shows up in 50 of them, so 10 frames pass without a
    // box before the timer reaches 0.
    EXPECT_EQ(boxes, 50);
    EXPECT_EQ(S().sectionEntryTimer, 0);
    EXPECT_EQ(S().defenceMode, 0);

    // Any other state cuts the protection to 9 frames.
    rec.status.sectionEntryTimer = 60;
    rec.status.state = 28;
    rec.status.stateFrame = 5;
    Step(0);
    EXPECT_EQ(S().sectionEntryTimer, 9);
}

TEST_F(RaceBody, RunningIntoAWallTumblesWithoutDamage)
{
    world.Load({{200.0f, -400.0f, 3000.0f, 0.0f, 400.0f}}, {{0, 360.0f, 0.0f, 400.0f, 200.0f, 100.0f}});
    ASSERT_TRUE(world.loaded);
    Step(0);
    rec.PushInput(kInputDash | R, -1);
    // State 3, the run, is given directly, so the test doesn't depend on how a dash is read from
    // the input.
    action.Action(rec, nullptr, 3, nullptr);
    EXPECT_FLOAT_EQ(S().vitality, 99.0f);  // a run costs one point every 58 frames, from its first
    // The cap of 40 frames is below the 58 between two run costs. No second point can fall due, so
    // vitality must still be 99 after the tumble.
    for (int i = 0; i < 40 && S().state == 3; ++i) Step(R);
    EXPECT_EQ(S().state, 37);
    EXPECT_EQ(S().motion, 17);  // thrown back from the wall
    for (int i = 0; i < 60 && S().state == 37; ++i) Step(0);
    EXPECT_EQ(S().state, 8);
    EXPECT_FLOAT_EQ(S().vitality, 99.0f);
    EXPECT_LT(S().x, 360.0f);
}

TEST_F(RaceBody, ConnectedRunningAttackLandsIntoTheRun)
{
    rec.status.state = 3;
    rec.PushInput(0, -1);
    // Request 13 made from the run turns into state 24, the running attack.
    action.Action(rec, nullptr, 13, nullptr);
    ASSERT_EQ(S().state, 24);
    bool marked = false;
    for (int i = 0; i < 60 && S().state == 24; ++i) {
        AttackList::GetInstance()->Clear();
        Step(0);
        if (AttackData* a = AttackList::GetInstance()->Head(); a != nullptr && !marked) {
            EXPECT_EQ(a->launch, 1);
            // Written by hand in place of a struck body, since no opponent takes part. CheckOwnHit
            // finds the mark in the same frame, before the next turn empties the list.
            a->bodiesHit[0] = 2;
            marked = true;
        }
        action.CheckOwnHit(rec);
    }
    EXPECT_TRUE(marked);
    // An attack that connected lands back in the run.
    EXPECT_EQ(S().state, 3);
}

// ---- Hits ----

struct HitResult {
    // Vitality before the hit minus vitality after it, so a loss is positive.
    float loss;
    int state;
};

class RaceHits : public RaceBody {
protected:
    // Builds one attack, passes it straight to ReceiveAttack and reports what it did. The box
    // never enters the attack list, so no overlap search takes part in these tests.
    HitResult Hit(float damage, uint16_t owner = 1, uint8_t launch = 0)
    {
        AttackData a;
        a.damage = damage;
        a.ownerTeam = owner;
        // 0xFFFF is -1 in 16 bits, the sub-body number of a main body. An attack without an owner
        // has kNoOwner in both fields.
        a.ownerSubBody = owner == kNoOwner ? kNoOwner : 0xFFFF;
        a.attackFacing = 0;
        // A new id for each call makes every hit a separate attack rather than a repeat of the
        // last one.
        a.attackId = ++id;
        a.launch = launch;
        a.knockBackX = 2.0f;
        a.knockBackY = -3.0f;
        a.x1 = 290.0f;
        a.x2 = 310.0f;
        a.y1 = 150.0f;
        a.y2 = 170.0f;
        a.z2 = 217.0f;
        a.effectKind = 0;
        const float before = rec.status.vitality;
        action.ReceiveAttack(rec, nullptr, a, hurt);
        return {before - rec.status.vitality, rec.status.state};
    }
    HitRect hurt{290, 130, 310, 200};
    uint16_t id = 0;
};

TEST_F(RaceHits, LaterHitsOfASequenceLoseDamageButNeverBelowOne)
{
    rec.param.ratings[6] = 7;  // defence divisor 1.8
    const float d1 = Hit(9.0f).loss;
    // Stun is cleared between hits so that it can't build up to a blow-away, while hitsTaken goes
    // on counting the sequence.
    rec.status.stun = 0;
    const float d2 = Hit(9.0f).loss;
    rec.status.stun = 0;
    const float d3 = Hit(9.0f).loss;
    rec.status.stun = 0;
    const float d4 = Hit(9.0f).loss;
    EXPECT_FLOAT_EQ(d1, 9.0f / 1.8f);
    EXPECT_FLOAT_EQ(d2, 9.0f / 1.8f);
    // The first two hits do full damage, 9 / 1.8 = 5. The third counts as 8 and the fourth as 7
    // before the division, giving about 4.44 and 3.89.
    EXPECT_NEAR(d3, 8.0f / 1.8f, 1e-4f);
    EXPECT_NEAR(d4, 7.0f / 1.8f, 1e-4f);
    rec.status.stun = 0;
    // 1.5 / 1.8 is about 0.83 even without the reduction, so the loss is raised to 1.
    EXPECT_FLOAT_EQ(Hit(1.5f).loss, 1.0f);
}

TEST_F(RaceHits, StunBuildsFromHitStunsToTheBlowAway)
{
    rec.param.ratings[6] = 0;  // divisor 3
    EXPECT_EQ(Hit(30.0f).state, 28);  // stun 10
    EXPECT_EQ(S().motion, 14);        // hit from the front
    // Stun is now 20, yet the body isn't blown away: the limit of 18 is compared with the stun
    // before the hit, which was 10.
    EXPECT_EQ(Hit(30.0f).state, 29);  // stun 20
    EXPECT_EQ(Hit(3.0f).state, 31);   // 18 or more: 36 + d, blown away
    // The third hit does 3 / 3 = 1 and finds stun at 20, so stun is set to 36 + 1 = 37 instead of
    // growing to 21.
    EXPECT_EQ(S().stun, 37);
    EXPECT_EQ(world.effects.size(), 3u);
}

TEST_F(RaceHits, HitStunEndsAfter35FramesAndClearsTheCount)
{
    Hit(3.0f);
    ASSERT_EQ(S().state, 28);
    for (int i = 0; i < 34; ++i) Step(0);
    EXPECT_EQ(S().state, 28);
    Step(0);
    EXPECT_EQ(S().state, 0);
    // With the count cleared, the next hit starts a new sequence at full damage.
    EXPECT_EQ(S().hitsTaken, 0);
}

TEST_F(RaceHits, OwnerlessAttacksAndCrowdedHitRowsAreSafe)
{
    EXPECT_EQ(Hit(3.0f, kNoOwner).state, 28);
    AttackData a;
    a.damage = 3.0f;
    a.ownerTeam = 2;
    // With each entry taken there is no place left to note this body, and the entries already
    // there must not be overwritten.
    for (uint16_t& t : a.bodiesHit) t = 3;
    a.attackId = 99;
    action.ReceiveAttack(rec, nullptr, a, hurt);
    EXPECT_EQ(a.bodiesHit[0], 3);
    EXPECT_EQ(a.bodiesHit[2], 3);
}

TEST_F(RaceHits, AcceptanceByRuleModeAndOwner)
{
    struct Case {
        uint32_t rule;
        uint16_t mode;
        bool own;
        bool hit;
    };
    // Rule 3 gets through defence mode 1 but not 2, and rule 0 through neither. Rule 10 reaches
    // just the attacker's own body, which rule 0 spares. Rule 11, the section-entry push box, does
    // not count as a hit on a body in mode 0.
    const Case cases[] = {
        {0, 0, false, true},  {0, 1, false, false}, {3, 1, false, true}, {3, 2, false, false},
        {7, 1, false, true},  {11, 0, false, false}, {12, 3, false, true}, {0, 4, false, false},
        {0, 0, true, false},  {9, 0, true, true},   {10, 0, false, false}, {10, 0, true, true},
    };
    for (const Case& c : cases) {
        // Reset for each case, since a count of exactly 1 afterwards is how the test tells that
        // the attack was accepted.
        rec.status.hitsTaken = 0;
        rec.status.defenceMode = c.mode;
        rec.status.downHits = 0;
        AttackData a;
        a.hitRule = c.rule;
        a.damage = 2.0f;
        a.attackId = ++id;
        a.ownerTeam = c.own ? static_cast<uint16_t>(rec.param.team) : 3;
        a.ownerSubBody = c.own ? static_cast<uint16_t>(rec.param.subBody) : 0;
        action.ReceiveAttack(rec, nullptr, a, hurt);
        EXPECT_EQ(rec.status.hitsTaken == 1, c.hit) << c.rule << " " << c.mode << " " << c.own;
        EXPECT_EQ(rec.status.downHits, 0);
        // An accepted hit leaves the body in a stun state, which must not carry over into the next
        // case.
        rec.status.state = 0;
    }
}

// ---- Tables ----

TEST(RaceTables, JumpFramesRunSpeedsAndTheRise)
{
    CharaRaceAction a;
    CharaData rec;
    CharaStatus s;
    const int expected[8] = {17, 16, 14, 13, 11, 10, 8, 7};
    // A better jump rating is a lower level and gives a longer rise, from 17 frames at level 0
    // down to 7 at level 7.
    for (int level = 0; level < 8; ++level) EXPECT_EQ(a.GetJumpFrames(rec, level, s, 0), expected[level]);
    EXPECT_EQ(a.GetRunSpeed(rec, 0, s, 0), 5.5f * 0.75f);
    EXPECT_EQ(a.GetRunSpeed(rec, 1, s, 0), 5.2f * 0.75f);
    // 5.2f * 0.75f differs from 3.9f in its last bits. The speed must stay a product of the two
    // floats, as a rounded constant would fail the exact comparison above.
    EXPECT_NE(a.GetRunSpeed(rec, 1, s, 0), 3.9f);
    EXPECT_EQ(a.GetRunSpeed(rec, 0, s, 1), 6.0f * 0.75f);
    // Level 8 lies past the eight levels and gives no speed at all.
    EXPECT_EQ(a.GetRunSpeed(rec, 8, s, 0), 0.0f);
    EXPECT_EQ(a.GetRecoverFrames(2, s, 0), 102);
    // Pins the exact bits of the rise per frame, which is slightly below 4.83.
    EXPECT_EQ(std::bit_cast<uint32_t>(4.8299994f), 0x409A8F5Bu);
    EXPECT_EQ(a.GetFallSpeed(0, 7.5f, 0), 7.5599995f);
}

TEST_F(RaceBody, HeldJumpRisesForTheJumpFramesThenFalls)
{
    // Rating 0 with no stat bonus is jump level 0, the one with 17 rising frames.
    rec.param.ratings[5] = 0;
    rec.status.stats[2] = 0;
    Step(0);
    Step(J);
    ASSERT_EQ(S().state, 5);
    Step(J);
    Step(J);
    ASSERT_EQ(S().state, 6);
    float y = S().y;
    // Up is towards smaller y, so the earlier y minus the new one is the rise. All 17 frames climb
    // the same 4.83, about 82 units in total, and the next frame climbs less.
    for (int f = 1; f <= 17; ++f) {
        Step(J);
        EXPECT_NEAR(y - S().y, 4.8299994f, 1e-4f) << f;
        y = S().y;
    }
    Step(J);
    EXPECT_LT(y - S().y, 4.8299994f);
}

TEST_F(RaceBody, TintNeverGoesNegative)
{
    rec.status.tintTimer = 63;  // three frames before the flash: the step would be negative
    rec.status.tintColour = 0xFFFFFF;
    Step(0);
    // A negative step would wrap round in the packed colour and show as a bright tint, so it has
    // to end at 0.
    EXPECT_EQ(S().colour & 0xFFFFFFu, 0u);
    EXPECT_EQ(S().tintTimer, 62);
}

// ---- A generated course ----

class RaceCourse : public RaceBody {
protected:
    void SetUp() override
    {
        // The base class places the body first; the stage loaded afterwards then takes the place
        // of the one in the holder.
        RaceBody::SetUp();
        StageHolder* holder = StageHolder::GetInstance();
        holder->Release();
        holder->Create(1);
        ASSERT_TRUE(holder->LoadRaceStage(7, 0));  // a long slope up to the right from x 340
    }
};

TEST_F(RaceCourse, WalkingBodyFollowsTheSlopeOneUnitAbove)
{
    rec.status.x = 300.0f;
    rec.status.y = 0.0f;
    rec.status.z = 350.0f;
    // One frame without input lets the body settle on the ground before it starts to walk.
    Step(0);
    for (int i = 0; i < 150; ++i) Step(R);
    ASSERT_EQ(S().state, 1);
    ASSERT_GT(S().x, 500.0f);
    // Surface height on the ramp: 0 at x 340, -112 at x 1100.
    const float surface = -112.0f * (S().x - 340.0f) / 760.0f;
    EXPECT_NEAR(S().y, surface - 1.0f, 1.5f);
    EXPECT_EQ(S().airborne, 0);
}

TEST_F(RaceBody, DepthSpeedOnASlopeHalvesOnlyWhereItFallsAwayAlongZAlone)
{
    // One slope under the body from z 100 to 300, falling by 50 towards +z; its x edge is level
    // (flags 4), falls too (flags 2 + 4) or the slope rises towards +z (flags 0).
    struct Case {
        const char* name;
        float yAtXEnd;  // height of the corner (1000, 100)
        float yFar;     // height of the edge at z 300 (at x 0)
        float dz;       // walking down: the depth speed per frame
    };
    const Case cases[] = {
        {"falls away along z only (flags 4): half speed", 200.0f, 250.0f, 1.0f},
        {"falls along x as well (flags 6): full speed", 250.0f, 250.0f, 2.0f},
        {"rises along z (flags 0): full speed", 200.0f, 150.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageFileWriter w;
        // The drop along x is added to the far corner as well, which keeps the four corners in one
        // plane.
        const float dropX = c.yAtXEnd - 200.0f;
        w.Quad(StageType::QuadFloor, {0, 200, 100}, {0, c.yFar, 300}, {1000, c.yFar + dropX, 300},
               {1000, c.yAtXEnd, 100});
        StageHolder* holder = StageHolder::GetInstance();
        holder->Release();
        holder->Create(1);
        ASSERT_TRUE(StageOpen().ParseStage(*holder->Current(), w.Bytes()));
        rec.status.state = 0;
        rec.status.x = 300.0f;
        rec.status.z = 200.0f;
        // At z 200 the body is halfway down the quad and at x 300 it is 0.3 along it, then 1 is
        // taken off to stand above the surface. For flags 6 that gives 200 + 25 + 15 - 1 = 239.
        rec.status.y = 200.0f + (c.yFar - 200.0f) * 0.5f + dropX * 0.3f - 1.0f;
        rec.status.airborne = 0;
        Step(0);
        // Two frames of input bring the body into its walk, so that the step measured below is a
        // full walking frame.
        Step(kInputDown);
        Step(kInputDown);
        ASSERT_EQ(S().state, 1);
        ASSERT_EQ(S().airborne, 0);
        const float z = S().z;
        Step(kInputDown);
        EXPECT_EQ(S().state, 1);
        EXPECT_FLOAT_EQ(S().z - z, c.dz);
    }
}

// ---- Weapons ----

TEST_F(RaceBody, StatUpWithAllStatsFullStillFlashesAndSpendsTheCharge)
{
    auto wand = std::make_unique<OharaiClass>();
    wand->kind = ArmsList::kWand;
    OharaiClass* w = wand.get();
    // The record takes over the wand. The raw pointer stays usable for the checks until
    // DestroyHeldArms frees it.
    rec.HoldArms(wand.release());
    // A rating of 0 is already the best, so no stat has room to rise.
    for (int& r : rec.param.ratings) r = 0;
    rec.status.state = 0;
    rec.PushInput(0, -1);
    action.State49(rec, 49);
    for (int i = 0; i < 5; ++i) action.Action(rec, nullptr, -1, nullptr);
    // The charge is spent although nothing was raised.
    EXPECT_EQ(w->charged, 0);
    EXPECT_EQ(S().stats[0] + S().stats[1] + S().stats[2] + S().stats[3], 0);
    EXPECT_GT(S().tintTimer, 0);
    rec.DestroyHeldArms();
}

TEST_F(RaceBody, StatUpFindsTheOnlyStatWithRoomLast)
{
    // Seed 1 draws 41, 18467, 6334, 26500: stats 1, 3, 2, 0 in that order.
    auto wand = std::make_unique<OharaiClass>();
    wand->kind = ArmsList::kWand;
    rec.HoldArms(wand.release());
    for (int& r : rec.param.ratings) r = 0;
    // This gives stat 0 room to rise and leaves the other three full. The draws' remainders by 4
    // are 1, 3, 2 and 0, so the search finds it on its fourth try.
    rec.param.ratings[1] = 3;
    action.State49(rec, 49);
    for (int i = 0; i < 5; ++i) action.Action(rec, nullptr, -1, nullptr);
    EXPECT_EQ(S().stats[0], 1);
    EXPECT_EQ(S().tintColour, 0xC80000u);
    // The fifth number of the sequence comes next. One draw more or less would shift all the
    // random numbers after it.
    EXPECT_EQ(GameRandom::Next(), 19169);  // exactly four draws were made
    rec.DestroyHeldArms();
}

TEST_F(RaceBody, DrinkSipsFourUnitsAndStopsAt255)
{
    auto drink = std::make_unique<DrinkClass>();
    drink->kind = ArmsList::kDrink;
    drink->amount = 6;
    DrinkClass* d = drink.get();
    rec.HoldArms(drink.release());
    rec.status.vitality = 100.0f;
    rec.PushInput(A, -1);
    action.State50(rec, 50);
    for (int i = 0; i < 4; ++i) {
        rec.PushInput(A, -1);
        action.Action(rec, nullptr, -1, nullptr);
    }
    // The amount is read as signed 16-bit because the last sip can take it below 0.
    EXPECT_EQ(static_cast<int16_t>(d->amount), 2);
    EXPECT_FLOAT_EQ(S().vitality, 104.0f);
    for (int i = 0; i < 18; ++i) {
        rec.PushInput(A, -1);
        action.Action(rec, nullptr, -1, nullptr);
    }
    // The second sip finds 2 units left and still takes 4, ending at -2, and it gives the full 4
    // points of vitality.
    EXPECT_EQ(static_cast<int16_t>(d->amount), -2);
    EXPECT_FLOAT_EQ(S().vitality, 108.0f);
    for (int i = 0; i < 20; ++i) {
        rec.PushInput(A, -1);
        action.Action(rec, nullptr, -1, nullptr);
    }
    EXPECT_EQ(S().state, 0);
    // With the drink used up, the button held for 20 more frames brings no third sip, and the body
    // stands again.
    EXPECT_FLOAT_EQ(S().vitality, 108.0f);

    d->amount = 6;
    rec.status.vitality = 253.0f;
    action.State50(rec, 50);
    for (int i = 0; i < 4; ++i) action.Action(rec, nullptr, -1, nullptr);
    EXPECT_FLOAT_EQ(S().vitality, 255.0f);
    // Reaching 255 ends the drink: the amount becomes 0, not the 2 that a sip of 4 out of 6 would
    // leave.
    EXPECT_EQ(d->amount, 0);
    rec.DestroyHeldArms();
}

TEST_F(RaceBody, ThrownWeaponsLaunchOnTheirFirstFlightFrame)
{
    // After the throw's first update: pushed 20 ahead off the hand (a wand 8 up too), then its
    // own first move. A ball leaves with the rise of 10 (less one frame of 0.25), a wand with its
    // lob of (3.4, -5.2) (less one frame of 0.2).
    struct Case {
        uint16_t kind;
        float lift;    // the launch push upwards
        float vx, vy;  // after the first update, facing right
    };
    for (const Case c : {Case{ArmsList::kBall, 0.0f, 1.0f, -9.75f}, Case{ArmsList::kWand, 8.0f, 3.4f, -5.0f}}) {
        // The list is emptied so that Update below moves nothing but this throw's weapon.
        ArmsList::GetInstance()->Clear();
        std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(c.kind, 0, 0);
        ASSERT_NE(w, nullptr);
        ArmsDataClass* weapon = w.get();
        rec.HoldArms(w.release());
        rec.status.state = 0;
        rec.PushInput(0, -1);
        action.Action(rec, nullptr, kStateWeaponThrow, nullptr);
        // The weapon leaves the hand some frames into the throw. The cap of 60 turns a throw that
        // never lets go into a failure instead of an endless loop.
        for (int i = 0; i < 60 && rec.heldArms != nullptr; ++i) action.Action(rec, nullptr, -1, nullptr);
        ASSERT_EQ(rec.heldArms, nullptr) << c.kind;
        EXPECT_EQ(weapon->x, S().x) << "it leaves from the thrower's x";
        const float y0 = weapon->y;
        ArmsList::GetInstance()->Update();
        EXPECT_FLOAT_EQ(weapon->vx, c.vx) << c.kind;
        EXPECT_FLOAT_EQ(weapon->vy, c.vy) << c.kind;
        // A ball is 20 + 1 = 21 ahead of the thrower after one update, a wand 20 + 3.4 = 23.4. The
        // wand is also 8 + 5 = 13 higher than at its release.
        EXPECT_FLOAT_EQ(weapon->x, S().x + 20.0f + c.vx) << c.kind;
        EXPECT_FLOAT_EQ(weapon->y, y0 - c.lift + c.vy) << c.kind;
    }
    // A sword flies level at the throw speed from 20 ahead, released half its throw height lower.
    float releaseY[2] = {0.0f, 0.0f};
    for (int i = 0; i < 2; ++i) {
        ArmsList::GetInstance()->Clear();
        std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0);
        ArmsDataClass* sword = w.get();
        // The two rounds differ in the grip alone, 0 and then 20, so the difference in release
        // height comes from it.
        sword->gripX = static_cast<int16_t>(20 * i);
        rec.HoldArms(w.release());
        rec.status.state = 0;
        rec.PushInput(0, -1);
        action.Action(rec, nullptr, kStateWeaponThrow, nullptr);
        for (int f = 0; f < 60 && rec.heldArms != nullptr; ++f) action.Action(rec, nullptr, -1, nullptr);
        ASSERT_EQ(rec.heldArms, nullptr);
        releaseY[i] = sword->y;
        const float speed = sword->vx;
        EXPECT_GT(speed, 0.0f);
        ArmsList::GetInstance()->Update();
        EXPECT_FLOAT_EQ(sword->x, S().x + 20.0f + speed);
        EXPECT_EQ(sword->vy, 0.0f);
        // The sword has no vertical speed; the 8 units upwards are a single push at launch.
        EXPECT_FLOAT_EQ(sword->y, releaseY[i] - 8.0f);
    }
    // Half of the grip of 20, and lower down because y grows downwards.
    EXPECT_FLOAT_EQ(releaseY[1] - releaseY[0], 10.0f);
    ArmsList::GetInstance()->Clear();
}

TEST_F(RaceBody, WeaponStatesWithoutAWeaponStand)
{
    for (int state : {45, 46, 26, 27}) {
        // Starting from the run shows that state 0 is really entered and not just left over.
        rec.status.state = 3;
        rec.status.airborne = 0;
        rec.PushInput(0, -1);
        action.Action(rec, nullptr, state, nullptr);
        EXPECT_EQ(S().state, 0) << state;
    }
    // The air throw with no weapon falls on and throws nothing.
    rec.status.airborne = 1;
    rec.status.y = 100.0f;
    action.Action(rec, nullptr, 55, nullptr);
    for (int i = 0; i < 12; ++i) action.Action(rec, nullptr, -1, nullptr);
    // The count covers the whole shared list, so it relies on earlier tests leaving no weapons
    // behind.
    EXPECT_EQ(ArmsList::GetInstance()->Count(), 0);
}

}  // namespace

namespace {

// Uses a stage with water and puts the body at y 0 and z 300; the test picks the x that is in the
// water.
class RaceWater : public RaceBody {
protected:
    void SetUp() override
    {
        RaceBody::SetUp();
        StageHolder* holder = StageHolder::GetInstance();
        holder->Release();
        holder->Create(1);
        ASSERT_TRUE(holder->LoadRaceStage(0, 0));  // water from x 400 to 560
        rec.status.y = 0.0f;
        rec.status.z = 300.0f;
    }
};

TEST_F(RaceWater, RunningInWaterIsSlowerAndALandingSplashes)
{
    rec.status.x = 420.0f;
    rec.PushInput(R, -1);
    action.Action(rec, nullptr, 3, nullptr);
    // Taken after the frame that starts the run, so the distance below is that of one plain
    // running frame.
    const float x = S().x;
    Step(R);
    const float speed = action.GetRunSpeed(rec, rec.param.ratings[4], S(), 0);
    // Running in water covers 0.68 of the dry speed for the same rating.
    EXPECT_NEAR(S().x - x, speed * 0.68f, 1e-4f);
    EXPECT_NE(S().waterDepth, 0);
    EXPECT_EQ(S().onWaterSurface, 1);

    // A jump that comes down in the water splashes once.
    rec.status.x = 450.0f;
    rec.status.y = -60.0f;
    rec.status.state = 7;
    rec.status.airborne = 1;
    // The run above has already been in the water. Clearing the flag makes sure that the 1
    // expected below comes from this landing.
    action.inWater = 0;
    action.Action(rec, nullptr, 9, nullptr);
    for (int i = 0; i < 60 && S().state == 9; ++i) Step(0);
    EXPECT_EQ(S().state, 8);
    EXPECT_EQ(action.inWater, 1);
    EXPECT_EQ(action.waterSplash, 1);
}

TEST_F(RaceBody, SectionEntryDropsTheBodyInAndCannotLandAtOnce)
{
    rec.status.sectionEntryTimer = 60;
    rec.status.y = 199.0f;  // the first frame's drop passes the floor: it is not tested then
    const float x = S().x;
    rec.PushInput(0, -1);
    action.Action(rec, nullptr, 9, nullptr);
    EXPECT_EQ(S().state, 9);
    EXPECT_FLOAT_EQ(S().x, x + 4.0f);
    // The floor is at 200 and the body is now below it but still falling, as this frame makes no
    // landing test.
    EXPECT_GT(S().y, 200.0f);

    rec.status.y = 190.0f;
    rec.status.sectionEntryTimer = 60;
    action.Action(rec, nullptr, 9, nullptr);
    // The direct call to Action above was the first frame, so counting starts at 1. More than 2 at
    // the end means that at least two further steps passed before the landing.
    int frames = 1;
    for (; frames < 30 && S().state == 9; ++frames) Step(0);
    EXPECT_EQ(S().state, 8);
    EXPECT_GT(frames, 2);
}

TEST_F(RaceBody, WalkInAndFalseStart)
{
    rec.status.facing = 0;
    rec.PushInput(0, -1);
    action.Action(rec, nullptr, 67, nullptr);
    const float x = S().x;
    Step(L);
    // The body faces left and left is held, yet it moves 2 units to the right: the walk-in ignores
    // the player's input.
    EXPECT_FLOAT_EQ(S().x, x + 2.0f);
    EXPECT_EQ(S().state, 67);

    rec.status.pendingPoints = 0;
    action.Action(rec, nullptr, 68, nullptr);
    EXPECT_EQ(S().defenceMode, 1);
    for (int i = 0; i < 60 && S().state == 68; ++i) Step(0);
    // The false start ends by itself within 60 frames and leads to state 33, not back to standing.
    EXPECT_EQ(S().state, 33);
}

}  // namespace
