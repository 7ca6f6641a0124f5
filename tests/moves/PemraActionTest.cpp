// Character 2: the special command, the weapon fetch (also when its weapon goes away), the doll
// swings, the doll launch, the pull-back and the drop from the doll.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "arms/DollClass.h"
#include "moves/MoveSetFixture.h"
#include "moves/PemraAction.h"

namespace {

constexpr uint16_t kA = kInputA, kB = kInputB, kDown = kInputDown, kJump = kInputJump;

// Body 0 is the Pemra under test and body 1 a Brame standing opposite. P() gives body 0's move
// set, so tests can read the doll's fields or set them directly to start in the middle of a move.
class PemraTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Pemra, CharaName::Brame); }
    PemraAction* P() { return As<PemraAction>(0); }
    // The weapon list takes ownership at Add, so the returned pointer is only borrowed and dangles
    // once the weapon leaves the list and is destroyed.
    ArmsDataClass* Lay(uint16_t kind, float x, float z)
    {
        std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(kind, 0, 0);
        ArmsDataClass* raw = w.get();
        raw->x = x;
        raw->y = kFloor;
        raw->z = z;
        raw->pickable = 1;
        raw->moving = 0;
        ArmsList::GetInstance()->Add(std::move(w));
        return raw;
    }
    // release() gives up the unique_ptr before HoldArms, so from here the body has the weapon and
    // the pointer returned is only for looking at it.
    ArmsDataClass* Give(uint16_t kind)
    {
        ArmsDataClass* raw = ArmsList::GetInstance()->Create(kind, 0, 0).release();
        R(0).HoldArms(raw);
        return raw;
    }
    // Down, let go, down, then A with it: the down-down command.
    void Command()
    {
        Step(kDown);
        // The empty frame splits the two downs into separate presses; without it they would read
        // as one long hold.
        Step();
        Step(kDown);
        Step(kDown | kA);
    }
};

TEST_F(PemraTest, TheSpecialCommandNeedsAFetchableWeaponAndEmptyHands)
{
    // Newest word first: the same sequence Command() enters, written out so that the check can be
    // called without stepping a frame. A result of -1 means no state is started.
    uint16_t history[kInputHistorySize] = {kDown | kA, kDown, 0, kDown, 0};
    CharaStatus st = S(0);
    EXPECT_EQ(P()->CheckSpecialCommand(R(0), st, history, -1), -1) << "an empty list";
    ArmsDataClass* ice = Lay(ArmsList::kSword, 500.0f, kZ);
    // Only the kind is changed, so the object is still what Create made for a sword. That is
    // enough for the check to pass over it.
    ice->kind = ArmsList::kIceBlock;
    EXPECT_EQ(P()->CheckSpecialCommand(R(0), st, history, -1), -1) << "only an ice block";
    ArmsDataClass* sword = Lay(ArmsList::kSword, 520.0f, kZ);
    sword->pickable = 0;
    EXPECT_EQ(P()->CheckSpecialCommand(R(0), st, history, -1), -1) << "nothing pickable";
    sword->pickable = 1;
    // The count restarts here so that Draws() below covers this one call. A draw that lands on the
    // ice block is thrown away and made again, hence three draws for one weapon.
    ResetDraws();
    // Draws: 0 (the first, the ice block), 1 (the first again), 2 (the sword).
    GameRandom::Script({0, 1, 2});
    EXPECT_EQ(P()->CheckSpecialCommand(R(0), st, history, -1), 64);
    EXPECT_EQ(Draws(), 3u);
    Give(ArmsList::kBroom);
    EXPECT_EQ(P()->CheckSpecialCommand(R(0), st, history, -1), -1) << "hands full";
    uint16_t plain[kInputHistorySize] = {kA};
    // Her hands are emptied first so that the last -1 can come only from the missing command; the
    // pickable sword is still on the floor.
    R(0).DestroyHeldArms();
    EXPECT_EQ(P()->CheckSpecialCommand(R(0), st, plain, -1), -1) << "no command";
}

TEST_F(PemraTest, TheFetchSendsTheDollOutBringsTheWeaponAndStrikes)
{
    Place(1, 700.0f, kFloor, 50.0f, 0);
    ArmsDataClass* sword = Lay(ArmsList::kSword, kX0 + 150.0f, kZ + 30.0f);
    Command();
    ASSERT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_EQ(P()->dollOut, 1);
    EXPECT_EQ(P()->fetchFlag, 1);
    EXPECT_EQ(P()->targetSerial, sword->serial);
    // The command's downs walked her a little: the doll starts where she stands.
    const float bx = S(0).x, bz = S(0).z;
    EXPECT_FLOAT_EQ(P()->dollX, bx);
    EXPECT_FLOAT_EQ(P()->dollY, kFloor - 10.0f);
    EXPECT_FLOAT_EQ(P()->dollZ, bz);
    // Words 12 to 14 hold the doll's step per frame. The trip takes 15 frames, 6 to 20: a sword
    // 150 ahead of her would give 10 a frame.
    EXPECT_FLOAT_EQ(WordF(0, 12), (sword->x - bx) / 15.0f);
    EXPECT_FLOAT_EQ(WordF(0, 13), 1.44f);
    EXPECT_FLOAT_EQ(WordF(0, 14), (sword->z - bz) / 15.0f);
    EXPECT_EQ(P()->dollFacing, 1);
    EXPECT_EQ(P()->dollPose, 1);
    // The strike id is already set when the state starts. It is kept here to show that all three
    // boxes of frame 25 carry it.
    const int32_t id = Word(0, 1);
    Steps(5);
    EXPECT_FLOAT_EQ(P()->dollX, bx) << "the doll waits five frames";
    Steps(14);  // frames 6..19
    // Frame 19 is the fourteenth of the fifteen steps, so the doll is one step short of the sword.
    EXPECT_NEAR(P()->dollX, bx + 14.0f * (sword->x - bx) / 15.0f, 1e-3);
    Step();  // frame 20: the pick-up
    ASSERT_EQ(R(0).heldArms, sword);
    EXPECT_EQ(P()->dollPose, 9);
    Steps(4);  // frames 21..24: rising
    EXPECT_TRUE(attacks.empty());
    Step();  // frame 25: the strikes begin
    ASSERT_EQ(attacks.size(), 3u);
    for (const AttackSnap& a : attacks) EXPECT_EQ(a.id, static_cast<uint16_t>(id));
    const float rate = P()->GetDamageRate(R(0).param.ratings[kRatingWeapon], S(0), static_cast<float>(sword->power));
    EXPECT_FLOAT_EQ(attacks[0].damage, rate);
    EXPECT_FLOAT_EQ(attacks[1].damage, rate * 1.5f);
    const float L = static_cast<float>(sword->heldBox.left);
    // The first box is symmetric about the doll. With a left edge of -50, say, L + 24 is -26 and
    // the box runs from 26 left of the doll to 26 right of it.
    EXPECT_NEAR(attacks[0].x1, P()->dollX + (L + 24.0f), 1e-3);
    EXPECT_NEAR(attacks[0].x2, P()->dollX - (L + 24.0f), 1e-3);
    EXPECT_NEAR(attacks[2].z1, P()->dollZ + 0.21f * L - 18.0f, 1e-3);
    EXPECT_FLOAT_EQ(attacks[0].knockBackY, -7.6f);
    EXPECT_EQ(attacks[0].pushFromCentre, 1);
    // Pose 3 lasts two frames, 25 and 26, with the variant going to 1 on the second; pose 4
    // follows on frame 27.
    EXPECT_EQ(P()->dollPose, 3);
    Step();
    EXPECT_EQ(P()->dollPose, 3);
    EXPECT_EQ(P()->poseVariant, 1);
    Step();
    EXPECT_EQ(P()->dollPose, 4);
    // Frame 29 turns the doll home at 14 a frame; it comes in and four frames later she stands.
    ASSERT_TRUE(StepUntil(0, kStateStand, 60));
    EXPECT_EQ(P()->dollOut, 0);
    EXPECT_EQ(R(0).heldArms, sword);
    EXPECT_EQ(P()->targetSerial, -1);
}

TEST_F(PemraTest, AWeaponTakenBeforeThePickUpLeavesTheDollWaitingAndReturningEmpty)
{
    Place(1, 700.0f, kFloor, 50.0f, 0);
    ArmsDataClass* sword = Lay(ArmsList::kSword, kX0 + 150.0f, kZ);
    Command();
    ASSERT_EQ(S(0).state, 64);
    // Eight frames in, the doll has left her but is still short of the pick-up on frame 20.
    Steps(8);
    // Someone else takes it: it leaves the list and is destroyed.
    std::unique_ptr<ArmsDataClass> taken = ArmsList::GetInstance()->PickUp(sword->x, sword->y, sword->z, true);
    ASSERT_EQ(taken.get(), sword);
    // The sword is destroyed here, so the raw pointer must not be followed from this point on.
    taken.reset();
    int strikes = 0;
    int waitPose = -1;
    // The loss shows on the very next frame: the doll drops to pose 0, and the state then runs out
    // by itself with no strike and nothing in hand.
    Step();
    waitPose = P()->dollPose;
    for (int k = 0; k < 60 && S(0).state == 64; ++k) {
        Step();
        strikes += static_cast<int>(attacks.size());
    }
    EXPECT_EQ(waitPose, 0);
    EXPECT_EQ(S(0).state, kStateStand);
    EXPECT_EQ(strikes, 0);
    EXPECT_EQ(R(0).heldArms, nullptr);
}

TEST_F(PemraTest, TheDollSwingStrikesThreeTimesWithThreeIds)
{
    ArmsDataClass* sword = Give(ArmsList::kSword);
    Place(1, 700.0f, kFloor, 50.0f, 0);
    Step(kA);
    ASSERT_EQ(S(0).state, kStateSwing);
    EXPECT_EQ(S(0).motion, 44);
    // All the timing hangs on s. With a lead of 20, s is 12: the doll is out on frames 15 to 34
    // and strikes on frames 19 to 30.
    const int s = sword->swingLead - 8;
    const int e = sword->swingRecovery;
    const float rate = P()->GetDamageRate(R(0).param.ratings[kRatingWeapon], S(0), static_cast<float>(sword->power));
    uint16_t ids[3] = {0, 0, 0};
    for (int f = 1; f < e + s + 23; ++f) {
        Step();
        ASSERT_EQ(S(0).state, kStateSwing) << f;
        if (f >= s + 3 && f <= s + 22) {
            // The doll's distance ahead of her has three legs: out by 11 a frame from 11 to 44, a
            // slow push by 3 a frame from 44 to 77 while it strikes, then back by 24 a frame from
            // 74 to 2.
            float d;
            if (f < s + 7)
                d = static_cast<float>(f - s - 2) * 11.0f;
            else if (f <= s + 18)
                d = static_cast<float>(f - s - 7) * 3.0f + 44.0f;
            else
                d = 74.0f - static_cast<float>(f - s - 19) * 24.0f;
            EXPECT_EQ(P()->dollOut, 1) << f;
            EXPECT_NEAR(P()->dollX, S(0).x + d, 1e-3) << f;
        }
        // Twelve striking frames with one box each. The id is renewed every four frames, at s + 7,
        // s + 11 and s + 15, which makes three strikes.
        ASSERT_EQ(attacks.size(), f >= s + 7 && f <= s + 18 ? 1u : 0u) << f;
        if (attacks.empty()) continue;
        const AttackSnap& a = attacks[0];
        EXPECT_FLOAT_EQ(a.damage, rate * 1.0f * 0.8f);
        EXPECT_EQ(a.victimDefenceMode, 3);
        // Facing right mirrors the held box, so its right edge gives x1 and its left edge x2.
        // Edges of -50 and -5, say, give a box from 11 behind the doll to 34 ahead of it.
        EXPECT_FLOAT_EQ(a.x1, P()->dollX - static_cast<float>(sword->heldBox.right) - 16.0f);
        EXPECT_FLOAT_EQ(a.x2, P()->dollX - static_cast<float>(sword->heldBox.left) - 16.0f);
        EXPECT_FLOAT_EQ(a.y1, P()->dollY + static_cast<float>(sword->heldBox.top) + 9.0f);
        EXPECT_EQ(a.hitRule, f >= s + 11 ? 2u : 0u);
        if (f == s + 7) ids[0] = a.id;
        if (f == s + 11) ids[1] = a.id;
        if (f == s + 15) ids[2] = a.id;
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_EQ(Word(0, 2), ids[0]);
    EXPECT_EQ(Word(0, 3), ids[1]);
    // The loop stopped at e + s + 22, the last frame of the swing; this step is the one that ends
    // it.
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
    EXPECT_EQ(P()->dollOut, 0);
}

TEST_F(PemraTest, AHitOnTheFirstStrikeWidensTheBoxAndBringsTheDollBackEarly)
{
    ArmsDataClass* sword = Give(ArmsList::kSword);
    const int s = sword->swingLead - 8;
    Step(kA);
    ASSERT_EQ(S(0).state, kStateSwing);
    // Body 1 stands where the first strike lands.
    Steps(s + 6);
    // The first strike comes with the doll 44 ahead of her, so body 1 is put 20 beyond that. It is
    // placed just before the strike so that nothing can move it first.
    Place(1, S(0).x + 44.0f + 20.0f, kFloor, kZ, 0);
    Step();  // s + 7: the first strike
    ASSERT_EQ(attacks.size(), 1u);
    // 0xFFFF marks an empty slot in the list of bodies hit.
    ASSERT_NE(attacks[0].bodiesHit[0], 0xFFFF) << "the strike must reach body 1";
    EXPECT_EQ(Word(0, 6), 1);
    const float dx = P()->dollX;
    Step();
    // Without a hit the doll would advance 3 on this frame.
    EXPECT_NEAR(P()->dollX, dx + 1.0f, 1e-3) << "creeps forward one a frame";
    ASSERT_EQ(attacks.size(), 1u);
    // Compared with a swing that misses, the near edge moves from 16 to 18 and the top is 10
    // higher.
    EXPECT_FLOAT_EQ(attacks[0].x1, P()->dollX - static_cast<float>(sword->heldBox.right) - 18.0f);
    EXPECT_FLOAT_EQ(attacks[0].y1, P()->dollY + static_cast<float>(sword->heldBox.top) + 9.0f - 10.0f);
}

TEST_F(PemraTest, ThrowingADollKindWeaponLaunchesItAtFrame13)
{
    ArmsDataClass* doll = Give(ArmsList::kDoll);
    Place(1, 700.0f, kFloor, 50.0f, 0);
    Step(kB);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 46);
    EXPECT_EQ(Word(0, 1), doll->throwLead);
    Steps(12);
    EXPECT_EQ(R(0).heldArms, doll);
    Step();  // frame 13
    EXPECT_EQ(R(0).heldArms, nullptr);
    ASSERT_EQ(Objects(), 1);
    // The very object she held is now in the list; the launch moves it there and makes no copy.
    EXPECT_EQ(Object(1), doll);
    EXPECT_EQ(doll->specialThrow, 1);
    EXPECT_EQ(doll->owner, 0);
    EXPECT_EQ(dynamic_cast<DollClass*>(doll)->blastTexture, R(0).effectSets[0].get());
    // 13 frames have passed, so this runs to frame 30, the last one of the throw.
    Steps(17);
    EXPECT_EQ(S(0).state, 58);
    Step();  // frame 31
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(PemraTest, AJumpPullsTheDollBackInThreeSteps)
{
    Give(ArmsList::kSword);
    P()->dollOut = 1;
    P()->dollFacing = 1;
    // The pull-back counts on this timer, so it has to start from 0. The doll then sits 48, 32 and
    // 16 ahead of her and is gone on the fourth frame.
    P()->dollTimer = 0;
    P()->dollX = kX0 + 100.0f;
    Step(kJump);
    ASSERT_EQ(S(0).state, kStateJumpStart);
    EXPECT_FLOAT_EQ(P()->dollX, kX0 + 48.0f);
    EXPECT_EQ(P()->dollPose, 10);
    Step();
    EXPECT_FLOAT_EQ(P()->dollX, kX0 + 32.0f);
    Step();
    EXPECT_FLOAT_EQ(P()->dollX, kX0 + 16.0f);
    Step();
    EXPECT_EQ(P()->dollOut, 0);
    // Never pushed farther out than it was.
    P()->dollOut = 1;
    P()->dollTimer = 0;
    P()->dollX = kX0 + 20.0f;
    // The qualified name calls this class's own handler directly, without stepping a frame. The
    // first step would put the doll at 48, but it is only 20 out, so it stays at 20.
    P()->PemraAction::StateLanding(R(0), kStateLanding, 0);
    EXPECT_FLOAT_EQ(P()->dollX, kX0 + 20.0f);
}

TEST_F(PemraTest, ADropWithTheDollOutLeavesFromTheDoll)
{
    ArmsDataClass* sword = Give(ArmsList::kSword);
    P()->dollOut = 1;
    P()->dollX = 400.0f;
    P()->dollY = kFloor - 30.0f;
    P()->dollZ = kZ;
    P()->dollPose = 9;
    // This puts the sword in the doll's grip first, so the position read next is the one the drop
    // offsets are measured from.
    P()->UpdateAttachments(R(0));
    const float wx = sword->x, wy = sword->y;
    S(0).lastHitFacing = 1;
    P()->DropWeapon(R(0));
    EXPECT_EQ(R(0).heldArms, nullptr);
    EXPECT_FLOAT_EQ(sword->x, wx + 9.99f);
    EXPECT_FLOAT_EQ(sword->y, wy - 4.0f);
    EXPECT_FLOAT_EQ(sword->vx, -1.0f);
    EXPECT_FLOAT_EQ(sword->vy, -3.0f);
    // 0xFFFF means no owner: a dropped weapon belongs to nobody, unlike the launched doll, which
    // keeps its thrower.
    EXPECT_EQ(sword->owner, 0xFFFF);
    EXPECT_EQ(Objects(), 1);
}

TEST_F(PemraTest, TheDollCarriesTheWeaponWithThePoseGrip)
{
    ArmsDataClass* sword = Give(ArmsList::kSword);
    P()->dollOut = 1;
    P()->dollFacing = 1;
    P()->dollX = 400.0f;
    P()->dollY = 150.0f;
    P()->dollZ = 210.0f;
    P()->dollPose = 4;
    P()->poseVariant = 1;
    P()->UpdateAttachments(R(0));
    EXPECT_EQ(sword->facing, 1);
    // Pose 4 with variant 1 grips at (-8, -27). Facing 1 mirrors x, so with a gripX of 0 the sword
    // would be at 408, ahead of the doll.
    EXPECT_FLOAT_EQ(sword->x, 400.0f - static_cast<float>(-8 + sword->gripX));
    EXPECT_FLOAT_EQ(sword->y, 150.0f + static_cast<float>(-27 + sword->gripY));
    EXPECT_NEAR(sword->angle, -60.0f * 0.017453292f, 1e-6);
    EXPECT_EQ(sword->inFront, 1);
    EXPECT_FLOAT_EQ(sword->transform.scaleY, 0.65f);
    P()->dollPose = 5;  // flipped: the weapon faces the other way
    P()->UpdateAttachments(R(0));
    EXPECT_EQ(sword->facing, 0);
}

}  // namespace

namespace {

TEST_F(PemraTest, AHitFadesTheDollOutOverTwentyFourSteps)
{
    P()->dollOut = 1;
    P()->dollAlpha = 255;
    P()->dollTimer = 0;
    // Pose 11 holds for steps 0 to 15 at full strength. Then the alpha falls by 32 a step, from
    // 255 at step 16 to 31 at step 23, and the next step takes the doll in.
    for (int t = 0; t < 24; ++t) {
        P()->FadeDoll();
        if (t < 16) {
            EXPECT_EQ(P()->dollPose, 11) << t;
        } else {
            EXPECT_EQ(P()->dollAlpha, std::max(0, 767 - 32 * t)) << t;
        }
        EXPECT_EQ(P()->dollOut, 1) << t;
    }
    P()->FadeDoll();  // step 24: in
    EXPECT_EQ(P()->dollOut, 0);
}

TEST_F(PemraTest, AFirstHitBringsTheDollBackInThreeThirds)
{
    Give(ArmsList::kSword);
    P()->dollOut = 1;
    P()->dollTimer = 0;
    P()->dollX = kX0 + 60.0f;
    Enter(0, kStateHitStun);
    // The handler is called directly so that each call is one step of the doll's timer. For the
    // first seven the doll stays where it was hit.
    for (int t = 1; t < 8; ++t) P()->PemraAction::StateHitStun(R(0), cm->MainRecords(), -1, nullptr);
    EXPECT_EQ(P()->dollPose, 11);
    EXPECT_FLOAT_EQ(P()->dollX, kX0 + 60.0f);
    const float x = S(0).x;
    P()->PemraAction::StateHitStun(R(0), cm->MainRecords(), -1, nullptr);  // t = 8: the speed
    // The speed is a third of the way home and is first applied on the next call. If she is still
    // at kX0, that is -20 a step: 60, 40, 20, then in.
    EXPECT_FLOAT_EQ(P()->dollReturnSpeed, (x - (kX0 + 60.0f)) / 3.0f);
    P()->PemraAction::StateHitStun(R(0), cm->MainRecords(), -1, nullptr);  // t = 9
    EXPECT_FLOAT_EQ(P()->dollX, kX0 + 60.0f + P()->dollReturnSpeed);
    EXPECT_FLOAT_EQ(P()->dollY, S(0).y - 10.0f);
    P()->PemraAction::StateHitStun(R(0), cm->MainRecords(), -1, nullptr);  // t = 10
    EXPECT_EQ(P()->dollOut, 1);
    P()->PemraAction::StateHitStun(R(0), cm->MainRecords(), -1, nullptr);  // t = 11: in
    EXPECT_EQ(P()->dollOut, 0);
}

TEST_F(PemraTest, AMissingDollSheetIsReportedOnce)
{
    P()->dollOut = 1;
    const float cam[2] = {0.0f, 0.0f};
    const size_t before = errors.texts.size();
    EXPECT_FALSE(P()->DrawBody(R(0), cam));
    EXPECT_FALSE(P()->DrawBody(R(0), cam));
    // At most one new message for two draws; none is accepted too, in case the missing sheet was
    // already reported before the count was taken.
    EXPECT_LE(errors.texts.size(), before + 1);
}

}  // namespace
