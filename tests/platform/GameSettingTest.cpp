// The settings record: rule block bytes and checks, round multipliers, seat shuffles.
#include <gtest/gtest.h>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"

namespace {
std::vector<uint8_t> RuleBytes(const RuleBlock& r)
{
    ByteWriter w;
    r.Write(w);
    return w.bytes();
}
// Joins two bytes low byte first, so 0x21, 0x22 reads as 0x2221. There is no bounds check: at + 1
// must lie inside b.
uint16_t U16At(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
}  // namespace

TEST(RuleBlock, DefaultBytesSitAtTheirOffsets)
{
    // Each changed field gets its own value, so two swapped neighbours would show up in the byte
    // comparison.
    RuleBlock r = RuleBlock::Defaults();
    r.freePick = 0x11;
    r.allowDuplicates = 0x12;
    r.memberSelectTimer = 0x13;
    r.shuffleSeats = 0x14;
    r.reservedWord = 0x2221;
    r.handicap = 5;
    r.altMember0Params = 0x33;
    std::vector<uint8_t> b = RuleBytes(r);
    // A fatal check, because the reads below index without bounds checks; the last one starts at
    // 38 + 2 * 35 = 108 and touches byte 109.
    ASSERT_EQ(b.size(), RuleBlock::kSize);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 16),
              (std::vector<uint8_t>{6, 0, 7, 0, 8, 0, 0, 0, 2, 0, 2, 0, 4, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 16, b.begin() + 30),
              (std::vector<uint8_t>{0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 5, 0, 0x33, 1, 1, 1, 1, 0}));
    EXPECT_EQ(U16At(b, 30), 60);
    EXPECT_EQ(U16At(b, 32), 90);
    EXPECT_EQ(U16At(b, 34), 300);
    EXPECT_EQ(U16At(b, 36), 0);
    // One row per slot, one column per round; the empty braces make the last row nine zeros.
    const uint16_t variants[4][9] = {{0, 1, 0, 1, 0, 1, 0, 1, 0}, {1, 0, 1, 0, 1, 0, 1, 0, 1}, {1, 2, 0, 0, 1, 2, 0, 0, 1}, {}};
    // The table is stored row by row in 16-bit words: slot 2, round 1 sits at 38 + 2 * (2 * 9 + 1)
    // = 76 and holds 2.
    for (size_t s = 0; s < 4; ++s)
        for (size_t k = 0; k < 9; ++k) EXPECT_EQ(U16At(b, 38 + 2 * (s * 9 + k)), variants[s][k]) << s << "," << k;

    ByteReader in(b);
    EXPECT_EQ(RuleBlock::Read(in), r);
    EXPECT_TRUE(in.ok());
    // Nothing left over shows that Read consumes exactly as many bytes as Write produced.
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(RuleBlock, ChecksWhatPicksScenesAndIndexesTables)
{
    // The lambdas capture nothing, so they convert to plain function pointers. "One event" has to
    // empty slots 1 and 2 together, since emptying slot 1 alone leaves a gap, which is refused.
    // Variants are checked past the rounds played: slot 0 has two rounds, yet a bad entry for
    // round 8 fails.
    struct Case {
        const char* name;
        void (*change)(RuleBlock&);
        bool valid;
    } cases[] = {
        {"defaults", [](RuleBlock&) {}, true},
        {"one event", [](RuleBlock& r) { r.SetEventDefaults(1, 0); r.SetEventDefaults(2, 0); }, true},
        {"melee first, nine rounds", [](RuleBlock& r) { r.SetEventDefaults(0, 8); r.rounds[0] = 9; }, true},
        {"no event at all", [](RuleBlock& r) { r.eventOrder = {0, 0, 0, 0}; }, false},
        {"unknown event id", [](RuleBlock& r) { r.eventOrder[1] = 9; }, false},
        {"event id that is another scene", [](RuleBlock& r) { r.eventOrder[0] = 2; }, false},
        {"slot 3 used", [](RuleBlock& r) { r.SetEventDefaults(3, 6); }, false},
        {"event after an empty slot", [](RuleBlock& r) { r.SetEventDefaults(1, 0); }, false},
        {"ten rounds", [](RuleBlock& r) { r.rounds[2] = 10; }, false},
        {"no rounds for an event", [](RuleBlock& r) { r.rounds[0] = 0; }, false},
        {"rounds in an empty slot past nine", [](RuleBlock& r) { r.rounds[3] = 40000; }, false},
        {"race variant 2", [](RuleBlock& r) { r.roundVariant[0][8] = 2; }, false},
        {"melee variant 2", [](RuleBlock& r) { r.roundVariant[2][8] = 2; }, true},
        {"melee variant 3", [](RuleBlock& r) { r.roundVariant[2][0] = 3; }, false},
    };
    for (const Case& c : cases) {
        // A fresh block for each case keeps one change from leaking into the next.
        RuleBlock r = RuleBlock::Defaults();
        c.change(r);
        EXPECT_EQ(r.IsValid(), c.valid) << c.name;
    }
}

TEST(RuleBlock, AnEventIndexPastTheOrderIsRefusedAndReadsAsNoEvent)
{
    RuleBlock r = RuleBlock::Defaults();
    // A round must be below its slot's count: slot 2 has four, so 3 passes and 4 fails. The empty
    // slot 3 accepts round 0 alone, as the position after the last event.
    struct Case {
        uint16_t index, round;
        bool ok;
    } cases[] = {{0, 0, true}, {0, 1, true}, {0, 2, false}, {2, 3, true}, {2, 4, false},
                 {3, 0, true}, {3, 1, false}, {4, 0, false}, {65535, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(r.AcceptsProgress(c.index, c.round), c.ok) << c.index << "/" << c.round;
    RuleBlock bad = r;
    bad.SetEventDefaults(3, RuleBlock::kRace);  // slot 3 holding an event: refused whole
    EXPECT_FALSE(bad.IsValid());
    // The same position passes on the valid block above, so the refusal here comes from the block
    // as a whole.
    EXPECT_FALSE(bad.AcceptsProgress(3, 0));
    EXPECT_EQ(r.EventAt(2), RuleBlock::kMelee);
    EXPECT_EQ(r.EventAt(3), RuleBlock::kNoEvent);
    EXPECT_EQ(r.EventAt(4), RuleBlock::kNoEvent);
    EXPECT_EQ(r.EventAt(-1), RuleBlock::kNoEvent);
    // The bonus flag is set even though slot 3 holds no event; an index past the table reads as 0.
    EXPECT_EQ(r.BonusAt(3), 1);
    EXPECT_EQ(r.BonusAt(4), 0);
}

TEST(RuleBlock, RoundMultiplierTable)
{
    struct Case {
        int rounds;
        // From three rounds up, the last counts double and the one before it 1.5. Two rounds end
        // at 1.5, and a single round gets no bonus.
        std::vector<float> factors;  // per round
    } cases[] = {
        {1, {1.0f}},
        {2, {1.0f, 1.5f}},
        {3, {1.0f, 1.5f, 2.0f}},
        {4, {1.0f, 1.0f, 1.5f, 2.0f}},
        {9, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.5f, 2.0f}},
    };
    for (const Case& c : cases) {
        RuleBlock r = RuleBlock::Defaults();
        r.rounds[1] = static_cast<uint16_t>(c.rounds);
        for (int k = 0; k < c.rounds; ++k) {
            // Exact comparison is fine, as 1.0, 1.5 and 2.0 have exact float representations.
            EXPECT_EQ(r.RoundMultiplier(1, k), c.factors[static_cast<size_t>(k)]) << c.rounds << " rounds, round " << k;
        }
        r.bonusRound[1] = 0;
        for (int k = 0; k < c.rounds; ++k) EXPECT_EQ(r.RoundMultiplier(1, k), 1.0f) << "bonus off";
    }
    RuleBlock r = RuleBlock::Defaults();
    // Round 1 of a default two-round slot would give 1.5, so 1.0 shows that a slot index outside
    // the table falls back to the neutral factor.
    EXPECT_EQ(r.RoundMultiplier(-1, 1), 1.0f);
    EXPECT_EQ(r.RoundMultiplier(4, 1), 1.0f);
}

TEST(GameSetting, ConstructorDefaults)
{
    GameSetting gs;
    EXPECT_EQ(gs.humanPlayers, 1);
    EXPECT_EQ(gs.cpuPlayers, 3);
    EXPECT_EQ(gs.seatOrder, (std::array<uint16_t, 4>{0, 1, 2, 3}));
    EXPECT_EQ(gs.rules, RuleBlock::Defaults());
    EXPECT_EQ(gs.progress, AthleticProgress{});
    EXPECT_EQ(AthleticProgress::Fresh().seatOfMember, (std::array<uint16_t, 4>{0, 1, 2, 3}));
}

TEST(GameSetting, SeatShufflesFollowTheSeed)
{
    // seed, human players, seats, the generator's next value (so the draws are counted too)
    struct Case {
        // The results fit drawing a value modulo the number of humans and drawing again when that
        // seat is taken. Seed 1 starts 41, 18467, 6334: for two humans these give 1, 1 (taken), 0,
        // hence seats {1, 0} after three draws, with 26500 next.
        uint32_t seed;
        uint16_t humans;
        std::array<uint16_t, 4> seats;
        int next;
    } cases[] = {
        {1, 1, {0, 1, 2, 3}, 18467},
        {1, 2, {1, 0, 2, 3}, 26500},
        {1, 3, {2, 1, 0, 3}, 29358},
        {1, 4, {1, 3, 2, 0}, 19169},
        {2, 3, {0, 2, 1, 3}, 26431},
        {12345, 4, {0, 3, 1, 2}, 14076},
    };
    for (const Case& c : cases) {
        GameSetting gs;
        for (size_t i = 0; i < 4; ++i) {
            gs.keyConfig[i] = KeyConfigRecord::Default(0, 0);
            gs.keyConfig[i].codes[8] = static_cast<uint8_t>(i);  // tells the records apart
            // A marker that no key record carries, so a seat left alone can be told from one that
            // was written.
            gs.seatKeys[i].codes[8] = 0xEE;
        }
        gs.humanPlayers = c.humans;
        // The generator is shared state, so it is seeded right before the call under test; any
        // other draw in between would shift the seats.
        GameRandom::Seed(c.seed);
        gs.AssignPads(true);
        EXPECT_EQ(gs.seatOrder, c.seats) << c.seed << "/" << c.humans;
        EXPECT_EQ(GameRandom::Next(), c.next) << c.seed << "/" << c.humans;
        for (size_t s = 0; s < 4; ++s) {
            // Seat s receives the record numbered seatOrder[s], not the record numbered s.
            uint8_t expected = s < c.humans ? static_cast<uint8_t>(c.seats[s]) : 0xEE;  // computer seats keep theirs
            EXPECT_EQ(gs.seatKeys[s].codes[8], expected) << s;
        }

        GameSetting order;
        // 9 is no real seat, so it reveals which entries ShuffleOrder leaves untouched: those from
        // the human count on.
        order.seatOrder = {9, 9, 9, 9};
        // Seeded again because the earlier draws moved the generator on; both calls must then use
        // the same number of draws.
        GameRandom::Seed(c.seed);
        order.ShuffleOrder(true, c.humans);
        for (size_t s = 0; s < 4; ++s) EXPECT_EQ(order.seatOrder[s], s < c.humans ? c.seats[s] : 9);
        EXPECT_EQ(GameRandom::Next(), c.next);
    }

    GameSetting gs;
    gs.seatOrder = {3, 2, 1, 0};
    // Without shuffling, the order goes back to 0, 1, 2, 3 whatever it held before.
    gs.ShuffleOrder(false, 4);
    EXPECT_EQ(gs.seatOrder, (std::array<uint16_t, 4>{0, 1, 2, 3}));
    // Marks record 2, whose seat lies beyond the single default human. The equality below thus
    // shows that AssignPads(false) copies computer seats too, unlike the shuffled path.
    gs.keyConfig[2].joystick = 7;
    gs.AssignPads(false);
    EXPECT_EQ(gs.seatKeys, gs.keyConfig);
}
