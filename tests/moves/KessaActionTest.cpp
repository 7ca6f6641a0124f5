// Character 12: the companion's follow and draws, the parry stances and their counters, the catch
// of a thrown blade, the dash slash, and the race variant's companion.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "arms/ArmsList.h"
#include "chara/CharaRaceAction.h"
#include "moves/KessaAction.h"
#include "moves/KessaRaceAction.h"
#include "moves/MoveSetFixture.h"

namespace {

constexpr uint16_t kB = kInputB, kA = kInputA, kRight = kInputRight;

// Body 0 is the one under test and body 1 the opponent. The tests drive them with Step, which
// takes one input word per body and runs one frame, then read the status record, the state's word
// slots and the attacks and effects of that frame.
class KessaTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Kessa, CharaName::Brame); }
    // Reads body 0's move set afresh at each call, so it stays right after a test calls Start
    // again for its next case.
    KessaAction* K() { return As<KessaAction>(0); }
    // A weapon of a kind put in body i's hands.
    ArmsDataClass* Give(int i, uint16_t kind)
    {
        std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(kind, 0, 0);
        ArmsDataClass* raw = w.release();
        // Ownership leaves the unique_ptr and goes to the body's record. The returned pointer is
        // for reading only and is good until the held weapon is destroyed.
        R(i).HoldArms(raw);
        return raw;
    }
    // Asks the move set itself for the power of one of body 0's ratings, so the damage checks pin
    // the multiplier of a move and not the rating formula.
    int Power(int rating) { return K()->GetAttackPower(R(0).param.ratings[rating], S(0), 0, 0); }
};

TEST_F(KessaTest, TheFactoryMakesTheMoveSet) { ASSERT_NE(K(), nullptr); }

TEST_F(KessaTest, CompanionStartsBehindAndFollowsAtFivePercent)
{
    Step();
    const KessaSpirit& sp = K()->spirit;
    // Facing right: put 40 behind (x - 40) and 40 up on the first frame.
    EXPECT_FLOAT_EQ(sp.x, kX0 - 40.0f);
    EXPECT_FLOAT_EQ(sp.y, kFloor - 40.0f);
    EXPECT_FLOAT_EQ(sp.z, kZ);
    // The reference above follows the live companion, so its position has to be copied before the
    // next frame moves it.
    const float x0 = sp.x, y0 = sp.y;
    Step();
    // x += sin(0) * 0.45 + ((x - 30) - x0) * 0.05; y += cos(0) * 0.5 + ((y - 35) - y0) * 0.05.
    EXPECT_NEAR(sp.x, x0 + ((kX0 - 30.0f) - x0) * 0.05f, 1e-4);
    EXPECT_NEAR(sp.y, y0 + 0.5f + ((kFloor - 35.0f) - y0) * 0.05f, 1e-4);
    // The phases are read before they advance: this frame's sway still used sin(0) and cos(0), and
    // they stand at 1 and 0.75 only afterwards. In numbers, x gains 10 * 0.05 = 0.5 and y gains
    // 0.5 + 5 * 0.05 = 0.75.
    EXPECT_FLOAT_EQ(sp.phaseA, 1.0f);
    EXPECT_FLOAT_EQ(sp.phaseB, 0.75f);
}

TEST_F(KessaTest, FacingLeftTheCompanionFloatsOnTheRightOfTheBody)
{
    // The last argument is the facing, 0 for left and 1 for right. Facing left mirrors both the
    // starting offset and the point the companion is drawn towards.
    Place(0, kX0, kFloor, kZ, 0);
    Step();
    const KessaSpirit& sp = K()->spirit;
    EXPECT_FLOAT_EQ(sp.x, kX0 + 40.0f);
    const float x0 = sp.x;
    Step();
    // d = -30 facing left: it is drawn towards x + 30.
    EXPECT_NEAR(sp.x, x0 + ((kX0 + 30.0f) - x0) * 0.05f, 1e-4);
}

TEST_F(KessaTest, WispsDrawThreeTimesOnEvenFramesOnly)
{
    // A standing body counts its state frames 1, 2, 3...; each frame adds a glow and a wisp.
    for (int k = 0; k < 6; ++k) {
        // Both the list and the draw count start empty each time, so the indexes and counts below
        // belong to this frame alone.
        world.added.clear();
        ResetDraws();
        Step();
        // Read after the step, since the step is what advances the state frame that decides
        // between the even and the odd wisp.
        const int f = S(0).stateFrame;
        EXPECT_EQ(Draws(), f % 2 == 0 ? 3u : 0u) << "frame " << f;
        ASSERT_EQ(world.added.size(), 2u);
        EXPECT_EQ(world.added[0].animIndex, 1);  // the glow
        EXPECT_EQ(world.added[0].life, 4);
        EXPECT_EQ(world.added[0].fadeFromGrey, 32u);
        // Each channel of the body's draw colour at an eighth, rounded.
        const uint32_t c = S(0).colour;
        // Works on one channel at a time and puts it back in its place, so rounding cannot carry
        // into the next channel. A full channel gives 255 * 0.125 = 31.875, rounded to 32.
        auto eighth = [c](int shift) { return static_cast<uint32_t>(std::lround(((c >> shift) & 0xFFu) * 0.125f)) << shift; };
        EXPECT_EQ(world.added[0].colour, 0xFF000000u | eighth(16) | eighth(8) | eighth(0)) << "frame " << f;
        EXPECT_FLOAT_EQ(world.added[0].scaleX, 0.7f);
        EXPECT_EQ(world.added[1].animIndex, f % 2 == 0 ? 2 : 1);
        EXPECT_EQ(world.added[1].life, f % 2 == 0 ? 35 : 30);
        const uint32_t grey = f % 2 == 0 ? 48u : 12u;
        EXPECT_EQ(world.added[1].fadeFromGrey, grey) << "frame " << f;
        // Multiplying by 0x010101 copies the grey into all three channels: 48 is 0x30 and gives
        // 0x303030. The alpha byte stays full.
        EXPECT_EQ(world.added[1].colour, 0xFF000000u | grey * 0x010101u) << "frame " << f;
        EXPECT_FLOAT_EQ(world.added[1].vy, -2.1f);
    }
}

TEST_F(KessaTest, WispDriftAndAngleComeFromThreeDrawsInOrder)
{
    Step();  // frame 1: odd
    // The script goes in after frame 1, which draws nothing, so its first value is the first draw
    // of frame 2. A draw added ahead of the wisp's own three would shift them and break this test.
    GameRandom::Script({40, 7, 300});
    Step();  // frame 2: r1 % 30 = 10, r2 % 30 = 7, r3 % 360 = 300
    ASSERT_EQ(S(0).stateFrame, 2);
    // The glow is added first and the wisp second, so the last entry is the wisp. The drift is the
    // difference of the first two draws, 3 * 0.015 = 0.045, and the third draw is an angle in
    // degrees turned to radians.
    const CharaEffectSpec& wisp = world.added.back();
    EXPECT_NEAR(wisp.vx, (10 - 7) * 0.015f, 1e-6);
    EXPECT_NEAR(wisp.angle, 300.0f * 0.017453292f, 1e-5);
}

TEST_F(KessaTest, RaceCompanionFollowsAtFifteenPercentAndIsReplacedAtASection)
{
    // This move set is not the one the fixture runs, so PostAction is called by hand and the state
    // frame is moved on by hand between calls.
    KessaRaceAction race;
    CharaData& rec = R(0);
    race.PostAction(rec);
    const float x0 = race.spirit.x;
    rec.status.stateFrame = 1;
    race.PostAction(rec);
    // The gap to the follow point is 10 after placing, so one frame closes 1.5 of it, against 0.5
    // for the ordinary companion.
    EXPECT_NEAR(race.spirit.x, x0 + ((kX0 - 30.0f) - x0) * 0.15f, 1e-4);
    rec.status.x = 500.0f;
    // With the flag set the companion is put straight at its starting offset instead of trailing
    // over the jump in x. The call also clears the flag, so the next frame follows as usual.
    rec.status.sectionEntered = 1;
    race.PostAction(rec);
    EXPECT_FLOAT_EQ(race.spirit.x, 500.0f - 40.0f);
    EXPECT_EQ(rec.status.sectionEntered, 0);
}

TEST_F(KessaTest, ASwordRunsOneLevelFasterAndJumpsOneFrameSooner)
{
    const int run = R(0).param.ratings[kRatingRun];
    const int jump = 5;  // eight frames plain: the bonus is not cut by the floor of 3
    // The qualified call goes past Kessa's override and gives the base figure. Both plain values
    // are taken before the sword is in hand, to compare against later.
    const float plain = K()->CharaGrappleAction::GetRunSpeed(R(0), run, S(0), 0);
    const int16_t plainJump = K()->CharaGrappleAction::GetJumpFrames(R(0), jump, S(0), 0);
    Give(0, ArmsList::kSword);
    // The last argument is the level bonus: holding a sword with bonus 0 has to equal the base
    // result with bonus 1.
    EXPECT_FLOAT_EQ(K()->GetRunSpeed(R(0), run, S(0), 0), K()->CharaGrappleAction::GetRunSpeed(R(0), run, S(0), 1));
    EXPECT_GT(K()->GetRunSpeed(R(0), run, S(0), 0), plain);
    // With the plain count of eight this expects seven. The floor of 3 is kept in the expression
    // because a high enough rating would reach it.
    EXPECT_EQ(K()->GetJumpFrames(R(0), jump, S(0), 0), std::max<int16_t>(3, plainJump - 1));
    R(0).DestroyHeldArms();
    // A second weapon of another kind shows that the bonus hangs on the sword and not on having
    // something in hand.
    Give(0, ArmsList::kBroom);
    EXPECT_FLOAT_EQ(K()->GetRunSpeed(R(0), run, S(0), 0), plain);
}

// Kessa presses B and body 1 (facing her, 60 away) presses A: its punch comes on its frame 5,
// inside the stance's window.
TEST_F(KessaTest, BareHandStanceParriesAnEnemyPunchAndCounters)
{
    Step(kB, kA);
    ASSERT_EQ(S(0).state, kStateAttackB);
    EXPECT_EQ(S(0).motion, 46);
    // Lines the loop below up with the stance's frame 1, so the punch arrives within its eight
    // steps.
    ASSERT_TRUE(StepUntil(0, kStateAttackB, 1));
    int parriedAt = -1;
    for (int k = 0; k < 8 && parriedAt < 0; ++k) {
        Step();
        // Word 1 of the stance is its parried flag. The loop stops on the very frame it is raised,
        // because the checks after it describe that frame.
        if (Word(0, 1) == 1) parriedAt = k;
    }
    ASSERT_GE(parriedAt, 0) << "never parried";
    EXPECT_EQ(S(0).motion, 47);
    // A parry stays in the same state but restarts its frame count, so the frames from here on are
    // counted from the parry and not from the button press.
    EXPECT_EQ(S(0).stateFrame, 0);
    EXPECT_EQ(S(0).defenceMode, 4);
    EXPECT_EQ(S(0).facing, 1);  // towards the attacker on the right
    EXPECT_FLOAT_EQ(S(1).vitality, 200.0f) << "the parried punch missed";
    Step();  // frame 1: the two counter hits
    ASSERT_EQ(attacks.size(), 2u);
    const float p = static_cast<float>(Power(kRatingAttack));
    // Both boxes go out under one attack id. The first is the long, low one at 2.5 times the
    // power, the second the short, taller one at 2 times.
    EXPECT_EQ(attacks[0].id, attacks[1].id);
    EXPECT_FLOAT_EQ(attacks[0].damage, p * 2.5f);
    EXPECT_FLOAT_EQ(attacks[1].damage, p * 2.0f);
    const float x = S(0).x;
    EXPECT_FLOAT_EQ(attacks[0].x1, x);
    EXPECT_FLOAT_EQ(attacks[0].x2, x + 85.0f);
    EXPECT_FLOAT_EQ(attacks[0].y1, kFloor - 60.0f);
    EXPECT_FLOAT_EQ(attacks[1].x2, x + 40.0f);
    EXPECT_FLOAT_EQ(attacks[1].y1, kFloor - 75.0f);
    EXPECT_FLOAT_EQ(attacks[0].z1, kZ - 18.0f);
    EXPECT_FLOAT_EQ(attacks[0].z2, kZ + 18.0f);
    EXPECT_EQ(attacks[0].launch, 1);
    EXPECT_EQ(attacks[0].flyingKind, 3u);
    EXPECT_FLOAT_EQ(attacks[0].knockBackX, 3.0f);
    EXPECT_FLOAT_EQ(attacks[0].knockBackY, -3.5f);
    // The stun value falls as the attack rating rises: a rating of 3 would give 5.
    const float stun = 8.0f - static_cast<float>(R(0).param.ratings[kRatingAttack]);
    EXPECT_FLOAT_EQ(attacks[0].stun, stun);
    EXPECT_FLOAT_EQ(attacks[1].stun, stun);
    EXPECT_EQ(S(0).defenceMode, 4);
    Step();
    EXPECT_EQ(S(0).defenceMode, 0);  // frame 2
    EXPECT_TRUE(attacks.empty());
    // The last step was frame 2, so 22 more reach frame 24, the last one of the counter.
    Steps(22);
    EXPECT_EQ(S(0).state, kStateAttackB);  // frame 24
    Step();
    EXPECT_EQ(S(0).state, kStateStand);  // frame 25
}

TEST_F(KessaTest, TheBareHandStanceNeverParriesANoCounterAttackOrItsOwnTeam)
{
    Step(kB);
    Step();
    Step();  // frame 2: the window is open
    // The attack is built by hand and the hook called directly, so the parry rule is judged alone,
    // with no frame run in between. The list keeps this same object, which is why changing a field
    // after Add still counts.
    auto* a = new AttackData;
    a->ownerTeam = 1;
    a->x1 = kX0 - 5.0f;
    a->x2 = kX0 + 5.0f;
    a->y1 = kFloor - 40.0f;
    a->y2 = kFloor - 30.0f;
    a->z1 = kZ - 10.0f;
    a->z2 = kZ + 10.0f;
    a->counterProof = 1;
    AttackList::GetInstance()->Add(a);
    auto* own = new AttackData;
    // It has the very same box as the first attack, so only its team can be the reason it is
    // refused.
    own->ownerTeam = 0;
    own->x1 = a->x1, own->x2 = a->x2, own->y1 = a->y1, own->y2 = a->y2, own->z1 = a->z1, own->z2 = a->z2;
    AttackList::GetInstance()->Add(own);
    // Both attacks lie inside the open window and the rectangle here, one ruled out by its
    // counterProof flag and the other by its team.
    EXPECT_FALSE(K()->AfterActionHook(R(0), cm->MainRecords()));
    EXPECT_EQ(Word(0, 1), 0);
    // Lifting the flag is the single change between the two calls, so it alone accounts for the
    // parry.
    a->counterProof = 0;
    K()->AfterActionHook(R(0), cm->MainRecords());
    EXPECT_EQ(Word(0, 1), 1);
    // The list is shared by the whole process, so the test empties it rather than leave its
    // attacks behind.
    AttackList::GetInstance()->Clear();
}

TEST_F(KessaTest, TheBladeStanceParriesAWeakObjectAndSlashesForNineFrames)
{
    ArmsDataClass* sword = Give(0, ArmsList::kSword);
    Step(kB);
    ASSERT_EQ(S(0).state, kStateWeaponThrow);
    EXPECT_EQ(S(0).motion, 46);
    const int32_t guardId = Word(0, 2), slashId = Word(0, 3);
    // The guard box and the slash boxes are live at the same time. Separate ids let the loop below
    // tell them apart.
    EXPECT_NE(guardId, slashId);
    Steps(2);  // frame 2
    auto* a = new AttackData;
    a->ownerTeam = 1;
    a->x1 = kX0 + 20.0f;
    a->x2 = kX0 + 30.0f;
    a->y1 = kFloor - 40.0f;
    a->y2 = kFloor - 30.0f;
    a->z1 = kZ - 10.0f;
    a->z2 = kZ + 10.0f;
    // The strength limit is tested on an attack marked as coming from an object: 3 is refused, 2
    // is parried.
    a->shotFlag = 1;
    a->strength = 3;  // an object attack this strong is not parried
    AttackList::GetInstance()->Add(a);
    K()->AfterActionHook(R(0), cm->MainRecords());
    EXPECT_EQ(Word(0, 1), 0);
    a->strength = 2;
    K()->AfterActionHook(R(0), cm->MainRecords());
    EXPECT_EQ(Word(0, 1), 1);
    // Removed before the frames run, so the hand-made attack plays no part in the sixteen steps
    // that follow.
    AttackList::GetInstance()->Clear();
    const int rating = R(0).param.ratings[kRatingWeapon];
    // Three spans run from the parry: two slash boxes on frames 1 to 9, defence mode 4 on the same
    // nine frames, and a guard box without damage on frames 1 to 15. Frame 16 is there to see the
    // guard end.
    for (int f = 1; f <= 16; ++f) {
        Step();
        ASSERT_EQ(S(0).stateFrame, f);
        const auto guard = AttacksWithId(static_cast<uint16_t>(guardId));
        const auto slash = AttacksWithId(static_cast<uint16_t>(slashId));
        EXPECT_EQ(guard.size(), f <= 15 ? 1u : 0u) << f;
        EXPECT_EQ(slash.size(), f <= 9 ? 2u : 0u) << f;
        if (!guard.empty()) {
            EXPECT_EQ(guard[0].hitRule, 11u);
            EXPECT_FLOAT_EQ(guard[0].damage, 0.0f);
            // Widths are compared rather than edges, so the check holds wherever the body stands.
            EXPECT_FLOAT_EQ(guard[0].x2 - guard[0].x1, 43.0f);
            EXPECT_FLOAT_EQ(guard[0].y1, S(0).y - 80.0f);
        }
        if (!slash.empty()) {
            EXPECT_FLOAT_EQ(slash[0].damage, K()->GetDamageRate(rating, S(0), static_cast<float>(sword->power)) * 2.5f);
            EXPECT_FLOAT_EQ(slash[0].x2 - slash[0].x1, 95.0f);
            EXPECT_FLOAT_EQ(slash[1].x2 - slash[1].x1, 45.0f);
            EXPECT_FLOAT_EQ(slash[0].knockBackX, 3.5f);
            EXPECT_FLOAT_EQ(slash[1].knockBackY, -3.5f);
            EXPECT_FLOAT_EQ(slash[0].stun, 8.0f - static_cast<float>(rating));
        }
        EXPECT_EQ(S(0).defenceMode, f < 10 ? 4 : 0) << f;
    }
}

TEST_F(KessaTest, TheBStanceCatchesAThrownSwordButNotAKnife)
{
    for (uint16_t kind : {ArmsList::kKnife, ArmsList::kSword}) {
        // A fresh start for each kind, so neither the stance nor a weapon from the first pass
        // carries over.
        Start(CharaName::Kessa, CharaName::Brame);
        Step(kB);
        Steps(2);
        std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(kind, 0, 0);
        // The list takes the weapon over below. This pointer stays behind to check that the object
        // in her hands is the same one and not a copy.
        ArmsDataClass* raw = w.get();
        raw->x = kX0 + 20.0f;
        raw->y = kFloor - 40.0f;
        raw->z = kZ;
        raw->facing = 0;
        raw->attacking = 1;
        raw->moving = 1;
        raw->pickable = 0;
        // The speed is tiny, so the weapon counts as flying but is still within reach when the
        // next step looks at it.
        raw->vx = -0.01f;
        ArmsList::GetInstance()->Add(std::move(w));
        world.effects.clear();
        Step();
        if (kind == ArmsList::kKnife) {
            EXPECT_NE(S(0).state, 59);  // it may hit her, it is never caught
            EXPECT_EQ(R(0).heldArms, nullptr);
        } else {
            EXPECT_EQ(S(0).state, 59);
            EXPECT_EQ(S(0).motion, 45);
            EXPECT_EQ(R(0).heldArms, raw);
            EXPECT_EQ(S(0).facing, 1);  // against the sword's facing
            ASSERT_FALSE(world.effects.empty());
            EXPECT_EQ(world.effects[0].type, 0);
            // The catch holds her for seven more steps and lets go on the eighth.
            Steps(7);
            EXPECT_EQ(S(0).state, 59);
            Step();
            EXPECT_EQ(S(0).state, kStateStand);
        }
    }
}

TEST_F(KessaTest, AFallingSwordThatIsNotAttackingIsNotCaught)
{
    Step(kB);
    Steps(2);
    std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0);
    ArmsDataClass* raw = w.get();
    // The same spot as the caught sword in the test above, so distance is not what refuses this
    // one.
    raw->x = kX0 + 20.0f;
    raw->y = kFloor - 40.0f;
    raw->z = kZ;
    raw->attacking = 0;  // dropped, not thrown
    raw->moving = 1;
    raw->falling = 1;
    raw->pickable = 0;
    ArmsList::GetInstance()->Add(std::move(w));
    Step();
    EXPECT_EQ(S(0).state, kStateAttackB);
    EXPECT_EQ(R(0).heldArms, nullptr);
}

TEST_F(KessaTest, RunningSwingWithABladeIsTheDashSlash)
{
    ArmsDataClass* sword = Give(0, ArmsList::kSword);
    // The opponent is moved well away from the start of the dash.
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, kStateRun);
    // One frame with forward held shows the run is really under way. The slash comes from pressing
    // A during it.
    Step(kRight);
    ASSERT_EQ(S(0).state, kStateRun);
    Step(kRight | kA);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 44);
    const int32_t id = Word(0, 0);
    // The dash speed builds on the overridden run speed, so the sword's extra level is already in
    // it before the 5.5 is added.
    const float s = K()->GetRunSpeed(R(0), R(0).param.ratings[kRatingRun], S(0), 0) + 5.5f;
    const int rating = R(0).param.ratings[kRatingWeapon];
    for (int f = 1; f <= 30; ++f) {
        const float x0 = S(0).x;
        ResetDraws();
        Step();
        if (f == 30) {
            EXPECT_EQ(S(0).state, kStateStand);
            break;
        }
        ASSERT_EQ(S(0).stateFrame, f);
        float vx = f < 20 ? s : 0.0f;
        // Full speed lasts through frame 7, then falls in thirteenths: 12/13 on frame 8, 1/13 on
        // frame 19 and nothing from frame 20.
        if (f >= 8 && f < 20) vx *= static_cast<float>(20 - f) / 13.0f;
        EXPECT_NEAR(S(0).x - x0, vx, 1e-4) << f;
        const auto slash = AttacksWithId(static_cast<uint16_t>(id));
        // The blade strikes on frames 2 to 7, all of them at full speed.
        EXPECT_EQ(slash.size(), f >= 2 && f <= 7 ? 1u : 0u) << f;
        if (!slash.empty()) {
            EXPECT_FLOAT_EQ(slash[0].damage, K()->GetDamageRate(rating, S(0), static_cast<float>(sword->power)) * 2.75f);
            // Facing right, the weapon's held box is mirrored about the body, so its right edge
            // gives x1 and its left edge x2. The box is then lengthened by 35 on the x1 side and
            // starts 20 lower than the held one.
            EXPECT_FLOAT_EQ(slash[0].x1, S(0).x - static_cast<float>(sword->heldBox.right) - 35.0f);
            EXPECT_FLOAT_EQ(slash[0].x2, S(0).x - static_cast<float>(sword->heldBox.left));
            EXPECT_FLOAT_EQ(slash[0].y1, S(0).y + static_cast<float>(sword->heldBox.top) + 20.0f);
            EXPECT_FLOAT_EQ(slash[0].knockBackY, -6.3f);
        }
        // After-images: r1 and r2 on frames 2 to 14, r1 only on 15 to 25; the companion's three
        // on every even frame.
        uint64_t images = 0;
        if (f >= 2 && f <= 14) images = 2;
        if (f >= 15 && f <= 25) images = 1;
        // Frame 2 makes 2 + 3 = 5 draws, frame 15 makes 1, frame 20 makes 1 + 3 = 4, and frame 26
        // is left with the companion's 3.
        EXPECT_EQ(Draws(), images + (f % 2 == 0 ? 3u : 0u)) << f;
    }
}

// The same sword and button without a run must fall through to the ordinary swing.
TEST_F(KessaTest, AStandingSwingStaysTheBaseSwing)
{
    Give(0, ArmsList::kSword);
    Step(kA);
    EXPECT_EQ(S(0).state, kStateSwing);
}

TEST_F(KessaTest, TheStancesFlashGreyAtFrame2AndWithoutAParryEndAtFrame59)
{
    struct Case {
        bool blade;
        int state;
        int16_t flash;
    };
    for (Case c : {Case{false, kStateAttackB, 42}, Case{true, kStateWeaponThrow, 45}}) {
        Start(CharaName::Kessa, CharaName::Brame);
        // Moved away in x and in depth, so nothing can set off the parry and the stance runs its
        // full length.
        Place(1, 800.0f, kFloor, 50.0f, 0);
        if (c.blade) Give(0, ArmsList::kSword);
        Step(kB);
        ASSERT_EQ(S(0).state, c.state);
        Step();
        EXPECT_EQ(S(0).tintTimer, 0) << c.blade;
        Step();  // frame 2
        EXPECT_EQ(S(0).tintColour, 0x808080u) << c.blade;
        // Set at frame 2; the body's own upkeep may already have counted one frame of it.
        EXPECT_GE(S(0).tintTimer, c.flash - 1) << c.blade;
        EXPECT_LE(S(0).tintTimer, c.flash) << c.blade;
        while (S(0).stateFrame < 58 && S(0).state == c.state) Step();
        // The loop above also stops if the state changes early. This check tells that apart from
        // reaching frame 58.
        ASSERT_EQ(S(0).stateFrame, 58) << c.blade;
        Step();
        EXPECT_EQ(S(0).state, kStateStand) << "frame 59, " << c.blade;
    }
}

// The stance's parry window and rectangle: bare hand frames 2..26 and x +-20, blade 2..33 and +-24,
// both y - 70 .. y.
TEST_F(KessaTest, TheParryWindowAndRectangleDependOnTheStance)
{
    struct Case {
        bool blade;
        int frame;
        float near, far;  // the enemy attack's x span, from the body's x
        bool parried;
    };
    // The cases come in pairs on either side of a limit: the last open frame and the first closed
    // one, then a box just inside the edge and one just outside. A box starting at 21 misses the
    // bare hand's 20 but is within the blade's 24.
    for (Case c : {Case{false, 26, 5.0f, 10.0f, true}, Case{false, 27, 5.0f, 10.0f, false},
                   Case{false, 2, 15.0f, 19.0f, true}, Case{false, 2, 21.0f, 26.0f, false},
                   Case{true, 33, 5.0f, 10.0f, true}, Case{true, 34, 5.0f, 10.0f, false},
                   Case{true, 2, 21.0f, 23.0f, true}, Case{true, 2, 25.0f, 30.0f, false}}) {
        Start(CharaName::Kessa, CharaName::Brame);
        Place(1, 800.0f, kFloor, 50.0f, 0);
        if (c.blade) Give(0, ArmsList::kSword);
        Step(kB);
        while (S(0).stateFrame < c.frame) Step();
        ASSERT_EQ(S(0).stateFrame, c.frame);
        auto* a = new AttackData;
        a->ownerTeam = 1;
        a->x1 = kX0 + c.near;
        a->x2 = kX0 + c.far;
        a->y1 = kFloor - 40.0f;
        a->y2 = kFloor - 30.0f;
        a->z1 = kZ - 10.0f;
        a->z2 = kZ + 10.0f;
        a->effectKind = 0;
        AttackList::GetInstance()->Add(a);
        // Emptied just before the hook, so the one effect counted below is the spark of this
        // parry.
        world.effects.clear();
        K()->AfterActionHook(R(0), cm->MainRecords());
        EXPECT_EQ(Word(0, 1), c.parried ? 1 : 0) << c.blade << " frame " << c.frame << " at " << c.near;
        if (c.parried) {
            // The spark sits where the attack box meets the rectangle.
            ASSERT_EQ(world.effects.size(), 1u);
            EXPECT_EQ(world.effects[0].type, 1);
            // In each parried case the attack box lies wholly inside the rectangle, so the overlap
            // is the box itself and the spark sits at its middle: 5 to 10 gives 7.5.
            EXPECT_FLOAT_EQ(world.effects[0].x, kX0 + (c.near + c.far) * 0.5f);
            EXPECT_FLOAT_EQ(world.effects[0].y, kFloor - 35.0f);
        } else {
            EXPECT_TRUE(world.effects.empty());
        }
        AttackList::GetInstance()->Clear();
    }
}

TEST_F(KessaTest, TheCatchReachesFiftyToEitherSide)
{
    struct Case {
        float dx;
        bool caught;
    };
    // The catch reaches further than the parry rectangle: 45 is outside the parry's 20 but is
    // still caught, on both sides.
    for (Case c : {Case{45.0f, true}, Case{-45.0f, true}, Case{55.0f, false}}) {
        Start(CharaName::Kessa, CharaName::Brame);
        Place(1, 800.0f, kFloor, 50.0f, 0);
        Step(kB);
        Steps(2);
        std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0);
        ArmsDataClass* raw = w.get();
        raw->x = kX0 + c.dx;
        raw->y = kFloor - 60.0f;
        raw->z = kZ;
        // The sword is made to face her from whichever side it is on, so the turn checked below
        // differs between the two sides.
        raw->facing = c.dx > 0.0f ? 0 : 1;
        raw->attacking = 1;
        raw->moving = 1;
        raw->pickable = 0;
        ArmsList::GetInstance()->Add(std::move(w));
        Step();
        EXPECT_EQ(S(0).state, c.caught ? 59 : kStateAttackB) << c.dx;
        EXPECT_EQ(R(0).heldArms == raw, c.caught) << c.dx;
        if (c.caught) {
            EXPECT_EQ(S(0).facing, c.dx > 0.0f ? 1 : 0) << "turned against the sword's facing";
        }
    }
}

TEST_F(KessaTest, BOnAReelingOpponentIsTheGrabOrWithForwardTheThrow)
{
    struct Case {
        uint16_t word;
        int state;
    };
    for (Case c : {Case{kB, kStateAttackB2}, Case{static_cast<uint16_t>(kB | kRight), kStateAttackB3}}) {
        Start(CharaName::Kessa, CharaName::Brame);
        Place(1, kX0 + 40.0f, kFloor, kZ, 0);
        S(1).state = kStateHitStun2;
        S(1).stateFrame = 0;
        // The stun is long enough that the opponent is still reeling when the button is read. That
        // condition is what turns B from the stance into a grab or throw.
        S(1).stun = 200;
        Step(c.word);
        EXPECT_EQ(S(0).state, c.state) << c.word;
    }
}

TEST_F(KessaTest, TheDashSlashAfterImagesGrowInAndSitBehind)
{
    Give(0, ArmsList::kSword);
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, kStateRun);
    Step(kRight);
    Step(kRight | kA);
    ASSERT_EQ(S(0).state, 58);
    for (int f = 1; f <= 26; ++f) {
        world.added.clear();
        Step();
        ASSERT_EQ(S(0).stateFrame, f);
        std::vector<CharaEffectSpec> images;
        for (const CharaEffectSpec& e : world.added)
            if (e.drawFlags == 5) images.push_back(e);
        ASSERT_EQ(images.size(), f >= 2 && f <= 25 ? 2u : 0u) << f;
        if (images.empty()) continue;
        // A stretches the width, B the height, and C dims the colour. They stay at 1 on frames 6
        // to 14.
        float A = 1.0f, B = 1.0f, C = 1.0f;
        // The height grows in over frames 2 to 5 as 0.2, 0.4, 0.6, 0.8, while the brightness is
        // full from the start.
        if (f < 6) B = static_cast<float>(f - 1) * 0.2f;
        if (f > 14) {
            const float u = static_cast<float>(f - 14);
            A = 1.0f + 0.1f * u;
            // Frame 15 gives A 1.1 and B 0.9. By frame 25 the sum would be -0.1, so it is held at
            // 0 to keep the height and the grey from going negative.
            B = std::max(0.0f, 1.0f - 0.1f * u);
            C = B;
        }
        const CharaEffectSpec& first = images[0];
        const CharaEffectSpec& second = images[1];
        // scale x = A (1 + 0.01 r1), scale y = B (1 + 0.01 r1): their ratio is B / A.
        if (first.scaleX != 0.0f) {
            // The random draw scales width and height alike, so it cancels in the ratio and the
            // test needs no script.
            EXPECT_NEAR(first.scaleY / first.scaleX, B / A, 1e-4) << f;
        }
        EXPECT_FLOAT_EQ(second.scaleX, first.scaleX) << f;
        // The flatter the image, the further back it sits: 30 at full height, 100 when B is 0. The
        // cast drops the fraction before the 30 is added.
        const float back = static_cast<float>(static_cast<int>((1.0f - B) * 70.0f) + 30);
        EXPECT_FLOAT_EQ(first.x, S(0).x - back) << f;  // facing right: behind is -x
        EXPECT_FLOAT_EQ(first.y, S(0).y + (1.0f - A) * 13.0f + 10.0f) << f;
        // The second image has half the grey of the first: 128 and 64 at full brightness, 115 and
        // 58 on frame 15.
        const uint32_t g1 = static_cast<uint32_t>(std::lround(C * 128.0f));
        const uint32_t g2 = static_cast<uint32_t>(std::lround(C * 64.0f));
        EXPECT_EQ(first.colour, 0xFF000000u | g1 * 0x010101u) << f;
        EXPECT_EQ(second.colour, 0xFF000000u | g2 * 0x010101u) << f;
        EXPECT_EQ(first.life, 1);
        EXPECT_EQ(first.mirror, 1);
    }
}

}  // namespace
