// Character 39's guard stance on a flat floor: the command and its refusals, the stance that ends
// at 45, the counter window (frames 5 to 24, other teams only), the float out of reach that ends at
// 60, and the three orbs' whole life: swing, scale, radius, shadows, strikes and their ids, 244 frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MoveSetFixture.h"
#include "chara/CreateCharaAction.h"
#include "moves/PlimetAction.h"

namespace {

// A step's input is a set of bits, so down and A together are 0x22, the value used in the
// histories below.
constexpr uint16_t kDown = 2, kA = 0x20;
constexpr float kDeg = 0.01745328f;

// Command enters the stance, AttackAndCheck offers it one attack, and Counter joins the two at the
// earliest frame that works. The orb timer shows the outcome: -1 with no orbs, 0 at the moment of
// the counter, then counting up.
class PlimetTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Plimet, CharaName::Qel); }
    PlimetAction& P() { return *As<PlimetAction>(0); }
    void Command()
    {
        Step(kDown);
        // The empty step splits the input into two separate presses of down; held through, it
        // would be one.
        Step(0);
        Step(kDown);
        Step(kDown | kA);
    }
    // An attack of `team` over a box, put into the pass, then the counter check runs.
    void AttackAndCheck(uint16_t team, float x1, float x2, float z)
    {
        // The hook is run by hand on a list with this attack added, then the list is emptied, so
        // the attack is judged once and cannot strike in a later step. The hook must return false
        // whether or not she counters.
        auto* a = new AttackData;
        a->ownerTeam = team;
        a->x1 = x1;
        a->x2 = x2;
        a->y1 = S(0).y - 40.0f;
        a->y2 = S(0).y - 10.0f;
        a->z1 = z - 5.0f;
        a->z2 = z + 5.0f;
        AttackList::GetInstance()->Add(a);
        EXPECT_FALSE(P().AfterActionHook(R(0), cm->MainRecords()));
        AttackList::GetInstance()->Clear();
    }
    // The stance entered and the counter triggered on its frame 5 by body 1's attack.
    void Counter()
    {
        Command();
        while (S(0).stateFrame < 5) Step();
        AttackAndCheck(1, S(0).x - 5.0f, S(0).x + 5.0f, S(0).z);
        ASSERT_EQ(P().orbTimer, 0);
    }
    std::vector<AttackSnap> Own() const
    {
        std::vector<AttackSnap> out;
        // Body 1 may attack in the same frame, so counts are taken from team 0's boxes alone.
        for (const AttackSnap& a : attacks)
            if (a.ownerTeam == 0) out.push_back(a);
        return out;
    }
};

TEST_F(PlimetTest, TheCommandAndItsRefusals)
{
    // Newest input first: down with A, a release, down. The last argument is the state chosen so
    // far, and the answer is 64 for the stance or -1 for none.
    const uint16_t history[kInputHistorySize] = {0x22, 0, 2, 0};
    CharaStatus s = S(0);
    EXPECT_EQ(P().CheckSpecialCommand(R(0), s, history, -1), 64);
    EXPECT_EQ(P().CheckSpecialCommand(R(0), s, history, 64), 64);
    s.spriteOwner = 2;  // marked by another body
    // The refusal wins even when 64 is passed in as already chosen.
    EXPECT_EQ(P().CheckSpecialCommand(R(0), s, history, 64), -1);
    s = S(0);
    P().orbTimer = 100;  // orbs out
    EXPECT_EQ(P().CheckSpecialCommand(R(0), s, history, -1), -1);
    P().orbTimer = -1;
    std::unique_ptr<ArmsDataClass> sword = ArmsList::GetInstance()->Create(0, 1, 0);
    // The body only borrows the sword, which the local pointer deletes at the end of the case. It
    // must be taken away again before that, and also so that the next check fails for its history
    // alone.
    R(0).heldArms = sword.get();
    EXPECT_EQ(P().CheckSpecialCommand(R(0), s, history, -1), -1);
    R(0).heldArms = nullptr;
    const uint16_t onlyOnce[kInputHistorySize] = {0x22, 0, 0, 0};
    EXPECT_EQ(P().CheckSpecialCommand(R(0), s, onlyOnce, -1), -1);
}

TEST_F(PlimetTest, AStanceNobodyStrikesEndsAtFrame45)
{
    Command();
    ASSERT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(S(0).attacking, 1);
    const float x = S(0).x;
    for (int f = 1; f < 45; ++f) {
        Step();
        ASSERT_EQ(S(0).state, 64) << f;
        EXPECT_FLOAT_EQ(S(0).x, x);
    }
    Step();
    EXPECT_EQ(S(0).state, 0);
    // A stance that runs out makes no orbs.
    EXPECT_EQ(P().orbTimer, -1);
}

TEST_F(PlimetTest, FromARunTheStanceKeepsTenFramesOfMomentum)
{
    struct Case {
        int32_t from;
        int16_t runStopFrame;
        uint16_t input;
        float vz;
        int movingFrames;
    };
    // Ten moving frames count from the start of the run stop, so a stop already at frame 4 leaves
    // 6, or 12 units at 2 a frame. Bit 1 beats down when both are held. From standing, a held
    // direction moves her nowhere.
    const Case cases[] = {{kStateRun, 0, 0, 0.0f, 10}, {kStateRun, 0, kDown, 1.0f, 10},
                          {kStateRun, 0, 1 | kDown, -1.0f, 10}, {kStateRunStop, 4, 0, 0.0f, 6},
                          {kStateStand, 0, kDown, 0.0f, 0}};
    for (const Case& c : cases) {
        Start(CharaName::Plimet);
        // State and frame are written directly because Enter takes the momentum from the state she
        // leaves; they have to be set before it.
        S(0).state = c.from;
        S(0).stateFrame = c.runStopFrame;
        PrimeHistory(0, {c.input});
        Enter(0, 64);
        // Nineteen steps are more than the momentum lasts, so a slide that failed to stop would
        // show.
        for (int f = 1; f < 20; ++f) Step();
        EXPECT_FLOAT_EQ(S(0).x, kX0 + 2.0f * static_cast<float>(c.movingFrames)) << c.from << " " << c.input;
        EXPECT_FLOAT_EQ(S(0).z, kZ + c.vz * static_cast<float>(c.movingFrames)) << c.from << " " << c.input;
    }
}

TEST_F(PlimetTest, TheCounterWindowIsFrames5To24AndOtherTeamsOnly)
{
    struct Case {
        int16_t frame;
        uint16_t team;
        float x1, x2;  // relative to her x
        float dz;
        bool counters;
    };
    // Both ends of the window count, 5 and 24. In x her body reaches 20 to either side and
    // touching is enough: an edge at 20 counters, at 21 it does not. The attack is 5 deep either
    // way, so an offset of 5 just touches and 6 misses. An attack without an owner counts as
    // another team's; her own does not.
    const Case cases[] = {
        {4, 1, -5, 5, 0, false},      {5, 1, -5, 5, 0, true},       {24, 1, -5, 5, 0, true},
        {25, 1, -5, 5, 0, false},     {10, 0, -5, 5, 0, false},     {10, 0xFFFF, -5, 5, 0, true},
        {10, 1, 20, 30, 0, true},     {10, 1, 21, 30, 0, false},    {10, 1, -30, -20, 0, true},
        {10, 1, -30, -21, 0, false},  {10, 1, -5, 5, 6, false},     {10, 1, -5, 5, 5, true},
    };
    for (const Case& c : cases) {
        Start(CharaName::Plimet, CharaName::Qel);
        Command();
        while (S(0).stateFrame < c.frame) Step();
        ASSERT_EQ(S(0).state, 64);
        AttackAndCheck(c.team, S(0).x + c.x1, S(0).x + c.x2, S(0).z + c.dz);
        const bool countered = P().orbTimer == 0;
        EXPECT_EQ(countered, c.counters) << c.frame << " " << c.team << " " << c.x1 << " " << c.dz;
        if (countered) {
            EXPECT_EQ(Word(0, 1), 1);
            EXPECT_EQ(S(0).defenceMode, 4);
            EXPECT_EQ(S(0).airborne, 1);
            EXPECT_EQ(S(0).motion, 45);
            // The frame starts again from 0 inside the same state, so the float has its own count
            // of 60 whenever the counter came.
            EXPECT_EQ(S(0).stateFrame, 0);
            EXPECT_EQ(S(0).motionTimer, 0);
            EXPECT_FLOAT_EQ(P().orbRadius, 0.0f);
            EXPECT_EQ(P().orbFacing, 1);
        }
    }
}

TEST_F(PlimetTest, APunchIntoTheStanceFindsNobodyThere)
{
    const float vitality = S(0).vitality;
    Command();
    // The second argument is body 1's input. Here the attack comes from a real punch through the
    // normal step, not from a box put in by hand.
    Step(0, kA);  // body 1, 60 away, punches
    // The loop stops at the first sign of the counter and gives up after 12 steps.
    for (int f = 0; f < 12 && P().orbTimer == -1; ++f) Step();
    EXPECT_GE(P().orbTimer, 0);
    EXPECT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).defenceMode, 4);
    Steps(10);
    EXPECT_FLOAT_EQ(S(0).vitality, vitality);
}

TEST_F(PlimetTest, AfterTheCounterSheFloatsOutOfReachAndStandsAt60)
{
    Counter();
    const float y0 = S(0).y;
    // The case keeps its own model of the float: up at 0.5 a frame, then from frame 20 the speed
    // gains 0.07 a frame until it falls at 0.5.
    float vy = -0.5f;
    float y = y0;
    float top = y0;
    for (int f = 1; f < 60; ++f) {
        Step();
        ASSERT_EQ(S(0).state, 64) << f;
        EXPECT_EQ(S(0).defenceMode, 4) << f;
        if (f >= 20) vy = std::min(vy + 0.07f, 0.5f);
        // By these sums she is back at her starting height around frame 52, and from then on the
        // model no longer applies although the state lasts until 60.
        if (S(0).airborne != 0) {
            y += vy;
            EXPECT_NEAR(S(0).y, y, 1e-3f) << f;
        }
        top = std::min(top, S(0).y);
    }
    EXPECT_LT(top, y0 - 9.5f);  // 0.5 a frame for 19 frames, then slower
    // The slowing part adds 0.43 + 0.36 + ... + 0.01, about 1.5, which puts the top near 11.
    EXPECT_GT(top, y0 - 12.0f);
    Step();
    EXPECT_EQ(S(0).state, 0);
    EXPECT_EQ(S(0).defenceMode, 0);
}

TEST_F(PlimetTest, TheOrbsLiveExactly244Frames)
{
    Counter();
    // The id is drawn at the counter itself and serves until frame 20.
    const uint16_t firstId = static_cast<uint16_t>(P().orbAttackId);
    uint16_t lastId = firstId;
    int ids = 1;
    for (int t = 1; t <= 250; ++t) {
        world.added.clear();
        Step();
        const std::vector<AttackSnap> own = Own();
        if (t > 244) {
            EXPECT_EQ(P().orbTimer, -1) << t;
            EXPECT_TRUE(own.empty()) << t;
            EXPECT_TRUE(world.added.empty()) << t;
            continue;
        }
        // On frame 244 the timer is already back at -1, yet the orbs are drawn and strike one last
        // time.
        EXPECT_EQ(P().orbTimer, t == 244 ? -1 : t);
        ASSERT_EQ(own.size(), 3u) << t;
        EXPECT_EQ(own[0].id, own[1].id);
        EXPECT_EQ(own[0].id, own[2].id);
        // The three orbs share an id, and a new one every 20 frames makes them count as a fresh
        // attack.
        if (t % 20 == 0) {
            EXPECT_NE(own[0].id, lastId) << t;
            ++ids;
        } else {
            EXPECT_EQ(own[0].id, lastId) << t;
        }
        lastId = own[0].id;
        if (t < 20) {
            EXPECT_EQ(own[0].id, firstId);
        }
        // Three orbs, each with its shadow on the floor below.
        ASSERT_EQ(world.added.size(), 6u) << t;
        // The orbs grow to full size in 5 frames and shrink over the last four: frame 242 gives
        // 0.6 and frame 244 gives 0.2. The shadow follows the same scale, wider than deep.
        const float s = t < 240 ? std::min(0.2f * static_cast<float>(t), 1.0f) : 1.0f - 0.2f * static_cast<float>(t - 240);
        EXPECT_NEAR(world.added[0].scaleX, s, 1e-5f) << t;
        EXPECT_NEAR(world.added[1].scaleX, 0.7f * s, 1e-5f) << t;
        EXPECT_NEAR(world.added[1].scaleY, 0.2f * s, 1e-5f) << t;
        if (t == 1) {
            EXPECT_FLOAT_EQ(s, 0.2f);
        }
        if (t == 29) {
            EXPECT_NEAR(P().orbRadius, 29 * 2.667f, 1e-3f);
        }
        // The radius grows for 29 frames and then shrinks by the same step: 8 steps are left here,
        // about 21.3. One more would fall below 20, so it stays at 20 from frame 51.
        if (t == 50) {
            EXPECT_NEAR(P().orbRadius, 29 * 2.667f - 21 * 2.667f, 1e-3f);
        }
        // The second shrinking starts at 210 from the full 80, so 20 steps have gone by.
        if (t == 229) {
            EXPECT_NEAR(P().orbRadius, 80.0f - 20 * 2.667f, 1e-3f);
        }
        if (t == 230) {
            EXPECT_NEAR(P().orbRadius, 80.0f - 22 * 2.667f, 1e-3f);  // two steps from 230 on
        }
        if (t == 231) {
            EXPECT_FLOAT_EQ(P().orbRadius, 20.0f);
        }
        if (t == 51 || t == 100 || t == 179) {
            EXPECT_FLOAT_EQ(P().orbRadius, 20.0f);
        }
        if (t == 202) {
            EXPECT_NEAR(P().orbRadius, 80.0f, 1e-4f);
        }
        // Growth starts again at 180 and has made 22 steps, about 78.7; the next would pass 80 and
        // is cut off there.
        if (t == 201) {
            EXPECT_NEAR(P().orbRadius, 20.0f + 22 * 2.667f, 1e-3f);
        }
    }
    EXPECT_EQ(ids, 1 + 12);  // renewed at 20, 40, ..., 240
}

TEST_F(PlimetTest, OrbsSwingAroundHerAndStrikeWhereTheyAre)
{
    Counter();
    for (int t = 1; t < 100; ++t) Step();
    // The stance is over since frame 60, so the orbs run on their own timer and no longer on her
    // state.
    ASSERT_EQ(S(0).state, 0);  // standing again: the orbs stay with her
    world.added.clear();
    Step();  // T = 100
    const float r = 20.0f;
    // The swing goes back and forth by up to 90 degrees. At 100 the cosine of 300 degrees is 0.5,
    // so the first orb is at -45 and the others at 75 and 195.
    const float base = -90.0f * std::cos(static_cast<float>(3 * 100) * kDeg);  // she faced right
    const std::vector<AttackSnap> own = Own();
    ASSERT_EQ(own.size(), 3u);
    ASSERT_EQ(world.added.size(), 6u);
    for (int k = 0; k < 3; ++k) {
        const float a = (base + 120.0f * static_cast<float>(k)) * kDeg;
        // Depth is pressed to 0.35 of the circle. The first orb lies about 14.1 behind her and 4.9
        // in depth.
        const float px = S(0).x + r * std::sin(a), py = S(0).y - 32.0f, pz = S(0).z + 0.35f * r * std::cos(a);
        // Sprites arrive in pairs, each orb directly followed by its shadow, hence 2k and 2k + 1.
        const CharaEffectSpec& orb = world.added[static_cast<size_t>(2 * k)];
        const CharaEffectSpec& shadow = world.added[static_cast<size_t>(2 * k + 1)];
        EXPECT_NEAR(orb.x, px, 1e-3f) << k;
        EXPECT_FLOAT_EQ(orb.y, py);
        EXPECT_NEAR(orb.z, pz, 1e-3f) << k;
        EXPECT_EQ(orb.sheets, R(0).effectSets[0].get());
        EXPECT_EQ(orb.animIndex, 0);
        EXPECT_EQ(orb.mirror, 0);
        EXPECT_EQ(orb.blend, 1u);
        EXPECT_EQ(orb.drawFlags, 3u);
        // A life of 1 means each sprite is made anew every frame, which is how it keeps up with
        // her.
        EXPECT_EQ(orb.life, 1);
        EXPECT_EQ(orb.fadeStart, 1);
        EXPECT_EQ(orb.colour, 0xFFFFFFFFu);
        EXPECT_EQ(orb.fadeFromGrey, 255u);
        EXPECT_EQ(orb.latePass, 0);
        EXPECT_EQ(orb.seFrame, -1);
        EXPECT_NEAR(shadow.x, px, 1e-3f);
        EXPECT_FLOAT_EQ(shadow.y, 0.0f);
        EXPECT_NEAR(shadow.z, pz, 1e-3f);
        EXPECT_EQ(shadow.latePass, 1);
        // The height takes away from the shadow's strength: 255 - 32 = 223, which is 0xDF in the
        // top byte.
        EXPECT_EQ(shadow.colour, 0xDF000000u);  // 255 less the 32 down to the floor
        EXPECT_EQ(shadow.fadeFromGrey, 223u);
        const AttackSnap& hit = own[static_cast<size_t>(k)];
        EXPECT_FLOAT_EQ(hit.damage, 22.0f);
        EXPECT_FLOAT_EQ(hit.stun, 6.0f);
        EXPECT_EQ(hit.facing, 1);
        EXPECT_EQ(hit.effectKind, 0);
        EXPECT_EQ(hit.launch, 1);
        EXPECT_EQ(hit.pushFromCentre, 1);
        EXPECT_NEAR(hit.x1, px - 10.0f, 1e-3f);
        EXPECT_NEAR(hit.x2, px + 10.0f, 1e-3f);
        EXPECT_FLOAT_EQ(hit.y1, py - 20.0f);
        EXPECT_FLOAT_EQ(hit.y2, py + 20.0f);
        // The depth of the box is uneven, 18 on one side and 17 on the other.
        EXPECT_NEAR(hit.z1, pz - 18.0f, 1e-3f);
        EXPECT_NEAR(hit.z2, pz + 17.0f, 1e-3f);
        EXPECT_FLOAT_EQ(hit.knockBackX, 2.4f);
        EXPECT_FLOAT_EQ(hit.knockBackY, -3.4f);
    }
    // While they are out the stance is refused; once gone it is taken again.
    Command();
    EXPECT_NE(S(0).state, 64);
    while (P().orbTimer != -1) Step();
    Steps(3);
    Command();
    EXPECT_EQ(S(0).state, 64);
}

TEST(PlimetFactory, OnlyTheMeleeMakesHerMoveSet)
{
    std::unique_ptr<CharaActionClass> slot;
    CreateCharaAction(slot, CharaName::Plimet, kEventMelee);
    EXPECT_NE(dynamic_cast<PlimetAction*>(slot.get()), nullptr);
    // The slot still holds the move set from the line above, so this also shows that the call
    // replaces it. The cast gives null for another class as well as for an empty slot.
    CreateCharaAction(slot, CharaName::Plimet, kEventRace);
    EXPECT_EQ(dynamic_cast<PlimetAction*>(slot.get()), nullptr);
    CreateCharaAction(slot, CharaName::Plimet, kEventTinkon);
    EXPECT_EQ(dynamic_cast<PlimetAction*>(slot.get()), nullptr);
}

}  // namespace
