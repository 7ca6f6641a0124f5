// Character 40's move set on the flat bench: the gauge gain of a run's first hit (2, 3, 4, +2 on a
// counter, capped at 64, frozen after a rebirth), the rebirth from the knocked-out state with its
// phases, vitality, stats, glows and pushes, the jumping fire throw and its burning rock, and the
// burning dash with its strike, blasts and early stop.
#include <gtest/gtest.h>

#include <cmath>

#include "arms/Ashspire.h"
#include "chara/CharaId.h"
#include "moves/GreshAction.h"
#include "moves/MoveSetFixture.h"
#include "world/CharaEffectSheet.h"

namespace {

constexpr uint16_t kA = kInputA, kB = kInputB;

class GreshTest : public MoveSetFixture {
protected:
    GreshAction* Gresh() { return As<GreshAction>(0); }
    // One hit reaction of a state (28, 29 or 31) with an attack of this damage and flags.
    void Hit(int state, float damage, uint8_t shot = 0, uint8_t noCounter = 0)
    {
        // The reaction handler is called directly with a made-up attack, without a hit test. Hit
        // counts, the attacking flag and the gauge are not set here, so a test writes them
        // beforehand.
        AttackData a;
        a.damage = damage;
        a.knockBackX = 1.0f;
        a.knockBackY = -2.0f;
        a.shotFlag = shot;
        a.counterProof = noCounter;
        CharaData* all = cm->MainRecords();
        if (state == kStateHitStun) A(0)->StateHitStun(R(0), all, state, &a);
        if (state == kStateHitStun2) A(0)->StateHitStun2(R(0), all, state, &a);
        if (state == kStateBlownAway) A(0)->StateBlownAway(R(0), all, state, &a);
    }
    int Effects(int16_t anim) const
    {
        int n = 0;
        for (const CharaEffectSpec& e : world.added)
            if (e.animIndex == anim && e.sheets != nullptr) n++;
        return n;
    }
};

TEST_F(GreshTest, TheFirstHitOfARunFillsTheGauge)
{
    struct Case {
        const char* name;
        int state;
        float damage;
        int16_t hits, downHits, absorb;
        uint8_t attacking, shot, noCounter, specialMode;
        int16_t gauge0;
        int16_t expected;
    };
    // The reaction gives 2, 3 or 4, and a counter adds 2 unless the attack is an object or
    // counter-proof. A first hit may be counted in either hits or downHits. In the last row 60 + 4
    // + 2 = 66 is cut to 64.
    const Case cases[] = {
        {"hit stun", kStateHitStun, 10.0f, 1, 0, 0, 0, 0, 0, 0, 0, 2},
        {"heavy stun", kStateHitStun2, 10.0f, 1, 0, 0, 0, 0, 0, 0, 0, 3},
        {"knocked flying", kStateBlownAway, 10.0f, 1, 0, 0, 0, 0, 0, 0, 0, 4},
        {"a counter hit", kStateHitStun, 10.0f, 1, 0, 0, 1, 0, 0, 0, 0, 4},
        {"a counter with an object", kStateBlownAway, 10.0f, 1, 0, 0, 1, 1, 0, 0, 0, 4},
        {"a counter-proof hit", kStateHitStun2, 10.0f, 1, 0, 0, 1, 0, 1, 0, 0, 3},
        {"a lying first hit", kStateHitStun, 10.0f, 0, 1, 0, 0, 0, 0, 0, 0, 2},
        {"the second hit of a run", kStateHitStun, 10.0f, 2, 0, 0, 0, 0, 0, 0, 0, 0},
        {"no damage", kStateBlownAway, 0.0f, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {"absorbed", kStateHitStun, 10.0f, 1, 0, 1, 0, 0, 0, 0, 0, 0},
        {"after a rebirth", kStateBlownAway, 10.0f, 1, 0, 0, 0, 0, 0, 1, 0, 0},
        {"capped at 64", kStateBlownAway, 10.0f, 1, 0, 0, 1, 0, 0, 0, 60, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start for each row keeps the gauge and special mode of the row before from
        // leaking in.
        Start(CharaName::Gresh);
        S(0).hitsTaken = c.hits;
        S(0).downHits = c.downHits;
        S(0).noCount = c.absorb;
        S(0).attacking = c.attacking;
        S(0).gauge = c.gauge0;
        Gresh()->specialMode = c.specialMode;
        Hit(c.state, c.damage, c.shot, c.noCounter);
        EXPECT_EQ(S(0).gauge, c.expected);
    }
}

TEST_F(GreshTest, AFumbleCountsAsAttackingForTheCounterBonus)
{
    Start(CharaName::Gresh);
    S(0).hitsTaken = 1;
    // The attacking flag is left alone here; the fumble time by itself has to bring the bonus, 2 +
    // 2 = 4.
    Gresh()->fumbleTime = 5;
    Hit(kStateHitStun, 10.0f);
    EXPECT_EQ(S(0).gauge, 4);
}

TEST_F(GreshTest, WithHalfAGaugeTheKnockOutIsTheRebirth)
{
    struct Case {
        int16_t gauge;
        int expected;
    };
    // The threshold is half of the cap of 64 and is inclusive: 31 stays an ordinary knock-out, 32
    // becomes state 58.
    for (Case c : {Case{31, kStateKnockedOut}, Case{32, 58}, Case{64, 58}}) {
        Start(CharaName::Gresh);
        S(0).gauge = c.gauge;
        S(0).vitality = 0.0f;
        Enter(0, kStateKnockedOut);
        EXPECT_EQ(S(0).state, c.expected) << c.gauge;
    }
}

TEST_F(GreshTest, TheRebirthBurnsAwayRegainsVitalityRisesAndPushes)
{
    struct Case {
        int16_t gauge;
        float vitality;
    };
    // Vitality does not follow the gauge on one straight line: going from 32 to 40 adds 16, two a
    // unit, but 64 ends at 63.5 and not at the 66 that this slope would give.
    for (Case c : {Case{64, 63.5f}, Case{32, 2.0f}, Case{40, 18.0f}}) {
        SCOPED_TRACE(c.gauge);
        Start(CharaName::Gresh, CharaName::Brame);
        S(0).gauge = c.gauge;
        // Vitality starts above zero to show that the rebirth empties it on entry and regains from
        // nothing. Likewise the first stat starts at 1, so the 2 expected later proves that it was
        // raised and not just set.
        S(0).vitality = 30.0f;
        S(0).stats[0] = 1;
        Enter(0, kStateKnockedOut);
        ASSERT_EQ(S(0).state, 58);
        EXPECT_FLOAT_EQ(S(0).vitality, 0.0f);
        EXPECT_EQ(S(0).defenceMode, 4);
        EXPECT_EQ(Gresh()->specialMode, 1);
        EXPECT_EQ(S(0).colour, 0xFFFFFFFFu);
        Step();
        // The body fades by alpha alone, 10 a frame from 255, while the white stays. On frame 19
        // the new motion starts and it is opaque again.
        EXPECT_EQ(S(0).colour, (245u << 24) | 0x00FFFFFFu);
        Steps(18);  // frame 19: reborn
        EXPECT_EQ(S(0).motion, 47);
        EXPECT_EQ(S(0).stateFrame, 0);
        EXPECT_EQ(S(0).colour, 0xFFFFFFFFu);
        EXPECT_EQ(Word(0, GreshAction::kPhase), 1);
        ResetDraws();
        Steps(21);  // frame 21: the refill and the flames start
        EXPECT_EQ(Draws(), 21u);
        // The gauge is still whole when the refill starts; it is spent during the rest of this
        // phase and must be 0 when the next one begins.
        EXPECT_EQ(S(0).gauge, c.gauge);
        int frames = 0;
        // The length of the refill depends on the gauge, so the phase word is awaited, with 300
        // frames as a bound against a phase that does not end.
        while (Word(0, GreshAction::kPhase) == 1 && frames < 300) {
            Step();
            frames++;
        }
        ASSERT_EQ(Word(0, GreshAction::kPhase), 2);
        EXPECT_NEAR(S(0).vitality, c.vitality, 1e-3f);
        EXPECT_EQ(S(0).gauge, 0);
        EXPECT_EQ(S(0).stats[0], 2);
        EXPECT_EQ(S(0).stats[1], 1);
        EXPECT_EQ(S(0).stats[3], 1);
        EXPECT_EQ(S(0).motion, 49);
        EXPECT_EQ(S(0).airborne, 1);
        const float y = S(0).y;
        std::vector<int> pushes;
        for (int f = 1; f <= 60; ++f) {
            Step();
            ASSERT_EQ(S(0).state, 58) << f;
            for (const AttackSnap& a : attacks) {
                // Records of other teams are skipped, so the frames noted in pushes are those of
                // body 0.
                if (a.ownerTeam != 0) continue;
                pushes.push_back(f);
                EXPECT_EQ(a.id, 0);
                EXPECT_FLOAT_EQ(a.damage, 0.0f);
                EXPECT_FLOAT_EQ(a.stun, 0.0f);
                EXPECT_EQ(a.pushFromCentre, 1);
                // The push covers 120 to either side and starts 140 above the body. It does no
                // damage and no stun; it shoves bodies away from its centre and slightly up.
                EXPECT_FLOAT_EQ(a.x1, S(0).x - 120.0f);
                EXPECT_FLOAT_EQ(a.x2, S(0).x + 120.0f);
                EXPECT_FLOAT_EQ(a.y1, S(0).y - 140.0f);
                EXPECT_FLOAT_EQ(a.knockBackY, -3.0f);
            }
        }
        EXPECT_FLOAT_EQ(S(0).y, y - 9.5f);  // 0.5 a frame on frames 1 to 19 (frame 0 was the change)
        EXPECT_EQ(pushes, (std::vector<int>{20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60}));
        Step();
        EXPECT_EQ(S(0).state, kStateAir);
        EXPECT_EQ(S(0).defenceMode, 1);
        // Never again: a first hit fills nothing.
        S(0).hitsTaken = 1;
        // This is the strongest single reaction, worth 4 on an ordinary run, yet the gauge stays
        // at 0 because the special mode set by the rebirth outlasts the state.
        Hit(kStateBlownAway, 10.0f);
        EXPECT_EQ(S(0).gauge, 0);
    }
}

TEST_F(GreshTest, TheRockRisesFasterFromHigher)
{
    struct Case {
        float y0, speed;
    };
    // Each unit of height adds 0.05 to a base of 1.3: 20 up gives 1.3 + 1.0 = 2.3. At 54 up the
    // sum is exactly 4.0, the limit, so 120 up gives no more.
    for (Case c : {Case{0.0f, -1.3f}, Case{-20.0f, -2.3f}, Case{-54.0f, -4.0f}, Case{-120.0f, -4.0f}})
        EXPECT_FLOAT_EQ(GreshAction::ThrowSpeed(c.y0), c.speed) << c.y0;
}

TEST_F(GreshTest, TheJumpingThrowLeavesTwoFramesAfterTheLandingAndEndsAt84)
{
    Start(CharaName::Gresh);
    Place(0, kX0, kFloor - 30.0f, kZ, 1);
    Enter(0, kStateFall);
    Enter(0, kStateAirAttackA);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    EXPECT_EQ(S(0).motion, 46);
    int landed = -1;
    // The landing frame depends on the fall, so it is measured and the later counts are built on
    // it.
    for (int k = 1; k < 100 && landed < 0; ++k) {
        Step();
        if (S(0).airborne == 0) landed = k;
    }
    ASSERT_GT(landed, 0);
    EXPECT_EQ(Word(0, GreshAction::kLow), 1);
    // Landing puts the counter at 15 however long the fall took, so the two frames to the rock are
    // 16 and 17.
    EXPECT_EQ(S(0).stateFrame, 15);
    EXPECT_EQ(Objects(), 0);
    Step();
    EXPECT_EQ(Objects(), 0);
    Step();
    ASSERT_EQ(Objects(), 1);
    auto* rock = dynamic_cast<Ashspire*>(Object(1));
    ASSERT_NE(rock, nullptr);
    EXPECT_FLOAT_EQ(rock->damage, 36.0f);
    EXPECT_EQ(rock->strength, 2);
    EXPECT_EQ(rock->bodyBox.right, 18);
    EXPECT_EQ(rock->animation, 4);
    // The rock's speed follows the height at which the move began, 30 above the floor, although
    // the rock leaves after the landing.
    EXPECT_FLOAT_EQ(rock->vy, GreshAction::ThrowSpeed(kFloor - 30.0f));
    EXPECT_EQ(rock->owner, 0);
    EXPECT_EQ(rock->effectSet, R(0).effectSets[0].get());
    EXPECT_FLOAT_EQ(rock->transform.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(rock->transform.pivotX, 46.0f);
    // Made at (x + 15, y - 16), then one frame of its own flight.
    EXPECT_FLOAT_EQ(rock->x, S(0).x + 15.0f);
    EXPECT_NEAR(rock->y, S(0).y - 16.0f + rock->vy, 1e-4f);
    ASSERT_TRUE(StepUntil(0, kStateLanding, 80));
    // The passes are the fall, the two frames up to the rock on frame 17 and the 67 frames from
    // there to the end on frame 84.
    EXPECT_EQ(passes, landed + 2 + (84 - 17));
}

TEST_F(GreshTest, TheJumpingThrowTrailsSmokeAndFlameWhileAirborne)
{
    Start(CharaName::Gresh);
    // Placed 60 up, so that the body is still in the air after the one frame examined.
    Place(0, kX0, kFloor - 60.0f, kZ, 1);
    Enter(0, kStateFall);
    Enter(0, kStateAirAttackA);
    world.added.clear();
    ResetDraws();
    Step();
    ASSERT_EQ(S(0).airborne, 1);
    EXPECT_EQ(Draws(), 4u);
    // The indexes below rely on the order of creation, smoke first and flame second. The flame
    // starts at no size and grows by 0.055.
    ASSERT_EQ(world.added.size(), 2u);
    const CharaEffectSpec& smoke = world.added[0];
    const CharaEffectSpec& flame = world.added[1];
    EXPECT_EQ(smoke.animIndex, 0);
    EXPECT_EQ(flame.animIndex, 1);
    EXPECT_FLOAT_EQ(smoke.x, S(0).x - 12.0f);
    EXPECT_FLOAT_EQ(smoke.y, S(0).y - 30.0f);
    EXPECT_EQ(smoke.colour, 0xFF404040u);
    EXPECT_EQ(smoke.fadeFromGrey, 64u);
    EXPECT_EQ(smoke.life, 18);
    EXPECT_EQ(flame.life, 34);
    EXPECT_EQ(flame.fadeFromGrey, 128u);
    EXPECT_FLOAT_EQ(flame.scaleX, 0.0f);
    EXPECT_FLOAT_EQ(flame.scaleStepX, 0.055f);
}

TEST_F(GreshTest, ALandingPressOfBStartsTheBurningDash)
{
    Start(CharaName::Gresh);
    Enter(0, kStateLanding);
    Step(kB);
    ASSERT_EQ(S(0).state, 62);
    EXPECT_EQ(S(0).motion, 44);
    const int level = A(0)->GetLevelIndex(2, R(0).param.ratings[kRatingRun], S(0));
    // The starting speed is kept in word 10 and falls by one for each step of the level index: an
    // index of 3 would give 8.
    EXPECT_FLOAT_EQ(WordF(0, 10), 11.0f - static_cast<float>(level));
    Start(CharaName::Gresh);
    Enter(0, kStateLanding);
    Step(kA);
    EXPECT_NE(S(0).state, 62);
}

// Two kinds of record come out of the dash and are told apart by their id: the strike carries the
// id noted on entry, the blasts carry others. The strike follows the body, whereas a blast appears
// where the body was six frames earlier.
TEST_F(GreshTest, TheBurningDashStrikesBehindAndBlastsWhereSheWas)
{
    Start(CharaName::Gresh);
    Place(0, 100.0f, kFloor, kZ, 1);
    Enter(0, kStateLanding);
    Step(kB);
    ASSERT_EQ(S(0).state, 62);
    const uint16_t id = static_cast<uint16_t>(Word(0, GreshAction::kDashId));
    const int rating = R(0).param.ratings[kRatingAttack];
    std::vector<int> strikes, blasts;
    float x6 = S(0).x;
    for (int f = 1; f <= 54; ++f) {
        const float before = f % 6 == 0 ? x6 : x6;
        Step();
        ASSERT_EQ(S(0).state, 62) << f;
        int own = 0;
        for (const AttackSnap& a : attacks) {
            if (a.ownerTeam != 0) continue;
            if (a.id == id) {
                own++;
                strikes.push_back(f);
                EXPECT_FLOAT_EQ(a.damage, static_cast<float>(A(0)->GetAttackPower(rating, S(0), 0, 0)) * 1.8f);
                EXPECT_FLOAT_EQ(a.stun, 8.0f - static_cast<float>(rating));
                EXPECT_FLOAT_EQ(a.x1, S(0).x - 20.0f);
                // Facing right, the box runs from 20 behind the body up to the body itself, so the
                // strike catches what has just been passed.
                EXPECT_FLOAT_EQ(a.x2, S(0).x);
                EXPECT_FLOAT_EQ(a.y1, S(0).y - 5.0f);
                EXPECT_EQ(a.victimDefenceMode, 3);
                EXPECT_FLOAT_EQ(a.knockBackY, -3.0f);
            } else {
                blasts.push_back(f);
                EXPECT_FLOAT_EQ(a.x1, before - 10.0f);
                EXPECT_FLOAT_EQ(a.x2, before + 10.0f);
                EXPECT_FLOAT_EQ(a.stun, 6.0f);
                EXPECT_FLOAT_EQ(a.knockBackY, -7.3f);
                EXPECT_EQ(a.pushFromCentre, 1);
                // A blast is a pair of records, one with hit rule 2 and damage 11, one with hit
                // rule 7 and damage 5, which is why each blast frame appears twice in the list
                // below.
                EXPECT_TRUE((a.hitRule == 2 && a.damage == 11.0f) || (a.hitRule == 7 && a.damage == 5.0f));
                // The high blast follows up on the bodies the strike put in defence mode 3.
                if (a.hitRule == 2) {
                    EXPECT_EQ(a.lockKey0, id) << f;
                } else {
                    EXPECT_NE(a.lockKey0, id) << f;
                }
            }
        }
        // Updated after the frame's checks, so on frame 12 the blast is compared with the place
        // reached on frame 6. Moving this ahead of the checks would compare it with the current
        // place.
        if (f % 6 == 0) x6 = S(0).x;
    }
    // Frames 4 to 40 inclusive make 37 strikes, one a frame.
    EXPECT_EQ(strikes.size(), 37u);
    EXPECT_EQ(strikes.front(), 4);
    EXPECT_EQ(strikes.back(), 40);
    EXPECT_EQ(blasts, (std::vector<int>{12, 12, 18, 18, 24, 24, 30, 30, 36, 36, 42, 42}));
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(GreshTest, HoldingBFromFrame15CutsTheDashTo41)
{
    Start(CharaName::Gresh);
    Place(0, 100.0f, kFloor, kZ, 1);
    Enter(0, kStateLanding);
    Step(kB);
    Steps(14);
    EXPECT_EQ(S(0).stateFrame, 14);
    const float v = WordF(0, 10);
    const float x = S(0).x;
    // The counter jumps from 14 straight to 41 in place of 15, skipping 26 frames. The dash still
    // ends on frame 55, which is now 29 passes after entry.
    Step(kB);
    EXPECT_EQ(S(0).stateFrame, 41);
    EXPECT_EQ(S(0).motion, 45);
    // From frame 41 the dash loses 18 in 100 of its speed a frame.
    EXPECT_NEAR(WordF(0, 10), v * 0.82f, 1e-4f);
    // The speed is reduced before the move, so the very frame of the press already travels at 0.82
    // of v.
    EXPECT_NEAR(S(0).x, x + v * 0.82f, 1e-3f);
    Step();
    EXPECT_NEAR(WordF(0, 10), v * 0.82f * 0.82f, 1e-4f);
    Steps(12);
    EXPECT_EQ(S(0).state, 62);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(GreshTest, TheDashDrawsItsFlamesAndBlastsInOrder)
{
    Start(CharaName::Gresh);
    Place(0, 100.0f, kFloor, kZ, 1);
    Enter(0, kStateLanding);
    Step(kB);
    Steps(10);
    ResetDraws();
    Step();  // frame 11: three trailing flames of five draws
    EXPECT_EQ(Draws(), 15u);
    ResetDraws();
    Step();  // frame 12: a blast (12 smoke and 6 flames, 4 draws each) and the flames
    // The blast's 18 effects take 4 draws apiece, 72, on top of the 15 of the three trailing
    // flames. A draw added or dropped anywhere in them shifts the random sequence for what
    // follows.
    EXPECT_EQ(Draws(), 72u + 15u);
    world.added.clear();
    Steps(2);  // frames 13, 14: no jets; frame 15 has them
    Step();
    int jets = 0;
    for (const CharaEffectSpec& e : world.added)
        if (e.animIndex == 3) {
            jets++;
            EXPECT_EQ(e.transformOrder, 1u);
            EXPECT_FLOAT_EQ(e.scaleMaxX, 1.0f);
            EXPECT_FLOAT_EQ(e.scaleMaxY, 0.6f);
            EXPECT_EQ(e.life, 40);
            EXPECT_EQ(e.latePass, 1);
        }
    // The list was cleared before frame 13, so a jet on frame 13 or 14 would raise this count too.
    EXPECT_EQ(jets, 3);
}

TEST_F(GreshTest, TheDashFlamesDriftBehindHer)
{
    struct Case {
        uint8_t facing;
        float x, d;
    };
    // The starting places differ so that the dash has room ahead of it in either direction.
    for (Case c : {Case{1, 100.0f, 1.0f}, Case{0, 700.0f, -1.0f}}) {
        SCOPED_TRACE(int(c.facing));
        Start(CharaName::Gresh);
        Place(0, c.x, kFloor, kZ, c.facing);
        Enter(0, kStateLanding);
        Step(kB);
        Steps(10);
        world.added.clear();
        // Frame 11, the first flame: x speed 2.5 - 1.0, less d x 2.0; y speed 0.7 - 1.5; lifetime
        // 30 + 5, fading from 35 x 0.35; growth 4 x 0.001.
        GameRandom::Script({10, 7, 20, 5, 4});
        Step();
        ASSERT_FALSE(world.added.empty());
        const CharaEffectSpec& e = world.added[0];
        EXPECT_EQ(e.animIndex, 1);
        EXPECT_FLOAT_EQ(e.x, S(0).x);
        // Facing right gives 1.5 - 2.0 = -0.5 and facing left 1.5 + 2.0 = 3.5. The random part is
        // not mirrored, just the 2.0 that trails the flame behind her.
        EXPECT_NEAR(e.vx, 1.5f - c.d * 2.0f, 1e-5f);
        EXPECT_NEAR(e.vy, -0.8f, 1e-5f);
        EXPECT_EQ(e.life, 35);
        // The start of the fade is cut to a whole frame: 35 x 0.35 = 12.25 gives 12.
        EXPECT_EQ(e.fadeStart, 12);
        EXPECT_NEAR(e.scaleStepX, 0.004f, 1e-6f);
        EXPECT_EQ(e.colour, 0xFF808080u);
    }
}

TEST_F(GreshTest, HerSheetHoldsTheGaugePartsTheHudDrawsFrom)
{
    CharaEffectSheetDef def;
    ASSERT_TRUE(CharaEffectSheet::Find(CharaName::Gresh, 0, def));
    // The size is asserted because cells up to index 8 are read below.
    ASSERT_EQ(def.cells.size(), 9u);
    struct Cell {
        int index;
        float x, y, w, h;
    };
    // The parts are stacked with a gap of one between them: cell 5 ends at 37, cell 6 runs from 38
    // to 42 and cell 7 starts at 43, ending at 47.
    for (Cell c : {Cell{5, 1, 1, 126, 36}, Cell{6, 1, 38, 85, 4}, Cell{7, 1, 43, 85, 4}}) {
        const TexRect& r = def.cells[static_cast<size_t>(c.index)];
        EXPECT_FLOAT_EQ(r.x, c.x) << c.index;
        EXPECT_FLOAT_EQ(r.y, c.y) << c.index;
        EXPECT_FLOAT_EQ(r.w, c.w) << c.index;
        EXPECT_FLOAT_EQ(r.h, c.h) << c.index;
    }
    // The effect cells lie below the gauge parts, clear of them.
    for (int k : {0, 1, 2, 3, 4, 8}) EXPECT_GE(def.cells[static_cast<size_t>(k)].y, 64.0f) << k;
}

}  // namespace
