// Character 41's move set on the flat bench: the head-butt's frames, boxes and single id on the
// ground, its air version hitting on every frame with id 0, the turn into the charged attack next to
// a staggered body, the charge levels by release frame with the strike always at 43, the rings, and
// the drain of one power-up at the strong levels.
#include <gtest/gtest.h>

#include "chara/CharaId.h"
#include "moves/MoveSetFixture.h"
#include "moves/OskelAction.h"

namespace {

constexpr uint16_t kA = kInputA;

// There is no SetUp here: the tests that need a bench call Start themselves, because some want a
// second body and others start afresh for each case.
class OskelTest : public MoveSetFixture {
protected:
    OskelAction* Oskel() { return As<OskelAction>(0); }
    // Takes the index of a rating, not its value, and reads S(0) as it is at the time of the call.
    // The moves multiply the result by their own factors.
    float Power(int rating) { return static_cast<float>(A(0)->GetAttackPower(R(0).param.ratings[rating], S(0), 0, 0)); }
};

TEST_F(OskelTest, ChargeLevelsByReleaseFrame)
{
    struct Case {
        int frame, level;
        float factor;
        uint16_t points;
    };
    // The rows sit on both sides of each threshold, 10, 20, 30 and 37. Levels 0 and 1 share 6
    // points and levels 3 and 4 share 32, so a level cannot be told from its points alone.
    const Case cases[] = {{3, 0, 2.0f, 6},   {9, 0, 2.0f, 6},   {10, 1, 2.1f, 6},  {19, 1, 2.1f, 6},
                          {20, 2, 2.8f, 16}, {29, 2, 2.8f, 16}, {30, 3, 3.6f, 32}, {36, 3, 3.6f, 32},
                          {37, 4, 3.8f, 32}};
    for (Case c : cases) {
        EXPECT_EQ(OskelAction::ChargeLevel(c.frame), c.level) << c.frame;
        EXPECT_FLOAT_EQ(OskelAction::LevelFactor(c.level), c.factor);
        EXPECT_EQ(OskelAction::LevelBreakPoints(c.level), c.points);
    }
}

TEST_F(OskelTest, TheHeadButtOnTheGroundHitsOnFrames14To26WithOneId)
{
    Start(CharaName::Oskel);
    Step(kA);
    ASSERT_EQ(S(0).state, kStateAttackA);
    EXPECT_EQ(S(0).motion, 44);
    const uint16_t id = static_cast<uint16_t>(Word(0, OskelAction::kId));
    // Zero is what the air version carries, so the ground version must have a real id for its 13
    // records to share.
    EXPECT_NE(id, 0);
    std::vector<int> frames;
    // Frames 1 to 35 stay in the attack; the step after the loop is frame 36 and gives back the
    // stand.
    for (int f = 1; f <= 35; ++f) {
        Step();
        ASSERT_EQ(S(0).state, kStateAttackA) << f;
        for (const AttackSnap& a : attacks) {
            if (a.ownerTeam != 0) continue;
            frames.push_back(f);
            EXPECT_EQ(a.id, id);
            // Damage and stun come from different ratings: the weapon rating scales the damage,
            // the attack rating lowers the stun.
            EXPECT_FLOAT_EQ(a.damage, Power(kRatingWeapon) * 2.0f);
            EXPECT_FLOAT_EQ(a.stun, 8.0f - static_cast<float>(R(0).param.ratings[kRatingAttack]));
            EXPECT_FLOAT_EQ(a.x1, S(0).x + 6.0f);
            EXPECT_FLOAT_EQ(a.x2, S(0).x + 62.0f);
            EXPECT_FLOAT_EQ(a.y1, S(0).y - 42.0f);
            EXPECT_FLOAT_EQ(a.y2, S(0).y - 10.0f);
            EXPECT_EQ(a.flyingKind, 3u);
            EXPECT_EQ(a.launch, 1);
            EXPECT_EQ(a.effectKind, 1);
            EXPECT_EQ(a.burstPoints, 6u);
            EXPECT_FLOAT_EQ(a.knockBackX, 3.0f);
            EXPECT_FLOAT_EQ(a.knockBackY, -3.0f);
        }
    }
    // 14 to 26 inclusive is 13 frames, so one record a frame fills the window.
    ASSERT_EQ(frames.size(), 13u);
    EXPECT_EQ(frames.front(), 14);
    EXPECT_EQ(frames.back(), 26);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(OskelTest, FromARunTheHeadButtSlidesHitsHarderAndBecomes12AtFrame3)
{
    Start(CharaName::Oskel);
    Enter(0, kStateRun);
    const float x = S(0).x;
    Step(kA);
    ASSERT_EQ(S(0).state, kStateRunAttackA);
    EXPECT_FLOAT_EQ(S(0).x, x + 2.0f);
    // The change of state at frame 3 does not restart the clock: 3 + 11 steps reach frame 14, the
    // first strike, just as on the ground.
    Steps(3);
    EXPECT_EQ(S(0).state, kStateAttackA);
    Steps(11);  // frame 14, the first strike
    ASSERT_FALSE(attacks.empty());
    bool own = false;
    for (const AttackSnap& a : attacks)
        if (a.ownerTeam == 0) {
            own = true;
            // The run multiplies the damage by 1.2, so the whole factor is 2.4 against 2.0 from
            // standing.
            EXPECT_FLOAT_EQ(a.damage, Power(kRatingWeapon) * 1.2f * 2.0f);
        }
    EXPECT_TRUE(own);
    // The slide lasts while the state frame is below 18.
    EXPECT_FLOAT_EQ(S(0).x, x + 2.0f * 15.0f);
    // The entry frame moves her too, so frame 14 makes 15 moves of 2. Four more steps reach frame
    // 18, but the last move is on frame 17: 18 moves, 36 in total. The two steps after that add
    // nothing.
    Steps(4);
    EXPECT_FLOAT_EQ(S(0).x, x + 2.0f * 18.0f);
    Steps(2);
    EXPECT_FLOAT_EQ(S(0).x, x + 2.0f * 18.0f);
}

TEST_F(OskelTest, TheAirHeadButtHitsOnEveryFrameWithoutAnId)
{
    Start(CharaName::Oskel);
    Place(0, kX0, kFloor - 150.0f, kZ, 1);
    // The state before the attack decides its strength, so the fall is entered first. From a fall
    // the factor is 1.5 x 2 = 3.0; from the running jump it is 3.4.
    Enter(0, kStateFall);
    Enter(0, kStateAirAttackA);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    EXPECT_EQ(Word(0, OskelAction::kId), 0);
    int records = 0;
    for (int f = 1; f <= 30 && S(0).airborne != 0; ++f) {
        Step();
        for (const AttackSnap& a : attacks)
            if (a.ownerTeam == 0) {
                records++;
                EXPECT_EQ(a.id, 0);
                EXPECT_FLOAT_EQ(a.damage, Power(kRatingWeapon) * 1.5f * 2.0f);
            }
        if (S(0).airborne != 0) {
            // The clock stops at 28 while she is in the air. It is checked just for airborne
            // frames because it runs on after the landing.
            EXPECT_LE(S(0).stateFrame, 28);
        }
    }
    // As many records as the ground version has, but with id 0 nothing ties them together as one
    // hit.
    EXPECT_EQ(records, 13);
}

TEST_F(OskelTest, TheAirHeadButtFromTheRunningJumpHitsHarder)
{
    Start(CharaName::Oskel);
    Place(0, kX0, kFloor - 150.0f, kZ, 1);
    // Written straight into the status, without running the jump, so that the attack finds it as
    // the state she comes from.
    S(0).state = kStateRunJump;
    Enter(0, kStateAirAttackA);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    int records = 0;
    for (int f = 1; f <= 30 && S(0).airborne != 0; ++f) {
        Step();
        for (const AttackSnap& a : attacks)
            if (a.ownerTeam == 0) {
                records++;
                // The running jump adds 0.2 to the 1.5 of the plain air version before the
                // doubling: 1.7 x 2 = 3.4.
                EXPECT_FLOAT_EQ(a.damage, Power(kRatingWeapon) * (1.2f + 0.5f) * 2.0f);
            }
    }
    EXPECT_EQ(records, 13);
}

TEST_F(OskelTest, AnAirHeadButtLandedAfterFrame28StandsEightFramesLater)
{
    // In the air the clock is held at 28; on the floor it runs on to 36, the end.
    Start(CharaName::Oskel);
    // High enough for the fall to outlast frame 28, so that she lands with the clock already held
    // there.
    Place(0, kX0, kFloor - 150.0f, kZ, 1);
    Enter(0, kStateFall);
    Enter(0, kStateAirAttackA);
    for (int f = 1; f <= 200 && S(0).airborne != 0; ++f) Step();
    ASSERT_EQ(S(0).airborne, 0);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    EXPECT_EQ(S(0).stateFrame, 28);
    for (int k = 1; k <= 7; ++k) {
        Step();
        ASSERT_EQ(S(0).state, kStateAirAttackA) << k;
        EXPECT_EQ(S(0).stateFrame, 28 + k);
    }
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(OskelTest, AfterARunStopTheHeadButtSlidesShorter)
{
    // The slide lasts while the state frame is below 18 less the run stop's frame.
    struct Case {
        int32_t from;
        int16_t runStopFrame;
        int slideFrames;
    };
    for (Case c : {Case{kStateRun, 0, 18}, Case{kStateRunStop, 4, 14}, Case{kStateRunStop, 9, 9}}) {
        SCOPED_TRACE(c.runStopFrame);
        Start(CharaName::Oskel);
        // State and frame are set by hand because Enter reads them as the move she comes from. A
        // run stop at frame 4 leaves 18 - 4 = 14 frames of slide, 28 in distance; 25 steps are
        // enough to see it end.
        S(0).state = c.from;
        S(0).stateFrame = c.runStopFrame;
        Enter(0, kStateAttackA);
        EXPECT_EQ(S(0).state, kStateRunAttackA);
        Steps(25);
        EXPECT_FLOAT_EQ(S(0).x, kX0 + 2.0f * static_cast<float>(c.slideFrames));
    }
}

TEST_F(OskelTest, NextToAStaggeredBodyTheHeadButtIsTheChargedAttack)
{
    Start(CharaName::Oskel, CharaName::Brame);
    Place(1, kX0 + 40.0f, kFloor, kZ, 0);
    // The same press of A that gives the head-butt on an empty bench turns into the charged attack
    // with this body 40 away.
    S(1).state = kStateHitStun2;
    Step(kA);
    EXPECT_EQ(S(0).state, kStateAttackA2);
    EXPECT_EQ(S(0).motion, 45);
}

TEST_F(OskelTest, TheChargedStrikeComesAtFrame43WhateverTheRelease)
{
    struct Case {
        int release;  // the first frame without A (0: held throughout)
        int level;
        uint16_t breakPoints;
    };
    for (Case c : {Case{3, 0, 6}, Case{10, 1, 6}, Case{20, 2, 16}, Case{30, 3, 32}, Case{0, 4, 32}}) {
        SCOPED_TRACE(c.release);
        Start(CharaName::Oskel);
        Enter(0, kStateAttackA2);
        ASSERT_EQ(S(0).state, kStateAttackA2);
        int strikeFrame = -1, level = -1, releaseStep = -1, strikeStep = -1;
        AttackSnap strike;
        for (int k = 1; k <= 70 && S(0).state == kStateAttackA2; ++k) {
            // Looks at the frame the coming step would reach. With release 10, A is down for
            // frames 1 to 9, and the step that would be frame 10 is the first without it.
            const bool held = c.release == 0 || S(0).stateFrame + 1 < c.release;
            Step(held ? kA : 0);
            // Just the first step without A is checked, since that is where both clocks jump to
            // 37. With release 10 this is step 10, and the strike follows at step 16 instead of
            // step 43.
            if (!held && releaseStep < 0) {
                releaseStep = k;
                EXPECT_EQ(S(0).stateFrame, 37);
                EXPECT_EQ(S(0).motionTimer, 37);
            }
            for (const AttackSnap& a : attacks)
                if (a.ownerTeam == 0) {
                    strikeFrame = S(0).stateFrame;
                    strikeStep = k;
                    level = Word(0, OskelAction::kLevel);
                    strike = a;
                }
        }
        // Without a strike this would still be -1, so the check also proves that there was one.
        EXPECT_EQ(strikeFrame, 43);
        if (c.release != 0) {
            EXPECT_EQ(strikeStep - releaseStep, 6);  // the release jumps the clock to 37
        }
        EXPECT_EQ(level, c.level);
        EXPECT_FLOAT_EQ(strike.damage, Power(kRatingAttack) * OskelAction::LevelFactor(c.level));
        // The body may be read after the loop because the attack from standing does not slide:
        // S(0).x is still where it was at the strike.
        EXPECT_FLOAT_EQ(strike.x1, S(0).x - 8.0f);
        EXPECT_FLOAT_EQ(strike.x2, S(0).x + 64.0f);
        EXPECT_FLOAT_EQ(strike.y1, S(0).y - 70.0f);
        EXPECT_FLOAT_EQ(strike.y2, S(0).y - 32.0f);
        EXPECT_FLOAT_EQ(strike.knockBackX, 0.75f);
        EXPECT_FLOAT_EQ(strike.knockBackY, -4.5f);
        EXPECT_EQ(strike.burstPoints, c.breakPoints);
        EXPECT_EQ(strike.dropsItem, 1);
        EXPECT_EQ(strike.launch, 1);
        EXPECT_EQ(S(0).state, kStateStand);  // frame 61
    }
}

TEST_F(OskelTest, ReleasedBeforeFrame3TheChargeJumpsOnFrame3)
{
    Start(CharaName::Oskel);
    Enter(0, kStateAttackA2);
    Step();
    EXPECT_EQ(S(0).stateFrame, 1);
    Step();
    EXPECT_EQ(S(0).stateFrame, 2);
    // A was not pressed at all, yet frames 1 and 2 still run as normal; this third step goes from
    // 2 straight to 37. Five more reach 42 without an attack, and the sixth is the strike at 43.
    Step();
    EXPECT_EQ(S(0).stateFrame, 37);
    EXPECT_EQ(Word(0, OskelAction::kLevel), 0);
    Steps(5);
    EXPECT_TRUE(attacks.empty());
    Step();
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(S(0).stateFrame, 43);
    EXPECT_FLOAT_EQ(attacks[0].damage, Power(kRatingAttack) * 2.0f);
}

TEST_F(OskelTest, FromARunTheChargedAttackSlidesTenFramesAndHitsHarder)
{
    struct Case {
        int32_t from;
        int16_t runStopFrame;
        int slideFrames;
        float bonus;
    };
    // A run gives 10 frames of slide, and a run stop at frame 4 leaves 10 - 4 = 6. The bonus of
    // 0.2 is the same for both.
    for (Case c : {Case{kStateRun, 0, 10, 0.2f}, Case{kStateRunStop, 4, 6, 0.2f}, Case{kStateStand, 0, 0, 0.0f}}) {
        SCOPED_TRACE(c.from);
        Start(CharaName::Oskel);
        S(0).state = c.from;
        S(0).stateFrame = c.runStopFrame;
        Enter(0, kStateAttackA2);
        ASSERT_EQ(S(0).state, kStateAttackA2);
        float damage = -1.0f;
        // A is held throughout, so the level is 4, and 50 steps pass both the end of the slide and
        // the strike at 43.
        for (int k = 1; k <= 50 && S(0).state == kStateAttackA2; ++k) {
            Step(kA);
            for (const AttackSnap& a : attacks)
                if (a.ownerTeam == 0) damage = a.damage;
        }
        EXPECT_FLOAT_EQ(S(0).x, kX0 + 2.0f * static_cast<float>(c.slideFrames));
        // The bonus is added to the level's factor, 3.8 + 0.2 = 4.0, where the head-butt
        // multiplies by 1.2.
        EXPECT_FLOAT_EQ(damage, Power(kRatingAttack) * (3.8f + c.bonus));
    }
}

TEST_F(OskelTest, TheChargeRingsTurnAndBrighten)
{
    Start(CharaName::Oskel);
    // Cleared before Enter because the entry frame adds the first ring; with the 40 steps that
    // makes 41.
    world.added.clear();
    Enter(0, kStateAttackA2);
    Steps(40, kA);
    int rings = 0;
    for (const CharaEffectSpec& e : world.added) {
        if (e.sheets == nullptr || e.animIndex != 0) continue;
        // Brightness of the ring: 0, 46, 92, then 128 from the fourth on, where 138 is cut off.
        // The third ring, at 92 or 0x5C, has colour 0xFF5C5C5C.
        const int g = std::min(46 * rings, 128);
        EXPECT_EQ(e.colour, 0xFF000000u + static_cast<uint32_t>(g) * 0x010101u) << rings;
        EXPECT_EQ(e.fadeFromGrey, static_cast<uint32_t>(g));
        // Three degrees a ring, so the last one, number 40, stands at 120 degrees.
        EXPECT_NEAR(e.angle, static_cast<float>(rings * 3) * 0.01745328f, 1e-5f);
        EXPECT_NEAR(e.spin, 3.0f * 0.01745328f, 1e-6f);
        EXPECT_FLOAT_EQ(e.scaleY, 0.32f);
        EXPECT_FLOAT_EQ(e.pivotX, 63.0f);
        EXPECT_EQ(e.latePass, 1);
        // A ring lives one frame because the next frame adds a new one; the last has no successor
        // and stays for 20.
        EXPECT_EQ(e.life, rings == 40 ? 20 : 1);
        rings++;
    }
    EXPECT_EQ(rings, 41);
    Steps(3);
    // Frames 41 to 43 add nothing. As the total equals the number of rings, no other effect was
    // added during the charge either.
    EXPECT_EQ(static_cast<int>(world.added.size()), 41);
}

TEST_F(OskelTest, TheStrongStrikeDrainsOnePowerUpFromTheBodyItHits)
{
    struct Case {
        int release;
        uint16_t stats[4];
        int drained;  // power-ups lost
    };
    const Case cases[] = {
        {0, {1, 0, 2, 0}, 1},  // level 4
        {30, {0, 0, 0, 3}, 1}, // level 3, the only one is lost
        {0, {0, 0, 0, 0}, 0},  // nothing to lose
        {3, {1, 1, 1, 1}, 0},  // level 0 drains nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        Start(CharaName::Oskel, CharaName::Brame);
        for (int k = 0; k < 4; ++k) S(1).stats[k] = c.stats[k];
        Enter(0, kStateAttackA2);
        bool hit = false;
        for (int k = 1; k <= 60 && S(0).state == kStateAttackA2; ++k) {
            // As in the release test above: A is up on the step that would reach the release
            // frame, and 0 means held throughout.
            const bool held = c.release == 0 || S(0).stateFrame + 1 < c.release;
            Step(held ? kA : 0);
            for (const AttackSnap& a : attacks)
                if (a.ownerTeam == 0 && a.bodiesHit[0] == 1) hit = true;
        }
        // Must be fatal: on a miss nothing is drained, and the rows that expect 0 would pass for
        // the wrong reason.
        ASSERT_TRUE(hit);
        int before = 0, after = 0;
        for (int k = 0; k < 4; ++k) {
            // Counts the stats that are not zero, not their sum: {1, 0, 2, 0} is two power-ups
            // before and one after. Which of the two goes is left open.
            before += c.stats[k] != 0 ? 1 : 0;
            after += S(1).stats[k] != 0 ? 1 : 0;
        }
        EXPECT_EQ(before - after, c.drained);
        for (int k = 0; k < 4; ++k)
            if (S(1).stats[k] != 0) {
                EXPECT_EQ(S(1).stats[k], c.stats[k]);
            }
    }
}

}  // namespace
