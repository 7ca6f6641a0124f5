// Character 1's move set on the flat-stage bench: the beam levels by charge time with their hits and
// ends, the beam at 240, the charge sparkles, the beam's reach and look, the broom landing command and
// the broom spin's hit count.
#include <algorithm>

#include "MoveSetFixture.h"
#include "moves/DolwenAction.h"

namespace {

class DolwenActionTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Dolwen); }
    // Leaves the character charging with A still down. The primed history puts a released frame
    // before the press, and the caller's next Step(0) is the release that fires the beam, on frame
    // held + 1.
    void Charge(int held)
    {
        PrimeHistory(0, {0, kInputA});
        Enter(0, kStateAttackA);
        Steps(held, kInputA);
    }
    void GiveBroom()
    {
        // The first argument picks the weapon: 1 gives the broom, 0 the sword used in the last
        // test. release() gives up the unique_ptr's ownership, so it won't free the weapon once
        // the character holds it.
        std::unique_ptr<ArmsDataClass> broom = ArmsList::GetInstance()->Create(1, 0, 0);
        ASSERT_NE(broom, nullptr);
        R(0).HoldArms(broom.release());
    }
};

// Later tests call through As<DolwenAction>(0) without checking for null, so they depend on this.
TEST_F(DolwenActionTest, ItIsTheCharactersMoveSet) { EXPECT_NE(As<DolwenAction>(0), nullptr); }

// One beam level's expected result. The hit frames and the end count from the step after the
// release, and damage is per hit.
struct BeamCase {
    int held;   // A held this many frames after the entry frame
    int level;
    std::vector<int> hits;
    float damage;
    int end;
};

class DolwenBeamTest : public DolwenActionTest, public ::testing::WithParamInterface<BeamCase> {};

TEST_P(DolwenBeamTest, TheChargeTimeSetsTheLevelItsHitsAndItsEnd)
{
    const BeamCase c = GetParam();
    Charge(c.held);
    Step(0);
    ASSERT_EQ(Word(0, 3), c.level);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_EQ(S(0).stateFrame, 0);
    // The id is read once the beam has started, to pick its hits out of the attacks seen on each
    // step.
    const uint16_t id = static_cast<uint16_t>(Word(0, 4));
    std::vector<int> hitFrames;
    std::vector<AttackSnap> hits;
    for (int f = 1; f <= c.end && S(0).state == 15; ++f) {
        Step();
        for (const AttackSnap& a : attacks)
            if (a.id == id) {
                hitFrames.push_back(f);
                hits.push_back(a);
            }
        // Makes the end exact: with end 27 the state must still be 15 after frames 1 to 26, and
        // the check after the loop wants it standing on 27.
        if (f < c.end) {
            EXPECT_EQ(S(0).state, 15) << f;
        }
    }
    EXPECT_EQ(hitFrames, c.hits);
    EXPECT_EQ(S(0).state, kStateStand);
    ASSERT_FALSE(hits.empty());
    for (size_t i = 0; i < hits.size(); ++i) {
        const AttackSnap& a = hits[i];
        // The last hit is the one that launches. At level 2 the single hit is also the last, so it
        // must launch too.
        const bool last = i + 1 == hits.size();
        EXPECT_FLOAT_EQ(a.damage, c.damage);
        EXPECT_FLOAT_EQ(a.stun, 6.0f);
        EXPECT_EQ(a.hitRule, 1u);
        EXPECT_EQ(a.victimDefenceMode, 3);
        EXPECT_EQ(a.effectKind, 1);
        EXPECT_EQ(a.flyingKind, last ? 3u : 1u);
        EXPECT_EQ(a.launch, last ? 1 : 0);
        EXPECT_FLOAT_EQ(a.x1, S(0).x + 15.0f);
        EXPECT_FLOAT_EQ(a.x2, S(0).x + 1000.0f);  // whatever the walls
        if (c.level == 5) {
            EXPECT_FLOAT_EQ(a.y1, S(0).y - 120.0f);
            EXPECT_FLOAT_EQ(a.y2, S(0).y);
            EXPECT_FLOAT_EQ(a.z2 - a.z1, 64.0f);
            EXPECT_FLOAT_EQ(a.knockBackX, 1.5f);
            EXPECT_FLOAT_EQ(a.knockBackY, -1.5f);
        } else {
            // The top rises with the level while the bottom stays 32 above the feet. Level 2
            // reaches from 50 to 32 above and is 32 deep; level 4 reaches from 70 to 32 and is 48
            // deep.
            EXPECT_FLOAT_EQ(a.y1, S(0).y - (30.0f + 10.0f * static_cast<float>(c.level)));
            EXPECT_FLOAT_EQ(a.y2, S(0).y - 32.0f);
            EXPECT_FLOAT_EQ(a.z2 - a.z1, 2.0f * (16.0f + 4.0f * static_cast<float>(c.level - 2)));
            EXPECT_FLOAT_EQ(a.knockBackX, 1.2f);
            EXPECT_FLOAT_EQ(a.knockBackY, last ? -4.6f : -2.8f);
        }
    }
}

std::vector<int> EveryFifth()
{
    std::vector<int> v;
    // Fifteen hits, on frames 10, 15 and so on up to 80.
    for (int f = 10; f <= 80; f += 5) v.push_back(f);
    return v;
}

// 85 and 86 sit on either side of the border between levels 2 and 3. Levels 2 to 4 end 20 frames
// after their last hit (7 + 20 = 27, 27 + 20 = 47), level 5 only 7 after (80 + 7 = 87).
INSTANTIATE_TEST_SUITE_P(Levels, DolwenBeamTest,
                         ::testing::Values(BeamCase{39, 2, {7}, 32.0f, 27}, BeamCase{85, 2, {7}, 32.0f, 27},
                                           BeamCase{86, 3, {7, 12, 17}, 19.0f, 37},
                                           BeamCase{133, 4, {7, 12, 17, 22, 27}, 16.0f, 47},
                                           BeamCase{179, 5, EveryFifth(), 13.0f, 87}),
                         [](const ::testing::TestParamInfo<BeamCase>& info) {
                             // Two cases share level 2, so the held time is needed to keep the
                             // test names unique.
                             return "held" + std::to_string(info.param.held) + "_level" +
                                    std::to_string(info.param.level);
                         });

TEST_F(DolwenActionTest, HoldingA240FramesFiresLevelFiveAndSparklesFourTimes)
{
    Charge(239);
    EXPECT_EQ(Word(0, 3), 0);
    const auto sparkles = [&] {
        return std::count_if(world.added.begin(), world.added.end(),
                             [](const CharaEffectSpec& e) { return e.life == 25 && e.animIndex == 1; });
    };
    EXPECT_EQ(sparkles(), 4);  // frames 40, 87, 134, 181
    Start(CharaName::Dolwen);
    // The count runs over everything added so far, so the first run's sparkles have to go.
    world.added.clear();
    Charge(180);
    EXPECT_EQ(sparkles(), 3);  // the fourth comes on frame 181
    Step(kInputA);
    EXPECT_EQ(sparkles(), 4);
    // 180 + 1 + 58 makes 239 frames; the next step is the 240th and fires with A still held.
    Steps(58, kInputA);
    Step(kInputA);  // frame 240
    EXPECT_EQ(Word(0, 3), 5);
}

TEST_F(DolwenActionTest, TheBeamIsDrawnEachFrameFromItsFourthAndCutAtAWall)
{
    Place(0, 700.0f, kFloor, kZ, 1);  // the wall at 852 cuts the beam
    // 50 frames give a level 2 beam, whose hit on frame 7 is used at the end of this test.
    Charge(50);
    Step(0);
    Steps(2);
    world.added.clear();
    Step();  // frame 3: nothing yet
    EXPECT_TRUE(world.added.empty());
    Step();  // frame 4: three strips with muzzle, beam and end, and the impact flash
    ASSERT_EQ(world.added.size(), 10u);
    const CharaEffectSpec& beam = world.added[1];
    EXPECT_EQ(beam.animIndex, 3);
    EXPECT_EQ(beam.drawFlags, 3u);
    EXPECT_EQ(beam.life, 1);
    EXPECT_FLOAT_EQ(beam.scaleX, 0.3f);
    EXPECT_EQ(world.added[0].drawFlags, 2u);
    // 64 x 0.333 is 21.3, cut to 21 (0x15). The multiplication copies it into the three low bytes,
    // giving 0xFF151515.
    EXPECT_EQ(world.added[0].colour, 0xFF000000u | 21u * 0x010101u);  // a = 64, x 0.333
    EXPECT_GT(beam.stretchX, 0.0f);
    // The stretch must stay below the 152 units between the character and the wall.
    EXPECT_LT(beam.stretchX, 852.0f - 700.0f);
    EXPECT_EQ(world.added[2].animIndex, 4);
    EXPECT_EQ(world.added[9].animIndex, 0);
    EXPECT_EQ(world.added[9].transformOrder, 1u);
    Steps(2);
    world.added.clear();
    Step();  // frame 7: a hit adds the impact ring
    EXPECT_EQ(world.added.size(), 11u);
    EXPECT_EQ(world.added.back().life, 20);
}

TEST_F(DolwenActionTest, TheBroomLandingCommandNeedsTheBroomAndANewPress)
{
    struct Case {
        bool broom;
        std::vector<uint16_t> words;  // oldest first
        int expected;
    };
    // A press still counts two frames later but not three. In the held case the first A is already
    // three frames old and no newer press follows it.
    const Case cases[] = {{true, {0, kInputA}, 62}, {true, {0, kInputA, 0, 0}, 62}, {true, {0, kInputA, 0, 0, 0}, -1},
                          {true, {kInputA, kInputA, kInputA, kInputA}, -1}, {false, {0, kInputA}, -1}};
    for (const Case& c : cases) {
        Start(CharaName::Dolwen, CharaName::Brame);
        if (c.broom) GiveBroom();
        for (uint16_t w : c.words) R(0).PushInput(w, -1);
        CharaStatus st = S(0);
        EXPECT_EQ(As<DolwenAction>(0)->CheckLandingCommand(R(0), st, R(0).inputHistory.data()), c.expected)
            << c.broom << " " << c.words.size();
    }
}

TEST_F(DolwenActionTest, FiveExtraPressesRaiseTheSpinToThirteenHitsAndASixthToFifteen)
{
    struct Case {
        int presses;
        int allowed;
    };
    // Three hits are allowed at the start and each press adds two, up to 15: 3 + 5 x 2 = 13, 3 + 6
    // x 2 = 15, and eight presses stay at 15 instead of 19.
    for (const Case c : {Case{0, 3}, Case{5, 13}, Case{6, 15}, Case{8, 15}}) {
        Start(CharaName::Dolwen, CharaName::Brame);
        GiveBroom();
        Place(0, kX0, kFloor - 200.0f, kZ, 1);
        Place(1, 700.0f, kFloor, kZ, 0);
        Enter(0, 62);
        EXPECT_EQ(S(0).state, 62);
        EXPECT_EQ(S(0).defenceMode, 1);
        EXPECT_FLOAT_EQ(WordF(0, 10), 0.5f);
        Step();
        for (int p = 0; p < c.presses; ++p) {
            Step(kInputA);
            // The released frame makes the following A a new press.
            Step(0);
        }
        EXPECT_EQ(Word(0, 1), c.allowed) << c.presses;
    }
}

TEST_F(DolwenActionTest, TheSpinsHitsComeFasterAndTheLastOneKnocksFlying)
{
    GiveBroom();
    Place(0, kX0, kFloor - 250.0f, kZ, 1);
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, 62);
    const uint16_t id = static_cast<uint16_t>(Word(0, 0));
    // The frames expected below follow from the changing interval: 1, 6, 11 and 16 come after
    // multiples of 5, then 17, 21, 25 and 29 after multiples of 4, and 31 after 30. The change of
    // interval at the fourth hit is why 16 and 17 are neighbours.
    std::vector<int> frames;
    std::vector<AttackSnap> hits;
    for (int f = 1; f <= 40 && S(0).state == 62; ++f) {
        // The gaps between frames 3, 5 and 7 make three separate presses, so 3 + 3 x 2 = 9 hits.
        Step(f == 3 || f == 5 || f == 7 ? kInputA : 0);
        for (const AttackSnap& a : attacks)
            if (a.id == id) {
                frames.push_back(f);
                hits.push_back(a);
            }
    }
    // Three presses allow 9 hits: on the frames after a multiple of 5, of 4 from the fourth hit, of 3
    // from the eighth.
    EXPECT_EQ(frames, (std::vector<int>{1, 6, 11, 16, 17, 21, 25, 29, 31}));
    ASSERT_EQ(hits.size(), 9u);
    EXPECT_FLOAT_EQ(hits[0].damage, 7.0f);
    EXPECT_FLOAT_EQ(hits[0].stun, 5.0f);
    EXPECT_EQ(hits[0].launch, 1);
    EXPECT_FLOAT_EQ(hits[0].knockBackY, -5.5f);
    EXPECT_FLOAT_EQ(hits[1].knockBackY, 0.4f - 5.5f);
    EXPECT_EQ(hits[7].flyingKind, 0u);
    EXPECT_EQ(hits[8].flyingKind, 3u);
    // Negative is upwards. The last hit, index 8, gives 1.6 - 10 = -8.4, a stronger lift than the
    // -5.5 and -5.1 of the first two.
    EXPECT_FLOAT_EQ(hits[8].knockBackY, 8 * 0.2f - 10.0f);
    EXPECT_FLOAT_EQ(hits[0].x2 - hits[0].x1, 51.0f);
    EXPECT_EQ(Word(0, 3), 1);
}

TEST_F(DolwenActionTest, AnotherWeaponIsNoBroomAndAHeldAIsOnePress)
{
    std::unique_ptr<ArmsDataClass> sword = ArmsList::GetInstance()->Create(0, 0, 0);
    ASSERT_NE(sword, nullptr);
    R(0).HoldArms(sword.release());
    // The same input gives 62 with the broom, so the weapon alone makes the difference here.
    PrimeHistory(0, {0, kInputA});
    CharaStatus st = S(0);
    EXPECT_EQ(As<DolwenAction>(0)->CheckLandingCommand(R(0), st, R(0).inputHistory.data()), -1);

    Start(CharaName::Dolwen, CharaName::Brame);
    GiveBroom();
    Place(0, kX0, kFloor - 200.0f, kZ, 1);
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, 62);
    Step();
    // Eight held frames count as one press, 3 + 2 = 5; eight separate presses would reach 15.
    Steps(8, kInputA);  // pressed once at frame 2 and held
    EXPECT_EQ(Word(0, 1), 5);
}

}  // namespace
