// The race route data: the .rcd reader (count field, record sizes, damaged files), the queries with
// their edges and draws, and the generated route files of every course section.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RouteFileWriter.h"
#include "TestSupport.h"
#include "cpu/RaceCPUData.h"
#include "platform/GameRandom.h"

namespace {

using Rect = RouteFileWriter::Rect;

// The array parameter accepts exactly five chars, but only the first four reach the image. The
// fifth is the zero that a shorter initialiser leaves, so {'1', '3', 0, 0} becomes the bytes 0x31
// 0x33 0 0 followed by the records.
std::vector<uint8_t> WithCount(const char (&field)[5], const std::vector<uint8_t>& records)
{
    std::vector<uint8_t> out(field, field + 4);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

// The records of a writer without its count field.
std::vector<uint8_t> Records(const RouteFileWriter& w)
{
    // The image is held in a local so that both iterators come from the same vector. It has to be
    // at least four bytes long for the skip; an image of just the count field gives no records.
    std::vector<uint8_t> b = w.Bytes();
    return {b.begin() + 4, b.end()};
}

class RouteData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The route data is a singleton shared by all tests, and Create refuses while slots are
        // held, so whatever an earlier test left has to go first.
        data->Release();
        ASSERT_TRUE(data->Create(1));
        GameRandom::Seed(7);
    }
    void TearDown() override { data->Release(); }
    // Parses an in-memory image straight into slot 0, without a file. It does not empty the slot
    // beforehand: a second call over loaded records succeeds but adds an error report, so a test
    // that needs a quiet reload must release and create first.
    bool Use(const RouteFileWriter& w) { return RaceCPUData::Parse(*data->Slot(0), w.Bytes()); }
    // Builds a probe whose height band runs from y - 18 to y + 110, since y grows downwards and
    // the height is 128. With y = 0 a record at -64 is therefore missed, while y = -60 reaches it.
    static RouteProbe Feet(float x, float y, float z, uint8_t airborne = 0)
    {
        RouteProbe p;
        p.x = x;
        p.y = y - 18.0f;
        p.z = z;
        p.height = 128.0f;
        p.airborne = airborne;
        return p;
    }
    RaceCPUData* data = RaceCPUData::GetInstance();
    ErrorRecorder errors;
};

// ---- The count field ----

struct CountCase {
    const char* name;
    // Four bytes of count field plus one spare, to fit the parameter of WithCount.
    char field[5];
    int32_t expected;  // -1: rejected
};

class RouteCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(RouteCount, ReadsAtMostThreeDigitsEndedInsideTheField)
{
    const CountCase& c = GetParam();
    RouteFileWriter w;
    // Twelve records of a type without parameter words, 20 bytes each. A count up to 12 is thus
    // backed by data, and 13 is the first that is not.
    for (int i = 0; i < 12; ++i) w.Raw(7, 0, 0, 0, {});
    std::vector<uint8_t> image = WithCount(c.field, Records(w));
    EXPECT_EQ(RaceCPUData::CountRecords(image), c.expected) << c.name;
}

// The "four digits" field would read as 12, which the twelve records could satisfy, so its
// rejection can only come from the missing terminator inside the field. Likewise "more than the
// records" is well formed and fails only on the amount of data.
INSTANTIATE_TEST_SUITE_P(
    Fields, RouteCount,
    ::testing::Values(CountCase{"zero", {'0', 0, 0, 0}, 0}, CountCase{"blanks first", {' ', ' ', '7', 0}, 7},
                      CountCase{"blank after", {'1', '2', ' ', 0}, 12}, CountCase{"empty", {0, 0, 0, 0}, 0},
                      CountCase{"four digits", {'0', '0', '1', '2'}, -1},
                      CountCase{"sign", {'-', '1', 0, 0}, -1}, CountCase{"letter", {'1', 'x', 0, 0}, -1},
                      CountCase{"more than the records", {'1', '3', 0, 0}, -1}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in parameter names, so they become underscores. The
        // names must stay unique after that replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// ---- Records ----

TEST_F(RouteData, EveryTypeReadsItsWordsHalvesLowFirst)
{
    // Nearly every field gets its own number, so a swapped pair or a wrong offset shows up as a
    // wrong value. A target packs six values into four words: x2 and z2 take one each, and the
    // other four share two words as 16-bit halves.
    RouteFileWriter w;
    w.Target({10, 20, 30, 40, 50}, -3, 75, 9, 2);
    w.Area({1, 2, 3, 4, 5}, 105, 7);
    w.Jump({6, 7, 8, 9, 10}, 4, 30, 0x21);
    w.ValueZone({11, 12, 13, 14, 15}, 1);
    w.WalkZone({16, 17, 18, 19, 20});
    w.NoAttackZone({21, 22, 23, 24, 25});
    w.Raw(7, 26, 27, 28, {});
    w.Raw(42, 29, 30, 31, {});
    ASSERT_TRUE(Use(w));
    ASSERT_EQ(data->Count(), 8);
    const RouteRecord* t = data->Record(0);
    EXPECT_EQ(t->type, 1);
    EXPECT_FLOAT_EQ(t->x, 10);
    EXPECT_FLOAT_EQ(t->y, 20);
    EXPECT_FLOAT_EQ(t->z, 30);
    EXPECT_FLOAT_EQ(t->params.x2, 40);
    EXPECT_FLOAT_EQ(t->params.z2, 50);
    // A negative value shows that the half is read as signed; unsigned it would come out as 65533.
    EXPECT_EQ(t->params.threshold, -3);
    EXPECT_EQ(t->params.chance, 75);
    EXPECT_EQ(t->params.node, 9);
    EXPECT_EQ(t->params.branch, 2);
    EXPECT_EQ(data->Record(1)->params.areaNode, 105);
    EXPECT_EQ(data->Record(1)->params.branch, 7);
    EXPECT_EQ(data->Record(2)->params.ratingLimit, 4);
    EXPECT_EQ(data->Record(2)->params.chance, 30);
    EXPECT_EQ(data->Record(2)->params.command, 0x21);
    EXPECT_EQ(data->Record(3)->params.value, 1);
    EXPECT_FLOAT_EQ(data->Record(5)->params.z2, 25);
    // Type 7 counts as having parameters although it adds no words, whereas the unknown type 42
    // does not. The head of the unknown record is still read, as its z shows.
    EXPECT_TRUE(data->Record(6)->hasParams);
    EXPECT_FALSE(data->Record(7)->hasParams);
    EXPECT_FLOAT_EQ(data->Record(7)->z, 31);
    EXPECT_EQ(data->Record(8), nullptr);
}

TEST_F(RouteData, RecordSizesFollowTheType)
{
    // 20 bytes of head, then 4, 3, 4, 3, 2, 2, 0 and (any other type) 0 words.
    const int words[] = {0, 4, 3, 4, 3, 2, 2, 0, 0};
    // Index 0 of the table is a filler so that the type can index it directly. Type 1 gives 4 + 20
    // + 16 = 40 bytes and type 7 gives 24; type 8 stands for the unknown types, which must still
    // be counted.
    for (int type = 1; type <= 8; ++type) {
        RouteFileWriter w;
        w.Raw(type, 0, 0, 0, std::vector<uint32_t>(static_cast<size_t>(words[type]), 0));
        EXPECT_EQ(w.Bytes().size(), 4u + 20u + 4u * static_cast<unsigned>(words[type])) << type;
        EXPECT_EQ(RaceCPUData::CountRecords(w.Bytes()), 1) << type;
    }
}

TEST_F(RouteData, DamagedImagesGiveAnEmptyRoute)
{
    RouteFileWriter w;
    w.Area({0, 1000, 0, 100, 100}, 0, 0);
    w.Target({0, 0, 0, 10, 10}, 100, 100, 0, 0);
    std::vector<uint8_t> whole = w.Bytes();
    // The good image goes in first, so the later count of 0 also proves that a failed parse drops
    // the records already held.
    ASSERT_TRUE(RaceCPUData::Parse(*data->Slot(0), whole));
    ASSERT_EQ(data->Count(), 2);
    // Cut inside the last record: nothing is kept, a report is made.
    std::vector<uint8_t> cut(whole.begin(), whole.end() - 1);
    EXPECT_FALSE(RaceCPUData::Parse(*data->Slot(0), cut));
    EXPECT_EQ(data->Count(), 0);
    // The cut damages only the second record, yet the intact area before it must be gone too: this
    // probe lies inside it and would otherwise get index 0.
    EXPECT_EQ(data->FindArea(Feet(50, 0, 50)), -1);
    EXPECT_FALSE(errors.texts.empty());
    // Shorter than the count field, and nothing at all.
    EXPECT_FALSE(RaceCPUData::Parse(*data->Slot(0), std::vector<uint8_t>{'1', 0}));
    EXPECT_FALSE(RaceCPUData::Parse(*data->Slot(0), std::vector<uint8_t>{}));
    EXPECT_EQ(data->Count(), 0);
}

TEST_F(RouteData, CountZeroIsAnEmptyRouteThatAnswersMinusOne)
{
    // A writer with nothing added still yields a valid count field, so parsing succeeds and
    // reports nothing, unlike the damaged images, where it returns false.
    RouteFileWriter w;
    ASSERT_TRUE(Use(w));
    EXPECT_EQ(data->Count(), 0);
    RouteProbe p = Feet(0, 0, 0);
    EXPECT_EQ(data->FindArea(p), -1);
    EXPECT_EQ(data->FindJumpCommand(p, 0), -1);
    EXPECT_EQ(data->FindValueZone(p), -1);
    EXPECT_EQ(data->FindZone5(p), -1);
    EXPECT_EQ(data->FindZone6(p), -1);
    EXPECT_TRUE(data->CollectTargets(0, 0).empty());
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(RouteData, LoadingOverRecordsReportsAndReplacesThem)
{
    RouteFileWriter a;
    a.WalkZone({0, 0, 0, 1, 1});
    a.WalkZone({0, 0, 0, 1, 1});
    ASSERT_TRUE(Use(a));
    RouteFileWriter b;
    b.NoAttackZone({0, 0, 0, 1, 1});
    ASSERT_TRUE(Use(b));
    EXPECT_EQ(data->Count(), 1);
    ASSERT_EQ(errors.texts.size(), 1u);
    // The whole text is compared, so any rewording of the report has to be made here as well.
    EXPECT_EQ(errors.texts[0], u"初期化失敗。RaceCPUData::InitRaceCPUData(0)");
}

TEST_F(RouteData, NoSlotsAndSecondCreate)
{
    // SetUp already holds a slot, which is why this Create is refused. After the Release below,
    // queries answer as on an empty route, and TearDown then releases a second time, so a repeated
    // Release must be harmless.
    EXPECT_FALSE(data->Create(1));
    data->Release();
    EXPECT_EQ(data->FindArea(Feet(0, 0, 0)), -1);
    EXPECT_EQ(data->Count(), 0);
    data->Load(0, 0);  // nothing to load into: no crash, nothing kept
    EXPECT_EQ(data->Count(), 0);
}

TEST(RouteFileNames, SectionsAndCourses)
{
    EXPECT_EQ(RaceCPUData::FileName(0, 0), "race01.rcd");
    EXPECT_EQ(RaceCPUData::FileName(12, 0), "race13.rcd");
    EXPECT_EQ(RaceCPUData::FileName(8, 1), "kou09.rcd");
    // Sections run from 0 to 12. An index outside that range, 13 here and -1 below, falls back to
    // the first file of its course instead of naming a file 14 or 00.
    EXPECT_EQ(RaceCPUData::FileName(13, 1), "kou01.rcd");
    EXPECT_EQ(RaceCPUData::FileName(-1, 0), "race01.rcd");
}

// ---- Queries ----

TEST_F(RouteData, InsideIncludesBothEdgesAndTheHeightBand)
{
    RouteRecord r;
    r.type = kRouteArea;
    r.hasParams = true;
    r.x = 100;
    r.z = 200;
    r.y = -50;
    r.params.x2 = 300;
    r.params.z2 = 260;
    struct Case {
        float x, y, z;
        bool inside;
    } cases[] = {
        {100, -50, 200, true},    {300, -50, 260, true},   {99.9f, -50, 230, false}, {300.1f, -50, 230, false},
        {200, -50, 199.9f, false}, {200, -50, 260.1f, false},
        {200, -50, 230, true},    // y = r.y: the band's top
        {200, -49.9f, 230, false},  // the probe's band starts just below r.y (y grows downwards)
        {200, -150, 230, true},   {200, -150.1f, 230, false},  // y + height = r.y exactly, then past it
    };
    for (const Case& c : cases) {
        RouteProbe p;
        p.x = c.x;
        p.y = c.y;
        p.z = c.z;
        p.height = 100;
        EXPECT_EQ(RaceCPUData::IsInside(p, r), c.inside) << c.x << " " << c.y << " " << c.z;
    }
    // The offsets move the probe.
    RouteProbe p;
    // The sums land on the corner x = 100, z = 200, and the band becomes -100 to -40, which holds
    // the record's y of -50. Without yOffset it would be 0 to 60 and miss.
    p.x = 50;
    p.xOffset = 50;
    p.z = 100;
    p.zOffset = 100;
    p.y = 0;
    p.yOffset = -100;
    p.height = 60;
    EXPECT_TRUE(RaceCPUData::IsInside(p, r));
    // A record y of 1000 means any height, so even a band starting at 5000 counts as inside; x and
    // z are still tested.
    r.y = 1000;
    p.yOffset = 5000;
    EXPECT_TRUE(RaceCPUData::IsInside(p, r));
}

TEST_F(RouteData, FindAreaFirstInFileOrderAnyHeightNotWhileAirborne)
{
    RouteFileWriter w;
    w.Area({0, 1000, 0, 100, 100}, 4, 0);    // any height
    w.Area({0, -64, 0, 100, 100}, 5, 1);     // only at y -64
    w.Area({50, 1000, 0, 200, 100}, 6, 0);
    ASSERT_TRUE(Use(w));
    EXPECT_EQ(data->FindArea(Feet(20, 0, 50)), 0);
    // The second area cannot answer either, because the band at height 0 is -18 to 110 and misses
    // -64. Results are record indices, not node numbers.
    EXPECT_EQ(data->FindArea(Feet(20, 0, 50, 1)), -1);      // airborne: any-height areas do not count
    EXPECT_EQ(data->FindArea(Feet(20, -60, 50, 1)), 1);     // -64 lies in -78 .. 50
    EXPECT_EQ(data->FindArea(Feet(20, -30, 50, 1)), -1);    // but not in -48 .. 80
    EXPECT_EQ(data->FindArea(Feet(150, 0, 50)), 2);
    EXPECT_EQ(data->FindArea(Feet(250, 0, 50)), -1);
}

TEST_F(RouteData, CollectTargetsCopiesTheNodeAndBranchInFileOrder)
{
    RouteFileWriter w;
    w.Target({1, 0, 0, 2, 2}, 5, 50, 3, 0);
    w.Target({2, 0, 0, 3, 3}, 5, 50, 3, 1);
    // This area carries the same node and branch numbers as the wanted targets, so it checks that
    // the type is compared too. The x values of the targets serve as labels for the order.
    w.Area({0, 0, 0, 1, 1}, 3, 0);
    w.Target({4, 0, 0, 5, 5}, 6, 60, 3, 0);
    w.Target({6, 0, 0, 7, 7}, 6, 60, 4, 0);
    ASSERT_TRUE(Use(w));
    std::vector<RouteRecord> t = data->CollectTargets(3, 0);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_FLOAT_EQ(t[0].x, 1);
    EXPECT_FLOAT_EQ(t[1].x, 4);
    EXPECT_EQ(t[1].params.threshold, 6);
    EXPECT_EQ(data->CollectTargets(3, 1).size(), 1u);
    EXPECT_TRUE(data->CollectTargets(9, 0).empty());
}

TEST_F(RouteData, JumpCommandsDrawOnlyForChancesBetweenAndTheLastWins)
{
    RouteFileWriter w;
    w.Jump({0, 1000, 0, 100, 100}, 3, 0, 1);    // chance 0 applies surely, no draw
    w.Jump({0, 1000, 0, 100, 100}, 3, 100, 2);  // chance 100, no draw
    ASSERT_TRUE(Use(w));
    uint32_t before = GameRandom::State();
    // Both commands apply and the later one overwrites the earlier, giving 2. The unchanged
    // generator state proves that neither drew a number, which matters because an extra draw would
    // shift every later random result.
    EXPECT_EQ(data->FindJumpCommand(Feet(50, 0, 50), 3), 2);
    EXPECT_EQ(GameRandom::State(), before);
    // A rating above the limit ignores the record, also after an earlier match.
    EXPECT_EQ(data->FindJumpCommand(Feet(50, 0, 50), 4), -1);
    EXPECT_EQ(data->FindJumpCommand(Feet(150, 0, 50), 0), -1);

    RouteFileWriter d;
    d.Jump({0, 1000, 0, 100, 100}, 10, 50, 0x20);
    d.Jump({0, 1000, 0, 100, 100}, 1, 50, 1);   // ignored: limit below the rating
    d.Jump({0, 1000, 0, 100, 100}, 10, 50, 2);
    // Releasing and creating again empties the slot, so the second route is not loaded over the
    // first.
    data->Release();
    data->Create(1);
    ASSERT_TRUE(Use(d));
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        GameRandom::Seed(seed);
        int a = GameRandom::Next() % 100;
        int b = GameRandom::Next() % 100;
        // The draws go to the first and third commands in file order, since the second is skipped
        // before drawing. The later one is tested first because it wins: draws 30 and 40 give 2,
        // 30 and 70 give 0x20, 60 and 70 give -1.
        int32_t expected = b < 50 ? 2 : (a < 50 ? 0x20 : -1);
        GameRandom::Seed(seed);
        EXPECT_EQ(data->FindJumpCommand(Feet(50, 0, 50), 5), expected) << seed;
        GameRandom::Seed(seed);
        GameRandom::Next();
        uint32_t afterTwo = (GameRandom::Next(), GameRandom::State());
        GameRandom::Seed(seed);
        data->FindJumpCommand(Feet(50, 0, 50), 5);
        EXPECT_EQ(GameRandom::State(), afterTwo) << "two draws, one per matching command";
    }
}

TEST_F(RouteData, AJumpCommandAppliesOnlyBelowItsChance)
{
    // The draw equal to the chance does not apply it; one below does.
    GameRandom::Seed(9);
    const int roll = GameRandom::Next() % 100;
    for (int chance : {roll, roll + 1}) {
        // At 0 and 100 the command applies without a draw, so the comparison with the roll would
        // not be exercised. For a roll of 37 the loop tries 37, which fails, and 38, which
        // applies.
        if (chance == 0 || chance >= 100) continue;
        RouteFileWriter w;
        w.Jump({0, 1000, 0, 100, 100}, 10, static_cast<int16_t>(chance), 1);
        data->Release();
        data->Create(1);
        ASSERT_TRUE(Use(w));
        GameRandom::Seed(9);
        EXPECT_EQ(data->FindJumpCommand(Feet(50, 0, 50), 5), chance == roll ? -1 : 1) << chance;
    }
}

TEST_F(RouteData, ZonesGiveTheFirstMatch)
{
    RouteFileWriter w;
    w.ValueZone({0, 1000, 0, 100, 100}, 0);
    w.ValueZone({0, 1000, 0, 100, 100}, 1);
    w.WalkZone({200, 1000, 0, 300, 100});
    w.NoAttackZone({400, 1000, 0, 500, 100});
    w.WalkZone({200, 1000, 0, 300, 100});
    ASSERT_TRUE(Use(w));
    EXPECT_EQ(data->FindValueZone(Feet(50, 0, 50)), 0);
    EXPECT_EQ(data->FindValueZone(Feet(150, 0, 50)), -1);
    // The same rectangle is stored again as record 4, so index 2 shows that the search stops at
    // the first match.
    EXPECT_EQ(data->FindZone5(Feet(250, 0, 50)), 2);
    EXPECT_EQ(data->FindZone6(Feet(450, 0, 50)), 3);
    EXPECT_EQ(data->FindZone6(Feet(250, 0, 50)), -1);
}

// ---- The generated route files ----

TEST(GeneratedRoutes, EverySectionHasAreasAndTargetsForEachNode)
{
    // The packs of data/ as the data builder wrote them.
    RaceCPUData* data = RaceCPUData::GetInstance();
    for (uint32_t variant = 0; variant < 2; ++variant) {
        for (int16_t s = 0; s < 13; ++s) {
            SCOPED_TRACE(RaceCPUData::FileName(s, variant));
            // Each section needs a fresh slot: Create fails while one is held, and loading over
            // records makes a report.
            data->Release();
            ASSERT_TRUE(data->Create(1));
            data->Load(s, variant);
            int areas = 0;
            for (int32_t i = 0; i < data->Count(); ++i) {
                const RouteRecord* r = data->Record(i);
                if (r->type != kRouteArea) continue;
                ++areas;
                // The node is the area number modulo 100, so an area numbered 105 looks up the
                // targets of node 5 on its own branch.
                std::vector<RouteRecord> t =
                    data->CollectTargets(static_cast<uint16_t>(r->params.areaNode % 100), r->params.branch);
                ASSERT_FALSE(t.empty()) << "node " << r->params.areaNode;
                // Eligible for every runner (ratings 4 + 5 are at most 10) and taken at the first draw.
                EXPECT_GE(t[0].params.threshold, 10);
                EXPECT_EQ(t[0].params.chance, 100);
                EXPECT_GT(t[0].params.x2, t[0].x);
                EXPECT_GT(t[0].params.z2, t[0].z);
            }
            // Without this, a section that loaded no records would pass, because the loop above
            // would have nothing to check.
            EXPECT_GT(areas, 0);
        }
    }
    // This test has no fixture to clean up after it, so it empties the shared singleton itself.
    data->Release();
}

}  // namespace
