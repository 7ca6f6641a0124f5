// The Tinkon behaviour: the fixed stun and its reactions, blasts and landing damage, the down
// state and getting up, the launch of a body that is out, and weapon use with the level rule.
#include <gtest/gtest.h>

#include <memory>

#include "arms/ArmsList.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaId.h"
#include "chara/CharaMotion.h"
#include "chara/CharaTinkonAction.h"
#include "chara/FakeCharaWorld.h"
#include "platform/GameRandom.h"

namespace {

// Drives a single body through its behaviour, one frame per call, and checks the status fields it
// leaves behind. Input goes through Step, which feeds a word in and lets the body's own command
// reading choose the next state, while some tests call Action with a state number to force a move.
// Hits go through Punch and Receive, past the attack list. The attack list, the weapon list and
// the random generator are shared by the whole process, so set-up resets the first and reseeds the
// last, and tests that depend on the weapon list clear it or compare counts.
constexpr uint16_t A = kInputA, B = kInputB;

class TinkonBody : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Load({{375.0f, -200.0f, 1200.0f, -50.0f, 50.0f}}, {});
        ASSERT_TRUE(world.loaded);
        SetCharaParam(rec.param, CharaName::Tavra, -1, 0);
        InitCommonMotion(rec, CharaName::Tavra, -1);
        rec.param.team = 0;
        rec.status.active = 1;
        rec.status.vitality = 100.0f;
        rec.status.facing = 1;
        rec.status.recoverCount = -1;
        rec.status.x = 400.0f;
        rec.status.y = 375.0f;
        rec.status.z = 1.0f;
        AttackList::GetInstance()->Reset();
        GameRandom::Seed(1);
    }
    void TearDown() override { AttackList::GetInstance()->Reset(); }

    // The word must be pushed before ReadCommand, which chooses the next state from the body's
    // record. An inactive body is given -1, so Action still runs for it but no command is read.
    void Step(uint16_t input)
    {
        rec.PushInput(input, -1);
        const int next = rec.status.active != 0 ? action.ReadCommand(rec) : -1;
        action.Action(rec, nullptr, next, nullptr);
    }
    // Each call replaces the attack that the fixture owns, so a reference from an earlier Punch is
    // dead after the next one. The id rises with each call, which keeps two punches in one test
    // from passing as the same attack. Owner team 2 differs from the body's team 0.
    AttackData& Punch(float damage = 8.0f, uint32_t rule = 0)
    {
        attack = std::make_unique<AttackData>();
        attack->damage = damage;
        attack->hitRule = rule;
        attack->ownerTeam = 2;
        attack->ownerSubBody = 0xFFFF;
        attack->attackId = ++id;
        attack->attackFacing = 0;
        attack->effectKind = 0;
        attack->knockBackX = 2.0f;
        attack->knockBackY = -4.0f;
        attack->x1 = 390.0f;
        attack->x2 = 410.0f;
        attack->y1 = 330.0f;
        attack->y2 = 345.0f;
        attack->z2 = 18.0f;
        return *attack;
    }
    void Receive(AttackData& a) { action.ReceiveAttack(rec, nullptr, a, hurt); }
    const CharaStatus& S() const { return rec.status; }

    FakeCharaWorld world;
    CharaData rec;
    CharaTinkonAction action;
    std::unique_ptr<AttackData> attack;
    // Left, top, right, bottom: 20 wide around x 400 and 72 high, ending on the floor at 375. It
    // stays put when the body moves.
    HitRect hurt{390, 303, 410, 375};
    uint16_t id = 0;
};

TEST_F(TinkonBody, PunchStunsSecondPunchBlowsAway)
{
    Receive(Punch());
    EXPECT_FLOAT_EQ(S().vitality, 100.0f);
    EXPECT_EQ(S().stun, 20);
    EXPECT_EQ(S().state, 29);
    // 30 frames is half of the 60 the heavy stun lasts, so the second punch meets a body still in
    // state 29. Its stun goes from 20 to 56, a gain of 36 and not another 20, and the 8 points of
    // damage never touch vitality.
    for (int i = 0; i < 30; ++i) Step(0);
    Receive(Punch());
    EXPECT_EQ(S().stun, 56);
    EXPECT_EQ(S().state, 31);
    EXPECT_FLOAT_EQ(S().vitality, 100.0f);
}

TEST_F(TinkonBody, HeavyStunLasts60FramesAndTheStunIsForgotten20Later)
{
    Receive(Punch());
    for (int i = 0; i < 59; ++i) Step(0);
    EXPECT_EQ(S().state, 29);
    Step(0);
    EXPECT_EQ(S().state, 0);
    // The stun total outlives the state by 20 frames. Once it is back to 0, the same punch gives
    // state 29 again instead of the 31 that a second hit brings.
    for (int i = 0; i < 20; ++i) Step(0);
    EXPECT_EQ(S().stun, 0);
    Receive(Punch());
    EXPECT_EQ(S().state, 29);
}

TEST_F(TinkonBody, CounterHitOnAnAttackingBody)
{
    // Hitting a body in mid-attack doubles the stun of a first punch, 40 against 20, and takes it
    // straight to state 31.
    rec.status.attacking = 1;
    Receive(Punch());
    EXPECT_EQ(S().stun, 40);
    EXPECT_EQ(S().state, 31);
    ASSERT_EQ(world.effects.size(), 2u);
    EXPECT_EQ(world.effects[1].type, 100);
    EXPECT_EQ(attack->counterHits[0], 0);
}

TEST_F(TinkonBody, BlastsByDamage)
{
    struct Case {
        float damage;
        int state;
    };
    // With rule 12 the damage does come off vitality, and its size picks the reaction: 35 still
    // gives 29, while 36 gives 31. One body serves all the cases, so what a blast leaves behind is
    // put back before each.
    for (const Case c : {Case{10.0f, 28}, Case{18.0f, 29}, Case{35.0f, 29}, Case{36.0f, 31}}) {
        rec.status.stun = 0;
        rec.status.state = 0;
        rec.status.airborne = 0;
        rec.status.defenceMode = 0;
        rec.status.vitality = 100.0f;
        Receive(Punch(c.damage, 12));
        EXPECT_FLOAT_EQ(S().vitality, 100.0f - c.damage) << c.damage;
        EXPECT_EQ(S().state, c.state) << c.damage;
    }
}

TEST_F(TinkonBody, LandingDamageIsAtLeastOne)
{
    rec.param.ratings[6] = 7;
    // The reference allows the attack to be altered before it is received. The punch itself takes
    // no vitality, so the one point missing at the end comes from the landing: 1.5 is lowered by
    // the rating, but not below 1.
    AttackData& a = Punch();
    a.launch = 1;
    a.landingDamage = 1.5f;
    Receive(a);
    ASSERT_EQ(S().state, 31);
    // The limit of 60 ends the loop even if the body never lands; the check on state 33 then
    // reports it.
    for (int i = 0; i < 60 && S().state == 31; ++i) Step(0);
    EXPECT_EQ(S().state, 33);
    EXPECT_FLOAT_EQ(S().vitality, 99.0f);
    EXPECT_FLOAT_EQ(S().y, 375.0f);
}

TEST_F(TinkonBody, DownGetsUpAtFrame59AndPressesShortenIt)
{
    rec.param.ratings[7] = 0;  // 24 frames of recovery
    action.StateDown(rec, 33);
    for (int f = 1; f < 59; ++f) {
        Step(0);
        ASSERT_EQ(S().state, 33) << f;
    }
    Step(0);
    EXPECT_EQ(S().state, 38);

    // Back to 0, so that the second fall starts from a standing state. After 35 idle frames, one
    // frame with both buttons gets the body up at frame 36, 23 sooner than without presses.
    rec.status.state = 0;
    action.StateDown(rec, 33);
    for (int f = 1; f < 36; ++f) Step(0);
    Step(A | B);
    EXPECT_EQ(S().state, 38);
}

TEST_F(TinkonBody, DownWithoutVitalityVanishes)
{
    rec.status.vitality = 0.0f;
    // With no vitality left the down state is passed over: the body goes to 65 at once and is
    // inactive 19 frames later.
    action.StateDown(rec, 33);
    EXPECT_EQ(S().state, 65);
    for (int i = 0; i < 19; ++i) Step(0);
    EXPECT_EQ(S().active, 0);
}

TEST_F(TinkonBody, LaunchWaitsSixFramesThenRisesToMinus507)
{
    Step(0);
    rec.status.out = 1;
    Step(0);
    EXPECT_EQ(S().state, 70);
    for (int i = 0; i < 5; ++i) Step(0);
    EXPECT_FLOAT_EQ(S().y, 375.0f);
    Step(0);
    EXPECT_FLOAT_EQ(S().y, 361.0f);
    // The first rise is 14, from 375 to 361. At that rate the 882 up to -507 would take 63 frames,
    // so 200 also show that the body stops there and remains active.
    for (int i = 0; i < 200; ++i) Step(0);
    EXPECT_FLOAT_EQ(S().y, -507.0f);
    EXPECT_EQ(S().defenceMode, 1);
    EXPECT_EQ(S().active, 1);
}

TEST_F(TinkonBody, AirborneOutBodyLaunchesOnlyOnceGrounded)
{
    rec.status.out = 1;
    rec.status.airborne = 1;
    rec.status.state = 9;
    rec.status.y = 300.0f;
    Step(0);
    EXPECT_EQ(S().state, 9);
    for (int i = 0; i < 40 && S().state != 70; ++i) Step(0);
    EXPECT_EQ(S().state, 70);
}

TEST_F(TinkonBody, SwingsOfTheEventWeaponsCarryALevel)
{
    struct Case {
        uint16_t kind;
        uint16_t level;
    };
    for (const Case c : {Case{ArmsList::kRedWand, 6}, Case{ArmsList::kRedWand2, 6}, Case{ArmsList::kSword, 0}}) {
        std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(c.kind, 0, 0);
        ASSERT_NE(w, nullptr);
        // A short lead brings the blow out within the three frames run below, after the one that
        // starts state 45.
        w->swingLead = 3;
        w->swingRecovery = 4;
        // The body takes the weapon over here; DestroyHeldArms at the end of the case frees its
        // hands for the next kind.
        rec.HoldArms(w.release());
        rec.param.ratings[2] = 3;
        rec.status.stats[1] = 2;
        rec.status.state = 0;
        // Emptied so that Head can only be the attack of this swing.
        AttackList::GetInstance()->Clear();
        rec.PushInput(0, -1);
        action.Action(rec, nullptr, 45, nullptr);
        for (int i = 0; i < 3; ++i) action.Action(rec, nullptr, -1, nullptr);
        const AttackData* a = AttackList::GetInstance()->Head();
        ASSERT_NE(a, nullptr) << c.kind;
        EXPECT_EQ(a->level, c.level) << c.kind;
        rec.DestroyHeldArms();
    }
}

TEST_F(TinkonBody, ThrowReleasesTheWeaponIntoTheList)
{
    std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(ArmsList::kKnife, 0, 0);
    ASSERT_NE(w, nullptr);
    w->throwLead = 2;
    w->throwRecovery = 3;
    rec.HoldArms(w.release());
    const int before = ArmsList::GetInstance()->Count();
    rec.PushInput(0, -1);
    action.Action(rec, nullptr, 52, nullptr);
    for (int i = 0; i < 9; ++i) action.Action(rec, nullptr, -1, nullptr);
    EXPECT_EQ(rec.heldArms, nullptr);
    EXPECT_EQ(ArmsList::GetInstance()->Count(), before + 1);
    // Positions count from 1: with 0 weapons before the throw, the new one is at 1. The weapon in
    // the hand was not part of the count.
    ArmsDataClass* thrown = ArmsList::GetInstance()->GetAt(before + 1);
    ASSERT_NE(thrown, nullptr);
    EXPECT_GT(thrown->vx, 0.0f);
    EXPECT_EQ(thrown->owner, 0);
    for (int i = 0; i < 20; ++i) action.Action(rec, nullptr, -1, nullptr);
    EXPECT_EQ(S().state, 0);
}

TEST_F(TinkonBody, ThrownWeaponsLaunchOnTheirFirstFlightFrame)
{
    // The throw state's release, then one update: 20 ahead off the hand (8 up but for the ball);
    // a sword flies level, a ball rises at 10 (less a frame of 0.25), a wand lobs at (3.4, -5.2)
    // (less 0.2).
    struct Case {
        uint16_t kind;
        float lift;    // the launch push upwards
        float vx, vy;  // after the first update; vx 0 = the throw speed
    };
    for (const Case c : {Case{ArmsList::kSword, 8.0f, 0.0f, 0.0f}, Case{ArmsList::kBall, 0.0f, 1.0f, -9.75f},
                         Case{ArmsList::kWand, 8.0f, 3.4f, -5.0f}}) {
        ArmsList::GetInstance()->Clear();
        std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(c.kind, 0, 0);
        ASSERT_NE(w, nullptr);
        // Ownership moves from the pointer to the body and, at the throw, to the list. This plain
        // pointer follows the weapon through both and is good until the list is cleared.
        ArmsDataClass* weapon = w.get();
        rec.HoldArms(w.release());
        rec.status.state = 0;
        rec.PushInput(0, -1);
        action.Action(rec, nullptr, kStateWeaponThrow, nullptr);
        // Stops on the frame the hand lets go, so that y0 is read before the weapon has flown at
        // all.
        for (int i = 0; i < 60 && rec.heldArms != nullptr; ++i) action.Action(rec, nullptr, -1, nullptr);
        ASSERT_EQ(rec.heldArms, nullptr) << c.kind;
        EXPECT_EQ(weapon->x, S().x) << "it leaves from the thrower's x";
        const float y0 = weapon->y;
        const float vx = c.vx != 0.0f ? c.vx : weapon->vx;
        ArmsList::GetInstance()->Update();
        EXPECT_FLOAT_EQ(weapon->vx, vx) << c.kind;
        EXPECT_FLOAT_EQ(weapon->vy, c.vy) << c.kind;
        EXPECT_FLOAT_EQ(weapon->x, S().x + 20.0f + vx) << c.kind;
        // Upwards is negative. The wand ends at y0 - 8 - 5, the ball at y0 - 9.75 as it gets no
        // lift.
        EXPECT_FLOAT_EQ(weapon->y, y0 - c.lift + c.vy) << c.kind;
    }
    ArmsList::GetInstance()->Clear();
}

TEST_F(TinkonBody, DownAtAJumpDropsThroughAFloorThatEndsCloseBehind)
{
    struct Case {
        float z;
        int state;
    };
    // The floor ends at z 50. From 47 the edge is 3 away and the body drops through; from 40 it is
    // 10 away and the jump goes on as usual.
    for (const Case c : {Case{47.0f, 9}, Case{40.0f, 6}}) {
        rec.status.z = c.z;
        rec.status.y = 375.0f;
        rec.status.state = 0;
        rec.status.airborne = 0;
        Step(0);
        Step(kInputJump | kInputDown);
        ASSERT_EQ(S().state, 5);
        Step(kInputDown);
        Step(kInputDown);
        EXPECT_EQ(S().state, c.state) << c.z;
        for (int i = 0; i < 40 && S().state != 0 && S().state != 8; ++i) Step(0);
        if (c.state == 9)
            EXPECT_GT(S().y, 375.0f);
        else
            EXPECT_FLOAT_EQ(S().y, 375.0f);
    }
}

TEST_F(TinkonBody, RunIntoAWallIsThrownBack)
{
    // The same floor as in set-up, with a wall at x 430, 30 to the right of the body.
    world.Load({{375.0f, -200.0f, 1200.0f, -50.0f, 50.0f}}, {{0, 430.0f, -50.0f, 50.0f, 375.0f, 200.0f}});
    ASSERT_TRUE(world.loaded);
    rec.PushInput(kInputRight | kInputDash, -1);
    action.Action(rec, nullptr, 3, nullptr);
    for (int i = 0; i < 20 && S().state == 3; ++i) Step(kInputRight);
    EXPECT_EQ(S().state, 31);
    EXPECT_FLOAT_EQ(S().vitality, 100.0f);
    // The body faces right, so a negative value here is a push back to the left, away from the
    // wall.
    EXPECT_LT(action.ScratchFloat(10), 0.0f);
    for (int i = 0; i < 80 && S().state == 31; ++i) Step(0);
    EXPECT_EQ(S().state, 33);
    EXPECT_LT(S().x, 430.0f);
}

TEST_F(TinkonBody, HitOnALyingBodyTiltsItAndTakesRecoveryOff)
{
    rec.param.ratings[7] = 0;  // recovery 24, below 25
    action.StateDown(rec, 33);
    // 40 frames is inside the 59 that an undisturbed body lies there, so the hit meets it still in
    // state 33.
    for (int i = 0; i < 40; ++i) Step(0);
    const int16_t count = S().recoverCount;
    AttackData& a = Punch(5.0f, 7);
    a.knockBackY = 0.0f;
    Receive(a);
    EXPECT_EQ(S().state, 33);
    EXPECT_FLOAT_EQ(S().vitality, 95.0f);
    EXPECT_EQ(S().downHits, 1);
    EXPECT_EQ(S().recoverCount, count - 1);
    EXPECT_EQ(S().motionTimer, 1000);
    Step(0);
    ASSERT_NE(rec.transform, nullptr);
    EXPECT_EQ(rec.transform->pivotFlags, 3u);
    // The tilt lasts through these frames and is gone after 15 in all, counting the one above.
    for (int i = 0; i < 14; ++i) Step(0);
    EXPECT_EQ(rec.transform, nullptr);
}

}  // namespace
