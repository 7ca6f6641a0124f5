// Character 43's moves on the melee floor: the drill dive's strikes, ids and chain, its count of connected
// strikes with the launching one and the timer, the landing command's hop, the re-hop and the column.
#include <gtest/gtest.h>

#include <set>

#include "MeleeFloorFixture.h"
#include "moves/UvoAction.h"

namespace {

// Runs the drill dive and the landing hop frame by frame on the melee floor and checks their
// strikes, effects, counters and timing. The dive issues a new attack id every second frame and
// names the previous one, which lets it strike a held body repeatedly. Connected strikes feed
// drillHits and restart drillTimer on the action object; these two fields decide when a strike
// launches and when the count is forgotten, and some tests set them by hand to reach a limit
// quickly. The hop tests share state 62, where holding or releasing A decides between another hop
// and the column. Body 1 is parked when a test wants no contact and stood in the dive's path when
// it does.
class UvoTest : public MeleeFloorFixture {
protected:
    void SetUp() override { StartOnFloor(CharaName::Uvo, CharaName::Tavra); }
    UvoAction& U() { return *As<UvoAction>(0); }
};

TEST_F(UvoTest, TheDrillHangsThenStrikesEverySecondFrameWithChainedIds)
{
    Park(1);
    InAir(0, -200.0f, kStateJump, 1.0f, -1.0f);
    Enter(0, kStateAirAttackA);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    EXPECT_EQ(S(0).motion, 44);
    const float y0 = S(0).y;
    // Enter leaves her on frame 0, so four steps reach frame 4, the last one of the hang.
    Steps(4);
    EXPECT_FLOAT_EQ(S(0).y, y0);  // frames 0 to 4: she hangs
    EXPECT_TRUE(attacks.empty());
    uint16_t previous = 0;
    const int rating = Rating(0);
    for (int f = 5; f <= 15; ++f) {
        // Emptied before the step so that the effect count below covers this frame alone.
        world.added.clear();
        const float x = S(0).x, y = S(0).y;
        Step();
        EXPECT_FLOAT_EQ(S(0).x, x + 1.6f) << f;
        EXPECT_FLOAT_EQ(S(0).y, y + 5.0f) << f;
        // Strikes fall on frames 5, 7, 9, 11, 13 and 15; the frames between must leave the list
        // empty.
        if ((f - 5) % 2 == 0) {
            ASSERT_EQ(attacks.size(), 1u) << f;
            const AttackSnap& a = attacks[0];
            EXPECT_NE(a.id, previous);
            // The word holds the id of the strike before this one, and 0 for the first strike.
            EXPECT_EQ(Word(0, UvoAction::kPreviousId), previous);
            EXPECT_EQ(a.lockKey0, previous) << f;  // each strike names the one before
            previous = a.id;
            EXPECT_FLOAT_EQ(a.damage, Power(rating) * 0.5f);
            EXPECT_EQ(a.hitRule, 2u);
            EXPECT_EQ(a.victimDefenceMode, 3);
            EXPECT_EQ(a.launch, 0);
            EXPECT_FLOAT_EQ(a.x1, S(0).x - 20.0f);
            EXPECT_FLOAT_EQ(a.x2, S(0).x + 30.0f);
            EXPECT_FLOAT_EQ(a.y1, S(0).y - 45.0f);
            EXPECT_FLOAT_EQ(a.y2, S(0).y + 20.0f);
            EXPECT_FLOAT_EQ(a.knockBackX, 0.3f);
            EXPECT_FLOAT_EQ(a.knockBackY, -1.4f);
        } else {
            EXPECT_TRUE(attacks.empty()) << f;
        }
        std::vector<CharaEffectSpec> drill;
        // The drill's picture changes with the frame, so the three effect numbers are gathered
        // together and must give exactly one between them.
        for (int k = 0; k < 3; ++k)
            for (const CharaEffectSpec& e : Effects(static_cast<int16_t>(k))) drill.push_back(e);
        ASSERT_EQ(drill.size(), 1u) << f;
        // Three pictures of three frames each: frame 5 gives 5 / 3 = 1, frame 9 starts over at 0,
        // and frame 15 gives 6 / 3 = 2.
        EXPECT_EQ(drill[0].animIndex, (f % 9) / 3);
        EXPECT_FLOAT_EQ(drill[0].y, S(0).y - 20.0f);
    }
    ASSERT_TRUE(StepUntil(0, kStateLanding, 60));
}

TEST_F(UvoTest, ConnectedStrikesCountAndThePastTenthLaunches)
{
    InAir(0, -60.0f, kStateJump);
    Stand(1, 310.0f, 200.0f, 0);
    Enter(0, kStateAirAttackA);
    Steps(5);  // the first strike, on frame 5
    EXPECT_EQ(U().drillHits, 1);
    // A connecting strike sets the timer to 120, the time the count survives without another hit.
    EXPECT_EQ(U().drillTimer, 120);
    // Sixteen sparks with three draws each.
    EXPECT_EQ(Effects(4).size(), 16u);
    Steps(2);  // the next strike has a new id but names the last: it strikes the held body again
    EXPECT_EQ(U().drillHits, 2);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(attacks[0].launch, 0);
    // Written by hand to get near the limit. The strike on frame 9 goes out with the count at 9
    // and does not launch; its hit makes 10, so the strike on frame 11 is the one that launches.
    U().drillHits = 9;
    Steps(2);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(attacks[0].launch, 0) << "nine strikes are not yet ten";
    EXPECT_EQ(U().drillHits, 10);
    Steps(2);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(attacks[0].launch, 1);
    EXPECT_EQ(U().drillHits <= 1, true);  // counted again from 0 (the launching strike itself may connect)
}

TEST_F(UvoTest, ASparkDrawsAngleSpeedAndFadeInOrder)
{
    InAir(0, -30.0f, kStateJump);
    Stand(1, 310.0f, 200.0f, 0);
    Enter(0, kStateAirAttackA);
    Steps(4);
    // Frame 4 comes just before the first strike. Clearing the effects and the draw count here
    // leaves only frame 5's sparks and draws to be measured.
    world.added.clear();
    ResetDraws();
    // The first spark takes these three in order: 89 for the angle, 34 for the speed, 21 for the
    // fade. A change in the order of the draws would move the values to other fields.
    GameRandom::Script({89, 34, 21});
    Step();
    ASSERT_EQ(U().drillHits, 1);
    std::vector<CharaEffectSpec> sparks = Effects(4);
    ASSERT_EQ(sparks.size(), 16u);
    // 108 + 89 = 197 degrees, negated. With a speed of 4.4 this gives about 1.29 across and -4.21
    // down, so the spark flies up and slightly forward.
    const float a = -(108.0f + 89.0f) * 0.01745328f;  // facing right: the angle negated
    EXPECT_NEAR(sparks[0].vx, 4.4f * std::sin(a), 1e-4f);
    EXPECT_NEAR(sparks[0].vy, 4.4f * std::cos(a), 1e-4f);
    EXPECT_EQ(sparks[0].fadeStart, 24);
    EXPECT_EQ(sparks[0].life, 34);
    EXPECT_EQ(sparks[0].colour, 0xFF606060u);
    EXPECT_EQ(sparks[0].fadeFromGrey, 96u);
    EXPECT_FLOAT_EQ(sparks[0].x, S(0).x + 20.0f);
    // Sixteen sparks times three draws. An extra draw would shift the random sequence for whatever
    // draws next.
    EXPECT_EQ(Draws(), 48u);
}

TEST_F(UvoTest, ThePastCountIsForgottenAfter120FramesWithoutAStrike)
{
    Park(1);
    U().drillHits = 7;
    U().drillTimer = 120;
    // One is taken off per frame: 120 - 118 = 2. The next step leaves 1 and the count intact, and
    // the one after reaches 0 and clears the count.
    Steps(118);
    EXPECT_EQ(U().drillHits, 7);
    EXPECT_EQ(U().drillTimer, 2);
    Step();
    EXPECT_EQ(U().drillHits, 7);
    Step();
    EXPECT_EQ(U().drillHits, 0);
    EXPECT_EQ(U().drillTimer, 0);
}

TEST_F(UvoTest, AMemberBodysDiveIsTheCommonOne)
{
    Park(1);
    InAir(0, -120.0f, kStateJump);
    S(0).spriteOwner = 1;
    Enter(0, kStateAirAttackA);
    Steps(6);
    // Rule 2 is the mark of the drill's strikes in the tests above, so the common dive must not
    // show it.
    for (const AttackSnap& a : attacks) EXPECT_NE(a.hitRule, 2u);
    EXPECT_EQ(U().drillHits, 0);
}

TEST_F(UvoTest, ButtonAOnLandingHopsAndTheHopEndsInAColumn)
{
    Park(1);
    Enter(0, kStateLanding);
    Step(kInputA);
    ASSERT_EQ(S(0).state, 62);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_EQ(A(0)->noJump, 1);
    // Stays -1 until a record 1000 high turns up; that height is how the column is told from other
    // attacks.
    int column = -1;
    for (int k = 0; k < 80 && S(0).state == 62; ++k) {
        Step();
        for (const AttackSnap& a : attacks)
            if (a.y2 - a.y1 == 1000.0f) {
                column = k;
                EXPECT_FLOAT_EQ(a.x2 - a.x1, 100.0f);  // 50 to each side of her (before the frame's slide)
                EXPECT_NEAR(a.x1 + 50.0f, S(0).x, 3.0f);
                EXPECT_FLOAT_EQ(a.damage, Power(Rating(0)) * 2.0f);
                EXPECT_FLOAT_EQ(a.knockBackX, 4.0f);
                EXPECT_FLOAT_EQ(a.knockBackY, -1.8f);
                EXPECT_EQ(a.launch, 1);
                EXPECT_EQ(a.pushFromCentre, 1);
                EXPECT_EQ(a.z1, S(0).z - 20.0f);
                EXPECT_EQ(Effects(7).size(), 4u);  // the four pillars
                EXPECT_EQ(Effects(6).size(), 8u);  // the sparks
            }
    }
    // The checks on the column sit inside the loop and would be passed over silently if it never
    // came.
    EXPECT_GE(column, 0);
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(UvoTest, TheHopTurnsToTheColumnOnFrame12OnTheGroundAndStandsThirtyFramesLater)
{
    Park(1);
    Enter(0, kStateLanding);
    Step(kInputA);
    ASSERT_EQ(S(0).state, 62);
    int switchAt = -1, columnAfter = -1, standAfter = -1;
    for (int k = 0; k < 80 && S(0).state == 62; ++k) {
        // Frame and motion are taken before the step, since the switch shows only as a change from
        // motion 45 to 46 across it.
        const int before = S(0).stateFrame;
        const int16_t motion = S(0).motion;
        Step();
        if (switchAt < 0 && motion == 45 && S(0).motion == 46) {
            switchAt = before + 1;
            EXPECT_EQ(S(0).airborne, 0);
            k = 0;
            columnAfter = standAfter = -1;
            // Counts from the switch: the column must come at n = 2 and standing at n = 30, which
            // is 42 frames after the hop began. The outer loop then ends because she has left
            // state 62.
            for (int n = 1; n <= 40 && S(0).state == 62; ++n) {
                Step();
                for (const AttackSnap& a : attacks)
                    if (a.y2 - a.y1 == 1000.0f) columnAfter = n;
                if (S(0).state != 62) standAfter = n;
            }
        }
    }
    EXPECT_EQ(switchAt, 12);
    EXPECT_EQ(columnAfter, 2);
    EXPECT_EQ(standAfter, 30);
}

TEST_F(UvoTest, HeldAHopsAgainOnFrame18)
{
    Park(1);
    Enter(0, kStateLanding);
    Step(kInputA);
    int landedAt = -1, reHopAt = -1;
    for (int k = 0; k < 40 && reHopAt < 0; ++k) {
        const int before = S(0).stateFrame;
        Step(kInputA);
        if (landedAt < 0 && S(0).airborne == 0) landedAt = S(0).stateFrame;
        // The hop restarts inside the same state, so it shows as the frame counter falling back to
        // 0. With 17 before the step, the new hop is put at 18.
        if (S(0).stateFrame == 0 && before > 0) reHopAt = before + 1;
    }
    ASSERT_GE(landedAt, 0);
    // She lands earlier than that and waits on the ground, so the frame and not the landing sets
    // the moment of the next hop.
    ASSERT_LT(landedAt, 18);
    EXPECT_EQ(reHopAt, 18);
    EXPECT_EQ(S(0).airborne, 1);
}

TEST_F(UvoTest, HoldingAKeepsHerHopping)
{
    Park(1);
    Enter(0, kStateLanding);
    Step(kInputA);
    ASSERT_EQ(S(0).state, 62);
    int hops = 0;
    // Starts true because the first hop is already under way; the counter takes only later
    // take-offs from the ground.
    bool air = true;
    for (int k = 0; k < 150; ++k) {
        Step(kInputA);
        if (S(0).airborne != 0 && !air) ++hops;
        air = S(0).airborne != 0;
        // While A is held the hop must never turn into the column.
        for (const AttackSnap& a : attacks) EXPECT_NE(a.y2 - a.y1, 1000.0f);
    }
    EXPECT_GE(hops, 2);
    EXPECT_EQ(S(0).state, 62);
}

TEST_F(UvoTest, TheLandingCommandWantsButtonA)
{
    Park(1);
    Enter(0, kStateLanding);
    Step(kInputB);
    EXPECT_EQ(S(0).state, kStateLanding);
}

}  // namespace
