// The Tinkon computer player under a scripted generator: its rival, the weapon hunt with a draw
// per lying object, the lane point, the floor search, and the words of its slots.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "arms/ArmsList.h"
#include "arms/RedOharaiClass.h"
#include "arms/WSwordClass.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"
#include "chara/FakeCharaWorld.h"
#include "cpu/TinkonCPUClass.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"

namespace {

class TinkonCPUTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameRandom::ClearScript();
        GameRandom::Seed(11);
        ArmsList::GetInstance()->Clear();
        GameSetting* gs = GameSetting::GetInstance();
        gs->rules = RuleBlock::Defaults();
        gs->progress = AthleticProgress::Fresh();
        gs->progress.eventIndex = 1;
        gs->rules.roundVariant[1][0] = 0;
        for (int i = 0; i < 4; ++i) {
            CharaData& r = records[i];
            r.param.team = static_cast<int16_t>(i);
            r.param.ratings[kRatingAttack] = 2;
            r.param.ratings[kRatingPress] = 3;
            r.param.ratings[kRatingJump] = 3;
            r.status.active = 1;
            r.status.carried = -1;
            r.status.x = 100.0f + 250.0f * static_cast<float>(i);  // out of each other's reach
            r.status.y = 300.0f;
            r.status.z = 1.0f;
            r.status.facing = 1;
        }
        world.Load({}, {});
    }
    void TearDown() override
    {
        GameRandom::ClearScript();
        ArmsList::GetInstance()->Clear();
    }
    CharaData& Own() { return records[0]; }
    CharaStatus& S(int i) { return records[i].status; }
    void StartCounting() { drawsAtStart = GameRandom::DrawCount(); }
    uint64_t Draws() const { return GameRandom::DrawCount() - drawsAtStart; }
    ArmsDataClass* Lay(float x, float y, float z)
    {
        auto* w = new WSwordClass;
        w->x = x;
        w->y = y;
        w->z = z;
        w->pickable = 1;
        w->serial = ArmsList::GetInstance()->TakeSerial();
        ArmsList::GetInstance()->Add(w);
        return w;
    }
    RedOharaiClass* HoldRedWand()
    {
        auto* wand = new RedOharaiClass;
        wand->kind = ArmsList::kRedWand;
        wand->heldBox = {-60, -45, -20, -30};
        Own().HoldArms(wand);
        return wand;
    }

    CharaData records[4];
    TinkonCPUClass cpu;
    uint64_t drawsAtStart = 0;
    FakeCharaWorld world;
    ErrorRecorder errors;
};

TEST_F(TinkonCPUTest, StartsAtTheMiddleWithNobodyChosen)
{
    for (const float* p : {cpu.targetPoint, cpu.objectPoint}) {
        EXPECT_EQ(p[0], 426.0f);
        EXPECT_EQ(p[1], 1.0f);
        EXPECT_EQ(p[2], 0.0f);
    }
    EXPECT_EQ(cpu.rival, -1);
    EXPECT_EQ(cpu.chased, -1);
    EXPECT_EQ(cpu.targetWeapon, -1);
}

TEST_F(TinkonCPUTest, ALaunchedBodyDrawsNothing)
{
    S(0).state = TinkonCPUClass::kStateLaunched;
    Lay(500, 300, 1);
    StartCounting();
    int32_t requested = -1;
    EXPECT_EQ(cpu.GetInput(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 0u);
    EXPECT_EQ(cpu.rival, -1);
}

TEST_F(TinkonCPUTest, NoRivalInPlayGivesUpAfter102Draws)
{
    for (int i = 1; i < 4; ++i) S(i).active = 0;
    StartCounting();
    EXPECT_FALSE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 102u);
    EXPECT_NE(cpu.rival, -1);  // the last draw stays: it is not drawn again
    // The next frame goes on to the hunt: no weapon, the chase loop of 51 fails.
    StartCounting();
    EXPECT_FALSE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 51u);
    EXPECT_EQ(cpu.rival, -1);
    EXPECT_EQ(cpu.chased, -1);
}

TEST_F(TinkonCPUTest, EveryLyingWeaponCostsADraw)
{
    ArmsDataClass* far = Lay(700, 300, 1);
    ArmsDataClass* near = Lay(180, 290, 1);
    auto* held = Lay(120, 300, 1);
    held->pickable = 0;  // in somebody's hands or flying: no draw
    // Rival: 2 (taken). Scan: far 5 (a candidate), near 0 (passed over this frame).
    GameRandom::Script({2, 5, 0});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 3u);
    EXPECT_EQ(cpu.rival, 2);
    EXPECT_EQ(cpu.targetWeapon, static_cast<int16_t>(far->serial));
    EXPECT_EQ(cpu.objectPoint[0], 700.0f);
    // The point is not far above: it becomes the target point.
    EXPECT_EQ(cpu.targetPoint[0], 700.0f);
    EXPECT_EQ(cpu.targetPoint[1], 300.0f);

    // The chosen weapon lies where it was: no scan, no draws.
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 0u);

    // It moved (in x and y): both are scanned again and the nearer wins (d = |y - (own y - 15)| + |x - own x|).
    far->x = 701.0f;
    far->y = 299.0f;
    GameRandom::Script({1, 1});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 2u);
    EXPECT_EQ(cpu.targetWeapon, static_cast<int16_t>(near->serial));
    EXPECT_EQ(cpu.targetPoint[0], 180.0f);

    // Knocked down: the choice is forgotten and the scan runs.
    S(0).state = kStateDown;
    GameRandom::Script({1, 1});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 2u);
}

TEST_F(TinkonCPUTest, WithNothingLyingABodyWithTheWandIsChased)
{
    cpu.rival = 1;
    auto* wand = new RedOharaiClass;
    wand->kind = ArmsList::kRedWand2;
    records[3].HoldArms(wand);
    // Chase: 0 (own), 1 (no wand, before the 12th draw), 3 (the wand) taken; then the chase draw 0.
    GameRandom::Script({0, 1, 3, 0});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 4u);
    EXPECT_EQ(cpu.chased, 3);
    EXPECT_EQ(cpu.rival, 3);
    EXPECT_EQ(cpu.targetPoint[0], S(3).x);

    // From the 12th draw on any open body of another team will do.
    TinkonCPUClass p;
    p.rival = 1;
    records[3].DestroyHeldArms();
    GameRandom::Script({1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 5});
    StartCounting();
    ASSERT_TRUE(p.Update(Own(), records));
    EXPECT_EQ(Draws(), 13u);
    EXPECT_EQ(p.chased, 2);
    // A body that is out is never chased.
    TinkonCPUClass q;
    q.rival = 1;
    for (int i = 1; i < 4; ++i) S(i).out = 1;
    StartCounting();
    EXPECT_FALSE(q.Update(Own(), records));
    EXPECT_EQ(Draws(), 51u);
}

TEST_F(TinkonCPUTest, ARivalCloseByIsTaken)
{
    cpu.rival = 3;
    Lay(500, 300, 1);
    S(1).x = S(0).x + 239.0f;
    S(1).z = S(0).z + 15.0f;
    S(2).x = S(0).x - 100.0f;
    // Reach: body 1 13 (12 -> no), body 2 12 (0 -> taken); scan: 1.
    GameRandom::Script({13, 12, 1});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 3u);
    EXPECT_EQ(cpu.rival, 2);
}

TEST_F(TinkonCPUTest, TheRedWandGoesBesideTheLane)
{
    cpu.rival = 1;
    HoldRedWand();
    S(0).y = 119.0f;  // level with the lanes of the first layout
    cpu.targetPoint[1] = 500.0f;
    // Picking up: the lane point at once (side 1, s 5): lane x 96 + 32 + 5.
    S(0).state = kStatePickUp;
    GameRandom::Script({1, 5});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 2u);
    EXPECT_EQ(cpu.objectPoint[0], 133.0f);
    EXPECT_EQ(cpu.objectPoint[1], 119.0f);
    EXPECT_EQ(cpu.targetPoint[0], 133.0f);
    // In another state one draw in 30 decides; side 0 goes to the left of the lane.
    S(0).state = kStateStand;
    GameRandom::Script({7});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 1u);
    GameRandom::Script({30, 0, 23});
    StartCounting();
    ASSERT_TRUE(cpu.Update(Own(), records));
    EXPECT_EQ(Draws(), 3u);
    EXPECT_EQ(cpu.objectPoint[0], 96.0f - 32.0f - 23.0f);
}

TEST_F(TinkonCPUTest, LanesByLayoutAndTeam)
{
    const float first[4] = {96, 224, 624, 752};
    const float second[4] = {168, 340, 512, 684};
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(TinkonCPUClass::LaneX(0, t), first[t]);
        EXPECT_EQ(TinkonCPUClass::LaneX(1, t), second[t]);
    }
    EXPECT_EQ(TinkonCPUClass::LaneHeight(0), 119.0f);
    EXPECT_EQ(TinkonCPUClass::LaneHeight(1), 219.0f);
    // The round's variant: 0 the first layout, anything else the second.
    GameSetting* gs = GameSetting::GetInstance();
    const struct {
        uint16_t v;
        int layout;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {0xFFFF, 1}};
    for (const auto& c : cases) {
        gs->rules.roundVariant[1][0] = c.v;
        EXPECT_EQ(TinkonCPUClass::LayoutVariant(), c.layout) << c.v;
    }
    gs->progress.round = 9;  // no such round: the first layout, nothing read out of range
    EXPECT_EQ(TinkonCPUClass::LayoutVariant(), 0);
    gs->progress.eventIndex = 7;
    EXPECT_EQ(TinkonCPUClass::LayoutVariant(), 0);
}

struct FloorCase {
    std::vector<FakeCharaWorld::Floor> floors;
    std::vector<int> draws;  // after the two lane draws
    float x, y;              // the target point
};

TEST_F(TinkonCPUTest, TheFloorSearchClimbsTowardsAHighPoint)
{
    // The wand's lane point lies at height 119; the body stands at 300: more than 40 below.
    // Floors within a jump (reach 80 for rating 3): tops in [220, 290).
    const std::vector<FloorCase> cases = {
        // Standing under a floor 164 wide: x + 32 + (draw mod 100).
        {{{250, 50, 214, 0, 10}}, {250}, 50.0f + 32.0f + 50.0f, 250.0f},
        // Exactly 64 wide: w = 0, the draw is made, the offset is 0.
        {{{250, 70, 134, 0, 10}}, {77}, 70.0f + 32.0f, 250.0f},
        // Narrower than 64: w = -24, the offset is the draw mod 24 (may lie past the right end).
        {{{250, 90, 130, 0, 10}}, {47}, 90.0f + 32.0f + 23.0f, 250.0f},
        // Only the first floor the body stands under draws.
        {{{250, 50, 214, 0, 10}, {260, 60, 300, 0, 10}}, {10}, 92.0f, 250.0f},
        // Beside floors: the nearer end, 16 inside it; exactly between two ends: the right end.
        {{{250, 140, 180, 0, 10}}, {}, 156.0f, 250.0f},
        {{{250, 0, 80, 0, 10}}, {}, 64.0f, 250.0f},
        {{{250, 120, 80, 0, 10}}, {}, 64.0f, 250.0f},  // ends the wrong way round: 20 from either
        {{{250, 0, 90, 0, 10}, {240, 120, 200, 0, 10}}, {}, 74.0f, 250.0f},
        // Out of reach (too high, or hardly above the feet): the point stays as it was.
        {{{219, 50, 214, 0, 10}}, {}, -1.0f, -1.0f},
        {{{290, 50, 214, 0, 10}}, {}, -1.0f, -1.0f},
        // A floor of another kind is no floor to climb.
        {{}, {}, -1.0f, -1.0f},
    };
    for (const FloorCase& c : cases) {
        world.Load(c.floors, {});
        ASSERT_TRUE(world.loaded);
        TinkonCPUClass p;
        p.rival = 1;
        p.targetPoint[0] = -1.0f;
        p.targetPoint[1] = -1.0f;
        Own().DestroyHeldArms();
        HoldRedWand();
        S(0).state = kStatePickUp;
        S(0).x = 100.0f;
        S(0).y = 300.0f;
        std::vector<int> script = {1, 0};
        script.insert(script.end(), c.draws.begin(), c.draws.end());
        GameRandom::ClearScript();
        if (script.size() == 2) GameRandom::Script({script[0], script[1]});
        if (script.size() == 3) GameRandom::Script({script[0], script[1], script[2]});
        StartCounting();
        ASSERT_TRUE(p.Update(Own(), records));
        EXPECT_EQ(Draws(), script.size()) << "floor at " << (c.floors.empty() ? 0.0f : c.floors[0].x1);
        EXPECT_EQ(p.targetPoint[0], c.x) << "floor at " << (c.floors.empty() ? 0.0f : c.floors[0].x1);
        EXPECT_EQ(p.targetPoint[1], c.y);
    }
}

TEST_F(TinkonCPUTest, AJumpOffAFloorEdgeAndTowardsAHighPoint)
{
    world.Load({{300, 100, 300, 0, 10}}, {});
    S(0).y = 300.0f;
    int32_t requested = -1;
    // Standing level with the point, near the left edge (margin 4): one in four jumps.
    S(0).x = 103.0f;
    cpu.targetPoint[0] = 103.0f;
    cpu.targetPoint[1] = 300.0f;
    GameRandom::Script({0});
    StartCounting();
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump);
    EXPECT_EQ(Draws(), 1u);
    S(0).x = 105.0f;  // not near: no draw
    StartCounting();
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 0u);
    // The point well above: one in 32 (not near an edge), with the wide direction.
    cpu.targetPoint[0] = 200.0f;
    cpu.targetPoint[1] = 270.0f;
    GameRandom::Script({32});
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump | kInputRight);
    cpu.targetPoint[0] = 150.0f;  // within 48: no direction
    GameRandom::Script({0});
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump);
    // Well below: one in eight, the jump with +z.
    cpu.targetPoint[1] = 331.0f;
    GameRandom::Script({8});
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump | kInputDown);
    // Between 20 and 30 above: nothing, no draw.
    cpu.targetPoint[1] = 275.0f;
    StartCounting();
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), 0u);
    EXPECT_EQ(Draws(), 0u);
    // Running to a point above, near an edge (margin 32): one in two.
    S(0).state = kStateRun;
    S(0).x = 280.0f;
    cpu.targetPoint[0] = 400.0f;
    cpu.targetPoint[1] = 250.0f;
    GameRandom::Script({2});
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump | kInputRight);
    GameRandom::Script({1});
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), 0u);
    // In the air: hold while the point is far or higher, lean towards it.
    S(0).state = kStateJump;
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputJump | kInputRight);
    cpu.targetPoint[1] = 300.0f;
    cpu.targetPoint[0] = 200.0f;
    EXPECT_EQ(cpu.Jump(&requested, Own(), records), kInputLeft);
}

TEST_F(TinkonCPUTest, ARedWandIsSwungAtTheLaneAndNeverThrown)
{
    cpu.rival = 1;
    HoldRedWand();
    S(0).x = 96.0f + 30.0f;  // the lane at 96 in reach facing -x: 126 - 65 < 96 <= 126 - 20
    S(0).facing = 0;
    S(0).y = 149.0f;
    cpu.objectPoint[1] = 119.0f;
    S(1).defenceMode = 1;  // the rival gives no flag and no draw
    int32_t requested = -1;
    GameRandom::Script({0});
    StartCounting();
    EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), kInputA);
    EXPECT_EQ(Draws(), 1u);
    GameRandom::Script({1, 1});
    EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), kInputA);
    // The throw draw: a red wand is never thrown, even at a rival ahead.
    S(1).defenceMode = 0;
    S(1).x = 50.0f;
    S(1).y = 119.0f;
    GameRandom::Script({0, 1, 0});
    EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), 0u);
    // With a sword the throw is made.
    Own().DestroyHeldArms();
    auto* sword = new WSwordClass;
    sword->heldBox = {-60, -45, -20, -30};
    Own().HoldArms(sword);
    GameRandom::Script({0, 0});
    EXPECT_EQ(cpu.UseWeapon(&requested, Own(), records), kInputB);
    // In the air the far flag gives nothing with a red wand, the strike with another weapon.
    S(1).y = 160.0f;  // not higher, within 70 of the swing height
    S(1).x = 50.0f;
    EXPECT_EQ(cpu.AirAttack(&requested, Own(), records), kInputB);
    Own().DestroyHeldArms();
    HoldRedWand();
    cpu.objectPoint[0] = 500.0f;
    EXPECT_EQ(cpu.AirAttack(&requested, Own(), records), 0u);
    cpu.objectPoint[0] = 96.0f;
    EXPECT_EQ(cpu.AirAttack(&requested, Own(), records), kInputA);
}

TEST_F(TinkonCPUTest, MovingToTheLaneTurnsToFaceIt)
{
    HoldRedWand();
    cpu.objectPoint[1] = 300.0f;
    int32_t requested = -1;
    S(0).x = 130.0f;
    cpu.targetPoint[0] = 135.0f;
    EXPECT_EQ(cpu.MoveToTarget(&requested, Own(), records), kInputRight);
    cpu.targetPoint[0] = 131.0f;
    S(0).facing = 1;
    EXPECT_EQ(cpu.MoveToTarget(&requested, Own(), records), kInputLeft);  // at the point, right of the lane
    S(0).facing = 0;
    EXPECT_EQ(cpu.MoveToTarget(&requested, Own(), records), 0u);  // already facing it
    S(0).x = 60.0f;
    cpu.targetPoint[0] = 60.0f;
    EXPECT_EQ(cpu.MoveToTarget(&requested, Own(), records), kInputRight);
    S(0).x = 47.0f;  // beyond 48 of the lane
    cpu.targetPoint[0] = 47.0f;
    EXPECT_EQ(cpu.MoveToTarget(&requested, Own(), records), 0u);
}

TEST_F(TinkonCPUTest, DashAndStruggle)
{
    int32_t requested = -1;
    S(0).x = 100.0f;
    cpu.targetPoint[0] = 371.0f;
    GameRandom::Script({16});
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), kInputRight);
    EXPECT_EQ(requested, kStateRun);
    requested = -1;
    cpu.targetPoint[0] = 370.0f;
    GameRandom::Script({16});
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), 0u);  // mod 60 within 270
    EXPECT_EQ(requested, -1);
    S(0).state = kStateRun;
    S(0).facing = 1;
    cpu.targetPoint[0] = 99.0f;
    StartCounting();
    EXPECT_EQ(cpu.Dash(&requested, Own(), records), kInputLeft);
    EXPECT_EQ(Draws(), 0u);

    S(0).state = kStateFrozen2;
    Own().inputHistory[1] = 0;
    GameRandom::Script({5, 2});
    EXPECT_EQ(cpu.Struggle(&requested, Own(), records), kInputB | kInputRight);
    Own().inputHistory[1] = kInputA;
    GameRandom::Script({1});
    StartCounting();
    EXPECT_EQ(cpu.Struggle(&requested, Own(), records), kInputLeft);
    EXPECT_EQ(Draws(), 1u);
}

}  // namespace
