// Character 12: the companion's follow and draws, the parry stances and their counters, the catch
// of a thrown blade, the dash slash, and the race variant's companion.
#include <gtest/gtest.h>

#include <memory>

#include "arms/ArmsList.h"
#include "chara/CharaRaceAction.h"
#include "moves/KessaAction.h"
#include "moves/KessaRaceAction.h"
#include "moves/MoveSetFixture.h"

namespace {

constexpr uint16_t kB = kInputB, kA = kInputA, kRight = kInputRight;

class KessaTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Kessa, CharaName::Brame); }
    KessaAction* K() { return As<KessaAction>(0); }
    // A weapon of a kind put in body i's hands.
    ArmsDataClass* Give(int i, uint16_t kind)
    {
        std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(kind, 0, 0);
        ArmsDataClass* raw = w.release();
        R(i).HoldArms(raw);
        return raw;
    }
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
    const float x0 = sp.x, y0 = sp.y;
    Step();
    // x += sin(0) * 0.45 + ((x - 30) - x0) * 0.05; y += cos(0) * 0.5 + ((y - 35) - y0) * 0.05.
    EXPECT_NEAR(sp.x, x0 + ((kX0 - 30.0f) - x0) * 0.05f, 1e-4);
    EXPECT_NEAR(sp.y, y0 + 0.5f + ((kFloor - 35.0f) - y0) * 0.05f, 1e-4);
    EXPECT_FLOAT_EQ(sp.phaseA, 1.0f);
    EXPECT_FLOAT_EQ(sp.phaseB, 0.75f);
}

TEST_F(KessaTest, WispsDrawThreeTimesOnEvenFramesOnly)
{
    // A standing body counts its state frames 1, 2, 3...; each frame adds a glow and a wisp.
    for (int k = 0; k < 6; ++k) {
        world.added.clear();
        ResetDraws();
        Step();
        const int f = S(0).stateFrame;
        EXPECT_EQ(Draws(), f % 2 == 0 ? 3u : 0u) << "frame " << f;
        ASSERT_EQ(world.added.size(), 2u);
        EXPECT_EQ(world.added[0].animIndex, 1);  // the glow
        EXPECT_EQ(world.added[0].life, 4);
        EXPECT_EQ(world.added[1].animIndex, f % 2 == 0 ? 2 : 1);
        EXPECT_EQ(world.added[1].life, f % 2 == 0 ? 35 : 30);
        EXPECT_FLOAT_EQ(world.added[1].vy, -2.1f);
    }
}

TEST_F(KessaTest, WispDriftAndAngleComeFromThreeDrawsInOrder)
{
    Step();  // frame 1: odd
    GameRandom::Script({40, 7, 300});
    Step();  // frame 2: r1 % 30 = 10, r2 % 30 = 7, r3 % 360 = 300
    ASSERT_EQ(S(0).stateFrame, 2);
    const CharaEffectSpec& wisp = world.added.back();
    EXPECT_NEAR(wisp.vx, (10 - 7) * 0.015f, 1e-6);
    EXPECT_NEAR(wisp.angle, 300.0f * 0.017453292f, 1e-5);
}

TEST_F(KessaTest, RaceCompanionFollowsAtFifteenPercentAndIsReplacedAtASection)
{
    KessaRaceAction race;
    CharaData& rec = R(0);
    race.PostAction(rec);
    const float x0 = race.spirit.x;
    rec.status.stateFrame = 1;
    race.PostAction(rec);
    EXPECT_NEAR(race.spirit.x, x0 + ((kX0 - 30.0f) - x0) * 0.15f, 1e-4);
    rec.status.x = 500.0f;
    rec.status.sectionEntered = 1;
    race.PostAction(rec);
    EXPECT_FLOAT_EQ(race.spirit.x, 500.0f - 40.0f);
    EXPECT_EQ(rec.status.sectionEntered, 0);
}

TEST_F(KessaTest, ASwordRunsOneLevelFasterAndJumpsOneFrameSooner)
{
    const int run = R(0).param.ratings[kRatingRun];
    const int jump = 5;  // eight frames plain: the bonus is not cut by the floor of 3
    const float plain = K()->CharaGrappleAction::GetRunSpeed(R(0), run, S(0), 0);
    const int16_t plainJump = K()->CharaGrappleAction::GetJumpFrames(R(0), jump, S(0), 0);
    Give(0, ArmsList::kSword);
    EXPECT_FLOAT_EQ(K()->GetRunSpeed(R(0), run, S(0), 0), K()->CharaGrappleAction::GetRunSpeed(R(0), run, S(0), 1));
    EXPECT_GT(K()->GetRunSpeed(R(0), run, S(0), 0), plain);
    EXPECT_EQ(K()->GetJumpFrames(R(0), jump, S(0), 0), std::max<int16_t>(3, plainJump - 1));
    R(0).DestroyHeldArms();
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
    ASSERT_TRUE(StepUntil(0, kStateAttackB, 1));
    int parriedAt = -1;
    for (int k = 0; k < 8 && parriedAt < 0; ++k) {
        Step();
        if (Word(0, 1) == 1) parriedAt = k;
    }
    ASSERT_GE(parriedAt, 0) << "never parried";
    EXPECT_EQ(S(0).motion, 47);
    EXPECT_EQ(S(0).stateFrame, 0);
    EXPECT_EQ(S(0).defenceMode, 4);
    EXPECT_EQ(S(0).facing, 1);  // towards the attacker on the right
    EXPECT_FLOAT_EQ(S(1).vitality, 200.0f) << "the parried punch missed";
    Step();  // frame 1: the two counter hits
    ASSERT_EQ(attacks.size(), 2u);
    const float p = static_cast<float>(Power(kRatingAttack));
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
    EXPECT_EQ(S(0).defenceMode, 4);
    Step();
    EXPECT_EQ(S(0).defenceMode, 0);  // frame 2
    EXPECT_TRUE(attacks.empty());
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
    own->ownerTeam = 0;
    own->x1 = a->x1, own->x2 = a->x2, own->y1 = a->y1, own->y2 = a->y2, own->z1 = a->z1, own->z2 = a->z2;
    AttackList::GetInstance()->Add(own);
    EXPECT_FALSE(K()->AfterActionHook(R(0), cm->MainRecords()));
    EXPECT_EQ(Word(0, 1), 0);
    a->counterProof = 0;
    K()->AfterActionHook(R(0), cm->MainRecords());
    EXPECT_EQ(Word(0, 1), 1);
    AttackList::GetInstance()->Clear();
}

TEST_F(KessaTest, TheBladeStanceParriesAWeakObjectAndSlashesForNineFrames)
{
    ArmsDataClass* sword = Give(0, ArmsList::kSword);
    Step(kB);
    ASSERT_EQ(S(0).state, kStateWeaponThrow);
    EXPECT_EQ(S(0).motion, 46);
    const int32_t guardId = Word(0, 2), slashId = Word(0, 3);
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
    a->shotFlag = 1;
    a->strength = 3;  // an object attack this strong is not parried
    AttackList::GetInstance()->Add(a);
    K()->AfterActionHook(R(0), cm->MainRecords());
    EXPECT_EQ(Word(0, 1), 0);
    a->strength = 2;
    K()->AfterActionHook(R(0), cm->MainRecords());
    EXPECT_EQ(Word(0, 1), 1);
    AttackList::GetInstance()->Clear();
    const int rating = R(0).param.ratings[kRatingWeapon];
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
            EXPECT_FLOAT_EQ(guard[0].x2 - guard[0].x1, 43.0f);
            EXPECT_FLOAT_EQ(guard[0].y1, S(0).y - 80.0f);
        }
        if (!slash.empty()) {
            EXPECT_FLOAT_EQ(slash[0].damage, K()->GetDamageRate(rating, S(0), static_cast<float>(sword->power)) * 2.5f);
            EXPECT_FLOAT_EQ(slash[0].x2 - slash[0].x1, 95.0f);
            EXPECT_FLOAT_EQ(slash[1].x2 - slash[1].x1, 45.0f);
            EXPECT_FLOAT_EQ(slash[0].knockBackX, 3.5f);
        }
        EXPECT_EQ(S(0).defenceMode, f < 10 ? 4 : 0) << f;
    }
}

TEST_F(KessaTest, TheBStanceCatchesAThrownSwordButNotAKnife)
{
    for (uint16_t kind : {ArmsList::kKnife, ArmsList::kSword}) {
        Start(CharaName::Kessa, CharaName::Brame);
        Step(kB);
        Steps(2);
        std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(kind, 0, 0);
        ArmsDataClass* raw = w.get();
        raw->x = kX0 + 20.0f;
        raw->y = kFloor - 40.0f;
        raw->z = kZ;
        raw->facing = 0;
        raw->attacking = 1;
        raw->moving = 1;
        raw->pickable = 0;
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
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, kStateRun);
    Step(kRight);
    ASSERT_EQ(S(0).state, kStateRun);
    Step(kRight | kA);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 44);
    const int32_t id = Word(0, 0);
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
        if (f >= 8 && f < 20) vx *= static_cast<float>(20 - f) / 13.0f;
        EXPECT_NEAR(S(0).x - x0, vx, 1e-4) << f;
        const auto slash = AttacksWithId(static_cast<uint16_t>(id));
        EXPECT_EQ(slash.size(), f >= 2 && f <= 7 ? 1u : 0u) << f;
        if (!slash.empty()) {
            EXPECT_FLOAT_EQ(slash[0].damage, K()->GetDamageRate(rating, S(0), static_cast<float>(sword->power)) * 2.75f);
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
        EXPECT_EQ(Draws(), images + (f % 2 == 0 ? 3u : 0u)) << f;
    }
}

TEST_F(KessaTest, AStandingSwingStaysTheBaseSwing)
{
    Give(0, ArmsList::kSword);
    Step(kA);
    EXPECT_EQ(S(0).state, kStateSwing);
}

}  // namespace
