// Character 11 on a flat floor: the gap throw and its cooldown, the hit that comes while carrying,
// the floor escape from the down state, the gap grab and the whole gap sequence (the hold, the
// mashing, the exit chosen at random or fixed, the drop with its queued hit, the vitality drain).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MoveSetFixture.h"
#include "moves/PomeltAction.h"

namespace {

// Bits of one input word, combined with |. Step takes the word for body 0 first and, where given,
// the word for body 1 second.
constexpr uint16_t kRight = 8, kB = 0x10, kA = 0x20, kJump = 0x40;

// Body 0 is the one under test and body 1 its opponent. Heights grow downward: the floor is y = 0,
// a body in the air has a negative y and one sunk into the floor a positive y.
class PomeltTest : public MoveSetFixture {
protected:
    void SetUp() override
    {
        Start(CharaName::Pomelt, CharaName::Tavra);
    }
    // A body standing on the floor (y = 0).
    void Stand(int i, float x, float y, float z, uint8_t facing)
    {
        Place(i, x, y, z, facing);
        S(i).airborne = y < 0.0f ? 1 : 0;
    }
    // Dereferences the cast without a check, so it may be used only while body 0 runs this move
    // set. The factory test asserts the pointer first for that reason.
    PomeltAction& P() { return *As<PomeltAction>(0); }
    // The unique_ptr gives the weapon up before HoldArms takes the raw pointer, or it would delete
    // the weapon on return. The result is for looking only; the caller must not delete it.
    ArmsDataClass* GiveSword(int i)
    {
        std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0);
        ArmsDataClass* raw = w.release();
        R(i).HoldArms(raw);
        return raw;
    }
    // Body 1 lying down in reach of body 0.
    void LayDown(int i, float x)
    {
        Stand(i, x, 0.0f, kZ, 0);
        // These fields are written straight in, so the entry code of the down state does not run.
        // That matters for a body with this move set, whose down entry can turn into the escape.
        S(i).state = kStateDown;
        S(i).defenceMode = 2;
        S(i).stateFrame = 5;
    }
    // The grab: attack A next to a lying body 1.
    void Grab()
    {
        LayDown(1, kX0 + 20.0f);
        // One step is enough: the grab is already in state 59 when it returns, or in the lift if a
        // sequence is running.
        Step(kA);
    }
};

TEST_F(PomeltTest, TheFactoryMakesTheMoveSet)
{
    ASSERT_NE(As<PomeltAction>(0), nullptr);
    EXPECT_EQ(P().gapTimer, 0);
    EXPECT_EQ(P().throwCooldown, 0);
    EXPECT_EQ(P().gapVictim, 0);
}

TEST_F(PomeltTest, TheGapThrowSendsTheWeaponThroughAGapAndCoolsDown)
{
    Stand(1, 100.0f, 0.0f, kZ, 1);  // out of the weapon's way
    ArmsDataClass* sword = GiveSword(0);
    const int lead = sword->throwLead, tail = sword->throwRecovery;
    // The ordinary throw state is asked for and 58 comes out, because the move set diverts the
    // entry while throwCooldown is 0.
    Enter(0, kStateWeaponThrow);
    EXPECT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 31);
    EXPECT_EQ(S(0).attacking, 1);
    ASSERT_EQ(world.added.size(), 2u);  // the entry frame's pair
    // Both references point into world.added and die when the loop below clears it, so all checks
    // on the entry frame's pair must stay above the loop.
    const CharaEffectSpec& first = world.added[0];
    const CharaEffectSpec& second = world.added[1];
    EXPECT_EQ(first.animIndex, 0);
    EXPECT_EQ(second.animIndex, 1);
    EXPECT_EQ(first.blend, 1u);
    EXPECT_EQ(first.life, 1);
    EXPECT_EQ(first.fadeStart, 2);
    EXPECT_FLOAT_EQ(first.x, kX0 + 50.0f);
    EXPECT_FLOAT_EQ(first.y, 0.0f - 50.0f);
    EXPECT_FLOAT_EQ(first.z, kZ - 1.0f);
    EXPECT_FLOAT_EQ(second.z, kZ + 1.0f);
    EXPECT_FLOAT_EQ(first.pivotX, 62.0f);
    EXPECT_FLOAT_EQ(second.offsetX, 31.0f);
    EXPECT_FLOAT_EQ(first.scaleY, 0.1f);
    EXPECT_FLOAT_EQ(first.scaleX, 0.05f);
    EXPECT_EQ(first.sheets, R(0).effectSets[0].get());
    bool released = false;
    // The state must hold through frame lead + tail + 19, and the single step after the loop must
    // end it, so the move lasts lead + tail + 20 frames.
    for (int f = 1; f <= lead + tail + 19; ++f) {
        world.added.clear();
        Step();
        ASSERT_EQ(S(0).state, 58) << f;
        // A pair lives one frame and is added again on the next, up to frame 17. The size grows
        // meanwhile: from 0.05 by 0.1 on the entry frame to 0.25 by 0.85 on frame 5, which is 0.04
        // and 0.15 a frame on average.
        if (f <= 17) {
            ASSERT_EQ(world.added.size(), 2u) << f;
            if (f == 5) {
                EXPECT_FLOAT_EQ(world.added[0].scaleX, 0.25f);
                EXPECT_FLOAT_EQ(world.added[0].scaleY, 0.85f);
            }
            // The last pair is not renewed. It gets a life of 10 and a negative scale step
            // instead, so it narrows by itself.
            if (f == 17) {
                EXPECT_EQ(world.added[0].life, 10);
                EXPECT_EQ(world.added[0].fadeStart, 11);
                EXPECT_FLOAT_EQ(world.added[0].scaleStepX, -0.1f);
            }
        } else {
            EXPECT_TRUE(world.added.empty()) << f;
        }
        if (f <= lead) {
            EXPECT_EQ(S(0).motionTimer, 0);
        }
        // The weapon leaves the hand 7 frames after its own lead time. Its damage is the throw
        // rate plus 8, where the ordinary throw adds 3.
        if (f == lead + 7) {
            released = true;
            EXPECT_EQ(R(0).heldArms, nullptr);
            EXPECT_EQ(sword->warping, 1);
            EXPECT_EQ(sword->warpTexture, R(0).effectSets[0].get());
            const float rate = A(0)->GetDamageRate(R(0).param.ratings[kRatingThrow], S(0),
                                                   static_cast<float>(sword->power));
            EXPECT_FLOAT_EQ(sword->damage, rate + 8.0f);
        }
    }
    // Without this flag a loop that ended before frame lead + 7 would pass with none of the
    // release checks run.
    EXPECT_TRUE(released);
    EXPECT_EQ(P().throwCooldown, 171);  // 172 while the weapon warps, one counted off since
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(PomeltTest, WhileCoolingDownAThrowIsTheOrdinaryOne)
{
    ArmsDataClass* sword = GiveSword(0);
    // Any count above 0 is enough to keep the gap closed; the entry then stays in the ordinary
    // throw state and adds no effects.
    P().throwCooldown = 5;
    Enter(0, kStateWeaponThrow);
    EXPECT_EQ(S(0).state, kStateWeaponThrow);
    EXPECT_TRUE(world.added.empty());
    // The same release frame as in the gap throw. These steps also outnumber the 5 set above, so
    // the last check shows that the cooldown stops at 0 and does not go negative.
    Steps(sword->throwLead + 7);
    EXPECT_EQ(sword->warping, 0);
    const float rate =
        A(0)->GetDamageRate(R(0).param.ratings[kRatingThrow], S(0), static_cast<float>(sword->power));
    EXPECT_FLOAT_EQ(sword->damage, rate + 3.0f);
    EXPECT_EQ(P().throwCooldown, 0);  // the step counts it down in every frame
}

TEST_F(PomeltTest, AThrowFromARunCrashesIntoANearWall)
{
    GiveSword(0);
    Stand(0, kWallRight - 14.0f, 0.0f, kZ, 1);
    // The run has to be written before Enter, because the throw looks at the state it is entered
    // from.
    S(0).state = kStateRun;
    Enter(0, kStateWeaponThrow);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_FLOAT_EQ(WordF(0, 10), 2.0f);
    Steps(6);
    EXPECT_EQ(S(0).state, kStateBlownAway);
}

TEST_F(PomeltTest, AHitWhileCarryingLetsTheCarriedBodyGo)
{
    S(0).state = kStateCarryThrow;
    S(0).carried = 1;
    AttackData hit;
    hit.knockBackX = 1.0f;
    hit.knockBackY = -3.0f;
    // The handler is called directly, with no records, so what it does to the carrier can be
    // checked before another frame runs. It must both clear the carried index to -1 and still
    // enter the hit stun.
    P().StateHitStun(R(0), nullptr, kStateHitStun, &hit);
    EXPECT_EQ(S(0).carried, -1);
    EXPECT_EQ(S(0).state, kStateHitStun);
}

TEST_F(PomeltTest, TheEscapeComesOnlyOnTheFirstDownFrameWithAFreshJump)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> history;  // oldest first, the newest last
        float vitality;
        int16_t downExtra;
        bool escapes;
    };
    // A press is a word with the bit set after a word without it, and it counts when it lies 0 to
    // 5 words back. In the held case the ten neutral words pushed first put the press 7 back,
    // outside that window, so holding the button does not count.
    const Case cases[] = {
        {"jump newly pressed now", {0, kJump}, 50.0f, 0, true},
        {"pressed five words back", {0, kJump, 0, 0, 0, 0, 0}, 50.0f, 0, true},
        {"pressed six words back", {0, kJump, 0, 0, 0, 0, 0, 0}, 50.0f, 0, false},
        {"held, never pressed", {kJump, kJump, kJump, kJump, kJump, kJump, kJump, kJump}, 50.0f, 0, false},
        {"no vitality left", {0, kJump}, 0.0f, 0, false},
        {"down and dizzy", {0, kJump}, 50.0f, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh start for each case, so that an escape or a vitality left by the case before
        // cannot decide this one.
        Start(CharaName::Pomelt, CharaName::Tavra);
        for (int k = 0; k < 10; ++k) R(0).PushInput(0, -1);
        for (uint16_t w : c.history) R(0).PushInput(w, -1);
        S(0).vitality = c.vitality;
        // Here downExtra serves as a switch: a nonzero value sets burstPending to 1, and the 120
        // itself is not stored in the body.
        S(0).burstPending = c.downExtra != 0 ? 1 : 0;
        Enter(0, kStateDown);
        if (c.escapes) {
            EXPECT_EQ(S(0).state, 60);
        } else {
            // The refusal cases ask only that the escape did not start; which state the down entry
            // ends in is left open.
            EXPECT_NE(S(0).state, 60);
        }
    }
}

TEST_F(PomeltTest, TheEscapeSinksJumpsOutAsideSpinsAndLands)
{
    for (int k = 0; k < 4; ++k) R(0).PushInput(0, -1);
    R(0).PushInput(kJump, -1);
    S(0).vitality = 50.0f;
    Enter(0, kStateDown);
    ASSERT_EQ(S(0).state, 60);
    EXPECT_EQ(S(0).defenceMode, 1);
    EXPECT_EQ(S(0).recoverCount, -1);
    ASSERT_EQ(world.added.size(), 1u);
    EXPECT_FLOAT_EQ(world.added[0].y, 0.0f);  // on the floor line whatever the floor
    EXPECT_FLOAT_EQ(world.added[0].tilt, -1.3447279f);
    EXPECT_FLOAT_EQ(world.added[0].angle, 1.570795f);
    // The attack id is already in word 0 on the entry frame, long before the first attack record
    // at frame 24. It is kept here to show that the whole flight uses this one id.
    const int32_t id = Word(0, 0);
    Steps(23, kRight);
    // Frames 2 to 23 are 22 frames, and 22 times 2 is 44, below the floor because y grows
    // downward.
    EXPECT_FLOAT_EQ(S(0).y, 44.0f);  // sunk 2 a frame on frames 2 to 23
    EXPECT_EQ(S(0).motion, 45);
    Step(kRight);  // frame 24: out of the floor 60 to the right
    EXPECT_FLOAT_EQ(S(0).x, kX0 + 60.0f);
    EXPECT_EQ(S(0).airborne, 1);
    EXPECT_EQ(S(0).motionTimer, 100);
    ASSERT_FALSE(attacks.empty());
    // The record is there on the very frame the body leaves the floor. Its box is 80 wide around
    // the body and reaches from 80 to 2 above its y.
    const AttackSnap& a = attacks[0];
    EXPECT_EQ(a.id, static_cast<uint16_t>(id));
    EXPECT_FLOAT_EQ(a.x1, S(0).x - 40.0f);
    EXPECT_FLOAT_EQ(a.x2, S(0).x + 40.0f);
    EXPECT_FLOAT_EQ(a.y1, S(0).y - 80.0f);
    EXPECT_FLOAT_EQ(a.y2, S(0).y - 2.0f);
    EXPECT_EQ(a.launch, 1);
    EXPECT_EQ(a.pushFromCentre, 1);
    EXPECT_EQ(a.effectKind, 1);
    EXPECT_FLOAT_EQ(a.knockBackX, 0.3f);
    EXPECT_FLOAT_EQ(a.knockBackY, -10.4f);
    EXPECT_FLOAT_EQ(a.stun, 8.0f - static_cast<float>(R(0).param.ratings[0]));
    EXPECT_FLOAT_EQ(A(0)->GetAttackPower(R(0).param.ratings[0], S(0), 0, 0) * 0.3f, a.damage);
    ASSERT_NE(R(0).transform, nullptr);
    // About 25 degrees in radians, already set on the frame that leaves the floor. The transform
    // has to be gone again after landing.
    EXPECT_FLOAT_EQ(R(0).transform->angle, 0.43633196f);
    int frames = 0;
    // The limit of 200 turns a flight that never ends into failed checks below. The record is
    // asked for only while still airborne, since the step that lands need not add one.
    while (S(0).airborne != 0 && frames < 200) {
        Step();
        ++frames;
        if (S(0).airborne != 0) {
            EXPECT_EQ(AttacksWithId(static_cast<uint16_t>(id)).size(), 1u);
        }
    }
    EXPECT_EQ(S(0).state, 60);
    EXPECT_EQ(S(0).motion, 46);
    EXPECT_FLOAT_EQ(S(0).y, 0.0f);
    EXPECT_EQ(R(0).transform, nullptr);
    Steps(8);
    EXPECT_EQ(S(0).state, 60);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(PomeltTest, ABlockedDestinationLeavesTheBodyWhereItSank)
{
    // Only 20 short of the wall, so a sidestep of 60 would end 40 beyond it. The sidestep is then
    // dropped as a whole, not cut to the free 20.
    Stand(0, kWallRight - 20.0f, 0.0f, kZ, 1);
    S(0).airborne = 0;
    R(0).PushInput(kJump, -1);
    S(0).vitality = 50.0f;
    Enter(0, kStateDown);
    ASSERT_EQ(S(0).state, 60);
    Steps(24, kRight);
    EXPECT_FLOAT_EQ(S(0).x, kWallRight - 20.0f);  // it rises where it sank
    EXPECT_EQ(S(0).airborne, 1);
}

TEST_F(PomeltTest, TheGrabSwallowsALyingBodyAndStartsTheSequence)
{
    Grab();
    ASSERT_EQ(S(0).state, 59);
    EXPECT_EQ(P().grabFlag, 1);
    EXPECT_EQ(P().gapVictim, 1);
    EXPECT_EQ(S(0).motion, 44);
    // Held as carried and immune (its own after-action lays an uncarried body down again).
    EXPECT_TRUE(S(1).state == kStateCarried || S(1).state == kStateDown);
    EXPECT_EQ(S(1).defenceMode, 4);
    EXPECT_EQ(P().gapTimer, 0);
    Steps(5);
    EXPECT_EQ(P().gapTimer, 0);
    Step();  // frame 6
    EXPECT_FLOAT_EQ(P().gapEntry[0], kX0 + 20.0f);
    EXPECT_FLOAT_EQ(P().gapEntry[1], 0.0f);
    // The frame that starts the sequence sets the timer and counts one off at once, while the
    // clock goes up from 0 to 1. The timer can therefore not be seen at its full value from
    // outside.
    EXPECT_EQ(P().gapTimer, PomeltAction::kSequenceFrames - 1);
    EXPECT_EQ(P().gapClock, 1);
    // The grabber's own move is over on frame 42, while the sequence has hundreds of frames left.
    // From then on the timer alone drives it.
    Steps(35);
    EXPECT_EQ(S(0).state, 59);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(PomeltTest, WhileASequenceRunsTheGrabGivesWayToTheLift)
{
    // A running sequence is set up by hand. Its victim slot is taken, so a second body cannot be
    // swallowed, and the flag starts at 1 to show that the lift clears it.
    P().gapTimer = 100;
    P().gapVictim = 2;
    P().grabFlag = 1;
    Grab();
    EXPECT_EQ(S(0).state, kStateLift);
    EXPECT_EQ(P().grabFlag, 0);
}

TEST_F(PomeltTest, TheSequenceWithTwoBodiesInPlayHoldsShorterAndDropsAtTheFixedExit)
{
    Grab();
    Steps(6);
    ASSERT_EQ(P().gapTimer, 349);
    float y = S(1).y;
    std::vector<int> drops;
    int hold = 0;
    // 99 cannot pass the check for 0 draws, so the test fails if the step at 40 is never reached.
    uint64_t exitDraws = 99;
    // The step taken at 325 removes 90 besides its usual 1. That gives 24 steps down to 325, one
    // to 234 and 234 to 0, 259 in all.
    while (P().gapTimer > 0 && hold < 400) {
        // Read before the step, so it is the value that the step works on, not the one it leaves.
        const int t = P().gapTimer;
        ResetDraws();
        Step();
        ++hold;
        if (t == 40) exitDraws = Draws();
        // For ten frames the body sinks 2 a frame, 20 in all. The first comparison is with the
        // height at 349, so it also shows that the body did not move between 349 and 341.
        if (t > 330 && t <= 340) {
            EXPECT_FLOAT_EQ(S(1).y, y + 2.0f);
            y = S(1).y;
        }
        if (t == 330) {
            EXPECT_FLOAT_EQ(S(1).y, -1200.0f);
        }
        if (t > 35 && t < 325) {
            EXPECT_EQ(S(1).defenceMode, 4);
        }
        if (t == 35) drops.push_back(hold);
    }
    // 349 down to 1, and 90 frames shorter at 325.
    EXPECT_EQ(hold, 349 - 90);
    EXPECT_EQ(exitDraws, 0u);  // the fixed exit draws nothing
    EXPECT_FLOAT_EQ(P().gapExit[0], 378.0f);
    EXPECT_FLOAT_EQ(P().gapExit[1], -120.0f);
    EXPECT_FLOAT_EQ(P().gapExit[2], 208.0f);
    EXPECT_EQ(P().gapExitBody, -1);
    EXPECT_EQ(drops.size(), 1u);
}

TEST_F(PomeltTest, TheDropPlacesTheVictimUnderTheExitWithAQueuedHit)
{
    Grab();
    Steps(6);
    // Skips most of the hold. The six steps work on 41 down to 36, so they include the choice at
    // 40 and stop just before the drop at 35.
    P().gapTimer = 41;
    Steps(6);  // the exit is chosen at 40
    ASSERT_EQ(P().gapTimer, 35);
    EXPECT_TRUE(S(1).state == kStateCarried || S(1).state == kStateDown);
    EXPECT_EQ(S(1).defenceMode, 4);
    const int16_t count = S(1).recoverCount;
    // The drop frame: the victim's own pass comes first and still sees the held state.
    P().GapStep(R(0));
    EXPECT_FLOAT_EQ(S(1).x, 378.0f);
    // The fixed exit is at -120 and the body is put 30 below it, so -90.
    EXPECT_FLOAT_EQ(S(1).y, -90.0f);
    EXPECT_FLOAT_EQ(S(1).z, 208.0f);
    EXPECT_EQ(S(1).airborne, 1);
    EXPECT_EQ(S(1).defenceMode, 0);
    EXPECT_EQ(S(1).recoverCount, count + 20);
    ASSERT_NE(S(1).queuedAttacks, nullptr);
    const AttackData& hit = *S(1).queuedAttacks;
    const float a = std::max(1.0f, 6.0f - static_cast<float>(R(0).param.ratings[0]));
    const float w = static_cast<float>(R(1).param.weight);
    EXPECT_FLOAT_EQ(hit.damage, a + 5.0f);
    // This comes to three times the weight plus 19: a weight of 1 gives 22, a weight of -1 gives
    // 16.
    EXPECT_FLOAT_EQ(hit.knockBackZ, w + 14.0f + 2.0f * w + 5.0f);
    EXPECT_FLOAT_EQ(hit.bounceSpeed, -3.7f);
    EXPECT_FLOAT_EQ(hit.knockBackX, 0.0f);
    EXPECT_FLOAT_EQ(hit.knockBackY, 11.0f);
    EXPECT_EQ(hit.launch, 1);
    EXPECT_EQ(hit.flyingKind, 2u);
    EXPECT_EQ(hit.noImmediateDamage, 1);
    EXPECT_EQ(hit.counterProof, 1);
    EXPECT_EQ(hit.ownerTeam, 0);
    EXPECT_EQ(hit.attackFacing, S(0).facing);
}

TEST_F(PomeltTest, MashingShortensTheHoldButNeverBelow40)
{
    Grab();
    Steps(6);
    // 300 is already below 325, so the cut of 90 cannot mix with the mashing.
    P().gapTimer = 300;
    // Both buttons newly pressed every other frame: 6 a press frame.
    const int16_t t0 = P().gapTimer;
    R(1).PushInput(0, -1);
    R(1).PushInput(kA | kB, -1);
    P().GapStep(R(0));
    EXPECT_EQ(P().gapTimer, t0 - 6 - 1);
    P().gapTimer = 45;
    R(1).PushInput(0, -1);
    R(1).PushInput(kA | kB, -1);
    P().GapStep(R(0));
    // Not above 50: no shortening.
    EXPECT_EQ(P().gapTimer, 44);
    // 52 is above 50, so the press counts: 52 - 6 - 1 = 45. From 51, the lowest value that still
    // shortens, it is 44, so a press cannot carry the timer past 40.
    P().gapTimer = 52;
    R(1).PushInput(0, -1);
    R(1).PushInput(kA | kB, -1);
    P().GapStep(R(0));
    EXPECT_EQ(P().gapTimer, 45);
    P().gapTimer = 51;
    R(1).PushInput(0, -1);
    R(1).PushInput(kA | kB, -1);
    P().GapStep(R(0));
    EXPECT_EQ(P().gapTimer, 44);
    // 60 calls from 44 take the timer through the choice and the drop, and the rest show that it
    // stays at 0.
    for (int k = 0; k < 30; ++k) {
        R(1).PushInput(0, -1);
        R(1).PushInput(kA | kB, -1);
        P().GapStep(R(0));
        P().GapStep(R(0));
    }
    EXPECT_EQ(P().gapTimer, 0);
    EXPECT_FLOAT_EQ(P().gapExit[0], 378.0f);  // the hold never skips 40: the exit was chosen
}

TEST_F(PomeltTest, WithThreeBodiesInPlayTheExitIsTheOneNeitherGrabberNorVictim)
{
    Grab();
    Steps(6);
    Stand(2, 500.0f, 0.0f, 150.0f, 0);
    // Being active is what makes body 2 count as a third body; without it the fixed exit would be
    // taken.
    S(2).active = 1;
    P().gapTimer = 40;
    ResetDraws();
    P().GapStep(R(0));
    EXPECT_EQ(P().gapExitBody, 2);
    // A draw is made although one body is left to choose. The number of draws is left open.
    EXPECT_GE(Draws(), 1u);
    EXPECT_FLOAT_EQ(P().gapExit[0], 500.0f);
    EXPECT_FLOAT_EQ(P().gapExit[1], std::max(0.0f - 120.0f, -165.0f));
    EXPECT_FLOAT_EQ(P().gapExit[2], 150.0f);
}

TEST_F(PomeltTest, AnExitAboveAHighBodyIsClampedTo165)
{
    Grab();
    Steps(6);
    // 120 above a body at -100 would be -220, which is higher than the limit, so the exit is held
    // at -165.
    Stand(2, 500.0f, -100.0f, 150.0f, 0);
    S(2).active = 1;
    P().gapTimer = 40;
    P().GapStep(R(0));
    ASSERT_EQ(P().gapExitBody, 2);
    EXPECT_FLOAT_EQ(P().gapExit[1], -165.0f);
}

TEST_F(PomeltTest, TheVictimLosesOneVitalityEverySixtyClockFrames)
{
    Grab();
    Steps(5);
    const float v0 = S(1).vitality;
    std::vector<int> losses;
    // 130 steps cover three losses and end with the timer near 130 after the cut of 90. That is
    // still well before the drop at 35, whose hit could otherwise disturb the count.
    for (int k = 0; k < 130 && P().gapTimer >= 0; ++k) {
        // The clock before the step: the first loss falls on the second frame of the sequence, not
        // on the one that starts it.
        const int c = P().gapClock;
        const float before = S(1).vitality;
        Step();
        if (S(1).vitality < before) losses.push_back(c);
    }
    EXPECT_EQ(losses, (std::vector<int>{1, 61, 121}));
    EXPECT_FLOAT_EQ(S(1).vitality, v0 - 3.0f);
}

TEST_F(PomeltTest, TheSequenceRunsOnWhileTheGrabberIsOutOfPlay)
{
    Grab();
    Steps(7);
    const int16_t t = P().gapTimer;
    // Both counters must go on without the grabber's own state being run, or a victim would stay
    // held for as long as the grabber is out.
    S(0).active = 0;
    P().throwCooldown = 10;
    Steps(5);
    EXPECT_EQ(P().gapTimer, t - 5);
    EXPECT_EQ(P().throwCooldown, 5);
}

}  // namespace
