// Character 33's move set on the flat bench: the fireball on the ground with its recoil and muzzle
// flash, the jumping fireball's stall at height 106, the turning command's recogniser in both
// senses, the dive's gate, strengths, held opponent, landing blast and weapon clearing, the sun with
// its growth, pull and strikes and the stage-wide blast, and that she never keeps a weapon.
#include <gtest/gtest.h>

#include <cmath>

#include "arms/ArmsList.h"
#include "arms/Corestorm.h"
#include "chara/CharaId.h"
#include "moves/MoveSetFixture.h"
#include "moves/PerdoAction.h"

namespace {

constexpr uint16_t kU = kInputUp, kD = kInputDown, kL = kInputLeft, kR = kInputRight;
constexpr uint16_t kA = kInputA, kB = kInputB, kJ = kInputJump;

class PerdoTest : public MoveSetFixture {
protected:
    PerdoAction* Perdo() { return As<PerdoAction>(0); }
    // Body 1 staggered 40 ahead of her, and a full turn with the button given as the newest word.
    void DiveCommand(uint16_t button)
    {
        Start(CharaName::Perdo, CharaName::Brame);
        Place(1, kX0 + 40.0f, kFloor, kZ, 0);
        S(1).state = kStateHitStun2;
        PrimeHistory(0, {kR, kD, kL});
        Step(kU | button);
    }
};

TEST_F(PerdoTest, TheTurnRecogniser)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> h;  // newest first
        bool turn;
    };
    const Case cases[] = {
        {"up left down right", {kU, kL, kD, kR}, true},
        {"up right down left", {kU, kR, kD, kL}, true},
        {"starting from down", {kD, kR, kU, kL}, true},
        {"held directions", {kU, kU, kL, kL, kD, kD, kR}, true},
        {"diagonals", {kU | kL, kL, kL | kD, kD | kR}, true},
        {"two steps only", {kU, kL, kD}, false},
        {"mixed senses", {kU, kL, kU, kR}, false},
        {"neutral between", {kU, 0, kL, 0, kD, 0, kR}, false},
        {"nothing newest", {0, kU, kL, kD, kR}, false},
        {"back and forth", {kU, kD, kU, kD}, false},
    };
    for (const Case& c : cases) {
        uint16_t h[kInputHistorySize] = {};
        for (size_t k = 0; k < c.h.size(); ++k) h[k] = c.h[k];
        EXPECT_EQ(PerdoAction::HasFullTurn(h), c.turn) << c.name;
    }
}

TEST_F(PerdoTest, TheDiveNeedsAStaggeredBodyAButtonAndATurn)
{
    DiveCommand(kB);
    EXPECT_EQ(S(0).state, 58);
    EXPECT_EQ(Word(0, PerdoAction::kStrength), 0);
    EXPECT_EQ(Word(0, PerdoAction::kHeld), 1);
    DiveCommand(kA);
    EXPECT_EQ(Word(0, PerdoAction::kStrength), 1);
    DiveCommand(kJ);
    EXPECT_EQ(Word(0, PerdoAction::kStrength), 2);
    // No button, no staggered body, no turn: nothing.
    DiveCommand(0);
    EXPECT_NE(S(0).state, 58);
    Start(CharaName::Perdo, CharaName::Brame);
    Place(1, kX0 + 40.0f, kFloor, kZ, 0);
    PrimeHistory(0, {kR, kD, kL});
    Step(kU | kB);
    EXPECT_NE(S(0).state, 58);
    Start(CharaName::Perdo, CharaName::Brame);
    Place(1, kX0 + 40.0f, kFloor, kZ, 0);
    S(1).state = kStateHitStun2;
    PrimeHistory(0, {kL, kD, kL});
    Step(kU | kB);
    EXPECT_NE(S(0).state, 58);
    // The body must be within reach: 70 ahead, 15 + 55 behind.
    Start(CharaName::Perdo, CharaName::Brame);
    Place(1, kX0 + 80.0f, kFloor, kZ, 0);
    S(1).state = kStateHitStun2;
    PrimeHistory(0, {kR, kD, kL});
    Step(kU | kB);
    EXPECT_NE(S(0).state, 58);
}

TEST_F(PerdoTest, TheShortDiveRisesHangsDivesAndBlasts)
{
    DiveCommand(kB);
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 46);
    Steps(13);
    EXPECT_EQ(Word(0, PerdoAction::kPhase), 0);
    Step();  // frame 14: the leap
    EXPECT_EQ(Word(0, PerdoAction::kPhase), 1);
    EXPECT_EQ(S(0).airborne, 1);
    EXPECT_EQ(S(1).state, kStateHitStun2);  // held staggered
    Steps(23);
    ASSERT_EQ(Word(0, PerdoAction::kPhase), 2);
    EXPECT_FLOAT_EQ(WordF(0, 11), 5.6f);
    ASSERT_TRUE([&] {
        for (int k = 0; k < 100; ++k) {
            if (Word(0, PerdoAction::kPhase) == 3) return true;
            Step();
        }
        return false;
    }());
    EXPECT_EQ(S(0).airborne, 0);
    EXPECT_EQ(Word(0, PerdoAction::kHeld), -1);
    Steps(5);
    Step();  // frame 6: the blast
    std::vector<AttackSnap> own;
    for (const AttackSnap& a : attacks)
        if (a.ownerTeam == 0) own.push_back(a);
    ASSERT_EQ(own.size(), 1u);
    const AttackSnap& b = own[0];
    EXPECT_FLOAT_EQ(b.damage, 48.0f);
    EXPECT_FLOAT_EQ(b.stun, 6.0f);
    EXPECT_FLOAT_EQ(b.x1, S(0).x - 90.0f);
    EXPECT_FLOAT_EQ(b.x2, S(0).x + 90.0f);
    EXPECT_FLOAT_EQ(b.y1, S(0).y - 300.0f);
    EXPECT_FLOAT_EQ(b.y2, S(0).y + 1.0f);
    EXPECT_FLOAT_EQ(b.z1, kZ - 26.0f);
    EXPECT_FLOAT_EQ(b.knockBackY, -14.0f);
    EXPECT_EQ(b.flyingKind, 4u);
    EXPECT_EQ(b.pushFromCentre, 1);
    Steps(32);
    EXPECT_EQ(S(0).state, 58);
    Step();  // frame 39
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(PerdoTest, TheGroundBlastClearsTheWeaponsInItsBox)
{
    DiveCommand(kA);
    ArmsList* list = ArmsList::GetInstance();
    auto near = list->Create(ArmsList::kSword, 0, 0);
    near->x = kX0 + 100.0f;
    near->y = kFloor;
    near->z = kZ;
    list->Add(std::move(near));
    auto far = list->Create(ArmsList::kSword, 0, 0);
    far->x = 800.0f;
    far->y = kFloor;
    far->z = kZ;
    list->Add(std::move(far));
    ASSERT_EQ(Objects(), 2);
    for (int k = 0; k < 300 && !(Word(0, PerdoAction::kPhase) == 3 && S(0).stateFrame == 6); ++k) Step();
    ASSERT_EQ(S(0).stateFrame, 6);
    EXPECT_EQ(Objects(), 1);
    EXPECT_FLOAT_EQ(Object(1)->x, 800.0f);
}

TEST_F(PerdoTest, TheSunGrowsPullsAndEndsInTheStageWideBlast)
{
    DiveCommand(kJ);
    for (int k = 0; k < 400 && Word(0, PerdoAction::kPhase) != 4; ++k) Step();
    ASSERT_EQ(Word(0, PerdoAction::kPhase), 4);
    EXPECT_EQ(S(0).motion, 47);
    EXPECT_EQ(S(0).defenceMode, 4);
    Place(1, kX0 + 150.0f, kFloor, kZ, 0);
    S(1).state = kStateStand;
    world.added.clear();
    Steps(10);  // frame 10: the pull and the sun begin
    const float x1 = S(1).x;
    Step();
    EXPECT_LT(S(1).x, x1);  // drawn toward her
    Steps(20);
    EXPECT_FLOAT_EQ(WordF(0, PerdoAction::kSunHeight), 100.0f + 3.0f * 10.0f + 1.0f * 12.0f);
    int suns = 0;
    for (const CharaEffectSpec& e : world.added)
        if (e.sheets != nullptr && (e.animIndex == 0 || e.animIndex == 1) && e.life == 1) suns++;
    EXPECT_EQ(suns, 2 * 22);
    bool blast = false;
    for (int f = 32; f <= 245; ++f) {
        Step();
        if (f != 245) continue;
        for (const AttackSnap& a : attacks)
            if (a.ownerTeam == 0 && a.damage == 50.0f) {
                blast = true;
                EXPECT_FLOAT_EQ(a.x1, -5000.0f);
                EXPECT_FLOAT_EQ(a.x2, 5000.0f);
                EXPECT_FLOAT_EQ(a.knockBackY, -23.0f);
                EXPECT_EQ(a.hitRule, 12u);
            }
    }
    EXPECT_TRUE(blast);
    ASSERT_TRUE(StepUntil(0, kStateStand, 80));
}

TEST_F(PerdoTest, TheGroundFireballRecoilsAndFlashes)
{
    Start(CharaName::Perdo);
    Step(kA);
    ASSERT_EQ(S(0).state, kStateAttackA);
    EXPECT_EQ(S(0).motion, 44);
    Steps(13);
    ASSERT_EQ(Objects(), 1);  // frame 13
    auto* orb = dynamic_cast<Corestorm*>(Object(1));
    ASSERT_NE(orb, nullptr);
    EXPECT_FLOAT_EQ(orb->damage, 48.0f);
    EXPECT_FLOAT_EQ(orb->vx, 0.8f);
    EXPECT_FLOAT_EQ(orb->vy, -0.8f);
    EXPECT_EQ(orb->colour, 0xFF808080u);
    EXPECT_EQ(orb->owner, 0);
    EXPECT_EQ(orb->effectSet, R(0).effectSets[0].get());
    // Made at (x + 44, y - 62) and swollen one frame: 4 forward and 4 up.
    EXPECT_FLOAT_EQ(orb->x, S(0).x + 44.0f + 4.0f);
    EXPECT_FLOAT_EQ(orb->y, S(0).y - 62.0f - 4.0f);
    Steps(9);
    world.added.clear();
    ResetDraws();
    Step();  // frame 23: the muzzle flash
    EXPECT_EQ(Draws(), 64u);
    ASSERT_EQ(world.added.size(), 17u);
    EXPECT_EQ(world.added[0].animIndex, 2);
    EXPECT_EQ(world.added[0].colour, 0x80FFFFFFu);
    EXPECT_NEAR(world.added[0].angle, 45.0f * 0.01745328f, 1e-6f);
    const float x = S(0).x;
    Steps(5);  // to frame 28: the recoil slides back
    EXPECT_NEAR(S(0).x, x - 9.0f * 0.76f, 1e-4f);
    ASSERT_TRUE(StepUntil(0, kStateStand, 60));
    EXPECT_LT(S(0).x, x - 20.0f);
}

TEST_F(PerdoTest, TheJumpingFireballStallsAtHeight106)
{
    Start(CharaName::Perdo);
    Place(0, kX0, kFloor - 20.0f, kZ, 1);
    Enter(0, kStateFall);
    Enter(0, kStateAirAttackA);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    Steps(17);
    EXPECT_NEAR(S(0).y, -106.0f, 1e-3f);
    Steps(15);  // frames 18 to 32: still
    EXPECT_NEAR(S(0).y, -106.0f, 1e-3f);
    ASSERT_EQ(Objects(), 1);
    auto* orb = dynamic_cast<Corestorm*>(Object(1));
    ASSERT_NE(orb, nullptr);
    EXPECT_FLOAT_EQ(orb->vy, 0.8f);
    Step();  // frame 33: pushed back and up
    EXPECT_LT(S(0).x, kX0);
    EXPECT_LT(S(0).y, -106.0f);
    ASSERT_TRUE(StepUntil(0, kStateLanding, 120));
}

TEST_F(PerdoTest, SheNeverKeepsAWeapon)
{
    Start(CharaName::Perdo);
    R(0).HoldArms(ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0).release());
    ASSERT_NE(R(0).heldArms, nullptr);
    Step();
    EXPECT_EQ(R(0).heldArms, nullptr);
    uint16_t h[kInputHistorySize] = {kA};
    EXPECT_EQ(Perdo()->CheckPickUp(R(0), h), -1);
    EXPECT_FALSE(Perdo()->CheckLiftOrPickUp(R(0)));
}

TEST_F(PerdoTest, StrengthTables)
{
    struct Case {
        int strength, hang;
        float damage, scale;
    };
    for (Case c : {Case{0, 23, 48.0f, 1.0f}, Case{1, 60, 72.0f, 3.0f}, Case{2, 120, 32.0f, 3.4f}}) {
        EXPECT_EQ(PerdoAction::HangFrames(c.strength), c.hang);
        EXPECT_FLOAT_EQ(PerdoAction::BlastDamage(c.strength), c.damage);
        EXPECT_FLOAT_EQ(PerdoAction::BlastScale(c.strength), c.scale);
    }
}

TEST_F(PerdoTest, TheGroundFireballEndsAtFrame61)
{
    Start(CharaName::Perdo);
    Step(kA);
    ASSERT_EQ(S(0).state, kStateAttackA);
    Steps(60);
    EXPECT_EQ(S(0).state, kStateAttackA);
    EXPECT_EQ(S(0).stateFrame, 60);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(PerdoTest, TheMuzzleSparksTakeTheirDrawsInOrder)
{
    Start(CharaName::Perdo);
    Step(kA);
    Steps(22);
    world.added.clear();
    // The first spark: angle 45, x speed draw 3, y speed draw 15, life draw 5.
    GameRandom::Script({45, 3, 15, 5});
    Step();  // frame 23
    ASSERT_EQ(world.added.size(), 17u);
    const CharaEffectSpec& e = world.added[1];
    const float r = 45.0f * 0.01745328f, sb = std::sin(45.0f * 0.01745328f);
    EXPECT_EQ(e.animIndex, 4);
    EXPECT_FLOAT_EQ(e.angle, r);
    EXPECT_FLOAT_EQ(e.vx, (-1.6f - 0.3f) * std::sin(r) * sb);
    EXPECT_FLOAT_EQ(e.vy, (1.6f + 1.5f) * std::cos(r) * sb);
    EXPECT_EQ(e.life, 19);
    EXPECT_EQ(e.fadeStart, 7);
}

TEST_F(PerdoTest, TheJumpingFireballLeavesBelowHerAndSheIsPushedBack)
{
    Start(CharaName::Perdo);
    Place(0, kX0, kFloor - 20.0f, kZ, 1);
    Enter(0, kStateFall);
    Enter(0, kStateAirAttackA);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    Steps(24);  // frame 24: the fireball
    ASSERT_EQ(Objects(), 1);
    auto* orb = dynamic_cast<Corestorm*>(Object(1));
    ASSERT_NE(orb, nullptr);
    // Made at (x + 44, y - 6) and swollen one frame: 4 forward and, falling, 4 down.
    EXPECT_FLOAT_EQ(orb->x, S(0).x + 44.0f + 4.0f);
    EXPECT_FLOAT_EQ(orb->y, S(0).y - 6.0f + 4.0f);
    EXPECT_FLOAT_EQ(orb->vx, 0.8f);
    Steps(8);  // to frame 32
    const float x = S(0).x, y = S(0).y;
    // Frame 33: back 2 and up 4 (her fall count, kept from the fall she jumped from, is past the
    // fall rule's halving step and not yet at its gravity).
    Step();
    EXPECT_NEAR(S(0).x, x - 2.0f, 1e-4f);
    EXPECT_NEAR(S(0).y, y - 4.0f, 1e-4f);
}

TEST_F(PerdoTest, TheRiseSlowsFromFrame5)
{
    DiveCommand(kB);
    ASSERT_EQ(S(0).state, 58);
    Steps(14);  // frame 14: the leap
    ASSERT_EQ(Word(0, PerdoAction::kPhase), 1);
    const float y = S(0).y;
    Step();
    EXPECT_NEAR(S(0).y, y - 2.0f, 1e-4f);
    Steps(19);  // to frame 20: 2.0 for four frames, then 0.1 less each frame
    EXPECT_NEAR(S(0).y, y - 26.4f, 1e-2f);
}

TEST_F(PerdoTest, TheHeldOpponentIsLetGoWhenItsDefenceChanges)
{
    DiveCommand(kB);
    ASSERT_EQ(Word(0, PerdoAction::kHeld), 1);
    Steps(16);
    ASSERT_EQ(Word(0, PerdoAction::kHeld), 1);
    S(1).defenceMode = 1;
    Step();
    EXPECT_EQ(Word(0, PerdoAction::kHeld), -1);
}

TEST_F(PerdoTest, TheLandingRingGrowsByStrength)
{
    struct Case {
        uint16_t button;
        float m;
    };
    for (Case c : {Case{kB, 1.0f}, Case{kA, 3.0f}}) {
        DiveCommand(c.button);
        world.added.clear();
        for (int k = 0; k < 300 && Word(0, PerdoAction::kPhase) != 3; ++k) Step();
        ASSERT_EQ(Word(0, PerdoAction::kPhase), 3);
        int rings = 0;
        for (const CharaEffectSpec& e : world.added)
            if (e.animIndex == 2 && e.latePass == 1 && e.life == 10) {
                rings++;
                EXPECT_FLOAT_EQ(e.scaleStepX, 0.198f * c.m + 0.12f);
                EXPECT_FLOAT_EQ(e.scaleStepY, 0.0418f * c.m + 0.024f);
                EXPECT_FLOAT_EQ(e.scaleX, 0.0f);
            }
        EXPECT_EQ(rings, 1);
    }
}

TEST_F(PerdoTest, TheSunsTimeline)
{
    DiveCommand(kJ);
    for (int k = 0; k < 400 && Word(0, PerdoAction::kPhase) != 3; ++k) Step();
    ASSERT_EQ(Word(0, PerdoAction::kPhase), 3);
    Steps(29);
    EXPECT_EQ(Word(0, PerdoAction::kPhase), 3);
    Step();  // landed frame 30: the sun
    ASSERT_EQ(Word(0, PerdoAction::kPhase), 4);
    EXPECT_EQ(S(0).stateFrame, 0);
    // Body 1 off to the side, standing: pulled, and held once under the sun.
    Place(1, S(0).x + 100.0f, kFloor, S(0).z + 100.0f, 0);
    S(1).state = kStateStand;
    S(1).defenceMode = 0;
    Steps(10);  // frame 10: P 0.06
    EXPECT_NEAR(WordF(0, PerdoAction::kSunSize), 0.06f, 1e-5f);
    const CharaStatus v = S(1);
    const float a = std::atan2(S(0).x - v.x, S(0).z + 2.0f - v.z);
    Step();  // frame 11
    EXPECT_NEAR(S(1).x, v.x + 2.0f * 0.06f * std::sin(a), 1e-4f);
    EXPECT_NEAR(S(1).z, v.z + 2.6f * 0.06f * std::cos(a), 1e-4f);
    // The size: 0.06 a frame up to its cap of 0.5 (frame 18), then 0.01 a frame.
    Steps(20);  // to frame 31
    EXPECT_NEAR(WordF(0, PerdoAction::kSunSize), 0.51f + 13 * 0.01f, 1e-4f);
    // Strikes every 4th frame, sparks every 6th frame from 31.
    std::vector<int> strikes, sparks;
    for (int f = 32; f <= 48; ++f) {
        world.added.clear();
        Step();
        for (const AttackSnap& r : attacks)
            if (r.ownerTeam == 0 && r.damage == 1.0f) strikes.push_back(f);
        int n = 0;
        for (const CharaEffectSpec& e : world.added)
            if (e.animIndex == 7) n++;
        if (n > 0) {
            sparks.push_back(f);
            EXPECT_EQ(n, 10);
        }
    }
    EXPECT_EQ(strikes, (std::vector<int>{32, 36, 40, 44, 48}));
    EXPECT_EQ(sparks, (std::vector<int>{36, 42, 48}));
    // Under the sun body 1 gets the hold record, queued on it alone.
    Place(1, S(0).x, kFloor, S(0).z, 0);
    S(1).defenceMode = 0;
    const uint16_t words[4] = {0, 0, 0, 0};
    cm->UpdateActions(1, nullptr, words);
    const AttackData* q = S(1).queuedAttacks;
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->hitRule, 12u);
    EXPECT_FLOAT_EQ(q->knockBackY, -8.0f);
    EXPECT_FLOAT_EQ(q->damage, 0.0f);
    AttackList::GetInstance()->Clear();
    while (S(0).stateFrame < 309) Step();
    EXPECT_EQ(S(0).state, 58);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

}  // namespace
