// The melee behaviour: command priorities, double taps, jump arcs, a scripted body on a small
// stage (walk, run, wall, jump, landing, ledge, falling off), and the per-frame conditions.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaGrappleAction.h"
#include "chara/CharaId.h"
#include "chara/CharaManager.h"
#include "chara/CharaMotion.h"
#include "chara/FakeCharaWorld.h"
#include "platform/GameRandom.h"
#include "world/EffectManager.h"

namespace {

constexpr uint16_t U = kInputUp, D = kInputDown, L = kInputLeft, R = kInputRight;
constexpr uint16_t B = kInputB, A = kInputA, J = kInputJump;

// Hooks that answer with fixed states, to see who is asked.
class HookedAction : public CharaGrappleAction {
public:
    // -1 means "no command", so a hook left at its default is noted in asked and the search goes
    // on to the next check. Setting a field makes that hook answer with a state.
    int landing = -1, special = -1, special2 = -1, special3 = -1, target = -1;
    std::vector<int> asked;
    int CheckLandingCommand(CharaData&, CharaStatus&, const uint16_t*) override { return Note(70, landing); }
    int CheckSpecialCommand(CharaData&, CharaStatus&, const uint16_t*, int) override { return Note(71, special); }
    int CheckSpecialCommand2(CharaData&, CharaStatus&, const uint16_t*, int) override { return Note(72, special2); }
    int CheckSpecialCommand3(CharaData&, CharaStatus&, const uint16_t*, int) override { return Note(73, special3); }
    int CheckTargetCommand(CharaData&, CharaStatus&, const uint16_t*) override { return Note(91, target); }

private:
    // Records the call before answering, so asked holds the order of the calls even when the hooks
    // give no command.
    int Note(int slot, int result)
    {
        asked.push_back(slot);
        return result;
    }
};

// A body of the given character on a 600-wide floor at y 200, with a wall at x 560 in the
// back half of the depth (z 0..100) and open depth in front of it.
class MeleeBody : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Load({{200.0f, 0.0f, 600.0f, 0.0f, 400.0f}}, {{0, 560.0f, 0.0f, 100.0f, 200.0f, 100.0f}});
        ASSERT_TRUE(world.loaded);
        // The parameters and the motion table must be in the record before the first Step, since
        // the commands and states under test read ratings and play motions from it.
        SetCharaParam(rec.param, CharaName::Tavra, -1, 0);
        InitCommonMotion(rec, CharaName::Tavra, -1);
        rec.status.active = 1;
        rec.status.vitality = 100.0f;
        rec.status.facing = 1;
        rec.status.recoverCount = -1;
        Place(300.0f, 200.0f, 200.0f);
        // The attack list and the random generator are shared by the whole process. Clearing one
        // and seeding the other keeps a test from depending on which tests ran before it.
        AttackList::GetInstance()->Reset();
        GameRandom::Seed(1);
    }
    void TearDown() override { AttackList::GetInstance()->Reset(); }

    void Place(float x, float y, float z)
    {
        rec.status.x = x;
        rec.status.y = y;
        rec.status.z = z;
    }
    // One frame: the input goes into the history, the command is read and the state runs.
    int Step(uint16_t input, CharaGrappleAction& a)
    {
        // The push has to come first: ReadCommand looks for new presses and taps in the history,
        // with this frame's input as the newest entry. A body out of play reads no command, but
        // Action is still called, with -1.
        rec.PushInput(input, requested);
        const int next = rec.status.active != 0 ? a.ReadCommand(rec) : -1;
        a.Action(rec, nullptr, next, nullptr);
        return next;
    }
    int Step(uint16_t input) { return Step(input, action); }
    void Steps(int n, uint16_t input)
    {
        for (int i = 0; i < n; ++i) Step(input);
    }
    const CharaStatus& S() const { return rec.status; }

    FakeCharaWorld world;
    CharaData rec;
    CharaGrappleAction action;
    int requested = -1;
};

// ---- Command reading ----

TEST_F(MeleeBody, ButtonsTogetherJumpOnTheGroundAndBWinsInTheAir)
{
    // A neutral frame first, so that the buttons of the next frame count as newly pressed. Many
    // tests here open the same way.
    Step(0);
    EXPECT_EQ(Step(A | B), 5);
    EXPECT_EQ(S().state, 5);

    // Only ReadCommand is called from here on, so the state set by hand stays as it is. The
    // default hook answers let the search reach the buttons, where B gives 22 and the jump is not
    // chosen.
    HookedAction air;
    rec.status.state = 6;
    rec.status.airborne = 1;
    rec.PushInput(0, -1);
    rec.PushInput(A | B, -1);
    EXPECT_EQ(air.ReadCommand(rec), 22);
    EXPECT_EQ(air.asked, (std::vector<int>{73}));
}

TEST_F(MeleeBody, HooksAreAskedInTheirOrderPerState)
{
    struct Case {
        int state;
        uint8_t airborne;
        std::vector<int> asked;
    };
    // Each row gives a state, the airborne flag and the hooks expected in call order. An empty
    // list means that the state asks none of them, as with the jump start (5) or the recovery leap
    // (11).
    const Case cases[] = {
        {0, 0, {73, 72, 71}}, {1, 0, {73, 72, 71}}, {4, 0, {73, 72, 71}}, {8, 0, {73, 70}}, {9, 1, {73}},
        {11, 0, {}},          {14, 0, {73, 91}},    {22, 1, {73, 91}},    {62, 0, {73, 91}}, {45, 0, {73}},
        {58, 0, {73}},        {5, 0, {}},           {33, 0, {}},          {65, 0, {}},
    };
    for (const Case& c : cases) {
        // A new object for each row starts with an empty asked list. The neutral input keeps
        // buttons and directions from answering, so the search runs through all the hooks the
        // state allows.
        HookedAction a;
        rec.status.state = c.state;
        rec.status.airborne = c.airborne;
        rec.PushInput(0, -1);
        EXPECT_EQ(a.ReadCommand(rec), -1) << c.state;
        EXPECT_EQ(a.asked, c.asked) << c.state;
    }

    // The first hook that answers wins; later checks are not asked.
    HookedAction a;
    // Hook 73 is asked first and passes, 72 answers 60, and 71 is never reached although it has 61
    // ready.
    a.special2 = 60;
    a.special = 61;
    rec.status.state = 0;
    rec.status.airborne = 0;
    EXPECT_EQ(a.ReadCommand(rec), 60);
    EXPECT_EQ(a.asked, (std::vector<int>{73, 72}));

    // Landing: only 73 and 70; an attack button does nothing.
    HookedAction land;
    rec.status.state = 8;
    rec.PushInput(A, -1);
    EXPECT_EQ(land.ReadCommand(rec), -1);
    land.landing = 56;
    EXPECT_EQ(land.ReadCommand(rec), 56);

    // Recovery leap: no hook, but the attacks answer.
    HookedAction leap;
    // The hook would answer 57, but state 11 does not ask it. The A pushed for the landing check
    // is still the newest entry with a neutral one behind it, so it counts as a new press and
    // gives 12.
    leap.special3 = 57;
    rec.status.state = 11;
    EXPECT_EQ(leap.ReadCommand(rec), 12);
    EXPECT_TRUE(leap.asked.empty());
}

TEST_F(MeleeBody, MovementCommandsAfterButtons)
{
    Step(0);
    EXPECT_EQ(Step(R), 1) << "walk";
    EXPECT_EQ(S().state, 1);
    EXPECT_EQ(Step(R | A), 12) << "a button beats the run and the walk";
    rec.status.state = 0;
    requested = 3;
    for (int i = 0; i < 3; ++i) rec.PushInput(0, -1);
    // The request is stored beside the input word in the history, and ReadCommand finds it there.
    // This is how a computer player asks for a state without performing the taps.
    rec.PushInput(R, 3);
    EXPECT_EQ(action.ReadCommand(rec), 3) << "the computer player's run request is honoured";
    requested = -1;
}

struct TapCase {
    const char* name;
    // Newest entry first. Entries left out are zero and so read as neutral.
    std::initializer_list<uint16_t> history;
    int requested;
    int expected;
};

TEST(CharaDoubleTap, DownDownNeedsPureTapsSeparatedByNeutral)
{
    // In the first row the newest frame is down with A, behind it a neutral frame, a tap of down
    // and another neutral one. The row without a neutral before the first tap needs its long run
    // of R, because the zero-filled tail would otherwise supply that neutral. A request of 64
    // passes with no taps at all.
    const TapCase cases[] = {
        {"down, neutral, down, neutral with A", {A | D, 0, D, 0}, -1, 64},
        {"taps with other entries between", {A, D, D, 0, U, D, 0}, -1, 64},
        {"down-left does not count", {A | D, 0, D | L, 0}, -1, -1},
        {"no neutral before the first tap",
         {A | D, 0, D, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R, R},
         -1,
         -1},
        {"no neutral between taps", {A | D, D, D, 0}, -1, -1},
        {"B instead of A", {B | D, 0, D, 0}, -1, -1},
        {"A not newly pressed", {A | D, A, D, 0}, -1, -1},
        {"the request is enough", {}, 64, 64},
        {"too far back", {A | D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, D, 0}, -1, -1},
    };
    CharaGrappleAction a;
    for (const TapCase& c : cases) {
        uint16_t h[kInputHistorySize] = {};
        int i = 0;
        for (uint16_t e : c.history) h[i++] = e;
        CharaStatus s;
        // Set by hand because a body that carries another is refused, as the last check of this
        // test shows for up-up.
        s.carried = -1;
        EXPECT_EQ(a.CheckDownDownCommand(s, h, c.requested, 1), c.expected) << c.name;
    }
    // The up-up command mirrors down-down with B in place of A and gives 63.
    uint16_t h[kInputHistorySize] = {B | U, 0, U, 0};
    CharaStatus s;
    s.carried = -1;
    EXPECT_EQ(a.CheckUpUpCommand(s, h, -1, 0), 63);
    s.attackLock = 3;
    EXPECT_EQ(a.CheckUpUpCommand(s, h, 63, 0), -1) << "hit lock refuses even a request";
    s.attackLock = 0;
    s.carried = 1;
    EXPECT_EQ(a.CheckUpUpCommand(s, h, -1, 0), -1);
}

// ---- Jump arcs ----

// A jump button held on the jump's first `hold` frames cuts the rise at frame `cutAt` by `factor`.
struct ArcCase {
    // The cut comes on the first frame without the button, but no later than frame 5: holding for
    // 8 frames gives the same arc as holding for 5. The longer the hold, the weaker the cut, from
    // 0.5 for no hold up to 0.9.
    int hold;
    int cutAt;
    float factor;
};

class JumpArcTest : public MeleeBody, public ::testing::WithParamInterface<ArcCase> {
protected:
    // Vertical speeds of the standing jump's first frames, with the jump button held on its
    // first `hold` frames.
    std::vector<float> Arc(int hold)
    {
        Step(0);
        Step(J);  // jump start
        // The press above was the first frame of the jump start, so wait - 1 more frames finish it
        // and the next Step is air frame 0. The button stays down meanwhile, and hold is counted
        // from the first air frame.
        const int wait = action.GetJumpFrames(rec, rec.param.ratings[kRatingJump], rec.status, 0);
        for (int i = 1; i < wait; ++i) Step(J);
        std::vector<float> vy;
        for (int f = 0; f < 9; ++f) {
            Step(f < hold ? J : 0);
            EXPECT_EQ(S().state, 6) << f;
            vy.push_back(action.Vy());
        }
        return vy;
    }
};

TEST_P(JumpArcTest, HoldCountSetsTheCut)
{
    const ArcCase c = GetParam();
    const std::vector<float> vy = Arc(c.hold);
    // With a hold of 2, frames 0 and 1 keep -4.2, frames 2 to 5 have -4.2 * 0.6 = -2.52, and
    // gravity of 0.22 a frame then gives -2.30, -2.08 and -1.86 for frames 6 to 8.
    const float cut = -4.2f * c.factor;
    for (int f = 0; f < 9; ++f) {
        float expected = f < c.cutAt ? -4.2f : cut;
        for (int n = 6; n <= f; ++n) expected += 0.22f;
        EXPECT_FLOAT_EQ(vy[f], expected) << "hold " << c.hold << " frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Holds, JumpArcTest,
                         ::testing::Values(ArcCase{0, 0, 0.5f}, ArcCase{1, 1, 0.6f}, ArcCase{2, 2, 0.6f},
                                           ArcCase{3, 3, 0.8f}, ArcCase{4, 4, 0.9f}, ArcCase{5, 5, 0.9f},
                                           ArcCase{8, 5, 0.9f}),
                         [](const ::testing::TestParamInfo<ArcCase>& info) {
                             // Test names must be unique within the suite. Holds 5 and 8 are both
                             // cut at 5, so the hold has to be part of the name.
                             return "hold" + std::to_string(info.param.hold) + "_cutAt" +
                                    std::to_string(info.param.cutAt);
                         });

TEST_F(MeleeBody, StandingJumpDriftsOnlyOnceSlow)
{
    Step(0);
    Step(J);
    const int wait = action.GetJumpFrames(rec, rec.param.ratings[kRatingJump], rec.status, 0);
    // The button is released during the jump start, which gives the strongest cut: -4.2 * 0.5 =
    // -2.1.
    for (int i = 1; i < wait; ++i) Step(0);
    std::vector<float> vx;
    for (int f = 0; f < 40; ++f) {
        Step(R);
        if (S().state != 6) break;
        vx.push_back(action.Vx());
    }
    // The checks below need enough air frames for the drift to reach its limit. Starting at frame
    // 6 with 0.13 a frame, ten frames give 1.30 and the eleventh, frame 16, is held at 1.35.
    ASSERT_GT(vx.size(), 20u);
    EXPECT_EQ(vx[0], 0.0f) << "no drift while rising at -2.0 or faster";
    // From n = 6 vy passes -2.0 at once (-2.1 + 0.22): then 0.13 a frame up to 1.35.
    EXPECT_EQ(vx[5], 0.0f);
    EXPECT_FLOAT_EQ(vx[6], 0.13f);
    EXPECT_FLOAT_EQ(vx[7], 0.26f);
    EXPECT_FLOAT_EQ(vx.back(), 1.35f);
}

// ---- A scripted body on the stage ----

TEST_F(MeleeBody, WalksRunsStopsAndBumpsTheWall)
{
    Step(0);
    Steps(10, R);
    EXPECT_EQ(S().state, 1);
    EXPECT_EQ(S().facing, 1);
    // Ten frames at 1.5 each. On the diagonal each axis moves 1.5 * 0.75 = 1.125 a frame.
    EXPECT_FLOAT_EQ(S().x, 315.0f);
    Steps(4, R | D);
    EXPECT_FLOAT_EQ(S().x, 315.0f + 4 * 1.125f);
    EXPECT_FLOAT_EQ(S().z, 200.0f + 4 * 1.125f);
    Step(0);
    EXPECT_EQ(S().state, 0);
    Step(L);
    EXPECT_EQ(S().facing, 0);
    Step(0);

    // A double tap of right starts a run at the run speed.
    Place(300.0f, 200.0f, 50.0f);
    Step(R);
    Step(0);
    Step(R);
    EXPECT_EQ(S().state, 3);
    const float speed = action.GetRunSpeed(rec, rec.param.ratings[kRatingRun], rec.status, 0);
    ASSERT_GT(speed, 3.0f);
    EXPECT_EQ(S().facing, 1);
    // Taken after the frame that started the run, so that the next Step measures one full frame at
    // run speed.
    const float x0 = S().x;
    Step(R);
    EXPECT_FLOAT_EQ(S().x, x0 + speed);

    // Left while running: the run stop slides 10 frames, then the body stands.
    Step(L);
    EXPECT_EQ(S().state, 4);
    Steps(9, 0);
    EXPECT_EQ(S().state, 4);
    Step(0);
    EXPECT_EQ(S().state, 0);

    // Running into the wall: 5 vitality and 5 points, once per ground state.
    Place(500.0f, 200.0f, 50.0f);
    rec.status.facing = 1;
    Step(R);
    Step(0);
    Step(R);
    ASSERT_EQ(S().state, 3);
    // The loop ends when the collision takes the body out of the run; the limit of 30 keeps a
    // missed wall from looping on.
    for (int i = 0; i < 30 && S().state == 3; ++i) Step(R);
    EXPECT_FLOAT_EQ(S().vitality, 95.0f);
    EXPECT_EQ(S().points, -5);
    EXPECT_EQ(S().attackLock, 21) << "the red flash locks attacks";
    EXPECT_LT(S().x, 550.0f);
}

TEST_F(MeleeBody, JumpsAndLands)
{
    Step(0);
    Step(J);
    int frames = 0;
    // y grows downward, so the highest point of the jump is the smallest y.
    float top = S().y;
    while (S().state != 8 && frames < 200) {
        Step(J);
        top = std::min(top, S().y);
        ++frames;
    }
    ASSERT_EQ(S().state, 8);
    EXPECT_EQ(S().y, 200.0f);
    EXPECT_EQ(S().airborne, 0);
    EXPECT_LT(top, 150.0f);
    // The landing lasts eight frames after the one that touches down: seven still show state 8 and
    // the eighth lets the body stand.
    Steps(7, 0);
    EXPECT_EQ(S().state, 8);
    Step(L);
    EXPECT_EQ(S().state, 0);
    EXPECT_EQ(S().facing, 0) << "the landing turns to the held direction";
}

TEST_F(MeleeBody, WalksOffTheLedgeAndFallsOffTheStage)
{
    Place(590.0f, 200.0f, 200.0f);
    Step(0);
    int frames = 0;
    while (S().state != 9 && frames < 40) {
        Step(R);
        ++frames;
    }
    ASSERT_EQ(S().state, 9);
    EXPECT_GT(S().x, 594.0f) << "x - 6 left the floor";
    EXPECT_EQ(action.Vx(), 1.5f) << "the walking speed goes on in the fall";
    // A hop of -2.0 off the ledge, halved on the first air frame, without gravity until n = 6.
    std::vector<float> vy{action.Vy()};
    for (int i = 0; i < 7; ++i) {
        Step(0);
        vy.push_back(action.Vy());
    }
    // EXPECT_EQ compares these floats exactly, so the gravity is added one step at a time, just as
    // the frames do it.
    EXPECT_EQ(vy, (std::vector<float>{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f + 0.22f,
                                      -1.0f + 0.22f + 0.22f}));

    // Below y 210 the body comes back high above the stage, 50 vitality poorer.
    for (int i = 0; i < 60 && S().y > -1000.0f; ++i) Step(0);
    EXPECT_FLOAT_EQ(S().vitality, 50.0f);
    EXPECT_EQ(S().x, 426.0f);
    EXPECT_EQ(S().z, 208.0f);
    EXPECT_EQ(S().y, -1500.0f + action.Vy());
    ASSERT_NE(S().damageGauge, nullptr);
    EXPECT_EQ(S().damageGauge->amount, 50.0f);
    EXPECT_EQ(S().state, 31) << "it comes back blown away";
    EXPECT_EQ(S().fallsAsAttack, 0) << "the flight took the mark: the falling body is an attack";
    for (int i = 0; i < 600 && S().airborne != 0; ++i) Step(0);
    EXPECT_EQ(S().y, 200.0f) << "it lands on the floor again";

    // With 50 or less it leaves play.
    Place(598.0f, 200.0f, 200.0f);
    // The first fall left exactly 50 vitality, which is the edge case: a second fall takes the
    // body out of play. State 0 lets it walk off the floor again.
    rec.status.state = 0;
    for (int i = 0; i < 200 && S().active != 0; ++i) Step(R);
    EXPECT_EQ(S().active, 0);
    EXPECT_EQ(S().vitality, 0.0f);
    EXPECT_EQ(S().y, -2000.0f);
    const CharaStatus before = S();
    Step(R);
    EXPECT_EQ(S().y, before.y) << "out of play nothing moves";
}

TEST_F(MeleeBody, CarrierKeepsItsBurdenThroughWalkAndJump)
{
    // The carrier is the fixture's own record, but its burden is body 2 of the manager, so the
    // manager needs its bodies set up first. The call at the end clears them for later tests.
    CharaManager::GetInstance()->Setup();
    rec.status.carried = 2;
    Step(0);
    Step(R);
    EXPECT_EQ(S().state, 1);
    EXPECT_EQ(S().motion, 24);
    Step(J);
    EXPECT_EQ(S().state, 5);
    EXPECT_EQ(S().carried, 2);
    CharaStatus burden;
    CharaManager::GetInstance()->GetStatus(burden, 2);
    // Smaller y is higher: the burden sits 48 above the carrier during the jump start and 58 above
    // it in the air.
    EXPECT_EQ(burden.y, S().y - 48.0f);
    while (S().state == 5) Step(0);
    EXPECT_EQ(S().state, 6);
    EXPECT_EQ(S().carried, 2);
    EXPECT_EQ(S().motion, 26);
    CharaManager::GetInstance()->GetStatus(burden, 2);
    EXPECT_EQ(burden.y, S().y - 58.0f);
    CharaManager::GetInstance()->Setup();
}

TEST_F(MeleeBody, WeaponIsLostWithTheFallOffTheStage)
{
    ArmsList::GetInstance()->Clear();
    rec.HoldArms(new ArmsDataClass);
    // One unit below the y 210 limit, so a single frame is enough to trigger the return to the
    // stage.
    Place(300.0f, 211.0f, 200.0f);
    rec.status.state = 9;
    rec.status.airborne = 1;
    Step(0);
    EXPECT_EQ(rec.heldArms, nullptr);
    EXPECT_EQ(ArmsList::GetInstance()->Count(), 0) << "destroyed, not dropped";
    EXPECT_EQ(S().x, 426.0f);
}

TEST_F(MeleeBody, RunningJumpOnlyBrakes)
{
    Step(0);
    Step(R);
    Step(0);
    Step(R);
    ASSERT_EQ(S().state, 3);
    // Jumping out of a run leads through the same jump start, state 5, but then into state 7
    // instead of the standing jump's 6.
    Step(R | J);
    ASSERT_EQ(S().state, 5);
    while (S().state == 5) Step(R);
    ASSERT_EQ(S().state, 7);
    const float vx0 = action.Vx();
    EXPECT_GT(vx0, 3.0f);
    float vx = vx0;
    bool braked = false;
    for (int i = 0; i < 60; ++i) {
        Step(L);
        if (S().state != 7) break;
        // While rising the speed must not change at all. On the first frame with positive vy,
        // holding left against the motion takes a tenth off the previous frame's speed; later
        // frames are not compared.
        if (action.Vy() > 0.0f && !braked) {
            EXPECT_FLOAT_EQ(action.Vx(), vx * 0.9f) << "the first falling frame against the motion";
            braked = true;
        } else if (action.Vy() <= 0.0f) {
            EXPECT_EQ(action.Vx(), vx0) << "no brake while rising";
        }
        // Kept for the next frame, since the brake is measured against the speed just before it.
        vx = action.Vx();
    }
    EXPECT_TRUE(braked);
    EXPECT_EQ(S().facing, 0) << "left turns the body in the air";
}

TEST_F(MeleeBody, PoisonSlowsRunAndJumpStart)
{
    const int run = rec.param.ratings[kRatingRun];
    const float plain = action.GetRunSpeed(rec, run, rec.status, 0);
    // The speed is looked up by an index in which lower means faster. The stat lowers it, poison
    // raises it, and the last argument is taken off it: rating 0 with 1 gives index -1 and 6.0,
    // with 2 it gives -2 and no speed.
    rec.status.stats[2] = 1;
    const float faster = action.GetRunSpeed(rec, run, rec.status, 0);
    EXPECT_GT(faster, plain) << "a speed stat lowers the index";
    rec.status.stats[2] = 0;
    action.poisonTime = 100;
    EXPECT_LT(action.GetRunSpeed(rec, run, rec.status, 0), plain);
    EXPECT_EQ(action.GetRunSpeed(rec, 9, rec.status, 0), 3.0f) << "poison holds the index at 7";
    action.poisonTime = 0;
    EXPECT_EQ(action.GetRunSpeed(rec, 0, rec.status, 1), 6.0f) << "index -1";
    EXPECT_EQ(action.GetRunSpeed(rec, 0, rec.status, 2), 0.0f) << "below -1 nothing";

    // Counts the press itself and every frame up to the one that leaves state 5. Both measurements
    // count the same way, so their difference is the delay from poison: two frames, with the total
    // held at 8.
    auto jumpStartFrames = [&] {
        Step(0);
        Step(J);
        int n = 1;
        while (S().state == 5) {
            Step(0);
            ++n;
        }
        return n;
    };
    const int normal = jumpStartFrames();
    while (S().airborne != 0 || S().state != 0) Step(0);
    // Set only once the body stands again, as a jump cannot start in the air. 300 frames of poison
    // easily outlast the jump start being measured.
    action.poisonTime = 300;
    EXPECT_EQ(jumpStartFrames(), std::min(normal + 2, 8));
}

// ---- Conditions ----

TEST_F(MeleeBody, PoisonTakesVitalityEvery112FramesAndBlowsBubbles)
{
    action.poisonTime = 720;
    std::vector<int> lostAt;
    float v = S().vitality;
    Step(0);
    for (int i = 0; i < 730; ++i) {
        const int16_t t = action.poisonTime;
        Step(0);
        if (S().vitality < v) {
            // t was read before the frame, so t - 1 is the timer after its countdown. Vitality
            // goes whenever that value is a multiple of 112 plus 1: 6 * 112 + 1 = 673 for the
            // first loss and 1 for the last.
            lostAt.push_back(t - 1);
            v = S().vitality;
        }
    }
    EXPECT_EQ(lostAt, (std::vector<int>{673, 561, 449, 337, 225, 113, 1}));
    EXPECT_EQ(action.poisonPhase, 0);
    int bubbles = 0;
    for (const auto& e : world.effects) bubbles += e.type == 15 ? 1 : 0;
    EXPECT_EQ(bubbles, 2 * 35) << "two every 20 poisoned frames";
}

TEST_F(MeleeBody, FumbleDrawsTwoNumbersAFrame)
{
    Step(0);
    action.fumbleTime = 3;
    GameRandom::Seed(7);
    Step(0);
    // Drawing twice from the same seed gives the state the generator must have after one fumble
    // frame. A third draw, or a missing one, would shift every later random result in the game.
    GameRandom::Seed(7);
    GameRandom::Next();
    GameRandom::Next();
    const uint32_t expected = GameRandom::State();
    GameRandom::Seed(7);
    action.fumbleTime = 3;
    Step(0);
    EXPECT_EQ(GameRandom::State(), expected);
    ASSERT_FALSE(world.effects.empty());
    EXPECT_EQ(world.effects.back().type, 14);

    // The first draw places the spark in height (mod 20), the second across (mod 48).
    action.fumbleTime = 3;
    world.effects.clear();
    // The scripted numbers are handed out in order, so each can be traced to its axis: 30 gives x
    // + 24 - 30 = x - 6, and 5 gives y - 62 + 5 = y - 57. ScriptLeft at 0 shows that both were
    // used.
    GameRandom::Script({5, 30});
    Step(0);
    EXPECT_EQ(GameRandom::ScriptLeft(), 0);
    ASSERT_EQ(world.effects.size(), 1u);
    EXPECT_EQ(world.effects[0].type, 14);
    EXPECT_FLOAT_EQ(world.effects[0].x, S().x + 24.0f - 30.0f);
    EXPECT_FLOAT_EQ(world.effects[0].y, S().y - 62.0f + 5.0f);
    EXPECT_FLOAT_EQ(world.effects[0].z, S().z + 14.0f);
}

TEST_F(MeleeBody, ConditionEffectsReachTheEffectList)
{
    CharaWorld::Install(nullptr);  // the game's world: this stage, the real effect list
    EffectManager* effects = EffectManager::GetInstance();
    effects->Clear();
    Step(0);
    // What one fumble spark costs of the random sequence by itself.
    GameRandom::Seed(3);
    // Unlike the fake world, the real effect list draws random numbers of its own when a spark is
    // made, so that cost is measured separately first.
    effects->SetEffect(14, 0.0f, 0.0f, 0.0f, 0, -1, 0, 0);
    const uint32_t sparkOnly = GameRandom::State();
    int sparkDraws = 0;
    GameRandom::Seed(3);
    // Replays the sequence from the same seed and counts the draws until the state matches. The
    // limit of 100 ends the search if it never does.
    while (GameRandom::State() != sparkOnly && sparkDraws < 100) {
        GameRandom::Next();
        ++sparkDraws;
    }
    EXPECT_GT(sparkDraws, 0);
    effects->Clear();

    GameRandom::Seed(3);
    action.fumbleTime = 5;
    Step(0);
    EXPECT_EQ(effects->Effects().size(), 1u);
    GameRandom::Seed(3);
    // Two draws place the spark and the rest belong to its creation. The frame is then run again
    // from the same seed with an empty list, to compare the final state.
    for (int i = 0; i < 2 + sparkDraws; ++i) GameRandom::Next();
    const uint32_t expected = GameRandom::State();
    GameRandom::Seed(3);
    effects->Clear();
    action.fumbleTime = 5;
    Step(0);
    EXPECT_EQ(GameRandom::State(), expected) << "two draws of its own, then the spark's";
    effects->Clear();
}

TEST_F(MeleeBody, HitFlashStartsInItsFadeAndLocksAttacks)
{
    Step(0);
    CharaGrappleAction::SetHitFlash(rec.status);
    action.UpdateTint(rec);
    // 255 * 0.4 = 102, which is 0x66 in the red byte, with full alpha.
    EXPECT_EQ(S().colour, 0xFF660000u) << "t = 39: red 255 x 0.4";
    EXPECT_EQ(S().colourOp, 7u);
    // A is pressed and let go in turn, so each press is a new one and only the lock can refuse it.
    for (int i = 0; i < 20; ++i) Step(i % 2 == 0 ? A : 0);
    EXPECT_EQ(S().state, 0) << "attacks are refused while the flash runs";
    EXPECT_EQ(S().attackLock, 1);
    Step(0);
    EXPECT_EQ(S().colour, 0xFFFFFFFFu);
    EXPECT_EQ(S().colourOp, 0u);
}

TEST_F(MeleeBody, BoostBuildsUpToABlastThatHitsItsMaker)
{
    Step(0);
    action.levelBoost = 2;
    for (int i = 0; i < 10; ++i) Step(0);
    EXPECT_EQ(AttackList::GetInstance()->Head(), nullptr);
    // Saved so that the blast's random angle can be worked out again after the frame has drawn it.
    const uint32_t before = GameRandom::State();
    Step(0);  // stateFrame 12
    const AttackData* blast = AttackList::GetInstance()->Head();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->hitRule, 9u);
    EXPECT_EQ(blast->damage, 52.0f);
    // The box runs from 47 left to 49 right of the body and has no height: both y values are 200 -
    // 48 = 152.
    EXPECT_EQ(blast->x1, 300.0f - 47.0f);
    EXPECT_EQ(blast->x2, 300.0f + 49.0f);
    EXPECT_EQ(blast->y1, 152.0f);
    EXPECT_EQ(blast->y2, 152.0f);
    EXPECT_EQ(blast->lockKeys[0], S().lockKey);
    EXPECT_EQ(S().defenceMode, 3);
    EXPECT_EQ(action.levelBoost, 0);
    ASSERT_EQ(world.added.size(), 1u);
    EXPECT_EQ(world.added[0].animIndex, 21);
    // Going back to the saved state repeats the frame's first draw, which has to be the one that
    // sets the angle.
    GameRandom::SetState(before);
    const float angle = static_cast<float>(GameRandom::Next() % 360);
    EXPECT_EQ(world.added[0].angle, angle);
}

TEST_F(MeleeBody, BurstPointsDecayOutsideTheDamageStates)
{
    rec.status.burstPoints = 2;
    Steps(150, 0);
    EXPECT_EQ(S().burstPoints, 1);
    rec.status.state = 33;
    rec.status.burstDecay = 100;
    // Called directly, without Action, so that state 33 is still in place when the decay is
    // handled. There the running count is cleared instead of moving on towards the next lost
    // point.
    action.PostAction(rec);
    EXPECT_EQ(S().burstDecay, 0);
}

}  // namespace

namespace {

TEST(CharaFallSpeed, SecondFormHasItsOwnConstants)
{
    CharaGrappleAction a;
    EXPECT_FLOAT_EQ(a.GetFallSpeed2(0, -4.2f, 0), -4.2f * 0.4f) << "let go at once";
    EXPECT_EQ(a.airFrames, 1);
    CharaGrappleAction b;
    float vy = -4.2f;
    // Frames 0 to 4 leave the speed alone while the level is given. The factor comes on frame 5:
    // 0.135 * 7 + 0.26 = 1.205, so a high level makes the rise faster than it began, about -5.06.
    for (int n = 0; n < 5; ++n) vy = b.GetFallSpeed2(n, vy, 7);
    EXPECT_EQ(vy, -4.2f);
    vy = b.GetFallSpeed2(5, vy, 7);
    EXPECT_FLOAT_EQ(vy, -4.2f * (0.135f * 7.0f + 0.26f)) << "no limit on the level";
    vy = b.GetFallSpeed2(6, vy, 7);
    EXPECT_FLOAT_EQ(vy, -4.2f * (0.135f * 7.0f + 0.26f) + 0.15f);
    // A fall that starts with air frames behind it: the first frame's factor.
    CharaGrappleAction c;
    c.airFrames = 3;
    // With the cut already marked as done, frame 0 takes its own factor of 0.7 and gives -1.4. The
    // next call shows that the falling speed is held at 15.
    c.holdCutDone = 1;
    EXPECT_FLOAT_EQ(c.GetFallSpeed(0, -2.0f, 0), -2.0f * 0.7f);
    EXPECT_EQ(c.GetFallSpeed(1, 20.0f, 0), 15.0f);
}

}  // namespace
