// Tavra: the rising kick from a landing with B, the vanishing drop strike on a body her attack
// knocked flying, and the special ball.
#include <gtest/gtest.h>

#include <cmath>

#include "arms/PANBallClass.h"
#include "moves/TavraAction.h"
#include "moves/MoveSetFixture.h"

namespace {

// Drives one body through its special moves on a bench and compares state, position, effects and
// attack records with fixed numbers. The tests write a move's conditions straight into the status
// records and scratch words, enter its state and then advance it frame by frame. The kick and the
// throw run through Step with input, while the drop strike runs through RunAction alone, so its
// records are read from the shared AttackList and cleared by hand. The command check is called on
// its own, which is why the drop strike tests fill in the target word themselves.
constexpr uint16_t kA = kInputA, kB = kInputB, kD = kInputDown;
constexpr float kDeg = 0.01745328f;

class TavraTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Tavra, CharaName::Qyv); }
    // Power and Stun read the same rating, in opposite directions: a higher rating gives 8 less a
    // larger number, so less stun.
    float Power() { return MovePower(R(0).param.ratings[1]); }
    float Stun() { return 8.0f - static_cast<float>(R(0).param.ratings[1]); }
    // Body 1 knocked flying by Tavra's attack: the record as the resolution leaves it.
    void KnockedByTavra(int j)
    {
        S(j).state = kStateBlownAway;
        S(j).lastAttackerTeam = static_cast<uint16_t>(R(0).param.team);
        // Indexed by the struck body, while the two fields above sit on the struck body itself.
        // CheckTargetCommand needs all three to agree.
        S(0).hitTeamFlags[j] = 1;
    }
};

}  // namespace

TEST_F(TavraTest, RisingKickFromALandingWithB)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, kStateLanding);
    size_t e0 = world.added.size();
    Step(kB);
    ASSERT_EQ(S(0).state, 62);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_FLOAT_EQ(WordF(0, 10), 2.0f);
    EXPECT_FLOAT_EQ(S(0).y, kFloor - 2.0f);
    const int32_t id = Word(0, TavraAction::kKickId);
    ASSERT_EQ(world.added.size() - e0, 1u);
    // Frame 0 shows the trail but carries no strike; the strike begins on frame 1.
    EXPECT_TRUE(attacks.empty());
    // Frame 0's trail: alpha 64, turned (7 - 0) x 10 degrees facing right, at y - 43.
    EXPECT_EQ(world.added.back().colour, 0x40FFFFFFu);
    EXPECT_NEAR(world.added.back().angle, 70.0f * kDeg, 1e-5f);
    EXPECT_FLOAT_EQ(world.added.back().y, S(0).y - 43.0f);
    EXPECT_EQ(world.added.back().mirror, 1);
    for (int f = 1; f < 60 && S(0).state == 62; ++f) {
        e0 = world.added.size();
        Step();
        // The step that leaves state 62 is not held to the per-frame checks; where it led is
        // checked after the loop.
        if (S(0).state != 62) break;
        ASSERT_EQ(S(0).stateFrame, f);
        // Frame 17 still adds a trail although its alpha has run down to 0, so the count stays 1
        // there.
        EXPECT_EQ(world.added.size() - e0, f <= 17 ? 1u : 0u) << f;
        if (f <= 17) {
            // Three phases: frame 1 gives 2 x 64 = 128, and frame 3 would give 256 and is capped
            // at 255. Frames 5 to 11 hold 255. Frame 12 gives 728 - 516 = 212, frame 16 gives 40,
            // and frame 17 would be -3 and is raised to 0 before the cast to unsigned.
            const uint32_t alpha = f < 5 ? std::min(255u, (f + 1) * 64u) : (f <= 11 ? 255u : static_cast<uint32_t>(std::max(0, 728 - 43 * f)));
            EXPECT_EQ(world.added.back().colour >> 24, alpha) << f;
        }
        if (f >= 1 && f <= 12) {
            ASSERT_EQ(attacks.size(), 1u) << f;
            const AttackSnap& a = attacks[0];
            // The id was read from the scratch word on frame 0 and stays the same for all twelve
            // strike frames, so they count as one attack.
            EXPECT_EQ(a.id, id);
            EXPECT_FLOAT_EQ(a.x1, S(0).x - 3.0f);
            EXPECT_FLOAT_EQ(a.x2, S(0).x + 38.0f);
            EXPECT_FLOAT_EQ(a.y1, S(0).y - 80.0f);
            EXPECT_FLOAT_EQ(a.y2, S(0).y - 20.0f);
            EXPECT_FLOAT_EQ(a.damage, Power() * 2.8f);
            EXPECT_FLOAT_EQ(a.stun, Stun());
            EXPECT_EQ(a.flyingKind, 4u);
            EXPECT_FLOAT_EQ(a.knockBackY, -9.0f);
        } else {
            EXPECT_TRUE(attacks.empty()) << f;
        }
    }
    EXPECT_EQ(S(0).state, kStateLanding);
}

// Calls the check directly with a made-up input history. Down has to be in the newest word, while
// A may be in that word or up to two words back; the three conditions on the target must hold as
// well, or the answer is -1.
TEST_F(TavraTest, TargetCommandTable)
{
    struct Case {
        const char* name;
        uint16_t h[4];  // newest first
        bool flying, byTavra, hitByHer;
        int expected;
    };
    const Case cases[] = {
        {"down + A new", {kD | kA, 0, 0, 0}, true, true, true, 57},
        {"down held, A new two words back", {kD, kD, kA, 0}, true, true, true, 57},
        {"A new three words back", {kD, 0, 0, kA}, true, true, true, -1},
        {"A without down in the newest word", {kA, 0, 0, 0}, true, true, true, -1},
        {"target not flying", {kD | kA, 0, 0, 0}, false, true, true, -1},
        {"last hit by another team", {kD | kA, 0, 0, 0}, true, false, true, -1},
        {"not hit by her attack", {kD | kA, 0, 0, 0}, true, true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the fresh start: a case with flying false writes no state, so it would
        // otherwise inherit the blown-away state of the case before.
        Start(CharaName::Tavra, CharaName::Qyv);
        if (c.flying) S(1).state = kStateBlownAway;
        // 3 serves as a team other than hers.
        S(1).lastAttackerTeam = c.byTavra ? static_cast<uint16_t>(R(0).param.team) : 3;
        S(0).hitTeamFlags[1] = c.hitByHer ? 1 : 0;
        // The words past the first four stay 0, so nothing older in the history can complete the
        // command.
        uint16_t h[kInputHistorySize] = {};
        for (int k = 0; k < 4; ++k) h[k] = c.h[k];
        CharaStatus st = S(0);
        EXPECT_EQ(As<TavraAction>(0)->CheckTargetCommand(R(0), st, h), c.expected);
        if (c.expected == 57) {
            EXPECT_EQ(A(0)->scratch[TavraAction::kTarget], 1);
        }
    }
}

TEST_F(TavraTest, DropStrikeVanishesReappearsAndStrikesDown)
{
    Place(1, 500.0f, kFloor - 60.0f, kZ, 0);
    KnockedByTavra(1);
    // She is in a ground attack (the command is asked there), motion and timer as it left them.
    S(0).state = kStateAttackA;
    S(0).motion = 12;
    S(0).motionTimer = 6;
    // Entering 57 directly skips the command check that would have stored the target's index.
    A(0)->scratch[TavraAction::kTarget] = 1;
    Enter(0, 57);
    ASSERT_EQ(S(0).state, 57);
    EXPECT_EQ(S(0).motion, 12);
    EXPECT_EQ(S(0).motionTimer, 6);
    EXPECT_EQ(S(0).defenceMode, 1);
    EXPECT_EQ(S(0).airborne, 1);
    EXPECT_EQ(Word(0, TavraAction::kTarget), 1);
    const int32_t id = Word(0, TavraAction::kDropId);
    ASSERT_NE(R(0).transform, nullptr);
    // The stretch follows n = frame + 1, so entry already shows n = 1: 1 - 0.125 = 0.875 wide and
    // 1 + 0.045 = 1.045 high. At frame 7, n = 8 gives a width of 0 and a height of 1 + 64 x 0.045
    // = 3.88.
    EXPECT_FLOAT_EQ(R(0).transform->scaleX, 0.875f);
    EXPECT_FLOAT_EQ(R(0).transform->scaleY, 1.045f);
    EXPECT_FLOAT_EQ(R(0).transform->offsetY, 25.0f);
    EXPECT_FLOAT_EQ(S(0).y, kFloor - 1.0f);
    // Keep body 1 in the air where it is.
    const float tx = S(1).x, ty = S(1).y, tz = S(1).z;
    for (int f = 1; f <= 7; ++f) {
        // Put back before each run because the expected place on frame 8 is worked out from tx, ty
        // and tz.
        S(1).x = tx, S(1).y = ty, S(1).z = tz, S(1).state = kStateBlownAway;
        cm->RunAction(-1, 0, -1);
        EXPECT_EQ(S(0).motionTimer, 6) << f;
        EXPECT_EQ(S(0).colour >> 24, static_cast<uint32_t>(255 - 25 * f));
        const float n = static_cast<float>(f + 1);
        EXPECT_FLOAT_EQ(R(0).transform->scaleX, 1.0f - n * 0.125f) << f;
        EXPECT_FLOAT_EQ(R(0).transform->scaleY, 1.0f + n * n * 0.045f) << f;
    }
    cm->RunAction(-1, 0, -1);  // frame 8: beside the target, three steps on, facing back
    EXPECT_EQ(S(0).stateFrame, 8);
    // Three steps of 17.5 make 52.5. The width was already 0 on frame 7, so she changes place
    // while she has no visible width.
    EXPECT_FLOAT_EQ(S(0).x, tx + 52.5f);
    EXPECT_FLOAT_EQ(S(0).y, ty - 28.0f - 1.0f);
    EXPECT_FLOAT_EQ(S(0).z, tz + 0.5f);
    EXPECT_EQ(S(0).facing, 0);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_FLOAT_EQ(R(0).transform->scaleX, 0.0f);
    EXPECT_FLOAT_EQ(R(0).transform->offsetY, 0.0f);
    // The fade runs on through the move: 255 - 25 x 8 = 55.
    EXPECT_EQ(S(0).colour >> 24, 55u);
    cm->RunAction(-1, 0, -1);
    EXPECT_TRUE(AttacksWithId(static_cast<uint16_t>(id)).empty());
    AttackList::GetInstance()->Clear();
    cm->RunAction(-1, 0, -1);  // frame 10: the fall and the strike
    EXPECT_FLOAT_EQ(WordF(0, 10), -1.8f);
    EXPECT_FLOAT_EQ(WordF(0, 11), 8.0f);
    const AttackData* a = AttackList::GetInstance()->Find(static_cast<uint16_t>(id));
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->x1, S(0).x - 38.0f);
    EXPECT_FLOAT_EQ(a->x2, S(0).x - 5.0f);
    EXPECT_FLOAT_EQ(a->y1, S(0).y - 20.0f);
    EXPECT_EQ(a->hitRule, 3u);
    EXPECT_EQ(a->flyingKind, 1u);
    EXPECT_FLOAT_EQ(a->knockBackY, 9.5f);
    // The bounce is half the downward knock-back of 9.5 with the sign turned, so it points up.
    EXPECT_FLOAT_EQ(a->bounceSpeed, -4.75f);
    EXPECT_FLOAT_EQ(a->damage, Power() * 1.1f);
    AttackList::GetInstance()->Clear();
    // Three more runs take her from frame 10 to frame 13.
    for (int k = 0; k < 3; ++k) cm->RunAction(-1, 0, -1);
    EXPECT_EQ(R(0).transform, nullptr);  // released at 13
    EXPECT_EQ(S(0).colour, 0xFFFFFFFFu);
    for (int k = 0; k < 40 && S(0).state == 57; ++k) cm->RunAction(-1, 0, -1);
    AttackList::GetInstance()->Clear();
    EXPECT_EQ(S(0).state, kStateLanding);
    EXPECT_EQ(A(0)->scratch[0], 8);  // 8 extra landing frames
}

TEST_F(TavraTest, DropStrikeStopsAtAWallWithHalfTheStep)
{
    Place(1, kWallRight - 10.0f, kFloor - 60.0f, kZ, 1);
    KnockedByTavra(1);
    Place(0, 700.0f, kFloor, kZ, 1);
    A(0)->scratch[TavraAction::kTarget] = 1;
    Enter(0, 57);
    for (int f = 1; f <= 7; ++f) cm->RunAction(-1, 0, -1);
    // Body 1 is not held in place here, so its position is read just before the run that puts her
    // beside it.
    const float tx = S(1).x, ty = S(1).y - 28.0f, tz = S(1).z + 0.5f;
    cm->RunAction(-1, 0, -1);
    ASSERT_EQ(S(0).stateFrame, 8);
    // The first step meets the wall: half of the shortened step, and no more steps.
    StageMoveQuery q;
    // Repeats her first step as a query of the same length from the same point. HitWalls shortens
    // q.vx; if it came back as 10, she would stand 5 past tx.
    q.Set(tx, ty, tz, 17.5f, 0.0f, 0.0f);
    ASSERT_TRUE(world.HitWalls(q));
    // Makes sure the wall really cut the step; otherwise the halved distance below would prove
    // nothing.
    ASSERT_LT(q.vx, 17.5f);
    EXPECT_FLOAT_EQ(S(0).x, tx + q.vx * 0.5f);
    AttackList::GetInstance()->Clear();
}

TEST_F(TavraTest, ThrownBallIsSpecialOnlyForAMainBody)
{
    std::unique_ptr<ArmsDataClass> made = ArmsList::GetInstance()->Create(3, 0, 0);
    ASSERT_NE(dynamic_cast<PANBallClass*>(made.get()), nullptr);
    // The raw pointer is kept because the flag is read again after the ball has left her hands.
    ArmsDataClass* ball = made.release();
    R(0).HoldArms(ball);
    // An owner of 1 makes her a member body and -1 a main body; the hook sets the flag for the
    // latter alone.
    S(0).spriteOwner = 1;
    As<TavraAction>(0)->WeaponThrowHook(R(0));
    EXPECT_EQ(ball->specialThrow, 0);
    S(0).spriteOwner = -1;
    As<TavraAction>(0)->WeaponThrowHook(R(0));
    EXPECT_EQ(ball->specialThrow, 1);
    // Thrown with B: released with the flag.
    ball->specialThrow = 0;
    // The flag was cleared just above, so finding it set at the end shows that the throw itself
    // ran the hook.
    Step(kB);
    ASSERT_EQ(S(0).state, kStateWeaponThrow);
    for (int k = 0; k < 30 && R(0).heldArms != nullptr; ++k) Step();
    EXPECT_EQ(R(0).heldArms, nullptr);
    EXPECT_EQ(ball->specialThrow, 1);
}
