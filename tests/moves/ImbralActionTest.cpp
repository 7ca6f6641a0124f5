// Character 10's moves on the melee floor: the jumping attacks that become the sweep and the hover, the
// sweep's refusals, attacks, wall and after-image, the hover's rise, curtains, ids, pillars and end, and
// the floating fall.
#include <gtest/gtest.h>

#include <set>

#include "MeleeFloorFixture.h"
#include "moves/ImbralAction.h"

namespace {

class ImbralTest : public MeleeFloorFixture {
protected:
    void SetUp() override { StartOnFloor(CharaName::Imbral, CharaName::Tavra); }
    ImbralAction& I() { return *As<ImbralAction>(0); }
    // Body 1 out of the way unless a test places it.
    void Away() { Park(1); }
};

TEST_F(ImbralTest, TheFactoryMakesHerMoveSetInTheMelee) { ASSERT_NE(As<ImbralAction>(0), nullptr); }

TEST_F(ImbralTest, TheJumpingAttacksBecomeTheSpecialsForAMainBodyOnly)
{
    struct Case {
        int from;
        int8_t owner;
        int expected;
    };
    // An owner of -1 marks the main body, whose air attacks turn into states 58 and 59; with owner
    // 1 the state asked for is kept.
    const Case cases[] = {{kStateAirAttackB, -1, 58}, {kStateAirAttackB2, -1, 58}, {kStateAirAttackA, -1, 59},
                          {kStateAirAttackB, 1, kStateAirAttackB}, {kStateAirAttackA, 1, kStateAirAttackA}};
    Away();
    for (const Case& c : cases) {
        Stand(0, 300.0f, 200.0f, 1);
        InAir(0, -60.0f, kStateJump);
        S(0).spriteOwner = c.owner;
        Enter(0, c.from);
        EXPECT_EQ(S(0).state, c.expected) << c.from << " " << int(c.owner);
    }
}

TEST_F(ImbralTest, TheSweepGlidesAndStrikesFromFrame6To33WithOneId)
{
    Away();
    InAir(0, -60.0f, kStateJump);
    Enter(0, kStateAirAttackB);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_EQ(S(0).attacking, 1);
    EXPECT_FLOAT_EQ(WordF(0, 10), 2.4f);
    const int rating = Rating(0);
    std::set<uint16_t> ids;
    int records = 0;
    for (int f = 1; f <= 40 && S(0).state == 58; ++f) {
        const float x = S(0).x, y = S(0).y;
        Step();
        if (S(0).state != 58) break;
        if (f >= 6 && f <= 33) {
            ASSERT_EQ(attacks.size(), 1u) << f;
            const AttackSnap& a = attacks[0];
            ids.insert(a.id);
            // The box moves ahead and widens: on frame 6 it runs from 24 behind to 12 ahead, 36
            // wide; on frame 33, with g at 27, from 16.5 to 57.9 ahead, 41.4 wide.
            const float g = static_cast<float>(f - 6);
            EXPECT_FLOAT_EQ(a.x1, S(0).x - 24.0f + 1.5f * g) << f;
            EXPECT_FLOAT_EQ(a.x2, S(0).x + 12.0f + 1.7f * g) << f;
            EXPECT_FLOAT_EQ(a.y1, S(0).y - 42.0f);
            EXPECT_FLOAT_EQ(a.y2, S(0).y - 18.0f);
            EXPECT_FLOAT_EQ(a.damage, Power(rating) * 1.5f * 2.0f);
            EXPECT_FLOAT_EQ(a.stun, 8.0f - static_cast<float>(rating));
            EXPECT_EQ(a.launch, 1);
            EXPECT_EQ(a.flyingKind, 3u);
            EXPECT_FLOAT_EQ(a.knockBackX, 1.0f);
            EXPECT_FLOAT_EQ(a.knockBackY, -3.0f);
            ++records;
        } else {
            EXPECT_TRUE(attacks.empty()) << f;
        }
        EXPECT_GT(S(0).x, x);  // she glides forward
        (void)y;
    }
    EXPECT_EQ(records, 28);
    EXPECT_EQ(ids.size(), 1u);
    // Still gliding on frame 49; frame 50 hands over to the airborne recovery with the flag.
    while (S(0).state == 58 && S(0).stateFrame < 49) Step();
    ASSERT_EQ(S(0).state, 58);
    Step();
    EXPECT_EQ(S(0).state, kStateAir);
    EXPECT_EQ(Word(0, 0), 1);
}

TEST_F(ImbralTest, FromTheRunningJumpTheSweepHitsHarder)
{
    Away();
    InAir(0, -60.0f, kStateRunJump);
    Enter(0, kStateAirAttackB);
    ASSERT_EQ(S(0).state, 58);
    Steps(6);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_FLOAT_EQ(attacks[0].damage, Power(Rating(0)) * 1.7f * 2.0f);
}

TEST_F(ImbralTest, TheSweepIsRefusedAtTheSideEdgesBelowDepth230)
{
    struct Case {
        float x, z;
        bool refused;
    };
    // Refusal takes both conditions: x 59 with z 200 is refused, but a z of 230 or an x of 60 is
    // enough to let the sweep start, so the limits themselves are already allowed.
    const Case cases[] = {{59.0f, 200.0f, true}, {59.0f, 230.0f, false}, {60.0f, 200.0f, false},
                          {300.0f, 229.0f, false}};
    Away();
    for (const Case& c : cases) {
        Stand(0, c.x, c.z, 1);
        InAir(0, -60.0f, kStateJump, 1.0f, -2.0f);
        Enter(0, kStateAirAttackB);
        EXPECT_EQ(S(0).state, c.refused ? kStateAir : 58) << c.x << " " << c.z;
        if (c.refused) {
            EXPECT_EQ(Word(0, 0), 1);  // the hand-over flag, taken over by state 10
            EXPECT_FLOAT_EQ(WordF(0, 10) != 0.0f, true);
        }
    }
}

TEST_F(ImbralTest, HighOnAWallTheSweepAddsAttackCoolDown)
{
    struct Case {
        float y;
        int16_t lock;
    };
    Away();
    // Same wall, two starting heights: from -80 the bump's 21 gets 13 more and makes 34, from -60
    // it stays at 21. The lock is cleared first so that both sums start from zero.
    for (Case c : {Case{-80.0f, 21 + 13}, Case{-60.0f, 21}}) {  // the bump's red flash gives 21
        Stand(0, 830.0f, 200.0f, 1);
        InAir(0, c.y, kStateJump);
        S(0).attackLock = 0;
        Enter(0, kStateAirAttackB);
        ASSERT_EQ(S(0).state, 58);
        // She starts 22 from the wall at 852 and glides at 2.4, so she meets it within some ten
        // frames. The limit of 40 stays short of frame 50, where the sweep would end by itself.
        ASSERT_TRUE(StepUntil(0, kStateAir, 40));
        EXPECT_EQ(S(0).attackLock, c.lock) << c.y;
    }
}

TEST_F(ImbralTest, TheAfterImageBrightensHoldsThenJumpsAndFades)
{
    Away();
    InAir(0, -150.0f, kStateJump);
    Enter(0, kStateAirAttackB);
    for (int f = 1; f <= 33; ++f) {
        world.added.clear();
        Step();
        ASSERT_EQ(S(0).state, 58) << f;
        std::vector<CharaEffectSpec> img = Effects(11);
        if (f < 5) {
            EXPECT_TRUE(img.empty());
            continue;
        }
        ASSERT_EQ(img.size(), 1u) << f;
        // Worked through: 21 on frame 5, 126 on frame 10, a flat 128 from 11 to 26, then a jump to
        // 224 on frame 27 and 10 less each frame down to 164 on frame 33.
        int a = f <= 10 ? (f - 4) * 21 : (f < 27 ? 128 : 494 - 10 * f);
        EXPECT_EQ(img[0].colour >> 24, static_cast<uint32_t>(a)) << f;
        EXPECT_EQ(img[0].animClock, f - 5);
        // The image lives one frame and is made anew on the next, which is how each frame can have
        // its own alpha and animation clock.
        EXPECT_EQ(img[0].life, 1);
    }
    // Spirits on frames 9, 16, 23 and 30.
}

TEST_F(ImbralTest, SpiritsRiseOnEverySeventhFrame)
{
    Away();
    InAir(0, -150.0f, kStateJump);
    Enter(0, kStateAirAttackB);
    std::vector<int> frames;
    for (int f = 1; f <= 40 && S(0).state == 58; ++f) {
        world.added.clear();
        Step();
        std::vector<CharaEffectSpec> sp = Effects(10);
        if (!sp.empty()) {
            frames.push_back(f);
            EXPECT_FLOAT_EQ(sp[0].vx, 2.1f);
            EXPECT_FLOAT_EQ(sp[0].ax, -0.045f);
            EXPECT_EQ(sp[0].colour, 0x80FFFFFFu);
            EXPECT_EQ(sp[0].life, 40);
            EXPECT_EQ(sp[0].fadeStart, 28);
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{9, 16, 23, 30}));
}

TEST_F(ImbralTest, TheHoverRisesHangsAndRainsCurtainsWithRenewedIds)
{
    Away();
    InAir(0, -60.0f, kStateJump, 0.0f, -3.0f);
    Enter(0, kStateAirAttackA);
    ASSERT_EQ(S(0).state, 59);
    EXPECT_EQ(S(0).motion, 44);
    Steps(17);
    // Eighteen rises of 1.2 for seventeen steps: entering the state already makes the first, which
    // puts her at -81.6.
    EXPECT_NEAR(S(0).y, -60.0f - 1.2f * 18.0f, 1e-3f);
    const float top = S(0).y;
    std::vector<uint16_t> ids;
    for (int f = 18; f <= 80; ++f) {
        Step();
        EXPECT_FLOAT_EQ(S(0).y, top) << f;  // she hangs still
        int curtain = 0;
        for (const AttackSnap& a : attacks)
            if (a.damage == 9.0f) {
                ++curtain;
                EXPECT_EQ(a.hitRule, 2u);
                EXPECT_EQ(a.victimDefenceMode, 3);
                EXPECT_FLOAT_EQ(a.x2 - a.x1, 6.0f);
                EXPECT_FLOAT_EQ(a.y2 - a.y1, 12.0f);
                EXPECT_FLOAT_EQ(a.knockBackY, -1.2f);
            }
        if (f >= 46 && f <= 71) {
            // Inner rows from 65 above her every 18 while above the floor line, outer from 30.
            int inner = 0, outer = 0;
            for (float r = top - 65.0f; r < 0.0f; r += 18.0f) ++inner;
            for (float r = top - 30.0f; r < 0.0f; r += 18.0f) ++outer;
            // With top at -81.6 the inner rows start at -146.6 and nine fit above the floor line;
            // the outer start at -111.6 and seven fit. Both sides together make 2 x 16 = 32
            // records.
            EXPECT_EQ(curtain, 2 * (inner + outer)) << f;
            if (!attacks.empty()) ids.push_back(attacks[0].id);
        } else {
            EXPECT_EQ(curtain, 0) << f;
        }
    }
    // A new id on frames 46, 49, ..., 70: nine ids over the 26 frames.
    std::set<uint16_t> distinct(ids.begin(), ids.end());
    // (70 - 46) / 3 + 1 = 9, and the last id also covers frame 71.
    EXPECT_EQ(distinct.size(), 9u);
    ASSERT_TRUE(StepUntil(0, kStateAir, 40));
    EXPECT_EQ(passes - 1, 109 - 1 + 0) << "she leaves at frame 109";
}

TEST_F(ImbralTest, AWallWithin45RemovesThatSidesInnerBeamAndItsFloorAttacks)
{
    Away();
    // The wall at x 852: 40 to her right.
    Stand(0, 812.0f, 200.0f, 1);
    InAir(0, -30.0f, kStateJump);
    Enter(0, kStateAirAttackA);
    ASSERT_EQ(S(0).state, 59);
    Steps(47);  // to frame 47
    // Even slots are her right and odd ones her left, the inner pair first. With the wall 40 away,
    // neither the beam 45 out nor the one 89 out has room on that side.
    EXPECT_EQ(Word(0, ImbralAction::kPillars + 0), 0);  // inner right
    EXPECT_EQ(Word(0, ImbralAction::kPillars + 1), 1);
    EXPECT_EQ(Word(0, ImbralAction::kPillars + 2), 0);  // outer right, 89 out
    EXPECT_EQ(Word(0, ImbralAction::kPillars + 3), 1);
    world.added.clear();
    Step();
    EXPECT_EQ(Effects(1).size(), 1u);  // the inner left beam only
    EXPECT_EQ(Effects(4).size(), 1u);
    // Floor attacks are recognised by their damage of 5. Each beam still standing over the floor
    // makes one, so two remain here.
    int floorA = 0;
    for (const AttackSnap& a : attacks)
        if (a.damage == 5.0f) {
            ++floorA;
            EXPECT_EQ(a.hitRule, 4u);
            EXPECT_FLOAT_EQ(a.y1, -8.0f);
            EXPECT_FLOAT_EQ(a.y2, 1.0f);
            EXPECT_LT(a.x2, S(0).x);  // only on her left
        }
    EXPECT_EQ(floorA, 2);
}

TEST_F(ImbralTest, AWallAt85RemovesOnlyTheOuterBeamAndFloorStrikesRunFrom46)
{
    Away();
    // 85 lies between the two beam distances: 45 still fits before the wall and 89 does not.
    Stand(0, 852.0f - 85.0f, 200.0f, 1);
    InAir(0, -30.0f, kStateJump);
    Enter(0, kStateAirAttackA);
    Steps(27);
    EXPECT_EQ(Word(0, ImbralAction::kPillars + 0), 1);
    EXPECT_EQ(Word(0, ImbralAction::kPillars + 2), 0);
    Steps(18);  // frame 45
    for (const AttackSnap& a : attacks) EXPECT_NE(a.damage, 5.0f);
    Step();  // frame 46
    int floorA = 0;
    for (const AttackSnap& a : attacks) floorA += a.damage == 5.0f ? 1 : 0;
    EXPECT_EQ(floorA, 3);
}

TEST_F(ImbralTest, WithoutAFloorUnderABeamItIsDrawnLongAndMakesNoFloorAttack)
{
    Away();
    // The floor now runs from x 280 to 320 with her at 300, so the beams 45 and 89 to either side
    // come down outside it.
    world.Load({{0.0f, 280.0f, 320.0f, 0.0f, 400.0f}}, {});
    Stand(0, 300.0f, 200.0f, 1);
    InAir(0, -30.0f, kStateJump);
    Enter(0, kStateAirAttackA);
    Steps(47);
    world.added.clear();
    Step();
    std::vector<CharaEffectSpec> inner = Effects(1), outer = Effects(4);
    ASSERT_EQ(inner.size(), 2u);
    // A beam starts 65 above her in the inner pair and 30 in the outer, as the curtain rows do.
    // With no floor to stop at, it is drawn to 270 below her own height: 335 and 300 long.
    EXPECT_FLOAT_EQ(inner[0].drawHeight, 270.0f + 65.0f);
    EXPECT_FLOAT_EQ(outer[0].drawHeight, 270.0f + 30.0f);
    EXPECT_FLOAT_EQ(inner[0].drawWidth, 124.0f);
    for (const AttackSnap& a : attacks) EXPECT_NE(a.damage, 5.0f);
}

TEST_F(ImbralTest, HerJumpFloatsDown)
{
    ImbralAction& a = I();
    CharaGrappleAction plain;
    float v1 = 2.0f, v2 = 2.0f;
    // Each result is fed into the next call. From the second call the arguments repeat unchanged
    // until the speed grows, so the rise on the seventh must come from a count kept in the object,
    // and each object needs its own full run.
    for (int n = 0; n < 8; ++n) {
        v1 = a.GetFallSpeed(-1, v1, 0);
        v2 = plain.GetFallSpeed(-1, v2, 0);
    }
    // 0.8 + 0.3 = 1.1 for her, against 1.0 + 0.44 = 1.44 for the plain move set.
    EXPECT_FLOAT_EQ(v1, 2.0f * 0.4f + 2 * 0.15f);  // first call x 0.4, then +0.15 from the seventh
    EXPECT_FLOAT_EQ(v2, 2.0f * 0.5f + 2 * 0.22f);
    EXPECT_LT(v1, v2);
    // The first entry is right and the rest are zero. With facing 1 that asks for a forward jump,
    // which she makes at 2.7 where 2.6 was passed in.
    uint16_t h[kInputHistorySize] = {kInputRight};
    EXPECT_FLOAT_EQ(a.GetJumpSpeed(h, 2.6f, -1.0f, 0.0f, 1), 2.7f);
}

}  // namespace
