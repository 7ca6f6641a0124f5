// Character 31's move set on the flat bench: the vanish after 121 frames of standing, the hidden
// phase's fade, flicker and fade-in at 480 frames, the thorn burst from a hidden run with its fifteen
// thorns a ring and its body record, and the pin with its queued strike and two columns of lances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "arms/ForebearBullet.h"
#include "arms/Gloomthorn.h"
#include "chara/CharaId.h"
#include "moves/MoveSetFixture.h"
#include "moves/VandleAction.h"

namespace {

// Takes one character through standing, vanishing, hiding and the two attacks tied to that,
// checking counters, opacity and spawned objects against fixed numbers. Standing long enough leads
// to state 58, which sets the hidden flag; a running attack made while hidden becomes state 59 and
// ends the hiding, and a press on a lying body becomes state 60 and finishes by entering 58 again.
// The counters live on the action object, so some tests write them to jump ahead in the phase.
// Spawned thorns and lances are found by the object count taken before a step, with the first new
// one at that count plus one.
constexpr float kDeg = 0.01745328f;

class VandleTest : public MoveSetFixture {
protected:
    VandleAction* Vandle() { return As<VandleAction>(0); }
    // Stands until the vanish has run its 20 frames and she stands again, hidden.
    void Vanish()
    {
        // 121 frames of standing and one more that enters state 58. This needs a start from
        // standing with the count at 0.
        Steps(122);
        ASSERT_EQ(S(0).state, 58);
        ASSERT_TRUE(StepUntil(0, kStateStand, 30));
        ASSERT_EQ(Vandle()->hidden, 1);
    }
};

TEST_F(VandleTest, StandingExactly121FramesStartsTheVanish)
{
    Start(CharaName::Vandle);
    Steps(121);
    EXPECT_EQ(S(0).state, kStateStand);
    EXPECT_EQ(Vandle()->standFrames, 121);
    Step();
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(S(0).defenceMode, 1);
    EXPECT_EQ(S(0).specialMode, 1);  // the computer player reads it
    EXPECT_EQ(Vandle()->hidden, 1);
    const float y = S(0).y;
    Steps(19);
    // She rises a quarter unit per frame, 4.75 after 19 frames; the 20th puts her back at 0 as she
    // stands.
    EXPECT_FLOAT_EQ(S(0).y, y - 19.0f * 0.25f);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
    EXPECT_FLOAT_EQ(S(0).y, 0.0f);
}

TEST_F(VandleTest, AnyOtherStateRestartsTheCount)
{
    Start(CharaName::Vandle);
    Steps(100);
    Enter(0, kStateWalk);
    Step(kInputRight);
    EXPECT_EQ(Vandle()->standFrames, 0);
    // Long enough to vanish only if the count had carried on from 100. After the reset it falls
    // short, because entry takes a 122nd step.
    Steps(121);
    EXPECT_NE(S(0).state, 58);
}

TEST_F(VandleTest, HiddenSheFadesFlickersWhenActingAndComesBackAfter480)
{
    Start(CharaName::Vandle);
    Vanish();
    EXPECT_EQ(Vandle()->alpha, 0);
    // Jumps to the middle of the phase, clear of the fade-in at its end, so that alpha depends on
    // what she is doing.
    Vandle()->hiddenFrames = 100;
    Step(kInputJump);  // the jump squat
    ASSERT_EQ(S(0).state, kStateJumpStart);
    Step();
    // While hidden, acting makes her partly visible; the jump squat's level is 64, and standing
    // returns her to 0.
    EXPECT_EQ(Vandle()->alpha, 64);
    ASSERT_TRUE(StepUntil(0, kStateStand, 120));
    Steps(30);
    EXPECT_EQ(Vandle()->alpha, 0);
    EXPECT_EQ(Vandle()->standFrames, 0);  // no count while hidden
    // The fade-in gives 26 for each frame past 470: 471 shows 26, 479 shows 234, and 480 would be
    // 260 and is capped at 255. The flag is still set on 480 and falls on the next step.
    Vandle()->hiddenFrames = 470;
    Step();
    EXPECT_EQ(Vandle()->alpha, 26);
    Steps(8);
    EXPECT_EQ(Vandle()->alpha, 234);
    Step();
    EXPECT_EQ(Vandle()->alpha, 255);  // frame 480
    EXPECT_EQ(Vandle()->hidden, 1);
    Step();
    EXPECT_EQ(Vandle()->hidden, 0);
    EXPECT_EQ(Vandle()->hiddenFrames, 0);
    EXPECT_EQ(S(0).specialMode, 0);
}

TEST_F(VandleTest, FlickerLevelsByState)
{
    struct Case {
        int state;
        uint16_t level;
    };
    const Case cases[] = {{5, 64},   {3, 96},   {44, 96},  {12, 128}, {22, 128}, {55, 128},
                          {28, 255}, {31, 255}, {37, 255}, {0, 0},    {8, 0},    {58, 0}};
    // The level depends on the state number alone, so no bench is started. A level of 0 leaves her
    // unseen, 255 shows her fully.
    for (Case c : cases) EXPECT_EQ(VandleAction::FlickerLevel(c.state), c.level) << c.state;
}

TEST_F(VandleTest, AHiddenRunningAttackIsTheThornBurst)
{
    Start(CharaName::Vandle);
    Vanish();
    Enter(0, kStateRun);
    // A step of running with the direction held comes first, since the burst needs the attack to
    // come out of a run.
    Step(kInputRight);
    ASSERT_EQ(S(0).state, kStateRun);
    Step(kInputRight | kInputA);
    ASSERT_EQ(S(0).state, 59);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_EQ(S(0).defenceMode, 1);
    const uint16_t id = static_cast<uint16_t>(Word(0, VandleAction::kBurstId));
    std::vector<int> rings;
    for (int f = 1; f <= 21; ++f) {
        const int before = Objects();
        Step();
        ASSERT_EQ(S(0).state, 59) << f;
        // The hiding and the raised defence mode both end on frame 11, with the burst still going
        // on.
        if (f == 11) {
            EXPECT_EQ(Vandle()->hidden, 0);
            EXPECT_EQ(S(0).defenceMode, 0);
        }
        // Frames on which no thorn appeared have nothing more to check.
        if (Objects() <= before) continue;
        rings.push_back(f);
        EXPECT_EQ(Objects() - before, 15);
        int own = 0;
        for (const AttackSnap& a : attacks)
            if (a.ownerTeam == 0 && a.id == id && a.x2 - a.x1 == 90.0f) {
                // The thorns carry the same id as her body record, so the width of 90 is what
                // picks hers out.
                own++;
                EXPECT_FLOAT_EQ(a.damage, 4.0f);
                EXPECT_FLOAT_EQ(a.stun, 6.0f);
                EXPECT_EQ(a.hitRule, 1u);
                EXPECT_EQ(a.victimDefenceMode, 3);
                EXPECT_FLOAT_EQ(a.y1, S(0).y - 40.0f);
                EXPECT_FLOAT_EQ(a.y2, S(0).y - 4.0f);
                EXPECT_FLOAT_EQ(a.knockBackX, 0.2f);
                EXPECT_FLOAT_EQ(a.knockBackY, -4.6f);
            }
        EXPECT_EQ(own, 1);
        // Frames since the first ring: 0, 3, 6, 9 and 12 for the five rings.
        const float n = static_cast<float>(f - 9);
        // The first, third and fifth rings have parity 0, the second and fourth parity 1.
        const int parity = rings.size() % 2 == 1 ? 0 : 1;
        auto* first = dynamic_cast<Gloomthorn*>(Object(before + 1));
        auto* second = dynamic_cast<Gloomthorn*>(Object(before + 2));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->attackId, id);
        EXPECT_EQ(first->animation, parity);
        // Cycles start 2 apart (counting down on odd rings); the thorns ran one frame already.
        EXPECT_EQ(second->cycle, parity == 0 ? 3 : (2 * 14 + 1));
        // Fifteen thorns stand 24 degrees apart. The second is at 24 degrees with parity 0 and at
        // 36 with parity 1, so alternate rings are turned by half a gap.
        const float a1 = static_cast<float>((parity + 2) * 12) * kDeg;
        EXPECT_FLOAT_EQ(second->transform.angle, a1);
        // Later rings are slower and drift less. At n = 12 the outward speed is 2.1 - 0.9 = 1.2,
        // while the sideways drift and the lift have shrunk to almost nothing.
        EXPECT_FLOAT_EQ(second->vx, std::sin(a1) * (2.1f - 0.075f * n) + (0.56f - 0.04666f * n));
        EXPECT_FLOAT_EQ(second->vy, std::cos(a1) * (2.1f - 0.075f * n) - (1.0f - 0.08333f * n));
        EXPECT_FLOAT_EQ(first->damage, 4.0f);
        EXPECT_EQ(first->bodyBox.right, 12);
    }
    // Five rings, three frames apart, make 75 thorns in all.
    EXPECT_EQ(rings, (std::vector<int>{9, 12, 15, 18, 21}));
    ASSERT_TRUE(StepUntil(0, kStateLanding, 120));
}

TEST_F(VandleTest, AVisibleOrWalkingAttackIsTheOrdinaryOne)
{
    Start(CharaName::Vandle);
    Enter(0, kStateRun);
    Step(kInputRight);
    Step(kInputRight | kInputA);
    EXPECT_NE(S(0).state, 59);
    Start(CharaName::Vandle);
    // The second half has the hiding but not the run, the first half the run but not the hiding;
    // neither is enough alone.
    Vanish();
    Step(kInputA);
    EXPECT_NE(S(0).state, 59);
}

TEST_F(VandleTest, ThePinStrikesTheLyingBodyRaisesLancesAndVanishesAgain)
{
    Start(CharaName::Vandle, CharaName::Brame);
    Place(1, kX0 + 30.0f, kFloor, kZ + 4.0f, 0);
    // The press needs a body lying down whose index is in carried; both are written by hand in
    // place of the knock-down and the grab.
    S(1).state = kStateDown;
    S(1).defenceMode = 2;
    S(0).carried = 1;
    Enter(0, kStatePress);
    ASSERT_EQ(S(0).state, 60);
    EXPECT_EQ(S(0).motion, 46);
    EXPECT_EQ(S(0).facing, 1);
    // The speeds are a tenth of the 30 and 4 by which body 1 is set off from kX0 and kZ.
    EXPECT_FLOAT_EQ(WordF(0, 10), 3.0f);
    EXPECT_FLOAT_EQ(WordF(0, 12), 0.4f);
    for (int f = 1; f <= 6; ++f) {
        Step();
        ASSERT_EQ(S(0).state, 60) << f;
        // During the leap the lying body is held as carried with defence mode 4; the pin on frame
        // 7 gives it back its lying state.
        EXPECT_EQ(S(1).state, kStateCarried);
        EXPECT_EQ(S(1).defenceMode, 4);
    }
    Step();  // frame 7: the pin
    EXPECT_EQ(Word(0, VandleAction::kPinned), 1);
    EXPECT_EQ(S(0).motion, 47);
    EXPECT_EQ(S(0).defenceMode, 2);
    EXPECT_FLOAT_EQ(S(0).z, S(1).z + 1.0f);
    EXPECT_EQ(S(0).carried, -1);
    EXPECT_EQ(S(1).state, kStateDown);
    // The lock goes on together with the pin, as the body is lying free again from this frame
    // while the lances are still to come.
    EXPECT_EQ(S(1).recoveryLock, 1);
    const float y = S(0).y;
    std::vector<int> lances;
    for (int f = 8; f <= 73; ++f) {
        const int before = Objects();
        Step();
        ASSERT_EQ(S(0).state, 60) << f;
        EXPECT_FLOAT_EQ(S(0).y, y);  // still from the pin on
        if (Objects() > before) {
            lances.push_back(f);
            EXPECT_EQ(Objects() - before, 2);
        }
        if (f == 8) {
            auto* l0 = dynamic_cast<ForebearBullet*>(Object(before + 1));
            auto* l1 = dynamic_cast<ForebearBullet*>(Object(before + 2));
            ASSERT_NE(l0, nullptr);
            ASSERT_NE(l1, nullptr);
            EXPECT_EQ(l0->facing, 1);
            EXPECT_EQ(l1->facing, 0);
            // The pair stands on both sides of her, 64 away, and each lance leans inward: the
            // right one has a negative vx and the left one the same amount positive.
            EXPECT_FLOAT_EQ(l0->anchorX, S(0).x + 64.0f);
            EXPECT_FLOAT_EQ(l1->anchorX, S(0).x - 64.0f);
            // The cosine of 90 degrees is 0, so the first pair stands 6 behind her z.
            EXPECT_FLOAT_EQ(l0->anchorZ, S(0).z + 6.0f * std::cos(90.0f * kDeg) - 6.0f);
            EXPECT_FLOAT_EQ(l0->vx, -4.0f * std::sin(1.0f * kDeg));
            EXPECT_FLOAT_EQ(l1->vx, 4.0f * std::sin(1.0f * kDeg));
            EXPECT_FLOAT_EQ(l0->damage, 1.0f);
            EXPECT_EQ(l0->animation, 5);
            // The two lances of a pair are separate attacks with ids of their own.
            EXPECT_NE(l0->attackId, l1->attackId);
        }
    }
    // Five pairs, three frames apart; from frame 21 to 73 she holds the pin without raising more.
    EXPECT_EQ(lances, (std::vector<int>{8, 11, 14, 17, 20}));
    Step();  // frame 74
    // Frame 74 enters the vanish directly, without the 121 frames of standing.
    EXPECT_EQ(S(0).state, 58);
    EXPECT_EQ(Vandle()->hidden, 1);
}

TEST_F(VandleTest, WithAWeaponThePressIsTheOrdinaryOne)
{
    Start(CharaName::Vandle, CharaName::Brame);
    Place(1, kX0 + 30.0f, kFloor, kZ, 0);
    S(1).state = kStateDown;
    S(1).defenceMode = 2;
    S(0).carried = 1;
    // With something in her hands the press must keep its common state, even though the lying body
    // meets the other conditions.
    R(0).HoldArms(ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0).release());
    Enter(0, kStatePress);
    EXPECT_EQ(S(0).state, kStatePress);
}

TEST_F(VandleTest, AHiddenStandingAttackWithTheFacingHeldIsTheOrdinaryOne)
{
    Start(CharaName::Vandle);
    Vanish();
    // The direction is held together with A, but from standing, so this still does not count as a
    // running attack.
    Step(kInputA | kInputRight);
    EXPECT_NE(S(0).state, 59);
}

TEST_F(VandleTest, EachPairOfLancesStandsEightCloser)
{
    Start(CharaName::Vandle, CharaName::Brame);
    Place(1, kX0 + 30.0f, kFloor, kZ, 0);
    S(1).state = kStateDown;
    S(1).defenceMode = 2;
    S(0).carried = 1;
    Enter(0, kStatePress);
    Steps(10);
    const int before = Objects();
    Step();  // frame 11: the second pair
    ASSERT_EQ(Objects() - before, 2);
    auto* l0 = dynamic_cast<ForebearBullet*>(Object(before + 1));
    auto* l1 = dynamic_cast<ForebearBullet*>(Object(before + 2));
    ASSERT_NE(l0, nullptr);
    ASSERT_NE(l1, nullptr);
    // 64 - 8 = 56 for the second pair.
    EXPECT_FLOAT_EQ(l0->anchorX, S(0).x + 56.0f);
    EXPECT_FLOAT_EQ(l1->anchorX, S(0).x - 56.0f);
    // The lean grows by a degree from pair to pair, 1 and then 2.
    EXPECT_FLOAT_EQ(l0->vy, -4.0f * std::cos(2.0f * kDeg));
    // The angle moves on by 18 degrees from the first pair's 90. The cosine of 108 degrees is
    // about -0.309, which puts this pair about 7.85 behind her z.
    EXPECT_FLOAT_EQ(l0->anchorZ, S(0).z + 6.0f * std::cos(108.0f * kDeg) - 6.0f);
}

TEST_F(VandleTest, TheBurstRisesAtItsOwnSpeedAndShowsHerInTenFrames)
{
    Start(CharaName::Vandle);
    Vanish();
    Enter(0, kStateRun);
    Step(kInputRight);
    Step(kInputRight | kInputA);
    ASSERT_EQ(S(0).state, 59);
    EXPECT_FLOAT_EQ(WordF(0, 10), 1.9f);
    EXPECT_FLOAT_EQ(WordF(0, 11), -2.7f);
    // Taken on the entry frame, so that f counts the moves since. By frame 21 she has gone 39.9
    // across and 56.7 up.
    const float x = S(0).x, y = S(0).y;
    for (int f = 1; f <= 21; ++f) {
        Step();
        ASSERT_EQ(S(0).state, 59) << f;
        EXPECT_NEAR(S(0).x, x + 1.9f * static_cast<float>(f), 1e-3f) << f;
        EXPECT_NEAR(S(0).y, y - 2.7f * static_cast<float>(f), 1e-3f) << f;
        // 26 a frame, less the hidden phase's fade of 13 that follows it in the same frame.
        if (f <= 10) {
            // Frame 1 gives 26 - 13 = 13 and frame 9 gives 234 - 13 = 221. On frame 10 the sum of
            // 260 is capped first, so the result is 242.
            EXPECT_EQ(Vandle()->alpha, std::min(26 * f, 255) - 13) << f;
        }
        if (f == 9) {
            // The first ring's first thorn (angle 0) moved once: no sideways speed but the drift,
            // at her height less 34 less the lift.
            auto* t = dynamic_cast<Gloomthorn*>(Object(1));
            ASSERT_NE(t, nullptr);
            EXPECT_FLOAT_EQ(t->vx, 0.56f);
            EXPECT_FLOAT_EQ(t->vy, 2.1f - 1.0f);
            EXPECT_FLOAT_EQ(t->x, S(0).x + 0.56f);
            EXPECT_FLOAT_EQ(t->y, S(0).y - 34.0f + 1.1f);
            EXPECT_FLOAT_EQ(t->z, S(0).z + 1.0f);
        }
    }
}

TEST_F(VandleTest, FacingLeftTheThornsDriftLeft)
{
    Start(CharaName::Vandle);
    Vanish();
    // Turned before the run is entered, so that the run and the burst both take the left side.
    S(0).facing = 0;
    Enter(0, kStateRun);
    Step(kInputLeft);
    Step(kInputLeft | kInputA);
    ASSERT_EQ(S(0).state, 59);
    EXPECT_FLOAT_EQ(WordF(0, 10), -1.9f);
    Steps(9);
    ASSERT_EQ(Objects(), 15);
    auto* t = dynamic_cast<Gloomthorn*>(Object(1));
    ASSERT_NE(t, nullptr);
    // The first thorn's angle is 0 and gives no sideways speed, so this value is the drift alone
    // and shows its sign turned.
    EXPECT_FLOAT_EQ(t->vx, -0.56f);
    EXPECT_EQ(t->facing, 0);
}

TEST_F(VandleTest, ThePinLeapsAndQueuesItsStrikeOnTheLyingBody)
{
    Start(CharaName::Vandle, CharaName::Brame);
    Place(1, kX0 + 30.0f, kFloor, kZ + 4.0f, 0);
    S(1).state = kStateDown;
    S(1).defenceMode = 2;
    S(0).carried = 1;
    const float y0 = S(0).y;
    Enter(0, kStatePress);
    ASSERT_EQ(S(0).state, 60);
    // Up at 1.6, which the fall rule halves on the first airborne frame.
    EXPECT_FLOAT_EQ(S(0).y, y0 - 0.8f);
    Steps(6);
    // Frame 7 by hand, to see the record queued on the lying body before it is resolved.
    const uint16_t words[4] = {0, 0, 0, 0};
    // Runs the actions without the rest of a Step, which would go on to resolve the queued record.
    cm->UpdateActions(1, nullptr, words);
    ASSERT_EQ(Word(0, VandleAction::kPinned), 1);
    const AttackData* q = S(1).queuedAttacks;
    ASSERT_NE(q, nullptr);
    // One record and no second behind it: the pin queues its strike once.
    EXPECT_EQ(q->next, nullptr);
    EXPECT_FLOAT_EQ(q->damage, 2.0f);
    EXPECT_FLOAT_EQ(q->counterBonus, 6.0f);
    EXPECT_EQ(q->hitRule, 7u);
    EXPECT_EQ(q->holdTime, 360);
    // The box is built around the lying body and not around her.
    EXPECT_FLOAT_EQ(q->x1, S(1).x - 3.0f);
    EXPECT_FLOAT_EQ(q->x2, S(1).x + 3.0f);
    EXPECT_FLOAT_EQ(q->z1, S(1).z - 18.0f);
    EXPECT_FLOAT_EQ(q->z2, S(1).z + 17.0f);
    EXPECT_EQ(q->ownerTeam, 0);
    // Back from the 4 it had while carried to the 2 it had lying down.
    EXPECT_EQ(S(1).defenceMode, 2);
    EXPECT_EQ(S(1).recoveryLock, 1);
}

TEST_F(VandleTest, TheHiddenPhaseEndsAfterExactly480Frames)
{
    Start(CharaName::Vandle);
    Steps(122);
    ASSERT_EQ(S(0).state, 58);
    ASSERT_EQ(Vandle()->hiddenFrames, 1);  // the vanish's first frame counts
    // Counts through the whole phase without writing hiddenFrames, so it also covers the frames
    // the fade test jumps over. The first frame is already counted, hence the start at 2.
    for (int k = 2; k <= 480; ++k) Step();
    EXPECT_EQ(Vandle()->hiddenFrames, 480);
    EXPECT_EQ(Vandle()->hidden, 1);
    Step();
    EXPECT_EQ(Vandle()->hidden, 0);
}

}  // namespace
