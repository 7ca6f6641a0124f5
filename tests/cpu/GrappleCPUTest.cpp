// The melee computer player under a scripted generator: its plan (mode, target, target point),
// the draws it makes in count and order, and the words of its slots.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arms/ArmsList.h"
#include "arms/DrinkClass.h"
#include "arms/OharaiClass.h"
#include "arms/WSwordClass.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"
#include "cpu/GrappleCPUClass.h"
#include "platform/GameRandom.h"

namespace {

class GrappleCPUTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameRandom::ClearScript();
        GameRandom::Seed(99);
        ArmsList::GetInstance()->Clear();
        // Four bodies of four teams, far apart in x (no body within reach of another).
        for (int i = 0; i < 4; ++i) {
            CharaData& r = records[i];
            r.param.team = static_cast<int16_t>(i);
            r.param.ratings[kRatingAttack] = 2;
            r.param.ratings[kRatingPress] = 3;
            r.status.active = 1;
            r.status.vitality = 200.0f;
            r.status.carried = -1;
            r.status.x = 100.0f + 200.0f * static_cast<float>(i);
            r.status.z = 200.0f;
            r.status.facing = i < 2 ? 1 : 0;
        }
    }
    void TearDown() override
    {
        GameRandom::ClearScript();
        ArmsList::GetInstance()->Clear();
    }

    CharaData& Own() { return records[0]; }
    CharaStatus& S(int i) { return records[i].status; }
    uint64_t Draws() const { return GameRandom::DrawCount() - drawsAtStart; }
    void StartCounting() { drawsAtStart = GameRandom::DrawCount(); }
    // A player with a settled plan: target `t`, mode `m`, the mode timer running.
    void Settle(int16_t t, int16_t m)
    {
        cpu.target = t;
        cpu.mode = m;
        cpu.modeTimer = 50;
    }

    CharaData records[4];
    GrappleCPUClass cpu;
    uint64_t drawsAtStart = 0;
};

TEST_F(GrappleCPUTest, StartsInNearModeWithNoTarget)
{
    EXPECT_EQ(cpu.target, -1);
    EXPECT_EQ(cpu.mode, 1);
    EXPECT_EQ(cpu.modeTimer, 0);
    EXPECT_EQ(cpu.modeTimerReload, 150);
    EXPECT_EQ(cpu.farModeChance, 60);
    EXPECT_EQ(cpu.nearModeChance, 120);
    EXPECT_EQ(cpu.chaseModeChance, 240);
}

TEST_F(GrappleCPUTest, FirstFrameDrawsModeTargetAndForcedPoint)
{
    S(0).x = 400.0f;
    S(2).x = 700.0f;  // 300 to the right
    S(1).x = 0.0f;
    S(3).x = 1000.0f;
    // mode: 999, 999, 999 (stays near); fresh target: 5 (none); forced loop: 0 (own), 2 (taken);
    // point: renew 7 (forced anyway), spread 109 + 109 -> 318 > 300, step 50, depth 20, side 0.
    GameRandom::Script({999, 999, 999, 5, 0, 2, 7, 109, 109, 50, 20, 0});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 12u);
    EXPECT_EQ(GameRandom::ScriptLeft(), 0);
    EXPECT_EQ(cpu.mode, 1);
    EXPECT_EQ(cpu.modeTimer, 150);
    EXPECT_EQ(cpu.target, 2);
    EXPECT_FLOAT_EQ(cpu.targetPoint[0], 350.0f);
    EXPECT_FLOAT_EQ(cpu.targetPoint[1], S(0).y);
    EXPECT_FLOAT_EQ(cpu.targetPoint[2], 220.0f);

    // The next frame is not forced: a renew draw that is not 0 keeps the point and ends the frame's draws.
    GameRandom::Script({5, 3});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 2u);
    EXPECT_EQ(cpu.modeTimer, 149);
    EXPECT_FLOAT_EQ(cpu.targetPoint[0], 350.0f);
}

TEST_F(GrappleCPUTest, ModeDrawsFarThenNearThenChase)
{
    struct Case {
        std::vector<int> draws;
        int16_t mode;
    };
    const std::vector<Case> cases = {
        {{59}, 2},
        {{60, 119}, 1},
        {{1059}, 2},             // the value is taken modulo 1000
        {{60, 120, 239}, 0},
        {{60, 120, 240}, 2},     // no mode drawn: the old one stays
    };
    for (const Case& c : cases) {
        GrappleCPUClass p;
        p.mode = 2;
        p.target = 1;
        p.modeTimer = 0;
        std::vector<int> script = c.draws;
        script.push_back(7);  // fresh target: none
        script.push_back(11);  // point: renew not 0, not forced
        GameRandom::ClearScript();
        switch (script.size()) {
        case 3: GameRandom::Script({script[0], script[1], script[2]}); break;
        case 4: GameRandom::Script({script[0], script[1], script[2], script[3]}); break;
        default: GameRandom::Script({script[0], script[1], script[2], script[3], script[4]}); break;
        }
        StartCounting();
        ASSERT_TRUE(p.Update(Own(), records));
        EXPECT_EQ(p.mode, c.mode) << "first draw " << c.draws[0];
        // Chase mode makes no draw for the point.
        const uint64_t pointDraws = c.mode == 0 ? 0 : 1;
        EXPECT_EQ(Draws(), c.draws.size() + 1 + pointDraws) << "first draw " << c.draws[0];
        EXPECT_EQ(p.modeTimer, 150);
    }
}

TEST_F(GrappleCPUTest, NoOpponentInPlayGivesNoInputAfterEveryTry)
{
    for (int i = 1; i < 4; ++i) S(i).active = 0;
    // First frame: 1 to 3 mode draws (three here), the fresh-target draw, then 102 tries.
    GameRandom::Script({999, 999, 999, 5});
    StartCounting();
    int32_t requested = -1;
    EXPECT_EQ(cpu.GetInput(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 3u + 1u + 102u);
    EXPECT_EQ(requested, -1);
    EXPECT_GE(cpu.target, 0);
    EXPECT_LT(cpu.target, 4);

    // Later frames: no mode draw; a fresh-target draw of 0 tries 12 times and gives up at once.
    GameRandom::Script({0});
    StartCounting();
    EXPECT_EQ(cpu.GetInput(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 1u + 12u);

    // Otherwise the in-play test of the old target fails and the 102 tries run again.
    GameRandom::Script({4});
    StartCounting();
    EXPECT_FALSE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 1u + 102u);
}

TEST_F(GrappleCPUTest, OnlyAnotherTeamsBodyInPlayIsTaken)
{
    S(1).active = 0;
    // Tries: 0 (own), 1 (out of play), 3 (taken).
    GameRandom::Script({999, 999, 999, 5, 0, 1, 3, 1});
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(cpu.target, 3);

    // A fresh-target round that fails keeps the last candidate and gives no input.
    Settle(3, 0);
    GameRandom::Script({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_FALSE(cpu.Update(Own(), records));
    EXPECT_EQ(cpu.target, 1);
}

TEST_F(GrappleCPUTest, TargetOfTheOwnTeamInPlayIsKept)
{
    // Only being in play is tested for the old target.
    Settle(0, 0);
    GameRandom::Script({5});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 1u);
    EXPECT_EQ(cpu.target, 0);
}

TEST_F(GrappleCPUTest, ClearLeaderDrawsAttention)
{
    Settle(1, 0);
    S(3).vitality = 221.9f;  // 221 against 200: ahead by 21
    GameRandom::Script({5, 0});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 2u);
    EXPECT_EQ(cpu.target, 3);

    // Ahead by exactly 20 (after truncation): no draw.
    Settle(1, 0);
    S(3).vitality = 220.9f;
    GameRandom::Script({5, 0});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 1u);
    EXPECT_EQ(cpu.target, 1);

    // The leader is the own body: the draw is made, the target stays.
    Settle(1, 0);
    S(3).vitality = 200.0f;
    S(0).vitality = 300.0f;
    GameRandom::Script({5, 0});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 2u);
    EXPECT_EQ(cpu.target, 1);
}

TEST_F(GrappleCPUTest, LeaderTieKeepsBodyOrder)
{
    // Bodies 2 and 3 tie at the top, ahead of the rest by 50: body 2 is the leader, and the
    // second highest (body 3) is not more than 20 behind, so no draw is made.
    Settle(1, 0);
    S(2).vitality = 250.0f;
    S(3).vitality = 250.0f;
    GameRandom::Script({5, 0});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 1u);
    EXPECT_EQ(cpu.target, 1);
}

TEST_F(GrappleCPUTest, WeakBodiesAreFinishedOff)
{
    Settle(1, 0);
    S(2).vitality = 10.0f;
    S(3).vitality = 5.0f;
    // fresh 5; weak body 2: 3 (no); weak body 3: 0 (taken).
    GameRandom::Script({5, 3, 0});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 3u);
    EXPECT_EQ(cpu.target, 3);

    // A weak body of the own team or out of play is passed over; 10.5 is not weak.
    Settle(1, 0);
    S(1).vitality = 11.0f;  // no clear leader
    S(2).vitality = 10.5f;
    S(3).active = 0;
    S(0).vitality = 3.0f;
    GameRandom::Script({5, 0});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 1u);
    EXPECT_EQ(cpu.target, 1);
}

TEST_F(GrappleCPUTest, BodiesInReachDrawByTheirState)
{
    Settle(3, 0);
    S(1).x = S(0).x + 159.0f;
    S(1).z = S(0).z + 15.0f;
    S(2).x = S(0).x - 100.0f;
    S(2).z = S(0).z;
    S(2).state = kStateHitStun;
    // fresh 5; body 1 in reach, standing: mod 90 -> 91 % 90 = 1 (no); body 2 reeling: mod 30 -> 30 % 30 = 0.
    GameRandom::Script({5, 91, 30});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 3u);
    EXPECT_EQ(cpu.target, 2);

    // Just outside reach: 160 across or 16 deep.
    Settle(3, 0);
    S(1).x = S(0).x + 160.0f;
    S(2).z = S(0).z + 16.0f;
    GameRandom::Script({5});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 1u);
    EXPECT_EQ(cpu.target, 3);

    // A hit ends the scan; at the same x the target stays.
    Settle(3, 0);
    S(1).x = S(0).x;
    S(1).z = S(0).z;
    S(2).x = S(0).x + 50.0f;
    S(2).z = S(0).z;
    GameRandom::Script({5, 0});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 2u);
    EXPECT_EQ(cpu.target, 3);
}

TEST_F(GrappleCPUTest, ChaseModeHeadsForTheTarget)
{
    Settle(2, 0);
    S(2).x = 321.0f;
    S(2).y = -12.0f;
    S(2).z = 144.0f;
    StartCounting();
    cpu.SetTargetPoint(Own(), records, false);
    EXPECT_EQ(Draws(), 0u);
    EXPECT_FLOAT_EQ(cpu.targetPoint[0], 321.0f);
    EXPECT_FLOAT_EQ(cpu.targetPoint[1], -12.0f);
    EXPECT_FLOAT_EQ(cpu.targetPoint[2], 144.0f);
}

struct ClampCase {
    int16_t mode;
    float ownX, ownZ, foeX;
    std::vector<int> draws;  // renew, spread, spread, [step], depth, side
    float x, z;
};

TEST_F(GrappleCPUTest, KeptDistanceStaysInTheArena)
{
    const std::vector<ClampCase> cases = {
        // Far mode, target to the right, own x 250: a step of 100 gives 204 + 100, not 150.
        {2, 250.0f, 200.0f, 300.0f, {0, 0, 0, 100, 30, 1}, 304.0f, 170.0f},
        // Far mode, target to the left near the right edge: 650 + 100 > 678 gives 678 - 100.
        {2, 650.0f, 200.0f, 600.0f, {0, 0, 0, 100, 30, 0}, 578.0f, 230.0f},
        // Inside the arena the step stands.
        {2, 400.0f, 200.0f, 450.0f, {0, 0, 0, 149, 0, 0}, 251.0f, 200.0f},
        {1, 400.0f, 200.0f, 350.0f, {0, 0, 0, 89, 0, 0}, 489.0f, 200.0f},
        // The step is drawn modulo the mode's step (mode 1: 90).
        {1, 400.0f, 200.0f, 350.0f, {0, 0, 0, 95, 0, 0}, 405.0f, 200.0f},
        // Far enough apart: approach the target's x, no step drawn.
        {1, 400.0f, 200.0f, 700.0f, {0, 5, 5, 59, 2}, 700.0f, 141.0f},
        {2, 400.0f, 200.0f, 100.0f, {0, 140, 5, 10, 1}, 100.0f, 190.0f},
        // Depth: nearer is capped at 268; farther turns back at 130.
        {1, 400.0f, 250.0f, 700.0f, {0, 0, 0, 18, 0}, 700.0f, 268.0f},
        {1, 400.0f, 249.0f, 700.0f, {0, 0, 0, 18, 0}, 700.0f, 267.0f},
        {1, 400.0f, 150.0f, 700.0f, {0, 0, 0, 20, 2}, 700.0f, 150.0f},
        {1, 400.0f, 151.0f, 700.0f, {0, 0, 0, 20, 1}, 700.0f, 131.0f},
    };
    for (const ClampCase& c : cases) {
        Settle(1, c.mode);
        S(0).x = c.ownX;
        S(0).z = c.ownZ;
        S(0).y = -3.0f;
        S(1).x = c.foeX;
        S(1).y = -50.0f;
        S(1).z = 100.0f;
        const std::vector<int>& d = c.draws;
        if (d.size() == 6)
            GameRandom::Script({d[0], d[1], d[2], d[3], d[4], d[5]});
        else
            GameRandom::Script({d[0], d[1], d[2], d[3], d[4]});
        StartCounting();
        cpu.SetTargetPoint(Own(), records, true);
        EXPECT_EQ(Draws(), d.size()) << "own x " << c.ownX << " foe x " << c.foeX;
        EXPECT_FLOAT_EQ(cpu.targetPoint[0], c.x) << "own x " << c.ownX << " foe x " << c.foeX;
        EXPECT_FLOAT_EQ(cpu.targetPoint[1], -3.0f);
        EXPECT_FLOAT_EQ(cpu.targetPoint[2], c.z) << "own z " << c.ownZ;
    }
}

TEST_F(GrappleCPUTest, NearDistanceIsBasePlusTwoSpreads)
{
    // Mode 1: 100 + 55 + 54 = 209 against a distance of 209: not too close, approach.
    Settle(1, 1);
    S(0).x = 300.0f;
    S(1).x = 509.0f;
    GameRandom::Script({0, 55, 54, 0, 1});
    cpu.SetTargetPoint(Own(), records, true);
    EXPECT_FLOAT_EQ(cpu.targetPoint[0], 509.0f);
    // 210 against 209: too close, a step is drawn.
    GameRandom::Script({0, 55, 55, 10, 0, 1});
    StartCounting();
    cpu.SetTargetPoint(Own(), records, true);
    EXPECT_EQ(Draws(), 6u);
    EXPECT_FLOAT_EQ(cpu.targetPoint[0], 290.0f);
    // Mode 2: 150 + 249 + 249 (modulo 250).
    Settle(1, 2);
    S(1).x = 300.0f + 648.0f;
    GameRandom::Script({0, 249, 249, 0, 1});
    StartCounting();
    cpu.SetTargetPoint(Own(), records, true);
    EXPECT_EQ(Draws(), 5u);
    EXPECT_FLOAT_EQ(cpu.targetPoint[0], 948.0f);
}

struct BandCase {
    float dz;      // target z - own z
    float dx;      // target x - own x, own facing +x
    int32_t foeState;
    uint16_t defence;
    int draw;      // the chance draw's value (-1: no draw expected)
    uint32_t word;
};

TEST_F(GrappleCPUTest, AttackBandAndRanges)
{
    const std::vector<BandCase> cases = {
        {-18.0f, 20.0f, 0, 0, 0, kInputA},   // 18 farther is still in the band
        {17.0f, 20.0f, 0, 0, 0, kInputA},
        {18.0f, 20.0f, 0, 0, -1, 0},         // 18 nearer is not
        {-18.5f, 20.0f, 0, 0, -1, 0},
        {0.0f, 20.0f, 0, 0, 1, 0},           // one in eight
        {0.0f, 20.0f, 0, 0, 8, kInputA},
        {0.0f, 2.0f, 0, 0, 0, kInputA},      // near range from 2
        {0.0f, 1.9f, 0, 0, 0, 0},
        {0.0f, 54.0f, 0, 0, 0, kInputA},     // near and far: rating 1 (3) >= rating 0 (2)
        {0.0f, 39.9f, 0, 0, 0, kInputA},
        {0.0f, 55.0f, 0, 0, 0, kInputB},     // far only
        {0.0f, 64.9f, 0, 0, 0, kInputB},
        {0.0f, 65.0f, 0, 0, 0, 0},
        {0.0f, -20.0f, 0, 0, 0, 0},          // behind
        {0.0f, 20.0f, kStateHitStun, 0, 0, 0},         // reeling: gives up only on 0 of four
        {0.0f, 20.0f, kStateHitStun2, 0, 3, kInputA},
        {0.0f, 20.0f, kStateHitStun, 0, 4, 0},         // one in four: 4 gives up too
        {0.0f, 20.0f, 0, 1, -1, 0},          // not open
        {0.0f, 20.0f, 0, 4, -1, 0},
        {0.0f, 35.9f, kStateDown, 2, 1, kInputA},     // lying: A or B by one draw
        {0.0f, -36.0f, kStateDown, 2, 0, kInputB},
        {0.0f, 36.0f, kStateDown, 2, -1, 0},
        {0.0f, 20.0f, kStateDown, 0, 0, kInputA},     // down but not lying open: the ranges
    };
    for (const BandCase& c : cases) {
        Settle(1, 0);
        S(0).x = 400.0f;
        S(0).z = 200.0f;
        S(0).facing = 1;
        S(1).x = 400.0f + c.dx;
        S(1).z = 200.0f + c.dz;
        S(1).state = c.foeState;
        S(1).defenceMode = c.defence;
        if (c.draw >= 0) GameRandom::Script({c.draw});
        StartCounting();
        int32_t requested = -1;
        EXPECT_EQ(cpu.Attack(&requested, Own(), records), c.word) << "dz " << c.dz << " dx " << c.dx;
        EXPECT_EQ(Draws(), c.draw >= 0 ? 1u : 0u) << "dz " << c.dz << " dx " << c.dx;
        EXPECT_EQ(requested, -1);
        GameRandom::ClearScript();
    }
}

TEST_F(GrappleCPUTest, AttackFacingLeftMirrorsTheRanges)
{
    Settle(1, 0);
    S(0).x = 400.0f;
    S(0).facing = 0;
    S(1).z = S(0).z;
    const struct {
        float dx;
        uint32_t word;
    } cases[] = {{-2.0f, kInputA}, {-1.9f, 0}, {-54.9f, kInputA}, {-55.0f, kInputB}, {-64.9f, kInputB},
                 {-65.0f, 0}, {20.0f, 0}};
    for (const auto& c : cases) {
        S(1).x = 400.0f + c.dx;
        GameRandom::Script({0});
        int32_t requested = -1;
        EXPECT_EQ(cpu.Attack(&requested, Own(), records), c.word) << "dx " << c.dx;
    }
    // Both ranges with equal ratings: the second button.
    Own().param.ratings[kRatingPress] = 2;
    S(1).x = 400.0f - 45.0f;
    GameRandom::Script({0});
    {
        int32_t requested = -1;
        EXPECT_EQ(cpu.Attack(&requested, Own(), records), kInputA);
    }
    // Both ranges with rating 1 below rating 0: the first button.
    Own().param.ratings[kRatingPress] = 1;
    S(1).x = 400.0f - 45.0f;
    GameRandom::Script({0});
    int32_t requested = -1;
    EXPECT_EQ(cpu.Attack(&requested, Own(), records), kInputB);
}

TEST_F(GrappleCPUTest, AttackWithWeaponOrBurden)
{
    Settle(1, 0);
    S(1).x = S(0).x + 20.0f;
    S(1).z = S(0).z;
    S(0).carried = 2;
    StartCounting();
    int32_t requested = -1;
    EXPECT_EQ(cpu.Attack(&requested, Own(), records), kInputB);  // throw the carried body
    EXPECT_EQ(cpu.AirAttack(&requested, Own(), records), kInputB);
    Own().HoldArms(new WSwordClass);
    EXPECT_EQ(cpu.Attack(&requested, Own(), records), 0u);  // the weapon slot decides
    EXPECT_EQ(Draws(), 0u);
}

struct MoveCase {
    float dx, dz;  // target point - own position
    uint32_t word;
};

TEST_F(GrappleCPUTest, MoveToTargetHasADeadZone)
{
    const std::vector<MoveCase> cases = {
        {10.0f, 0.0f, 0},           {10.5f, 0.0f, kInputRight}, {-10.0f, 0.0f, 0},
        {-10.5f, 0.0f, kInputLeft}, {0.0f, 8.0f, 0},            {0.0f, 8.5f, kInputDown},
        {0.0f, -8.5f, kInputUp},    {0.0f, -8.0f, 0},
        {50.0f, -50.0f, kInputRight | kInputUp}, {-50.0f, 50.0f, kInputLeft | kInputDown},
    };
    Settle(1, 0);
    S(0).x = 400.0f;
    S(0).z = 200.0f;
    for (const MoveCase& c : cases) {
        cpu.targetPoint[0] = 400.0f + c.dx;
        cpu.targetPoint[2] = 200.0f + c.dz;
        StartCounting();
        int32_t requested = -1;
        EXPECT_EQ(cpu.MoveToTarget(&requested, Own(), records), c.word) << c.dx << ", " << c.dz;
        EXPECT_EQ(Draws(), 0u);
    }
}

TEST_F(GrappleCPUTest, DashStartsARunTowardsAFarPoint)
{
    Settle(1, 0);
    S(0).x = 400.0f;
    S(1).x = 700.0f;
    S(1).z = 400.0f;  // not down anyway
    cpu.targetPoint[0] = 497.0f;
    GameRandom::Script({25});
    StartCounting();
    int32_t requested = -1;
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), kInputRight);
    EXPECT_EQ(requested, kStateRun);
    EXPECT_EQ(Draws(), 1u);

    GameRandom::Script({1});
    requested = -1;
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), 0u);
    EXPECT_EQ(requested, -1);

    // Within 96 no draw; a downed target more than 60 away in x and within 65 in depth: one in ten.
    cpu.targetPoint[0] = 304.0f;
    S(1).x = 339.0f;
    S(1).z = S(0).z + 64.0f;
    S(1).state = kStateDown;
    GameRandom::Script({10});
    StartCounting();
    requested = -1;
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), kInputLeft);
    EXPECT_EQ(requested, kStateRun);
    EXPECT_EQ(Draws(), 1u);
    GameRandom::Script({3});
    requested = -1;
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), 0u);
    EXPECT_EQ(requested, -1);
    S(1).z = S(0).z + 65.0f;
    StartCounting();
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 0u);
    // A target standing (not down) there: no draw either.
    S(1).z = S(0).z + 10.0f;
    S(1).state = kStateStand;
    StartCounting();
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(GrappleCPUTest, RunningTurnsBackPastThePointWithoutDepth)
{
    Settle(1, 0);
    S(0).state = kStateRun;
    S(0).x = 400.0f;
    S(0).z = 200.0f;
    S(0).facing = 1;
    cpu.targetPoint[2] = 150.0f;
    int32_t requested = -1;
    cpu.targetPoint[0] = 431.0f;
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), kInputUp);  // keeps running, steering in depth
    cpu.targetPoint[0] = 429.0f;
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), kInputLeft);  // presses back, no depth bit
    cpu.targetPoint[0] = 500.0f;
    cpu.targetPoint[2] = 300.0f;
    S(0).z = 276.0f;
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), kInputLeft);  // too near the front edge
    S(0).z = 275.0f;
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), kInputDown);
    S(0).facing = 0;
    cpu.targetPoint[0] = 369.0f;
    cpu.targetPoint[2] = 275.0f;
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), 0u);
    cpu.targetPoint[0] = 371.0f;
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), kInputRight);
    EXPECT_EQ(requested, -1);
}

TEST_F(GrappleCPUTest, JumpsAtTheRightDistance)
{
    Settle(1, 0);
    S(0).x = 400.0f;
    S(0).z = 200.0f;
    S(0).facing = 1;
    S(1).z = 200.0f;
    int32_t requested = -1;
    // Standing: 100 < dx <= 140, one in 16, then a lean one in 8 (back on 0 of 12).
    const struct {
        float dx, dz;
        std::vector<int> draws;
        uint32_t word;
    } cases[] = {
        {120.0f, 0.0f, {0, 1}, kInputJump},
        {120.0f, 0.0f, {1}, 0},
        {140.0f, 0.0f, {0, 0, 1}, kInputJump | kInputRight},
        {-101.0f, 0.0f, {0, 0, 0}, kInputJump | kInputLeft},
        {100.0f, 0.0f, {}, 0},
        {141.0f, 0.0f, {}, 0},
        {120.0f, 36.0f, {}, 0},
        {120.0f, 35.0f, {0, 1}, kInputJump | kInputDown},   // more than 16 deeper: down too
        {120.0f, -17.0f, {0, 1}, kInputJump | kInputUp},
        {120.0f, 16.0f, {0, 1}, kInputJump},
    };
    for (const auto& c : cases) {
        S(1).x = 400.0f + c.dx;
        S(1).z = 200.0f + c.dz;
        GameRandom::ClearScript();
        if (c.draws.size() == 1) GameRandom::Script({c.draws[0]});
        if (c.draws.size() == 2) GameRandom::Script({c.draws[0], c.draws[1]});
        if (c.draws.size() == 3) GameRandom::Script({c.draws[0], c.draws[1], c.draws[2]});
        StartCounting();
        EXPECT_EQ(cpu.Jump(&requested, Own(), records), c.word) << c.dx << ", " << c.dz;
        EXPECT_EQ(Draws(), c.draws.size()) << c.dx << ", " << c.dz;
    }
    // Running: 220 < dx <= 260, one in eight.
    S(0).state = kStateRun;
    S(1).z = 200.0f;
    S(1).x = 400.0f + 240.0f;
    GameRandom::Script({0});
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump);
    GameRandom::Script({3});
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), 0u);
    S(1).x = 400.0f + 260.0f;
    GameRandom::Script({8});
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump);
    S(1).x = 400.0f + 220.0f;
    StartCounting();
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 0u);
    S(1).x = 400.0f + 260.5f;
    StartCounting();
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 0u);
    // Airborne but not in a jump state: nothing.
    S(0).state = kStateStand;
    S(0).airborne = 1;
    S(1).x = 400.0f + 120.0f;
    StartCounting();
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 0u);
    // In the air: hold jump when far or the target is higher, and lean towards it.
    S(0).state = kStateJump;
    S(1).x = 400.0f + 91.0f;
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump | kInputRight);
    S(1).x = 400.0f - 90.0f;
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputLeft);
    S(1).y = S(0).y - 1.0f;
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump | kInputLeft);
    EXPECT_EQ(requested, -1);
}

TEST_F(GrappleCPUTest, AirAttackReachesByHeight)
{
    Settle(1, 0);
    S(0).x = 400.0f;
    S(0).y = 0.0f;
    S(0).facing = 1;
    S(1).z = S(0).z;
    const struct {
        float dx, dy;
        uint8_t facing;
        uint32_t word;
    } cases[] = {
        {69.0f, -1.0f, 1, kInputA}, {70.0f, -1.0f, 1, 0},     {-5.0f, -1.0f, 1, kInputA}, {-5.5f, -1.0f, 1, 0},
        {119.0f, 0.0f, 1, kInputB}, {120.0f, 0.0f, 1, 0},     {-69.0f, -1.0f, 0, kInputA}, {5.0f, 5.0f, 0, kInputB},
        {-119.5f, 5.0f, 0, kInputB}, {-120.0f, 5.0f, 0, 0},
    };
    int32_t requested = -1;
    for (const auto& c : cases) {
        S(0).facing = c.facing;
        S(1).x = 400.0f + c.dx;
        S(1).y = c.dy;
        StartCounting();
        EXPECT_EQ(cpu.AirAttack(&requested, Own(), records), c.word) << c.dx << ", " << c.dy;
        EXPECT_EQ(Draws(), 0u);
    }
    S(1).x = 430.0f;
    S(1).defenceMode = 1;
    EXPECT_EQ(cpu.AirAttack(&requested, Own(), records), 0u);
    S(1).defenceMode = 0;
    S(1).z = S(0).z + 18.0f;
    EXPECT_EQ(cpu.AirAttack(&requested, Own(), records), 0u);
}

TEST_F(GrappleCPUTest, UseWeaponSwingsInReachAndThrowsAhead)
{
    Settle(1, 0);
    auto* sword = new WSwordClass;
    sword->kind = ArmsList::kSword;
    sword->heldBox = {-60, -45, -20, -30};
    Own().HoldArms(sword);
    S(0).x = 400.0f;
    S(0).facing = 0;
    S(1).z = S(0).z;
    const struct {
        float dx;
        uint8_t facing;
        int32_t foeState;
        std::vector<int> draws;
        uint32_t word;
    } cases[] = {
        // Facing -x: in reach for 400 - 65 < x <= 400 - 20.
        {-20.0f, 0, 0, {0, 1}, kInputA},
        {-64.0f, 0, 0, {0, 1}, kInputA},
        {-65.0f, 0, 0, {0, 1}, 0},
        {-19.0f, 0, 0, {0, 1}, 0},
        {-30.0f, 0, 0, {1}, 0},             // one in six goes on
        {-30.0f, 0, 0, {0, 0}, kInputB},     // the last draw 0 throws at a target ahead
        {30.0f, 0, 0, {0, 0}, 0},            // not ahead
        // Facing +x, mirrored: 400 + 20 <= x < 400 + 65.
        {20.0f, 1, 0, {0, 2}, kInputA},
        {64.9f, 1, 0, {0, 2}, kInputA},
        {65.0f, 1, 0, {0, 2}, 0},
        {19.9f, 1, 0, {0, 2}, 0},
        {100.0f, 1, 0, {0, 0}, kInputB},
        // Reeling target: gives up only on 0 of five.
        {-30.0f, 0, kStateHitStun, {0}, 0},
        {-30.0f, 0, kStateHitStun, {4, 1}, kInputA},
    };
    for (const auto& c : cases) {
        S(0).facing = c.facing;
        S(1).x = 400.0f + c.dx;
        S(1).state = c.foeState;
        GameRandom::ClearScript();
        if (c.draws.size() == 1) GameRandom::Script({c.draws[0]});
        if (c.draws.size() == 2) GameRandom::Script({c.draws[0], c.draws[1]});
        StartCounting();
        int32_t requested = -1;
        EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), c.word) << c.dx << " facing " << int(c.facing);
        EXPECT_EQ(Draws(), c.draws.size()) << c.dx << " facing " << int(c.facing);
    }
    // A lying target within 36: a downward swing one time in eight.
    S(1).state = kStateDown;
    S(1).defenceMode = 2;
    S(1).x = 430.0f;
    GameRandom::Script({0});
    int32_t requested = -1;
    EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), kInputA);
    GameRandom::Script({1});
    EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), 0u);
    S(1).x = 436.0f;
    StartCounting();
    EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(GrappleCPUTest, ChargedWandAndDrinkAreUsedAtOnce)
{
    Settle(1, 0);
    S(1).z = S(0).z + 100.0f;  // out of the strike band
    auto* wand = new OharaiClass;
    wand->kind = ArmsList::kWand;
    Own().HoldArms(wand);
    int32_t requested = -1;
    StartCounting();
    EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), kInputA);
    wand->charged = 0;
    EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 0u);

    Own().DestroyHeldArms();
    auto* drink = new DrinkClass;
    drink->kind = ArmsList::kDrink;
    drink->amount = 3;
    Own().HoldArms(drink);
    GameRandom::Script({10});
    EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), kInputA);
    GameRandom::Script({9});
    StartCounting();
    EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 1u);
    drink->amount = 0;
    StartCounting();
    EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 0u);
    // Carrying a body: throw it.
    S(0).carried = 3;
    EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), kInputB);
    Own().DestroyHeldArms();
    EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), 0u);  // no weapon: not this slot
}

TEST_F(GrappleCPUTest, StruggleMashesOutOfADownOrFreeze)
{
    Settle(1, 0);
    int32_t requested = -1;
    for (int32_t state : {kStateDown, kStateFrozen2}) {
        S(0).state = state;
        // The word two frames back had no button: one in five presses the first button.
        Own().inputHistory[1] = kInputLeft;
        Own().inputHistory[0] = kInputA;
        GameRandom::Script({0, 1, 2});
        StartCounting();
        EXPECT_EQ(cpu.Struggle(&requested, Own(), records), kInputB | kInputUp | kInputRight);
        EXPECT_EQ(Draws(), 3u);
        GameRandom::Script({1, 2, 1});
        EXPECT_EQ(cpu.Struggle(&requested, Own(), records), kInputDown | kInputLeft);
        // A button two frames back: no button draw.
        Own().inputHistory[1] = kInputJump;
        GameRandom::Script({0, 0});
        StartCounting();
        EXPECT_EQ(cpu.Struggle(&requested, Own(), records), 0u);
        EXPECT_EQ(Draws(), 2u);
    }
    for (int32_t state : {kStateCarried, kStateStep, kStateStand}) {
        S(0).state = state;
        StartCounting();
        EXPECT_EQ(cpu.Struggle(&requested, Own(), records), 0u);
        EXPECT_EQ(Draws(), 0u);
    }
}

TEST_F(GrappleCPUTest, PicksUpAWeaponLyingInReach)
{
    S(0).x = 400.0f;
    S(0).y = 0.0f;
    S(0).z = 200.0f;
    auto* sword = new WSwordClass;
    sword->x = 432.0f;
    sword->y = 9.0f;
    sword->z = 216.0f;
    sword->pickable = 1;
    ArmsList::GetInstance()->Add(sword);
    int32_t requested = -1;
    GameRandom::Script({6});
    StartCounting();
    EXPECT_EQ(cpu.PickUpWeapon(&requested, Own(), records), kInputB);
    EXPECT_EQ(Draws(), 1u);
    GameRandom::Script({5});
    EXPECT_EQ(cpu.PickUpWeapon(&requested, Own(), records), 0u);

    // Out of reach, or not lying free: no draw.
    const struct {
        float x, y, z;
        uint8_t pickable;
    } misses[] = {{432.5f, 0.0f, 200.0f, 1}, {400.0f, 10.0f, 200.0f, 1}, {400.0f, -20.0f, 200.0f, 1},
                  {400.0f, 0.0f, 216.5f, 1}, {400.0f, 0.0f, 183.5f, 1}, {400.0f, 0.0f, 200.0f, 0}};
    for (const auto& m : misses) {
        sword->x = m.x;
        sword->y = m.y;
        sword->z = m.z;
        sword->pickable = m.pickable;
        StartCounting();
        EXPECT_EQ(cpu.PickUpWeapon(&requested, Own(), records), 0u) << m.x << ", " << m.y << ", " << m.z;
        EXPECT_EQ(Draws(), 0u);
    }
    // Hands full: no draw.
    sword->x = 400.0f;
    sword->y = 0.0f;
    sword->z = 200.0f;
    sword->pickable = 1;
    Own().HoldArms(new WSwordClass);
    StartCounting();
    EXPECT_EQ(cpu.PickUpWeapon(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(GrappleCPUTest, AFrameNeverWritesABodyNorPressesDashOrPause)
{
    // A long run of whole frames over changing positions: the records stay as they were, and
    // the words use only the seven bits a computer player may give.
    GameRandom::Seed(4242);
    for (int f = 0; f < 3000; ++f) {
        for (int i = 0; i < 4; ++i) {
            S(i).x = 200.0f + static_cast<float>((f * (7 + i * 13)) % 500);
            S(i).z = 130.0f + static_cast<float>((f * (3 + i * 5)) % 140);
            S(i).state = (f / 40 + i * 7) % 40;
            S(i).defenceMode = static_cast<uint16_t>((f / 90 + i) % 3 == 0 ? 2 : 0);
            S(i).vitality = static_cast<float>(5 + (f * (i + 1)) % 200);
        }
        const CharaStatus before = S(0);
        const CharaParam paramBefore = Own().param;
        int32_t requested = -1;
        const uint32_t word = cpu.GetInput(&requested, Own(), records);
        ASSERT_EQ(word & ~0x7Fu, 0u) << "frame " << f;
        ASSERT_TRUE(requested == -1 || requested == kStateRun) << "frame " << f;
        ASSERT_EQ(before.x, S(0).x);
        ASSERT_EQ(before.z, S(0).z);
        ASSERT_EQ(before.state, S(0).state);
        ASSERT_EQ(before.vitality, S(0).vitality);
        ASSERT_TRUE(paramBefore == Own().param);
    }
}

}  // namespace
