// Character 16's moves on the melee floor: the straight shot and its arrow, the marking command's
// conditions, the sky shot's rocket, the marks, the falling arrow 31 frames after the jump squat, and the
// lapse after 600 frames.
#include <gtest/gtest.h>

#include <string>

#include "MeleeFloorFixture.h"
#include "arms/SoyuzL1ArmsClass.h"
#include "arms/ValiantBArmsClass.h"
#include "moves/GoskaAction.h"

namespace {

class GoskaTest : public MeleeFloorFixture {
protected:
    void SetUp() override { StartOnFloor(CharaName::Goska, CharaName::Tavra); }
    GoskaAction& G() { return *As<GoskaAction>(0); }
    // Body 1 knocked flying by her: state 31, hit by team 0, her hit flag for it set.
    void KnockedByHer()
    {
        S(1).state = kStateBlownAway;
        S(1).lastAttackerTeam = 0;
        S(0).hitTeamFlags[1] = 1;
    }
};

TEST_F(GoskaTest, TheStraightShotFiresAnArrowOnFrame13)
{
    Park(1);
    Enter(0, 64);
    ASSERT_EQ(S(0).state, 64);
    // The id is read on entry, before there is an arrow, to show that the arrow carries the id
    // given to the shot when it began.
    const uint16_t id = static_cast<uint16_t>(Word(0, GoskaAction::kAttackId));
    Steps(12);
    EXPECT_EQ(Objects(), 0);
    Step();
    ASSERT_EQ(Objects(), 1);
    auto* arrow = dynamic_cast<ValiantBArmsClass*>(Object(1));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->attackId, id);
    EXPECT_FLOAT_EQ(arrow->damage, 21.0f);
    EXPECT_EQ(arrow->strength, 2);
    EXPECT_EQ(arrow->kind, 50);
    EXPECT_EQ(arrow->bodyBox.left, -38);
    EXPECT_EQ(arrow->bodyBox.top, -2);
    EXPECT_EQ(arrow->owner, 0);
    EXPECT_EQ(arrow->facing, 1);
    EXPECT_FLOAT_EQ(arrow->vx, 19.0f);
    EXPECT_FLOAT_EQ(arrow->transform.scaleX, 0.45f);
    EXPECT_FLOAT_EQ(arrow->transform.pivotX, 126.0f);
    EXPECT_EQ(arrow->specialThrow, 1);
    EXPECT_EQ(arrow->effectSet, R(0).effectSets[0].get());
    EXPECT_FLOAT_EQ(arrow->y, S(0).y - 46.0f);
    ASSERT_TRUE(StepUntil(0, kStateStand, 40));
    // The shot lasts 45 passes in all: the 13 up to the arrow and 32 more.
    EXPECT_EQ(passes, 45);
}

// The rows share one fixture without a restart, so the knock, the hit flag, the airborne flag and
// the mark are written afresh for each. A row that is accepted returns state 57 and also sets the
// mark with its 600 frames.
TEST_F(GoskaTest, TheMarkingCommandsConditions)
{
    struct Case {
        const char* name;
        uint16_t newest, older;
        bool hitByHer, airborne;
        int expected;
    };
    const Case cases[] = {
        {"up with A new", kInputUp | kInputA, 0, true, false, 57},
        {"A held, not new", kInputUp | kInputA, kInputA, true, false, -1},
        {"A new in the third word", kInputUp | kInputA, kInputA, true, false, 57},
        {"no up", kInputA, 0, true, false, -1},
        {"not hit by her in this state", kInputUp | kInputA, 0, false, false, -1},
        {"in the air", kInputUp | kInputA, 0, true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KnockedByHer();
        S(0).hitTeamFlags[1] = c.hitByHer ? 1 : 0;
        S(0).airborne = c.airborne ? 1 : 0;
        G().marked[1] = 0;
        // The older word stands for the second and third; the fourth is clear, so a press held since
        // the third word is new there.
        const bool newInThird = std::string(c.name) == "A new in the third word";
        // Index 0 is the newest word. A row with A held ends up with A in the first four words, so
        // there is no press to find; a first row of up with A over zeros has its press in the
        // newest word.
        uint16_t h[kInputHistorySize] = {c.newest, c.older, newInThird ? uint16_t{0} : c.older, 0};
        if (!newInThird && c.older != 0) h[3] = c.older;
        EXPECT_EQ(G().CheckTargetCommand(R(0), S(0), h), c.expected);
        EXPECT_EQ(G().marked[1], c.expected == 57 ? 1 : 0);
        if (c.expected == 57) {
            EXPECT_EQ(G().markTimeout[1], 600);
        }
    }
    // Knocked flying by another team: no mark.
    KnockedByHer();
    S(1).lastAttackerTeam = 2;
    uint16_t h[kInputHistorySize] = {kInputUp | kInputA};
    EXPECT_EQ(G().CheckTargetCommand(R(0), S(0), h), -1);
}

TEST_F(GoskaTest, TheSkyShotSendsARocketUpOnFrame12)
{
    Park(1);
    Enter(0, 57);
    ASSERT_EQ(S(0).state, 57);
    Steps(11);
    EXPECT_EQ(Objects(), 0);
    Step();
    ASSERT_EQ(Objects(), 1);
    auto* r = dynamic_cast<SoyuzL1ArmsClass*>(Object(1));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->attackId, 0);
    EXPECT_FLOAT_EQ(r->damage, 25.0f);
    EXPECT_EQ(r->strength, 3);
    EXPECT_FLOAT_EQ(r->vy, -19.0f);
    // A quarter turn against the positive angle points the rocket up, in line with its negative
    // vy.
    EXPECT_FLOAT_EQ(r->transform.angle, -1.570795f);
    EXPECT_EQ(r->colour, 0xFAFAFAFAu);
    EXPECT_EQ(r->owner, 0);
    ASSERT_TRUE(StepUntil(0, kStateStand, 40));
    EXPECT_EQ(passes, 31);
}

TEST_F(GoskaTest, TheArrowFalls31FramesAfterTheMarkedBodysJumpSquat)
{
    G().marked[1] = 1;
    G().markTimeout[1] = 600;
    Steps(5);
    EXPECT_EQ(G().dropCount[1], 0);
    Step(0, kInputJump);  // body 1 starts its jump
    ASSERT_EQ(S(1).state, kStateJumpStart);
    int frames = 0;
    // Sixty frames bound the wait, so an arrow that does not come fails the count below instead of
    // hanging the test.
    while (Objects() == 0 && frames < 60) {
        Step();
        ++frames;
    }
    // She acts before body 1 in a pass, so she first sees the squat one pass later; the arrow
    // comes 31 frames after that.
    EXPECT_EQ(frames, 1 + 31);
    auto* r = dynamic_cast<SoyuzL1ArmsClass*>(Object(1));
    ASSERT_NE(r, nullptr);
    // The falling arrow belongs to no body, unlike the rocket of the sky shot, whose owner is 0.
    // It also does 46 damage against the rocket's 25, and its arrival uses up the mark.
    EXPECT_EQ(r->owner, 0xFFFF);
    EXPECT_FLOAT_EQ(r->damage, 46.0f);
    EXPECT_FLOAT_EQ(r->vy, 19.0f);
    EXPECT_EQ(G().marked[1], 0);
}

TEST_F(GoskaTest, AMarkLapsesOnIts600thFrameWithALastLongRing)
{
    G().marked[1] = 1;
    G().markTimeout[1] = 600;
    Steps(599);
    EXPECT_EQ(G().marked[1], 1);
    // Cleared just before the last frame, so that the one ring found is the closing one, fully
    // opaque and with a life of 15, and not one from an earlier frame.
    world.added.clear();
    Step();
    EXPECT_EQ(G().marked[1], 0);
    std::vector<CharaEffectSpec> ring = Effects(9);
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ(ring[0].life, 15);
    EXPECT_EQ(ring[0].colour >> 24, 255u);
    EXPECT_EQ(Objects(), 0);
}

TEST_F(GoskaTest, TheRingFadesInAndTurns)
{
    G().marked[1] = 1;
    G().markTimeout[1] = 600;
    for (int age = 0; age < 25; ++age) {
        world.added.clear();
        Step();
        ASSERT_EQ(Effects(9).size(), 1u);
        // The top byte of the colour is the alpha. It starts at 0 on the first pass, is 240 at age
        // 16 and stays at 255 from age 17, where 15 x 17 is exactly 255.
        EXPECT_EQ(Effects(9)[0].colour >> 24, static_cast<uint32_t>(std::min(15 * age, 255)));
        ASSERT_EQ(Effects(10).size(), 1u);
        // The step is one degree in radians; effects 10 and 11 turn by it in opposite directions.
        EXPECT_NEAR(Effects(10)[0].angle, age * 0.01745328f, 1e-5f);
        EXPECT_NEAR(Effects(11)[0].angle, -age * 0.01745328f, 1e-5f);
        EXPECT_FLOAT_EQ(Effects(9)[0].y, 0.0f);
        EXPECT_EQ(Effects(9)[0].latePass, 1);
    }
}

TEST_F(GoskaTest, FromARunTheShotSlidesTenFrames)
{
    Park(1);
    // The state is written directly so that the shot finds a run as the state it starts from.
    S(0).state = kStateRun;
    const float x0 = S(0).x;
    Enter(0, 64);
    Steps(9);
    // Nine steps give ten slides of 2, because entering the state already moves the body once. The
    // five steps after that must add nothing.
    EXPECT_FLOAT_EQ(S(0).x, x0 + 2.0f * 10);
    Steps(5);
    EXPECT_FLOAT_EQ(S(0).x, x0 + 2.0f * 10);
}

}  // namespace
