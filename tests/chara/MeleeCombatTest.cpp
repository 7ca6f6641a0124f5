// Melee fights between bodies: punches and reeling, knock-downs and getting up, counter hits,
// lifting, carrying and throwing, freezing, weapons, and which hits reach a body that lies or
// evades.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "arms/ArmsList.h"
#include "arms/DrinkClass.h"
#include "arms/OharaiClass.h"
#include "arms/ItemList.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaGrappleAction.h"
#include "chara/MeleeCombatFixture.h"

namespace {

// The bits of a scripted word. Each body gets one word a pass, and buttons held together are
// or-ed, as in A | R.
constexpr uint16_t D = kInputDown, L = kInputLeft, R = kInputRight;
constexpr uint16_t B = kInputB, A = kInputA;

// Tests reach a situation in two ways: by running passes with input words, or by writing states,
// positions and attacks into the records and calling one step directly. The second way shows that
// step alone, without the passes that would normally lead up to it.
class MeleeCombat : public MeleeCombatFixture {
protected:
    // Bodies 0 and 1 face each other 30 apart.
    void FaceOff()
    {
        // Place sets position, facing and airborne but leaves state, stun and vitality as they
        // were. The empty pass then runs once with no button down, so that the press in the next
        // pass is a fresh one.
        Place(0, 300.0f, 200.0f, 1);
        Place(1, 330.0f, 200.0f, 0);
        Pass();
    }
    // The cast is unchecked: it relies on the manager giving each body a CharaGrappleAction. It
    // opens the scratch values and the grapple methods to the tests.
    CharaGrappleAction& Action(int i) { return *static_cast<CharaGrappleAction*>(cm->GetAction(i)); }
    // An attack from body 0 over the whole of body 1, handed to body 1's reaction.
    void HitBody1(AttackData& a, uint16_t owner = 0)
    {
        // This overwrites the owner, facing and box of the attack passed in, so a test sets only
        // damage, rule and launch values beforehand. The attack never enters the AttackList, so
        // ResolveAttacks plays no part.
        a.ownerTeam = owner;
        a.ownerSubBody = 0xFFFF;
        a.attackFacing = 1;
        const CharaStatus& s = S(1);
        // Both boxes are built from where body 1 is now, so the hit works at any position. With
        // the body at (330, 200, 200) the attack spans x 310 to 350, y 120 to 200 and z 182 to
        // 217. Smaller y is higher.
        a.x1 = s.x - 20.0f, a.x2 = s.x + 20.0f, a.y1 = s.y - 80.0f, a.y2 = s.y, a.z1 = s.z - 18.0f, a.z2 = s.z + 17.0f;
        HitRect hurt{static_cast<int32_t>(s.x) - 10, static_cast<int32_t>(s.y) - 60, static_cast<int32_t>(s.x) + 10,
                     static_cast<int32_t>(s.y)};
        // ReceiveAttack writes back into the attack as well as into body 1, so a caller can read
        // from it afterwards that the hit was recorded.
        cm->GetAction(1)->ReceiveAttack(*cm->GetData(1), cm->MainRecords(), a, hurt);
    }
    // Body 1 lying open to a lift or a press.
    void LayDown1(float x)
    {
        // The lying state is written by hand, with no fall before it. Callers that need the body
        // to stay down set downExtra after this call.
        Place(1, x, 200.0f, 0);
        CharaStatus& s = S(1);
        s.state = kStateDown;
        s.stateFrame = 3;
        s.defenceMode = 2;
        s.recoverCount = 0;
        s.motion = 19;
    }
    // Body 0 lifts body 1, which stays limp while carried: the pass of the A press is the lift's
    // frame 0.
    void LiftBody1()
    {
        Place(0, 300.0f, 200.0f, 1);
        LayDown1(320.0f);
        // The large downExtra keeps body 1 from struggling free, so tests of the lift and the
        // throw can count frames. BurdenBreaksFreeAndTheCarrierRecoils leaves it unset for the
        // opposite reason.
        S(1).downExtra = 300;
        Pass();
        Pass(A);
    }
};

TEST_F(MeleeCombat, PunchLandsAndTheVictimReels)
{
    FaceOff();
    Pass(A);
    EXPECT_EQ(S(0).state, 12);
    // RunUntil checks the state before each pass and returns without running another, so the reads
    // below see body 1 as it was on the very pass that began the reeling.
    ASSERT_TRUE(RunUntil(1, kStateHitStun, 10));
    EXPECT_LT(S(1).vitality, 200.0f);
    EXPECT_GT(S(1).stun, 0);
    EXPECT_LT(S(1).stun, 18);
    EXPECT_EQ(S(1).lastAttackerTeam, 0);
    EXPECT_EQ(S(1).motion, 14) << "hit from the front";
    EXPECT_EQ(S(0).hitTeamFlags[1], 1) << "the attacker notes whom it hit";
    Pass();
    Pass();
    // The body stood at 330 when hit, and two passes have run since: 330 + 1 + 1 = 332.
    EXPECT_FLOAT_EQ(S(1).x, 332.0f) << "pushed one unit on each of the first two frames";
    EXPECT_TRUE(RunUntil(1, kStateStand, 45)) << "it stands again after 40 frames";
    EXPECT_EQ(S(1).hitsTaken, 0);
    EXPECT_GT(S(1).stunClearTimer, 0) << "the stun is forgotten a little later";
}

TEST_F(MeleeCombat, EachBodyHitsTheOthers)
{
    // The member entries name no team: the bodies take theirs from the body table.
    for (int t = 0; t < 4; ++t) EXPECT_EQ(cm->GetData(t)->param.team, t);
    FaceOff();
    // The second word belongs to body 1, so this is the first test's punch with the roles swapped.
    Pass(0, A);
    EXPECT_EQ(S(1).state, 12);
    ASSERT_TRUE(RunUntil(0, kStateHitStun, 10)) << "team 1 hits team 0";
    EXPECT_LT(S(0).vitality, 200.0f);
    EXPECT_EQ(S(0).lastAttackerTeam, 1);
    EXPECT_EQ(S(1).hitTeamFlags[0], 1);
}

TEST_F(MeleeCombat, HeavyHitKnocksDownAndTheBodyGetsUp)
{
    FaceOff();
    S(1).stun = 20;  // already staggering: the next grounded hit sends it flying
    Pass(A);
    ASSERT_TRUE(RunUntil(1, kStateBlownAway, 10));
    EXPECT_EQ(S(1).airborne, 1);
    EXPECT_EQ(S(1).defenceMode, 1);
    // Noted while the body is already in the air but near its start at 330. Body 0 stands to its
    // left, so flying away means a growing x.
    const float flown = S(1).x;
    std::set<int> seen;
    // Standing ends the loop only after the step has been seen, so the body must have got up by
    // way of it. The limit of 300 passes keeps a body that never rises from hanging the test.
    for (int f = 0; f < 300 && !(seen.count(kStateStep) && S(1).state == kStateStand); ++f) {
        // States are collected before each pass, so short ones such as the step are not missed
        // between checks.
        seen.insert(S(1).state);
        Pass();
    }
    EXPECT_TRUE(seen.count(kStateDown)) << "it lies down";
    EXPECT_TRUE(seen.count(kStateStep)) << "and gets up with a step";
    EXPECT_EQ(S(1).state, kStateStand);
    EXPECT_GT(S(1).x, flown) << "it flew away from the attacker";
    EXPECT_EQ(S(1).stun, 0);
    EXPECT_GE(ItemList::GetInstance()->Count(), 1) << "going down drops a point item for the attacker";
    EXPECT_EQ(ItemList::GetInstance()->First()->target, 0);
}

TEST_F(MeleeCombat, CounterHitOnAnAttackingBody)
{
    FaceOff();
    Pass(A, B);  // body 1's B is active only at frame 8; body 0's A lands at 5
    // The loop stops as soon as body 1 is driven out of its own attack, so the state read next is
    // the reaction to the hit.
    for (int f = 0; f < 10 && S(1).state == kStateAttackB; ++f) Pass();
    // The counter's five more stun can make it a stagger.
    EXPECT_TRUE(S(1).state == kStateHitStun || S(1).state == kStateHitStun2) << S(1).state;
    bool mark = false;
    // The world keeps every SetEffect call in a log, so the mark is found even if other effects
    // were spawned before or after it.
    for (const auto& e : world.effects) mark = mark || e.type == 100;
    EXPECT_TRUE(mark) << "the counter mark";
    EXPECT_EQ(S(1).burstPoints, 8);
    EXPECT_EQ(ItemList::GetInstance()->Count(), 1) << "a counter hit drops an item for the attacker";
    // Five stun come from the counter, and the punch itself must add at least one more.
    EXPECT_GE(S(1).stun, 5 + 1);
}

TEST_F(MeleeCombat, ReceptionTable)
{
    // The loss also depends on hits already taken: with two before, 10 becomes 9; with three, 8. A
    // hit of 0 still counts as 1, but one absorbed by armour costs nothing.
    struct Case {
        const char* name;
        float damage;
        int16_t hitsTakenBefore;
        int16_t noCount;
        uint8_t raw;
        float expectLoss;  // before the defence rate unless raw
    };
    // The defence rate of the body divides ordinary damage; raw damage goes through whole.
    const Case cases[] = {
        {"fourth hit takes two off", 10.0f, 3, 0, 0, 8.0f},
        {"third hit takes one off", 10.0f, 2, 0, 0, 9.0f},
        {"at least one", 0.0f, 0, 0, 0, 1.0f},
        {"armour absorbs", 10.0f, 0, 2, 0, 0.0f},
        {"raw damage through armour", 10.0f, 0, 2, 1, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once for this test, so each case first undoes that
        // state and then builds a fresh one. The world's effect log is not emptied by this.
        TearDown();
        SetUp();
        CharaStatus& s = S(1);
        s.hitsTaken = c.hitsTakenBefore;
        s.noCount = c.noCount;
        AttackData a;
        a.damage = c.damage;
        a.rawDamage = c.raw;
        HitBody1(a);
        // An expected loss of zero skips the defence rate, as does raw damage, which is compared
        // whole. The other cases pass the adjusted damage through the body's own rate, so the test
        // holds whatever Berolt's, Qel's or another rating is.
        const float expected =
            (c.raw != 0 || c.expectLoss == 0.0f)
                ? c.expectLoss
                : Action(1).GetDefenceRate(cm->GetData(1)->param.ratings[kRatingDefence], S(1), c.expectLoss);
        EXPECT_NEAR(200.0f - S(1).vitality, expected, 1e-4f);
        if (c.noCount > 0) {
            // Raw damage spends armour too: noCount goes from 2 to 1 and 10 vitality is lost, yet
            // the body stays standing.
            EXPECT_EQ(S(1).noCount, c.noCount - 1);
            EXPECT_EQ(S(1).state, kStateStand) << "armour: no reaction";
        }
        EXPECT_EQ(a.bodiesHit[0], 1) << "the hit is recorded whatever it did";
    }
}

TEST_F(MeleeCombat, AttackWithoutOwnerTouchesNoAttackerRecord)
{
    FaceOff();
    S(1).attacking = 1;  // a counter would drop an item for the owner
    AttackData a;
    a.damage = 5.0f;
    HitBody1(a);
    // The same attack is used again under another id. State, stun and attacking are reset because
    // the first hit changed body 1, and the second hit has to meet it attacking as before.
    a.attackId = 77;
    S(1).state = kStateStand;
    S(1).stun = 0;
    S(1).attacking = 1;
    // Item count and attacker record are taken after the first, owned hit, so only changes made by
    // the ownerless one can fail the checks.
    const int items = ItemList::GetInstance()->Count();
    const CharaStatus before0 = S(0);
    HitBody1(a, kNoOwner);
    EXPECT_EQ(S(1).lastAttackerTeam, kNoOwner);
    EXPECT_EQ(ItemList::GetInstance()->Count(), items) << "no owner, no item";
    for (int t = 0; t < 4; ++t) EXPECT_EQ(S(0).hitTeamFlags[t], before0.hitTeamFlags[t]);
}

TEST_F(MeleeCombat, HitsWhileDownOrEvading)
{
    // Whether a hit lands depends on its rule and the body's defence mode. Rule 0 lands on mode 0
    // but not on 1 or 2, rule 7 lands on mode 2 but not on 0, and mode 4 stops even rule 12.
    struct Case {
        const char* name;
        int state;
        uint16_t mode;
        uint32_t rule;
        bool reaches;
    };
    const Case cases[] = {
        {"lying: ordinary hit passes over", kStateDown, 2, 0, false},
        {"lying: a press reaches", kStateDown, 2, 7, true},
        {"stepping aside: evades", kStateStep, 1, 0, false},
        {"leaping: immune even to any-mode", kStateRecoverLeap, 4, 12, false},
        {"standing: ordinary hit", kStateStand, 0, 0, true},
        {"standing: a press passes over", kStateStand, 0, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        S(1).state = c.state;
        S(1).defenceMode = c.mode;
        S(1).recoverCount = 0;
        AttackData a;
        a.damage = 4.0f;
        a.hitRule = c.rule;
        a.knockBackY = 0.0f;
        HitBody1(a);
        // Any loss of vitality counts as being reached; the amount is the concern of
        // ReceptionTable.
        EXPECT_EQ(S(1).vitality < 200.0f, c.reaches);
        if (c.reaches && c.rule == 7) {
            EXPECT_EQ(S(1).downHits, 1);
            EXPECT_EQ(S(1).motionTimer, 1000) << "a press without knock-back squashes the body";
        }
    }
}

TEST_F(MeleeCombat, LiftCarryAndThrow)
{
    LiftBody1();
    EXPECT_EQ(S(0).state, kStateLift);
    EXPECT_EQ(S(0).carried, 1);
    EXPECT_EQ(S(1).state, kStateCarried);
    // The lift holds its burden through frames 0 to 4, and LiftBody1 ended on frame 0, so six
    // passes are enough to reach the standing state.
    for (int f = 0; f < 6; ++f) Pass();
    EXPECT_EQ(S(0).state, kStateStand);
    EXPECT_EQ(S(0).carried, 1) << "standing with the burden";
    for (int f = 0; f < 10; ++f) Pass(R);
    EXPECT_EQ(S(1).x, S(0).x) << "the burden rides on its carrier";
    // Smaller y is higher, so the burden is above its carrier.
    EXPECT_LT(S(1).y, S(0).y);
    const float before = S(1).vitality;
    // The empty pass lets go of the direction before A is pressed, so the throw does not start
    // with R held.
    Pass(0);
    Pass(A);
    EXPECT_EQ(S(0).state, kStateCarryThrow);
    ASSERT_TRUE(RunUntil(1, kStateThrown, 10));
    EXPECT_EQ(S(0).carried, -1);
    // The damage of the throw is queued with the body and marked as not immediate, so vitality
    // must be unchanged at the moment of release.
    EXPECT_FLOAT_EQ(S(1).vitality, before) << "the throw hurts only on landing";
    ASSERT_TRUE(RunUntil(1, kStateDown, 120));
    EXPECT_LT(S(1).vitality, before);
    EXPECT_GT(S(1).x, S(0).x + 20.0f) << "thrown forward";
}

TEST_F(MeleeCombat, TheLiftHoldsItsBurdenFiveFramesThenCarries)
{
    LiftBody1();
    // Frames 0 to 4: the burden at the lifter's place, raised by 25 from frame 2, drawn in front.
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_EQ(S(0).state, kStateLift);
        EXPECT_EQ(S(0).stateFrame, frame);
        EXPECT_EQ(S(1).state, kStateCarried);
        EXPECT_EQ(S(1).defenceMode, 1);
        EXPECT_FLOAT_EQ(S(1).x, S(0).x);
        // On the floor at 200 the burden is at y 200 for frames 0 and 1, and at 175 for frames 2
        // to 4.
        EXPECT_FLOAT_EQ(S(1).y, frame >= 2 ? S(0).y - 25.0f : S(0).y);
        // The offset is small but the check does see it: near 200 neighbouring floats lie about
        // 0.000015 apart, and EXPECT_FLOAT_EQ allows four such steps, less than 0.0001.
        EXPECT_FLOAT_EQ(S(1).z, S(0).z + 0.0001f);
        Pass();
    }
    // Frame 5: the lifter stands with its burden, which is open to hits again.
    EXPECT_EQ(S(0).state, kStateStand);
    EXPECT_EQ(S(0).carried, 1);
    EXPECT_EQ(S(1).defenceMode, 0);
}

TEST_F(MeleeCombat, TheThrowsDamageAndLandingValueFollowHowItBegan)
{
    struct Case {
        const char* name;
        int32_t previous;  // the thrower's state before the throw
        int32_t attackRating;
        int16_t weight;  // the burden's
        float damage, landing;
    };
    // For a running jump with rating 2 and weight 1, damage is 6 - 2 + 1 + 1 = 6 and landing is 15
    // x 1.2 x 1.5 + 2 = 29. A weight of -1 lowers both parts of the landing value: 13 x 1.5 - 2 =
    // 17.5.
    const Case cases[] = {
        // damage = max(6 - rating, 1), +1 after a run, +1 more after a jump;
        // landing = (w + 14), x 1.2 after a run, x 1.5 after a jump, then + 2w.
        {"standing", kStateStand, 2, 1, 4.0f, 15.0f + 2.0f},
        {"from a run", kStateRun, 2, 1, 5.0f, 15.0f * 1.2f + 2.0f},
        {"from a jump", kStateJump, 2, 1, 5.0f, 15.0f * 1.5f + 2.0f},
        {"from a running jump", kStateRunJump, 2, 1, 6.0f, 15.0f * 1.8f + 2.0f},
        {"a light burden", kStateJump, 2, -1, 5.0f, 13.0f * 1.5f - 2.0f},
        {"the weakest thrower still deals one", kStateStand, 5, 0, 1.0f, 14.0f},
        {"the weakest thrower from a running jump", kStateRunJump, 5, 0, 3.0f, 14.0f * 1.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Place(0, 300.0f, 200.0f, 1);
        S(0).state = kStateCarryThrow;
        // ThrowCarried lets go on frame 5 of the throw. Writing the frame and the carried link by
        // hand lets the test call it without playing the lift, and scratch[0] holds the state the
        // throw began from.
        S(0).stateFrame = 5;
        S(0).carried = 1;
        S(1).state = kStateCarried;
        Action(0).scratch[0] = c.previous;
        cm->GetData(0)->param.ratings[0] = c.attackRating;
        cm->GetData(1)->param.weight = c.weight;
        ASSERT_TRUE(Action(0).ThrowCarried(*cm->GetData(0)));
        EXPECT_EQ(S(0).carried, -1);
        // The throw reaches the burden through its own queue of attacks, not through a box that
        // has to overlap it.
        const AttackData* a = S(1).queuedAttacks;
        ASSERT_NE(a, nullptr);
        EXPECT_FLOAT_EQ(a->damage, c.damage);
        EXPECT_NEAR(a->landingDamage, c.landing, 1e-4f);
        EXPECT_EQ(a->noImmediateDamage, 1);
        EXPECT_EQ(a->launch, 1);
        EXPECT_EQ(a->flyingKind, 2u);
        EXPECT_FLOAT_EQ(a->knockBackX, 3.5f);
        EXPECT_FLOAT_EQ(a->knockBackY, -2.0f);
    }
}

TEST_F(MeleeCombat, BurdenBreaksFreeAndTheCarrierRecoils)
{
    Place(0, 300.0f, 200.0f, 1);
    LayDown1(320.0f);
    Pass();
    Pass(A);
    ASSERT_EQ(S(1).state, kStateCarried);
    std::set<int> carrier, burden;
    for (int f = 0; f < 200; ++f) {
        // A is down on odd passes only, because mashing needs a release between presses. Once the
        // body is free its word is 0, so a late press cannot start an attack.
        Pass(0, (f % 2) != 0 && S(1).state == kStateCarried ? A : 0);
        carrier.insert(S(0).state);
        burden.insert(S(1).state);
    }
    EXPECT_TRUE(burden.count(kStateRecoverLeap)) << "the burden leaps free";
    EXPECT_TRUE(carrier.count(kStateRecoil)) << "and knocks its carrier back";
    EXPECT_EQ(S(0).carried, -1);
    EXPECT_EQ(S(1).state, kStateStand);
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(MeleeCombat, PressOnALyingBody)
{
    Place(0, 300.0f, 200.0f, 1);
    LayDown1(320.0f);
    // Keeps body 1 on the ground long enough for the presser to come down on it.
    S(1).downExtra = 300;
    Pass();
    Pass(B);
    EXPECT_EQ(S(0).state, kStatePress);
    const float before = S(1).vitality;
    for (int f = 0; f < 12; ++f) Pass();
    EXPECT_LT(S(1).vitality, before) << "the press lands as raw damage";
    EXPECT_EQ(S(1).downHits, 1);
    EXPECT_TRUE(RunUntil(0, kStateStand, 80)) << "the presser rebounds and lands";
}

TEST_F(MeleeCombat, FrozenBlockBreaksOutByMashing)
{
    FaceOff();
    AttackData a;
    a.damage = 2.0f;
    a.launch = 1;
    // Kind 6 gives the block of kStateFrozen2; the ice flight in IceFlightShattersIntoFourShards
    // uses kind 5 and kStateFrozen.
    a.flyingKind = 6;
    a.knockBackX = 1.0f;
    a.knockBackY = -3.0f;
    HitBody1(a);
    ASSERT_EQ(S(1).state, kStateFrozen2);
    int frames = 0;
    while (S(1).state == kStateFrozen2 && frames < 400) {
        Pass(0, (frames % 2) != 0 ? A : 0);
        ++frames;
    }
    EXPECT_EQ(S(1).state, kStateRecoverLeap) << "the body breaks out and leaps";
    // Breaking out must take real effort: more than 20 passes, about ten presses.
    EXPECT_GT(frames, 20);
    EXPECT_EQ(S(1).defenceMode, 4) << "immune while it leaps";
    EXPECT_TRUE(RunUntil(1, kStateStand, 120));

    // Without pressing anything a block frozen from idle stays frozen.
    HitBody1(a);
    ASSERT_EQ(S(1).state, kStateFrozen2);
    for (int f = 0; f < 300; ++f) Pass();
    EXPECT_EQ(S(1).state, kStateFrozen2);
}

TEST_F(MeleeCombat, IceFlightShattersIntoFourShards)
{
    FaceOff();
    AttackData a;
    a.damage = 2.0f;
    a.launch = 1;
    a.flyingKind = 5;
    a.knockBackX = 2.0f;
    a.knockBackY = -4.0f;
    a.landingDamage = 10.0f;
    HitBody1(a);
    ASSERT_EQ(S(1).state, kStateFrozen);
    const int before = ArmsList::GetInstance()->Count();
    const uint32_t seed = GameRandom::State();
    (void)seed;
    // The count is read on the pass in which the body first lies down, right after the ice has
    // burst.
    ASSERT_TRUE(RunUntil(1, kStateDown, 200));
    EXPECT_EQ(ArmsList::GetInstance()->Count(), before + 4);
}

TEST_F(MeleeCombat, PickUpAndThrowAWeapon)
{
    Place(0, 300.0f, 200.0f, 1);
    Place(1, 500.0f, 200.0f, 0);
    std::unique_ptr<ArmsDataClass> sword = ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0);
    ASSERT_NE(sword, nullptr);
    sword->x = 300.0f;
    sword->y = 200.0f;
    sword->z = 200.0f;
    sword->pickable = 1;
    // The list takes over the unique_ptr, so the plain pointer is kept to recognise the weapon in
    // the hand and to read it after the throw.
    ArmsDataClass* weapon = sword.get();
    ArmsList::GetInstance()->Add(std::move(sword));
    Pass();
    Pass(A);
    EXPECT_EQ(S(0).state, kStatePickUp);
    ASSERT_EQ(cm->GetData(0)->heldArms, weapon);
    EXPECT_TRUE(RunUntil(0, kStateStand, 10));
    Pass(0);
    Pass(B);
    EXPECT_EQ(S(0).state, kStateWeaponThrow);
    // The weapon leaves the hand some frames into the throw, so the loop waits for heldArms to
    // become null, for at most 60 passes.
    for (int f = 0; f < 60 && cm->GetData(0)->heldArms != nullptr; ++f) Pass();
    ASSERT_EQ(cm->GetData(0)->heldArms, nullptr);
    EXPECT_EQ(weapon->owner, 0);
    EXPECT_EQ(weapon->moving, 1);
    EXPECT_EQ(weapon->attacking, 1);
    EXPECT_GT(weapon->vx, 0.0f) << "thrown the way the body faces";
    EXPECT_GT(weapon->damage, 3.0f);
}

TEST_F(MeleeCombat, SwingHitsEachBodyOnce)
{
    FaceOff();
    std::unique_ptr<ArmsDataClass> sword = ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0);
    ASSERT_NE(sword, nullptr);
    // From release() on, the body's record holds the sword and this test no longer deletes it.
    cm->GetData(0)->HoldArms(sword.release());
    Pass();
    Pass(A);
    EXPECT_EQ(S(0).state, kStateSwing);
    int hits = 0;
    float last = S(1).vitality;
    for (int f = 0; f < 40; ++f) {
        Pass();
        // Each drop in vitality from one pass to the next counts as a hit, so a swing whose box
        // overlaps the body for several frames would show up as more than one.
        if (S(1).vitality < last) ++hits;
        last = S(1).vitality;
    }
    EXPECT_EQ(hits, 1);
    EXPECT_NE(cm->GetData(0)->heldArms, nullptr) << "the weapon stays in hand";
}

TEST_F(MeleeCombat, KnockOutTakesTheBodyOutOfPlay)
{
    FaceOff();
    S(1).vitality = 1.0f;
    // The stun makes the hit a knock-down, and with 1 vitality left the body is out once its fall
    // is over.
    S(1).stun = 20;
    Pass(A);
    ASSERT_TRUE(RunUntil(1, kStateKnockedOut, 200));
    for (int f = 0; f < 10; ++f) Pass();
    // The top byte of the colour is its opacity. It has dropped below 255 after ten passes, and
    // after 25 the body is inactive and moved far off the field.
    EXPECT_LT(S(1).colour >> 24, 255u) << "the body fades out";
    for (int f = 0; f < 15; ++f) Pass();
    EXPECT_EQ(S(1).active, 0);
    EXPECT_EQ(S(1).y, -10000.0f);
    EXPECT_GE(ItemList::GetInstance()->Count(), 5) << "five items for the winner";
}

TEST_F(MeleeCombat, FollowUpsOnAStaggeredBody)
{
    struct Case {
        const char* name;
        uint16_t word;
        float gap;
        int state;
    };
    // Body 1 is put in the staggered state by hand. A gap of 40 is within reach of a follow-up and
    // 90 is not, where the same button gives the ordinary attack.
    const Case cases[] = {
        {"A gives the uppercut", A, 40.0f, kStateAttackA2},
        {"B gives the first follow-up", B, 40.0f, kStateAttackB2},
        {"B with the facing direction held gives the second", static_cast<uint16_t>(B | R), 40.0f, kStateAttackB3},
        {"out of reach: a plain A", A, 90.0f, kStateAttackA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Place(0, 300.0f, 200.0f, 1);
        Place(1, 300.0f + c.gap, 200.0f, 0);
        S(1).state = kStateHitStun2;
        S(1).stateFrame = 5;
        Pass();
        Pass(c.word);
        EXPECT_EQ(S(0).state, c.state);
    }
}

TEST_F(MeleeCombat, RunningPunchLunges)
{
    Place(0, 200.0f, 200.0f, 1);
    Pass();
    for (int f = 0; f < 12; ++f) Pass(R | kInputDash);
    ASSERT_EQ(S(0).state, kStateRun);
    Pass(A | R);
    ASSERT_EQ(S(0).state, kStateRunAttackA);
    // The first lunge frame has already moved the body when x0 is read, so nine of the ten remain:
    // 9 x 2.0 = 18.
    const float x0 = S(0).x;
    for (int f = 0; f < 9; ++f) Pass();
    EXPECT_FLOAT_EQ(S(0).x - x0, 18.0f) << "2.0 a frame for the first ten frames";
    for (int f = 0; f < 3; ++f) Pass();
    EXPECT_FLOAT_EQ(S(0).x - x0, 18.0f) << "then it stops";
}

TEST_F(MeleeCombat, DiveHitsEachBodyOnce)
{
    Place(0, 300.0f, 200.0f, 1);
    Place(1, 370.0f, 200.0f, 0);
    Pass();
    Pass(kInputJump | R);
    for (int f = 0; f < 6; ++f) Pass(R);
    // Either jump state will do, since what makes B a dive is that the jump is a moving one.
    ASSERT_TRUE(S(0).state == kStateJump || S(0).state == kStateRunJump) << S(0).state;
    Pass(B);
    ASSERT_EQ(S(0).state, kStateAirAttackB2) << "B after a moving jump is the dive";
    int hits = 0;
    float last = S(1).vitality;
    // The loop ends on the pass the dive stops, so the state checked below is the one that follows
    // it directly.
    for (int f = 0; f < 60 && S(0).state == kStateAirAttackB2; ++f) {
        Pass();
        if (S(1).vitality < last) ++hits;
        last = S(1).vitality;
    }
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(S(0).state, kStateLanding);
}

TEST_F(MeleeCombat, ThrownBodyNeverHitsItsThrower)
{
    Place(0, 300.0f, 200.0f, 1);
    Place(1, 320.0f, 200.0f, 0);
    // The values of a throw by hand: kind 2 with no immediate damage, so the 20 is dealt to body 1
    // when it lands.
    AttackData throwAttack;
    throwAttack.damage = 4.0f;
    throwAttack.knockBackX = 3.5f;
    throwAttack.knockBackY = -2.0f;
    throwAttack.launch = 1;
    throwAttack.flyingKind = 2;
    throwAttack.noImmediateDamage = 1;
    throwAttack.landingDamage = 20.0f;
    throwAttack.attackFacing = 0;  // thrown back over the thrower
    HitBody1(throwAttack);
    ASSERT_EQ(S(1).state, kStateThrown);
    ASSERT_TRUE(RunUntil(1, kStateDown, 120));
    EXPECT_FLOAT_EQ(S(0).vitality, 200.0f);
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(MeleeCombat, SwingIntoAWallBlowsTheBodyBack)
{
    std::unique_ptr<ArmsDataClass> sword = ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0);
    ASSERT_NE(sword, nullptr);
    cm->GetData(0)->HoldArms(sword.release());
    // The wall is at x 800, only 28 away, so the swing's lunge from a run reaches it within a few
    // frames.
    Place(0, 772.0f, 200.0f, 1);
    Pass();
    Pass(R | kInputDash);
    ASSERT_EQ(S(0).state, kStateRun);
    Pass(A | R);
    ASSERT_EQ(S(0).state, kStateSwing);
    for (int f = 0; f < 12 && S(0).state == kStateSwing; ++f) Pass();
    EXPECT_EQ(S(0).state, kStateBlownAway) << "the lunge met the wall";
    EXPECT_EQ(S(0).points, -5);
    EXPECT_LT(S(0).vitality, 200.0f);
}

TEST_F(MeleeCombat, DrinkTopsUpToTheLimitAndEmpties)
{
    FaceOff();
    std::unique_ptr<ArmsDataClass> bottle = ArmsList::GetInstance()->Create(ArmsList::kDrink, 0, 0);
    ASSERT_NE(bottle, nullptr);
    auto* drink = dynamic_cast<DrinkClass*>(bottle.get());
    ASSERT_NE(drink, nullptr);
    drink->amount = 40;
    cm->GetData(0)->HoldArms(bottle.release());
    // Only 2 of the 40 can be used, as vitality stops at 255, but the bottle is emptied all the
    // same.
    S(0).vitality = 253.0f;
    Pass(A);
    EXPECT_EQ(S(0).state, kStateDrink);
    for (int f = 0; f < 6; ++f) Pass();
    EXPECT_FLOAT_EQ(S(0).vitality, 255.0f);
    EXPECT_EQ(drink->amount, 0);
}

TEST_F(MeleeCombat, IceBlockKeepsItsIdOffALedge)
{
    // The floor ends at x 852, so the block is 5 past its edge with nothing beneath it.
    Place(1, 857.0f, 200.0f, 1);
    CharaStatus& s = S(1);
    s.state = kStateFrozen2;
    s.stateFrame = 4;
    s.motion = 17;
    s.defenceMode = 1;
    CharaGrappleAction& a = Action(1);
    a.scratch[0] = 1234;
    a.SetScratchFloat(10, 3.0f);
    a.SetScratchFloat(11, 0.0f);
    // Called directly, with no pass around it, so the id check sees only what this one frame did
    // to scratch[0].
    a.StateFrozen2(*cm->GetData(1), cm->MainRecords(), -1, nullptr);
    EXPECT_EQ(S(1).state, kStateFrozen2) << "the block falls on as a block";
    EXPECT_EQ(S(1).airborne, 1);
    EXPECT_EQ(a.scratch[0], 1234) << "so it still hits each body once";
}

TEST_F(MeleeCombat, WandChargeRaisesAStatWithHeadroom)
{
    FaceOff();
    std::unique_ptr<ArmsDataClass> wand = ArmsList::GetInstance()->Create(ArmsList::kWand, 0, 0);
    ASSERT_NE(wand, nullptr);
    auto* oharai = dynamic_cast<OharaiClass*>(wand.get());
    ASSERT_NE(oharai, nullptr);
    oharai->charged = 1;
    CharaData& rec = *cm->GetData(0);
    rec.HoldArms(wand.release());
    // Stats 0 to 2 are full; only stat 3 can grow, whatever the draws say.
    for (int r = 0; r < 4; ++r) {
        // Each stat has a pair of ratings, 2r and 2r + 1. With all of them at 2, stats 0 to 2 have
        // no room left, while stat 3 can rise from 0 to 1.
        rec.param.ratings[2 * r] = 2;
        rec.param.ratings[2 * r + 1] = 2;
        S(0).stats[r] = r < 3 ? 2 : 0;
    }
    Pass(A);
    EXPECT_EQ(S(0).state, kStateUseCharge);
    for (int f = 0; f < 6; ++f) Pass();
    EXPECT_EQ(S(0).stats[3], 1);
    EXPECT_EQ(S(0).stats[0], 2);
    EXPECT_EQ(oharai->charged, 0);
    bool effect = false;
    for (const auto& e : world.effects) effect = effect || e.type == 9;
    EXPECT_TRUE(effect) << "the stat's sparkle";
}

TEST_F(MeleeCombat, CarriedIndexOutOfRangeIsIgnored)
{
    Place(0, 300.0f, 200.0f, 1);
    // Bodies are numbered 0 to 3 and -1 means none. The values are one past the end, a negative
    // other than -1, and one far out of range.
    for (int16_t bad : {int16_t(4), int16_t(-5), int16_t(300)}) {
        S(0).carried = bad;
        Action(0).StateLift(*cm->GetData(0), kStateLift);
        EXPECT_EQ(S(0).state, kStateStand);
        EXPECT_EQ(S(0).carried, -1);
        // StateLift has just cleared the link, so the bad index is put back. Frame 5 is when a
        // valid burden would be thrown, so the false result comes from the index.
        S(0).carried = bad;
        S(0).state = kStateCarryThrow;
        S(0).stateFrame = 5;
        EXPECT_FALSE(Action(0).ThrowCarried(*cm->GetData(0)));
        Action(0).ReleaseCarriedBodies(*cm->GetData(0));
        EXPECT_EQ(S(0).carried, -1);
    }
}

}  // namespace
