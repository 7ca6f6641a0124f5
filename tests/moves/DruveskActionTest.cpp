// Druvesk: the circle sweep from down, down + A, the four phases of the blade ride, the wall, the
// orphaned blade, and the object sweep's own id.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "moves/DruveskAction.h"
#include "moves/MoveSetFixture.h"

namespace {

constexpr uint16_t kA = kInputA, kD = kInputDown, kJ = kInputJump;

class DruveskTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Druvesk, CharaName::Tavra); }
    DruveskAction& Dru() { return *As<DruveskAction>(0); }
    float Power() { return MovePower(R(0).param.ratings[0]); }
    float Stun() { return 8.0f - static_cast<float>(R(0).param.ratings[0]); }
    // Down, neutral, down, then A with down: the special command.
    void DownDownA()
    {
        Step(kD);
        Step(0);
        Step(kD);
        Step(static_cast<uint16_t>(kA | kD));
    }
    // A jump, then A once the body is rising in state 6.
    void JumpAttack()
    {
        Step(kJ);
        ASSERT_TRUE(StepUntil(0, kStateJump, 30));
        Step(kA);
        ASSERT_EQ(S(0).state, kStateAirAttackA);
    }
    // Steps until the ride (phase 1) begins.
    void UntilRide()
    {
        for (int k = 0; k < 120 && Word(0, DruveskAction::kWordPhase) != 1; ++k) Step();
        ASSERT_EQ(Word(0, DruveskAction::kWordPhase), 1);
    }
};

}  // namespace

TEST_F(DruveskTest, FactoryMakesTheMoveSet) { EXPECT_NE(As<DruveskAction>(0), nullptr); }

TEST_F(DruveskTest, CircleSweepFromDownDownA)
{
    Place(1, 600.0f, kFloor, kZ, 0);  // out of reach
    DownDownA();
    ASSERT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).motion, 46);
    EXPECT_EQ(S(0).attacking, 1);
    const int32_t first = Word(0, DruveskAction::kWordFirstId);
    const int32_t second = Word(0, DruveskAction::kWordSecondId);
    EXPECT_NE(first, second);
    const float x = S(0).x, y = S(0).y, z = S(0).z;
    size_t effects0 = world.added.size();
    int frame = 0;  // the entry pass was frame 0
    std::vector<int> counts;
    while (S(0).state == 64 && frame < 80) {
        Step();
        ++frame;
        if (S(0).state != 64) break;
        const int f = S(0).stateFrame;
        ASSERT_EQ(f, frame);
        const size_t n = attacks.size();
        if (f < 14 || f > 34) {
            EXPECT_EQ(n, 0u) << f;
        } else {
            ASSERT_EQ(n, 5u) << f;
            for (int i = 0; i < 5; ++i) {
                const AttackSnap& a = attacks[static_cast<size_t>(i)];
                const float ang = static_cast<float>((i + 4 * f - 60) * 5) * 0.01745328f;
                const float cx = x + 223.125f * std::sin(ang);
                const float cz = z - 54.25f * std::cos(ang);
                EXPECT_NEAR(a.x1, cx - 17.0f, 1e-3f);
                EXPECT_NEAR(a.x2, cx + 17.0f, 1e-3f);
                EXPECT_NEAR(a.z1, cz - 16.0f, 1e-3f);
                EXPECT_NEAR(a.z2, cz + 16.0f, 1e-3f);
                EXPECT_FLOAT_EQ(a.y2, y - 10.0f);
                EXPECT_EQ(a.launch, 1);
                EXPECT_EQ(a.counterProof, 1);
                EXPECT_EQ(a.flyingKind, 4u);
                EXPECT_EQ(a.effectKind, 1);
                EXPECT_FLOAT_EQ(a.knockBackX, 0.0f);
                EXPECT_FLOAT_EQ(a.knockBackY, -4.5f);
                EXPECT_FLOAT_EQ(a.stun, Stun());
                EXPECT_EQ(a.victimDefenceMode, f <= 24 ? 3 : 0) << f;
                if (f <= 30) {
                    EXPECT_EQ(a.id, first);
                    EXPECT_FLOAT_EQ(a.y1, y - 20.0f);
                    EXPECT_FLOAT_EQ(a.damage, Power() * 2.5f);
                    EXPECT_EQ(a.hitRule, 0u);
                } else {
                    EXPECT_EQ(a.id, second);
                    EXPECT_FLOAT_EQ(a.y1, y - 40.0f);
                    EXPECT_FLOAT_EQ(a.damage, Power() * 1.5f);
                    EXPECT_EQ(a.hitRule, 2u);
                    EXPECT_EQ(a.lockKey0, first);
                }
            }
        }
        counts.push_back(static_cast<int>(world.added.size() - effects0));
        effects0 = world.added.size();
    }
    // It ends at frame 64 in the stand.
    EXPECT_EQ(frame, 64);
    EXPECT_EQ(S(0).state, kStateStand);
    // One sweep effect a frame on frames 14 to 37.
    for (int f = 1; f < 64; ++f) EXPECT_EQ(counts[static_cast<size_t>(f - 1)], (f >= 14 && f <= 37) ? 1 : 0) << f;
}

TEST_F(DruveskTest, CircleSweepFacingLeftTurnsTheOtherWay)
{
    Place(0, 500.0f, kFloor, kZ, 0);
    Place(1, 100.0f, kFloor, kZ, 1);
    DownDownA();
    ASSERT_EQ(S(0).state, 64);
    const float x = S(0).x, z = S(0).z;
    Steps(14);
    ASSERT_EQ(S(0).stateFrame, 14);
    ASSERT_EQ(attacks.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const float ang = static_cast<float>((4 * (15 - 14) - i) * 5) * 0.01745328f;
        EXPECT_NEAR(attacks[static_cast<size_t>(i)].x1, x + 223.125f * std::sin(ang) - 17.0f, 1e-3f);
        EXPECT_NEAR(attacks[static_cast<size_t>(i)].z1, z - 54.25f * std::cos(ang) - 16.0f, 1e-3f);
    }
    // The sweep's effect turns -160 + (10 - f) x 20 degrees.
    const CharaEffectSpec& e = world.added.back();
    EXPECT_NEAR(e.angle, (-160.0f + (10 - 14) * 20.0f) * 0.01745328f, 1e-5f);
    EXPECT_NEAR(e.tilt, -1.3447f, 1e-3f);
    EXPECT_EQ(e.colour, 0x54FFFFFFu);
    EXPECT_EQ(e.life, 3);
}

TEST_F(DruveskTest, SweepHitsABodyAtMostTwice)
{
    // Body 1 on the arc: within reach of the sweep's boxes at some angle.
    Place(1, kX0 + 150.0f, kFloor, kZ - 40.0f, 0);
    const float v0 = S(1).vitality;
    DownDownA();
    ASSERT_EQ(S(0).state, 64);
    int hitsFirst = 0, hitsSecond = 0;
    const int32_t first = Word(0, DruveskAction::kWordFirstId);
    for (int k = 0; k < 70; ++k) {
        Step();
        for (const AttackSnap& a : attacks)
            if (a.bodiesHit[0] != 0xFFFF) (a.id == first ? hitsFirst : hitsSecond)++;
    }
    EXPECT_LE(hitsFirst, 1);
    EXPECT_LE(hitsSecond, 1);
    EXPECT_GE(hitsFirst + hitsSecond, 1);
    EXPECT_LT(S(1).vitality, v0);
}

TEST_F(DruveskTest, DownDownRefusedWithAWeaponOrAsAnExtraBody)
{
    S(0).spriteOwner = 1;
    DownDownA();
    EXPECT_NE(S(0).state, 64);
}

TEST_F(DruveskTest, BladeRidePhases)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    JumpAttack();
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(Dru().bladeAlive, 1);
    EXPECT_EQ(Word(0, DruveskAction::kWordPhase), 0);
    const int32_t id = Word(0, DruveskAction::kWordId);
    const int32_t sweepId = Word(0, DruveskAction::kWordSweepId);
    // The object sweep has an id of its own: never the 0 or 1 of the from-7 flag.
    EXPECT_GT(sweepId, 1);
    EXPECT_NE(sweepId, id);
    // The dive: attacks from frame 5 with the state's id, at the blade.
    bool sawDive = false;
    while (Word(0, DruveskAction::kWordPhase) == 0 && S(0).state == 21) {
        Step();
        if (Word(0, DruveskAction::kWordPhase) != 0) break;
        if (S(0).stateFrame >= 5) {
            ASSERT_EQ(attacks.size(), 1u) << S(0).stateFrame;
            const AttackSnap& a = attacks[0];
            EXPECT_EQ(a.id, id);
            EXPECT_FLOAT_EQ(a.damage, Power() * 2.8f);
            EXPECT_FLOAT_EQ(a.x1, Dru().bladeX - 10.0f);
            EXPECT_FLOAT_EQ(a.x2, Dru().bladeX + 25.0f);
            EXPECT_FLOAT_EQ(a.y1, Dru().bladeY - 35.0f);
            EXPECT_FLOAT_EQ(a.knockBackX, 2.4f);
            EXPECT_FLOAT_EQ(a.knockBackY, -6.7f);
            sawDive = true;
        } else {
            EXPECT_TRUE(attacks.empty());
        }
    }
    EXPECT_TRUE(sawDive);
    // Landed: the ride.
    ASSERT_EQ(S(0).state, 21);
    ASSERT_EQ(Word(0, DruveskAction::kWordPhase), 1);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_EQ(S(0).stateFrame, 0);
    EXPECT_FLOAT_EQ(S(0).y, kFloor);
    // A standing jump lands with no speed: the ride starts at 0.4 towards the facing.
    EXPECT_FLOAT_EQ(WordF(0, 10), 0.4f);
    // Riding: the ride attack and the object sweep each frame, two draws for the ride effect.
    float vx = WordF(0, 10);
    for (int f = 1; f <= 20; ++f) {
        ResetDraws();
        const size_t effects0 = world.added.size();
        Step();
        ASSERT_EQ(Word(0, DruveskAction::kWordPhase), 1) << f;
        EXPECT_EQ(S(0).stateFrame, f);
        vx += (f >= 16 ? 0.015f : 0.02f) * static_cast<float>(f);
        EXPECT_NEAR(WordF(0, 10), vx, 1e-4f) << f;
        ASSERT_EQ(attacks.size(), 2u);
        EXPECT_EQ(attacks[0].id, id);
        EXPECT_FLOAT_EQ(attacks[0].x1, Dru().bladeX - 16.0f);
        EXPECT_FLOAT_EQ(attacks[0].x2, Dru().bladeX + 38.0f);
        EXPECT_FLOAT_EQ(attacks[0].y1, 4.0f - 17.0f);
        EXPECT_EQ(attacks[1].id, sweepId);
        EXPECT_EQ(attacks[1].hitRule, 11u);
        EXPECT_EQ(attacks[1].strength, 2);
        EXPECT_FLOAT_EQ(attacks[1].damage, 0.0f);
        EXPECT_FLOAT_EQ(attacks[1].x2, Dru().bladeX + 48.0f);
        EXPECT_EQ(Draws(), 2u);
        EXPECT_EQ(world.added.size() - effects0, 1u);
    }
    ASSERT_GE(std::fabs(WordF(0, 10)), 2.0f);
    // The ride effect: the minuend drawn first, scale x from the speed, shifted 42 ahead.
    GameRandom::Script({9, 2});
    Step();
    const CharaEffectSpec& ride = world.added.back();
    EXPECT_FLOAT_EQ(ride.scaleY, 1.35f);
    EXPECT_FLOAT_EQ(ride.scaleX, std::fabs(Dru().bladeSpeed) * 0.04f + 1.0f);
    EXPECT_FLOAT_EQ(ride.x, S(0).x + 42.0f);
    EXPECT_FLOAT_EQ(ride.y, S(0).y - 6.0f);
    EXPECT_FLOAT_EQ(ride.offsetX, -42.0f);
    EXPECT_EQ(ride.animIndex, 2);
    EXPECT_EQ(ride.mirror, 1);
    // Past 6.1 the ride hits harder.
    for (int k = 0; k < 60 && std::fabs(WordF(0, 10)) < 6.1f; ++k) Step();
    Step();
    ASSERT_EQ(Word(0, DruveskAction::kWordPhase), 1);
    EXPECT_FLOAT_EQ(attacks[0].damage, Power() * 4.0f);
    // The hop: jump pressed at speed.
    const float y = S(0).y;
    Step(kJ);
    EXPECT_EQ(Word(0, DruveskAction::kWordPhase), 2);
    EXPECT_EQ(S(0).motion, 3);
    EXPECT_FLOAT_EQ(S(0).y, y - 12.0f);
    EXPECT_EQ(Dru().bladeCell, 3);
    Step();
    EXPECT_EQ(Word(0, DruveskAction::kWordPhase), 2);
    Step();
    EXPECT_EQ(Word(0, DruveskAction::kWordPhase), 3);
    EXPECT_EQ(S(0).motion, 4);
    EXPECT_FLOAT_EQ(WordF(0, 10), 3.375f);
    EXPECT_EQ(Dru().bladeState, DruveskAction::kBladeAlone);
    EXPECT_EQ(Dru().bladeAlpha, 255);
    // Five frames of flight, then the fall; the blade is gone.
    for (int k = 0; k < 4; ++k) {
        Step();
        ASSERT_EQ(S(0).state, 21);
        EXPECT_TRUE(attacks.empty());
    }
    Step();
    EXPECT_EQ(S(0).state, kStateFall);
    EXPECT_EQ(Dru().bladeAlive, 0);
    EXPECT_EQ(Dru().bladeState, DruveskAction::kBladeNone);
}

TEST_F(DruveskTest, RideIntoAWallCosts10And5PointsAndKnocksFlying)
{
    Place(0, kWallRight - 120.0f, kFloor, kZ, 1);
    Place(1, 100.0f, kFloor, kZ, 1);
    JumpAttack();
    UntilRide();
    const float v = S(0).vitality;
    const int points = S(0).points + S(0).pendingPoints;
    for (int k = 0; k < 200 && S(0).state == 21; ++k) Step();
    EXPECT_EQ(S(0).state, kStateBlownAway);
    EXPECT_FLOAT_EQ(S(0).vitality, v - 10.0f);
    EXPECT_EQ(S(0).points + S(0).pendingPoints, points - 5);
    // The blade left behind flies on alone.
    EXPECT_EQ(Dru().bladeAlive, 1);
    EXPECT_EQ(Dru().bladeState, DruveskAction::kBladeAlone);
}

TEST_F(DruveskTest, OrphanedBladeFadesWithTwoDrawsAFrame)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    JumpAttack();
    UntilRide();
    Steps(5);
    // Interrupted: the body is put into the stand.
    Enter(0, kStateStand);
    ASSERT_EQ(S(0).state, kStateStand);
    // The lone blade's effect: both draws (the minuend first), less the body's frame x 0.0666.
    GameRandom::Script({9, 9});
    Step();
    int frames = 1;
    {
        const CharaEffectSpec& e = world.added.back();
        EXPECT_FLOAT_EQ(e.scaleY, 1.0f - static_cast<float>(S(0).stateFrame) * 0.0666f);
        EXPECT_FLOAT_EQ(e.x, Dru().bladeX + 42.0f);
        EXPECT_FLOAT_EQ(e.y, Dru().bladeY - 11.0f);
        EXPECT_EQ(e.colour >> 24, static_cast<uint32_t>(std::max(0, (15 - S(0).stateFrame) * 17)));
    }
    while (Dru().bladeAlive != 0 && frames < 40) {
        ResetDraws();
        Step();
        ++frames;
        if (Dru().bladeAlive != 0) {
            EXPECT_EQ(Draws(), 2u) << frames;
        }
    }
    EXPECT_EQ(Dru().bladeAlive, 0);
    EXPECT_EQ(Dru().bladeState, DruveskAction::kBladeNone);
    // The first lone frame ran with the interruption; alpha 255 falls by 25 a frame from timer 6
    // on and goes below 0 at timer 16.
    EXPECT_EQ(frames, 16);
}
