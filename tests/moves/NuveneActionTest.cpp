// Nuvene: the two double taps (B: the stance, A: the glyph), the stance that stands at 52 unstruck
// with three draws a frame of swirl, the counter window 6 to 41 and only for other teams' attacks,
// the spring away with the burst growing where she stood and the landing, the glyph thrown at 31
// (slower with back held), and her glyphs marked when she is knocked down.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "arms/MemoglyphClass.h"
#include "chara/AttackList.h"
#include "moves/MoveSetFixture.h"
#include "moves/NuveneAction.h"

namespace {

// Plays Nuvene as body 0 through whole simulation passes and reads the results from her status,
// her scratch words, the attack records of the pass and the effects added. State 58 has two
// phases: the stance, and after a counter the spring, which keeps the state number but starts
// stateFrame again at 0. A test therefore steps to a chosen frame, queues a strike and makes one
// more Step to run the next frame with it. Body 1 is usually moved to x 700 first, to keep it out
// of the way.
constexpr uint16_t kA = kInputA, kB = kInputB, kD = kInputDown, kL = kInputLeft;

class NuveneTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Nuvene, CharaName::Tavra); }
    // Four passes give the history, newest first, of button with down, down, neutral, down: two
    // separate taps with the button new in the last word. The state is entered in that last pass,
    // so the caller goes on from frame 0.
    void DownDown(uint16_t button)
    {
        Step(kD);
        Step(0);
        Step(kD);
        Step(static_cast<uint16_t>(button | kD));
    }
    // An attack of a team over her for the next pass.
    void Strike(uint16_t team)
    {
        // The list takes over the record and frees it when Step clears the list, so a strike lasts
        // for one pass and must be queued again for another.
        auto* a = new AttackData;
        a->ownerTeam = team;
        a->attackId = 999;
        a->x1 = S(0).x - 5.0f;
        a->x2 = S(0).x + 5.0f;
        // The box covers 30 to 40 above her feet.
        a->y1 = S(0).y - 40.0f;
        a->y2 = S(0).y - 30.0f;
        a->z1 = S(0).z - 10.0f;
        a->z2 = S(0).z + 10.0f;
        AttackList::GetInstance()->Add(a);
    }
};

}  // namespace

TEST_F(NuveneTest, DownDownWithBIsTheStanceAndWithAIsTheGlyph)
{
    ASSERT_NE(As<NuveneAction>(0), nullptr);
    Place(1, 700.0f, kFloor, kZ, 0);
    DownDown(kB);
    EXPECT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).motion, 45);
    // Starting again puts both bodies back to a fresh standing state, so the second command does
    // not depend on how the first one ended.
    Start(CharaName::Nuvene, CharaName::Tavra);
    Place(1, 700.0f, kFloor, kZ, 0);
    DownDown(kA);
    EXPECT_EQ(S(0).state, 64);
    EXPECT_EQ(S(0).motion, 44);
    Start(CharaName::Nuvene, CharaName::Tavra);
    // Makes her an extra body, for which the command check refuses the same input.
    S(0).spriteOwner = 1;
    DownDown(kA);
    EXPECT_NE(S(0).state, 64);
}

TEST_F(NuveneTest, AnUnstruckStanceSwirlsForTwentySixFramesAndStandsAt52)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    DownDown(kB);
    ASSERT_EQ(S(0).state, 58);
    // The entry frame ran inside DownDown and is not counted. From here the count takes in the
    // whole pass, so nothing else in the scene may draw.
    ResetDraws();
    for (int f = 1; f < 52; ++f) {
        const uint64_t before = Draws();
        Step();
        ASSERT_EQ(S(0).state, 58);
        EXPECT_EQ(Draws() - before, f <= 25 ? 3u : 0u) << f;
    }
    // The 52nd pass after the entry ends the stance; the 51 before it all stay in 58.
    Step();
    EXPECT_EQ(S(0).state, kStateStand);
}

TEST_F(NuveneTest, TheCounterWindowIsFramesSixToFortyOneAndOnlyForOtherTeams)
{
    struct Case {
        int frame;
        uint16_t team;
        bool counters;
    };
    // Both edges are tried from both sides: 5 and 42 miss, 6 and 41 counter. The last case strikes
    // inside the window with her own team 0 and must do nothing.
    const Case cases[] = {{5, 1, false}, {6, 1, true}, {41, 1, true}, {42, 1, false}, {20, 0, false}};
    for (const Case& c : cases) {
        Start(CharaName::Nuvene, CharaName::Tavra);
        Place(1, 700.0f, kFloor, kZ, 0);
        DownDown(kB);
        while (S(0).stateFrame < c.frame - 1) Step();
        // The loop above stops one frame early because the next Step advances the frame before the
        // hit is checked. For frame 6 it stops at 5.
        Strike(c.team);
        Step();
        EXPECT_EQ(Word(0, NuveneAction::kCountered), c.counters ? 1 : 0) << c.frame << " " << c.team;
    }
}

TEST_F(NuveneTest, CounteredSheSpringsAwayUntouchableWhileTheBurstGrowsWhereSheStood)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    DownDown(kB);
    while (S(0).stateFrame < 9) Step();
    // Saved before the counter, since the burst stays at this place while she moves off.
    const float x = S(0).x, y = S(0).y, z = S(0).z;
    Strike(1);
    Step();
    ASSERT_EQ(Word(0, NuveneAction::kCountered), 1);
    EXPECT_EQ(S(0).stateFrame, 0);
    EXPECT_EQ(S(0).motion, 46);
    EXPECT_EQ(S(0).defenceMode, 4);
    EXPECT_FLOAT_EQ(WordF(0, 10), -6.8f);  // away from the side she faces
    EXPECT_FLOAT_EQ(WordF(0, 11), -2.4f);
    // The id of the burst, read after the counter; the loop below finds the burst's records by it.
    const uint16_t id = static_cast<uint16_t>(Word(0, NuveneAction::kId));
    std::vector<int> bursts;
    int n = 0;
    while (S(0).state == 58 && n < 100) {
        Step();
        ++n;
        // The pass that lands her has left state 58, so its stateFrame no longer belongs to the
        // spring.
        if (S(0).state != 58) break;
        const auto a = AttacksWithId(id);
        if (a.empty()) continue;
        const int f = S(0).stateFrame;
        bursts.push_back(f);
        // The box grows by 2 a frame to each side and upwards, while its lower edge stays at her
        // feet. At frame 4 it reaches 38 to each side and 58 up, at frame 20 it reaches 70 and 90.
        const float g = 2.0f * static_cast<float>(f);
        EXPECT_FLOAT_EQ(a[0].x1, x - 30.0f - g);
        EXPECT_FLOAT_EQ(a[0].x2, x + 30.0f + g);
        EXPECT_FLOAT_EQ(a[0].y1, y - 50.0f - g);
        EXPECT_FLOAT_EQ(a[0].y2, y);
        EXPECT_FLOAT_EQ(a[0].z1, z - 18.0f);
        EXPECT_FLOAT_EQ(a[0].damage, 8.0f);
        EXPECT_EQ(a[0].hitRule, 1u);
        EXPECT_EQ(a[0].pushFromCentre, 1);
        EXPECT_EQ(a[0].counterProof, 1);
        EXPECT_FLOAT_EQ(a[0].knockBackX, 1.0f);
        EXPECT_FLOAT_EQ(a[0].knockBackY, -3.2f);
    }
    // A record every fourth frame, five in all, and all under the one id.
    EXPECT_EQ(bursts, (std::vector<int>{4, 8, 12, 16, 20}));
    EXPECT_EQ(S(0).state, kStateLanding);
    EXPECT_LT(S(0).x, x);
}

TEST_F(NuveneTest, TheGlyphGoesAtTenOrAtFourWithBackHeld)
{
    for (bool back : {false, true}) {
        Start(CharaName::Nuvene, CharaName::Tavra);
        Place(1, 700.0f, kFloor, kZ, 0);
        R(0).param.ratings[3] = 4;  // apart from her third rating
        DownDown(kA);
        ASSERT_EQ(S(0).state, 64);
        while (S(0).stateFrame < 30) Step();
        EXPECT_EQ(Objects(), 0);
        // She faces right, so left is back. It is pressed only in the pass of the throw, which is
        // enough to slow the glyph.
        Step(back ? kL : 0);
        ASSERT_EQ(S(0).stateFrame, 31);
        // The weapon list is updated after the actions in the same pass, so the new glyph has
        // already made its first move when it is read here.
        ASSERT_EQ(Objects(), 1);
        auto* g = dynamic_cast<MemoglyphClass*>(Object(1));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->kind, 100);
        EXPECT_EQ(g->subKind, 102);
        EXPECT_EQ(g->ownerTeam, 0);
        EXPECT_FLOAT_EQ(g->vx, back ? 4.0f : 10.0f);
        EXPECT_FLOAT_EQ(g->damage, 18.0f);
        EXPECT_EQ(g->throwRating, R(0).param.ratings[3]);
        EXPECT_EQ(g->throwRating, 4);
        EXPECT_NE(g->attackId, g->blastAttackId);
        // Made at (x, y - 30, z + 1) and launched once: 20 ahead and 8 up, then its speed.
        EXPECT_FLOAT_EQ(g->x, S(0).x + 20.0f + (back ? 4.0f : 10.0f));
        EXPECT_FLOAT_EQ(g->y, S(0).y - 30.0f - 8.0f);
        EXPECT_FLOAT_EQ(g->z, S(0).z + 1.0f);
        Steps(21);  // frame 52
        EXPECT_EQ(S(0).state, 64);
        Step();  // frame 53
        EXPECT_EQ(S(0).state, kStateStand);
    }
}

TEST_F(NuveneTest, KnockedDownHerGlyphsAreMarkedButNotAnotherTeams)
{
    auto mine = std::make_unique<MemoglyphClass>();
    mine->ownerTeam = 0;
    // The list owns the glyph after the move, so a plain pointer is kept for reading. No pass runs
    // in this test that could remove it.
    MemoglyphClass* m = mine.get();
    ArmsList::GetInstance()->Add(std::move(mine));
    auto theirs = std::make_unique<MemoglyphClass>();
    theirs->ownerTeam = 1;
    MemoglyphClass* t = theirs.get();
    ArmsList::GetInstance()->Add(std::move(theirs));
    // She is standing, so this call must mark nothing; the later marks then come from the state
    // set by hand.
    A(0)->PostAction(R(0));
    EXPECT_EQ(m->makerDown, 0);
    S(0).state = 33;
    A(0)->PostAction(R(0));
    EXPECT_EQ(m->makerDown, 1);
    EXPECT_EQ(t->makerDown, 0);
    // Knocked flying (31) ends them too.
    m->makerDown = 0;
    S(0).state = 31;
    A(0)->PostAction(R(0));
    EXPECT_EQ(m->makerDown, 1);
    EXPECT_EQ(t->makerDown, 0);
}

TEST_F(NuveneTest, TheSpringAwaySlowsBy6PercentAFrame)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    DownDown(kB);
    while (S(0).stateFrame < 9) Step();
    Strike(1);
    Step();
    ASSERT_EQ(Word(0, NuveneAction::kCountered), 1);
    const float x0 = S(0).x;
    // Slowing comes before the move: the first step is -6.8 x 0.94 = -6.392, not -6.8. The sum is
    // compared within 0.001 because rounding builds up over ten frames.
    float vx = -6.8f, x = x0;
    for (int k = 1; k <= 10; ++k) {
        Step();
        ASSERT_EQ(S(0).state, 58) << k;
        vx *= 0.94f;
        x += vx;
        EXPECT_NEAR(S(0).x, x, 1e-3f) << k;
    }
}

// The spring moves her away from the side she faces, so turning her also turns the speed. The
// signs of word 10 and the facing are checked together for that reason.
TEST_F(NuveneTest, DuringTheSpringTheNewestInputTurnsHerUntilFrame20)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    DownDown(kB);
    while (S(0).stateFrame < 9) Step();
    Strike(1);
    Step();
    ASSERT_EQ(Word(0, NuveneAction::kCountered), 1);
    ASSERT_EQ(S(0).facing, 1);
    Step(kInputRight);  // frame 1: she faces left and moves right
    EXPECT_EQ(S(0).facing, 0);
    EXPECT_GT(WordF(0, 10), 0.0f);
    Step(kL);  // frame 2: back to facing right, moving left
    EXPECT_EQ(S(0).facing, 1);
    EXPECT_LT(WordF(0, 10), 0.0f);
    while (S(0).stateFrame < 11) Step();
    Step(kInputRight);  // frame 12: still turns
    ASSERT_EQ(S(0).state, 58);
    EXPECT_EQ(S(0).facing, 0);
    EXPECT_GT(WordF(0, 10), 0.0f);
    while (S(0).stateFrame < 20 && S(0).state == 58) Step();
    ASSERT_EQ(S(0).state, 58);
    Step(kL);  // frame 21: no more
    // She may land in this very pass, and then there is no spring left to check.
    if (S(0).state == 58) {
        EXPECT_EQ(S(0).facing, 0);
        EXPECT_GT(WordF(0, 10), 0.0f);
    }
}

TEST_F(NuveneTest, TheBurstsPetalsOpenEveryThirdFrameTurnedBy36OnOddOnes)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    DownDown(kB);
    while (S(0).stateFrame < 9) Step();
    const float sx = S(0).x, sy = S(0).y, sz = S(0).z;
    Strike(1);
    Step();
    ASSERT_EQ(Word(0, NuveneAction::kCountered), 1);
    std::vector<int> frames;
    for (int f = 1; f <= 24 && S(0).state == 58; ++f) {
        // Emptied before each pass, so what is found afterwards belongs to that frame alone.
        world.added.clear();
        Step();
        std::vector<const CharaEffectSpec*> petals;
        for (const CharaEffectSpec& e : world.added)
            if (e.animIndex == 6) petals.push_back(&e);
        if (petals.empty()) continue;
        frames.push_back(f);
        ASSERT_EQ(petals.size(), 5u) << f;
        // Frame 3 is opening 1, odd, so the first petal sits at 36 degrees, about 19.4 to the
        // right and 14.1 below the centre at y - 59. Frame 6 is opening 2 and puts it straight to
        // the right, at +24.
        const float a = ((f / 3) % 2 != 0 ? 36.0f : 0.0f) * 0.01745328f;
        EXPECT_NEAR(petals[0]->x, sx + 24.0f * std::cos(a), 1e-3f) << f;
        EXPECT_NEAR(petals[0]->y, sy - 59.0f + 24.0f * std::sin(a), 1e-3f) << f;
        EXPECT_FLOAT_EQ(petals[0]->z, sz + 17.0f);
        EXPECT_NEAR(petals[0]->angle, 90.0f * 0.01745328f + a, 1e-5f) << f;
        EXPECT_EQ(petals[0]->life, 32);
    }
    // Frame 0 of the spring is the trigger's own frame, run by no handler.
    EXPECT_EQ(frames, (std::vector<int>{3, 6, 9, 12, 15, 18}));
}

TEST_F(NuveneTest, AnAttackAtHeadHeightIsCounteredToo)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    DownDown(kB);
    while (S(0).stateFrame < 9) Step();
    auto* a = new AttackData;
    a->ownerTeam = 1;
    a->attackId = 999;
    a->x1 = S(0).x - 5.0f;
    a->x2 = S(0).x + 5.0f;
    // Built by hand because Strike only covers 30 to 40 above the feet; this box lies at 62 to 68.
    a->y1 = S(0).y - 68.0f;
    a->y2 = S(0).y - 62.0f;
    a->z1 = S(0).z - 10.0f;
    a->z2 = S(0).z + 10.0f;
    AttackList::GetInstance()->Add(a);
    Step();
    EXPECT_EQ(Word(0, NuveneAction::kCountered), 1);
}

TEST_F(NuveneTest, TheSwirlGathersOnARingOf30WithAStreakEveryFifthFrame)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    DownDown(kB);
    ASSERT_EQ(S(0).state, 58);
    world.added.clear();
    // Set just before the pass, since the swirl takes the next three draws in this order.
    GameRandom::Script({0, 10, 45});  // place 0 degrees, shrink 10, angle 45
    Step();  // frame 1
    ASSERT_FALSE(world.added.empty());
    const CharaEffectSpec& p = world.added[0];
    EXPECT_EQ(p.animIndex, 0);
    // Place 0 puts the piece 30 to her right, and the speed of -1 below carries it inwards.
    EXPECT_FLOAT_EQ(p.x, S(0).x + 30.0f);
    EXPECT_FLOAT_EQ(p.y, S(0).y - 34.0f);
    EXPECT_FLOAT_EQ(p.z, S(0).z - 1.0f);
    EXPECT_FLOAT_EQ(p.vx, -1.0f);
    EXPECT_FLOAT_EQ(p.scaleStepX, -0.02f);
    EXPECT_FLOAT_EQ(p.angle, 45.0f * 0.01745328f);
    std::vector<int> streaks;
    for (int f = 2; f <= 30; ++f) {
        world.added.clear();
        Step();
        for (const CharaEffectSpec& e : world.added)
            if (e.life == 25) streaks.push_back(f);
    }
    // Streaks are told from the rest by their life of 25. Frames 26 to 30 are run as well to show
    // that none follow once the swirl has stopped.
    EXPECT_EQ(streaks, (std::vector<int>{5, 10, 15, 20, 25}));
}
