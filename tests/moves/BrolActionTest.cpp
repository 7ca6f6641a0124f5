// Character 18 on a flat floor: the down-down command of the stance, the stance's walk, pull and
// end, the spinning dive with its look-ahead, its hits and its bounce, and the pounding of a downed
// body: three pounds, more for presses up to eleven, the items they drop and the landing hit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MoveSetFixture.h"
#include "arms/ItemDataClass.h"
#include "moves/BrolAction.h"

namespace {

// Drives body 0 through three moves: the stance (state 64), the spinning dive (the air attack
// state) and the pounding of a downed body (state 58). The tests follow each move through its
// scratch words, whose meaning depends on the state. In the pounding, word 2 is the phase and word
// 5 the number of pounds wanted; in the dive, word 5 is the phase, 1 while diving and 2 after the
// bounce. Tests with several cases call Start again for each, so that no phase, item or input
// carries over.
constexpr uint16_t kDown = 2, kRight = 8, kB = 0x10, kA = 0x20;

class BrolTest : public MoveSetFixture {
protected:
    void SetUp() override
    {
        Start(CharaName::Brol, CharaName::Tavra);
        Place(1, 700.0f, kFloor, kZ, 0);
    }
    float Power() { return static_cast<float>(A(0)->GetAttackPower(R(0).param.ratings[0], S(0), 0, 0)); }
    void Command()
    {
        // The zeros between the downs make them two separate presses; A on the following step
        // completes the command.
        PrimeHistory(0, {0, kDown, 0, kDown, 0});
        Step(kA);
    }
    // Body 1 down in front of body 0, then attack B: the pounce becomes the pounding.
    void Pounce()
    {
        // The victim stands 20 ahead and is put into the down state by hand, since B turns into
        // the pounding only against a body that is down.
        Place(1, kX0 + 20.0f, kFloor, kZ, 0);
        S(1).state = kStateDown;
        S(1).defenceMode = 2;
        S(1).stateFrame = 3;
        S(1).downExtra = 300;  // it stays down however long the test takes
        Step(kB);
    }
};

TEST_F(BrolTest, TheDownDownCommandGivesTheStanceOnlyWithEmptyHands)
{
    ASSERT_NE(As<BrolAction>(0), nullptr);
    Command();
    EXPECT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).motion, 49);
    Start(CharaName::Brol, CharaName::Tavra);
    // release() gives up the smart pointer's ownership, so the sword outlives this line in the
    // body's hands.
    R(0).HoldArms(ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0).release());
    Command();
    EXPECT_NE(S(0).state, 64);
}

TEST_F(BrolTest, TheStanceEndsOnlyAfterFrame30WhenAIsLetGo)
{
    Command();
    ASSERT_EQ(S(0).state, 64);
    Steps(20);  // A not held: still in the stance before frame 30
    EXPECT_EQ(S(0).state, 64);
    // Holding A again before frame 30 is enough to keep the stance; having let go during the first
    // 20 frames does not count against it.
    Steps(9, kA);
    EXPECT_EQ(S(0).stateFrame, 29);
    Step(kA);
    EXPECT_EQ(S(0).motion, 49);
    Step();  // frame 31, A let go
    EXPECT_EQ(S(0).motion, 50);
    EXPECT_EQ(S(0).stateFrame, 0);
    // The end motion lasts fifteen frames within the same state, and the sixteenth step gives the
    // stand.
    Steps(15);
    EXPECT_EQ(S(0).state, 64);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(BrolTest, TheStanceWalksFromFrame8)
{
    Command();
    // Frames 1 to 7 ignore the direction, so the first movement comes with the next step.
    Steps(7, kA | kRight);
    EXPECT_FLOAT_EQ(S(0).x, kX0);
    Step(kA | kRight);
    EXPECT_FLOAT_EQ(S(0).x, kX0 + 1.5f);
    EXPECT_EQ(S(0).motion, 51);
    Step(kA | kRight | kDown);
    // On a diagonal each axis moves 1.5 * 0.75 = 1.125.
    EXPECT_FLOAT_EQ(S(0).x, kX0 + 1.5f + 1.125f);
    EXPECT_FLOAT_EQ(S(0).z, kZ + 1.125f);
    Step(kA);
    EXPECT_EQ(S(0).motion, 49);
    // After walking, the stance motion resumes at 12 instead of playing its opening again.
    EXPECT_EQ(S(0).motionTimer, 12);
}

TEST_F(BrolTest, TheStancePullsOldPointAndStatItemsFromFrame30)
{
    struct Case {
        int16_t kind, age;
        bool pulled;
    };
    // 30 away: a pull of 24 brings an item within reach, and it is the body's.
    for (Case c : {Case{ItemDataClass::kFivePoints, 60, true}, Case{ItemDataClass::kStatUp, 150, true},
                   Case{ItemDataClass::kOnePoint, 100, false}, Case{ItemDataClass::kFivePoints, 59, false}}) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.age);
        Start(CharaName::Brol, CharaName::Tavra);
        Place(1, 700.0f, kFloor, kZ, 0);
        Command();
        // This stops at frame 29, so the item is added just before the first frame that pulls. One
        // pull of 24 leaves it 6 away.
        Steps(29, kA);
        auto* item = new ItemDataClass;
        item->kind = c.kind;
        item->age = c.age;
        item->x = kX0 + 30.0f;
        item->y = kFloor;
        item->z = kZ;
        ItemList::GetInstance()->Add(item);
        Step(kA);
        const ItemDataClass* left = ItemList::GetInstance()->First();
        // An item may already have left the list or may still be in it with body 0 as its target;
        // both count as taken.
        const bool taken = left == nullptr || left->target == 0;
        EXPECT_EQ(taken, c.pulled);
    }
}

TEST_F(BrolTest, TheDiveSpinsDivesHitsAndBounces)
{
    Place(0, kX0, kFloor - 150.0f, kZ, 1);
    // Scratch floats 10 and 11 are the horizontal and vertical speeds. Height grows downwards, so
    // -1 means the body is still rising when the attack begins.
    A(0)->SetScratchFloat(10, 1.0f);
    A(0)->SetScratchFloat(11, -1.0f);
    Enter(0, kStateAirAttackA);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    EXPECT_EQ(S(0).motion, 46);
    ASSERT_NE(R(0).transform, nullptr);
    // The spin is already turned by 17 degrees on its entry frame.
    EXPECT_FLOAT_EQ(R(0).transform->angle, 0.2967057f);
    // The ids can be read only after the attack has been entered, and they tell its two kinds of
    // hit apart below.
    const uint16_t idA = static_cast<uint16_t>(Word(0, 3)), idB = static_cast<uint16_t>(Word(0, 4));
    ASSERT_TRUE(StepUntil(0, kStateAirAttackA, 1));
    int dive = -1;
    // Motion 48 marks the change from spin to dive, at which the rotation must be gone.
    for (int k = 0; k < 100 && dive < 0; ++k) {
        Step();
        if (S(0).motion == 48) dive = k;
    }
    ASSERT_GE(dive, 0);
    EXPECT_EQ(R(0).transform, nullptr);
    int hitsA = 0, hitsB = 0;
    bool bounced = false;
    for (int k = 0; k < 100 && S(0).state == kStateAirAttackA; ++k) {
        Step();
        const auto a = AttacksWithId(idA);
        const auto b = AttacksWithId(idB);
        // The low hit comes once, with the first of the dive hits (motion timer 4).
        if (!b.empty()) {
            // This must stay ahead of the additions to hitsA: the low hit shares its frame with
            // the first dive hit, so the count is still 0 here.
            EXPECT_EQ(hitsA, 0) << "the low hit after the first dive hit";
        }
        hitsA += static_cast<int>(a.size());
        hitsB += static_cast<int>(b.size());
        if (!a.empty()) {
            EXPECT_FLOAT_EQ(a[0].damage, Power() * 2.6f);
            EXPECT_FLOAT_EQ(a[0].x1, S(0).x - 12.0f);
            EXPECT_FLOAT_EQ(a[0].x2, S(0).x + 68.0f);
            EXPECT_EQ(a[0].flyingKind, 3u);
            EXPECT_FLOAT_EQ(a[0].bounceSpeed, -4.8f);
            EXPECT_FLOAT_EQ(a[0].knockBackY, 9.6f);
        }
        if (!b.empty()) {
            EXPECT_EQ(b[0].hitRule, 7u);
            EXPECT_FLOAT_EQ(b[0].x1, S(0).x + 20.0f);
            EXPECT_FLOAT_EQ(b[0].x2, S(0).x + 64.0f);
            // The low hit does a quarter of the dive's damage, 0.65 times the power.
            EXPECT_FLOAT_EQ(b[0].damage, Power() * 2.6f * 0.25f);
        }
        // Checked on the first bounced frame only, because falling changes the vertical speed
        // afterwards.
        if (!bounced && Word(0, 5) == 2) {
            // The bounce: back 2.0 forwards facing right, up at 3.6.
            EXPECT_FLOAT_EQ(WordF(0, 10), 2.0f);
            EXPECT_FLOAT_EQ(WordF(0, 11), -3.6f);
            EXPECT_FLOAT_EQ(WordF(0, 12), 0.0f);
            bounced = true;
        }
    }
    EXPECT_EQ(hitsA, 7);  // motion timer 4 to 10
    EXPECT_EQ(hitsB, 1);
    EXPECT_TRUE(bounced);
    EXPECT_EQ(S(0).state, kStateLanding);
}

TEST_F(BrolTest, WithoutPressesTheVictimIsPoundedThreeTimes)
{
    Pounce();
    ASSERT_EQ(S(0).state, 58);
    // Word 3 holds the victim's body number, here body 1.
    EXPECT_EQ(Word(0, 3), 1);
    EXPECT_EQ(Word(0, 5), 3);
    ResetDraws();
    std::vector<float> damages;
    for (int k = 0; k < 120 && S(0).state == 58; ++k) {
        Step();
        // Team and hit rule together pick out the pounds and, where there is one, the landing hit.
        for (const AttackSnap& a : attacks)
            if (a.ownerTeam == 0 && a.hitRule == 7u) damages.push_back(a.damage);
    }
    // Damage alternates, with the even places doing 1 and the odd ones 0, so three pounds take 2
    // in all.
    EXPECT_EQ(damages, (std::vector<float>{1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Items(), 3);
    // Each dropped item uses two random draws, so three items make six.
    EXPECT_EQ(Draws(), 6u);
    EXPECT_EQ(S(0).state, kStateLanding);
}

TEST_F(BrolTest, PressesRaiseThePoundsToElevenAndTheHighJumpEndsWithAHitOf8)
{
    Pounce();
    ASSERT_EQ(S(0).state, 58);
    std::vector<float> damages;
    bool spun = false;
    int32_t wanted = 0;
    ResetDraws();
    for (int k = 0; k < 300 && S(0).state == 58; ++k) {
        // B goes down on even steps and up on odd ones, so each counts as a new press. Steps 6 to
        // 28 give twelve presses, far more than the four that take 3 pounds to 11, so the upper
        // limit is tested too.
        Step(k % 2 == 0 && k > 4 && k < 30 ? kB : 0);
        // Read only while the pounding lasts, since another state may use the same word
        // differently.
        if (S(0).state == 58) wanted = std::max(wanted, Word(0, 5));
        for (const AttackSnap& a : attacks)
            if (a.ownerTeam == 0 && a.hitRule == 7u) damages.push_back(a.damage);
        if (Word(0, 2) == 2 && R(0).transform != nullptr) spun = true;
    }
    EXPECT_EQ(wanted, 11);
    // Eleven pounds and the landing hit. The last pound has index 10, an even place, and so does
    // 1.
    ASSERT_EQ(damages.size(), 12u);
    EXPECT_FLOAT_EQ(damages[0], 1.0f);
    EXPECT_FLOAT_EQ(damages[1], 0.0f);
    EXPECT_FLOAT_EQ(damages[10], 1.0f);
    EXPECT_FLOAT_EQ(damages[11], 8.0f);
    EXPECT_EQ(Draws(), 22u);  // two draws a point item; the landing hit drops none
    EXPECT_TRUE(spun);
}

TEST_F(BrolTest, TheDiveLooksTenFramesAheadForTheGround)
{
    struct Case {
        float height, vy;
        bool diveAtOnce;
    };
    // Falling 15 above the floor (at least 1.5 a frame after the fall step): ten frames ahead is
    // below the floor, the dive starts on the entry frame in the air. 150 up falling 1 it does not.
    for (Case c : {Case{15.0f, 5.0f, true}, Case{150.0f, 1.0f, false}}) {
        Start(CharaName::Brol, CharaName::Tavra);
        Place(1, 700.0f, kFloor, kZ, 0);
        Place(0, kX0, kFloor - c.height, kZ, 1);
        A(0)->SetScratchFloat(10, 1.0f);
        // The speeds must be set before the state is entered, because the look-ahead already uses
        // them on the entry frame.
        A(0)->SetScratchFloat(11, c.vy);
        Enter(0, kStateAirAttackA);
        ASSERT_EQ(S(0).state, kStateAirAttackA);
        EXPECT_EQ(S(0).motion, c.diveAtOnce ? 48 : 46) << c.height;
        // Phase 1 on the entry frame means that the spin was skipped altogether.
        EXPECT_EQ(Word(0, 5), c.diveAtOnce ? 1 : 0) << c.height;
        EXPECT_LT(S(0).y, kFloor - 5.0f) << "still in the air";
    }
}

TEST_F(BrolTest, EachPressAfterFrame4AddsTwoPounds)
{
    struct Case {
        int pressAt;  // frame of the one press of B, 0 for none
        size_t pounds;
    };
    // A press on frame 2 is too early and leaves three pounds; one on frame 6 gives 3 + 2 = 5.
    for (Case c : {Case{0, 3}, Case{2, 3}, Case{6, 5}}) {
        Start(CharaName::Brol, CharaName::Tavra);
        Pounce();
        ASSERT_EQ(S(0).state, 58);
        std::vector<float> damages;
        for (int k = 0; k < 200 && S(0).state == 58; ++k) {
            // The step advances the frame before it is compared again, hence the + 1. The phase
            // check is needed because stateFrame starts over when the pounding settles, and B
            // would otherwise be pressed a second time.
            Step(c.pressAt != 0 && S(0).stateFrame + 1 == c.pressAt && Word(0, 2) == 0 ? kB : 0);
            for (const AttackSnap& a : attacks)
                if (a.ownerTeam == 0 && a.hitRule == 7u) damages.push_back(a.damage);
        }
        EXPECT_EQ(damages.size(), c.pounds) << "press at " << c.pressAt;
        for (size_t k = 0; k < damages.size(); ++k) EXPECT_FLOAT_EQ(damages[k], k % 2 == 0 ? 1.0f : 0.0f) << k;
    }
}

TEST_F(BrolTest, TheFirstPoundComesOnTheSettlingFrameAndTheNextEveryFourth)
{
    Pounce();
    ASSERT_EQ(S(0).state, 58);
    int settled = -1;
    std::vector<int> pounds;
    for (int k = 0; k < 120 && S(0).state == 58; ++k) {
        Step();
        if (settled < 0 && Word(0, 2) == 1) settled = k;
        // The step number is stored once per record, so two pounds on one step would show up as a
        // repeated entry.
        for (const AttackSnap& a : attacks)
            if (a.ownerTeam == 0 && a.hitRule == 7u) pounds.push_back(k);
    }
    ASSERT_GE(settled, 0);
    // The spacing of four is counted from the settling step, which carries the first pound itself.
    EXPECT_EQ(pounds, (std::vector<int>{settled, settled + 4, settled + 8}));
}

TEST_F(BrolTest, TheLandingHitComesFourFramesAfterTheSpinEnds)
{
    Pounce();
    ASSERT_EQ(S(0).state, 58);
    int spinEnd = -1, landingHit = -1;
    for (int k = 0; k < 300 && S(0).state == 58; ++k) {
        // The presses are needed here: the spin belongs to the higher jump that follows a raised
        // number of pounds.
        Step(k % 2 == 0 && k > 4 && k < 30 ? kB : 0);
        if (spinEnd < 0 && Word(0, 2) == 3) {
            spinEnd = k;
            EXPECT_EQ(S(0).stateFrame, 38);
            EXPECT_EQ(S(0).motion, 47);
        }
        // Pounds do 1 or 0, so a damage of 8 can only be the landing hit; 8 is exact as a float,
        // so == is sound.
        for (const AttackSnap& a : attacks)
            if (a.ownerTeam == 0 && a.damage == 8.0f) landingHit = k;
    }
    ASSERT_GE(spinEnd, 0);
    EXPECT_EQ(landingHit, spinEnd + 4) << "at frame 42";
}

TEST_F(BrolTest, ThePoundedVictimIsPinnedAndTurnedOnItsSide)
{
    struct Case {
        uint8_t facing;
        float angle, offset;
    };
    // The two sides are not mirror images: facing 0 is turned 280 degrees and moved by -24, facing
    // 1 is turned 75 degrees and moved by 18.
    for (Case c : {Case{0, 4.886918f, -24.0f}, Case{1, 1.3089958f, 18.0f}}) {
        Start(CharaName::Brol, CharaName::Tavra);
        Pounce();
        S(1).facing = c.facing;
        ASSERT_EQ(S(0).state, 58);
        while (Word(0, 2) == 0 && S(0).state == 58) Step();
        ASSERT_EQ(Word(0, 2), 1);
        // The first pound lays it flat (its motion timer 1000); from the next frame the pounding
        // pins it and turns it on its side.
        Step();
        EXPECT_EQ(S(1).liftBlock, 1) << "no one lifts a pinned body";
        EXPECT_EQ(S(1).defenceMode, 2);
        ASSERT_NE(R(1).transform, nullptr) << int{c.facing};
        EXPECT_FLOAT_EQ(R(1).transform->angle, c.angle) << int{c.facing};
        EXPECT_FLOAT_EQ(R(1).transform->offsetX, c.offset) << int{c.facing};
    }
}

TEST_F(BrolTest, EachPoundDropsAOnePointItemWithTwoDraws)
{
    Pounce();
    while (Word(0, 2) == 0 && S(0).state == 58) Step();
    ASSERT_EQ(Word(0, 2), 1);
    // stateFrame restarts at 0 on the settling frame, so after three steps the second pound is one
    // frame away.
    Steps(3);  // frames 1 to 3
    ASSERT_EQ(S(0).stateFrame, 3);
    // Counted after the first pound, so its item is not mistaken for the new one.
    const int before = Items();
    GameRandom::Script({47, 21});  // 47 % 40 = 7, 21 % 16 = 5
    Enter(0, -1);  // frame 4: the second pound, without the item list's own update after it
    ASSERT_EQ(Items(), before + 1);
    // New items join the end of the list, so the walk to the last one finds the item just dropped.
    const ItemDataClass* item = ItemList::GetInstance()->First();
    while (item->next != nullptr) item = item->next;
    EXPECT_EQ(item->kind, ItemDataClass::kOnePoint);
    EXPECT_EQ(item->target, 0);
    EXPECT_FLOAT_EQ(item->x, S(0).x);
    EXPECT_FLOAT_EQ(item->y, S(0).y - 1.0f);
    EXPECT_FLOAT_EQ(item->z, S(0).z + 1.0f);
    // The scripted draws give 2.0 - 0.7 = 1.3 forwards and -1.4 - 0.5 = -1.9, which is upwards.
    EXPECT_FLOAT_EQ(item->vx, 2.0f - 7.0f * 0.1f);
    EXPECT_FLOAT_EQ(item->vy, -1.4f - 5.0f * 0.1f);
}

TEST_F(BrolTest, TheJumpOffGoesAsTheDirectionHeld)
{
    struct Case {
        uint16_t held;
        float vx, vz;
    };
    // With nothing held the jump goes forwards at full speed, while up or down alone removes the
    // forward part. A diagonal scales both by 0.785, to about 3.18 and -0.88.
    for (Case c : {Case{0, 4.05f, 0.0f}, Case{kInputUp, 0.0f, -1.125f}, Case{kDown, 0.0f, 1.125f},
                   Case{kInputLeft, -4.05f, 0.0f}, Case{static_cast<uint16_t>(kInputUp | kRight), 4.05f * 0.785f, -1.125f * 0.785f}}) {
        Start(CharaName::Brol, CharaName::Tavra);
        Pounce();
        ASSERT_EQ(S(0).state, 58);
        // The direction is held all the way through, and the loop stops on the first frame of
        // phase 5, before the speeds can change.
        for (int k = 0; k < 120 && S(0).state == 58 && Word(0, 2) != 5; ++k) Step(c.held);
        ASSERT_EQ(Word(0, 2), 5) << c.held;
        EXPECT_EQ(S(0).motion, 4);
        EXPECT_FLOAT_EQ(WordF(0, 10), c.vx) << c.held;
        EXPECT_FLOAT_EQ(WordF(0, 12), c.vz) << c.held;
    }
}

TEST_F(BrolTest, TheStanceWalksUpAndLoopsItsMotionAt102)
{
    Command();
    Steps(7, kA);
    const float z0 = S(0).z;
    Step(kA | kInputUp);  // frame 8
    EXPECT_FLOAT_EQ(S(0).z, z0 - 1.5f);
    int highest = 0;
    bool wrapped = false;
    // The motion resumes at about 12 after the walk, so it reaches 102 in some 90 steps and 120
    // are enough to see it wrap. A stays held because the stance would end after frame 30 without
    // it.
    for (int k = 0; k < 120 && S(0).state == 64; ++k) {
        const int16_t before = S(0).motionTimer;
        Step(kA);
        highest = std::max<int>(highest, S(0).motionTimer);
        // A timer lower than on the previous step is the sign of the loop, which must return to 13
        // or less and not show 102 itself.
        if (S(0).motionTimer < before) {
            wrapped = true;
            EXPECT_LE(S(0).motionTimer, 13);
        }
    }
    EXPECT_TRUE(wrapped);
    EXPECT_LT(highest, 102);
}

}  // namespace
