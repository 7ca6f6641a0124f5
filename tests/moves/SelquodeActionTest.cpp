// Selquode: the factory's melee and race classes, the dash punch out of a run (speeds, records, the
// miss that stands at 28), the follow-up combo (launcher, four strikes with one id, trails, the
// hand-over to her air state), the dive that misses and lands late, the aerial display that deals
// damage only on 166..189, its beams where no floor lies under them, and the drink rule.
#include <gtest/gtest.h>

#include <cmath>

#include "arms/ArmsList.h"
#include "arms/DrinkClass.h"
#include "chara/CreateCharaAction.h"
#include "moves/SelquodeAction.h"
#include "moves/SelquodeRaceAction.h"
#include "moves/MoveSetFixture.h"

namespace {

// Drives Selquode in slot 0 against Tavra in slot 1 with scripted inputs, then compares what a
// step leaves behind: her state, frame and motion, her work words, the attack records and the
// effects added to the world. Two helpers bring her into the dash or the dive; where the opponent
// is placed beforehand decides between a hit and a miss. The exact frame of an event is what is
// being checked, so a test places the bodies, starts the move, reads the attack id from her work
// words and then counts steps. The drink test works on held objects directly, without any input.
constexpr uint16_t kA = kInputA, kR = kInputRight, kJ = kInputJump;

// The derived fixture is needed for its typed access to slot 0 and for starting the match before
// the test body runs, so a test can place bodies and send input at once.
class SelquodeTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Selquode, CharaName::Tavra); }
    SelquodeAction& Sel() { return *As<SelquodeAction>(0); }
    // Expected damage is written as a multiple of this value, so the checks follow her first
    // rating instead of fixed numbers.
    float Power() { return MovePower(R(0).param.ratings[0]); }
    // Runs, then forward + A: the dash.
    void Dash()
    {
        // The dash is chosen from the run, so the state is forced first and one step with forward
        // alone passes before A joins it.
        Enter(0, kStateRun);
        Step(kR);
        Step(static_cast<uint16_t>(kA | kR));
        // An ASSERT returns from the function it stands in, so the helper has to return void, and
        // a failure here ends the helper, not the calling test.
        ASSERT_EQ(S(0).state, 58);
    }
    // A jump, then A while rising: the rise, hang and dive.
    void Dive()
    {
        // A is sent once the jump state is reached, not during the steps that lead up to it, and
        // the same step must already show the air attack.
        Step(kJ);
        ASSERT_TRUE(StepUntil(0, kStateJump, 30));
        Step(kA);
        ASSERT_EQ(S(0).state, kStateAirAttackA);
    }
};

}  // namespace

// The same character id must give her race class for event kind 0 and something else for kind 1,
// so her race moves stay tied to one event.
TEST_F(SelquodeTest, TheFactoryMakesHerMeleeAndRaceClasses)
{
    EXPECT_NE(As<SelquodeAction>(0), nullptr);
    std::unique_ptr<CharaActionClass> race;
    CreateCharaAction(race, CharaName::Selquode, 0);
    EXPECT_NE(dynamic_cast<SelquodeRaceAction*>(race.get()), nullptr);
    std::unique_ptr<CharaActionClass> tinkon;
    CreateCharaAction(tinkon, CharaName::Selquode, 1);
    EXPECT_EQ(dynamic_cast<SelquodeRaceAction*>(tinkon.get()), nullptr);
}

TEST_F(SelquodeTest, ADashThatMissesSlowsOnEightAndNineAndStandsAt28)
{
    // At 800 the opponent is out of the dash's reach, so the move runs its full length as a miss.
    Place(1, 800.0f, kFloor, kZ, 0);
    Enter(0, kStateRun);
    Step(kR);
    // The expected step is taken from the running speed before the dash begins, while she is still
    // in the run state that the speed is asked for.
    const float run = 1.6f * A(0)->GetRunSpeed(R(0), R(0).param.ratings[4], S(0), 0);
    float x = S(0).x;
    Step(static_cast<uint16_t>(kA | kR));
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(S(0).attacking, 1);
    // The step that enters the dash already moves her the full distance; the loop below therefore
    // starts at frame 1, not 0.
    EXPECT_NEAR(S(0).x - x, run, 1e-3f);
    const uint16_t id = static_cast<uint16_t>(Word(0, SelquodeAction::kId));
    for (int f = 1; f < 28; ++f) {
        x = S(0).x;
        Step();
        ASSERT_EQ(S(0).state, 58) << f;
        // The slowing is not even: with a run step of 9 she moves 9 through frame 7, then 3 on
        // frame 8, 6 on frame 9 and nothing from frame 10 on.
        const float k = f <= 7 ? 1.0f : (f == 8 ? 1.0f / 3.0f : (f == 9 ? 2.0f / 3.0f : 0.0f));
        EXPECT_NEAR(S(0).x - x, run * k, 1e-3f) << f;
        // The fist is out on frames 7 to 10, so the last record comes on a frame in which she no
        // longer moves. Its box is tied to her current position, not to where the dash began.
        if (f >= 7 && f <= 10) {
            ASSERT_EQ(attacks.size(), 1u) << f;
            const AttackSnap& a = attacks[0];
            EXPECT_EQ(a.id, id);
            EXPECT_FLOAT_EQ(a.damage, Power() * 1.2f);
            // The stun falls as the rating rises: a rating of 3 gives 5.
            EXPECT_FLOAT_EQ(a.stun, 8.0f - static_cast<float>(R(0).param.ratings[0]));
            EXPECT_EQ(a.flyingKind, 3u);
            EXPECT_EQ(a.victimDefenceMode, 3);
            EXPECT_FLOAT_EQ(a.x1, S(0).x + 20.0f);
            EXPECT_FLOAT_EQ(a.x2, S(0).x + 40.0f);
            EXPECT_FLOAT_EQ(a.y1, S(0).y - 40.0f);
            EXPECT_FLOAT_EQ(a.y2, S(0).y - 30.0f);
            EXPECT_FLOAT_EQ(a.knockBackX, 0.5f);
            EXPECT_FLOAT_EQ(a.knockBackY, -4.0f);
            EXPECT_EQ(a.effectKind, 0);
        } else {
            EXPECT_TRUE(attacks.empty()) << f;
        }
    }
    // The loop stopped after frame 27; this step is frame 28, the first one outside the dash.
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

// The counterpart of the dash helper: the same buttons without the run before them must not lead
// to state 58.
TEST_F(SelquodeTest, AttackAFromAStandIsTheOrdinaryOne)
{
    Step(static_cast<uint16_t>(kA | kR));
    EXPECT_NE(S(0).state, 58);
}

TEST_F(SelquodeTest, ADashThatConnectsLaunchesAndStrikesFourTimesWithOneId)
{
    // At 400 the opponent is near enough for the dash to connect, which is what turns state 58
    // into state 59.
    Place(1, 400.0f, kFloor, kZ, 0);
    Dash();
    // The id has to be saved now, because the follow-up puts a new one in the same word and keeps
    // the old one in the hand-over word.
    const int32_t dashId = Word(0, SelquodeAction::kId);
    ASSERT_TRUE(StepUntil(0, 59, 20));
    EXPECT_EQ(Sel().dashHit, 1);
    EXPECT_EQ(Sel().dashVictim, 1);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_EQ(S(0).defenceMode, 1);
    EXPECT_EQ(A(0)->noJump, 1);
    EXPECT_EQ(Word(0, SelquodeAction::kHandOver), dashId);
    const uint16_t id = static_cast<uint16_t>(Word(0, SelquodeAction::kId));
    EXPECT_NE(id, static_cast<uint16_t>(dashId));
    Step();  // frame 1: the launcher
    ASSERT_EQ(S(0).stateFrame, 1);
    auto launch = AttacksWithId(id);
    ASSERT_EQ(launch.size(), 1u);
    EXPECT_FLOAT_EQ(launch[0].damage, 1.0f);
    EXPECT_FLOAT_EQ(launch[0].stun, 6.0f);
    // The launcher goes out under the new id but carries the dash's id as its lock key, which ties
    // it to the hit that started the combo.
    EXPECT_EQ(launch[0].lockKey0, static_cast<uint16_t>(dashId));
    EXPECT_EQ(launch[0].hitRule, 2u);
    EXPECT_EQ(launch[0].launch, 1);
    EXPECT_FLOAT_EQ(launch[0].knockBackX, -1.7f);
    EXPECT_FLOAT_EQ(launch[0].knockBackY, -12.8f);
    EXPECT_EQ(launch[0].effectKind, 0xFFFF);
    EXPECT_FLOAT_EQ(launch[0].x2 - launch[0].x1, 120.0f);
    // Phase 1 from frame 34 of phase 0, facing the other way.
    const uint8_t facing = S(0).facing;
    // Starts at 1 because the launcher's step has already been taken; the cap of 100 ends the loop
    // should the phase never change.
    int phase0 = 1;
    while (Word(0, SelquodeAction::kPhase) == 0 && phase0 < 100) {
        Step();
        ++phase0;
    }
    EXPECT_EQ(phase0, 34);  // frames 0 to 33, then the turn on 34
    // The turn flips the facing she had during the launcher: 1 becomes 0 and 0 becomes 1.
    EXPECT_EQ(S(0).facing, facing ? 0 : 1);
    EXPECT_EQ(S(0).motion, 3);
    std::vector<int> strikes;
    size_t trail = 0;
    int phase1 = 0;
    while (S(0).state == 59 && strikes.size() < 10) {
        // Remembering the size before the step separates the effects made on this frame from the
        // older ones.
        const size_t before = world.added.size();
        Step();
        ++phase1;
        // The step that leaves the state is counted before this break, which is why the total
        // below is 75 although the last strike falls on 73.
        if (S(0).state != 59) break;
        const int f = S(0).stateFrame;
        if (f == 6) {
            EXPECT_EQ(S(0).airborne, 1);
            EXPECT_EQ(Sel().comboCount, 1);
            EXPECT_EQ(S(0).motion, 46);
        }
        if (f == 57) {
            EXPECT_EQ(Sel().comboCount, 2);
        }
        // The count goes 1 on frame 6, back to 0 on frame 30 and 2 on frame 57, so it is not a
        // running total of strikes.
        if (f == 30) {
            EXPECT_EQ(Sel().comboCount, 0);
        }
        auto hit = AttacksWithId(id);
        if (!hit.empty()) {
            strikes.push_back(f);
            EXPECT_EQ(hit.size(), 1u);
            EXPECT_EQ(hit[0].hitRule, 1u);
            EXPECT_FLOAT_EQ(hit[0].damage, Power() * 0.7f);
            EXPECT_FLOAT_EQ(hit[0].x2 - hit[0].x1, 210.0f);
            // The box lies behind her: at x 500 facing right it spans 290 to 500, and facing left
            // 500 to 710.
            if (S(0).facing) {
                EXPECT_FLOAT_EQ(hit[0].x2, S(0).x);
            } else {
                EXPECT_FLOAT_EQ(hit[0].x1, S(0).x);
            }
            trail = world.added.size() - before;
            // The after-images come in pairs sharing a picture, counting down: the first two show
            // 18, the next two 17, and the last two show 6.
            for (size_t k = 0; k < 26; ++k) {
                EXPECT_EQ(world.added[before + k].animIndex, 18 - static_cast<int>(k / 2));
            }
        }
    }
    // All four strikes were found through one id, and the list also proves that no other frame of
    // the phase carried a record with it.
    EXPECT_EQ(strikes, (std::vector<int>{33, 56, 67, 73}));
    EXPECT_EQ(phase1, 75);  // into her air state on frame 75
    EXPECT_EQ(trail, 26u);  // 13 pairs; no after-image at a stop frame
    EXPECT_EQ(S(0).state, kStateAir);
    EXPECT_EQ(S(0).motion, 47);
    // The sign depends on the way she faces, so the size alone is compared.
    EXPECT_FLOAT_EQ(std::fabs(WordF(0, 10)), 2.4f);
}

TEST_F(SelquodeTest, TheDashStepsRiseAtEightDegrees)
{
    Place(1, 400.0f, kFloor, kZ, 0);
    Dash();
    ASSERT_TRUE(StepUntil(0, 59, 20));
    while (Word(0, SelquodeAction::kPhase) == 0) Step();
    // The frame counter starts again at 0 with phase 1, so six steps reach frame 6, where the
    // first dash of the combo begins.
    Steps(6);
    ASSERT_EQ(S(0).stateFrame, 6);
    const float d = S(0).facing ? 1.0f : -1.0f;
    // Words 10 and 11 hold the sideways and vertical step. A length of 7 at 8 degrees gives about
    // 6.93 sideways and 0.97 upwards, upwards being negative y.
    EXPECT_NEAR(WordF(0, 10), d * 7.0f * std::cos(0.13962623f), 1e-5f);
    EXPECT_NEAR(WordF(0, 11), -7.0f * std::sin(0.13962623f), 1e-5f);
    // The after-images of a dash: the streak and the figure, mirrored, turned 8 degrees.
    const auto& streak = world.added[world.added.size() - 2];
    // The figure is added after the streak, so it is the last effect and the streak the one before
    // it; swapping them would break both sets of checks.
    const auto& figure = world.added.back();
    EXPECT_EQ(streak.animIndex, 4);
    EXPECT_EQ(streak.blend, 1u);
    EXPECT_EQ(figure.animIndex, 3);
    EXPECT_EQ(figure.blend, 2u);
    EXPECT_EQ(streak.mirror, S(0).facing ? 0 : 1);
    EXPECT_NEAR(streak.angle, -d * 0.13962623f, 1e-6f);
    EXPECT_FLOAT_EQ(streak.pivotX, 56.0f);
    EXPECT_EQ(streak.drawFlags, 5u);
}

// The same moment as in the test before, where the streak's picture was 4. With the rule on and
// team 2 it becomes 1 + 18 + 4 = 23.
TEST_F(SelquodeTest, WithDuplicatesAllowedTheStreakTakesHerTeamsColour)
{
    GameSetting::GetInstance()->rules.allowDuplicates = 1;
    R(0).param.team = 2;
    Place(1, 400.0f, kFloor, kZ, 0);
    Dash();
    ASSERT_TRUE(StepUntil(0, 59, 20));
    while (Word(0, SelquodeAction::kPhase) == 0) Step();
    Steps(6);
    EXPECT_EQ(world.added[world.added.size() - 2].animIndex, 1 + 18 + 2 * 2);
}

TEST_F(SelquodeTest, ADiveThatMissesLandsFourteenFramesLate)
{
    Place(1, 800.0f, kFloor, kZ, 0);
    Dive();
    EXPECT_EQ(S(0).motion, 48);
    const uint16_t id = static_cast<uint16_t>(Word(0, SelquodeAction::kId));
    int frame = 0;
    // Each pass compares her height before and after one step, so the hang and the fall are
    // checked frame by frame.
    while (S(0).state == kStateAirAttackA && frame < 200) {
        const float y = S(0).y;
        Step();
        ++frame;
        // The step that lands is left out, since the floor may cut its fall short of the full 9.
        if (S(0).state != kStateAirAttackA) break;
        // She hangs still from frame 11 to 20 and drops 9 a frame from 21 on; records under the
        // dive's id appear during the drop alone.
        if (frame >= 11 && frame <= 20) {
            EXPECT_FLOAT_EQ(S(0).y, y) << frame;
        }
        if (frame >= 21) {
            EXPECT_FLOAT_EQ(S(0).y - y, 9.0f) << frame;
            auto a = AttacksWithId(id);
            ASSERT_EQ(a.size(), 1u);
            EXPECT_FLOAT_EQ(a[0].damage, Power() * 1.05f);
            EXPECT_FLOAT_EQ(a[0].knockBackY, 10.0f);
            EXPECT_FLOAT_EQ(a[0].bounceSpeed, -2.0f);
        } else {
            EXPECT_TRUE(AttacksWithId(id).empty());
        }
    }
    ASSERT_EQ(S(0).state, kStateLanding);
    int landing = 0;
    while (S(0).state == kStateLanding && landing < 60) {
        Step();
        ++landing;
    }
    // A landing takes 8 steps after a dive that hit, as the next test shows; the miss adds 14,
    // giving 22.
    EXPECT_EQ(landing, 8 + 14);
}

TEST_F(SelquodeTest, ADiveThatHitsHangsForTheDisplayThatStrikesOnlyOn166To189)
{
    // The opponent stands where the dive comes down, so the hit moves the phase word from 0 to 1
    // and restarts the frame counter.
    Place(1, kX0, kFloor, kZ, 0);
    Dive();
    int n = 0;
    while (Word(0, SelquodeAction::kPhase) == 0 && S(0).state == kStateAirAttackA && n < 100) {
        Step();
        ++n;
    }
    ASSERT_EQ(Word(0, SelquodeAction::kPhase), 1);
    EXPECT_EQ(S(0).stateFrame, 0);
    EXPECT_EQ(S(0).motion, 49);
    EXPECT_EQ(A(0)->noJump, 1);
    std::vector<int> striking;
    int display = 0;
    // The counter n carries on from the loop above. That loop uses at most 100 steps and the
    // display takes 240, so the cap of 400 leaves room for it.
    while (Word(0, SelquodeAction::kPhase) == 1 && n < 400) {
        Step();
        ++n;
        ++display;
        const int f = S(0).stateFrame;
        if (Word(0, SelquodeAction::kPhase) != 1) break;
        // The id is read again on every step, so the check follows the word even if the display
        // changes it.
        const auto a = AttacksWithId(static_cast<uint16_t>(Word(0, SelquodeAction::kId)));
        if (!a.empty()) {
            striking.push_back(f);
            // Two records share the id on a striking frame, one of 62 that launches and one of 28
            // under another hit rule; their order in the list is part of the check.
            ASSERT_EQ(a.size(), 2u);
            EXPECT_FLOAT_EQ(a[0].damage, 62.0f);
            EXPECT_EQ(a[0].hitRule, 0u);
            EXPECT_EQ(a[0].launch, 1);
            EXPECT_FLOAT_EQ(a[1].damage, 28.0f);
            EXPECT_EQ(a[1].hitRule, 7u);
            EXPECT_EQ(a[0].counterProof, 1);
            EXPECT_EQ(a[0].pushFromCentre, 1);
            EXPECT_FLOAT_EQ(a[0].bounceSpeed, -11.2f);
            EXPECT_FLOAT_EQ(a[0].x2 - a[0].x1, 220.0f);
            EXPECT_FLOAT_EQ(a[0].y2 - a[0].y1, 360.0f);
        }
    }
    // Twenty-four frames with 166 first and 189 last leave no room for a gap.
    ASSERT_EQ(striking.size(), 24u);
    EXPECT_EQ(striking.front(), 166);
    EXPECT_EQ(striking.back(), 189);
    EXPECT_EQ(Word(0, SelquodeAction::kPhase), 2);
    EXPECT_EQ(display, 240);
    EXPECT_EQ(S(0).motion, 47);
    EXPECT_EQ(S(0).attacking, 0);
    ASSERT_TRUE(StepUntil(0, kStateLanding, 200));
    int landing = 0;
    while (S(0).state == kStateLanding && landing < 60) {
        Step();
        ++landing;
    }
    // No late landing here: the 14 extra frames belong to the miss.
    EXPECT_EQ(landing, 8);
}

TEST_F(SelquodeTest, BeamsWithoutAFloorBelowAreDrawnTallAndMakeNoFlash)
{
    // Both bodies stand at 800, close to the floor's end, so that the dive still hits but one beam
    // falls beyond the edge.
    Place(0, 800.0f, kFloor, kZ, 1);
    Place(1, 800.0f, kFloor, kZ, 0);
    Dive();
    int n = 0;
    while (Word(0, SelquodeAction::kPhase) == 0 && S(0).state == kStateAirAttackA && n < 100) {
        Step();
        ++n;
    }
    ASSERT_EQ(Word(0, SelquodeAction::kPhase), 1);
    while (S(0).stateFrame < 165) Step();
    // Taken at frame 165, so the loop below sees just the effects that frame 166 adds.
    const size_t before = world.added.size();
    Step();
    ASSERT_EQ(S(0).stateFrame, 166);
    int beams = 0, tall = 0, flashes = 0;
    for (size_t k = before; k < world.added.size(); ++k) {
        const auto& e = world.added[k];
        if (e.animIndex == 37) {
            ++beams;
            EXPECT_EQ(e.drawFlags, 1u);
            if (e.drawHeight == 208.0f) {
                ++tall;
                EXPECT_FLOAT_EQ(e.scaleY, 4.0f);
                EXPECT_FLOAT_EQ(e.drawWidth, 126.0f);
            } else {
                // A beam over a floor gets a height that cancels its own y: one placed at y -150
                // must be 150 high.
                EXPECT_FLOAT_EQ(e.drawHeight, -(e.y));
            }
        }
        if (e.animIndex == 35) ++flashes;
    }
    EXPECT_EQ(beams, 4);
    EXPECT_EQ(tall, 1);     // x + 78 lies past the floor's end at 852
    EXPECT_EQ(flashes, 3);  // only the beams that met a floor
}

// Variants 0 and 1 must end with an amount of 0, while variant 2 keeps what it was created with.
// The rule is tested through the pick-up state and by calling it directly.
TEST_F(SelquodeTest, APickedUpDrinkKeepsItsContentUnlessItIsVariantTwo)
{
    for (int16_t variant : {int16_t{0}, int16_t{1}, int16_t{2}}) {
        auto drink = ArmsList::GetInstance()->Create(ArmsList::kDrink, 1, variant);
        ASSERT_NE(drink, nullptr);
        auto* d = static_cast<DrinkClass*>(drink.get());
        const uint16_t full = d->amount;
        ASSERT_GT(full, 0);
        // Ownership passes to the character here; the plain pointer d stays usable until
        // DestroyHeldArms, so the amount is read before that call.
        R(0).heldArms = drink.release();
        Sel().StatePickUp(R(0), 43);
        EXPECT_EQ(d->amount, variant == 2 ? full : 0) << variant;
        R(0).DestroyHeldArms();
        SelquodeRaceAction race;
        auto drink2 = ArmsList::GetInstance()->Create(ArmsList::kDrink, 1, variant);
        auto* d2 = static_cast<DrinkClass*>(drink2.get());
        R(0).heldArms = drink2.release();
        // The direct call must give the same result as the pick-up state did for the same variant.
        SelquodeAction::KeepDrink(R(0));
        EXPECT_EQ(d2->amount, variant == 2 ? full : 0) << variant;
        R(0).DestroyHeldArms();
    }
}
