// Quantrel: the lunge from the second attack with forward, the hop from down, down + A, their
// poison boxes and clouds (draws and effects), the poison back on the striker, the poisoned lift,
// the held weapon's endless poison, the companion's trailing step and poses, the race companion.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "arms/ArmsDataClass.h"
#include "chara/CharaMotion.h"
#include "chara/CreateCharaAction.h"
#include "chara/MotionEntry.h"
#include "chara/RaceBodyFixture.h"
#include "moves/MoveSetFixture.h"
#include "moves/QuantrelAction.h"
#include "moves/QuantrelRaceAction.h"

namespace {

constexpr uint16_t kA = kInputA, kD = kInputDown, kL = kInputLeft, kR = kInputRight;

// The companion's step as its rules give it: the anchor 34 behind the body and 21 up with the
// bob, placed at its anchor when unplaced, trailing by a tenth of the distance a frame, its
// facing by its way or the body's, the turn count, the poses.
struct CompanionModel {
    float pos[3] = {-1000.0f, -1000.0f, -1000.0f};
    float prev[3] = {0.0f, 0.0f, 0.0f};
    float bob = 0.0f;
    uint16_t turn = 0;
    uint8_t facing = 0;
    int16_t pose = 0;

    void Step(const CharaStatus& b, int cell)
    {
        const float anchor[3] = {b.facing != 0 ? b.x - 34.0f : b.x + 34.0f,
                                 b.y - 21.0f + std::sin(bob * 0.017453279f), b.z};
        bob += 2.0f;
        if (bob > 360.0f) bob = 0.0f;
        if (pos[2] == -1000.0f)
            for (int k = 0; k < 3; ++k) pos[k] = prev[k] = anchor[k];
        for (int k = 0; k < 3; ++k) pos[k] += 0.1f * (anchor[k] - prev[k]);
        facing = prev[0] < pos[0] ? 1 : 0;
        const float d = std::fabs(anchor[0] - prev[0]);
        if (d < 8.0f) facing = b.facing;
        if (d < 12.0f && facing != b.facing) turn = 1;
        if (turn != 0 && ++turn > 7) turn = 0;
        pose = 0;
        if (b.z - pos[2] < -1.0f || turn != 0) pose = 1;
        if (b.state >= 28 && b.state <= 34) pose = 2;
        if (b.motion == 44 || b.motion == 46) {
            static const int kPoses[6] = {3, 4, 5, 6, 7, 7};
            if (cell >= 54 && cell <= 59) pose = static_cast<int16_t>(kPoses[cell - 54]);
        }
        for (int k = 0; k < 3; ++k) prev[k] = pos[k];
    }
};

class QuantrelTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Quantrel, CharaName::Tavra); }
    QuantrelAction& Q() { return *As<QuantrelAction>(0); }
    float Power() { return MovePower(R(0).param.ratings[0]); }
    float Stun() { return 8.0f - static_cast<float>(R(0).param.ratings[0]); }
    void DownDownA()
    {
        Step(kD);
        Step(0);
        Step(kD);
        Step(static_cast<uint16_t>(kA | kD));
    }
    // The lunge from the second attack with forward held (right facing right, left facing left).
    void Lunge()
    {
        PrimeHistory(0, {S(0).facing != 0 ? kR : kL});
        Enter(0, kStateAttackA2);
        ASSERT_EQ(S(0).state, 59);
    }
    int CellOf(int i)
    {
        MotionFrame frame;
        if (!GetMotionFrame(frame, S(i), R(i).motionTable.get())) return -1;
        return frame.cell;
    }
    // The three poison boxes of a frame at x facing right (dir 1) or left (-1), per the rules:
    // x -68..68 / -55..55 / -40..40 shifted 7 back, z 18 / 21 / 28, y -70..0.
    void ExpectPoisonBoxes(const std::vector<AttackSnap>& got, float x, float y, float z, int dir, int32_t id)
    {
        ASSERT_EQ(got.size(), 3u);
        const float half[3] = {68.0f, 55.0f, 40.0f}, depth[3] = {18.0f, 21.0f, 28.0f};
        for (size_t k = 0; k < 3; ++k) {
            const AttackSnap& a = got[k];
            const float c = x - 7.0f * static_cast<float>(dir);
            EXPECT_FLOAT_EQ(a.x1, c - half[k]) << k;
            EXPECT_FLOAT_EQ(a.x2, c + half[k]) << k;
            EXPECT_FLOAT_EQ(a.z1, z - depth[k]) << k;
            EXPECT_FLOAT_EQ(a.z2, z + depth[k]) << k;
            EXPECT_FLOAT_EQ(a.y1, y - 70.0f);
            EXPECT_FLOAT_EQ(a.y2, y);
            EXPECT_EQ(a.id, static_cast<uint16_t>(id));
            EXPECT_EQ(a.ownerTeam, 0);
            EXPECT_FLOAT_EQ(a.damage, Power() * 1.8f);
            EXPECT_FLOAT_EQ(a.stun, Stun());
            EXPECT_EQ(a.poisonTime, 720);
            EXPECT_EQ(a.launch, 1);
            EXPECT_EQ(a.pushFromCentre, 1);
            EXPECT_EQ(a.counterProof, 1);
            EXPECT_EQ(a.effectKind, 0);
            EXPECT_EQ(a.hitRule, 0u);
            EXPECT_EQ(a.flyingKind, 0u);
            EXPECT_FLOAT_EQ(a.knockBackX, 1.0f);
            EXPECT_FLOAT_EQ(a.knockBackY, -3.0f);
            EXPECT_EQ(a.facing, dir > 0 ? 1 : 0);
        }
    }
    // Raw draws for the twenty puffs, seven each, that exercise both signs of every term.
    static int Raw(int puff, int k) { return (puff * 53 + k * 29 + puff * k * 7) % 250; }
    void ScriptCloud()
    {
        std::vector<int> v;
        for (int p = 0; p < 20; ++p)
            for (int k = 0; k < 7; ++k) v.push_back(Raw(p, k));
        ScriptAll(v);
    }
    static void ScriptAll(const std::vector<int>& v);
    // The cloud and its puffs as the rules give them, from the status at the cloud's frame.
    void ExpectCloud(size_t first, const CharaStatus& s, int modulus, int middle, float base)
    {
        ASSERT_GE(world.added.size(), first + 21);
        const float dir = s.facing != 0 ? 1.0f : -1.0f;
        const float ox = s.x - 7.0f * dir;
        const CharaEffectSpec& c = world.added[first];
        EXPECT_EQ(c.animIndex, 0);
        EXPECT_FLOAT_EQ(c.x, ox);
        EXPECT_FLOAT_EQ(c.y, s.y);
        EXPECT_FLOAT_EQ(c.z, s.z - 4.0f);
        EXPECT_EQ(c.latePass, 1);
        EXPECT_EQ(c.life, 18);
        EXPECT_EQ(c.fadeStart, 9);
        EXPECT_FLOAT_EQ(c.scaleX, 0.0f);
        EXPECT_FLOAT_EQ(c.scaleY, 0.0f);
        EXPECT_FLOAT_EQ(c.scaleStepX, 0.36f);
        EXPECT_FLOAT_EQ(c.scaleStepY, 0.1152f);
        EXPECT_FLOAT_EQ(c.scaleMaxX, 1.7f);
        EXPECT_FLOAT_EQ(c.scaleMaxY, 0.544f);
        EXPECT_EQ(c.mirror, s.facing);
        EXPECT_EQ(c.seFrame, -1);
        for (int p = 0; p < 20; ++p) {
            const CharaEffectSpec& e = world.added[first + 1 + static_cast<size_t>(p)];
            const int r1 = Raw(p, 0) % 110, r2 = Raw(p, 1) % 100, r3 = Raw(p, 2) % 40, r4 = Raw(p, 3) % 10;
            const int r5 = Raw(p, 4) % 37, r6 = Raw(p, 5) % 16, r7 = Raw(p, 6) % modulus;
            SCOPED_TRACE(p);
            EXPECT_EQ(e.animIndex, 1);
            EXPECT_EQ(e.mirror, s.facing);
            EXPECT_EQ(e.latePass, 0);
            const float px = ox + static_cast<float>(55 - r1);
            EXPECT_FLOAT_EQ(e.x, px);
            EXPECT_FLOAT_EQ(e.y, s.y - 14.0f);
            EXPECT_NEAR(e.z, s.z + 4.0f + static_cast<float>(50 - r2) * 0.32f, 1e-4f);
            const float speed = static_cast<float>(r3) * 0.1f;
            const float vx = px > s.x - 7.0f ? speed : -speed;
            EXPECT_NEAR(e.vx, vx, 1e-5f);
            EXPECT_NEAR(e.ax, -(0.05f - static_cast<float>(10 - r4) * 0.001f) * vx, 1e-6f);
            EXPECT_NEAR(e.vy, static_cast<float>(37 - r5) * 0.1f - 5.0f, 1e-5f);
            EXPECT_EQ(e.life, 16 + r6);
            EXPECT_EQ(e.fadeStart, static_cast<int16_t>((16 + r6) * 35 / 100));
            const float sc = base - static_cast<float>(middle - r7) * 0.01f;
            EXPECT_NEAR(e.scaleMaxX, sc, 1e-5f);
            EXPECT_NEAR(e.scaleMaxY, sc, 1e-5f);
            EXPECT_NEAR(e.scaleStepX, sc * 0.15f, 1e-5f);
            EXPECT_NEAR(e.scaleStepY, sc * 0.15f, 1e-5f);
            EXPECT_NEAR(e.scaleX, sc * 0.45f, 1e-5f);
            EXPECT_NEAR(e.scaleY, sc * 0.45f, 1e-5f);
            EXPECT_EQ(e.colour, 0x80808080u);
            EXPECT_EQ(e.seFrame, -1);
        }
    }
};

// GameRandom::Script takes an initializer list: 140 values in twenty groups of seven.
void QuantrelTest::ScriptAll(const std::vector<int>& v)
{
    ASSERT_EQ(v.size(), 140u);
    auto at = [&](size_t i) { return v[i]; };
#define Q7(b) at(b), at(b + 1), at(b + 2), at(b + 3), at(b + 4), at(b + 5), at(b + 6)
    GameRandom::Script({Q7(0), Q7(7), Q7(14), Q7(21), Q7(28), Q7(35), Q7(42), Q7(49), Q7(56), Q7(63),
                        Q7(70), Q7(77), Q7(84), Q7(91), Q7(98), Q7(105), Q7(112), Q7(119), Q7(126), Q7(133)});
#undef Q7
}

}  // namespace

// ---- Factory and fields ----

TEST_F(QuantrelTest, FactoryMakesBothMoveSets)
{
    EXPECT_NE(As<QuantrelAction>(0), nullptr);
    std::unique_ptr<CharaActionClass> race;
    CreateCharaAction(race, CharaName::Quantrel, kEventRace);
    EXPECT_NE(dynamic_cast<QuantrelRaceAction*>(race.get()), nullptr);
}

TEST(QuantrelFields, TheCompanionStartsUnplacedWithEveryFieldSet)
{
    // Every field has a value from the start (facing and the previous place included).
    QuantrelAction melee;
    QuantrelRaceAction race;
    for (const QuantrelCompanion* c : {static_cast<const QuantrelCompanion*>(&melee),
                                       static_cast<const QuantrelCompanion*>(&race)}) {
        EXPECT_EQ(c->companionFacing, 0);
        EXPECT_EQ(c->companionPose, 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(c->companionPos[k], -1000.0f);
            EXPECT_FLOAT_EQ(c->companionPrev[k], 0.0f);
        }
        EXPECT_FLOAT_EQ(c->companionBob, 0.0f);
        EXPECT_EQ(c->companionTurn, 0);
    }
    for (int w = 0; w < 20; ++w) EXPECT_EQ(melee.scratch[w], 0);
}

// ---- The companion ----

TEST_F(QuantrelTest, TheCompanionStartsAtItsAnchorThenTrailsAndBobs)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    ASSERT_FLOAT_EQ(Q().companionPos[2], -1000.0f);
    Step();
    // First frame: exactly at the anchor, 34 behind (facing right: x - 34) and 21 up, sin 0.
    EXPECT_FLOAT_EQ(Q().companionPos[0], S(0).x - 34.0f);
    EXPECT_FLOAT_EQ(Q().companionPos[1], S(0).y - 21.0f);
    EXPECT_FLOAT_EQ(Q().companionPos[2], S(0).z);
    EXPECT_FLOAT_EQ(Q().companionBob, 2.0f);
    EXPECT_EQ(Q().companionFacing, 1);  // it took the body's facing (no distance to go)
    // Second frame: a tenth of the way to the new anchor, whose bob is sin 2 degrees.
    Step();
    EXPECT_FLOAT_EQ(Q().companionPos[1], S(0).y - 21.0f + 0.1f * std::sin(2.0f * 0.017453279f));
    EXPECT_FLOAT_EQ(Q().companionBob, 4.0f);
    // The bob goes round: past 360 it starts again from 0.
    Q().companionBob = 360.0f;
    Step();
    EXPECT_FLOAT_EQ(Q().companionBob, 0.0f);
    Q().companionBob = 358.0f;
    Step();
    EXPECT_FLOAT_EQ(Q().companionBob, 360.0f);
}

TEST_F(QuantrelTest, TheCompanionFollowsATurnWalkAndHopAsItsRulesSay)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    CompanionModel m;
    std::vector<uint16_t> script;
    for (int i = 0; i < 30; ++i) script.push_back(kR);
    for (int i = 0; i < 40; ++i) script.push_back(kL);  // turns round: the companion swaps sides
    for (int i = 0; i < 20; ++i) script.push_back(0);
    for (int i = 0; i < 25; ++i) script.push_back(kInputUp);  // into the depth: seen from behind
    for (int i = 0; i < 20; ++i) script.push_back(0);
    int turned = 0, poses = 0;
    std::set<int> seen;
    for (size_t f = 0; f < script.size(); ++f) {
        Step(script[f]);
        m.Step(S(0), CellOf(0));
        SCOPED_TRACE(f);
        for (int k = 0; k < 3; ++k) ASSERT_NEAR(Q().companionPos[k], m.pos[k], 1e-3f) << k;
        ASSERT_EQ(Q().companionFacing, m.facing);
        ASSERT_EQ(Q().companionTurn, m.turn);
        ASSERT_EQ(Q().companionPose, m.pose);
        if (m.turn != 0) ++turned;
        seen.insert(m.pose);
        ++poses;
    }
    EXPECT_GT(turned, 0);  // the walk back made it turn
    EXPECT_TRUE(seen.count(1) > 0);
    EXPECT_GT(poses, 0);
}

TEST_F(QuantrelTest, HitStunShowsTheStartledPose)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Step();
    Enter(0, kStateHitStun);
    Step();
    ASSERT_EQ(S(0).state, kStateHitStun);
    EXPECT_EQ(Q().companionPose, 2);
}

TEST_F(QuantrelTest, TheSpecialMotionsCellsChooseThePuffingPoses)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    DownDownA();
    ASSERT_EQ(S(0).state, 64);
    std::set<int> poses;
    for (int f = 1; f < 50 && S(0).state == 64; ++f) {
        Step();
        const int cell = CellOf(0);
        const int expected = cell == 54 ? 3 : cell == 55 ? 4 : cell == 56 ? 5 : cell == 57 ? 6 : (cell == 58 || cell == 59) ? 7 : -1;
        if (expected >= 0) {
            EXPECT_EQ(Q().companionPose, expected) << f;
            poses.insert(expected);
        }
    }
    // The hop's motion shows all of them.
    EXPECT_EQ(poses, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST_F(QuantrelTest, AHeldWeaponsPoisonNeverRunsOut)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    ArmsDataClass* sword = ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0).release();
    R(0).HoldArms(sword);
    sword->statusTimer = 0;
    Step();
    EXPECT_GT(sword->statusTimer, 1700);  // 0 became 1800 (and may have run since)
    sword->statusTimer = 7;  // neither 0 nor a multiple of 20: left to run
    Step();
    EXPECT_LE(sword->statusTimer, 7);
    sword->statusTimer = 41;  // a multiple of 20 when the step looks at it: up again
    Step();
    EXPECT_GT(sword->statusTimer, 1700);
    int lowest = 30000;
    for (int f = 0; f < 2000; ++f) {
        Step();
        lowest = std::min<int>(lowest, sword->statusTimer);
    }
    EXPECT_GT(lowest, 1700);  // topped up every 20 frames, not only when it has run out
    // The held weapon's poison does not poison its holder.
    EXPECT_LE(Q().poisonTime, 0);
}

// ---- The poison back ----

struct BackCase {
    int state;
    float loss;
    uint16_t owner;
    uint8_t counterProof, objectFlag;
    bool hitsBack;
};

TEST_F(QuantrelTest, ThePoisonBackHitsTheStrikerOfAnOrdinaryAttackOnly)
{
    const BackCase cases[] = {
        {kStateHitStun, 1.0f, 1, 0, 0, true},
        {kStateHitStun2, 2.0f, 1, 0, 0, true},
        {kStateBlownAway, 4.0f, 1, 0, 0, true},
        {kStateHitStun, 1.0f, 1, 1, 0, false},      // no-counter flag
        {kStateBlownAway, 4.0f, 1, 0, 1, false},    // an object's attack
        {kStateHitStun2, 2.0f, 1, 1, 1, false},
        {kStateHitStun, 1.0f, 0xFFFF, 0, 0, false}, // no owner: no body to hit back
        {kStateBlownAway, 4.0f, 4, 0, 0, false},    // not one of the four bodies
        {kStateHitStun2, 2.0f, 300, 0, 0, false},
        {kStateHitStun, 1.0f, 0, 0, 0, false},      // its own attack (hit rules 9, 10)
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " owner " << c.owner << " flags "
                                        << int(c.counterProof) << int(c.objectFlag));
        Start(CharaName::Quantrel, CharaName::Tavra);
        float before[4];
        for (int i = 0; i < 4; ++i) before[i] = S(i).vitality;
        AttackData attack;
        attack.ownerTeam = c.owner;
        attack.ownerSubBody = 0xFFFF;
        attack.counterProof = c.counterProof;
        attack.shotFlag = c.objectFlag;
        attack.knockBackX = 1.0f;
        attack.knockBackY = -3.0f;
        CharaData* table = cm->MainRecords();
        if (c.state == kStateHitStun) A(0)->StateHitStun(R(0), table, c.state, &attack);
        if (c.state == kStateHitStun2) A(0)->StateHitStun2(R(0), table, c.state, &attack);
        if (c.state == kStateBlownAway) A(0)->StateBlownAway(R(0), table, c.state, &attack);
        EXPECT_EQ(S(0).state, c.state);
        for (int i = 1; i < 4; ++i) {
            const bool struck = c.hitsBack && i == c.owner;
            EXPECT_FLOAT_EQ(S(i).vitality, struck ? before[i] - c.loss : before[i]) << i;
            if (struck) {
                EXPECT_EQ(S(i).tintColour, 0x00FF00FFu);
                EXPECT_EQ(S(i).tintTimer, 21);
                ASSERT_NE(S(i).damageGauge, nullptr);
                EXPECT_FLOAT_EQ(S(i).damageGauge->amount, c.loss);
            } else {
                EXPECT_NE(S(i).tintColour, 0x00FF00FFu) << i;
            }
        }
        EXPECT_FLOAT_EQ(S(0).vitality, before[0]);
        // The running frames (no attack given) and a handler given no body table cost nothing.
        const float striker = S(1).vitality;
        A(0)->StateHitStun(R(0), table, -1, nullptr);
        A(0)->StateHitStun(R(0), nullptr, kStateHitStun, &attack);
        EXPECT_FLOAT_EQ(S(1).vitality, striker);
    }
}

TEST_F(QuantrelTest, ARealPunchCostsThePuncherItsPoison)
{
    Place(1, kX0 + 30.0f, kFloor, kZ, 0);
    const float before = S(1).vitality;
    int reaction = -1;
    for (int k = 0; k < 30 && reaction < 0; ++k) {
        Step(0, k == 0 ? kA : 0);
        const int st = S(0).state;
        if (st == kStateHitStun || st == kStateHitStun2 || st == kStateBlownAway) reaction = st;
    }
    ASSERT_GE(reaction, 0) << "the punch did not land";
    const float loss = reaction == kStateHitStun ? 1.0f : reaction == kStateHitStun2 ? 2.0f : 4.0f;
    EXPECT_FLOAT_EQ(S(1).vitality, before - loss);
    EXPECT_EQ(S(1).tintColour, 0x00FF00FFu);
    // Only the hit itself: the reaction's later frames cost nothing more.
    Steps(10);
    EXPECT_FLOAT_EQ(S(1).vitality, before - loss);
}

// ---- The poisoned lift ----

TEST_F(QuantrelTest, ALiftedBodyIsPoisonedOnTheLiftsEntryOnly)
{
    auto* victim = As<CharaGrappleAction>(1);
    ASSERT_NE(victim, nullptr);
    victim->poisonTime = 0;
    S(0).carried = 1;
    Enter(0, kStateLift);
    ASSERT_EQ(S(0).state, kStateLift);
    EXPECT_EQ(victim->poisonTime, 720);
    victim->poisonTime = 5;
    Step();
    EXPECT_LE(victim->poisonTime, 5);  // the running frames give none
    // Nobody carried, or a link that is not one of the four bodies: nothing to poison.
    Start(CharaName::Quantrel, CharaName::Tavra);
    for (int16_t link : {int16_t(-1), int16_t(4), int16_t(99)}) {
        S(0).carried = link;
        Enter(0, kStateLift);
        EXPECT_EQ(As<CharaGrappleAction>(1)->poisonTime, 0) << link;
    }
}

// ---- The command checks ----

struct CommandCase {
    const char* name;
    bool trio, weapon;
    bool downDown;
    int requested;
    int expected;
};

TEST_F(QuantrelTest, TheDownDownCheckServesMainBodiesWithEmptyHands)
{
    const CommandCase cases[] = {
        {"command", false, false, true, -1, 64},
        {"computer request", false, false, false, 64, 64},
        {"nothing", false, false, false, -1, -1},
        {"trio member", true, false, true, -1, -1},
        {"trio member asked", true, false, false, 64, -1},
        {"holding a weapon", false, true, true, -1, -1},
        {"holding, asked", false, true, false, 64, -1},
    };
    std::unique_ptr<ArmsDataClass> sword(ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0).release());
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(CharaName::Quantrel, CharaName::Tavra);
        if (c.downDown) PrimeHistory(0, {kD, 0, kD, static_cast<uint16_t>(kA | kD)});
        CharaStatus s = S(0);
        s.spriteOwner = c.trio ? 1 : -1;
        R(0).heldArms = c.weapon ? sword.get() : nullptr;
        EXPECT_EQ(Q().CheckSpecialCommand(R(0), s, R(0).inputHistory.data(), c.requested), c.expected);
        R(0).heldArms = nullptr;
    }
}

TEST_F(QuantrelTest, TheSecondAttackTurnsIntoTheLungeOnlyWithForward)
{
    struct Case {
        uint8_t facing;
        uint16_t held;
        bool trio;
        int expected;
    };
    const Case cases[] = {
        {1, kR, false, 59}, {0, kL, false, 59}, {1, kL, false, kStateAttackA2},
        {0, kR, false, kStateAttackA2}, {1, 0, false, kStateAttackA2}, {1, kR, true, kStateAttackA2},
    };
    for (const Case& c : cases) {
        Start(CharaName::Quantrel, CharaName::Tavra);
        Place(0, 400.0f, kFloor, kZ, c.facing);
        Place(1, 700.0f, kFloor, kZ, 0);
        S(0).spriteOwner = c.trio ? 1 : -1;
        PrimeHistory(0, {c.held});
        Enter(0, kStateAttackA2);
        EXPECT_EQ(S(0).state, c.expected) << int(c.facing) << " " << c.held << " " << c.trio;
    }
}

// ---- The lunge (59) ----

TEST_F(QuantrelTest, TheLungeSlidesThenPoisonsFromFrame14To32WithOneId)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Lunge();
    EXPECT_EQ(S(0).motion, 46);
    EXPECT_EQ(S(0).attacking, 1);
    const int32_t id = Word(0, QuantrelAction::kWordId);
    EXPECT_NE(id, 0);
    EXPECT_EQ(Word(0, QuantrelAction::kWordRunStop), 0);
    // Frame 0 (the entry) already moved 1.5 forward.
    EXPECT_FLOAT_EQ(S(0).x, kX0 + 1.5f);
    ResetDraws();
    for (int f = 1; f <= 33; ++f) {
        if (f == 14) ScriptCloud();
        const size_t effects = world.added.size();
        const uint64_t draws = Draws();
        Step();
        SCOPED_TRACE(f);
        if (f == 33) {
            EXPECT_EQ(S(0).state, kStateStand);
            EXPECT_TRUE(attacks.empty());
            break;
        }
        ASSERT_EQ(S(0).state, 59);
        ASSERT_EQ(S(0).stateFrame, f);
        // 1.5 forward on frames 0 to 12, then still.
        EXPECT_FLOAT_EQ(S(0).x, kX0 + 1.5f * static_cast<float>(std::min(f, 12) + 1));
        EXPECT_FLOAT_EQ(S(0).z, kZ);
        if (f >= 14 && f <= 32)
            ExpectPoisonBoxes(attacks, S(0).x, S(0).y, S(0).z, 1, id);
        else
            EXPECT_TRUE(attacks.empty());
        if (f == 14) {
            EXPECT_EQ(Draws() - draws, 140u);  // twenty puffs of seven draws
            EXPECT_EQ(world.added.size() - effects, 21u);
            ExpectCloud(effects, S(0), 60, 30, 1.0f);
        } else {
            EXPECT_EQ(Draws() - draws, 0u);
            EXPECT_EQ(world.added.size(), effects);
        }
    }
}

TEST_F(QuantrelTest, TheLungeFromARunDashesWithTheRunsSpeedFacingLeft)
{
    Place(0, 500.0f, kFloor, kZ, 0);
    Place(1, 100.0f, kFloor, kZ, 1);
    Enter(0, kStateRun);
    const float x0 = S(0).x, z0 = S(0).z;
    PrimeHistory(0, {static_cast<uint16_t>(kL | kD)});
    Enter(0, kStateAttackA2);
    ASSERT_EQ(S(0).state, 59);
    EXPECT_FLOAT_EQ(WordF(0, 10), -2.0f);
    EXPECT_FLOAT_EQ(WordF(0, 11), 1.0f);
    // Frames 0 to 9: the dash (2.0 and depth 1.0) and 1.5; 10 to 12: 1.5 only.
    float x = x0 - 3.5f, z = z0 + 1.0f;
    EXPECT_FLOAT_EQ(S(0).x, x);
    EXPECT_FLOAT_EQ(S(0).z, z);
    for (int f = 1; f <= 14; ++f) {
        if (f == 14) ScriptCloud();
        Step();
        if (f <= 9) {
            x -= 3.5f;
            z += 1.0f;
        } else if (f <= 12) {
            x -= 1.5f;
        }
        EXPECT_FLOAT_EQ(S(0).x, x) << f;
        EXPECT_FLOAT_EQ(S(0).z, z) << f;
    }
    // Facing left the boxes and the cloud sit 7 to the right.
    ExpectPoisonBoxes(attacks, x, S(0).y, z, -1, Word(0, QuantrelAction::kWordId));
    ExpectCloud(world.added.size() - 21, S(0), 60, 30, 1.0f);
}

TEST_F(QuantrelTest, TheLungePoisonsABodyOncePerActivation)
{
    Place(1, kX0 + 40.0f, kFloor, kZ, 0);
    Lunge();
    const int32_t id = Word(0, QuantrelAction::kWordId);
    int hits = 0;
    int16_t poison = 0;
    for (int f = 1; f <= 32; ++f) {
        Step();
        for (const AttackSnap& a : attacks)
            if (a.id == static_cast<uint16_t>(id) && a.bodiesHit[0] == 1) {
                ++hits;
                poison = As<CharaGrappleAction>(1)->poisonTime;
            }
    }
    // The three boxes share the id: one of them hit it, once, and poisoned it.
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(poison, 720);
    // A second lunge is a new attack.
    StepUntil(0, kStateStand, 80);
    StepUntil(1, kStateStand, 200);
    Place(1, S(0).x + 40.0f, kFloor, kZ, 0);
    Lunge();
    EXPECT_NE(Word(0, QuantrelAction::kWordId), id);
}

TEST_F(QuantrelTest, ALungeIntoAWallThrowsTheBodyBackWithNoOwnerToPoison)
{
    Place(0, 70.0f, kFloor, kZ, 0);
    Place(1, 700.0f, kFloor, kZ, 0);
    const float others = S(1).vitality;
    const float own = S(0).vitality;
    Enter(0, kStateRun);
    PrimeHistory(0, {kL});
    Enter(0, kStateAttackA2);
    ASSERT_EQ(S(0).state, 59);
    const int16_t points = S(0).pendingPoints;
    for (int k = 0; k < 20 && S(0).state == 59; ++k) Step();
    ASSERT_EQ(S(0).state, kStateBlownAway);
    EXPECT_FLOAT_EQ(S(0).vitality, own - 5.0f);  // the ground crash's bump
    EXPECT_FLOAT_EQ(S(1).vitality, others);
    EXPECT_LE(S(0).pendingPoints, points);
    EXPECT_FLOAT_EQ(WordF(0, 10), 1.0f);  // knocked away from the wall
}

// ---- The hop (64) ----

TEST_F(QuantrelTest, TheHopRisesLandsAndPoisonsFromFrame29To39)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    DownDownA();
    ASSERT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(S(0).attacking, 1);
    EXPECT_FLOAT_EQ(WordF(0, 10), 0.0f);  // from a stand: no dash
    EXPECT_FLOAT_EQ(WordF(0, 11), -1.7f);  // the first air frame keeps the rise as it is
    EXPECT_FLOAT_EQ(S(0).y, -1.7f);
    EXPECT_EQ(S(0).airborne, 1);
    const int32_t id = Word(0, QuantrelAction::kWordId);
    EXPECT_NE(id, 0);
    ResetDraws();
    float top = 0.0f;
    int landed = -1;
    for (int f = 1; f <= 56; ++f) {
        if (f == 29) ScriptCloud();
        const size_t effects = world.added.size();
        const uint64_t draws = Draws();
        Step();
        SCOPED_TRACE(f);
        if (f == 56) {
            EXPECT_EQ(S(0).state, kStateStand);
            break;
        }
        ASSERT_EQ(S(0).state, 64);
        top = std::min(top, S(0).y);
        if (landed < 0 && S(0).airborne == 0) {
            landed = f;
            EXPECT_FLOAT_EQ(S(0).y, kFloor);
            EXPECT_FLOAT_EQ(WordF(0, 10), 0.0f);
            EXPECT_FLOAT_EQ(WordF(0, 11), 0.0f);
            EXPECT_FLOAT_EQ(WordF(0, 12), 0.0f);
        }
        EXPECT_FLOAT_EQ(S(0).x, kX0);
        if (f >= 29 && f <= 39)
            ExpectPoisonBoxes(attacks, S(0).x, S(0).y, S(0).z, 1, id);
        else
            EXPECT_TRUE(attacks.empty());
        if (f == 29) {
            EXPECT_EQ(Draws() - draws, 140u);
            EXPECT_EQ(world.added.size() - effects, 21u);
            ExpectCloud(effects, S(0), 20, 10, 0.5f);
        } else {
            EXPECT_EQ(Draws() - draws, 0u);
        }
    }
    EXPECT_LT(top, -5.0f);  // it left the ground
    EXPECT_GT(landed, 0);
    EXPECT_LT(landed, 29);
}

TEST_F(QuantrelTest, TheHopFromARunBouncesOffAWallWithTheLightBump)
{
    Place(0, 44.0f, kFloor, kZ, 0);
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, kStateRun);
    const float own = S(0).vitality;
    Enter(0, 64);
    ASSERT_EQ(S(0).state, 64);
    EXPECT_FLOAT_EQ(WordF(0, 10), -2.0f);
    EXPECT_FLOAT_EQ(WordF(0, 12), 0.0f);  // no depth speed from the run
    bool bounced = false;
    for (int k = 0; k < 20 && !bounced; ++k) {
        Step();
        bounced = WordF(0, 10) > 0.0f;
    }
    ASSERT_TRUE(bounced);
    EXPECT_FLOAT_EQ(WordF(0, 10), 1.5f);  // -2.0 x -0.75
    EXPECT_FLOAT_EQ(S(0).vitality, own - 2.0f);
    EXPECT_EQ(S(0).state, 64);
}

// ---- Drawing ----

TEST_F(QuantrelTest, AMissingSheetDrawsNoCompanionAndIsReportedOnce)
{
    Step();
    const float cam[2] = {0.0f, 0.0f};
    const size_t before = errors.texts.size();
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(Q().DrawBody(R(0), cam));
        EXPECT_FALSE(Q().DrawShadow(R(0), cam));
    }
    EXPECT_LE(errors.texts.size(), before + 2);
}

// ---- The race companion ----

class QuantrelRace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PlaceRaceBody(world, rec, CharaName::Quantrel));
    }
    void TearDown() override { AttackList::GetInstance()->Reset(); }
    void Step(uint16_t input)
    {
        rec.PushInput(input, -1);
        const int next = action.ReadCommand(rec);
        action.Action(rec, nullptr, next, nullptr);
    }
    FakeCharaWorld world;
    CharaData rec;
    QuantrelRaceAction action;
    ErrorRecorder errors;
};

TEST_F(QuantrelRace, TheCompanionTrailsAndIsPlacedAnewAtEachSection)
{
    CompanionModel m;
    for (int f = 0; f < 30; ++f) {
        Step(kR);
        m.Step(rec.status, -1);
        ASSERT_NEAR(action.companionPos[0], m.pos[0], 1e-3f) << f;
        ASSERT_NEAR(action.companionPos[1], m.pos[1], 1e-3f) << f;
    }
    EXPECT_GT(std::fabs(action.companionPos[0] - (rec.status.x - 34.0f)), 1.0f);  // trailing behind
    // A new section: the body is elsewhere, the companion goes straight to its anchor.
    rec.status.x = 1200.0f;
    rec.status.sectionEntered = 1;
    const float bob = action.companionBob;
    Step(0);
    EXPECT_EQ(rec.status.sectionEntered, 0);
    EXPECT_FLOAT_EQ(action.companionPos[0], rec.status.x - 34.0f);
    EXPECT_FLOAT_EQ(action.companionPos[1], rec.status.y - 21.0f + std::sin(bob * 0.017453279f));
    EXPECT_FLOAT_EQ(action.companionPos[2], rec.status.z);
    const float cam[2] = {0.0f, 0.0f};
    EXPECT_FALSE(action.DrawBody(rec, cam));
    EXPECT_FALSE(action.DrawShadow(rec, cam));
}
