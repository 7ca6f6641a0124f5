// Character 17's move set on the flat-stage bench: the charged shot and its timing, the punch while a
// shot lives, the leaping double, the jump images and their timers, and the somersault sweep.
#include "MoveSetFixture.h"
#include "arms/LisrecMEClass.h"
#include "moves/LisrecAction.h"

namespace {

class LisrecActionTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Lisrec); }
    LisrecAction* L() { return As<LisrecAction>(0); }
    // Walks the global arms list and returns the first object of the shot's class, or nullptr when
    // there is none. The list keeps ownership, so the tests ask again after stepping and don't
    // hold the pointer across a shot's death.
    LisrecMEClass* Shot() const
    {
        for (ArmsDataClass* o = ArmsList::GetInstance()->First(); o != nullptr; o = o->next)
            if (auto* s = dynamic_cast<LisrecMEClass*>(o)) return s;
        return nullptr;
    }
    // Holds A for `held` frames after entering the attack, then runs one frame without it, so the
    // release falls on frame held + 1: 24 gives frame 25. That release frame is already run when
    // this returns.
    void ChargeAndRelease(int held)
    {
        PrimeHistory(0, {0, kInputA});
        Enter(0, kStateAttackA);
        Steps(held, kInputA);
        Step(0);
    }
};

TEST_F(LisrecActionTest, ItIsTheCharactersMoveSet) { EXPECT_NE(L(), nullptr); }

TEST_F(LisrecActionTest, ALetGoFromFrame25ShootsOnTheSecondFrameAndStandsAt22)
{
    ChargeAndRelease(24);  // let go at frame 25
    // The release frame itself switches to the shooting motion. The shot's frames are counted from
    // the next step, so frame 1 must leave the arms list without a shot and frame 2 must add one.
    EXPECT_EQ(Word(0, 3), 1);
    EXPECT_EQ(S(0).motion, 45);
    Step();
    EXPECT_EQ(Shot(), nullptr);
    // Asking for the next id uses one up. Taken right before the firing frame, it shows that the
    // shot draws the very next id; the cast keeps the sum in 16 bits when the counter wraps.
    const uint16_t before = AttackList::GetInstance()->NextId();
    Step();  // frame 2
    LisrecMEClass* s = Shot();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, 100);
    EXPECT_EQ(s->power, 9);
    EXPECT_EQ(s->strength, 1);
    EXPECT_EQ(s->bodyBox.left, -12);
    EXPECT_EQ(s->bodyBox.top, -8);
    EXPECT_EQ(s->bodyBox.right, 8);
    EXPECT_FLOAT_EQ(s->vx, 7.0f);
    EXPECT_FLOAT_EQ(s->damage, 4.0f);
    EXPECT_EQ(s->owner, 0);
    EXPECT_EQ(s->throwRating, R(0).param.ratings[3]);
    EXPECT_EQ(s->attackId, static_cast<uint16_t>(before + 1));
    EXPECT_FLOAT_EQ(s->x, S(0).x + 20.0f + 7.0f);  // launch push, then one frame
    EXPECT_FLOAT_EQ(s->y, S(0).y - 31.0f - 8.0f);
    EXPECT_EQ(s->effectSet, R(0).effectSets[0].get());
    const CharaEffectSpec& muzzle = world.added.back();
    EXPECT_EQ(muzzle.animIndex, 3);
    EXPECT_FLOAT_EQ(muzzle.x, S(0).x + 21.0f);
    EXPECT_FLOAT_EQ(muzzle.y, S(0).y - 52.0f);
    EXPECT_EQ(muzzle.life, 30);
    EXPECT_FLOAT_EQ(muzzle.scaleStepY, 0.05f);
    // Frames 1 and 2 are done, so 19 more reach frame 21, the last in state 15.
    Steps(19);
    EXPECT_EQ(S(0).state, 15);
    Step();  // frame 22
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(LisrecActionTest, TheChargeIsReadyAtFrame24)
{
    PrimeHistory(0, {0, kInputA});
    Enter(0, kStateAttackA);
    Steps(23, kInputA);
    // Counted just before the 24th held frame, so the one effect added after it must belong to
    // that frame.
    const size_t n = world.added.size();
    Step(kInputA);
    ASSERT_EQ(world.added.size(), n + 1);
    EXPECT_EQ(world.added.back().life, 25);
    EXPECT_FLOAT_EQ(world.added.back().x, S(0).x - 10.0f);
    EXPECT_FLOAT_EQ(world.added.back().y, S(0).y - 53.0f);
}

TEST_F(LisrecActionTest, WhileItsShotLivesAttackAIsThePunch)
{
    ChargeAndRelease(30);
    // Four frames take the shot past its firing on frame 2, so it is in flight when the attack is
    // entered again.
    Steps(4);
    ASSERT_NE(Shot(), nullptr);
    PrimeHistory(0, {0, kInputA});
    Enter(0, kStateAttackA);
    EXPECT_EQ(S(0).motion, 6);
    EXPECT_EQ(Word(0, 6), 0);
    Steps(5, kInputA);
    // The shot takes its id from the attack list while the punch goes out with id 0, so the filter
    // counts the punch and leaves the flying shot out.
    int punches = 0;
    for (const AttackSnap& a : attacks)
        if (a.ownerTeam == 0 && a.id == 0) ++punches;
    EXPECT_EQ(punches, 1);
}

TEST_F(LisrecActionTest, TheDoubleLeapsOutOfTheChargeAndIsDrawnWhileItRises)
{
    PrimeHistory(0, {0, kInputA});
    Enter(0, kStateAttackA);
    EXPECT_FLOAT_EQ(L()->doubleX, S(0).x);
    EXPECT_FLOAT_EQ(WordF(0, 12), -4.2f);
    // The take-off frame depends on the character's jump rating, so it is asked of the move set
    // and not written as a number. One frame short of it the double must still be level with the
    // body; three more must put it higher, which is a smaller y.
    const int jump = L()->GetJumpFrames(R(0), R(0).param.ratings[5], S(0), 0);
    Steps(jump - 1, kInputA);
    EXPECT_FLOAT_EQ(L()->doubleY, S(0).y);  // still standing
    EXPECT_EQ(L()->leapTimer, 0);
    Steps(3, kInputA);
    EXPECT_LT(L()->doubleY, S(0).y);
    EXPECT_EQ(L()->leapTimer, 11 - 1);  // armed, then counted down by the frame's PostAction
}

TEST_F(LisrecActionTest, ASidewaysJumpLeavesAMirrorImageThatFadesOverElevenFrames)
{
    PrimeHistory(0, {kInputRight | kInputJump});
    Enter(0, kStateJumpStart);
    EXPECT_TRUE(StepUntil(0, kStateJump, 20, kInputRight));
    EXPECT_EQ(L()->mirrorTimer, 10);
    // The two timers exclude each other at take-off: a sideways jump arms mirrorTimer, a straight
    // one arms standTimer.
    EXPECT_EQ(L()->standTimer, 0);
    int frames = 0;
    // The limit of 100 ends the loop if the timer sticks, and the last check then fails. A plain
    // countdown from 10 would finish in 10 steps, so asking for more than 10 shows that the image
    // outlasts the value seen at take-off.
    while (L()->mirrorTimer != 0 && frames < 100) {
        Step(kInputRight);
        ++frames;
    }
    EXPECT_GT(frames, 10);
    EXPECT_EQ(L()->mirrorTimer, 0);
}

TEST_F(LisrecActionTest, AStraightJumpLeavesAStandingImageAndARisingAIsTheSweep)
{
    PrimeHistory(0, {kInputJump});
    Enter(0, kStateJumpStart);
    EXPECT_TRUE(StepUntil(0, kStateJump, 20));
    EXPECT_EQ(L()->mirrorTimer, 0);
    EXPECT_EQ(L()->standTimer, 10);
    EXPECT_FLOAT_EQ(L()->doubleY, kFloor);
    Step(kInputA);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 46);
    // The sweep keeps its attack id in scratch word 0 from the moment it starts, so the id can be
    // read before its first strike on frame 8.
    const uint16_t id = static_cast<uint16_t>(Word(0, 0));
    std::vector<int> frames;
    std::vector<AttackSnap> hits;
    // f equals the state's frame, since the first step after entry is frame 1. A frame is pushed
    // once per attack found, so the comparison below also catches two attacks on one frame: 8 to
    // 20 means 13 frames with a single attack in each.
    for (int f = 1; f <= 25 && S(0).state == 58; ++f) {
        Step();
        for (const AttackSnap& a : AttacksWithId(id)) {
            frames.push_back(f);
            hits.push_back(a);
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    ASSERT_FALSE(hits.empty());
    // The expected damage is worked out from the character's own rating and then multiplied by
    // 2.5, so a changed rating doesn't break the check.
    const float power = static_cast<float>(A(0)->GetAttackPower(R(0).param.ratings[0], S(0), 0, 0));
    EXPECT_FLOAT_EQ(hits[0].damage, power * 2.5f);
    EXPECT_EQ(hits[0].launch, 1);
    EXPECT_EQ(hits[0].flyingKind, 3u);
    EXPECT_FLOAT_EQ(hits[0].knockBackY, 6.2f);
    EXPECT_FLOAT_EQ(hits[0].bounceSpeed, -4.65f);
    EXPECT_FLOAT_EQ(hits[0].x2 - hits[0].x1, 44.0f);
    EXPECT_NEAR(hits[0].y2 - hits[0].y1, 56.0f, 1e-3f);
    EXPECT_TRUE(StepUntil(0, kStateLanding, 200));
}

TEST_F(LisrecActionTest, ASidewaysJumpsAirAttackIsTheCommonOne)
{
    PrimeHistory(0, {kInputRight | kInputJump});
    Enter(0, kStateJumpStart);
    EXPECT_TRUE(StepUntil(0, kStateJump, 20, kInputRight));
    // The same press that starts state 58 after a straight jump gives the common air attack here,
    // so the direction of the jump decides.
    Step(kInputA);
    EXPECT_EQ(S(0).state, kStateAirAttackA);
}

TEST_F(LisrecActionTest, TheImagesFadeOutWhileTheBodyStillFalls)
{
    // Runs the sideways jump, which arms the mirror image, and then the straight one, which arms
    // the standing image, each on a fresh bench.
    for (const uint16_t side : {uint16_t{kInputRight}, uint16_t{0}}) {
        Start(CharaName::Lisrec);
        PrimeHistory(0, {static_cast<uint16_t>(side | kInputJump)});
        Enter(0, kStateJumpStart);
        ASSERT_TRUE(StepUntil(0, kStateJump, 20, side));
        int frames = 0;
        while ((L()->mirrorTimer != 0 || L()->standTimer != 0) && frames < 200) {
            Step(side);
            ++frames;
        }
        EXPECT_EQ(S(0).state, kStateJump) << side;  // both timers ran out before the landing
        EXPECT_EQ(L()->mirrorTimer, 0);
        EXPECT_EQ(L()->standTimer, 0);
    }
}

TEST_F(LisrecActionTest, TheDoubleTakesOffFromTheFloorItStoodOn)
{
    PrimeHistory(0, {0, kInputA});
    Enter(0, kStateAttackA);
    EXPECT_FLOAT_EQ(L()->doubleFloor, kFloor);
    // Three frames are too few for the leap, so the double must still be at the floor height
    // stored on entry.
    Steps(3, kInputA);
    EXPECT_EQ(L()->leapTimer, 0);  // still standing on it
    EXPECT_FLOAT_EQ(L()->doubleY, kFloor);
}

TEST_F(LisrecActionTest, TheSweepShowsTwoSpritesOnItsPointEachFrame)
{
    PrimeHistory(0, {kInputJump});
    Enter(0, kStateJumpStart);
    ASSERT_TRUE(StepUntil(0, kStateJump, 20));
    Step(kInputA);
    ASSERT_EQ(S(0).state, 58);
    Steps(7);
    // Effects of frames 1 to 7 are dropped, so the two entries counted next both come from frame
    // 8, the first striking frame. Their order matters: animation 5 is added before 4.
    world.added.clear();
    Step();  // frame 8
    ASSERT_EQ(world.added.size(), 2u);
    EXPECT_EQ(world.added[0].animIndex, 5);
    EXPECT_EQ(world.added[1].animIndex, 4);
    EXPECT_EQ(world.added[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(world.added[1].colour >> 24, 160u);  // (8 mod 4 + 5) x 32
    EXPECT_EQ(world.added[1].life, 1);
    EXPECT_FLOAT_EQ(world.added[1].pivotX, 31.0f);
    EXPECT_FLOAT_EQ(world.added[0].x, S(0).x + 3.0f);
}

}  // namespace
