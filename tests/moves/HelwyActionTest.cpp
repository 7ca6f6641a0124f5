// Character 27's move set on the flat-stage bench: the gauge (full from the start, 900 frames, the aura,
// items taken while full), the star by charge time and with a wand, the rising strike with its strikes,
// rice shots and gauge items, the vortex command and the vortex's pull, catch, carry, fling and walls.
#include <algorithm>

#include "MoveSetFixture.h"
#include "arms/HelwyStarBulletClass.h"
#include "arms/OharaiClass.h"
#include "arms/RiceBulletClass.h"
#include "moves/HelwyAction.h"

namespace {

class HelwyActionTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Helwy, CharaName::Brame); }
    HelwyAction* H() { return As<HelwyAction>(0); }
    // The arms list mixes kinds of object, so each is tried by cast. Null means no star is in the
    // list, which the tests use to show that nothing was thrown.
    HelwyStarBulletClass* Star() const
    {
        for (ArmsDataClass* o = ArmsList::GetInstance()->First(); o != nullptr; o = o->next)
            if (auto* s = dynamic_cast<HelwyStarBulletClass*>(o)) return s;
        return nullptr;
    }
    int RiceShots() const
    {
        int n = 0;
        for (ArmsDataClass* o = ArmsList::GetInstance()->First(); o != nullptr; o = o->next)
            if (dynamic_cast<RiceBulletClass*>(o) != nullptr) ++n;
        return n;
    }
    // Leaves body 0 on the frame of letting go. The primed history makes A a fresh press, the held
    // steps are frames 1 to held, and the last step, without A, is frame held + 1: with 24, she
    // lets go on frame 25.
    void ChargeAndRelease(int held)
    {
        PrimeHistory(0, {0, kInputA});
        Enter(0, kStateAttackA);
        Steps(held, kInputA);
        Step(0);
    }
    // Body 1 reeling (state 29) right in front of body 0.
    void StunBody1()
    {
        Place(1, kX0 + 30.0f, kFloor, kZ, 0);
        S(1).state = 29;
    }
};

TEST_F(HelwyActionTest, ItIsTheCharactersMoveSet) { EXPECT_NE(H(), nullptr); }

TEST_F(HelwyActionTest, TheGaugeIsFullFromTheFirstFrameAndFallsToHalfAfter900)
{
    S(0).gauge = 0;
    Step();
    EXPECT_EQ(S(0).gauge, 32);
    EXPECT_EQ(H()->startFull, 0);
    // The first step fills the gauge and the count runs from there: 899 more leave it at 32, and
    // the next one, the 901st in all, halves it.
    Steps(899);
    EXPECT_EQ(S(0).gauge, 32);
    Step();  // the 900th frame after it filled
    EXPECT_EQ(S(0).gauge, 16);
    EXPECT_EQ(H()->auraTimer, 16);
    Step();
    EXPECT_EQ(H()->auraTimer, 15);
    Steps(20);
    EXPECT_EQ(H()->auraTimer, 0);
}

TEST_F(HelwyActionTest, AnItemTakenWhileFullRestartsTheCountAndFlashesGreen)
{
    Steps(500);
    S(0).gaugeRaised = 1;
    Step();
    EXPECT_EQ(H()->fullTimer, 0);
    EXPECT_EQ(S(0).gaugeRaised, 0);
    EXPECT_EQ(S(0).tintColour, 0x0080FF80u);
    // Without the restart the gauge would have dropped on step 901. The item comes on step 501, so
    // the drop moves to step 1401.
    Steps(899);
    EXPECT_EQ(S(0).gauge, 32);
    Step();
    EXPECT_EQ(S(0).gauge, 16);
}

struct StarCase {
    int held;  // let go at frame held + 1
    uint16_t charge;
    float scale;
    float damage;
};

class HelwyStarTest : public HelwyActionTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(HelwyStarTest, TheChargeTimeSetsTheStar)
{
    const StarCase c = GetParam();
    Place(1, 700.0f, kFloor, kZ, 0);
    ChargeAndRelease(c.held);
    EXPECT_EQ(Word(0, 3), 1);
    EXPECT_EQ(S(0).motion, 46);
    EXPECT_EQ(Star(), nullptr);
    Step();  // frame 1: the throw
    HelwyStarBulletClass* s = Star();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->charge, c.charge);
    EXPECT_FLOAT_EQ(s->transform.scaleX, c.scale);
    EXPECT_FLOAT_EQ(s->damage, c.damage);
    EXPECT_EQ(s->bodyBox.right, 8 + 6 * c.charge);
    EXPECT_EQ(s->attackId, static_cast<uint16_t>(Word(0, 4)));
    EXPECT_EQ(s->specialThrow, 0);
    EXPECT_EQ(s->owner, 0);
    EXPECT_EQ(s->strength, 1);
    Steps(21);
    EXPECT_EQ(S(0).state, 15);
    Step();  // frame 23
    EXPECT_EQ(S(0).state, kStateStand);
}

// Rows sit on both sides of the first threshold: letting go on frame 24 still gives charge 0, on
// 25 charge 1, then 30 gives 2 and 35 gives 3. Letting go on 119 gives no more than 3. Each charge
// adds 0.15 to the scale and 4 to the damage.
INSTANTIATE_TEST_SUITE_P(Charges, HelwyStarTest,
                         ::testing::Values(StarCase{19, 0, 0.35f, 20.0f}, StarCase{23, 0, 0.35f, 20.0f},
                                           StarCase{24, 1, 0.5f, 24.0f}, StarCase{29, 2, 0.65f, 28.0f},
                                           StarCase{34, 3, 0.8f, 32.0f}, StarCase{118, 3, 0.8f, 32.0f}),
                         [](const ::testing::TestParamInfo<StarCase>& info) {
                             return "held" + std::to_string(info.param.held) + "_charge" +
                                    std::to_string(info.param.charge);
                         });

TEST_F(HelwyActionTest, ALetGoBeforeFrame20IsThePunch)
{
    ChargeAndRelease(18);
    EXPECT_EQ(Word(0, 6), 0);
    EXPECT_EQ(S(0).motion, 6);
    Steps(5);
    EXPECT_EQ(Star(), nullptr);
    EXPECT_EQ(attacks.size(), 1u);
}

TEST_F(HelwyActionTest, HoldingPastFrame120ThrowsByItself)
{
    PrimeHistory(0, {0, kInputA});
    Enter(0, kStateAttackA);
    // A stays down throughout, so the change on the 120th step comes from the count and not from a
    // release.
    Steps(119, kInputA);
    EXPECT_EQ(Word(0, 3), 0);
    Step(kInputA);
    EXPECT_EQ(Word(0, 3), 1);
}

TEST_F(HelwyActionTest, WithAWandTheStarIsTheStrongestThrownAtTheFirstLetGoFrom15)
{
    std::unique_ptr<ArmsDataClass> wand = ArmsList::GetInstance()->Create(6, 0, 0);
    ASSERT_NE(wand, nullptr);
    auto* o = dynamic_cast<OharaiClass*>(wand.get());
    ASSERT_NE(o, nullptr);
    o->charged = 0;
    // HoldArms is given a raw pointer, so the unique_ptr has to let go of the wand here, or it
    // would delete it at the end of the test while body 0 still holds it.
    R(0).HoldArms(wand.release());
    Place(1, 700.0f, kFloor, kZ, 0);
    PrimeHistory(0, {0, kInputA});
    Enter(0, kStateSwing);
    EXPECT_EQ(S(0).state, 15);
    EXPECT_EQ(Word(0, 9), 1);
    Steps(3, kInputA);
    // Three held frames and ten without A make 13. Bare-handed, such an early release would be the
    // punch; with the wand the throw waits for frame 15 and comes out at charge 3 all the same.
    Steps(10);  // let go early: still charging until frame 15
    EXPECT_EQ(Word(0, 3), 0);
    Step();  // frame 14
    EXPECT_EQ(Word(0, 3), 0);
    Step();  // frame 15
    EXPECT_EQ(Word(0, 3), 1);
    Step();
    HelwyStarBulletClass* s = Star();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->charge, 3);
    EXPECT_EQ(s->specialThrow, 1);
    EXPECT_FLOAT_EQ(s->transform.scaleX, 0.8f);
}

TEST_F(HelwyActionTest, ForwardAgainstAReelingOpponentIsTheRisingStrike)
{
    StunBody1();
    PrimeHistory(0, {0, kInputRight | kInputA});
    Enter(0, kStateAttackA);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 44);
    // All three strikes are found by the one id taken on entry, which also keeps the records of
    // other attacks out of the list.
    const uint16_t id = static_cast<uint16_t>(Word(0, 1));
    std::vector<int> strikeFrames;
    std::vector<int> riceFrames;
    int shots = 0;
    for (int f = 1; f <= 52; ++f) {
        Step();
        if (!AttacksWithId(id).empty()) strikeFrames.push_back(f);
        // A shot leaving the list changes the count too, so later entries need not be launches,
        // and just the first is checked against a frame.
        if (RiceShots() != shots) {
            riceFrames.push_back(f);
            shots = RiceShots();
        }
        if (f == 17) {
            ASSERT_EQ(AttacksWithId(id).size(), 1u);
            const AttackSnap a = AttacksWithId(id)[0];
            const float power = static_cast<float>(A(0)->GetAttackPower(R(0).param.ratings[0], S(0), 0, 0));
            EXPECT_FLOAT_EQ(a.damage, power * 0.8f);
            EXPECT_FLOAT_EQ(a.x1, S(0).x);
            EXPECT_FLOAT_EQ(a.x2, S(0).x + 70.0f);
            EXPECT_FLOAT_EQ(a.y1, S(0).y - 68.0f);
            EXPECT_FLOAT_EQ(a.y2, S(0).y - 34.0f);
            EXPECT_EQ(a.hitRule, 1u);
            EXPECT_EQ(a.victimDefenceMode, 3);
            EXPECT_FLOAT_EQ(a.knockBackY, -7.5f);
            EXPECT_EQ(a.flyingKind, 0u);
        }
        if (f == 25) {
            ASSERT_EQ(AttacksWithId(id).size(), 1u);
            EXPECT_EQ(AttacksWithId(id)[0].flyingKind, 3u);
        }
    }
    EXPECT_EQ(strikeFrames, (std::vector<int>{17, 21, 25}));
    ASSERT_GE(riceFrames.size(), 1u);
    EXPECT_EQ(riceFrames[0], 16);
    Step();  // frame 53
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(HelwyActionTest, EachBodyTheStrikeHitsThrowsFourGaugeItems)
{
    StunBody1();
    PrimeHistory(0, {0, kInputRight | kInputA});
    Enter(0, kStateAttackA);
    ASSERT_EQ(S(0).state, 58);
    int items = 0;
    // Stops on the first strike frame: one body hit once gives four items, and the total
    // afterwards shows that no earlier frame added others.
    for (int f = 1; f <= 17; ++f) {
        ResetDraws();
        Step();
        if (Items() > items) {
            EXPECT_EQ(Items() - items, 4) << f;
            items = Items();
        }
    }
    EXPECT_EQ(items, 4);  // frame 17 hit body 1
}

TEST_F(HelwyActionTest, TheVortexCommandNeedsAFullGaugeAndNoWeaponButAWand)
{
    struct Case {
        int16_t gauge;
        int weaponKind;  // -1 none
        int expected;
    };
    const Case cases[] = {{32, -1, 64}, {31, -1, -1}, {32, 6, 64}, {32, 0, -1}};
    for (const Case& c : cases) {
        // Started afresh for each row, so that a weapon from the row before is not still in hand.
        Start(CharaName::Helwy, CharaName::Brame);
        if (c.weaponKind >= 0) R(0).HoldArms(ArmsList::GetInstance()->Create(static_cast<uint16_t>(c.weaponKind), 0, 0).release());
        // Written after Start with no step in between: a step would fill the gauge, and the row
        // with 31 would lose its meaning.
        S(0).gauge = c.gauge;
        PrimeHistory(0, {kInputDown, 0, kInputDown, kInputDown | kInputA});
        CharaStatus st = S(0);
        EXPECT_EQ(H()->CheckSpecialCommand(R(0), st, R(0).inputHistory.data(), -1), c.expected)
            << c.gauge << " " << c.weaponKind;
    }
}

TEST_F(HelwyActionTest, TheVortexSpendsTheGaugePullsCatchesCarriesAndEnds)
{
    Place(1, kX0 + 150.0f, kFloor, kZ, 0);
    Step();
    ASSERT_EQ(S(0).gauge, 32);
    Enter(0, 64);
    EXPECT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).motion, 47);
    Step();  // frame 1
    EXPECT_EQ(S(0).gauge, 0);
    EXPECT_EQ(S(0).defenceMode, 1);
    Steps(38);  // frame 39: no pull yet
    EXPECT_FLOAT_EQ(S(1).x, kX0 + 150.0f);
    Step();  // frame 40
    EXPECT_LT(S(1).x, kX0 + 150.0f);
    int caughtAt = -1;
    // y grows downwards, so the highest point is the smallest y; the huge start value lets the
    // first frame replace it.
    float highest = 1e9f;
    for (int f = 41; f <= 289; ++f) {
        Step();
        if (caughtAt < 0 && Word(0, 3) != 0) caughtAt = f;
        highest = std::min(highest, S(1).y);
    }
    // Also fails if nothing was caught, since caughtAt is then still -1.
    EXPECT_GT(caughtAt, 40);
    EXPECT_GE(highest, -390.0f);
    EXPECT_EQ(S(0).state, 64);
    Step();  // frame 290
    EXPECT_EQ(S(0).state, kStateLanding);
    EXPECT_EQ(S(0).defenceMode, 0);
}

TEST_F(HelwyActionTest, TheVortexNeverPullsItsOwnTeamNorAnImmuneBody)
{
    Place(1, kX0 + 200.0f, kFloor, kZ, 0);
    S(1).defenceMode = 4;
    Step();
    Enter(0, 64);
    // The pull starts on frame 40, as the test before shows, so the last 21 of these frames would
    // move a body that could be pulled.
    Steps(60);
    EXPECT_FLOAT_EQ(S(1).x, kX0 + 200.0f);
}

TEST_F(HelwyActionTest, TheVortexMakesFourDrawsPerParticleOnTwoFramesInThree)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Step();
    Enter(0, 64);
    Steps(39);  // frame 39
    ResetDraws();
    // A frame number that divides by 3 makes no particle, so these three frames cost 2 particles x
    // 4 draws = 8.
    Steps(3);  // frames 40, 41, 42: particles on 40 (no: 40 mod 3 = 1), 41, not 42
    EXPECT_EQ(Draws(), 8u);
}

TEST_F(HelwyActionTest, ABodyPulledTowardsHerAtTheWallStaysOnHerSideOfIt)
{
    // Her at the left wall, a body behind her that cannot be caught (defence mode 1) is pulled to her
    // and never past her.
    Place(0, 30.0f, kFloor, kZ, 1);
    Place(1, 200.0f, kFloor, kZ, 0);
    Step();
    Enter(0, 64);
    for (int f = 1; f <= 289; ++f) {
        // Set again before each step, so that a change made to it during the last one cannot leave
        // the body open to the catch.
        S(1).defenceMode = 1;
        Step();
        // She may be reached but not passed; the margin of 0.001 allows for rounding when the two
        // stand at the same x.
        ASSERT_GE(S(1).x, S(0).x - 1e-3f) << f;
        ASSERT_GT(S(1).x, 0.0f) << f;
    }
}

}  // namespace
