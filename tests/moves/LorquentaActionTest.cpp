// Character 8's moves on the melee floor: the ring from the down-down command, its turning, closing and
// reopening, the five spells with their objects, the whirlwind's pull and fling, the dispel and the
// regeneration.
#include <gtest/gtest.h>

#include <cmath>

#include "MeleeFloorFixture.h"
#include "arms/FlameBallArmsClass.h"
#include "arms/LegholdArmsClass.h"
#include "arms/RockWallArmsClass.h"
#include "moves/LorquentaAction.h"

namespace {

class LorquentaTest : public MeleeFloorFixture {
protected:
    void SetUp() override { StartOnFloor(CharaName::Lorquenta, CharaName::Tavra); }
    LorquentaAction& L() { return *As<LorquentaAction>(0); }
    // The ring opened and ready for commands (frame 10).
    void OpenRing()
    {
        // Enters the ring state directly, without the command, and runs the ten frames before
        // which it takes no button. An ASSERT in a helper leaves just the helper, so a test goes
        // on after a failure here.
        Enter(0, 64);
        ASSERT_EQ(S(0).state, 64);
        Steps(10);
    }
    // Casts the spell under the cursor and runs the spell to its end.
    void Cast(int spell)
    {
        // Needs an open ring. Turns right one spell at a time, with seven idle frames before each
        // press because a turn within six frames of the last is ignored; reaching spell 2 from 0
        // takes two rounds of 8 frames. It returns on the frame that enters state 58, so steps
        // counted after it are the spell's own frames.
        while (L().selectedSpell != spell) {
            Steps(7);
            Step(kInputRight);
        }
        Steps(8);
        Step(kInputA);
        ASSERT_EQ(S(0).state, 58);
        ASSERT_EQ(L().castSpell, spell);
    }
};

TEST_F(LorquentaTest, TheDownDownCommandOpensTheRing)
{
    Park(1);
    // Down, a released frame and down again are put in the history, so the single step with down
    // and A completes the command.
    PrimeHistory(0, {kInputDown, 0, kInputDown});
    Step(kInputDown | kInputA);
    ASSERT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(A(0)->noJump, 1);
    EXPECT_EQ(L().ringOpening, 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(L().spellUsed[i], 0);
}

TEST_F(LorquentaTest, TheRingTakesNoCommandBeforeFrame10AndTurnsOnceInSixFrames)
{
    Park(1);
    Enter(0, 64);
    // The presses fall on frames 9 (A, refused), 10 (right, taken), 12 (right, ignored), 16 (left,
    // ignored), 18 (left, taken) and 26 (left, taken). Frame 16 is exactly six after the turn on
    // frame 10, which puts the edge of the wait under test.
    Steps(8);
    Step(kInputA);
    EXPECT_EQ(S(0).state, 64);  // frame 9: too early to cast
    Step(kInputRight);
    EXPECT_EQ(L().selectedSpell, 1);
    Step();
    Step(kInputRight);  // within six frames of the last turn: ignored
    EXPECT_EQ(L().selectedSpell, 1);
    Steps(3);
    Step(kInputLeft);  // the sixth frame after the turn: still ignored
    EXPECT_EQ(L().selectedSpell, 1);
    Step();
    Step(kInputLeft);
    EXPECT_EQ(L().selectedSpell, 0);
    Steps(7);
    Step(kInputLeft);
    EXPECT_EQ(L().selectedSpell, 4);  // wraps round
}

TEST_F(LorquentaTest, ButtonBClosesTheRingAndTenFramesLaterSheStands)
{
    Park(1);
    OpenRing();
    Step(kInputB);
    EXPECT_EQ(L().ringClosing, 1);
    // The frame of the press counts as the first of the ten: 1 + 8 leaves her in state 64, and the
    // tenth stands her up.
    Steps(8);
    EXPECT_EQ(S(0).state, 64);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(LorquentaTest, FireBallsFallApartOnFrame21AndTheRingComesBackWithoutAReset)
{
    Park(1);
    OpenRing();
    Cast(LorquentaAction::kFireBalls);
    Steps(20);
    EXPECT_EQ(Objects(), 0);
    Step();
    ASSERT_EQ(Objects(), 2);
    // The spell adds the right ball first and the left one second, so the slot numbers tell them
    // apart.
    auto* right = dynamic_cast<FlameBallArmsClass*>(Object(1));
    auto* left = dynamic_cast<FlameBallArmsClass*>(Object(2));
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_FLOAT_EQ(right->vx, 8.0f);
    EXPECT_EQ(right->facing, 1);
    EXPECT_FLOAT_EQ(left->vx, -8.0f);
    EXPECT_EQ(left->facing, 0);
    EXPECT_FLOAT_EQ(right->damage, 48.0f);
    EXPECT_EQ(right->bodyBox.right, 18);
    // Separate ids make the balls two attacks and not one attack with two boxes.
    EXPECT_NE(right->attackId, left->attackId);
    EXPECT_EQ(right->animation, 6);
    EXPECT_FLOAT_EQ(right->transform.scaleX, 0.5f);
    EXPECT_EQ(right->owner, 0);
    EXPECT_EQ(right->effectSet, R(0).effectSets[0].get());
    ASSERT_TRUE(StepUntil(0, 64, 20));
    EXPECT_EQ(L().spellUsed[0], 1);  // returning from a spell keeps the ring
    // The ring is past its ten waiting frames and the cursor hasn't been turned, so the refusal
    // can come from the used mark alone and not from pressing too early.
    Steps(10);
    Step(kInputA);
    EXPECT_EQ(S(0).state, 64);  // a cast spell cannot be cast again
}

TEST_F(LorquentaTest, RockWallsRiseBehindAndBeforeHer)
{
    Park(1);
    OpenRing();
    Cast(LorquentaAction::kRockWalls);
    Steps(24);
    ASSERT_EQ(Objects(), 2);
    // The wall behind her, towards smaller z, is added before the one in front.
    auto* back = dynamic_cast<RockWallArmsClass*>(Object(1));
    auto* front = dynamic_cast<RockWallArmsClass*>(Object(2));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    EXPECT_FLOAT_EQ(back->vz, -20.0f);
    EXPECT_FLOAT_EQ(back->z, S(0).z - 30.0f);
    EXPECT_FLOAT_EQ(front->vz, 20.0f);
    EXPECT_FLOAT_EQ(front->damage, 42.0f);
    EXPECT_EQ(front->drawBlend, 1);
    EXPECT_EQ(front->drawMode, 5);
    EXPECT_EQ(front->pushFromCentre, 1);
}

TEST_F(LorquentaTest, LegHoldsAppearOnlyUnderGroundedOpponents)
{
    OpenRing();
    Cast(LorquentaAction::kLegHolds);
    // Body 1 is left standing on the floor as the one target, hence a single trap. It sits 11
    // below the body's y, as y grows downward.
    Steps(24);
    ASSERT_EQ(Objects(), 1);
    auto* trap = dynamic_cast<LegholdArmsClass*>(Object(1));
    ASSERT_NE(trap, nullptr);
    EXPECT_FLOAT_EQ(trap->x, S(1).x);
    EXPECT_FLOAT_EQ(trap->y, S(1).y + 11.0f);
    EXPECT_FLOAT_EQ(trap->damage, 8.0f);
    EXPECT_EQ(trap->animation, 12);
}

TEST_F(LorquentaTest, NoLegHoldUnderAnAirborneOpponent)
{
    OpenRing();
    Cast(LorquentaAction::kLegHolds);
    // The opponent leaves the ground between frames 23 and 24, so the test shows that being
    // grounded is judged on the frame the traps appear and not when the spell is cast.
    Steps(23);
    S(1).airborne = 1;
    S(1).y = -40.0f;
    Step();
    EXPECT_EQ(Objects(), 0);
}

TEST_F(LorquentaTest, TheWhirlwindPullsAirborneOpponentsAndSwirlsWithFourDraws)
{
    OpenRing();
    Cast(LorquentaAction::kWhirlwind);
    Steps(8);
    // Beyond the whirlwind's depth, so that only the pull moves it.
    S(1).x = 320.0f;
    S(1).z = S(0).z + 40.0f;
    InAir(1, -150.0f, kStateAir);
    S(1).defenceMode = 0;
    ResetDraws();
    // The pull is measured in the floor plane, with height left out. The gaps are 20 in x and 40
    // in z, a distance of about 44.72, and one frame shortens it by 2.5 to about 42.22.
    const float dx = S(0).x - S(1).x, dz = S(0).z - S(1).z;
    const float before = std::sqrt(dx * dx + dz * dz);
    Step();  // frame 9
    const float ax = S(0).x - S(1).x, az = S(0).z - S(1).z;
    EXPECT_NEAR(std::sqrt(ax * ax + az * az), before - 2.5f, 0.2f);
    // The 2.5 is shared out along the line between the bodies: z loses about 2.236 and ends near
    // 37.764, x loses about 1.118 and ends near 18.882.
    EXPECT_NEAR(S(1).z - S(0).z, 40.0f - 2.5f * 40.0f / std::sqrt(40.0f * 40.0f + 20.0f * 20.0f), 1e-3f);
    EXPECT_NEAR(S(1).x - S(0).x, 20.0f - 2.5f * 20.0f / std::sqrt(40.0f * 40.0f + 20.0f * 20.0f), 1e-3f);
    int whirl = 0;
    // Picks out the whirlwind's own attack by its hit rule, so other attacks of the frame don't
    // disturb the count.
    for (const AttackSnap& a : attacks)
        if (a.hitRule == 6) {
            ++whirl;
            EXPECT_FLOAT_EQ(a.damage, -10.0f);
            EXPECT_FLOAT_EQ(a.x2 - a.x1, 152.0f);
            EXPECT_FLOAT_EQ(a.knockBackY, -11.0f);
        }
    EXPECT_EQ(whirl, 1);
    EXPECT_EQ(Draws(), 0u);  // frame 9 is divisible by 3: no swirl
    Step();
    EXPECT_EQ(Draws(), 4u);
}

TEST_F(LorquentaTest, TheSwirlTurnsTheOtherWayOnEvenFrames)
{
    OpenRing();
    Cast(LorquentaAction::kWhirlwind);
    Steps(9);  // frame 9
    // Frames 10 and 11 are neighbours that both show a swirl, as neither divides by 3. The angle
    // is 14.4 degrees a frame, signed by parity: -144 degrees on frame 10 and 158.4 on frame 11,
    // turned into radians by the last factor.
    for (int f = 10; f <= 11; ++f) {
        world.added.clear();
        Step();
        std::vector<CharaEffectSpec> swirl = Effects(13);
        ASSERT_EQ(swirl.size(), 1u) << f;
        const float turn = f % 2 == 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(swirl[0].angle, turn * static_cast<float>(f) * 14.4f * 0.01745328f, 1e-4f) << f;
        EXPECT_NEAR(swirl[0].spin, turn * 8.0f * 0.01745328f, 1e-5f) << f;
    }
}

TEST_F(LorquentaTest, TheWhirlwindPullsOnlyOpponentsInDefenceMode0)
{
    struct Case {
        uint8_t defenceMode;
        bool pulled;
    };
    for (Case c : {Case{0, true}, Case{1, false}, Case{3, false}}) {
        SCOPED_TRACE(int(c.defenceMode));
        // Rebuilds the bench, so a pull or a used spell from the previous case can't carry over.
        SetUp();
        OpenRing();
        Cast(LorquentaAction::kWhirlwind);
        Steps(8);
        S(1).x = 320.0f;
        S(1).z = S(0).z + 40.0f;
        InAir(1, -150.0f, kStateAir);
        S(1).defenceMode = c.defenceMode;
        const float z = S(1).z;
        Step();  // frame 9
        if (c.pulled) {
            EXPECT_LT(S(1).z, z);
        } else {
            EXPECT_FLOAT_EQ(S(1).z, z);
        }
    }
}

TEST_F(LorquentaTest, TheWhirlwindFlingsTheBodyItCaughtToAHardLanding)
{
    OpenRing();
    Cast(LorquentaAction::kWhirlwind);
    Steps(8);
    S(1).x = 340.0f;
    S(1).z = S(0).z;
    InAir(1, -60.0f, kStateAir);
    S(1).defenceMode = 0;
    const float v = S(1).vitality;
    // The catch only queues the fling, so the queue is checked at once, while the damage has to
    // wait for the landing in the loop below.
    Step();  // frame 9: caught; the fling is queued onto it
    ASSERT_NE(S(1).queuedAttacks, nullptr);
    bool landed = false;
    for (int k = 0; k < 200 && !landed; ++k) {
        Step();
        landed = S(1).state == kStateDown;
    }
    ASSERT_TRUE(landed);
    EXPECT_LT(S(1).vitality, v - 20.0f);  // the fling's landing damage of 72, less the defence
}

TEST_F(LorquentaTest, TheDispelClearsBoostsAroundHerAndRegenerates)
{
    OpenRing();
    Cast(LorquentaAction::kDispel);
    auto* other = dynamic_cast<CharaGrappleAction*>(A(1));
    ASSERT_NE(other, nullptr);
    other->levelBoost = 1;  // (2 or more would set off the boost's own blast)
    other->poisonTime = 50;
    // Placed 120 away in x and 36 in z, so the dispel has to reach a body that isn't next to her.
    Stand(1, S(0).x + 120.0f, S(0).z + 36.0f, 0);
    A(0)->levelBoost = 1;
    // Leaves room below the carried vitality, without which the regeneration couldn't be seen.
    S(0).vitality = 100.0f;
    Steps(24);
    EXPECT_EQ(other->levelBoost, 0);
    EXPECT_EQ(other->poisonTime, 0);
    EXPECT_EQ(A(0)->levelBoost, 0);
    EXPECT_EQ(S(0).noCount, 1);
    EXPECT_EQ(L().regenerating, 1u);
    const float v = S(0).vitality;
    Steps(10);
    EXPECT_NEAR(S(0).vitality, v + 10 * 0.00416f, 1e-4f);
    // The gap of 0.001 is smaller than one frame's gain of 0.00416, so the next step would
    // overshoot unless the gain is capped at the carried vitality.
    S(0).vitality = static_cast<float>(R(0).param.carriedVitality) - 0.001f;
    Step();
    EXPECT_FLOAT_EQ(S(0).vitality, static_cast<float>(R(0).param.carriedVitality));
    // Regeneration lasts as long as noCount is set; clearing it ends the effect on the next frame.
    S(0).noCount = 0;
    Step();
    EXPECT_EQ(L().regenerating, 0u);
}

TEST_F(LorquentaTest, AfterTheFifthSpellSheStands)
{
    Park(1);
    OpenRing();
    // Marks the other four as cast, so the dispel uses up the last one. With nothing left to
    // choose she goes to standing and not back to the ring in state 64.
    for (int i = 0; i < 4; ++i) L().spellUsed[i] = 1;
    Cast(LorquentaAction::kDispel);
    ASSERT_TRUE(StepUntil(0, kStateStand, 40));
}

}  // namespace
