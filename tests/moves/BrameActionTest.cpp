// Brame: the charging punch by release frame, its two records and the impact effects, the roll out of
// a run with its bounce and spin into her airborne state, and where the ordinary attacks stay.
#include <gtest/gtest.h>

#include <cmath>

#include "moves/BrameAction.h"
#include "moves/MoveSetFixture.h"

namespace {

// Plays scripted button input through one move set, frame by frame, and checks what each step
// leaves behind: state, motion, attack records, effects and scratch words. Body 0 performs the
// moves; body 1 is the target, or is put far off when a hit would disturb the count. The punch
// runs from the charge to frame 150, strikes on 155 and shows its effects on 156, so most punch
// tests call Charge first and then step five or six frames. The attack list holds just the latest
// step's records, which is why it is read straight after the step that should fill it.
constexpr uint16_t kA = kInputA, kB = kInputB, kR = kInputRight, kL = kInputLeft;

class BrameTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Brame, CharaName::Tavra); }
    BrameAction& Brame() { return *As<BrameAction>(0); }
    float Power() { return MovePower(R(0).param.ratings[0]); }
    // A higher rating shortens the stun: a rating of 3 gives (8 - 3) * 2 = 10, a rating of 5 gives
    // 6.
    float Stun2() { return (8.0f - static_cast<float>(R(0).param.ratings[0])) * 2.0f; }
    // Forward + A, A held until stateFrame `release` - 1, let go on `release`; returns at frame 150.
    void Charge(int release, uint16_t forward = kR)
    {
        // The press itself is frame 0, so release 9 means one step with forward, eight with A
        // alone and one with nothing held. Release must be 9 or more, because an earlier one does
        // not reach frame 150 on that step. A failed assert here leaves just this helper, and the
        // calling test carries on.
        Step(static_cast<uint16_t>(kA | forward));
        ASSERT_EQ(S(0).state, 12);
        for (int f = 1; f < release; ++f) Step(kA);
        Step(0);
        ASSERT_EQ(S(0).stateFrame, 150) << release;
    }
};

}  // namespace

TEST_F(BrameTest, FactoryMakesTheMoveSet) { EXPECT_NE(As<BrameAction>(0), nullptr); }

TEST_F(BrameTest, TheReleaseFrameGivesTheLevel)
{
    struct Case {
        int release;
        int level;
    };
    // The pairs sit on both sides of each threshold: 29 still gives level 0 and 30 gives 1, and
    // likewise at 60, 90 and 130.
    const Case cases[] = {{9, 0}, {29, 0}, {30, 1}, {59, 1}, {60, 2}, {89, 2}, {90, 3}, {129, 3}, {130, 4}};
    for (const Case& c : cases) {
        Start(CharaName::Brame);
        Charge(c.release);
        EXPECT_EQ(Word(0, BrameAction::kLevel), c.level) << c.release;
        EXPECT_EQ(S(0).motion, 47);
        EXPECT_EQ(S(0).attacking, 1);
        // The punch starts in state 12 from a stand but is in state 15 by the time it is let go.
        EXPECT_EQ(S(0).state, 15);
    }
}

TEST_F(BrameTest, LettingGoBeforeFrameNineWaitsForIt)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(static_cast<uint16_t>(kA | kR));
    EXPECT_EQ(S(0).motion, 46);
    EXPECT_EQ(S(0).attacking, 0);  // no counter hits while it charges
    // A is already up during these frames, yet the charge goes on: an early release is kept until
    // frame 9, which is replaced by frame 150.
    Steps(7);
    EXPECT_EQ(S(0).stateFrame, 7);
    EXPECT_EQ(S(0).state, 15);
    EXPECT_EQ(S(0).superArmour, 1);
    Step();
    EXPECT_EQ(S(0).stateFrame, 8);
    Step();
    EXPECT_EQ(S(0).stateFrame, 150);
    EXPECT_EQ(Word(0, BrameAction::kLevel), 0);
}

TEST_F(BrameTest, HeldTheHoldLoopsAndGoesOffAfter450Frames)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(static_cast<uint16_t>(kA | kR));
    int released = -1, maxFrame = 0, loops = 0;
    // n counts the steps since the press, and the limit of 500 ends the loop if the punch never
    // goes off by itself.
    for (int n = 1; n <= 500 && released < 0; ++n) {
        const int before = S(0).stateFrame;
        Step(kA);
        // The hold repeats frames 134 to 148, so it wraps on steps 149, 164 and so on up to 449.
        // The release on step 450 would otherwise have been frame 135, so the time limit cannot be
        // read from stateFrame.
        if (before == 148) {
            EXPECT_EQ(S(0).stateFrame, 134);  // frame 149 goes back to 134
            ++loops;
        }
        if (S(0).stateFrame == 150) released = n;
        else maxFrame = std::max<int>(maxFrame, S(0).stateFrame);
    }
    EXPECT_EQ(released, 450);
    EXPECT_EQ(maxFrame, 148);
    // The loop restarts at 134, above the level 4 threshold of 130, so wrapping does not lower the
    // level.
    EXPECT_EQ(Word(0, BrameAction::kLevel), 4);
    // Frame 155, then the stand from 194.
    Steps(5, kA);
    ASSERT_EQ(attacks.size(), 2u);
    EXPECT_GT(loops, 0);
    // 155 + 38 = 193, the last frame before the stand.
    Steps(38);
    EXPECT_EQ(S(0).stateFrame, 193);
    EXPECT_NE(S(0).state, kStateStand);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);  // from frame 194
    EXPECT_EQ(S(0).stateFrame, 0);
}

TEST_F(BrameTest, ThePunchAndTheUpperBlowByLevel)
{
    // Three levels are played through; the table check after the loop covers all five.
    for (int level : {0, 2, 4}) {
        const int release[5] = {9, 30, 60, 90, 130};
        Start(CharaName::Brame);
        // The position is taken before the charge, so the box checks below also require that a
        // punch from a stand does not move the body.
        const float x = S(0).x, y = S(0).y, z = S(0).z;
        Charge(release[level]);
        // Frames 151 to 154 must bring no record; the strike belongs to frame 155 alone.
        Steps(4);
        EXPECT_TRUE(attacks.empty());
        Step();
        ASSERT_EQ(S(0).stateFrame, 155);
        ASSERT_EQ(attacks.size(), 2u);
        const BrameAction::PunchLevel l = BrameAction::kPunch[level];
        // The order is fixed: the forward punch is recorded first, the upper blow second.
        const AttackSnap& p = attacks[0];
        const AttackSnap& u = attacks[1];
        EXPECT_EQ(p.id, static_cast<uint16_t>(Word(0, BrameAction::kPunchId)));
        EXPECT_EQ(u.id, static_cast<uint16_t>(Word(0, BrameAction::kUpperId)));
        EXPECT_NE(p.id, u.id);
        for (const AttackSnap* a : {&p, &u}) {
            EXPECT_FLOAT_EQ(a->damage, Power() * l.damage) << level;
            EXPECT_FLOAT_EQ(a->stun, Stun2());
            EXPECT_EQ(a->launch, 1);
            EXPECT_EQ(a->flyingKind, 4u);
            EXPECT_EQ(a->effectKind, 0);
            EXPECT_FLOAT_EQ(a->z1, z - 18.0f);
            EXPECT_FLOAT_EQ(a->z2, z + 17.0f);
        }
        EXPECT_FLOAT_EQ(p.x1, x + 12.0f);
        EXPECT_FLOAT_EQ(p.x2, x + 64.0f);
        // Height grows downwards, so y - 38 is the top of the box and y - 10 its bottom.
        EXPECT_FLOAT_EQ(p.y1, y - 38.0f);
        EXPECT_FLOAT_EQ(p.y2, y - 10.0f);
        EXPECT_EQ(p.facing, 1);
        EXPECT_FLOAT_EQ(p.knockBackX, l.knockX);
        EXPECT_FLOAT_EQ(p.knockBackY, -4.4f);
        EXPECT_EQ(p.burstPoints, l.breakPoints);
        EXPECT_FLOAT_EQ(u.x1, x - 9.0f);
        EXPECT_FLOAT_EQ(u.x2, x + 18.0f);
        EXPECT_FLOAT_EQ(u.y1, y - 85.0f);
        EXPECT_FLOAT_EQ(u.y2, y - 68.0f);
        // The upper blow faces the opposite way to the punch. The level changes its vertical
        // knock, while for the punch it changes the horizontal one.
        EXPECT_EQ(u.facing, 0);
        EXPECT_FLOAT_EQ(u.knockBackX, 1.4f);
        EXPECT_FLOAT_EQ(u.knockBackY, l.upperKnockY);
        EXPECT_EQ(S(0).superArmour, 0);
    }
    // The table itself, as the moves are told.
    const float d[5] = {2.2f, 2.6f, 3.6f, 4.8f, 6.0f}, kx[5] = {2.7f, 3.1f, 3.8f, 4.8f, 6.0f};
    const uint16_t bp[5] = {4, 6, 8, 14, 16};
    const float ky[5] = {-6.2f, -7.8f, -10.4f, -11.6f, -12.8f};
    for (int k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(BrameAction::kPunch[k].damage, d[k]);
        EXPECT_FLOAT_EQ(BrameAction::kPunch[k].knockX, kx[k]);
        EXPECT_EQ(BrameAction::kPunch[k].breakPoints, bp[k]);
        EXPECT_FLOAT_EQ(BrameAction::kPunch[k].upperKnockY, ky[k]);
    }
}

TEST_F(BrameTest, FacingLeftThePunchIsMirrored)
{
    Place(0, 500.0f, kFloor, kZ, 0);
    Place(1, 700.0f, kFloor, kZ, 0);
    // Body 0 was placed facing left, so left is the forward direction that the command needs.
    Charge(9, kL);
    Steps(5);
    ASSERT_EQ(attacks.size(), 2u);
    // Mirroring swaps the edges as well as their signs, so x1 stays the smaller: 12 to 64 ahead
    // becomes 436 to 488, and the upper blow's -9 to 18 becomes 482 to 509.
    EXPECT_FLOAT_EQ(attacks[0].x1, 500.0f - 64.0f);
    EXPECT_FLOAT_EQ(attacks[0].x2, 500.0f - 12.0f);
    EXPECT_EQ(attacks[0].facing, 0);
    EXPECT_FLOAT_EQ(attacks[1].x1, 500.0f - 18.0f);
    EXPECT_FLOAT_EQ(attacks[1].x2, 500.0f + 9.0f);
    EXPECT_EQ(attacks[1].facing, 1);
}

TEST_F(BrameTest, ALevelFourPunchShowsBothImpactsEvenWhenItMisses)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Charge(130);
    Steps(5);
    ResetDraws();
    // New effects are added at the end, so the old size is the index of the first one from this
    // step.
    const size_t before = world.added.size();
    const float x = S(0).x, y = S(0).y, z = S(0).z;
    Step();
    ASSERT_EQ(S(0).stateFrame, 156);
    EXPECT_EQ(Draws(), 64u);  // eight pieces of four draws, twice
    // Each impact adds ten effects: a burst, a ring and eight pieces. The punch's set takes places
    // 0 to 9 and the upper blow's 10 to 19.
    ASSERT_EQ(world.added.size() - before, 20u);
    const auto& burst = world.added[before];
    EXPECT_EQ(burst.animIndex, 0);
    EXPECT_EQ(burst.life, 18);
    EXPECT_EQ(burst.fadeStart, 2);
    EXPECT_FLOAT_EQ(burst.scaleX, 0.8f);
    EXPECT_FLOAT_EQ(burst.scaleStepX, 0.05f);
    EXPECT_FLOAT_EQ(burst.scaleMaxY, 1.2f);
    EXPECT_FLOAT_EQ(burst.x, x + 68.0f);
    EXPECT_FLOAT_EQ(burst.y, y - 41.0f);
    EXPECT_FLOAT_EQ(burst.z, z + 8.0f);
    EXPECT_EQ(burst.mirror, 1);
    const auto& ring = world.added[before + 1];
    EXPECT_EQ(ring.animIndex, 1);
    EXPECT_EQ(ring.life, 24);
    EXPECT_EQ(ring.fadeStart, 8);
    EXPECT_FLOAT_EQ(ring.scaleStepX, 0.03f);
    EXPECT_FLOAT_EQ(ring.scaleStepY, 0.1f);
    EXPECT_FLOAT_EQ(ring.angle, 0.0f);
    // The upper blow's set, about the head, with the ring turned 70 degrees.
    const auto& upperBurst = world.added[before + 10];
    EXPECT_FLOAT_EQ(upperBurst.x, x - 2.0f);
    EXPECT_FLOAT_EQ(upperBurst.y, y - 88.0f);
    const auto& upperRing = world.added[before + 11];
    // The factor turns degrees into radians, so the ring stands at about 1.2217.
    EXPECT_NEAR(upperRing.angle, 70.0f * 0.01745328f, 1e-5f);
    EXPECT_FLOAT_EQ(upperRing.pivotX, 62.0f);
}

TEST_F(BrameTest, ImpactPiecesDrawSpeedLifeAndAngleInOrder)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Charge(130);
    Steps(5);
    // The generator's state is saved before the step and put back after it, so the test can draw
    // the very numbers the pieces were made from. This holds only while nothing else draws earlier
    // in that step.
    const uint32_t state = GameRandom::State();
    const size_t before = world.added.size();
    Step();
    ASSERT_EQ(world.added.size() - before, 20u);
    GameRandom::SetState(state);
    for (int k = 0; k < 8; ++k) {
        // The order of the four draws is part of what is checked. With rx from 0 to 29 the
        // sideways speed runs from -1.5 to 1.4, and with ry from 0 to 14 the upward speed runs
        // from 0.2 to 1.6.
        const int rx = GameRandom::Next() % 30;
        const int ry = GameRandom::Next() % 15;
        const int r = GameRandom::Next() % 12;
        const int ra = GameRandom::Next() % 360;
        // The offset of 2 skips the burst and the ring of the first set.
        const auto& e = world.added[before + 2 + static_cast<size_t>(k)];
        EXPECT_FLOAT_EQ(e.vx, static_cast<float>(rx) * 0.1f - 1.5f) << k;
        EXPECT_FLOAT_EQ(e.vy, -static_cast<float>(ry) * 0.1f - 0.2f) << k;
        EXPECT_EQ(e.fadeStart, r);
        EXPECT_EQ(e.life, r + 24);
        EXPECT_NEAR(e.angle, static_cast<float>(ra) * 0.01745328f, 1e-5f);
        EXPECT_EQ(e.colour, 0x40FFFFFFu);
        EXPECT_FLOAT_EQ(e.scaleMaxX, 0.5f);
        EXPECT_FLOAT_EQ(e.pivotX, 62.0f);
    }
}

TEST_F(BrameTest, AWeakPunchShowsItsImpactOnlyOnACounterHit)
{
    // Plain hit: the victim was not attacking.
    Charge(9);
    Steps(4);
    Step();
    ASSERT_EQ(S(0).stateFrame, 155);
    // 0xFFFF marks an empty slot, so this shows that the punch did connect and that the missing
    // effects are not due to a miss.
    ASSERT_NE(attacks[0].bodiesHit[0], 0xFFFF);
    ResetDraws();
    size_t before = world.added.size();
    Step();
    EXPECT_EQ(world.added.size(), before);
    EXPECT_EQ(Draws(), 0u);

    // Counter hit: the victim was in the middle of an attack.
    Start(CharaName::Brame, CharaName::Tavra);
    Charge(9);
    Steps(4);
    // Set just before the step to frame 155, so the victim counts as attacking at the moment the
    // punch lands.
    S(1).attacking = 1;
    S(1).stun = 0;
    Step();
    ASSERT_NE(attacks[0].bodiesHit[0], 0xFFFF);
    // The counter hit is noted in a scratch word on frame 155 and acted on one frame later, when
    // just one set of ten effects appears.
    EXPECT_EQ(Word(0, BrameAction::kHit1), 1);
    before = world.added.size();
    Step();
    EXPECT_EQ(world.added.size() - before, 10u);
}

TEST_F(BrameTest, FromARunThePunchSlidesTenFrames)
{
    Place(1, 800.0f, kFloor, kZ, 0);
    Enter(0, kStateRun);
    Step(kR);
    const float x0 = S(0).x;
    Step(static_cast<uint16_t>(kA | kR | kInputDown));
    ASSERT_EQ(S(0).state, 13);
    EXPECT_EQ(S(0).motion, 46);
    float x = S(0).x, z = S(0).z;
    EXPECT_FLOAT_EQ(x, x0 + 2.0f);
    // The entry frame has already moved 2, so with frames 1 to 9 the slide covers 20. The
    // direction keys are up from here on, yet the drift in depth continues: the direction is the
    // one held on entry.
    for (int f = 1; f < 14; ++f) {
        Step(kA);
        const float dx = S(0).x - x, dz = S(0).z - z;
        EXPECT_FLOAT_EQ(dx, f < 10 ? 2.0f : 0.0f) << f;
        EXPECT_FLOAT_EQ(dz, f < 10 ? 1.0f : 0.0f) << f;
        EXPECT_EQ(S(0).state, f < 3 ? 13 : 15) << f;
        x = S(0).x;
        z = S(0).z;
    }
}

TEST_F(BrameTest, WithoutForwardOrAsAnExtraBodyAttackAIsTheOrdinaryOne)
{
    Step(kA);
    EXPECT_EQ(S(0).state, 12);
    EXPECT_NE(S(0).motion, 46);
    EXPECT_EQ(Brame().ownString, 0);
    Start(CharaName::Brame, CharaName::Tavra);
    // With spriteOwner set to another body's number, forward + A no longer starts the charge.
    S(0).spriteOwner = 1;
    Step(static_cast<uint16_t>(kA | kR));
    EXPECT_EQ(S(0).state, 12);
    EXPECT_NE(S(0).motion, 46);
}

TEST_F(BrameTest, TheRollLeapsSpinsStrikesFromFrameFourAndLands)
{
    Place(1, 800.0f, kFloor, kZ, 0);
    Enter(0, kStateRun);
    Step(kR);
    // The expected speed comes from the same function the run uses, so the check follows the
    // rating instead of a fixed number.
    const float run = A(0)->GetRunSpeed(R(0), R(0).param.ratings[4], S(0), 0);
    const float x0 = S(0).x;
    Step(static_cast<uint16_t>(kB | kR | kInputUp));
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(S(0).airborne, 1);
    EXPECT_EQ(S(0).attacking, 1);
    EXPECT_FLOAT_EQ(S(0).x, x0 + run);
    EXPECT_FLOAT_EQ(S(0).y, -3.6f);  // -7.2 halved by the first fall step
    EXPECT_FLOAT_EQ(WordF(0, 12), -0.3f);
    const uint16_t id = static_cast<uint16_t>(Word(0, BrameAction::kRollId));
    int frame = 0;
    while (S(0).state == 58 && frame < 100) {
        Step();
        ++frame;
        // The checks below hold only during the roll, so the landing step must leave the loop
        // before them.
        if (S(0).state != 58) break;
        if (frame < 4) {
            EXPECT_TRUE(attacks.empty()) << frame;
            EXPECT_EQ(R(0).transform, nullptr);
            continue;
        }
        // From frame 4 on there is one record per frame, each with the id fixed when the roll
        // began.
        ASSERT_EQ(attacks.size(), 1u) << frame;
        const AttackSnap& a = attacks[0];
        EXPECT_EQ(a.id, id);
        EXPECT_FLOAT_EQ(a.damage, Power() * 1.7f);
        EXPECT_FLOAT_EQ(a.stun, Stun2());
        EXPECT_EQ(a.burstPoints, 4);
        EXPECT_EQ(a.launch, 1);
        EXPECT_EQ(a.effectKind, 1);
        EXPECT_FLOAT_EQ(a.knockBackX, 3.2f);
        EXPECT_FLOAT_EQ(a.knockBackY, -3.8f);
        EXPECT_FLOAT_EQ(a.x1, S(0).x - 13.0f);
        EXPECT_FLOAT_EQ(a.y1, S(0).y - 45.0f);
        EXPECT_FLOAT_EQ(a.y2, S(0).y - 13.0f);
        ASSERT_NE(R(0).transform, nullptr);
        // The spin adds 25 degrees a frame: frame 4 shows 0.436 and frame 7 about 1.745.
        EXPECT_NEAR(R(0).transform->angle, 0.43633196f * static_cast<float>(frame - 3), 1e-4f);
        EXPECT_EQ(R(0).transform->pivotFlags, 3u);
    }
    EXPECT_EQ(S(0).state, kStateLanding);
    EXPECT_EQ(R(0).transform, nullptr);
    // Landing later than frame 4 proves that the striking part of the loop ran at least once.
    EXPECT_GT(frame, 4);
}

TEST_F(BrameTest, ARollThatHitsBouncesBackIntoTheSpinAndHerAirState)
{
    Place(1, 420.0f, kFloor, kZ, 0);
    Enter(0, kStateRun);
    Step(kR);
    Step(static_cast<uint16_t>(kB | kR));
    ASSERT_EQ(S(0).state, 58);
    float vxBefore = 0.0f;
    int n = 0;
    while (S(0).state == 58 && n < 60) {
        // Read before each step, so after the loop it holds the speed the roll had just before the
        // bounce.
        vxBefore = WordF(0, 10);
        Step();
        ++n;
    }
    ASSERT_EQ(S(0).state, 59);
    EXPECT_EQ(S(0).stateFrame, 0);
    EXPECT_NE(attacks[0].bodiesHit[0], 0xFFFF);
    // A quarter of the speed comes back the other way: 4 would become -1.
    EXPECT_FLOAT_EQ(WordF(0, 10), vxBefore * -0.25f);
    EXPECT_FLOAT_EQ(WordF(0, 12), 0.0f);
    EXPECT_EQ(A(0)->noJump, 1);
    // The spin lasts five more frames without striking, and the sixth step hands over to the air
    // state.
    for (int f = 1; f <= 5; ++f) {
        Step();
        ASSERT_EQ(S(0).state, 59);
        EXPECT_TRUE(attacks.empty());
    }
    Step();
    EXPECT_EQ(S(0).state, kStateAir);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_EQ(R(0).transform, nullptr);
}

TEST_F(BrameTest, AttackBFromAStandIsTheOrdinaryOne)
{
    Step(kB);
    EXPECT_NE(S(0).state, 58);
    EXPECT_EQ(S(0).airborne, 0);
}
