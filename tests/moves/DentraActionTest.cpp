// Character 26's move set on the flat-stage bench: the two commands and their gates, the wheel throw
// (levels and costs, the held and swing sprites, the wheel made on frame 30, the dash-in and its wall
// crash), the ground strike (crouch, hop, landing, the ring and the 84-draw debris, the columns
// under the grounded opponents in reach), and the gauge items of a downed victim.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "arms/DentraSP.h"
#include "arms/IronWheelClass.h"
#include "arms/ShinkouItemClass.h"
#include "moves/DentraAction.h"
#include "moves/MoveSetFixture.h"

namespace {

// Checks the character's two specials and her gauge by stepping the bench one frame at a time.
// Commands are tried both directly through the two check methods and by real stick input; most
// other tests put the body straight into state 63 (the wheel) or 64 (the strike) with Enter. The
// body's words carry each move's level, phase and speeds, while strikeAttackIds remembers the ids
// of the strike's columns so that OnVictimDown can refuse them gauge items. Helpers read the
// objects, items and effects that a pass leaves behind. Where random numbers matter, the tests
// save the generator's state, draw the values themselves and restore it.
constexpr uint16_t kA = kInputA, kU = kInputUp, kD = kInputDown, kR = kInputRight;
constexpr float kDeg = 0.01745328f;

class DentraTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Dentra, CharaName::Tavra); }
    DentraAction& Den() { return *As<DentraAction>(0); }
    // Up, neutral, up, then A with up: the wheel command.
    void UpUpA()
    {
        Step(kU);
        // The neutral pass ends the first press, so the next up counts as a second tap and not as
        // one held direction.
        Step(0);
        Step(kU);
        Step(static_cast<uint16_t>(kA | kU));
    }
    void DownDownA()
    {
        Step(kD);
        Step(0);
        Step(kD);
        Step(static_cast<uint16_t>(kA | kD));
    }
    // Only the actions of one pass (the weapon list does not move what was made in it).
    void ActOnly()
    {
        const uint16_t words[4] = {0, 0, 0, 0};
        // Running the actions alone leaves a new object with exactly the values its maker gave it,
        // so a test can compare them without allowing for a frame of flight.
        cm->UpdateActions(1, nullptr, words);
        // Attacks posted in this pass are dropped, since the rest of the pass that would use them
        // is not run.
        AttackList::GetInstance()->Clear();
    }
    template <class T>
    std::vector<T*> ObjectsOf() const
    {
        // The pointers refer to objects still in the weapon list, so collect them again after a
        // pass that may remove some.
        std::vector<T*> out;
        for (ArmsDataClass* o = ArmsList::GetInstance()->First(); o != nullptr; o = o->next)
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }
    int GaugeItems() const
    {
        int n = 0;
        for (ItemDataClass* i = ItemList::GetInstance()->First(); i != nullptr; i = i->next)
            if (dynamic_cast<ShinkouItemClass*>(i) != nullptr) ++n;
        return n;
    }
    // The effects added since `from`.
    std::vector<CharaEffectSpec> AddedSince(size_t from) const
    {
        // Returned as copies, so a test can keep them while world.added goes on growing. The
        // caller must take `from` before the pass it wants to look at.
        return std::vector<CharaEffectSpec>(world.added.begin() + static_cast<long>(from), world.added.end());
    }
    // Runs the strike until the landing (phase 2, frame 0); false when it did not land.
    bool StrikeUntilLanded()
    {
        // The state is tested before each step, so the body is left exactly on the landing frame
        // and the caller's next Step is frame 1 of phase 2. The limit of 60 keeps a strike that
        // never lands from hanging the test.
        for (int k = 0; k < 60; ++k) {
            if (S(0).state == 64 && Word(0, 1) == 2) return true;
            Step();
        }
        return S(0).state == 64 && Word(0, 1) == 2;
    }
};

}  // namespace

TEST_F(DentraTest, FactoryMakesTheMoveSetWithNoStrikeIds)
{
    ASSERT_NE(As<DentraAction>(0), nullptr);
    // 0xFFFF means an empty entry; the tests below use it to tell whether a column was made.
    for (uint16_t id : Den().strikeAttackIds) EXPECT_EQ(id, 0xFFFF);
}

// ---- Commands ----

TEST_F(DentraTest, CommandGates)
{
    struct Case {
        const char* name;
        bool up;           // up, up and A; else down, down and A
        int16_t gauge;
        bool weapon;
        bool extraBody;
        int expected;
    };
    // The wheel has no minimum gauge, the strike needs at least 8. Either is refused with a weapon
    // in hand or on an extra body, and a refusal returns -1.
    const Case cases[] = {
        {"wheel with an empty gauge", true, 0, false, false, 63},
        {"wheel with a full gauge", true, 32, false, false, 63},
        {"wheel with a weapon", true, 32, true, false, -1},
        {"wheel as an extra body", true, 32, false, true, -1},
        {"strike with 7", false, 7, false, false, -1},
        {"strike with 8", false, 8, false, false, 64},
        {"strike with 32", false, 32, false, false, 64},
        {"strike with a weapon", false, 32, true, false, -1},
        {"strike as an extra body", false, 32, false, true, -1},
    };
    ArmsDataClass stick;
    for (const Case& c : cases) {
        // Each case edits a copy of the status, so gauge and owner from one case cannot leak into
        // the next.
        CharaStatus s = S(0);
        s.gauge = c.gauge;
        s.spriteOwner = c.extraBody ? 0 : -1;
        R(0).heldArms = c.weapon ? &stick : nullptr;
        const uint16_t dir = c.up ? kU : kD;
        // The newest input comes first: A with the direction, neutral, the direction, neutral.
        uint16_t history[32] = {};
        history[0] = static_cast<uint16_t>(kA | dir);
        history[1] = 0;
        history[2] = dir;
        history[3] = 0;
        // The last argument is a requested state; -1 asks for none, so only the taps in the
        // history can trigger the command.
        const int got = c.up ? Den().CheckSpecialCommand2(R(0), s, history, -1)
                             : Den().CheckSpecialCommand(R(0), s, history, -1);
        EXPECT_EQ(got, c.expected) << c.name;
        // The other command is never given by this one's taps.
        const int other = c.up ? Den().CheckSpecialCommand(R(0), s, history, -1)
                               : Den().CheckSpecialCommand2(R(0), s, history, -1);
        EXPECT_EQ(other, -1) << c.name;
        // The computer player's request is taken through the same gates.
        uint16_t quiet[32] = {};
        const int requested = c.up ? Den().CheckSpecialCommand2(R(0), s, quiet, 63)
                                   : Den().CheckSpecialCommand(R(0), s, quiet, 64);
        EXPECT_EQ(requested, c.expected) << c.name << " (requested)";
    }
    // `stick` is a local object, so the body must not keep a pointer to it once the test ends.
    R(0).heldArms = nullptr;
}

TEST_F(DentraTest, TheTapsEnterTheSpecials)
{
    // Ten is enough for either special: the strike needs 8, and the wheel would start with any
    // gauge.
    S(0).gauge = 10;
    UpUpA();
    EXPECT_EQ(S(0).state, 63);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(S(0).attacking, 1);
    Start(CharaName::Dentra, CharaName::Tavra);
    S(0).gauge = 10;
    DownDownA();
    EXPECT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_EQ(S(0).attacking, 1);
    EXPECT_EQ(Den().noJump, 1);
}

// ---- The wheel ----

TEST_F(DentraTest, WheelLevelsAndCosts)
{
    struct Case {
        int16_t gauge;
        int32_t level;
        int16_t left;
    };
    // The limits are 8, 24 and 32, and levels 0 to 3 cost 0, 8, 12 and 16. A gauge of 23 is still
    // level 1 and leaves 15; 24 is level 2 and leaves 12.
    const Case cases[] = {{0, 0, 0}, {7, 0, 0}, {8, 1, 0}, {23, 1, 15}, {24, 2, 12},
                          {31, 2, 19}, {32, 3, 16}};
    for (const Case& c : cases) {
        Start(CharaName::Dentra, CharaName::Tavra);
        S(0).gauge = c.gauge;
        const size_t from = world.added.size();
        Enter(0, 63);
        EXPECT_EQ(Word(0, 1), c.level) << c.gauge;
        EXPECT_EQ(S(0).gauge, c.left) << c.gauge;
        // One held sprite a level up to three: the entry pass already made frame 0's.
        EXPECT_EQ(world.added.size() - from, static_cast<size_t>(std::min(c.level + 1, 3))) << c.gauge;
    }
}

TEST_F(DentraTest, WheelHeldAndSwingSprites)
{
    struct Case {
        int16_t gauge;
        uint8_t facing;
    };
    for (const Case c : {Case{0, 1}, Case{32, 1}, Case{8, 0}}) {
        Start(CharaName::Dentra, CharaName::Tavra);
        Place(1, 700.0f, kFloor, kZ, 0);
        Place(0, kX0, kFloor, kZ, c.facing);
        S(0).gauge = c.gauge;
        size_t from = world.added.size();
        Enter(0, 63);
        const int32_t level = Word(0, 1);
        // Level 0 shows one sprite, level 1 two, and levels 2 and 3 both show three.
        const size_t count = static_cast<size_t>(std::min(level + 1, 3));
        const float side = c.facing != 0 ? 1.0f : -1.0f;
        // Frame 0 was already drawn by Enter, so the first turn of the loop checks it without
        // stepping; later turns take a fresh `from` before each pass.
        for (int f = 0; f <= 29; ++f) {
            if (f > 0) {
                from = world.added.size();
                Step();
            }
            ASSERT_EQ(S(0).state, 63);
            ASSERT_EQ(S(0).stateFrame, f);
            const std::vector<CharaEffectSpec> e = AddedSince(from);
            ASSERT_EQ(e.size(), count) << "frame " << f << " gauge " << c.gauge;
            for (size_t i = 0; i < count; ++i) {
                const CharaEffectSpec& s = e[i];
                EXPECT_EQ(s.animIndex, static_cast<int16_t>(i));
                EXPECT_EQ(s.sheets, R(0).effectSets[0].get());
                EXPECT_EQ(s.mirror, c.facing);
                // A sprite lives a single frame and is made anew on each pass, which is how it
                // follows her. The fade start of 2 lies beyond that life.
                EXPECT_EQ(s.life, 1);
                EXPECT_EQ(s.fadeStart, 2);
                EXPECT_EQ(s.drawFlags, 3u);
                EXPECT_EQ(s.seFrame, -1);
                EXPECT_FLOAT_EQ(s.z, kZ);
                if (f <= 20) {
                    // Held behind her: x - (42 - 2k) facing right, x + (42 - 2k) facing left.
                    const float k = static_cast<float>(std::max(0, 2 - level));
                    const float held = c.facing != 0 ? kX0 - (42.0f - 2.0f * k) : kX0 + (42.0f - 2.0f * k);
                    EXPECT_FLOAT_EQ(s.x, held) << f;
                    EXPECT_FLOAT_EQ(s.y, kFloor - (62.0f - 2.0f * k)) << f;
                    EXPECT_FLOAT_EQ(s.scaleX, 0.4f);
                    EXPECT_FLOAT_EQ(s.scaleY, 0.4f);
                } else {
                    // The angle turns 20 degrees a frame, falling when she faces right and rising
                    // when she faces left. Facing right it goes from 70 on frame 21 to -90 on
                    // frame 29, which carries x from about 26.5 behind her to 53 in front.
                    const float a = static_cast<float>(c.facing != 0 ? 490 - 20 * f : 20 * f - 170) * kDeg;
                    EXPECT_NEAR(s.x, kX0 + side * 12.0f - 41.0f * std::sin(a), 1e-3f) << f;
                    EXPECT_NEAR(s.y, kFloor - (39.0f - 28.0f * std::cos(a)), 1e-3f) << f;
                    // The sprite flattens as it swings: by frame 29 it is 0.48 wide and 0.128
                    // high.
                    EXPECT_NEAR(s.scaleX, 0.4f + static_cast<float>(f - 21) * 0.01f, 1e-5f) << f;
                    EXPECT_NEAR(s.scaleY, 0.4f - static_cast<float>(f - 21) * 0.034f, 1e-5f) << f;
                }
            }
        }
        from = world.added.size();
        Step();
        EXPECT_EQ(S(0).stateFrame, 30);
        // Frame 30 adds no held sprite, because the thrown wheel takes its place from here.
        EXPECT_EQ(AddedSince(from).size(), 0u);
    }
}

// The wheel is held behind her back and the swing brings it over her head to the front: on frames
// 20 and 21 it is on the same side (behind), on frame 29 in front.
TEST_F(DentraTest, TheHeldWheelIsBehindHerUntilTheSwingBringsItForward)
{
    for (const uint8_t facing : {uint8_t{1}, uint8_t{0}}) {
        Start(CharaName::Dentra, CharaName::Tavra);
        Place(1, 700.0f, kFloor, kZ, 0);
        Place(0, kX0, kFloor, kZ, facing);
        // Multiplying by this sign makes a positive distance mean behind her, so one set of limits
        // serves both facings.
        const float back = facing != 0 ? -1.0f : 1.0f;  // the side behind her
        std::vector<float> first;  // the first sprite's x, frame by frame
        for (int f = 0; f <= 29; ++f) {
            const size_t from = world.added.size();
            if (f == 0)
                Enter(0, 63);
            else
                Step();
            const std::vector<CharaEffectSpec> e = AddedSince(from);
            ASSERT_FALSE(e.empty()) << f;
            first.push_back(e.front().x);
        }
        EXPECT_GT(back * (first[0] - kX0), 30.0f) << "facing " << int(facing);
        EXPECT_GT(back * (first[20] - kX0), 30.0f) << "facing " << int(facing);
        EXPECT_GT(back * (first[21] - kX0), 20.0f) << "facing " << int(facing);
        // The held sprite is 38 to 42 behind her and the swing starts about 26.5 behind, so the
        // step between them stays under 16 if both parts use the same side.
        EXPECT_LT(std::fabs(first[21] - first[20]), 16.0f) << "the wheel jumps at frame 21, facing " << int(facing);
        // The two facings do not end alike: facing right the sprite finishes 53 in front, facing
        // left about 43, so the limit of 40 has to suit the smaller one.
        EXPECT_LT(back * (first[29] - kX0), -40.0f) << "facing " << int(facing);
    }
}

TEST_F(DentraTest, TheWheelLeavesOnFrame30WithTheMakersValues)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    S(0).gauge = 31;
    Enter(0, 63);
    for (int f = 1; f < 30; ++f) {
        Step();
        ASSERT_TRUE(ObjectsOf<IronWheelClass>().empty()) << f;
    }
    // Read before the throw: the wheel takes the counter's present value as its serial and moves
    // the counter on by one.
    const uint16_t serial = ArmsList::GetInstance()->Counter();
    const uint64_t draws = Draws();
    // A full Step would also fly the wheel once and spoil the comparison with its starting values.
    ActOnly();  // frame 30
    ASSERT_EQ(S(0).stateFrame, 30);
    EXPECT_EQ(Draws(), draws);  // the throw itself draws nothing
    const std::vector<IronWheelClass*> wheels = ObjectsOf<IronWheelClass>();
    ASSERT_EQ(wheels.size(), 1u);
    const IronWheelClass& w = *wheels[0];
    EXPECT_EQ(w.kind, 50);
    EXPECT_FLOAT_EQ(w.damage, 20.0f);
    EXPECT_EQ(w.bodyBox.left, -15);
    EXPECT_EQ(w.bodyBox.top, -9);
    EXPECT_EQ(w.bodyBox.right, 15);
    EXPECT_EQ(w.bodyBox.bottom, 9);
    EXPECT_FLOAT_EQ(w.vx, 0.0f);
    EXPECT_FLOAT_EQ(w.vy, 0.0f);
    EXPECT_FLOAT_EQ(w.vz, -5.0f);
    EXPECT_EQ(w.strength, 0);
    EXPECT_EQ(w.gripX, 0);
    EXPECT_EQ(w.facing, 1);
    EXPECT_FLOAT_EQ(w.x, S(0).x);
    EXPECT_FLOAT_EQ(w.y, S(0).y - 20.0f);
    EXPECT_FLOAT_EQ(w.z, S(0).z);
    EXPECT_EQ(w.moving, 1);
    EXPECT_EQ(w.attacking, 1);
    EXPECT_EQ(w.launchPending, 1);
    EXPECT_FLOAT_EQ(w.transform.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(w.transform.scaleY, 0.19f);
    // The wheel carries both her team and her body number, so it can be traced to her after the
    // throw.
    EXPECT_EQ(w.owner, R(0).param.team);
    EXPECT_EQ(w.owner2, static_cast<uint16_t>(R(0).param.subBody));
    EXPECT_EQ(w.throwRating, R(0).param.ratings[3]);
    // The wheel needs a real id of its own: neither the empty mark 0xFFFF nor 0.
    EXPECT_NE(w.attackId, 0xFFFF);
    EXPECT_NE(w.attackId, 0);
    EXPECT_EQ(w.serial, serial);
    EXPECT_EQ(ArmsList::GetInstance()->Counter(), static_cast<uint16_t>(serial + 1));
    EXPECT_EQ(w.wheelPower, 2);  // 31 is level 2
    EXPECT_EQ(w.effectSet, R(0).effectSets[0].get());
    // Only one wheel, and the stand on frame 52.
    for (int f = 31; f < 52; ++f) {
        Step();
        ASSERT_EQ(S(0).state, 63) << f;
    }
    EXPECT_EQ(ObjectsOf<IronWheelClass>().size(), 1u);
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(DentraTest, WheelFromARunStopSlidesForTheFramesLeft)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    // Entering from a run stop keeps its frame in word 0, and those 3 frames are taken off the ten
    // of the slide.
    S(0).state = kStateRunStop;
    S(0).stateFrame = 3;
    PrimeHistory(0, {kU});
    Enter(0, 63);
    EXPECT_EQ(Word(0, 0), 3);
    // For the wheel, word 10 is the speed across and word 11 the speed in depth; up held at the
    // entry turns the depth speed negative.
    EXPECT_FLOAT_EQ(WordF(0, 10), 2.0f);
    EXPECT_FLOAT_EQ(WordF(0, 11), -1.0f);
    // Frames 0..6 slide (f < 10 - 3), then the body stands still.
    Steps(12);
    // Seven frames at 2 across and -1 in depth move her by 14 and -7. Twelve passes are run, so
    // the check would also catch a slide that went on too long.
    EXPECT_FLOAT_EQ(S(0).x, kX0 + 7.0f * 2.0f);
    EXPECT_FLOAT_EQ(S(0).z, kZ - 7.0f);
}

TEST_F(DentraTest, WheelFromARunLeftwardsWithDownSlides10Frames)
{
    Place(1, 100.0f, kFloor, kZ, 0);
    Place(0, kX0, kFloor, kZ, 0);
    S(0).state = kStateRun;
    PrimeHistory(0, {static_cast<uint16_t>(kInputLeft | kD)});
    Enter(0, 63);
    // A run still going has used up nothing, so all ten frames slide: 20 to the left and 10 in
    // depth.
    EXPECT_EQ(Word(0, 0), 0);
    EXPECT_FLOAT_EQ(WordF(0, 10), -2.0f);
    EXPECT_FLOAT_EQ(WordF(0, 11), 1.0f);
    Steps(15);
    EXPECT_FLOAT_EQ(S(0).x, kX0 - 20.0f);
    EXPECT_FLOAT_EQ(S(0).z, kZ + 10.0f);
}

TEST_F(DentraTest, WheelOutOfAStandDoesNotSlide)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    // A held direction alone gives no slide; the speed comes from the running state she left.
    PrimeHistory(0, {kR});
    Enter(0, 63);
    EXPECT_FLOAT_EQ(WordF(0, 10), 0.0f);
    Steps(10);
    EXPECT_FLOAT_EQ(S(0).x, kX0);
}

TEST_F(DentraTest, DashingIntoAWallThrowsTheBodyBack)
{
    for (int state : {63, 64}) {
        Start(CharaName::Dentra, CharaName::Tavra);
        Place(1, 300.0f, kFloor, kZ, 0);
        // One short of the wall, so the first slide frame of 2 already reaches it and the crash
        // happens within the entry pass.
        Place(0, kWallRight - 1.0f, kFloor, kZ, 1);
        S(0).state = kStateRun;
        S(0).gauge = 20;
        // The loss of 5 may still be waiting in pendingPoints, so the test compares the sum of the
        // two.
        const int points = S(0).points + S(0).pendingPoints;
        Enter(0, state);
        EXPECT_EQ(S(0).state, kStateBlownAway) << state;
        EXPECT_EQ(S(0).points + S(0).pendingPoints, points - 5) << state;
        EXPECT_EQ(ObjectsOf<IronWheelClass>().size(), 0u);
    }
}

// ---- The ground strike ----

TEST_F(DentraTest, StrikeLevelsScalesAndTheWholeGaugeSpent)
{
    struct Case {
        int16_t gauge;
        int32_t level;
        float scale;
    };
    for (const Case c : {Case{8, 0, 0.18f}, Case{15, 0, 0.18f}, Case{16, 1, 0.27f}, Case{31, 1, 0.27f},
                         Case{32, 2, 0.36f}}) {
        Start(CharaName::Dentra, CharaName::Tavra);
        // A leftover id is planted to prove that starting a strike empties the list; otherwise an
        // old column's id would go on denying gauge items.
        Den().strikeAttackIds[0] = 77;
        S(0).gauge = c.gauge;
        Enter(0, 64);
        EXPECT_EQ(Word(0, 2), c.level) << c.gauge;
        EXPECT_EQ(Word(0, 1), 0) << c.gauge;
        EXPECT_EQ(S(0).gauge, 0) << c.gauge;
        EXPECT_EQ(Den().strikeAttackIds[0], 0xFFFF) << c.gauge;
        // The scale rises by 0.09 a level from 0.18, and the ring, its debris and the splash are
        // all sized from it.
        EXPECT_FLOAT_EQ(DentraAction::StrikeScale(c.level), c.scale);
    }
}

TEST_F(DentraTest, StrikeCrouchesHopsLandsAndStandsAfter24)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    S(0).gauge = 8;
    Enter(0, 64);
    EXPECT_EQ(S(0).airborne, 0);
    Step();  // frame 1
    // Word 1 is the phase of the strike: 0 for the crouch, 1 for the hop, 2 once she has landed.
    EXPECT_EQ(Word(0, 1), 0);
    EXPECT_EQ(S(0).airborne, 0);
    Step();  // frame 2: the hop
    EXPECT_EQ(Word(0, 1), 1);
    EXPECT_EQ(S(0).airborne, 1);
    EXPECT_FLOAT_EQ(WordF(0, 11), -2.2f);
    EXPECT_FLOAT_EQ(S(0).y, kFloor);  // the hop moves from the next frame
    Step();
    EXPECT_LT(S(0).y, kFloor);
    int air = 0;
    // The hop ends when the phase changes; the limit of 60 stops the loop if she never comes down.
    while (Word(0, 1) == 1 && air < 60) {
        Step();
        ++air;
    }
    ASSERT_EQ(Word(0, 1), 2);
    EXPECT_GT(air, 2);
    // The frame count restarts at the landing, so the ring on frame 1, the columns on frame 4 and
    // the stand on frame 24 are all counted from there.
    EXPECT_EQ(S(0).stateFrame, 0);
    EXPECT_EQ(S(0).airborne, 0);
    EXPECT_EQ(S(0).motionTimer, 100);
    EXPECT_FLOAT_EQ(WordF(0, 10), 0.0f);
    EXPECT_FLOAT_EQ(WordF(0, 11), 0.0f);
    EXPECT_FLOAT_EQ(S(0).y, kFloor);
    for (int f = 1; f < 24; ++f) {
        Step();
        ASSERT_EQ(S(0).state, 64) << f;
        ASSERT_EQ(S(0).stateFrame, f);
    }
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(DentraTest, TheHopFromARunCarriesAQuarterOfTheDash)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    S(0).gauge = 8;
    S(0).state = kStateRun;
    PrimeHistory(0, {static_cast<uint16_t>(kR | kD)});
    Enter(0, 64);
    EXPECT_FLOAT_EQ(WordF(0, 10), 2.0f);
    // Unlike the wheel, the strike keeps its vertical speed in word 11 and its depth speed in word
    // 12, because it needs all three.
    EXPECT_FLOAT_EQ(WordF(0, 11), 0.0f);
    EXPECT_FLOAT_EQ(WordF(0, 12), 1.0f);
    Steps(2);  // frames 1 and 2: the crouch slides, then the hop
    // Frames 0, 1 and 2 each slide by 2 across and 1 in depth, since the entry pass counts as
    // frame 0. Only then do the speeds drop to a quarter, 0.5 and 0.25, for the hop.
    EXPECT_FLOAT_EQ(S(0).x, kX0 + 6.0f);
    EXPECT_FLOAT_EQ(S(0).z, kZ + 3.0f);
    EXPECT_FLOAT_EQ(WordF(0, 10), 0.5f);
    EXPECT_FLOAT_EQ(WordF(0, 12), 0.25f);
    Step();
    EXPECT_FLOAT_EQ(S(0).x, kX0 + 6.5f);
    EXPECT_FLOAT_EQ(S(0).z, kZ + 3.25f);
}

TEST_F(DentraTest, TheRingAndTheDebrisOnTheFirstFrameAfterLanding)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    S(0).gauge = 20;  // level 1: T = 0.27
    Enter(0, 64);
    ASSERT_TRUE(StrikeUntilLanded());
    const float x = S(0).x, y = S(0).y, z = S(0).z;
    // The next 84 values of the generator: piece n takes r1..r7 = values[7n .. 7n + 6].
    const uint32_t state = GameRandom::State();
    // Drawing ahead and then restoring the state gives the test the same numbers the debris will
    // use. Twelve pieces with seven draws each make 84, so the ring itself takes none.
    std::vector<int> values;
    for (int k = 0; k < 84; ++k) values.push_back(GameRandom::Next());
    GameRandom::SetState(state);
    const uint64_t draws = Draws();
    const size_t from = world.added.size();
    Step();  // frame 1 after the landing
    EXPECT_EQ(Draws() - draws, 84u);
    const std::vector<CharaEffectSpec> e = AddedSince(from);
    // The ring comes first and the twelve pieces follow it, which is why piece n is at n + 1.
    ASSERT_EQ(e.size(), 13u);
    const float t = 0.27f;
    const CharaEffectSpec& ring = e[0];
    EXPECT_EQ(ring.animIndex, 3);
    EXPECT_EQ(ring.latePass, 1);
    EXPECT_FLOAT_EQ(ring.x, x + 3.0f);
    EXPECT_FLOAT_EQ(ring.y, y);
    EXPECT_FLOAT_EQ(ring.z, z - 4.0f);
    EXPECT_EQ(ring.life, 12);
    EXPECT_EQ(ring.fadeStart, 6);
    EXPECT_EQ(ring.blend, 1u);
    EXPECT_EQ(ring.mirror, 1);
    EXPECT_FLOAT_EQ(ring.scaleX, 0.0f);
    EXPECT_FLOAT_EQ(ring.scaleStepX, t);
    // Growth in height is 0.32 of the growth in width, 0.0864 against 0.27, so the ring looks flat
    // on the floor.
    EXPECT_FLOAT_EQ(ring.scaleStepY, t * 0.32f);
    for (int n = 0; n < 12; ++n) {
        const CharaEffectSpec& p = e[static_cast<size_t>(n + 1)];
        const int* r = &values[static_cast<size_t>(n * 7)];
        const float a = static_cast<float>(r[0] % 360) * kDeg;
        // At this level the speed lies between 2.187 and 2.7, and the direction can be any whole
        // degree.
        const float s = (10.0f - static_cast<float>(r[1] % 20) * 0.1f) * t;
        // Life runs from 8 to 31 frames and fading starts at 35 percent of it, cut to a whole
        // frame: 2 for the shortest life and 10 for the longest.
        const int16_t life = static_cast<int16_t>(r[2] % 24 + 8);
        EXPECT_EQ(p.animIndex, 4) << n;
        EXPECT_EQ(p.life, life) << n;
        EXPECT_EQ(p.fadeStart, static_cast<int16_t>(static_cast<float>(life) * 0.35f)) << n;
        // The scatter is -31 to 32 across; in depth the same range is flattened by 0.32 to about
        // -9.9 to 10.2.
        EXPECT_FLOAT_EQ(p.x, x + 3.0f + static_cast<float>(32 - r[3] % 64)) << n;
        EXPECT_FLOAT_EQ(p.y, y - 4.0f) << n;
        EXPECT_FLOAT_EQ(p.z, z + 4.0f + static_cast<float>(32 - r[4] % 64) * 0.32f) << n;
        EXPECT_NEAR(p.vx, std::sin(a) * s, 1e-5f) << n;
        EXPECT_NEAR(p.vy, static_cast<float>(r[5] % 20) * 0.1f - 2.0f, 1e-5f) << n;
        EXPECT_NEAR(p.vz, std::cos(a) * s, 1e-5f) << n;
        // The slowdown is the starting speed divided by the life, so a piece comes to rest across
        // and in depth just as its life ends.
        EXPECT_NEAR(p.ax, -p.vx / static_cast<float>(life), 1e-6f) << n;
        EXPECT_NEAR(p.az, -p.vz / static_cast<float>(life), 1e-6f) << n;
        // The final size k is 0.4 to 0.9. Starting at 0.1 and growing by a fifth of k each frame,
        // a piece is full size within five frames.
        const float k = static_cast<float>(r[6] % 6) * 0.1f + 0.4f;
        EXPECT_FLOAT_EQ(p.scaleX, 0.1f) << n;
        EXPECT_FLOAT_EQ(p.scaleY, 0.1f) << n;
        EXPECT_NEAR(p.scaleStepX, 0.2f * k, 1e-6f) << n;
        EXPECT_NEAR(p.scaleStepY, 0.2f * k, 1e-6f) << n;
        EXPECT_NEAR(p.scaleMaxX, k, 1e-6f) << n;
        EXPECT_NEAR(p.scaleMaxY, k, 1e-6f) << n;
        EXPECT_EQ(p.colour, 0xFFFFFFFFu) << n;
        EXPECT_EQ(p.blend, 1u) << n;
        EXPECT_EQ(p.mirror, 1) << n;
    }
}

TEST_F(DentraTest, TheStrikeRaisesAColumnUnderAGroundedOpponentOnTheFourthFrame)
{
    S(0).gauge = 8;
    Place(1, kX0 + 60.0f, kFloor, kZ + 10.0f, 0);
    Enter(0, 64);
    ASSERT_TRUE(StrikeUntilLanded());
    Steps(3);
    ASSERT_EQ(S(0).stateFrame, 3);
    EXPECT_TRUE(ObjectsOf<DentraSP>().empty());
    // Taken before the pass, because the column must stand where the opponent is when the strike
    // looks for victims.
    const float bx = S(1).x, by = S(1).y, bz = S(1).z;
    const size_t from = world.added.size();
    ActOnly();  // frame 4
    const std::vector<DentraSP*> columns = ObjectsOf<DentraSP>();
    ASSERT_EQ(columns.size(), 1u);
    const DentraSP& c = *columns[0];
    EXPECT_EQ(c.kind, 100);
    EXPECT_EQ(c.strength, 2);
    EXPECT_EQ(c.gripX, 0);
    EXPECT_EQ(c.level, 0);
    EXPECT_EQ(c.bodyBox.left, 0);
    EXPECT_EQ(c.bodyBox.right, 0);
    EXPECT_EQ(c.facing, 1);  // she stands left of it
    EXPECT_FLOAT_EQ(c.x, bx);
    EXPECT_FLOAT_EQ(c.y, by);
    EXPECT_FLOAT_EQ(c.z, bz);
    EXPECT_EQ(c.moving, 1);
    EXPECT_EQ(c.attacking, 1);
    EXPECT_EQ(c.launchPending, 1);
    EXPECT_EQ(c.owner, R(0).param.team);
    EXPECT_EQ(c.owner2, static_cast<uint16_t>(R(0).param.subBody));
    EXPECT_NE(c.attackId, 0xFFFF);
    // The column is made with no damage of its own at this point.
    EXPECT_FLOAT_EQ(c.damage, 0.0f);
    EXPECT_EQ(c.effectSet, R(0).effectSets[0].get());
    // Storing the column's id here is what later lets OnVictimDown recognise its victim; the
    // unused entries stay empty.
    EXPECT_EQ(Den().strikeAttackIds[0], c.attackId);
    EXPECT_EQ(Den().strikeAttackIds[1], 0xFFFF);
    EXPECT_EQ(Den().strikeAttackIds[2], 0xFFFF);
    // The splash of levels 0 and 1: animation 6 - level under the body.
    const std::vector<CharaEffectSpec> e = AddedSince(from);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].animIndex, 6);
    EXPECT_EQ(e[0].latePass, 1);
    EXPECT_FLOAT_EQ(e[0].x, bx);
    EXPECT_FLOAT_EQ(e[0].y, by);
    EXPECT_FLOAT_EQ(e[0].z, bz - 4.0f);
    EXPECT_EQ(e[0].life, 21);
    EXPECT_EQ(e[0].fadeStart, 8);
    EXPECT_FLOAT_EQ(e[0].scaleX, 0.0f);
    EXPECT_FLOAT_EQ(e[0].scaleY, 0.0f);
    // The splash grows by half the strike's scale, 0.18 / 2 = 0.09 a frame, and by 0.32 of that in
    // height.
    EXPECT_FLOAT_EQ(e[0].scaleStepX, 0.09f);
    EXPECT_FLOAT_EQ(e[0].scaleStepY, 0.0288f);
}

TEST_F(DentraTest, ColumnFacingAndSplashFollowTheLevel)
{
    struct Case {
        int16_t gauge;
        uint16_t level;
        int splashAnim;  // -1 none
    };
    // The splash animation is 6 - level, so level 1 shows 5; level 2 makes the column without a
    // splash.
    for (const Case c : {Case{16, 1, 5}, Case{32, 2, -1}}) {
        Start(CharaName::Dentra, CharaName::Tavra);
        S(0).gauge = c.gauge;
        Place(1, kX0 - 50.0f, kFloor, kZ, 1);
        Enter(0, 64);
        ASSERT_TRUE(StrikeUntilLanded());
        Steps(3);
        const size_t from = world.added.size();
        ActOnly();
        const std::vector<DentraSP*> columns = ObjectsOf<DentraSP>();
        ASSERT_EQ(columns.size(), 1u) << c.gauge;
        EXPECT_EQ(columns[0]->level, c.level);
        EXPECT_EQ(columns[0]->facing, 0);  // she stands right of it
        const std::vector<CharaEffectSpec> e = AddedSince(from);
        if (c.splashAnim < 0) {
            EXPECT_TRUE(e.empty()) << c.gauge;
        } else {
            ASSERT_EQ(e.size(), 1u) << c.gauge;
            EXPECT_EQ(e[0].animIndex, c.splashAnim);
            // The two directions are independent: the column faces away from the side she stands
            // on, the splash follows her own facing.
            EXPECT_EQ(e[0].mirror, 1);  // by her facing
        }
    }
}

TEST_F(DentraTest, StrikeReachAndTheBodiesNeverStruck)
{
    struct Case {
        const char* name;
        int16_t gauge;
        float dx, dz;
        int state;
        uint16_t defence;
        bool airborne, inactive;
        bool struck;
    };
    // Width and depth are tried separately at each limit. The reach across grows with the scale,
    // just over 104, 156 and 208 for levels 0, 1 and 2, and the depth limit is about 0.32 of it.
    // Defence 2, a body lying down, can still be struck, while 1, 3 and 4 cannot.
    const Case cases[] = {
        {"level 0 at 104 across", 8, 104.0f, 0.0f, 0, 0, false, false, true},
        {"level 0 at 105 across", 15, 105.0f, 0.0f, 0, 0, false, false, false},
        {"level 0 at 33.4 deep", 8, 0.0f, 33.4f, 0, 0, false, false, true},
        {"level 0 at 33.5 deep", 8, 0.0f, -33.5f, 0, 0, false, false, false},
        {"level 1 at 156 across", 16, -156.0f, 0.0f, 0, 0, false, false, true},
        {"level 1 at 158 across", 31, 158.0f, 0.0f, 0, 0, false, false, false},
        {"level 2 at 208 across", 32, 208.0f, 0.0f, 0, 0, false, false, true},
        {"level 2 at 209 across", 32, 209.0f, 0.0f, 0, 0, false, false, false},
        {"level 2 at 66.8 deep", 32, 0.0f, 66.8f, 0, 0, false, false, true},
        {"level 2 at 66.9 deep", 32, 0.0f, 66.9f, 0, 0, false, false, false},
        {"down (defence 2)", 8, 40.0f, 0.0f, kStateDown, 2, false, false, true},
        {"evading (defence 1)", 32, 40.0f, 0.0f, 0, 1, false, false, false},
        {"locked (defence 3)", 32, 40.0f, 0.0f, 0, 3, false, false, false},
        {"immune (defence 4)", 32, 40.0f, 0.0f, 0, 4, false, false, false},
        {"in the jump start", 32, 40.0f, 0.0f, kStateJumpStart, 0, false, false, false},
        {"in the air", 32, 40.0f, 0.0f, 0, 0, true, false, false},
        {"out of play", 32, 40.0f, 0.0f, 0, 0, false, true, false},
    };
    for (const Case& c : cases) {
        Start(CharaName::Dentra, CharaName::Tavra);
        S(0).gauge = c.gauge;
        // The opponent waits far away during the hop and is moved in just before frame 4, so no
        // earlier pass can change the state, defence or height the case sets.
        Place(1, 700.0f, kFloor, kZ, 0);
        Enter(0, 64);
        ASSERT_TRUE(StrikeUntilLanded()) << c.name;
        Steps(3);
        const float x = S(0).x, z = S(0).z;
        Place(1, x + c.dx, c.airborne ? kFloor - 30.0f : kFloor, z + c.dz, 0);
        S(1).state = c.state;
        S(1).defenceMode = c.defence;
        S(1).airborne = c.airborne ? 1 : 0;
        if (c.inactive) S(1).active = 0;
        ActOnly();
        EXPECT_EQ(ObjectsOf<DentraSP>().size(), c.struck ? 1u : 0u) << c.name;
        // The id entry must agree with the object: filled when a column was made, still empty when
        // none was.
        EXPECT_EQ(Den().strikeAttackIds[0] != 0xFFFF, c.struck) << c.name;
    }
}

TEST_F(DentraTest, EveryOpponentInReachGetsItsOwnColumnAndIdInIndexOrder)
{
    Start(CharaName::Dentra, CharaName::Tavra);
    // Bodies 2 and 3 are switched on by hand so that three opponents can be in reach at once,
    // which fills all three id entries.
    for (int i = 2; i < 4; ++i) S(i).active = 1;
    S(0).gauge = 32;
    Enter(0, 64);
    ASSERT_TRUE(StrikeUntilLanded());
    Steps(3);
    const float x = S(0).x, z = S(0).z;
    Place(1, x + 100.0f, kFloor, z, 0);
    Place(2, x - 150.0f, kFloor, z + 20.0f, 1);
    Place(3, x + 30.0f, kFloor, z - 40.0f, 0);
    // State and defence are reset so that nothing but distance decides; at level 2 all three
    // positions lie well inside the reach.
    for (int i = 1; i < 4; ++i) {
        S(i).state = 0;
        S(i).defenceMode = 0;
    }
    ActOnly();
    const std::vector<DentraSP*> columns = ObjectsOf<DentraSP>();
    ASSERT_EQ(columns.size(), 3u);
    std::vector<uint16_t> ids;
    for (const DentraSP* c : columns) ids.push_back(c->attackId);
    // The list order is the list's; the ids are kept in the order made: bodies 1, 2, 3.
    for (int k = 0; k < 3; ++k) {
        const uint16_t id = Den().strikeAttackIds[k];
        ASSERT_NE(id, 0xFFFF);
        const DentraSP* made = nullptr;
        for (const DentraSP* c : columns)
            if (c->attackId == id) made = c;
        ASSERT_NE(made, nullptr);
        EXPECT_FLOAT_EQ(made->x, S(k + 1).x) << k;
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_NE(ids[0], ids[2]);
}

// ---- Gauge items ----

TEST_F(DentraTest, ADownedVictimThrowsTenGaugeItemsWith30Draws)
{
    Place(1, 500.0f, kFloor, 220.0f, 0);
    // Any key that is not among the strike's ids will do; with no strike made, those entries are
    // all empty.
    S(1).lockKey = 4321;
    const uint64_t draws = Draws();
    Den().OnVictimDown(1, 0);
    // Three draws for each of the ten items.
    EXPECT_EQ(Draws() - draws, 30u);
    ASSERT_EQ(GaugeItems(), 10);
    for (ItemDataClass* i = ItemList::GetInstance()->First(); i != nullptr; i = i->next) {
        auto* g = dynamic_cast<ShinkouItemClass*>(i);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->kind, 6);
        // The items are aimed at body 0, her own, and not at the victim they come from.
        EXPECT_EQ(g->target, 0);
        EXPECT_EQ(g->textureSource, R(0).effectSets[0].get());
        EXPECT_FLOAT_EQ(g->x, 500.0f);
        EXPECT_FLOAT_EQ(g->z, 220.0f);
    }
}

TEST_F(DentraTest, AVictimOfTheStrikesColumnsGivesNothing)
{
    Den().strikeAttackIds[0] = 11;
    Den().strikeAttackIds[1] = 12;
    Den().strikeAttackIds[2] = 13;
    // Each of the three entries has to be checked, since a victim may have been struck by any of
    // the columns.
    for (uint16_t id : {11, 12, 13}) {
        S(1).lockKey = id;
        Den().OnVictimDown(1, 0);
        EXPECT_EQ(GaugeItems(), 0) << id;
    }
    // The refusal comes before any item is begun, so the generator is not moved on either.
    EXPECT_EQ(Draws(), 0u);
    S(1).lockKey = 14;
    Den().OnVictimDown(1, 0);
    EXPECT_EQ(GaugeItems(), 10);
}

TEST_F(DentraTest, TheItemsFlyToHerAndRaiseTheGauge)
{
    S(0).gauge = 3;
    Place(1, kX0 + 80.0f, kFloor, kZ, 0);
    S(1).lockKey = 999;
    Den().OnVictimDown(1, 0);
    ASSERT_EQ(GaugeItems(), 10);
    // Items leave the list as they are collected; the limit ends the test if one never arrives.
    for (int k = 0; k < 400 && GaugeItems() > 0; ++k) Step();
    EXPECT_EQ(GaugeItems(), 0);
    // Each item is worth one: 3 + 10 = 13.
    EXPECT_EQ(S(0).gauge, 13);
}

TEST_F(DentraTest, AColumnDownsTheVictimWithoutGaugeItems)
{
    S(0).gauge = 8;
    Place(1, kX0 + 50.0f, kFloor, kZ, 0);
    Enter(0, 64);
    bool down = false;
    // The loop stops on the very pass the victim goes down, so items thrown at that moment would
    // still be in the list.
    for (int k = 0; k < 200 && !down; ++k) {
        Step();
        down = S(1).state == kStateDown;
    }
    ASSERT_TRUE(down);
    // The victim's lockKey holds the id of the attack that struck it, which is the value
    // OnVictimDown compares.
    EXPECT_EQ(S(1).lockKey, Den().strikeAttackIds[0]);
    EXPECT_EQ(GaugeItems(), 0);
}

TEST_F(DentraTest, AWallInTheHopTurnsItBackWithoutEndingIt)
{
    Place(1, 300.0f, kFloor, kZ, 0);
    S(0).gauge = 8;
    Enter(0, 64);
    Steps(2);
    ASSERT_EQ(Word(0, 1), 1);
    S(0).x = kWallRight - 1.0f;
    // The speed is set by hand so that the next pass runs into the wall, one unit away.
    A(0)->SetScratchFloat(10, 3.0f);
    Step();
    EXPECT_EQ(S(0).state, 64);
    EXPECT_EQ(Word(0, 1), 1);
    // The wall turns the speed round and keeps three quarters of it: 3.0 becomes -2.25. The move
    // goes on in the same phase, unlike a dash on the ground, which ends in a crash.
    EXPECT_FLOAT_EQ(WordF(0, 10), -2.25f);
    EXPECT_LE(S(0).x, kWallRight);
}

TEST_F(DentraTest, ABlowOfHersThatDownsAnOpponentGivesTenItemsThatFillHerGauge)
{
    S(0).gauge = 0;
    Place(1, kX0 + 40.0f, kFloor, kZ, 0);
    // One launching strike of hers, as her attacks post them.
    MoveKit::PostAttack(*A(0), R(0), S(0), MoveKit::MoveAttack::Strike(MoveKit::NewAttackId(), 0, 1.0f, 0.0f, 80.0f,
                                                                       -80.0f, 0.0f, 2.0f, -5.0f));
    int most = 0;
    bool down = false;
    for (int k = 0; k < 400; ++k) {
        Step();
        most = std::max(most, GaugeItems());
        // Once seen, the fall is remembered, because the victim may be up again before the last
        // item has been collected.
        down = down || S(1).state == kStateDown;
        if (down && GaugeItems() == 0) break;
    }
    EXPECT_TRUE(down);
    // The peak is tracked because items are collected at different times; a peak of ten shows they
    // were thrown only once.
    EXPECT_EQ(most, 10);
    EXPECT_EQ(GaugeItems(), 0);
    EXPECT_EQ(S(0).gauge, 10);
}

TEST_F(DentraTest, FacingLeftTheRingAndDebrisStart3ToTheLeftMirrored)
{
    Place(1, 100.0f, kFloor, kZ, 1);
    Place(0, kX0, kFloor, kZ, 0);
    S(0).gauge = 8;
    Enter(0, 64);
    ASSERT_TRUE(StrikeUntilLanded());
    const float x = S(0).x;
    const uint32_t state = GameRandom::State();
    std::vector<int> values;
    for (int k = 0; k < 84; ++k) values.push_back(GameRandom::Next());
    GameRandom::SetState(state);
    const size_t from = world.added.size();
    Step();
    const std::vector<CharaEffectSpec> e = AddedSince(from);
    ASSERT_EQ(e.size(), 13u);
    EXPECT_FLOAT_EQ(e[0].x, x - 3.0f);
    EXPECT_EQ(e[0].mirror, 0);
    EXPECT_FLOAT_EQ(e[0].scaleStepX, 0.18f);
    for (int n = 0; n < 12; ++n) {
        const CharaEffectSpec& p = e[static_cast<size_t>(n + 1)];
        EXPECT_EQ(p.mirror, 0) << n;
        // Only the offset of 3 changes side with her facing; the random scatter keeps its sign. It
        // is the fourth draw of each piece, hence n * 7 + 3.
        EXPECT_FLOAT_EQ(p.x, x - 3.0f + static_cast<float>(32 - values[static_cast<size_t>(n * 7 + 3)] % 64)) << n;
    }
}
