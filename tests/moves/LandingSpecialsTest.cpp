// The landing specials of Qyv (the spinning tumble) and Jastel (the flying kick), and the table of
// which button each landing move set answers to.
#include <gtest/gtest.h>

#include <cmath>

#include "moves/JastelAction.h"
#include "moves/OrviscaAction.h"
#include "moves/QyvAction.h"
#include "moves/TavraAction.h"
#include "moves/MoveSetFixture.h"

namespace {

constexpr uint16_t kA = kInputA, kB = kInputB;
constexpr float kDeg = 0.01745328f;

class LandingSpecials : public MoveSetFixture {
protected:
    // Taken from the first rating of body 0, so the damage checks below compare only each
    // special's own multiplier.
    float Power() { return MovePower(R(0).param.ratings[0]); }
};

}  // namespace

TEST_F(LandingSpecials, EachMoveSetAnswersToItsButton)
{
    struct Case {
        int chara;
        uint16_t word;
        bool enters;
    };
    // Each row gives a character, a button and whether that button starts the special from a
    // landing. Glorva's row shows a move set that does not enter state 62 on A.
    const Case cases[] = {
        {CharaName::Orvisca, kA, true}, {CharaName::Orvisca, kB, false}, {CharaName::Qyv, kA, true},
        {CharaName::Qyv, kB, false},    {CharaName::Jastel, kA, true},   {CharaName::Jastel, kB, false},
        {CharaName::Tavra, kB, true},   {CharaName::Tavra, kA, false},   {CharaName::Glorva, kA, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chara << " " << c.word);
        Start(c.chara);
        // The body is put into the landing state directly, so the button is read there without a
        // jump first.
        Enter(0, kStateLanding);
        Step(c.word);
        EXPECT_EQ(S(0).state == 62, c.enters);
        // Pressed but not in the landing: nothing.
        Start(c.chara);
        // The same button from the starting state must not enter the special, even in the rows
        // where the landing accepts it.
        Step(c.word);
        EXPECT_NE(S(0).state, 62);
    }
}

TEST_F(LandingSpecials, QyvTumbleStrikesOnOddFramesAndSpins)
{
    Start(CharaName::Qyv);
    Enter(0, kStateLanding);
    Step(kA);
    ASSERT_EQ(S(0).state, 62);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_FLOAT_EQ(WordF(0, 10), 6.3f);
    // The tumble starts 2 above the floor and is already turned by one 25 degree step on the frame
    // it is entered.
    EXPECT_FLOAT_EQ(S(0).y, kFloor - 2.0f);
    ASSERT_NE(R(0).transform, nullptr);
    EXPECT_NEAR(R(0).transform->angle, 25.0f * kDeg, 1e-5f);
    EXPECT_EQ(R(0).transform->pivotFlags, 3u);
    const int32_t id = Word(0, QyvAction::kWordId);
    for (int f = 1; f < 60 && S(0).state == 62; ++f) {
        Step();
        // The transform is gone once the tumble ends, so the loop has to leave before reading its
        // angle.
        if (S(0).state != 62) break;
        // The angle keeps adding up without wrapping: frame 1 stands at 50 degrees and frame 14
        // would stand at 375, not 15.
        EXPECT_NEAR(R(0).transform->angle, static_cast<float>(f + 1) * 25.0f * kDeg, 1e-3f);
        if (f % 2 == 1) {
            ASSERT_EQ(attacks.size(), 1u) << f;
            // The odd frames strike under the id stored on entry, with a 36 by 36 box that is even
            // about the body's x and so does not depend on the facing.
            const AttackSnap& a = attacks[0];
            EXPECT_EQ(a.id, id);
            EXPECT_EQ(a.hitRule, 1u);
            EXPECT_EQ(a.victimDefenceMode, 3);
            EXPECT_EQ(a.strength, 2);
            EXPECT_FLOAT_EQ(a.damage, Power() * 0.6f);
            EXPECT_FLOAT_EQ(a.x1, S(0).x - 18.0f);
            EXPECT_FLOAT_EQ(a.x2, S(0).x + 18.0f);
            EXPECT_FLOAT_EQ(a.y1, S(0).y - 50.0f);
            EXPECT_FLOAT_EQ(a.y2, S(0).y - 14.0f);
            EXPECT_FLOAT_EQ(a.knockBackX, 1.6f);
            EXPECT_FLOAT_EQ(a.knockBackY, -3.2f);
        } else {
            EXPECT_TRUE(attacks.empty()) << f;
        }
    }
    // Landed: the spin is released.
    EXPECT_EQ(S(0).state, kStateLanding);
    EXPECT_EQ(R(0).transform, nullptr);
}

TEST_F(LandingSpecials, QyvSparkRingsAlternate)
{
    Start(CharaName::Qyv, CharaName::Tavra);
    // Tavra in the tumble's path.
    Place(1, kX0 + 30.0f, kFloor, kZ, 0);
    Enter(0, kStateLanding);
    Step(kA);
    ASSERT_EQ(S(0).state, 62);
    std::vector<size_t> bursts;
    for (int f = 1; f < 40 && S(0).state == 62; ++f) {
        // The effect list is not cleared here, so its size before the step marks where this
        // frame's sparks begin.
        const size_t e0 = world.added.size();
        // Read before the step, because a hit raises the count and the ring is laid out from the
        // old value.
        const int32_t sparks = Word(0, QyvAction::kWordSparks);
        Step();
        // A first slot other than 0xFFFF means the strike touched a body on this frame.
        const bool hit = !attacks.empty() && attacks[0].bodiesHit[0] != 0xFFFF;
        if (hit) {
            ASSERT_EQ(world.added.size() - e0, 8u) << f;
            const int parity = sparks % 2;
            for (int j = 0; j < 8; ++j) {
                const CharaEffectSpec& e = world.added[e0 + static_cast<size_t>(j)];
                // Eight sparks stand 45 degrees apart, and a ring with an odd count is turned by
                // half a gap. Spark 2 of an odd ring is at 22.5 + 90 = 112.5 degrees. Angle 0
                // points straight up, since vx uses the sine and vy the negative cosine.
                const float b = (static_cast<float>(parity) * 22.5f + static_cast<float>(j) * 45.0f) * kDeg;
                EXPECT_NEAR(e.angle, b, 1e-5f);
                EXPECT_NEAR(e.vx, 2.1f * std::sin(b), 1e-5f);
                EXPECT_NEAR(e.vy, -2.1f * std::cos(b), 1e-5f);
                EXPECT_EQ(e.animIndex, parity);
                EXPECT_EQ(e.life, 23);
            }
            EXPECT_EQ(Word(0, QyvAction::kWordSparks), sparks + 1);
            bursts.push_back(e0);
        } else if (S(0).state == 62) {
            EXPECT_EQ(Word(0, QyvAction::kWordSparks), sparks);
        }
    }
    // With fewer than two hits only one of the two ring layouts would have been checked.
    EXPECT_GE(bursts.size(), 2u);
}

TEST_F(LandingSpecials, JastelKickTakesOffAtFiveAndStrikesFromSeven)
{
    Start(CharaName::Jastel);
    Enter(0, kStateLanding);
    Step(kA);
    ASSERT_EQ(S(0).state, 62);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(S(0).airborne, 0);
    const int32_t id = Word(0, JastelAction::kWordId);
    // The first four frames are a wind-up on the floor, with no movement and no strike.
    for (int f = 1; f <= 4; ++f) {
        Step();
        EXPECT_FLOAT_EQ(S(0).x, kX0) << f;
        EXPECT_FLOAT_EQ(S(0).y, kFloor) << f;
        EXPECT_EQ(S(0).airborne, 0);
        EXPECT_TRUE(attacks.empty());
    }
    Step();  // frame 5: take-off, -3 halved on the first airborne frame
    EXPECT_EQ(S(0).airborne, 1);
    EXPECT_FLOAT_EQ(S(0).x, kX0 + 6.0f);
    EXPECT_FLOAT_EQ(S(0).y, kFloor - 1.5f);
    // Frame 6 is in the air but does not strike yet. The loop below starts at frame 7.
    Step();
    EXPECT_TRUE(attacks.empty());
    int kicks = 0;
    while (S(0).state == 62 && kicks < 60) {
        Step();
        // The step that lands leaves the state, so its attacks are not held to the kick's rules.
        if (S(0).state != 62) break;
        ASSERT_EQ(attacks.size(), 1u);
        const AttackSnap& a = attacks[0];
        EXPECT_EQ(a.id, id);
        EXPECT_EQ(a.hitRule, 0u);
        EXPECT_FLOAT_EQ(a.x1, S(0).x + 10.0f);
        EXPECT_FLOAT_EQ(a.x2, S(0).x + 42.0f);
        EXPECT_FLOAT_EQ(a.y1, S(0).y - 45.0f);
        EXPECT_FLOAT_EQ(a.y2, S(0).y - 35.0f);
        EXPECT_FLOAT_EQ(a.damage, Power() * 2.5f);
        EXPECT_FLOAT_EQ(a.knockBackX, 5.0f);
        EXPECT_FLOAT_EQ(a.knockBackY, -2.9f);
        ++kicks;
    }
    // The loop would pass without checking anything if the kick ended early, so at least one
    // strike is required.
    EXPECT_GT(kicks, 0);
    EXPECT_EQ(S(0).state, kStateLanding);
}

TEST_F(LandingSpecials, JastelKickFacingLeftIsOneUnitNarrower)
{
    Start(CharaName::Jastel);
    Place(0, 500.0f, kFloor, kZ, 0);
    Enter(0, kStateLanding);
    Step(kA);
    Steps(7);
    ASSERT_EQ(S(0).stateFrame, 7);
    ASSERT_EQ(attacks.size(), 1u);
    // The box is 31 wide here, from 10 to 41 ahead, where facing right it reaches 42.
    EXPECT_FLOAT_EQ(attacks[0].x1, S(0).x - 41.0f);
    EXPECT_FLOAT_EQ(attacks[0].x2, S(0).x - 10.0f);
}

TEST_F(LandingSpecials, JastelKickBouncesOffAWall)
{
    Start(CharaName::Jastel);
    Place(0, kWallRight - 40.0f, kFloor, kZ, 1);
    // Arms the bounce by hand, with the wall 40 ahead of a kick that covers 6 a frame.
    S(0).bumpArmed = 1;
    Enter(0, kStateLanding);
    Step(kA);
    // Starts at the forward speed, so if no bounce comes within the twenty frames the check at the
    // end fails.
    float vx = 6.0f;
    for (int f = 0; f < 20 && S(0).state == 62; ++f) {
        Step();
        // Word 10 holds the kick's sideways speed, and a negative value means it has turned back.
        // The bounce keeps three quarters of it: 6 becomes -4.5.
        if (WordF(0, 10) < 0.0f) {
            vx = WordF(0, 10);
            break;
        }
    }
    EXPECT_FLOAT_EQ(vx, -4.5f);
}
