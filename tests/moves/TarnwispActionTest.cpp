// Tarnwisp: the jumping kick (frames 11 to 20, one id, harder from the high jump), the judgement
// stance from her second attack with forward held (pulses, rings, the speed-up, thunder on staggered
// opponents within 92, six bolts on an ellipse, the end at 162), and the ordinary attacks elsewhere.
#include <gtest/gtest.h>

#include <cmath>

#include "arms/WispThunde.h"
#include "moves/MoveSetFixture.h"
#include "moves/TarnwispAction.h"

namespace {

// Puts Tarnwisp in slot 0 against Tavra and follows her jumping kick and her stance one step at a
// time, comparing states, attack records, effects and the objects left on the stage. The kick is
// reached by jump inputs, the stance by filling the input history and then entering the second
// attack. Records with the kick's id are told apart from the stance's own, which carry id 0.
constexpr uint16_t kA = kInputA, kR = kInputRight, kJ = kInputJump;

class TarnwispTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Tarnwisp, CharaName::Tavra); }
    float Power() { return MovePower(R(0).param.ratings[0]); }
    // The history has to be filled before the state is entered, because that entry is where the
    // second attack is turned into state 58.
    void Stance()
    {
        PrimeHistory(0, {kR});
        Enter(0, kStateAttackA2);
        ASSERT_EQ(S(0).state, 58);
    }
};

}  // namespace

TEST_F(TarnwispTest, TheJumpingKickStrikesOnFramesElevenToTwentyWithOneId)
{
    ASSERT_NE(As<TarnwispAction>(0), nullptr);
    // At 700 the opponent is out of the way, so no hit disturbs the count of striking frames.
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(kJ);
    ASSERT_TRUE(StepUntil(0, kStateJump, 30));
    Step(kA);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    EXPECT_EQ(S(0).motion, 44);
    const uint16_t id = static_cast<uint16_t>(Word(0, TarnwispAction::kId));
    std::vector<int> frames;
    for (int f = 1; f < 60 && S(0).state == kStateAirAttackA; ++f) {
        Step();
        const auto a = AttacksWithId(id);
        if (a.empty()) continue;
        frames.push_back(S(0).stateFrame);
        EXPECT_FLOAT_EQ(a[0].damage, Power() * 1.5f * 2.0f);
        // A rating of 3 gives (8 - 3) * 2 = 10.
        EXPECT_FLOAT_EQ(a[0].stun, (8.0f - static_cast<float>(R(0).param.ratings[0])) * 2.0f);
        EXPECT_FLOAT_EQ(a[0].x1, S(0).x + 15.0f);
        EXPECT_FLOAT_EQ(a[0].x2, S(0).x + 63.0f);
        EXPECT_FLOAT_EQ(a[0].y1, S(0).y - 68.0f);
        EXPECT_FLOAT_EQ(a[0].y2, S(0).y - 17.0f);
        EXPECT_EQ(a[0].launch, 1);
        EXPECT_EQ(a[0].effectKind, 1);
        EXPECT_FLOAT_EQ(a[0].knockBackX, 1.0f);
        EXPECT_FLOAT_EQ(a[0].knockBackY, -3.0f);
    }
    // Ten frames from 11 to 20 mean that the kick strikes without a pause.
    ASSERT_EQ(frames.size(), 10u);
    EXPECT_EQ(frames.front(), 11);
    EXPECT_EQ(frames.back(), 20);
    ASSERT_TRUE(StepUntil(0, kStateLanding, 100));
}

TEST_F(TarnwispTest, FromTheHighJumpTheKickHitsHarder)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, kStateRun);
    Step(kR);
    // Jumping out of the run with forward held leads to the run jump, the start that the kick
    // remembers as the high one.
    Step(static_cast<uint16_t>(kJ | kR));
    ASSERT_TRUE(StepUntil(0, kStateRunJump, 30));
    Step(kA);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    EXPECT_EQ(Word(0, TarnwispAction::kFromHighJump), 1);
    Steps(11);
    const auto a = AttacksWithId(static_cast<uint16_t>(Word(0, TarnwispAction::kId)));
    ASSERT_EQ(a.size(), 1u);
    // The factor is 1.7 in place of 1.5: with a power of 10 the kick deals 34, not 30.
    EXPECT_FLOAT_EQ(a[0].damage, Power() * 1.7f * 2.0f);
}

TEST_F(TarnwispTest, TheSecondAttackWithoutForwardIsTheOrdinaryOne)
{
    Enter(0, kStateAttackA2);
    EXPECT_EQ(S(0).state, kStateAttackA2);
    Start(CharaName::Tarnwisp, CharaName::Tavra);
    // Forward is in the history this time, yet with spriteOwner set to 1 the ordinary attack must
    // remain.
    S(0).spriteOwner = 1;
    PrimeHistory(0, {kR});
    Enter(0, kStateAttackA2);
    EXPECT_EQ(S(0).state, kStateAttackA2);
}

TEST_F(TarnwispTest, TheStancePulsesRingsAndEndsAt162)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Stance();
    EXPECT_EQ(S(0).motion, 45);
    std::vector<int> pulses, rings;
    size_t effects = world.added.size();
    // Effects made on entry belong to frame 0, which the loop below never visits.
    if (world.added.size() > 0) rings.push_back(0);
    for (int f = 1; f < 162; ++f) {
        Step();
        ASSERT_EQ(S(0).state, 58) << f;
        for (const AttackSnap& a : attacks) {
            // The pulses carry id 0, which is how they are picked out. With nobody staggered in
            // reach, frame 120 must add no such record.
            if (a.id != 0) continue;
            pulses.push_back(f);
            EXPECT_FLOAT_EQ(a.damage, 2.0f);
            EXPECT_FLOAT_EQ(a.stun, 6.0f);
            EXPECT_EQ(a.hitRule, 5u);
            EXPECT_FLOAT_EQ(a.x2 - a.x1, 140.0f);
            EXPECT_FLOAT_EQ(a.z1, S(0).z - 26.0f);
        }
        for (size_t k = effects; k < world.added.size(); ++k) {
            if (world.added[k].latePass == 1 && world.added[k].life == 30) rings.push_back(f);
        }
        // Moving the mark forward makes the loop above look at each new effect once.
        effects = world.added.size();
        if (f == 60) {
            EXPECT_EQ(S(0).motion, 46);
        }
    }
    // Nine pulses come every 6 frames up to 54 and a single one follows at 100; the rings come
    // every 12 frames and stop at 48.
    EXPECT_EQ(pulses, (std::vector<int>{6, 12, 18, 24, 30, 36, 42, 48, 54, 100}));
    EXPECT_EQ(rings, (std::vector<int>{0, 12, 24, 36, 48}));
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(TarnwispTest, MashingASpeedsTheAnimationUpToFourTicksAFrame)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Stance();
    Steps(2);
    for (int k = 0; k < 6; ++k) {
        Step(kA);
        // The empty step lets go of A, so the loop makes six separate presses; the speed-up still
        // stops at 4.
        Step(0);
    }
    EXPECT_EQ(Word(0, TarnwispAction::kSpeedUp), 4);
    const uint16_t t = S(0).motionTimer;
    Step();
    // The timer gains its usual 1 plus the speed-up of 4, so 5 in a frame.
    EXPECT_EQ(S(0).motionTimer, t + 1 + 4);
    while (S(0).stateFrame < 60) Step();
    // Frame 60 changes to the next motion, so both the timer and the speed-up start again from 0.
    EXPECT_EQ(S(0).motionTimer, 0);
    EXPECT_EQ(Word(0, TarnwispAction::kSpeedUp), 0);
}

TEST_F(TarnwispTest, AtFrame120ThunderStrikesStaggeredBodiesWithin92AndSixBoltsStand)
{
    struct Case {
        float dx;
        bool staggered;
        bool struck;
    };
    // The reach includes 92 on both sides and ends before 93; a body at 40 that is not staggered
    // is spared.
    const Case cases[] = {{92.0f, true, true}, {-92.0f, true, true}, {93.0f, true, false}, {40.0f, false, false}};
    for (const Case& c : cases) {
        Start(CharaName::Tarnwisp, CharaName::Tavra);
        Place(1, kX0 + c.dx, kFloor, kZ + 60.0f, 0);  // depth is not looked at
        Stance();
        while (S(0).stateFrame < 119) Step();
        // The opponent's state is set one step before the thunder, so it is sure to hold when
        // frame 120 looks at it.
        if (c.staggered) {
            Enter(1, kStateHitStun2);
        } else {
            Enter(1, kStateStand);
        }
        const int objects = Objects();
        Step();
        ASSERT_EQ(S(0).stateFrame, 120);
        bool thunder = false;
        for (const AttackSnap& a : attacks) {
            // Damage 48 separates the thunder from the stance's pulses of 2, which also have id 0.
            if (a.damage != 48.0f || a.id != 0) continue;
            thunder = true;
            const float s = S(1).x <= S(0).x ? 1.0f : -1.0f;
            EXPECT_FLOAT_EQ(a.y1, -1000.0f);
            EXPECT_FLOAT_EQ(a.z2 - a.z1, 64.0f);
            EXPECT_EQ(a.facing, 0);
            EXPECT_EQ(a.dropsItem, 1);
            EXPECT_FLOAT_EQ(a.knockBackY, -6.0f);
            (void)s;
        }
        EXPECT_EQ(thunder, c.struck) << c.dx;
        // The six bolts appear whether or not the thunder struck anybody.
        EXPECT_EQ(Objects() - objects, 6);
    }
    // The bolts stand on an ellipse 96 wide and 31.68 deep, the first three facing right.
    int k = 0;
    // Four cases made six bolts each, but just the last case's are still listed, since Start
    // begins afresh.
    for (ArmsDataClass* o = ArmsList::GetInstance()->First(); o; o = o->next) {
        auto* b = dynamic_cast<WispThunde*>(o);
        if (!b) continue;
        // The angles are 30, 90, 150, 210, 270 and 330 degrees, in list order. Bolt 0 stands 48 to
        // the right and about 27.4 deeper; the first three have a positive sine, so they stand on
        // her right.
        const float a = static_cast<float>(30 + 60 * k) * 0.01745328f;
        EXPECT_NEAR(b->x, S(0).x + 96.0f * std::sin(a), 1e-3f);
        EXPECT_NEAR(b->z, S(0).z + 31.68f * std::cos(a), 1e-3f);
        EXPECT_EQ(b->facing, k < 3 ? 1 : 0);
        EXPECT_FLOAT_EQ(b->damage, 48.0f);
        EXPECT_EQ(b->strength, 2);
        ++k;
    }
    EXPECT_EQ(k, 6);
}
