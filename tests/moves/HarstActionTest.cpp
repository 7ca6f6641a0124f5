// Character 34's move set on the flat bench: the whirling dive's spin on frames 4 to 9, its fall to
// a landing when nothing is caught, the whirl when the first spin connects (the rise, the chained ids
// renewed five times, the finishing blow on frame 49 and the fall after), and the moving jump's B.
#include <gtest/gtest.h>

#include <cmath>

#include "chara/CharaId.h"
#include "moves/HarstAction.h"
#include "moves/MoveSetFixture.h"
#include "platform/GameRandom.h"

namespace {

constexpr uint16_t kB = kInputB;

class HarstTest : public MoveSetFixture {
protected:
    // Damage expectations are multiples of this base, which is asked for again at each check with
    // body 0's current status.
    float Power() { return static_cast<float>(A(0)->GetAttackPower(R(0).param.ratings[kRatingPress], S(0), 0, 0)); }
    // Drops the records of the other team, so that an attack by body 1 cannot upset a count, and
    // keeps the order in which they were made. The whirl's test relies on that order: the front
    // box comes first and the back box second.
    std::vector<AttackSnap> Own() const
    {
        std::vector<AttackSnap> out;
        for (const AttackSnap& a : attacks)
            if (a.ownerTeam == 0) out.push_back(a);
        return out;
    }
};

TEST_F(HarstTest, AWhirlThatCatchesNobodyFallsToALanding)
{
    Start(CharaName::Harst);
    Place(0, kX0, kFloor - 120.0f, kZ, 1);
    Enter(0, kStateFall);
    Enter(0, kStateAirAttackB);
    ASSERT_EQ(S(0).state, kStateAirAttackB);
    EXPECT_EQ(S(0).motion, 44);
    const uint16_t id = static_cast<uint16_t>(Word(0, HarstAction::kId));
    std::vector<int> frames;
    for (int f = 1; f <= 200 && S(0).state == kStateAirAttackB; ++f) {
        Step();
        for (const AttackSnap& a : Own()) {
            frames.push_back(S(0).stateFrame);
            EXPECT_EQ(a.id, id);
            EXPECT_FLOAT_EQ(a.damage, 0.3f * Power());
            EXPECT_FLOAT_EQ(a.stun, 8.0f - static_cast<float>(R(0).param.ratings[kRatingPress]));
            EXPECT_FLOAT_EQ(a.x1, S(0).x - 60.0f);
            EXPECT_FLOAT_EQ(a.x2, S(0).x + 60.0f);
            EXPECT_FLOAT_EQ(a.y1, S(0).y - 34.0f);
            EXPECT_FLOAT_EQ(a.y2, S(0).y - 22.0f);
            EXPECT_EQ(a.victimDefenceMode, 3);
            EXPECT_EQ(a.launch, 1);
            EXPECT_EQ(a.pushFromCentre, 1);
            EXPECT_FLOAT_EQ(a.knockBackX, -1.0f);
            EXPECT_FLOAT_EQ(a.knockBackY, -4.8f);
        }
    }
    // Comparing the whole list also rules out doubles: two records on one frame would put that
    // frame in twice.
    EXPECT_EQ(frames, (std::vector<int>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(S(0).state, kStateLanding);
    EXPECT_EQ(Word(0, HarstAction::kPhase), 0);
}

TEST_F(HarstTest, ACaughtVictimIsCarriedUpInChainedHitsToTheFinishingBlow)
{
    Start(CharaName::Harst, CharaName::Brame);
    Place(0, kX1 - 20.0f, kFloor - 30.0f, kZ, 1);
    Enter(0, kStateFall);
    A(0)->SetScratchFloat(10, 1.0f);  // drifting forward: the dive keeps the jump's speed
    Enter(0, kStateAirAttackB);
    int caught = -1;
    // Stops on the very frame of the catch, because the next step has to be the one that starts
    // the whirl. Nine is the spin's last frame, and caught stays at -1 if no record lists body 1.
    for (int f = 1; f <= 9 && caught < 0; ++f) {
        Step();
        for (const AttackSnap& a : Own())
            if (a.bodiesHit[0] == 1) caught = f;
    }
    ASSERT_GT(caught, 0);
    Step();  // the whirl begins
    ASSERT_EQ(Word(0, HarstAction::kPhase), 1);
    EXPECT_EQ(S(0).stateFrame, 0);
    EXPECT_EQ(S(0).motion, 45);
    // The dive's speed is dropped: the whirl ends in a fall from rest.
    EXPECT_FLOAT_EQ(WordF(0, 10), 0.0f);
    EXPECT_FLOAT_EQ(WordF(0, 11), 0.0f);
    EXPECT_FLOAT_EQ(WordF(0, 12), 0.0f);
    float y = S(0).y;
    const float x = S(0).x;
    // No chain exists yet on frame 0, so previous starts at 0 and the first pair of boxes must
    // carry a lock key of 0.
    uint16_t previous = 0, current = static_cast<uint16_t>(Word(0, HarstAction::kId));
    int renewals = 0;
    for (int f = 0; f <= 51; ++f) {
        if (f > 0) Step();
        ASSERT_EQ(S(0).stateFrame, f);
        EXPECT_FLOAT_EQ(S(0).y, y - static_cast<float>(f));
        const uint16_t id = static_cast<uint16_t>(Word(0, HarstAction::kId));
        // Renewals come 12 frames apart, and the id that was in use becomes the lock key of the
        // next: frames 13 to 24, for instance, carry the id made on 13 and the key made on 1.
        if (id != current) {
            renewals++;
            EXPECT_TRUE(f == 1 || f == 13 || f == 25 || f == 37 || f == 49) << f;
            previous = current;
            current = id;
        }
        std::vector<AttackSnap> own = Own();
        // The back box goes out after frame 48. From 49 the front box is alone, and on 50 and 51
        // it falls back to the ordinary 0.3 damage while keeping the finishing blow's id.
        ASSERT_EQ(own.size(), f <= 48 ? 2u : 1u) << f;
        const AttackSnap& front = own[0];
        EXPECT_EQ(front.id, current);
        EXPECT_EQ(front.lockKey0, previous) << f;  // chained to the id before
        EXPECT_EQ(front.hitRule, 2u);
        EXPECT_EQ(front.victimDefenceMode, 3);
        EXPECT_FLOAT_EQ(front.x1, S(0).x + 40.0f);
        EXPECT_FLOAT_EQ(front.x2, S(0).x + 60.0f);
        if (f == HarstAction::kFinishFrame) {
            EXPECT_FLOAT_EQ(front.damage, 3.0f * Power());
            EXPECT_FLOAT_EQ(front.y1, S(0).y - 80.0f);
            EXPECT_FLOAT_EQ(front.y2, S(0).y - 40.0f);
            EXPECT_FLOAT_EQ(front.knockBackX, 2.0f);
            EXPECT_FLOAT_EQ(front.knockBackY, -6.9f);
        } else {
            EXPECT_FLOAT_EQ(front.damage, 0.3f * Power());
            EXPECT_FLOAT_EQ(front.y1, S(0).y - 60.0f);
            EXPECT_FLOAT_EQ(front.knockBackY, -4.2f);
        }
        // The two boxes leave a gap ahead of her: the back one reaches from 60 behind to 30 ahead,
        // the front one from 40 to 60.
        if (f <= 48) {
            const AttackSnap& back = own[1];
            EXPECT_EQ(back.id, current);
            EXPECT_EQ(back.lockKey0, previous) << f;
            EXPECT_FLOAT_EQ(back.x1, S(0).x - 60.0f);
            EXPECT_FLOAT_EQ(back.x2, S(0).x + 30.0f);
            EXPECT_FLOAT_EQ(back.knockBackX, 2.0f);
            EXPECT_FLOAT_EQ(back.knockBackY, -4.2f);
        }
    }
    EXPECT_EQ(renewals, 5);
    Step();  // frame 52: the fall, from rest
    // y grows downwards. Had she gone on rising by 1 a frame she would be at y - 52, so a larger
    // value shows that the climb has stopped.
    EXPECT_GT(S(0).y, y - 52.0f);
    EXPECT_FLOAT_EQ(S(0).x, x);
    EXPECT_TRUE(Own().empty());
    ASSERT_TRUE(StepUntil(0, kStateLanding, 120));
}

TEST_F(HarstTest, AWallDuringTheDiveSendsHerBackIntoTheFall)
{
    Start(CharaName::Harst);
    Place(0, kWallRight - 20.0f, kFloor - 120.0f, kZ, 1);
    S(0).state = kStateFall;
    A(0)->SetScratchFloat(10, 6.0f);
    Enter(0, kStateAirAttackB);
    ASSERT_EQ(S(0).state, kStateAirAttackB);
    ASSERT_TRUE(StepUntil(0, kStateFall, 20));
    // A drift of 6 becomes -4.5: the sign turns and a quarter of the speed is lost.
    EXPECT_FLOAT_EQ(WordF(0, 10), -0.75f * 6.0f);  // bounced off, away from the wall
    const float x = S(0).x;
    Step();
    EXPECT_LT(S(0).x, x);
}

TEST_F(HarstTest, TheDiveGustsOnFrames2To8AndSparklesOnFrames2To11)
{
    Start(CharaName::Harst);
    Place(0, kX0, kFloor - 200.0f, kZ, 1);
    Enter(0, kStateFall);
    Enter(0, kStateAirAttackB);
    for (int f = 1; f <= 16; ++f) {
        world.added.clear();
        Step();
        ASSERT_EQ(S(0).state, kStateAirAttackB);
        ASSERT_EQ(S(0).stateFrame, f);
        int gusts = 0, sparkles = 0;
        for (const CharaEffectSpec& e : world.added) {
            if (e.animIndex == 0) gusts++;
            if (e.animIndex != 1) continue;
            // Degrees along a circle, turned to radians. Frame 2 lays its six sparkles from -40 to
            // -10 in steps of 6, and frame 3 starts at -10 again, so each frame's arc begins where
            // the last one ended. The effects must be added in this order, as sparkles is the
            // index.
            const float a = static_cast<float>(6 * (5 * f + sparkles) - 100) * 0.01745328f;
            EXPECT_NEAR(e.x, S(0).x + 52.0f * std::sin(a), 1e-3f) << f << " " << sparkles;
            // 13.52 is 52 x 0.26: the ring is squashed in depth by the same factor that takes a
            // gust's scale from 1.5 across to 0.39 in height.
            EXPECT_NEAR(e.z, S(0).z - 13.52f * std::cos(a), 1e-3f) << f << " " << sparkles;
            EXPECT_FLOAT_EQ(e.scaleX, 0.8f);
            sparkles++;
        }
        EXPECT_EQ(gusts, f >= 2 && f <= 8 ? 2 : 0) << f;
        EXPECT_EQ(sparkles, f >= 2 && f <= 11 ? 6 : 0) << f;
    }
}

TEST_F(HarstTest, TheWhirlGustsToFrame43EightOnFrame48AndSparklesToFrame51)
{
    Start(CharaName::Harst, CharaName::Brame);
    Place(0, kX1 - 20.0f, kFloor - 30.0f, kZ, 1);
    Enter(0, kStateFall);
    Enter(0, kStateAirAttackB);
    for (int f = 1; f <= 10 && Word(0, HarstAction::kPhase) == 0; ++f) Step();
    ASSERT_EQ(Word(0, HarstAction::kPhase), 1);
    ASSERT_EQ(S(0).stateFrame, 0);
    for (int f = 1; f <= 51; ++f) {
        world.added.clear();
        Step();
        ASSERT_EQ(S(0).stateFrame, f);
        int gusts = 0, sparkles = 0;
        for (const CharaEffectSpec& e : world.added) {
            if (e.animIndex == 0) {
                EXPECT_FLOAT_EQ(e.scaleX, 1.75f);
                EXPECT_FLOAT_EQ(e.scaleY, 0.455f);
                EXPECT_FLOAT_EQ(std::fabs(e.vy), 3.0f);
                gusts++;
            }
            if (e.animIndex != 1) continue;
            const float a = static_cast<float>(6 * (5 * f + sparkles) - 40) * 0.01745328f;
            EXPECT_NEAR(e.x, S(0).x + 52.0f * std::sin(a), 1e-3f) << f;
            EXPECT_FLOAT_EQ(e.y, S(0).y - 30.0f);
            EXPECT_NEAR(e.vx, 0.052f * static_cast<float>(f) * std::sin(a), 1e-4f) << f;
            EXPECT_FLOAT_EQ(e.scaleX, 0.9f);
            sparkles++;
        }
        // Ninety-four gusts in all: two on each of 43 frames, then a burst of eight after four
        // bare frames.
        EXPECT_EQ(gusts, f <= 43 ? 2 : (f == 48 ? 8 : 0)) << f;
        EXPECT_EQ(sparkles, 6) << f;
    }
}

TEST_F(HarstTest, TheSecondAirAttackBFromAMovingJump)
{
    Start(CharaName::Harst);
    Step(kInputJump | kInputRight);
    ASSERT_EQ(S(0).state, kStateJumpStart);
    ASSERT_TRUE(StepUntil(0, kStateJump, 20, kInputRight));
    ASSERT_EQ(Word(0, 1), 1);  // a moving jump
    // Right is let go on the very step that presses B, and the second attack still comes, so the
    // choice does not need the direction to be held.
    Step(kB);
    EXPECT_EQ(S(0).state, kStateAirAttackB2);
}

TEST_F(HarstTest, TheGustsAndSparklesOfTheDive)
{
    Start(CharaName::Harst);
    Place(0, kX0, kFloor - 120.0f, kZ, 1);
    Enter(0, kStateFall);
    Enter(0, kStateAirAttackB);
    Step();
    world.added.clear();
    // Reset after frame 1, so that the count covers frame 2 alone. The gusts account for all four
    // draws, which leaves none for the sparkles.
    ResetDraws();
    Step();  // frame 2: two gusts (angle and spin each) and six sparkles
    EXPECT_EQ(Draws(), 4u);
    int gusts = 0, sparkles = 0;
    for (const CharaEffectSpec& e : world.added) {
        if (e.animIndex == 0) {
            gusts++;
            EXPECT_FLOAT_EQ(e.scaleX, 1.5f);
            EXPECT_FLOAT_EQ(e.scaleY, 0.39f);
            EXPECT_EQ(e.life, 18);
            EXPECT_EQ(e.fadeIn, 8);
            EXPECT_GE(e.spin, 6.0f * 0.01745328f - 1e-6f);
            EXPECT_LE(e.spin, 19.0f * 0.01745328f + 1e-6f);
        }
        if (e.animIndex == 1) {
            sparkles++;
            EXPECT_FLOAT_EQ(e.y, S(0).y - 27.0f);
            EXPECT_EQ(e.life, 12);
        }
    }
    EXPECT_EQ(gusts, 2);
    EXPECT_EQ(sparkles, 6);
}

TEST_F(HarstTest, AGustDrawsItsAngleThenItsSpinOf6To19Degrees)
{
    Start(CharaName::Harst);
    Place(0, kX0, kFloor - 120.0f, kZ, 1);
    Enter(0, kStateFall);
    Enter(0, kStateAirAttackB);
    Step();
    world.added.clear();
    // Scripted after the first step so that the numbers go to frame 2's gusts. They are used in
    // pairs: 100 is the first angle and 13 + 6 its spin of 19 degrees, then 7 is the second angle
    // and 0 + 6 its spin. The draws 13 and 0 give the two ends of the spin's range.
    GameRandom::Script({100, 13, 7, 0});
    Step();  // frame 2: the first two gusts
    std::vector<CharaEffectSpec> gusts;
    for (const CharaEffectSpec& e : world.added)
        if (e.animIndex == 0) gusts.push_back(e);
    ASSERT_EQ(gusts.size(), 2u);
    EXPECT_NEAR(gusts[0].angle, 100.0f * 0.01745328f, 1e-5f);
    EXPECT_NEAR(gusts[0].spin, 19.0f * 0.01745328f, 1e-5f);
    EXPECT_NEAR(gusts[1].angle, 7.0f * 0.01745328f, 1e-5f);
    EXPECT_NEAR(gusts[1].spin, 6.0f * 0.01745328f, 1e-5f);
    EXPECT_FLOAT_EQ(gusts[0].vy, -2.0f);
    EXPECT_FLOAT_EQ(gusts[1].vy, 2.0f);
}

}  // namespace
