// The final results' show: ranking, phase lengths, counters, the jump's draws, confirms and the fade.
#include <gtest/gtest.h>

#include "platform/GameRandom.h"
#include "platform/PadBits.h"
#include "scenes/LastResultShow.h"

namespace {

using Totals = std::array<int16_t, 4>;

// The run-time's generator written out from its definition, to predict the show's draws.
struct Lcg {
    uint32_t s;
    int Next()
    {
        // The unsigned product wraps at 32 bits, which the generator relies on. The state must
        // match GameRandom's exactly, because the jump test compares the two.
        s = s * 214013u + 2531011u;
        return static_cast<int>((s >> 16) & 0x7FFF);
    }
};

// The same pad words go into every step, so a button given here is held throughout. The requests
// are discarded.
void Steps(LastResultShow& show, int n, std::array<uint16_t, 4> words = {}, int humans = 1)
{
    LastResultShow::Requests req;
    for (int i = 0; i < n; ++i) show.Step(words, humans, req);
}

// Steps until the phase is the one asked for; the steps taken.
int UntilPhase(LastResultShow& show, int phase)
{
    // The count includes the step that switches the phase, and is 0 if the phase is already
    // current. The limit turns a phase that never comes into a failed check instead of a hang.
    int n = 0;
    while (show.phase() != phase && n < 5000) {
        Steps(show, 1);
        ++n;
    }
    return n;
}

}  // namespace

TEST(LastResultShow, RankingExchangesDoNotKeepEqualTotalsInTeamOrder)
{
    struct Case {
        Totals totals;
        std::array<int, 4> places;
        int top, featured;
    };
    // In the first case team 2 swaps with team 0, which drops team 0 behind team 1 although both
    // have 5. In the second, team 0 takes first place but team 2 is featured: among tied leaders
    // the later team is chosen. The third shows that a top total of 0 still ranks above negative
    // ones.
    const Case cases[] = {{{5, 5, 7, 0}, {2, 1, 0, 3}, 7, 2},
                          {{7, 0, 7, 0}, {0, 2, 1, 3}, 7, 2},
                          {{-3, 0, -1, -7}, {1, 2, 0, 3}, 0, 1},
                          {{1, 2, 3, 4}, {3, 2, 1, 0}, 4, 3}};
    for (const Case& c : cases) {
        LastResultShow show;
        show.Rank(c.totals);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(show.placeTeam(p), c.places[static_cast<size_t>(p)]) << p;
        EXPECT_EQ(show.topTotal(), c.top);
        EXPECT_EQ(show.featuredTeam(), c.featured);
    }
}

TEST(LastResultShow, ThePhasesLast319And1369SteppedFrames)
{
    GameRandom::Seed(77);
    LastResultShow show;
    show.Rank({10, 20, 30, 40});
    EXPECT_EQ(UntilPhase(show, LastResultShow::kReveal), 320);  // the 320th step switches
    EXPECT_EQ(UntilPhase(show, LastResultShow::kWinner), 1370);
    // The frame counter starts again at 0 with each phase, so the frame numbers in these tests
    // count from the start of the phase.
    EXPECT_EQ(show.frame(), 0);
}

TEST(LastResultShow, CountersShowOneForZeroAndAtMost9999)
{
    GameRandom::Seed(5);
    LastResultShow show;
    show.Rank({0, 12000, 300, -5});
    UntilPhase(show, LastResultShow::kReveal);
    Steps(show, 200);  // frame 200: thirty-one counting frames
    EXPECT_EQ(show.Shown(0), 1);
    EXPECT_EQ(show.Shown(3), 1);
    EXPECT_EQ(show.Shown(2), 300);  // 31 x 0.00087 x 12000 = 323 passes its total
    EXPECT_TRUE(show.countDone(2));
    EXPECT_FALSE(show.countDone(1));
    // 1131 x 0.00087 x 12000 is about 11807, still short of the total but already past the display
    // limit of 9999.
    Steps(show, 1100);  // frame 1300: 1131 counting frames
    EXPECT_EQ(show.Shown(1), 9999);
}

TEST(LastResultShow, TheJumpDrawsByPlaceUntilADrawFallsBelowItsChance)
{
    const int kSpeedIndex[5] = {0, 1, 2, 3, 4};
    (void)kSpeedIndex;
    const float speeds[5] = {-30.0f, -26.5f, -23.0f, -19.5f, -16.0f};
    const int chance[4][5] = {{35, 30, 20, 15, 0}, {20, 35, 25, 15, 5}, {5, 20, 40, 25, 10}, {0, 10, 30, 40, 20}};
    for (uint32_t seed : {1u, 99u, 4242u}) {
        GameRandom::Seed(seed);
        LastResultShow show;
        // Falling totals without ties put team t in place t, so row t of the chances belongs to
        // team t.
        show.Rank({40, 30, 20, 10});
        UntilPhase(show, LastResultShow::kReveal);
        // The copy is taken just before the jump, so both generators produce the same draws from
        // here on.
        Lcg lcg{GameRandom::State()};
        Steps(show, 98);  // frame 98: the jump; nothing draws before it
        for (int t = 0; t < 4; ++t) {
            int j = 0;
            int draw = lcg.Next() % 100;
            // Each refusal moves to the next speed with a new draw, going from the last back to
            // the first. In place 0, draws of 40 and 12 refuse -30 (40 is not below 35) and accept
            // -26.5 (12 is below 30). A chance of 0 can never be accepted.
            while (draw >= chance[t][j]) {
                j = (j + 1) % 5;
                draw = lcg.Next() % 100;
            }
            EXPECT_EQ(show.columnSpeed(t), speeds[j]) << "seed " << seed << " team " << t;
        }
        EXPECT_EQ(GameRandom::State(), lcg.s) << "the jump makes no other draws";
    }
}

TEST(LastResultShow, AColumnStopsCountingOnlyWhenItsTotalIsReachedBeforeFrame840)
{
    // The shown count climbs by 1/1150 of the top total a frame from frame 170: 500 of 1000 is
    // reached near frame 745, 800 of 1000 only near frame 1090, after the 840 cut-off.
    GameRandom::Seed(5);
    LastResultShow show;
    show.Rank({1000, 800, 500, 20});
    UntilPhase(show, LastResultShow::kReveal);
    Steps(show, 1205);  // frame 1205
    // The leader's own total is the top total, which the count would reach only near frame 170 +
    // 1150 = 1320, so a leader never stops before the cut-off.
    EXPECT_FALSE(show.countDone(0));
    EXPECT_FALSE(show.countDone(1)) << "800 is reached after frame 840: that column never stops";
    EXPECT_TRUE(show.countDone(2));
    EXPECT_TRUE(show.countDone(3));
}

TEST(LastResultShow, TiedLeadersBothGatherAndOnlyTheFeaturedOneFliesUp)
{
    GameRandom::Seed(3);
    LastResultShow show;
    show.Rank({500, 500, 100, 20});
    UntilPhase(show, LastResultShow::kReveal);
    Steps(show, 1205);  // frame 1205
    EXPECT_FALSE(show.countDone(0));
    EXPECT_FALSE(show.countDone(1));
    EXPECT_TRUE(show.countDone(2));
    EXPECT_TRUE(show.countDone(3));
    Steps(show, 1);  // frame 1206
    // Neither tied leader has stopped counting, yet only team 1, the later of the two, gets the
    // upward speed of -20. Team 0 gets 4, the same as the losing team 2.
    EXPECT_EQ(show.columnSpeed(1), -20.0f);
    EXPECT_EQ(show.columnSpeed(0), 4.0f);
    EXPECT_EQ(show.columnSpeed(2), 4.0f);
}

TEST(LastResultShow, ComputerSeatsConfirmFrom361AndTheFadeLeadsToTheStaffRoll)
{
    GameRandom::Seed(11);
    LastResultShow show;
    show.Rank({1, 2, 3, 4});
    UntilPhase(show, LastResultShow::kWinner);
    const std::array<uint16_t, 4> held{pad::kButton1, pad::kButton1, 0, 0};
    // The buttons are down from the first frame, which shows that a press made too early is
    // ignored, yet needs no release to count at frame 361.
    Steps(show, 361, held, 2);  // frames 0..360 stepped: nothing confirmed yet
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(show.confirmed(s)) << s;
    EXPECT_EQ(show.fadeOut(), -1);
    Steps(show, 1, held, 2);  // frame 361: the held button confirms at once
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(show.confirmed(s)) << s;
    EXPECT_EQ(show.fadeOut(), 1);
    EXPECT_EQ(show.NextPart(), 0);
    // The confirming step already brought the fade to 1, so 59 more make sixty, and only then is
    // the next part given.
    Steps(show, 59, {}, 2);
    EXPECT_EQ(show.NextPart(), 13);
}

TEST(LastResultShow, AHumanWhoNeverConfirmsHoldsTheWinnerScreen)
{
    GameRandom::Seed(12);
    LastResultShow show;
    show.Rank({1, 2, 3, 4});
    UntilPhase(show, LastResultShow::kWinner);
    // Seat 0 is the only one not pressing. 3000 steps go far beyond frame 361, so no time limit
    // confirms for a human.
    Steps(show, 3000, {0, pad::kButton1, pad::kButton1, pad::kButton1}, 4);
    EXPECT_FALSE(show.confirmed(0));
    EXPECT_EQ(show.fadeOut(), -1);
    EXPECT_EQ(show.NextPart(), 0);
}

TEST(LastResultShow, TheFanfareFadesToSilenceIn50Frames)
{
    EXPECT_EQ(LastResultShow::FanfareVolume(10, 0), 0);
    EXPECT_EQ(LastResultShow::FanfareVolume(10, 50), -3000);
    // Setting 5 starts at (5 - 10) x 300 = -1500, and halfway through the fade it has covered half
    // the way to -3000, giving -2250. A fade of -1 means none has begun, which leaves setting 7 at
    // its plain -900.
    EXPECT_EQ(LastResultShow::FanfareVolume(5, 25), -2250);
    EXPECT_EQ(LastResultShow::FanfareVolume(7, -1), -900);
}

TEST(LastResultShow, TheSameSeedGivesTheSameShow)
{
    uint64_t hashes[2] = {};
    for (uint64_t& h : hashes) {
        // The generator is shared state, so each run must seed it again before anything draws.
        GameRandom::Seed(2024);
        LastResultShow show;
        show.Rank({120, 80, 80, 300});
        show.PlaceShafts();
        // The first two phases take 320 + 1370 = 1690 steps, so 2100 also covers 410 steps of the
        // winner screen, including the confirm and the start of the fade.
        for (int i = 0; i < 2100; ++i) {
            Steps(show, 1, {pad::kButton1, 0, 0, 0});
            // Folding in every frame's hash exposes a difference in the middle of the show even if
            // both runs end in the same state.
            h = h * 31 + show.Hash();
        }
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}
