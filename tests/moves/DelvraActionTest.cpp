// Delvra: the treasure gates of her commands and air attack, the forward string (records, effects and
// their draws, the hit that lights the first treasure), the bowls and the beam hit that lights the
// second, the fire columns, the orb strike and its sixteen orbs, the branch spiral that spends the
// treasures, and the gauge reported once without its sheet.
#include <gtest/gtest.h>

#include <cmath>

#include "arms/Firepelt.h"
#include "arms/Jadetwigs.h"
#include "arms/ShellcharmOrb.h"
#include "arms/StoneGoblet.h"
#include "moves/DelvraAction.h"
#include "moves/MoveSetFixture.h"

namespace {

// Plays the character's commands against an opponent and checks the attacks, effects and weapon
// objects that come out on each frame. What links the moves is the array of five treasure flags: a
// hit by one move lights the flag that opens another, and the spiral puts all but the first out
// again. Tests that need a later move set the flags through Light instead of playing the whole
// chain. Attacks are picked out by the ids kept in the body's words, and objects are counted in
// the shared weapon list.
constexpr uint16_t kA = kInputA, kR = kInputRight, kD = kInputDown, kU = kInputUp, kJ = kInputJump;

class DelvraTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Delvra, CharaName::Tavra); }
    DelvraAction& Del() { return *As<DelvraAction>(0); }
    void Light(std::initializer_list<int> entries)
    {
        // Flags are only ever set here; calling Start again is how the tests return to a body with
        // just entry 0 lit.
        for (int e : entries) Del().treasures[e] = 1;
    }
    void DownDownA()
    {
        Step(kD);
        // The neutral pass splits the two downs into separate presses; without it the stick would
        // read as one long hold. A then arrives while the second down is still held.
        Step(0);
        Step(kD);
        Step(static_cast<uint16_t>(kA | kD));
    }
    void UpUpA()
    {
        Step(kU);
        Step(0);
        Step(kU);
        Step(static_cast<uint16_t>(kA | kU));
    }
    int CountObjects(uint16_t kind) const
    {
        int n = 0;
        for (ArmsDataClass* o = ArmsList::GetInstance()->First(); o; o = o->next)
            if (o->kind == kind) ++n;
        return n;
    }
    template <class T>
    int Count() const
    {
        int n = 0;
        // Counts what is in the list now, so objects that have left it are not included, and
        // classes derived from T are.
        for (ArmsDataClass* o = ArmsList::GetInstance()->First(); o; o = o->next)
            if (dynamic_cast<T*>(o) != nullptr) ++n;
        return n;
    }
};

}  // namespace

TEST_F(DelvraTest, AFreshBodyHasOnlyTheFirstTreasureAndItsCommandsWait)
{
    ASSERT_NE(As<DelvraAction>(0), nullptr);
    EXPECT_EQ(Del().treasures[0], 1);
    for (int k = 1; k < 5; ++k) EXPECT_EQ(Del().treasures[k], 0) << k;
    // The landing command, down-down and up-up are refused until their treasures light.
    Enter(0, kStateLanding);
    Step(kA);
    EXPECT_NE(S(0).state, 62);
    Start(CharaName::Delvra, CharaName::Tavra);
    DownDownA();
    EXPECT_NE(S(0).state, 64);
    Start(CharaName::Delvra, CharaName::Tavra);
    UpUpA();
    EXPECT_NE(S(0).state, 63);
    // Each opens with its treasure.
    struct Case {
        int entry;
        int state;
    };
    // Entry 1 opens A out of a landing (state 62), entry 2 down-down-A (64) and entry 4 up-up-A
    // (63). Entry 3 is missing because it opens the air attack, which has its own test.
    for (Case c : {Case{1, 62}, Case{2, 64}, Case{4, 63}}) {
        Start(CharaName::Delvra, CharaName::Tavra);
        Place(1, 700.0f, kFloor, kZ, 0);
        Light({c.entry});
        if (c.state == 62) {
            Enter(0, kStateLanding);
            Step(kA);
        } else if (c.state == 64) {
            DownDownA();
        } else {
            UpUpA();
        }
        EXPECT_EQ(S(0).state, c.state) << c.entry;
        // A member body never enters them.
        Start(CharaName::Delvra, CharaName::Tavra);
        Light({1, 2, 3, 4});
        // With all the flags lit, the refusal can only come from the body being a member of
        // another one.
        S(0).spriteOwner = 1;
        if (c.state == 62) {
            Enter(0, kStateLanding);
            Step(kA);
        } else if (c.state == 64) {
            DownDownA();
        } else {
            UpUpA();
        }
        EXPECT_NE(S(0).state, c.state) << c.entry;
    }
}

TEST_F(DelvraTest, TheForwardStringGrowsForwardHitsEveryThirdFrameAndLightsTheFirstTreasure)
{
    Step(static_cast<uint16_t>(kA | kR));
    ASSERT_EQ(S(0).state, 12);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(S(0).defenceMode, 1);
    EXPECT_EQ(Del().ownString, 1);
    // Later attacks are filtered by this id, which the move stores in its words when it starts.
    const uint16_t id = static_cast<uint16_t>(Word(0, DelvraAction::kId));
    const float x = S(0).x, y = S(0).y;
    std::vector<int> frames;
    // The count starts after the entry pass, so only the draws of frames 1 to 57 are measured.
    ResetDraws();
    size_t effects = world.added.size();
    for (int f = 1; f < 58; ++f) {
        Step();
        ASSERT_EQ(S(0).stateFrame, f);
        if (f == 10) {
            EXPECT_EQ(S(0).defenceMode, 0);
        }
        const auto a = AttacksWithId(id);
        if (!a.empty()) {
            frames.push_back(f);
            // The box grows until both limits are reached. On frame 18 it runs from 5 to 57 ahead
            // and from 60 to 20 above her y; on frame 54 the height stops at m = 52 and the reach
            // at h = 42, giving 72 ahead and 94 up.
            const float m = static_cast<float>(std::min(f, 52));
            const float h = static_cast<float>(std::min(static_cast<int>(1.5f * static_cast<float>(f)), 42));
            EXPECT_FLOAT_EQ(a[0].damage, 4.0f);
            EXPECT_EQ(a[0].hitRule, 1u);
            EXPECT_EQ(a[0].counterProof, 1);
            EXPECT_EQ(a[0].victimDefenceMode, 3);
            EXPECT_EQ(a[0].launch, 1);
            EXPECT_FLOAT_EQ(a[0].knockBackX, 0.8f);
            EXPECT_FLOAT_EQ(a[0].knockBackY, -2.1f);
            EXPECT_FLOAT_EQ(a[0].x1, x + 5.0f);
            EXPECT_FLOAT_EQ(a[0].x2, x + 30.0f + h) << f;
            EXPECT_FLOAT_EQ(a[0].y1, y - 42.0f - m);
            EXPECT_FLOAT_EQ(a[0].y2, y - 20.0f);
        }
        const size_t made = world.added.size() - effects;
        effects = world.added.size();
        // Volleys come on frames 18, 24, 30, 36 and 42, each of five pieces and five sparks.
        EXPECT_EQ(made, (f >= 18 && f <= 43 && f % 6 == 0) ? 10u : 0u) << f;
    }
    // Every third frame from 18 to 54 makes 13 hits, all under one id.
    EXPECT_EQ(frames.size(), 13u);
    EXPECT_EQ(frames.front(), 18);
    EXPECT_EQ(frames.back(), 54);
    EXPECT_EQ(Draws(), 5u * 10u);  // five volleys of two draws for each of five sparks
    EXPECT_EQ(Del().treasures[1], 1);  // the victim in front was struck
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(DelvraTest, AStringThatMissesLightsNothingAndOtherDirectionsAreTheBaseAttack)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(static_cast<uint16_t>(kA | kR));
    // The whole string runs without a victim in reach, so the flag depends on a hit and not on
    // finishing the move.
    Steps(57);
    EXPECT_EQ(Del().treasures[1], 0);
    Start(CharaName::Delvra, CharaName::Tavra);
    Step(static_cast<uint16_t>(kA | kD));
    EXPECT_EQ(Del().ownString, 0);
    EXPECT_NE(S(0).motion, 44);
}

TEST_F(DelvraTest, StringEffectsTakeTheirTwoDrawsDirectionThenSpeed)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(static_cast<uint16_t>(kA | kR));
    Steps(17);
    // The generator's state is saved just before frame 18 and restored after it, so the test can
    // draw the same numbers the move used.
    const uint32_t state = GameRandom::State();
    const size_t before = world.added.size();
    Step();
    ASSERT_EQ(S(0).stateFrame, 18);
    ASSERT_EQ(world.added.size() - before, 10u);
    GameRandom::SetState(state);
    const float angle = 2.0f * (68 - 18);
    for (int k = 0; k < 5; ++k) {
        // Piece and spark are added in pairs: the piece of pair k is at 2k and its spark at 2k +
        // 1.
        const auto& piece = world.added[before + 2 * static_cast<size_t>(k)];
        const auto& spark = world.added[before + 2 * static_cast<size_t>(k) + 1];
        EXPECT_EQ(piece.animIndex, k);
        EXPECT_EQ(piece.life, 24);
        EXPECT_FLOAT_EQ(piece.scaleStepY, 0.08f);
        EXPECT_FLOAT_EQ(piece.offsetY, 52.0f);
        EXPECT_EQ(spark.animIndex, k + 5);
        EXPECT_EQ(spark.life, 18);
        // The order of the two draws matters, since swapping them would give each spark other
        // values. With angle = 100 the direction lies between 71 and 130 degrees, and the speed is
        // 2, 1, 0 or -1, so a spark can stand still or fly the opposite way.
        const int re = GameRandom::Next() % 60;
        const int rk = GameRandom::Next() % 4;
        const float e = (angle - static_cast<float>(re) + 30.0f) * 0.01745328f;
        EXPECT_NEAR(spark.vx, static_cast<float>(2 - rk) * std::sin(e), 1e-5f) << k;
        EXPECT_NEAR(spark.vy, -static_cast<float>(2 - rk) * std::cos(e), 1e-5f) << k;
    }
}

TEST_F(DelvraTest, TheBowlsHopHerBackAndTheirBeamLightsTheSecondTreasure)
{
    Place(1, 336.0f, kFloor, kZ, 0);  // over the first bowl
    Light({1});
    Enter(0, kStateLanding);
    Step(kA);
    ASSERT_EQ(S(0).state, 62);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_FLOAT_EQ(WordF(0, 10), -1.7f);
    const float x = S(0).x, y = S(0).y;
    Steps(5);
    ASSERT_EQ(Count<StoneGoblet>(), 3);
    // For each bowl: x offset, y offset and tilt in degrees, in the order they stand in the weapon
    // list.
    const float expect[3][3] = {{32.0f, -12.0f, 0.0f}, {64.0f, -18.0f, 12.0f}, {0.0f, -18.0f, -12.0f}};
    int k = 0;
    for (ArmsDataClass* o = ArmsList::GetInstance()->First(); o; o = o->next) {
        auto* g = dynamic_cast<StoneGoblet*>(o);
        if (!g) continue;
        EXPECT_FLOAT_EQ(g->x, x + expect[k][0]);
        EXPECT_FLOAT_EQ(g->y, y + expect[k][1]);
        EXPECT_NEAR(g->transform.angle, expect[k][2] * 0.01745328f, 1e-6f);
        EXPECT_EQ(g->animation, 10);
        EXPECT_EQ(g->owner, 0);
        // The first and last beam ids of a bowl differ, so the beams do not share a single attack.
        EXPECT_NE(g->beamIds[0], g->beamIds[19]);
        ++k;
    }
    EXPECT_EQ(S(0).airborne, 0);
    // The bowls are out on frame 5 while she is still grounded; by frame 10 she is in the air.
    Steps(5);
    EXPECT_EQ(S(0).airborne, 1);
    EXPECT_LT(S(0).x, x);  // hopping backwards
    // The beams come up and strike the body above the first bowl.
    for (int n = 0; n < 40 && Del().treasures[2] == 0; ++n) Step();
    EXPECT_EQ(Del().treasures[2], 1);
}

TEST_F(DelvraTest, FireColumnsSweepInTwoRowsAndLightTheThirdTreasureOnAnotherBody)
{
    Place(1, 380.0f, kFloor, kZ + 8.0f, 0);
    Light({2});
    DownDownA();
    ASSERT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).motion, 47);
    const float x = S(0).x, z = S(0).z;
    // The field is 400 deep: on frame 9 both rows lie beyond its edges; on frame 10 only the second
    // stands, its floor probe 9 nearer than the column itself (z + 206 over a probe at z + 197).
    Steps(9);
    EXPECT_EQ(Count<Firepelt>(), 0);
    Step();
    ASSERT_EQ(Count<Firepelt>(), 1);
    auto* edge = dynamic_cast<Firepelt*>(ArmsList::GetInstance()->First());
    ASSERT_NE(edge, nullptr);
    EXPECT_FLOAT_EQ(edge->z, z + 206.0f);
    Step();
    ASSERT_EQ(Count<Firepelt>(), 3);  // frame 11
    // GetAt counts from 1 and new objects go to the end: entry 1 is the lone column of frame 10,
    // entries 2 and 3 are the pair of frame 11.
    auto* first = dynamic_cast<Firepelt*>(ArmsList::GetInstance()->GetAt(2));
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->x, x + 80.0f * std::cos(-40.0f * 0.01745328f), 1e-3f);
    EXPECT_FLOAT_EQ(first->z, z - 188.0f);
    EXPECT_FLOAT_EQ(first->damage, 18.0f);
    EXPECT_EQ(first->animation, 15);
    EXPECT_EQ(first->drawMode, 5);
    auto* second = dynamic_cast<Firepelt*>(ArmsList::GetInstance()->GetAt(3));
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->z, z + 188.0f);
    // Each column has an id of its own, so the two rows count as separate attacks.
    EXPECT_NE(first->attackId, second->attackId);
    Steps(10);
    // Three columns stand after frame 11; ten more frames with two each make 23, and frame 22 adds
    // none.
    EXPECT_EQ(Count<Firepelt>(), 23);  // then two a frame up to frame 21
    Step();
    EXPECT_EQ(Count<Firepelt>(), 23);
    for (int n = 0; n < 60 && Del().treasures[3] == 0; ++n) Step();
    EXPECT_EQ(Del().treasures[3], 1);
}

TEST_F(DelvraTest, TheOrbStrikeNeedsTheThirdTreasureHoversSixtyFramesAndThrowsSixteenOrbs)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(kJ);
    ASSERT_TRUE(StepUntil(0, kStateJump, 30));
    Step(kA);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    // Without entry 3 the state is the same, so ownAirAttack is what tells the base attack from
    // the orb strike.
    EXPECT_EQ(Del().ownAirAttack, 0);  // the base air attack

    Start(CharaName::Delvra, CharaName::Tavra);
    Place(1, 700.0f, kFloor, kZ, 0);
    Light({3});
    Step(kJ);
    ASSERT_TRUE(StepUntil(0, kStateJump, 30));
    Step(kA);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    EXPECT_EQ(Del().ownAirAttack, 1);
    EXPECT_EQ(S(0).motion, 48);
    const float y = S(0).y;
    const uint16_t id1 = static_cast<uint16_t>(Word(0, DelvraAction::kId));
    // The strike keeps two attack ids, one for each of two boxes that are posted on the same
    // frames: the first is 156 wide, the second 156 high.
    const uint16_t id2 = static_cast<uint16_t>(Word(0, DelvraAction::kSecondId));
    std::vector<int> striking;
    for (int f = 1; f <= 60; ++f) {
        Step();
        EXPECT_FLOAT_EQ(S(0).y, y) << f;  // she hangs where she was
        if (f == 5) {
            EXPECT_EQ(Count<ShellcharmOrb>(), 16);
        }
        if (f == 2) {
            EXPECT_EQ(S(0).defenceMode, 1);
        }
        const auto a = AttacksWithId(id1), b = AttacksWithId(id2);
        if (!a.empty()) {
            striking.push_back(f);
            ASSERT_EQ(b.size(), 1u);
            EXPECT_FLOAT_EQ(a[0].damage, 26.0f);
            EXPECT_FLOAT_EQ(a[0].stun, 6.0f);
            EXPECT_EQ(a[0].pushFromCentre, 1);
            EXPECT_FLOAT_EQ(a[0].x2 - a[0].x1, 156.0f);
            EXPECT_FLOAT_EQ(b[0].y2 - b[0].y1, 156.0f);
        }
    }
    EXPECT_EQ(striking.size(), 23u);
    EXPECT_EQ(striking.front(), 19);
    EXPECT_EQ(S(0).defenceMode, 0);
    // Eight passes on, at frame 68, the hover is over and she has dropped below the height she
    // held.
    Steps(8);
    EXPECT_GT(S(0).y, y);  // falling from frame 61
    ASSERT_TRUE(StepUntil(0, kStateStand, 200));
}

TEST_F(DelvraTest, TheSpiralRaisesElevenVolleysOfEightBranchesAndSpendsTheTreasures)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Light({1, 2, 3, 4});
    UpUpA();
    ASSERT_EQ(S(0).state, 63);
    EXPECT_EQ(S(0).motion, 49);
    const float x = S(0).x, z = S(0).z;
    Steps(30);
    ASSERT_EQ(Count<Jadetwigs>(), 8);
    auto* j = dynamic_cast<Jadetwigs*>(ArmsList::GetInstance()->First());
    ASSERT_NE(j, nullptr);
    EXPECT_NEAR(j->x, x + 2.0f, 1e-3f);  // radius 140 at angle 0: straight behind in depth
    // The circle is flattened in depth by 0.32: radius 140 gives 44.8, less 6, so the branch
    // stands 38.8 from her in z.
    EXPECT_NEAR(j->z, z - 6.0f + 0.32f * 140.0f, 1e-3f);
    EXPECT_EQ(j->animation, 18);
    EXPECT_FLOAT_EQ(j->vy, -4.8f);
    int made = 8;
    for (int f = 31; f < 106; ++f) {
        const int before = Count<Jadetwigs>();
        Step();
        if (f == 36) {
            // Entry 9 is the first branch of the second volley, after the eight of frame 30. The
            // circle has shrunk to radius 114 and turned by 5 degrees.
            auto* second = dynamic_cast<Jadetwigs*>(ArmsList::GetInstance()->GetAt(9));
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(second->animation, 19);
            EXPECT_NEAR(second->z, z - 6.0f + 0.32f * 114.0f * std::cos(5.0f * 0.01745328f), 1e-3f);
        }
        // Growth is summed pass by pass, so branches that have left the list by the end still
        // count towards 11 x 8 = 88.
        if (Count<Jadetwigs>() > before) made += Count<Jadetwigs>() - before;
        if (f == 92) {
            EXPECT_EQ(S(0).motion, 50);
        }
        EXPECT_EQ(S(0).state, 63);
    }
    EXPECT_EQ(made, 88);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
    // Entry 0 survives, which leaves her exactly as a fresh body starts.
    EXPECT_EQ(Del().treasures[0], 1);
    for (int k = 1; k < 5; ++k) EXPECT_EQ(Del().treasures[k], 0) << k;
}

TEST_F(DelvraTest, AGaugeWithoutItsSheetIsReportedOnce)
{
    R(0).effectSets[0].reset();
    // Cleared first, so the one message counted must come from the two gauge draws.
    errors.texts.clear();
    float cam[2] = {0, 0};
    A(0)->DrawGauge(R(0), cam, 0);
    A(0)->DrawGauge(R(0), cam, 0);
    EXPECT_EQ(errors.texts.size(), 1u);
}
