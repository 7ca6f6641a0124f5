// Character 32 on a flat floor: only a lying body goes into the cart; the draw-back, the race that
// stops 90 short of a wall, the throw with its queued record and signed weight, breaking free by
// mashing during the race (and not before), a hit on her freeing the body, and the chained stomp.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MoveSetFixture.h"
#include "chara/CreateCharaAction.h"
#include "moves/QelAction.h"

namespace {

constexpr uint16_t kB = 0x10, kA = 0x20;

// Expected press power, worked out in the test itself. Rating 0 gives 2 + 13 = 15 and rating 7
// gives 5, so a higher rating is weaker; outside 0 to 7 the bare 2 remains.
float Power(int rating)
{
    static const int kTable[8] = {13, 11, 9, 7, 6, 5, 4, 3};
    return static_cast<float>(2 + (rating >= 0 && rating < 8 ? kTable[rating] : 0));
}

// Not range checked: the rating must be 0 to 7. As with power, the lowest rating is the best.
float RunSpeed(int rating)
{
    static const float kSpeed[8] = {5.6f, 5.2f, 4.8f, 4.4f, 4.2f, 3.9f, 3.6f, 3.0f};
    return kSpeed[rating];
}

// Body 0 is the one under test and body 1 her load. The helpers build on each other: Load lays the
// body down and grabs it, and ToRace needs a Load before it.
class QelTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Qel, CharaName::Brame); }
    // Body 1 lying on the floor 30 in front of her.
    void LayDown(float ahead = 30.0f)
    {
        Place(1, S(0).x + ahead, kFloor, kZ, 0);
        Enter(1, kStateDown);
        // A failed ASSERT in a helper leaves only the helper, not the test that called it, so
        // later failures can follow from this one.
        ASSERT_EQ(S(1).state, kStateDown);
        ASSERT_EQ(S(1).defenceMode, 2);
    }
    void Load(float ahead = 30.0f)
    {
        LayDown(ahead);
        Step(kA);
        ASSERT_EQ(S(0).state, 58);
    }
    // Through the draw-back (25 frames) into the race.
    void ToRace()
    {
        while (S(0).state == 58 && Word(0, 0) == 0) Step();
        // Word 0 is the phase of state 58: 0 for the draw-back, 1 for the race, 2 for the stop and
        // the throw. The loop above also gives up when she leaves 58, so a lost cart fails here
        // instead of hanging.
        ASSERT_EQ(Word(0, 0), 1);
    }
};

TEST_F(QelTest, OnlyALyingBodyGoesIntoTheCart)
{
    // The same distance as a lying body gets by default, so it is the posture alone that decides
    // between the attack and the cart.
    Place(1, kX0 + 30.0f, kFloor, kZ, 0);
    Step(kA);
    EXPECT_EQ(S(0).state, kStateAttackA);  // a standing body: her attack is unchanged
    Steps(30);
    Start(CharaName::Qel, CharaName::Brame);
    Load();
    EXPECT_EQ(S(0).motion, 47);
    EXPECT_EQ(S(0).attacking, 1);
    // Word 2 holds the index of the body in the cart and goes back to -1 when it is thrown.
    EXPECT_EQ(Word(0, 2), 1);  // body 1 in the cart
    EXPECT_EQ(S(1).state, kStateCarried);
    EXPECT_EQ(S(1).defenceMode, 4);
    EXPECT_EQ(A(0)->noJump, 1);
}

TEST_F(QelTest, SheDrawsBackThenRacesAndStopsShortOfTheWall)
{
    R(1).param.ratings[kRatingRecovery] = 7;  // slow to get up: it stays in the cart to the wall
    Place(0, 600.0f, kFloor, kZ, 1);
    Load();
    const float heldX = S(1).x;
    // The distance is tested with the unslowed speed, then the slowed speed is used. With the body
    // at 630, a move from 600 to 588 would be 42 away, so the speed drops to -8.4 and she goes to
    // 591.6; the next frame uses -5.88 and reaches 585.72.
    float vx = -12.0f;
    float x = 600.0f;
    // The entering frame moved her already.
    if (std::fabs(x + vx - heldX) > 24.0f) vx *= 0.7f;
    x += vx;
    EXPECT_NEAR(S(0).x, x, 1e-3f);
    for (int f = 1; f < 25; ++f) {
        Step();
        if (std::fabs(x + vx - heldX) > 24.0f) vx *= 0.7f;
        x += vx;
        EXPECT_NEAR(S(0).x, x, 1e-3f) << f;
        EXPECT_FLOAT_EQ(S(1).x, heldX);  // the body waits where it lay
        EXPECT_EQ(S(1).state, kStateCarried);
        EXPECT_EQ(S(1).defenceMode, 4);
    }
    Step();  // frame 25: the race starts
    ASSERT_EQ(Word(0, 0), 1);
    // The frame count starts again with the new phase, so the frame numbers of the race below are
    // counted from here.
    EXPECT_EQ(S(0).stateFrame, 0);
    const float speed = RunSpeed(R(0).param.ratings[kRatingRun]);
    EXPECT_FLOAT_EQ(WordF(0, 10), speed);
    float rx = S(0).x;
    // The first five race frames run at half speed with the body low, 60 ahead and 6 up. On the
    // sixth she goes at full speed and the body is lifted to 58 ahead and 21 up.
    for (int f = 1; f < 6; ++f) {
        Step();
        rx += 0.5f * speed;
        EXPECT_NEAR(S(0).x, rx, 1e-3f) << f;
        EXPECT_NEAR(S(1).x, S(0).x + 60.0f, 1e-3f);
        EXPECT_FLOAT_EQ(S(1).y, S(0).y - 6.0f);
        EXPECT_GE(S(1).motionTimer, 1000);  // its own frame may follow hers
        EXPECT_LE(S(1).motionTimer, 1001);
        ASSERT_NE(R(1).transform, nullptr);
        EXPECT_EQ(R(1).transform->pivotFlags, 3u);
        EXPECT_FLOAT_EQ(R(1).transform->offsetX, 10.0f);
    }
    Step();
    rx += speed;
    EXPECT_NEAR(S(0).x, rx, 1e-3f);
    EXPECT_NEAR(S(1).x, S(0).x + 58.0f, 1e-3f);
    EXPECT_FLOAT_EQ(S(1).y, S(0).y - 21.0f);
    EXPECT_NEAR(S(1).z, S(0).z + 0.01f, 1e-4f);
    EXPECT_EQ(S(1).airborne, 1);
    EXPECT_LE(S(1).motionTimer, 1);
    float last = S(0).x;
    while (Word(0, 0) == 1 && S(0).state == 58) {
        // Taken before the step, so after the loop it holds the place from which the stop was
        // decided.
        last = S(0).x;
        Step();
    }
    EXPECT_EQ(Word(0, 0), 2);
    EXPECT_EQ(S(0).motion, 48);
    // The probe 90 ahead met the wall at 852: she stopped short of it, not far from the 90 mark.
    EXPECT_LT(last + 90.0f, 852.0f);
    // Together the two bounds put her last race position between 712 and 762.
    EXPECT_GT(last + 90.0f + 50.0f, 852.0f);
}

TEST_F(QelTest, TheDrawBackSlowsOnceShePullsAway)
{
    struct Case {
        float ahead;
    };
    // The pull-away distance on the first frame is the start distance plus 12. From 14 it is 26
    // and from 34 it is 46, so both slow at once; from 2 it is 14, so she keeps -12 for a frame
    // and slows on the second, at 26.
    for (Case c : {Case{14.0f}, Case{2.0f}, Case{34.0f}}) {
        Start(CharaName::Qel, CharaName::Brame);
        Load(c.ahead);
        const float heldX = S(1).x;
        float vx = -12.0f, x = kX0;
        if (std::fabs(x + vx - heldX) > 24.0f) vx *= 0.7f;
        x += vx;
        EXPECT_NEAR(S(0).x, x, 1e-3f) << c.ahead;
        for (int f = 1; f < 6; ++f) {
            Step();
            if (std::fabs(x + vx - heldX) > 24.0f) vx *= 0.7f;
            x += vx;
            EXPECT_NEAR(S(0).x, x, 1e-3f) << c.ahead << " " << f;
        }
    }
}

TEST_F(QelTest, TheRaceStopsShortOfAnEdge)
{
    // The floor ends at x = 650, and she starts 200 before that edge.
    world.Load({{kFloor, 0.0f, 650.0f, 0.0f, 400.0f}}, {{0, 0.0f, 0.0f, 400.0f, 200.0f, -300.0f}});
    R(1).param.ratings[kRatingRecovery] = 7;
    Place(0, 450.0f, kFloor, kZ, 1);
    Load();
    ToRace();
    float last = S(0).x;
    while (Word(0, 0) == 1 && S(0).state == 58) {
        last = S(0).x;
        Step();
    }
    ASSERT_EQ(Word(0, 0), 2);
    // The bounds put her last race position between 560 and 572, so the point 90 ahead is at most
    // 12 past the edge.
    EXPECT_GT(last + 90.0f - 6.0f, 650.0f - 6.0f);  // both probe points off the floor
    EXPECT_LT(last + 90.0f - 6.0f, 650.0f + 6.0f);  // ... only just
    ASSERT_TRUE(StepUntil(0, kStateLanding, 60));
    EXPECT_LT(S(0).x, 650.0f);
}

TEST_F(QelTest, ButtonAStopsTheRace)
{
    Load();
    ToRace();
    // The button has been up for a while by now, so the A that follows is a new press and not the
    // one that loaded the cart.
    Steps(3);
    Step(kA);
    EXPECT_EQ(Word(0, 0), 2);
    EXPECT_EQ(S(0).stateFrame, 0);
}

TEST_F(QelTest, TheThrowQueuesItsRecordAndSheHopsBack)
{
    R(1).param.weight = -1;
    Load();
    ToRace();
    Steps(8);
    Step(kA);
    ASSERT_EQ(Word(0, 0), 2);
    // Through frame 9 the body still rides where it did in the race; the throw itself happens on
    // frame 10.
    while (S(0).stateFrame < 9) {
        Step();
        EXPECT_NEAR(S(1).x, S(0).x + 58.0f, 1e-3f);
        EXPECT_FLOAT_EQ(S(1).y, S(0).y - 21.0f);
    }
    cm->RunAction(-1, 0, -1);  // frame 10, without resolving the pass yet
    ASSERT_EQ(S(0).stateFrame, 10);
    EXPECT_EQ(S(0).airborne, 1);
    // She faces right, so a negative speed carries her backward, away from the body she throws.
    EXPECT_FLOAT_EQ(WordF(0, 10), -0.7f);
    EXPECT_EQ(Word(0, 2), -1);
    EXPECT_EQ(S(0).carried, -1);
    // For the throw the body is moved from 58 to 30 ahead and from 21 to 30 up, and the record is
    // queued on it there.
    EXPECT_NEAR(S(1).x, S(0).x + 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(S(1).y, S(0).y - 30.0f);
    EXPECT_EQ(S(1).defenceMode, 1);
    EXPECT_EQ(S(1).recoverCount, 0);
    // The record belongs to body 1's queue and is read before the next step, which uses it and
    // puts the body into the thrown state.
    const AttackData* toss = S(1).queuedAttacks;
    ASSERT_NE(toss, nullptr);
    EXPECT_FLOAT_EQ(toss->damage, std::max(6.0f - static_cast<float>(R(0).param.ratings[0]), 1.0f));
    EXPECT_EQ(toss->noImmediateDamage, 1);
    EXPECT_EQ(toss->counterProof, 1);
    EXPECT_EQ(toss->instantRecovery, 1);
    EXPECT_EQ(toss->launch, 1);
    EXPECT_EQ(toss->flyingKind, 2u);
    EXPECT_EQ(toss->hitRule, 12u);
    EXPECT_FLOAT_EQ(toss->knockBackX, 1.0f);
    EXPECT_FLOAT_EQ(toss->knockBackY, -6.0f);
    EXPECT_EQ(toss->attackFacing, 1);
    EXPECT_EQ(toss->ownerTeam, 0);
    EXPECT_FLOAT_EQ(toss->landingDamage, 17.2f);  // a light body: -1, not 65535
    Steps(2);
    EXPECT_EQ(S(1).state, kStateThrown);
    ASSERT_TRUE(StepUntil(0, kStateLanding, 60));
    EXPECT_LT(S(0).x, S(1).x);
}

TEST_F(QelTest, TheWeightClassIsSigned)
{
    // One weight class is worth 3 around a base of 20.2. Read as unsigned, -1 would be 65535 and
    // give 196625.2 instead of 17.2.
    EXPECT_FLOAT_EQ(QelAction::ThrowLandingDamage(-1), 17.2f);
    EXPECT_FLOAT_EQ(QelAction::ThrowLandingDamage(0), 20.2f);
    EXPECT_FLOAT_EQ(QelAction::ThrowLandingDamage(1), 23.2f);
}

TEST_F(QelTest, MashingFreesTheBodyOnlyDuringTheRace)
{
    R(1).param.ratings[kRatingRecovery] = 0;  // 18 frames: a few presses would do it
    Load();
    // Both buttons go down on odd frames and up on even ones, which makes every second frame a new
    // press. These 24 steps stay inside the draw-back; the next one starts the race.
    for (int f = 0; f < 24; ++f) Step(0, (f % 2) != 0 ? kA | kB : 0);
    EXPECT_EQ(S(0).state, 58);  // the draw-back holds it
    EXPECT_EQ(Word(0, 0), 0);
    Step();
    ASSERT_EQ(Word(0, 0), 1);
    int frames = 0;
    while (S(0).state == 58 && frames < 200) {
        // Body 1 mashes on, and when it breaks free she is the one who is blown away.
        Step(0, (frames % 2) != 0 ? kA | kB : 0);
        ++frames;
    }
    EXPECT_EQ(S(0).state, kStateBlownAway);
    EXPECT_GE(frames, 8);  // not in the first 8 frames of the race, but soon after
    EXPECT_LE(frames, 9);
    Steps(3);
    EXPECT_NE(S(1).state, kStateCarried);
}

TEST_F(QelTest, AHitOnHerFreesTheBody)
{
    struct Case {
        int state;
    };
    // The three hit states have separate handlers and each must let the body go, so each is called
    // directly with its own record.
    for (Case c : {Case{kStateHitStun}, Case{kStateHitStun2}, Case{kStateBlownAway}}) {
        Start(CharaName::Qel, CharaName::Brame);
        Load();
        Steps(3);
        AttackData hit;
        hit.knockBackX = 1.0f;
        hit.knockBackY = -2.0f;
        if (c.state == kStateHitStun) A(0)->StateHitStun(R(0), cm->MainRecords(), c.state, &hit);
        if (c.state == kStateHitStun2) A(0)->StateHitStun2(R(0), cm->MainRecords(), c.state, &hit);
        if (c.state == kStateBlownAway) A(0)->StateBlownAway(R(0), cm->MainRecords(), c.state, &hit);
        // Right after the call only the body's counters are checked. Its state is looked at three
        // frames later, once its own frames have run.
        EXPECT_EQ(S(1).recoverCount, 10000) << c.state;
        EXPECT_EQ(S(1).downExtra, 0);
        Steps(3);
        EXPECT_NE(S(1).state, kStateCarried) << c.state;
    }
}

TEST_F(QelTest, TheLandingCommand)
{
    struct Case {
        int8_t spriteOwner;
        bool weapon;
        int16_t carried;
        int16_t lock;
        uint16_t h0, h1, h2, h3;
        int expected;
    };
    // The history runs from newest to oldest. B must be down in the newest word and up in at least
    // one of the three before it, so B held through all four gives -1. A sprite owner, a weapon, a
    // carried body or an attack lock refuses it as well.
    const Case cases[] = {
        {-1, false, -1, 0, kB, 0, 0, 0, 62},     {-1, false, -1, 0, kB, kB, 0, 0, 62},
        {-1, false, -1, 0, kB, kB, kB, 0, 62},   {-1, false, -1, 0, kB, kB, kB, kB, -1},
        {-1, false, -1, 0, kA, 0, 0, 0, -1},     {2, false, -1, 0, kB, 0, 0, 0, -1},
        {-1, true, -1, 0, kB, 0, 0, 0, -1},      {-1, false, 1, 0, kB, 0, 0, 0, -1},
        {-1, false, -1, 1, kB, 0, 0, 0, -1},
    };
    std::unique_ptr<ArmsDataClass> sword = ArmsList::GetInstance()->Create(0, 1, 0);
    for (const Case& c : cases) {
        // A copy, so the changed fields do not reach the real body or the next case.
        CharaStatus s = S(0);
        s.spriteOwner = c.spriteOwner;
        s.carried = c.carried;
        s.attackLock = c.lock;
        // The weapon is only lent: the unique_ptr keeps it, so the pointer has to be cleared again
        // before the weapon is destroyed.
        R(0).heldArms = c.weapon ? sword.get() : nullptr;
        const uint16_t history[kInputHistorySize] = {c.h0, c.h1, c.h2, c.h3};
        EXPECT_EQ(As<QelAction>(0)->CheckLandingCommand(R(0), s, history), c.expected)
            << int(c.spriteOwner) << " " << c.weapon << " " << c.carried << " " << c.h3;
        R(0).heldArms = nullptr;
    }
}

TEST_F(QelTest, TheStompChainsFromEachLanding)
{
    Enter(0, kStateLanding);
    Step(kB);
    ASSERT_EQ(S(0).state, 62);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(S(0).attacking, 1);
    EXPECT_FLOAT_EQ(WordF(0, 10), 5.5f);
    EXPECT_FLOAT_EQ(WordF(0, 11), -4.0f);
    EXPECT_FLOAT_EQ(WordF(0, 12), 0.6f);
    // Kept from the start of the jump, because landing puts a different id into the same word.
    const uint16_t id = static_cast<uint16_t>(Word(0, 1));
    Step();
    EXPECT_EQ(S(0).airborne, 0);
    Step();  // frame 2: off the ground
    EXPECT_EQ(S(0).airborne, 1);
    Step();
    EXPECT_TRUE(attacks.empty());
    // The attack starts two frames after she leaves the ground, with a small box 20 wide and 10
    // high, 35 to 45 above her y.
    Step();  // frame 4: the first stomp record
    ASSERT_EQ(AttacksWithId(id).size(), 1u);
    const AttackSnap a = AttacksWithId(id)[0];
    const int rating = R(0).param.ratings[kRatingPress];
    EXPECT_FLOAT_EQ(a.damage, Power(rating) * 1.9f);
    EXPECT_FLOAT_EQ(a.stun, 8.0f - static_cast<float>(rating));
    EXPECT_EQ(a.launch, 1);
    EXPECT_EQ(a.effectKind, 1);
    EXPECT_FLOAT_EQ(a.x1, S(0).x - 10.0f);
    EXPECT_FLOAT_EQ(a.x2, S(0).x + 10.0f);
    EXPECT_FLOAT_EQ(a.y1, S(0).y - 45.0f);
    EXPECT_FLOAT_EQ(a.y2, S(0).y - 35.0f);
    EXPECT_FLOAT_EQ(a.knockBackX, 2.0f);
    EXPECT_FLOAT_EQ(a.knockBackY, -4.1f);
    EXPECT_EQ(a.facing, 1);
    // The guard ends the loop if she never comes down, and the phase check after it then fails.
    int guard = 0;
    while (S(0).airborne != 0 && guard++ < 60) {
        Step();
        if (S(0).airborne != 0) {
            EXPECT_EQ(AttacksWithId(id).size(), 1u);
        }
    }
    ASSERT_EQ(S(0).state, 62);
    EXPECT_EQ(Word(0, 0), 1);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_NE(static_cast<uint16_t>(Word(0, 1)), id);
    Steps(2);
    // The third frame after the landing. A chained stomp goes back to phase 0 but plays motion 46,
    // where the first one had 44.
    Step(kB);  // within 6 frames of the landing: again
    EXPECT_EQ(S(0).state, 62);
    EXPECT_EQ(Word(0, 0), 0);
    EXPECT_EQ(S(0).motion, 46);
    // Let this one land and wait: she stands at frame 12.
    guard = 0;
    while (!(S(0).state == 62 && Word(0, 0) == 1) && guard++ < 60) Step();
    // No button is pressed now: eleven frames keep her in the landing phase and the twelfth lets
    // her stand.
    for (int f = 0; f < 11; ++f) {
        Step();
        ASSERT_EQ(S(0).state, 62) << f;
    }
    Step();
    EXPECT_EQ(S(0).state, 0);
}

TEST_F(QelTest, TheStompTurnsWithTheNewestInput)
{
    Enter(0, kStateLanding);
    // Bit 4 is left. It is read on the frame the stomp starts, so both her facing and the sign of
    // the forward speed follow it.
    Step(kB | 4);
    ASSERT_EQ(S(0).state, 62);
    EXPECT_EQ(S(0).facing, 0);
    EXPECT_FLOAT_EQ(WordF(0, 10), -5.5f);
}

TEST(QelFactory, OnlyTheMeleeMakesHerMoveSet)
{
    std::unique_ptr<CharaActionClass> slot;
    CreateCharaAction(slot, CharaName::Qel, kEventMelee);
    EXPECT_NE(dynamic_cast<QelAction*>(slot.get()), nullptr);
    CreateCharaAction(slot, CharaName::Qel, kEventRace);
    // The slot is filled a second time, replacing the first move set. A null slot would pass too,
    // since the cast of null is null; the check says only that the result is not hers.
    EXPECT_EQ(dynamic_cast<QelAction*>(slot.get()), nullptr);
}

}  // namespace
